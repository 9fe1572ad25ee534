/*
 * Turns the events of one watched main window and of its menu widget, and the application's state
 * changes, into calls on the follower. setWindow moves the event filter from the old pair of
 * widgets to the new one and records the minimised state against which eventFilter compares later
 * changes. The filter only observes: it returns false on every path, so the widgets still get
 * their events.
 */
#include "MainWindowNotificationCenter.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QWindowStateChangeEvent>

#include "qoUICocoaFakeMainWindow.h"

MainWindowNotificationCenter::MainWindowNotificationCenter(qoUI::CocoaFakeMainWindow& fakeWindow)
    : m_fakeWindow(fakeWindow)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &MainWindowNotificationCenter::onApplicationStateChanged);
}

MainWindowNotificationCenter::~MainWindowNotificationCenter()
{
    setWindow(nullptr);
}

void MainWindowNotificationCenter::setWindow(QMainWindow* window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    if (m_menuBar)
        m_menuBar->removeEventFilter(this);
    m_window = window;
    // Looked up once per call: a menu widget set later is watched only after another setWindow.
    m_menuBar = window ? window->menuWidget() : nullptr;
    if (m_window)
        m_window->installEventFilter(this);
    if (m_menuBar)
        m_menuBar->installEventFilter(this);
    m_minimized = window && window->isMinimized();
}

bool MainWindowNotificationCenter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_menuBar && event->type() == QEvent::Resize) {
        m_fakeWindow.onWindowResized();
        return false;
    }
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Move:
        m_fakeWindow.onWindowMoved();
        break;
    case QEvent::Resize:
        m_fakeWindow.onWindowResized();
        break;
    case QEvent::WindowStateChange: {
        const bool minimized = m_window->isMinimized();
        // State changes also come for maximising and full screen; only a flip of the minimised
        // flag goes on.
        if (minimized == m_minimized)
            break;
        m_minimized = minimized;
        emit mainWindowMinimized(minimized);
        m_fakeWindow.handleMinimized(minimized);
        break;
    }
    default:
        break;
    }
    return false;
}

void MainWindowNotificationCenter::onApplicationStateChanged(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        m_fakeWindow.onAppWillActive();
    else if (state == Qt::ApplicationInactive)
        m_fakeWindow.onAppWillResignActive();
}
