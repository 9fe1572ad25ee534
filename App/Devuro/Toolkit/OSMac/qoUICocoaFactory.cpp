/*
 * Makes the Qt implementations behind the toolkit's windows, timers, cursors, edit boxes and web
 * browsers, and carries calls over to the GUI thread. Panel implementations stay in a list owned
 * here until destroyWindowImpl or the destructor removes them; the other realize methods hand
 * their result over and keep no record of it. The main window's follower is made on first use.
 */
#include "qoUICocoaFactory.h"

#include <algorithm>
#include <typeinfo>

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include "qoUICocoaCursor.h"
#include "qoUICocoaEditBox.h"
#include "qoUICocoaFakeMainWindow.h"
#include "qoUICocoaPanelWindow.h"
#include "qoUICocoaTimer.h"

namespace qoUI {

CocoaFactory::CocoaFactory() : Factory(true)
{
}

std::unique_ptr<CocoaFactory> CocoaFactory::install()
{
    return std::unique_ptr<CocoaFactory>(new CocoaFactory());
}

CocoaFactory::~CocoaFactory()
{
    destroyCocoaFakeMainWindow();
    // Newest first, children before the panes they are made in.
    while (!m_panels.empty()) {
        // Taken off the list before it is destroyed, so a destroyWindowImpl call made meanwhile
        // cannot find it again; such a call may remove other panels, which is why the loop tests
        // the list afresh each time.
        std::unique_ptr<CocoaPanelWindow> last = std::move(m_panels.back());
        m_panels.pop_back();
    }
}

CocoaFactory* CocoaFactory::getInstance()
{
    Factory* installed = Factory::getInstance();
    return installed ? &dynamic_cast<CocoaFactory&>(*installed) : nullptr;
}

CocoaFakeMainWindow* CocoaFactory::cocoaFakeMainWindow()
{
    // A call after destroyCocoaFakeMainWindow makes a new follower, and so does setFakeMainWindow,
    // even with null.
    if (!m_follower)
        m_follower = std::make_unique<CocoaFakeMainWindow>();
    return m_follower.get();
}

void CocoaFactory::destroyCocoaFakeMainWindow()
{
    onExit();
    m_follower.reset();
}

void CocoaFactory::setFakeMainWindow(FakeMainWindow* window)
{
    cocoaFakeMainWindow()->setFakeMainWindow(window);
}

FakeMainWindow* CocoaFactory::fakeMainWindow()
{
    return cocoaFakeMainWindow()->fakeMainWindow();
}

Cursor* CocoaFactory::createCursor(Cursor::ECursorKind kind)
{
    const qoString::IString name = Cursor::name(kind);
    if (name.isEmpty())
        return nullptr;
    if (Cursor* cached = getCursor(name))
        return cached;
    if (kind == Cursor::kDont)
        return Factory::createCursor(qoString::IString(L"dontCursor.png"), qoLinear::Tuple2(7, 7));
    return Factory::createCursor(kind);
}

ToolkitPanelWindowImpl* CocoaFactory::realizePanelWindow(PanelWindow* window)
{
    if (!window)
        return nullptr;
    m_panels.push_back(std::make_unique<CocoaPanelWindow>(window));
    // The list holds pointers, so this address stays good while the list grows, until the panel
    // itself is removed.
    return m_panels.back().get();
}

std::unique_ptr<ToolkitTimerImpl> CocoaFactory::realizeTimer(Timer* timer)
{
    return timer ? std::make_unique<CocoaTimer>(*timer) : nullptr;
}

std::unique_ptr<ToolkitCursorImpl> CocoaFactory::realizeCursor(Cursor* cursor)
{
    return cursor ? std::make_unique<CocoaCursor>(*cursor) : nullptr;
}

ToolkitEditBoxImpl* CocoaFactory::realizeEditBox(EditBox* box)
{
    return box ? new CocoaEditBox(*box) : nullptr;
}

ToolkitControlImpl* CocoaFactory::realizeVideoPlayer(VideoPlayer*)
{
    return nullptr;
}

ToolkitWebBrowserImpl* CocoaFactory::realizeWebBrowser(WebBrowser* browser)
{
    // The creator may replace itself through setWebBrowserCreator while it runs and then call this
    // method again, as the web module's creator does on its first view. Nothing here may use the
    // old creator after it returns.
    return browser && m_webBrowserCreator ? m_webBrowserCreator(browser) : nullptr;
}

bool CocoaFactory::onGuiThread() const
{
    const QCoreApplication* application = QCoreApplication::instance();
    // Without an application, every thread counts as the GUI thread.
    return !application || QThread::currentThread() == application->thread();
}

void CocoaFactory::postToGuiThread(std::function<void()> call)
{
    // Queued even when posted from the GUI thread itself: the call runs later, from the event
    // loop, never inside this method. Without an application it is dropped.
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(call), Qt::QueuedConnection);
}

void CocoaFactory::destroyWindowImpl(CocoaPanelWindow* impl)
{
    auto found = std::find_if(m_panels.begin(), m_panels.end(),
                              [impl](const std::unique_ptr<CocoaPanelWindow>& p) { return p.get() == impl; });
    // An implementation not on the list is ignored, such as one the destructor has already taken
    // off.
    if (found == m_panels.end())
        return;
    // Out of the list before it goes: its end may destroy other panes.
    std::unique_ptr<CocoaPanelWindow> gone = std::move(*found);
    m_panels.erase(found);
}

} // namespace qoUI
