#pragma once

#include <QMainWindow>
#include <QRect>

#include "TpCanvasWindowScrollers.h"

class QEventLoop;
class TpCocoaDevuroWindowController;

// The main window: it asks its controller before it closes, tells it when it
// is minimised and restored, activated and deactivated, and has its own full
// screen, which puts the whole window on its screen and gives back the frame
// it had.  Its scroll bars are the canvas widget's.
class TpCocoaDevuroWindow : public QMainWindow, public TpCanvasWindowScrollers
{
public:
    explicit TpCocoaDevuroWindow(TpCocoaDevuroWindowController& controller);

    void setScrollers(float horizontalPosition, float horizontalProportion, float verticalPosition,
                      float verticalProportion) override;
    void getScrollers(float& horizontalPosition, float& verticalPosition) override;
    int scrollerWidth() override;

    // Whether the window is now in the state asked for.  Returns once the
    // window system has given the window its new frame (or after a second
    // without one), so that the canvas view's new place can be read.
    bool didSetFullScreen(bool on);
    bool isFullScreen() const { return m_isFullScreen; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    static constexpr int kFrameWaitMs = 1000;

    // The window system moves and sizes a window some time after it is
    // asked to: waits for the first move or resize away from that frame.
    void awaitNewFrame(const QRect& before);

    TpCocoaDevuroWindowController& m_controller;
    QEventLoop* m_frameWait = nullptr;
    bool m_isFullScreen = false;
    bool m_wasMaximized = false;
    QRect m_fullScreenSavedWindowFrame;
};
