#pragma once

#include "qoIString.h"

class TpDevuroWindowController;

// The new flipbook's settings, free of the platform: the frame size (three
// presets or custom), the frame rate (four presets) and the frame count,
// each kept within its range.  One for the program's run, so that the last
// choices are offered again.
class TpAnimationPresetsController
{
public:
    static constexpr int kCustomSize = 3;

    // True for OK, with the values stored.
    virtual bool doModal() = 0;
    virtual ~TpAnimationPresetsController();

    // The one controller, made on first use.
    static TpAnimationPresetsController* create();

    int getSizePreset() const { return m_sizePreset; }
    // A preset (0 to 2) also sets its width and height.
    void setSizePreset(int preset);
    int getFPSPreset() const { return m_fpsPreset; }
    // A preset (0 to 3) with its frame rate; others are ignored.
    void setFPSPreset(int preset);
    void setWidth(int width) { m_width = width; }
    void setHeight(int height) { m_height = height; }
    void setFrameNumber(int frames) { m_frameNumber = frames; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    int getFPS() const { return m_fps; }
    int getFrameNumber() const { return m_frameNumber; }

    // True when the value is in range; otherwise it becomes the nearer end,
    // with the correction's title and message.
    bool validateWidth(int& value, qoString::IString& message, qoString::IString& title) const;
    bool validateHeight(int& value, qoString::IString& message, qoString::IString& title) const;
    bool validateFrameNumber(int& value, qoString::IString& message, qoString::IString& title) const;
    static qoString::IString formatCorrectionMessage(int least, int most);
    // The help contents in the browser.
    void onHelp();

protected:
    TpAnimationPresetsController() = default;

private:
    int m_sizePreset = 1;
    int m_width = 1280;
    int m_height = 720;
    int m_fpsPreset = 1;
    int m_fps = 24;
    int m_frameNumber = 15;
};
