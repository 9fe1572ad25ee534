#pragma once

#include <QMainWindow>
#include <QRect>

#include "TpCanvasWindowScrollers.h"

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

    // Whether the window is now in the state asked for.
    bool didSetFullScreen(bool on);
    bool isFullScreen() const { return m_isFullScreen; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    TpCocoaDevuroWindowController& m_controller;
    bool m_isFullScreen = false;
    bool m_wasMaximized = false;
    QRect m_fullScreenSavedWindowFrame;
};
