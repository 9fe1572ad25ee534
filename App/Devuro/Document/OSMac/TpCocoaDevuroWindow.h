#pragma once

#include <QMainWindow>
#include <QRect>

class TpCocoaDevuroWindowController;

// The main window: it asks its controller before it closes, tells it when it
// is minimised and restored, activated and deactivated, and has its own full
// screen, which puts the whole window on its screen and gives back the frame
// it had.
class TpCocoaDevuroWindow : public QMainWindow
{
public:
    explicit TpCocoaDevuroWindow(TpCocoaDevuroWindowController& controller);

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
