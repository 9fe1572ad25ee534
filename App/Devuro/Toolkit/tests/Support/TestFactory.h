#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ManualClock.h"
#include "TestCursorImpl.h"
#include "TestWindowImpl.h"
#include "qoReference.h"
#include "qoUIFactory.h"
#include "qoUIFakeMainWindow.h"

// The toolkit factory of the tests: installed for its lifetime, with a manual
// clock for its timers, cursors that count what they do, window
// implementations that write their calls to one log, edit-box implementations
// through which a test types, fixed fake screens, and a fake main window for
// the application's.  Toolkit objects that got an
// implementation from it must die before it; the window implementations are
// its own.
class TestFactory : public qoUI::Factory
{
public:
    // The screens every window is on: the primary one, its work frame (less
    // a menu bar at the top) and a second one to the right, whose work frame
    // is less a task bar at its bottom.  A window's work frame is that of
    // the screen holding its frame's centre, else the primary one's.
    static const qoUI::Rectangle kPrimaryScreen;
    static const qoUI::Rectangle kPrimaryWorkFrame;
    static const qoUI::Rectangle kSecondScreen;
    static const qoUI::Rectangle kSecondWorkFrame;

    // Throws qoUI::ImplError when another factory is installed.
    TestFactory();
    ~TestFactory() override;

    // Fires the timers that fall due within the next seconds, in time order.
    void advance(double seconds) { m_clock.advance(seconds); }
    double now() const { return m_clock.now(); }
    ManualClock& clock() { return m_clock; }

    // What the platform can make: timers, cursors and panel windows (all on at
    // first), and whether its cursors load.
    void setMakesTimers(bool makes) { m_makesTimers = makes; }
    void setMakesCursors(bool makes) { m_makesCursors = makes; }
    void setMakesWindows(bool makes) { m_makesWindows = makes; }
    void setCursorsLoad(bool load) { m_cursorsLoad = load; }
    // Every window's work frame, in place of the screens' (an empty frame
    // gives the screens' back).
    void setWorkFrame(const qoUI::Rectangle& frame) { m_workFrame = frame; }
    const qoUI::Rectangle& workFrame() const { return m_workFrame; }
    void setMakesEditBoxes(bool makes) { m_makesEditBoxes = makes; }
    // Web views get a TestWebBrowserImpl only when asked (off at first).
    void setMakesWebBrowsers(bool makes) { m_makesWebBrowsers = makes; }

    int timersMade() const { return m_timersMade; }
    int cursorsMade() const { return m_cursorsMade; }
    int windowsMade() const { return m_windowsMade; }
    int editBoxesMade() const { return m_editBoxesMade; }
    const CursorCounts& cursorCounts() const { return m_cursorCounts; }

    // The calls of every window implementation, in order, each written as
    // its name and arguments ("setFrameImpl 0 0 100 50").
    std::vector<std::string>& calls() { return m_calls; }
    // The calls so far, which are then forgotten.
    std::vector<std::string> takeCalls();
    // Runs after each call is logged, with the implementation and the call.
    using DuringCall = std::function<void(const TestWindowImpl&, const std::string&)>;
    void setDuringCall(DuringCall hook) { m_duringCall = std::move(hook); }
    void duringCall(const TestWindowImpl& impl, const std::string& call) const;

    // The platform destroys a window implementation, as with its platform
    // window; the toolkit window carries on without it.
    void destroyWindowImpl(const qoUI::Window* window);
    // The window's implementation if it is one of this factory's.
    TestWindowImpl* windowImpl(const qoUI::Window* window) const;

    // A fake main window of that frame, made, given an implementation,
    // realized and installed; its calls are logged too.
    qoUI::FakeMainWindow* installMainWindow(const qoUI::Rectangle& frame);
    // The same for the fake main window installed already (the
    // application's own), as the platform binds the main window to it.
    qoUI::FakeMainWindow* bindMainWindow(const qoUI::Rectangle& frame);

    // The thread that made the factory is the GUI thread; calls posted to it
    // wait until the test runs them.
    bool onGuiThread() const override;
    void postToGuiThread(std::function<void()> call) override;
    // Runs the calls posted so far, in order; how many ran.
    int runPosted();

    void setFakeMainWindow(qoUI::FakeMainWindow* window) override;
    qoUI::FakeMainWindow* fakeMainWindow() override { return m_mainWindow.get(); }
    qoUI::ToolkitPanelWindowImpl* realizePanelWindow(qoUI::PanelWindow* window) override;
    std::unique_ptr<qoUI::ToolkitTimerImpl> realizeTimer(qoUI::Timer* timer) override;
    std::unique_ptr<qoUI::ToolkitCursorImpl> realizeCursor(qoUI::Cursor* cursor) override;
    // A TestEditBoxImpl, which its box owns.
    qoUI::ToolkitEditBoxImpl* realizeEditBox(qoUI::EditBox* box) override;
    // A TestWebBrowserImpl when web views are made, which its browser owns.
    qoUI::ToolkitWebBrowserImpl* realizeWebBrowser(qoUI::WebBrowser* browser) override;

private:
    TestWindowImpl* makeWindowImpl(qoUI::Window* window);

    ManualClock m_clock;
    qoUI::Rectangle m_workFrame;
    const std::thread::id m_guiThread = std::this_thread::get_id();
    std::mutex m_postedLock;
    std::vector<std::function<void()>> m_posted;
    CursorCounts m_cursorCounts;
    std::vector<std::string> m_calls;
    DuringCall m_duringCall;
    std::vector<std::unique_ptr<TestWindowImpl>> m_windowImpls;
    qo::Reference<qoUI::FakeMainWindow> m_mainWindow;
    bool m_makesTimers = true;
    bool m_makesCursors = true;
    bool m_makesWindows = true;
    bool m_cursorsLoad = true;
    bool m_makesEditBoxes = true;
    bool m_makesWebBrowsers = false;
    int m_timersMade = 0;
    int m_cursorsMade = 0;
    int m_windowsMade = 0;
    int m_editBoxesMade = 0;
};
