#include "TpCocoaDevuroWindow.h"

#include <QCloseEvent>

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
    if (on == m_isFullScreen)
        return true;
    if (on) {
        m_wasMaximized = isMaximized();
        m_fullScreenSavedWindowFrame = normalGeometry();
        m_isFullScreen = true;
        showFullScreen();
        return true;
    }
    m_isFullScreen = false;
    showNormal();
    setGeometry(m_fullScreenSavedWindowFrame);
    if (m_wasMaximized)
        showMaximized();
    return true;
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
    return QMainWindow::event(event);
}
