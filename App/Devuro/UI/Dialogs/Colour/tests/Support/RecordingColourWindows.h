#pragma once

#include <string>
#include <vector>

#include "TpColorPalettePaneController.h"
#include "TpQColorEditorWindowController.h"
#include "TpSystemColorEditorController.h"

// The three colour windows, installed for the life of the object, writing
// each call into one log ("palette.setColor 1 0.5 0 1 false",
// "editor.restorePreColor", "system.pushEyeDropperButton").  The palette
// shows and closes as the real one does, sending its signals after the fact;
// a test sends colorChanged itself to play a pick in the palette.
class RecordingColourWindows
{
public:
    RecordingColourWindows();
    ~RecordingColourWindows();
    RecordingColourWindows(const RecordingColourWindows&) = delete;
    RecordingColourWindows& operator=(const RecordingColourWindows&) = delete;

    class Palette : public TpColorPalettePaneController
    {
    public:
        explicit Palette(std::vector<std::string>& log) : m_log(log) {}
        bool isVisible() const override { return m_visible; }
        void onShow() override;
        void onClose() override;
        void setColor(const PaintColor& colour, bool notify) override;
        void setPanePosition(double x, double y) override;

        bool m_visible = false;
        PaintColor m_colour;
        double m_x = 0, m_y = 0;

    private:
        std::vector<std::string>& m_log;
    };

    class Editor : public TpQColorEditorWindowController
    {
    public:
        explicit Editor(std::vector<std::string>& log) : m_log(log) {}
        void pushEyeDropperButton() override;
        void popEyeDropperButton() override;
        void onEyeDropperChangedColor(const PaintColor& colour) override;
        void restorePreColor() override;

    private:
        std::vector<std::string>& m_log;
    };

    class SystemEditor : public TpSystemColorEditorController
    {
    public:
        explicit SystemEditor(std::vector<std::string>& log) : m_log(log) {}
        void pushEyeDropperButton() override;
        void popEyeDropperButton() override;

    private:
        std::vector<std::string>& m_log;
    };

    // "r g b a" with the shortest decimal forms.
    static std::string text(const PaintColor& colour);

    std::vector<std::string> m_log;
    Palette m_palette{m_log};
    Editor m_editor{m_log};
    SystemEditor m_system{m_log};
};
