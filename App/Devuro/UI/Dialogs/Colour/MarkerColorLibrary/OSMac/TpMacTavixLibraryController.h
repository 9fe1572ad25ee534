#pragma once

#include <memory>

#include "TpTavixLibraryController.h"

class TpCocoaTavixLibraryDialog;

// The library controller with its Qt window, which it owns.
class TpMacTavixLibraryController : public TpTavixLibraryController
{
public:
    // The process's controller over the marker-colour data, its window built
    // and placed on first use.
    static TpMacTavixLibraryController* instance();
    // The controller once instance() has made it; null before.
    static TpMacTavixLibraryController* existing() { return sm_instance; }

    explicit TpMacTavixLibraryController(TpTavixPresets& presets);
    ~TpMacTavixLibraryController() override;

    // Builds the library picture, fits and places the window.
    void initDialog();
    void show() override;
    void hide() override;
    bool isVisible() override;
    void notifyNeedsResize() override;
    int viewScale() const override;
    void getLeftTopCorner(int& x, int& y) override;
    void notifyColorChanged(bool rebuild) override;
    using TpTavixLibraryController::notifyColorChanged;
    void addToolTip(int x, int y, int width, int height, const qoString::IString& text) override;
    void removeAllToolTips() override;
    // Bits 2 and 16 show or hide the window as stored and rebuild it.
    void OnToUpdateUI(qoPersistentData::PrefResetType type) override;
    TpCocoaTavixLibraryDialog* dialog() const { return m_dialog.get(); }

private:
    static TpMacTavixLibraryController* sm_instance;
    std::unique_ptr<TpCocoaTavixLibraryDialog> m_dialog;
};
