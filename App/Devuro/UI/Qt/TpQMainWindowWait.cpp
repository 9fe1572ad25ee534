#include "TpQMainWindowWait.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include "qoUICocoaFakeMainWindow.h"

TpQMainWindowWait::TpQMainWindowWait(QWidget* window) : QObject(window), m_window(window) {}

TpQMainWindowWait::~TpQMainWindowWait()
{
    cancel();
}

QWidget* TpQMainWindowWait::mainWindow()
{
    qoUI::CocoaFakeMainWindow* main = qoUI::CocoaFakeMainWindow::instance();
    return main ? main->mainWindow() : nullptr;
}

bool TpQMainWindowWait::mustWait()
{
    const QWidget* main = mainWindow();
    return qoUI::CocoaFakeMainWindow::instance() && !(main && main->isVisible());
}

void TpQMainWindowWait::startWaiting()
{
    if (m_waiting)
        return;
    m_waiting = true;
    qApp->installEventFilter(this);
}

void TpQMainWindowWait::cancel()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    qApp->removeEventFilter(this);
}

bool TpQMainWindowWait::eventFilter(QObject*, QEvent* event)
{
    const bool shown = event->type() == QEvent::Show || event->type() == QEvent::WindowActivate;
    if (m_waiting && shown && !mustWait()) {
        qApp->removeEventFilter(this);
        // After the main window's own mapping and placing, which follow.
        // The window still counts as waiting until then: what is shown or
        // changed in between (another panel's first show choosing the brush)
        // fills it as a shown window.
        QTimer::singleShot(0, m_window, [this] {
            if (!m_waiting)
                return;
            cancel();
            m_show();
        });
    }
    return false;
}
