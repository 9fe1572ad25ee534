/*
 * Backs a toolkit panel window with a Qt pane and keeps the two frames in step in both directions.
 * Most toolkit requests do nothing until realizeImpl has made the pane. Moves and resizes seen by
 * Qt come back through handleWindowDimensions, which uses the queue filled by setFrameImpl to tell
 * late echoes from real moves. The end can start from the toolkit window, from Qt or from
 * closeImpl; each path leads to release, put off until raiseModalImpl has unwound when a modal run
 * is on.
 */
#include "qoUICocoaPanelWindow.h"

#include <algorithm>

#include <QEventLoop>
#include <QMainWindow>
#include <QWidget>

#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "qoUICocoaFactory.h"
#include "qoUICocoaFakeMainWindow.h"
#include "qoUICocoaUtil.h"
#include "qoUIDockAttribute.h"
#include "qoUIPanelWindow.h"
#include "qoUIWindowDockTargets.h"

namespace qoUI {

CocoaPanelWindow::CocoaPanelWindow(PanelWindow* window) : m_window(window)
{
    if (!m_window)
        return;
    m_window->sigDestroyed.addCallback(
        new qoRTB::FunctionArgMember<Entity*, CocoaPanelWindow>(this, &CocoaPanelWindow::windowDestroyed), m_client);
}

CocoaPanelWindow::~CocoaPanelWindow()
{
    destroyPanel();
}

void CocoaPanelWindow::windowDestroyed(Entity*)
{
    // The window is half destroyed: it must not hear of this implementation's end.
    sigDestroyed.disconnectInstance(static_cast<Window*>(m_window));
    m_window = nullptr;
    if (m_modalLoop) {
        // raiseModalImpl is still on the stack and uses members after its loop ends, so it makes
        // the release itself.
        m_closePending = true;
        m_modalLoop->exit();
        return;
    }
    release();
}

void CocoaPanelWindow::release()
{
    if (CocoaFactory* factory = CocoaFactory::getInstance())
        factory->destroyWindowImpl(this);
}

void CocoaPanelWindow::destroyPanel()
{
    // The member is cleared before the teardown, so a call that comes back in meanwhile finds no
    // panel and returns.
    CocoaPaneImpl* panel = m_panel;
    m_panel = nullptr;
    if (!panel)
        return;
    // Without this, deleting the panel would run the destroyed handler and release this
    // implementation a second time.
    QObject::disconnect(m_panelGone);
    if (CocoaFakeMainWindow* follower = CocoaFakeMainWindow::instance())
        follower->removeChild(panel);
    panel->forgetWindow();
    panel->hide();
    // A panel inside its own event handler must outlive that handler, so its deletion waits for
    // the event loop.
    if (panel->isDispatching())
        panel->deleteLater();
    else
        delete panel;
}

bool CocoaPanelWindow::isChildOfMainWindow() const
{
    const CocoaFakeMainWindow* follower = CocoaFakeMainWindow::instance();
    return m_window && follower && follower->fakeMainWindow() && m_window->parent() == follower->fakeMainWindow();
}

void CocoaPanelWindow::realizeImpl()
{
    if (m_panel || !m_window)
        return;
    QWidget* parent = nullptr;
    // The owner's platform widget comes first; an owner without one, or no owner, falls back to
    // the main window.
    if (Window* owner = m_window->parent())
        if (auto* cocoa = dynamic_cast<CocoaToolkitImpl*>(owner->getToolkitImpl()))
            parent = static_cast<QWidget*>(cocoa->getNSObject());
    if (!parent)
        if (CocoaFakeMainWindow* follower = CocoaFakeMainWindow::instance())
            parent = follower->mainWindow();
    if (!parent)
        return;
    // The trip through Qt coordinates rounds the frame to whole points, so the panel starts on
    // values it can report back exactly.
    m_panel = new CocoaPaneImpl(parent, qoUICocoaUtil::fromQtRect(qoUICocoaUtil::toQtRect(m_window->getFrame())),
                                *m_window, *this, m_window->isResizeable());
    // Qt destroys the panel with its parent: this implementation goes too.
    m_panelGone = QObject::connect(m_panel, &QObject::destroyed, [this] {
        m_panel = nullptr;
        if (m_modalLoop) {
            m_closePending = true;
            m_modalLoop->exit();
            return;
        }
        release();
    });
    m_window->dockToTargets()->sigDockChanged.addCallback(
        new qoRTB::Function2ArgsMember<DockAttribute*, bool, CocoaPanelWindow>(this, &CocoaPanelWindow::onHandleDocked),
        m_client);
}

void CocoaPanelWindow::raiseImpl()
{
    if (!m_panel || !m_window)
        return;
    m_panel->paneView()->setFocus();
    // A child of the main window gets its kept follow choice back before it shows.
    if (isChildOfMainWindow())
        CocoaFakeMainWindow::instance()->updateFollower(m_panel);
    m_panel->show();
    m_panel->raise();
    m_panel->activateWindow();
    m_window->afterShown();
    refreshImpl();
}

int CocoaPanelWindow::raiseModalImpl()
{
    if (!m_panel)
        return -1;
    // Qt applies modality when a window is shown, so it is set ahead of raiseImpl.
    m_panel->setWindowModality(Qt::ApplicationModal);
    raiseImpl();
    m_modalResult = -1;
    QEventLoop loop;
    // The loop lives on this stack frame; the pointer lets the stop, abort and close calls end it,
    // and must be null again before the frame goes.
    m_modalLoop = &loop;
    loop.exec();
    m_modalLoop = nullptr;
    // The result is copied out first because release may destroy this object, after which no
    // member can be read.
    const int result = m_modalResult;
    if (m_closePending || !m_panel)
        release();
    return result;
}

void CocoaPanelWindow::stopModalImpl(int code)
{
    m_modalResult = code;
    if (m_modalLoop)
        m_modalLoop->exit();
}

void CocoaPanelWindow::abortModalImpl()
{
    // An aborted run returns 0, whereas one ended by closing keeps the -1 set at its start.
    m_modalResult = 0;
    if (m_modalLoop)
        m_modalLoop->exit();
}

void CocoaPanelWindow::hideImpl()
{
    if (!m_panel || !m_window)
        return;
    m_window->beforeHide();
    const bool child = isChildOfMainWindow();
    // Detached without remembering, so the kept choice survives and updateFollower can apply it
    // again once the panel is hidden.
    if (child)
        CocoaFakeMainWindow::instance()->followMoving(m_panel, false, false);
    // A panel that had the keyboard hands it back to the main window, as a
    // key panel does on the original platform.  Without a window manager
    // nothing else would, and the application would count as left, hiding
    // its floating windows.
    const bool hadKeyboard = m_panel->isActiveWindow();
    m_panel->hide();
    if (QMainWindow* main = CocoaFakeMainWindow::instance()->mainWindow(); hadKeyboard && main && main->isVisible())
        main->activateWindow();
    // Modality takes effect only from the next showing.
    m_panel->setWindowModality(Qt::NonModal);
    if (child)
        CocoaFakeMainWindow::instance()->updateFollower(m_panel);
}

void CocoaPanelWindow::closeImpl()
{
    if (m_modalLoop) {
        m_closePending = true;
        m_modalLoop->exit();
        return;
    }
    release();
}

void CocoaPanelWindow::minimizeImpl(bool)
{
}

void CocoaPanelWindow::setFrameImpl(const Rectangle& frame)
{
    if (!m_panel)
        return;
    const Rectangle current = m_panel->toolkitFrame();
    // Rounded the same way as the panel's own frame, or a fractional request such as x = 10.4
    // would never equal the 10 the panel holds and would be asked again each time.
    const Rectangle wanted = qoUICocoaUtil::fromQtRect(qoUICocoaUtil::toQtRect(frame));
    if (current == wanted)
        return;
    // Enough for every move of a drag that the server has yet to report.
    constexpr size_t kAskedFramesKept = 64;
    if (m_askedFrames.size() == kAskedFramesKept)
        m_askedFrames.pop_front();
    m_askedFrames.push_back(wanted);
    // Qt tells of the move at once as well as when the server reports it:
    // only the report counts.
    m_askingFrame = true;
    // The flag makes handleWindowDimensions ignore the move Qt announces during this call, which
    // would otherwise use up the queue entry meant for the server's report.
    m_panel->updateFrame(wanted);
    m_askingFrame = false;
    // A pure move keeps the pane's contents, so only a change of size pays for a refresh.
    if (current.width() != wanted.width() || current.height() != wanted.height())
        refreshImpl();
}

void CocoaPanelWindow::refreshImpl()
{
    if (!m_panel)
        return;
    m_panel->initData();
    m_panel->updateWithRect(Rectangle(0, 0, 0, 0), true);
    m_panel->displayImpl();
}

void CocoaPanelWindow::refreshTipImpl()
{
    if (m_panel)
        m_panel->initTips();
}

void CocoaPanelWindow::setUpdateNeedImpl(bool background, const Rectangle& rect)
{
    if (m_panel)
        m_panel->updateWithRect(rect, background);
}

void CocoaPanelWindow::toScreenAtLeftUpper(qoLinear::Point2& point)
{
    // The flip is its own inverse: with a primary screen from 0 to 1080, y = 200 becomes 880, and
    // 880 becomes 200.
    const QRect primary = qoUICocoaUtil::primaryScreenGeometry();
    point.y = primary.top() + primary.height() - point.y;
}

void CocoaPanelWindow::getWorkScreenFrame(Rectangle& frame) const
{
    qoUICocoaUtil::workScreenFrame(m_panel, frame);
}

void CocoaPanelWindow::getWorkScreenSize(int& width, int& height) const
{
    qoUICocoaUtil::screenSize(width, height);
}

void CocoaPanelWindow::getAllScreenFrame(qo::vector<Rectangle>& frames) const
{
    qoUICocoaUtil::allScreenFrame(frames);
}

void CocoaPanelWindow::displayImpl()
{
    if (m_panel)
        m_panel->displayImpl();
}

void CocoaPanelWindow::setMaxWindowSize(int width, int height)
{
    if (m_panel)
        m_panel->setMaximumSize(width, height);
}

void CocoaPanelWindow::setMinWindowSize(int width, int height)
{
    if (m_panel)
        m_panel->setMinimumSize(width, height);
}

void CocoaPanelWindow::setResizeable(bool resizeable)
{
    if (m_panel)
        m_panel->setResizable(resizeable);
}

Image* CocoaPanelWindow::getDrawImageImpl()
{
    return m_panel ? m_panel->paneView()->image() : nullptr;
}

void* CocoaPanelWindow::getNSObject() const
{
    // The cast to QWidget comes before the loss of type, since callers turn the void pointer
    // straight back into a QWidget and a base class may sit at another address.
    return static_cast<QWidget*>(m_panel.data());
}

void CocoaPanelWindow::onHandleDocked(DockAttribute* attribute, bool docked)
{
    if (!attribute || !attribute->isMainWindow() || !m_panel)
        return;
    if (CocoaFakeMainWindow* follower = CocoaFakeMainWindow::instance())
        follower->followMoving(m_panel, docked, true);
    // Following or floating may have changed the frame, so the toolkit window is brought up to
    // date at once.
    handleWindowDimensions();
}

void CocoaPanelWindow::handleWindowDimensions()
{
    if (!m_panel || !m_window || m_askingFrame)
        return;
    const Rectangle before = m_window->getFrame();
    const Rectangle now = m_panel->toolkitFrame();
    // A report of an asked frame with a later one still to come is no move
    // of its own: taking it would put the window back, and a drag measuring
    // from it would overshoot.  A frame never asked is taken (a window
    // manager placed the window).
    const auto asked = std::find(m_askedFrames.begin(), m_askedFrames.end(), now);
    // A frame not in the queue came from elsewhere, so the requests still waiting no longer
    // describe where the panel is going.
    if (asked == m_askedFrames.end()) {
        m_askedFrames.clear();
    } else {
        // With A, B and C asked, a report of B drops A and B and is ignored because C is still to
        // come; the report of C then empties the queue and is taken.
        const bool later = asked + 1 != m_askedFrames.end();
        m_askedFrames.erase(m_askedFrames.begin(), asked + 1);
        if (later)
            return;
    }
    // The usual end of a toolkit move: the window already has this frame, so nothing is sent round
    // again.
    if (before == now)
        return;
    m_window->onWindowDidResize(now);
    m_window->setFrame(now);
    m_panel->updateViewFrame(now);
    m_panel->updateWithRect(Rectangle(0, 0, 0, 0), true);
}

void CocoaPanelWindow::handleEndResize()
{
    if (m_panel && m_window)
        m_window->onWindowEndResize(m_panel->toolkitFrame());
}

} // namespace qoUI
