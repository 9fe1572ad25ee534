#include "qoUICocoaFakeMainWindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QWindow>
#include <QX11Info>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "MainWindowNotificationCenter.h"
#include "qoUICocoaUtil.h"

namespace qoUI {

namespace {

CocoaFakeMainWindow* s_instance = nullptr;

CocoaFakeMainWindow::MinimizedHandler& minimizedHandler()
{
    static CocoaFakeMainWindow::MinimizedHandler handler;
    return handler;
}

constexpr int kSmallestFrame = 20;

// The shown windows that stay on top of the others, but for the one given.
std::vector<QWidget*> windowsOnTop(const QWidget* except)
{
    std::vector<QWidget*> found;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != except && window->isVisible() && (window->windowFlags() & Qt::WindowStaysOnTopHint) &&
            window->windowType() != Qt::ToolTip && window->windowType() != Qt::Popup)
            found.push_back(window);
    return found;
}

// The windows, bottom to top as the X server stacks them; those that are not
// the root's own children (a window manager framed them, and keeps them on
// top by their hint) are left out.
std::vector<QWidget*> inStackingOrder(std::vector<QWidget*> windows)
{
    if (!QX11Info::isPlatformX11())
        return windows;
    xcb_connection_t* connection = QX11Info::connection();
    const std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, xcb_window_t(QX11Info::appRootWindow())), nullptr),
        &std::free);
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const xcb_window_t* end = children + xcb_query_tree_children_length(tree.get());
    const auto place = [&](const QWidget* window) { return std::find(children, end, xcb_window_t(window->winId())); };
    windows.erase(std::remove_if(windows.begin(), windows.end(), [&](QWidget* window) { return place(window) == end; }),
                  windows.end());
    std::sort(windows.begin(), windows.end(), [&](QWidget* a, QWidget* b) { return place(a) < place(b); });
    return windows;
}

} // namespace

CocoaFakeMainWindow::CocoaFakeMainWindow() : m_center(std::make_unique<MainWindowNotificationCenter>(*this))
{
    s_instance = this;
}

CocoaFakeMainWindow::~CocoaFakeMainWindow()
{
    m_center.reset();
    for (auto& watched : m_watched)
        QObject::disconnect(watched.second);
    m_mainWindow = nullptr;
    // The toolkit main window may go with this reference: it must not hear
    // of this implementation afterwards.
    if (m_toolkitMain)
        sigDestroyed.disconnectInstance(static_cast<Window*>(m_toolkitMain.get()));
    m_toolkitMain = nullptr;
    if (s_instance == this)
        s_instance = nullptr;
}

CocoaFakeMainWindow* CocoaFakeMainWindow::instance()
{
    return s_instance;
}

void CocoaFakeMainWindow::setMinimizedHandler(MinimizedHandler handler)
{
    minimizedHandler() = std::move(handler);
}

void* CocoaFakeMainWindow::getNSObject() const
{
    return static_cast<QWidget*>(m_mainWindow.data());
}

void CocoaFakeMainWindow::getWorkScreenFrame(Rectangle& frame) const
{
    qoUICocoaUtil::screenFrame(m_mainWindow, frame);
}

void CocoaFakeMainWindow::getWorkScreenSize(int& width, int& height) const
{
    qoUICocoaUtil::screenSize(width, height);
}

void CocoaFakeMainWindow::getAllScreenFrame(qo::vector<Rectangle>& frames) const
{
    qoUICocoaUtil::allScreenFrame(frames);
}

void CocoaFakeMainWindow::setFakeMainWindow(FakeMainWindow* window)
{
    if (m_toolkitMain)
        sigDestroyed.disconnectInstance(static_cast<Window*>(m_toolkitMain.get()));
    m_toolkitMain = window;
    if (window)
        window->setToolkitImpl(this);
}

void CocoaFakeMainWindow::init(QMainWindow* window)
{
    m_mainWindow = window;
    m_center->setWindow(window);
    if (!window || !m_toolkitMain)
        return;
    updateBarHeight();
    m_toolkitMain->realizeWindow();
    m_toolkitMain->raiseWindow();
    updateFrame(window->geometry(), false);
}

void CocoaFakeMainWindow::updateBarHeight()
{
    if (!m_toolkitMain || !m_mainWindow)
        return;
    // The inside dock region gives one row back under the bar (on the
    // original platform its bar height covered the title bar and that row),
    // so the bar counts it: docked panes start on the first row under the
    // menu bar.
    const QWidget* bar = m_mainWindow->menuWidget();
    const int covered = bar && !bar->isHidden() ? bar->geometry().bottom() + 1 : 0;
    m_toolkitMain->setBarHeight(covered + 1);
}

void CocoaFakeMainWindow::updateFrame(const QRect& frame, bool resize)
{
    if (!m_toolkitMain || m_inFrameUpdate || frame.width() < kSmallestFrame || frame.height() < kSmallestFrame)
        return;
    m_inFrameUpdate = true;
    Rectangle wanted = qoUICocoaUtil::fromQtRect(frame);
    if (resize) {
        Rectangle adjusted;
        if (m_toolkitMain->handleResize(wanted, adjusted))
            wanted = adjusted;
    }
    m_toolkitMain->setFrame(wanted);
    m_inFrameUpdate = false;
}

void CocoaFakeMainWindow::onWindowMoved()
{
    if (m_mainWindow)
        updateFrame(m_mainWindow->geometry(), false);
}

void CocoaFakeMainWindow::onWindowResized()
{
    updateBarHeight();
    if (m_mainWindow)
        updateFrame(m_mainWindow->geometry(), true);
}

void CocoaFakeMainWindow::watch(QWidget* window)
{
    if (m_watched.count(window))
        return;
    m_watched[window] = QObject::connect(window, &QObject::destroyed, m_center.get(), [this, window] { forget(window); });
}

void CocoaFakeMainWindow::forget(QWidget* window)
{
    auto watched = m_watched.find(window);
    if (watched != m_watched.end()) {
        QObject::disconnect(watched->second);
        m_watched.erase(watched);
    }
    m_followers.erase(window);
    m_otherFollowers.erase(window);
    m_hidesOnDeactivate.erase(window);
    m_hiddenByDeactivation.erase(window);
}

void CocoaFakeMainWindow::followMovingImpl(QWidget* window, bool follow, bool nonFramework)
{
    if (!window || !m_mainWindow)
        return;
    watch(window);
    if (follow && window->isVisible()) {
        window->raise();
        keepWindowsOnTopAbove(window);
    } else if (!follow && window->isVisible() && nonFramework &&
               !(window->windowFlags() & Qt::WindowStaysOnTopHint)) {
        // A floating window that is not a pane stays above the panes.  The
        // flag goes to the shown window as it is: set on the widget it would
        // make the window again, hidden, ending the drag that undocked it.
        window->overrideWindowFlags(window->windowFlags() | Qt::WindowStaysOnTopHint);
        if (QWindow* shown = window->windowHandle())
            shown->setFlags(window->windowFlags());
    }
    m_hidesOnDeactivate[window] = !follow;
}

void CocoaFakeMainWindow::keepWindowsOnTopAbove(const QWidget* raised)
{
    // Without a window manager nothing honours the windows' hint: they go up
    // again after the pane, in the order they had among themselves.
    for (QWidget* window : inStackingOrder(windowsOnTop(raised)))
        window->raise();
}

void CocoaFakeMainWindow::followMoving(QWidget* window, bool follow, bool remember)
{
    followMovingImpl(window, follow, false);
    if (remember && window && m_mainWindow)
        m_followers[window] = follow;
}

void CocoaFakeMainWindow::followMovingForNonFramework(QWidget* window, bool follow, bool remember)
{
    followMovingImpl(window, follow, true);
    if (remember && window && m_mainWindow)
        m_otherFollowers[window] = follow;
}

void CocoaFakeMainWindow::updateFollower(QWidget* window)
{
    const auto found = m_followers.find(window);
    if (found != m_followers.end())
        followMoving(window, found->second, false);
}

void CocoaFakeMainWindow::removeChild(QWidget* window)
{
    forget(window);
}

bool CocoaFakeMainWindow::isFollowing(QWidget* window) const
{
    const auto found = m_hidesOnDeactivate.find(window);
    return found != m_hidesOnDeactivate.end() && !found->second;
}

void CocoaFakeMainWindow::setHidesOnDeactivate(QWidget* window, bool hides)
{
    if (!window)
        return;
    watch(window);
    m_hidesOnDeactivate[window] = hides;
}

void CocoaFakeMainWindow::reattachFollowers(bool attach)
{
    for (const auto& follower : m_followers)
        if (follower.second)
            followMoving(follower.first, attach, false);
}

void CocoaFakeMainWindow::handleMinimized(bool minimized)
{
    if (!minimized)
        reattachFollowers(true);
    if (minimizedHandler())
        minimizedHandler()(minimized);
}

void CocoaFakeMainWindow::onAppWillActive()
{
    for (auto& hidden : m_hiddenByDeactivation)
        if (hidden.second)
            hidden.second->show();
    m_hiddenByDeactivation.clear();
    reattachFollowers(true);
}

void CocoaFakeMainWindow::onAppWillResignActive()
{
    reattachFollowers(false);
    // What the window system does on the original platform: every window
    // that hides on deactivation goes while the application is inactive.
    for (const auto& entry : m_hidesOnDeactivate)
        if (entry.second && entry.first->isVisible()) {
            m_hiddenByDeactivation[entry.first] = entry.first;
            entry.first->hide();
        }
}

} // namespace qoUI
