#pragma once

#include "qoMarkMenu.h"

#include <QPointer>

class QWidget;
class qoCocoaMarkMenuView;

// The radial menu of this platform.  A run shows the menu in a window of its
// own above the window of the press and nests an event loop in the caller's press handler until
// the run ends; other timers (the canvas's frame timer, the compressors) go
// on firing inside it.
class qoCocoaMarkMenu : public qoMarkMenu
{
public:
    // Answers whether a pointer button is still down; a run polls it to end
    // when the release went elsewhere.
    using ButtonProbe = bool (*)();

    qoCocoaMarkMenu();
    ~qoCocoaMarkMenu() override;

    // (x, y) is the press in global coordinates.  Returns the chosen command,
    // or 0 when nothing was chosen, the run was abandoned (focus lost, Escape,
    // the pen out of proximity, no button down), or no window can show it.
    int commandSelectedByUser(float x, float y, bool shouldPreview) override;
    void clobberItem(const qoMarkItem* item) override;

    // The window the menu's window stays above and that gets the pointer's
    // events; by default the window of the press, else the active window.
    static void setHostWindow(QWidget* host);
    // Null puts back the platform's: the mouse buttons as the system reports
    // them, asked only when a button was down at the press.
    static void setButtonProbe(ButtonProbe probe);
    // Milliseconds between the polls of a run.
    static constexpr int kPollInterval = 16;

private:
    qoCocoaMarkMenuView* m_view = nullptr;  // of the run in progress
    static QPointer<QWidget> sm_host;
    static ButtonProbe sm_buttonProbe;
};
