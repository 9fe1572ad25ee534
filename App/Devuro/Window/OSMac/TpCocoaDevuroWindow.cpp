/*
 * Passes the main window's scroll calls and its close, minimise and activation events on to the
 * controller, and carries out full screen itself. A full-screen switch changes the window state,
 * then blocks in a nested event loop until event() sees a move or resize, or the time runs out.
 * m_frameWait links the two: it is set only while that loop runs.
 */
#include "TpCocoaDevuroWindow.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QTimer>

#include "TpCocoaDevuroWindowController.h"

TpCocoaDevuroWindow::TpCocoaDevuroWindow(TpCocoaDevuroWindowController& controller) : m_controller(controller)
{
    setObjectName(QStringLiteral("DevuroWindow"));
}

void TpCocoaDevuroWindow::setScrollers(float hPos, float hProp, float vPos, float vProp)
{
    m_controller.setScrollers(hPos, hProp, vPos, vProp);
}

void TpCocoaDevuroWindow::getScrollers(float& horizontal, float& vertical)
{
    m_controller.getScrollers(horizontal, vertical);
}

int TpCocoaDevuroWindow::scrollerWidth() { return m_controller.scrollerWidth(); }

bool TpCocoaDevuroWindow::didSetFullScreen(bool on)
{
    // Without this, a second "on" would set m_wasMaximized to false, since showFullScreen clears
    // the maximised state.
    if (on == m_isFullScreen)
        return true;
    const QRect before = geometry();
    if (on) {
        // Both values are read before showFullScreen changes them. normalGeometry is the frame
        // without maximising, so a window that comes back maximised can still be un-maximised to
        // it.
        m_wasMaximized = isMaximized();
        m_fullScreenSavedWindowFrame = normalGeometry();
        m_isFullScreen = true;
        showFullScreen();
    } else {
        m_isFullScreen = false;
        showNormal();
        setGeometry(m_fullScreenSavedWindowFrame);
        if (m_wasMaximized)
            showMaximized();
    }
    awaitNewFrame(before);
    return true;
}

void TpCocoaDevuroWindow::awaitNewFrame(const QRect& before)
{
    // A hidden window, or one whose frame has already changed, may get no further event to end the
    // wait.
    if (!isVisible() || geometry() != before)
        return;
    QEventLoop loop;
    m_frameWait = &loop;
    // The loop is the timer's context, so a timer still pending when the loop is destroyed never
    // fires.
    QTimer::singleShot(kFrameWaitMs, &loop, &QEventLoop::quit);
    loop.exec();
    m_frameWait = nullptr;
}

void TpCocoaDevuroWindow::closeEvent(QCloseEvent* event)
{
    if (m_controller.windowShouldClose()) {
        m_controller.windowWillClose();
        event->accept();
    } else {
        event->ignore();
    }
}

void TpCocoaDevuroWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    switch (event->type()) {
    case QEvent::WindowStateChange: {
        // Comparing with the old state keeps maximising or full-screen changes from being reported
        // as minimising or restoring.
        const bool wasMinimized = static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowMinimized;
        if (isMinimized() && !wasMinimized)
            m_controller.windowDidMiniaturize();
        else if (!isMinimized() && wasMinimized)
            m_controller.windowDidDeminiaturize();
        break;
    }
    default:
        break;
    }
}

bool TpCocoaDevuroWindow::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        m_controller.windowDidBecomeMain();
    else if (event->type() == QEvent::WindowDeactivate)
        m_controller.windowDidResignMain();
    const bool handled = QMainWindow::event(event);
    // The layout has placed the canvas view by now.
    if (m_frameWait && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        m_frameWait->quit();
    return handled;
}
