#pragma once

#include "TpCanvasNeighbours.h"

// The canvas view controller's neighbours as the shell answers them: the
// canvas's keys go to the application's hotkey handler, files dropped on it
// to the main window controller, the pen suspends and resumes the touch
// gestures, and the heads-up text goes to the floating windows.  The other answers stay those of TpCanvasNeighbours until their
// parts come up; whoever installs neighbours for them derives from this class.
class TpShellCanvasNeighbours : public TpCanvasNeighbours
{
public:
    bool isHotkeyEnabled(int key) override;
    bool isHotkeyUpEnabled(int key) override;
    bool isMomentaryCommand(int key) override;
    int heldCommand() override;
    bool allowRepeat(int key) override;
    bool stopHotkey() override;
    void onInstantaneous(int key) override;
    void onMomentaryDown(int key) override;
    void onMomentaryUp(int key) override;
    void suspendGestures() override;
    void resumeGestures() override;
    bool onDropFiles(const std::vector<qoString::IString>& paths) override;
    void showHUDText(const qoString::IString& text) override;
    void hideHUDText() override;
};
