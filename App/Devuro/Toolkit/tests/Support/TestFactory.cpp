/*
 * Hands the toolkit test implementations of panel windows, timers, cursors, edit boxes and web
 * views, each kind under its own switch, with a null result when the switch is off. Window
 * implementations stay in the factory's list and share its call log, while the others go to the
 * caller. Timers run on the factory's clock and cursors add to its counts, so both refer back to
 * members here.
 */
#include "TestFactory.h"

#include <algorithm>

#include "TestEditBoxImpl.h"
#include "TestWebBrowserImpl.h"
#include "TestTimerImpl.h"
#include "qoUIEditBox.h"
#include "qoUIPanelWindow.h"
#include "qoUITimer.h"

const qoUI::Rectangle TestFactory::kPrimaryScreen(0, 0, 1600, 1000);
// Y grows upwards: this frame ends at 977 of 1000, which leaves 23 for the bar at the top.
const qoUI::Rectangle TestFactory::kPrimaryWorkFrame(0, 0, 1600, 977);
const qoUI::Rectangle TestFactory::kSecondScreen(1600, 200, 1280, 800);
// Starts 40 above the screen's lower edge at 200, and both end at 1000.
const qoUI::Rectangle TestFactory::kSecondWorkFrame(1600, 240, 1280, 760);

TestFactory::TestFactory() : qoUI::Factory(true)
{
}

// The main window goes first, while its implementation exists, then the
// window implementations, then the cached cursors, while what their
// implementations count still exists.
TestFactory::~TestFactory()
{
    m_mainWindow = nullptr;
    m_windowImpls.clear();
    onExit();
}

std::vector<std::string> TestFactory::takeCalls()
{
    std::vector<std::string> taken;
    taken.swap(m_calls);
    return taken;
}

void TestFactory::duringCall(const TestWindowImpl& impl, const std::string& call) const
{
    if (m_duringCall)
        m_duringCall(impl, call);
}

void TestFactory::destroyWindowImpl(const qoUI::Window* window)
{
    const qoUI::ToolkitWindowImpl* current = window->getToolkitImpl();
    auto found = std::find_if(m_windowImpls.begin(), m_windowImpls.end(),
                              [current](const std::unique_ptr<TestWindowImpl>& impl) { return impl.get() == current; });
    // Also the way out when the window has no implementation, since the list holds no null entries
    // to match.
    if (found == m_windowImpls.end())
        return;
    // Out of the list before it goes, as the toolkit hears of it at once.
    std::unique_ptr<TestWindowImpl> impl = std::move(*found);
    m_windowImpls.erase(found);
}

TestWindowImpl* TestFactory::windowImpl(const qoUI::Window* window) const
{
    for (const std::unique_ptr<TestWindowImpl>& impl : m_windowImpls)
        if (impl.get() == window->getToolkitImpl())
            return impl.get();
    return nullptr;
}

qoUI::FakeMainWindow* TestFactory::installMainWindow(const qoUI::Rectangle& frame)
{
    // This reference keeps the window alive until setFakeMainWindow() stores its own, which is
    // what keeps the returned pointer valid.
    qo::Reference<qoUI::FakeMainWindow> main(new qoUI::FakeMainWindow());
    main->setToolkitImpl(makeWindowImpl(main.get()));
    setFakeMainWindow(main.get());
    main->realizeWindow();
    main->setFrame(frame);
    return main.get();
}

qoUI::FakeMainWindow* TestFactory::bindMainWindow(const qoUI::Rectangle& frame)
{
    qoUI::FakeMainWindow* main = m_mainWindow.get();
    // Checked before an implementation is made, so windowsMade() doesn't change when there is no
    // window to bind.
    if (!main)
        return nullptr;
    main->setToolkitImpl(makeWindowImpl(main));
    main->realizeWindow();
    main->setFrame(frame);
    return main;
}

bool TestFactory::onGuiThread() const
{
    return std::this_thread::get_id() == m_guiThread;
}

void TestFactory::postToGuiThread(std::function<void()> call)
{
    const std::lock_guard<std::mutex> hold(m_postedLock);
    m_posted.push_back(std::move(call));
}

int TestFactory::runPosted()
{
    std::vector<std::function<void()>> calls;
    {
        // The lock covers only the swap. A call that posts another would otherwise block on the
        // mutex its own thread holds; the new one waits for the next runPosted() and isn't in this
        // count.
        const std::lock_guard<std::mutex> hold(m_postedLock);
        calls.swap(m_posted);
    }
    for (const std::function<void()>& call : calls)
        call();
    return int(calls.size());
}

void TestFactory::setFakeMainWindow(qoUI::FakeMainWindow* window)
{
    m_mainWindow = window;
}

qoUI::ToolkitPanelWindowImpl* TestFactory::realizePanelWindow(qoUI::PanelWindow* window)
{
    if (!m_makesWindows || !window)
        return nullptr;
    return makeWindowImpl(window);
}

TestWindowImpl* TestFactory::makeWindowImpl(qoUI::Window* window)
{
    ++m_windowsMade;
    // Growth of the vector moves the owning pointers, not the implementations, so raw pointers
    // given out earlier stay valid.
    m_windowImpls.push_back(std::make_unique<TestWindowImpl>(*this, window));
    return m_windowImpls.back().get();
}

std::unique_ptr<qoUI::ToolkitTimerImpl> TestFactory::realizeTimer(qoUI::Timer* timer)
{
    if (!m_makesTimers || !timer)
        return nullptr;
    ++m_timersMade;
    return std::make_unique<TestTimerImpl>(m_clock, *timer);
}

std::unique_ptr<qoUI::ToolkitCursorImpl> TestFactory::realizeCursor(qoUI::Cursor* cursor)
{
    if (!m_makesCursors || !cursor)
        return nullptr;
    ++m_cursorsMade;
    // The load flag is passed by value: setCursorsLoad() affects cursors made later, not those
    // already made.
    return std::make_unique<TestCursorImpl>(m_cursorCounts, m_cursorsLoad);
}

qoUI::ToolkitWebBrowserImpl* TestFactory::realizeWebBrowser(qoUI::WebBrowser* browser)
{
    return m_makesWebBrowsers && browser ? new TestWebBrowserImpl : nullptr;
}

qoUI::ToolkitEditBoxImpl* TestFactory::realizeEditBox(qoUI::EditBox* box)
{
    if (!m_makesEditBoxes || !box)
        return nullptr;
    ++m_editBoxesMade;
    return new TestEditBoxImpl(*box);
}
