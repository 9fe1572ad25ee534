/*
 * Checks a window's life against a recording platform: creation, frames, modal runs, minimizing,
 * closing and loss of the platform panel, and also the window registry, native controls and the
 * dump. Platform calls, the panel's hooks and its signals all go to the factory's one call log, so
 * tests can compare their order across the three. Taking the calls also empties the log, which is
 * why tests take and drop them after each setup step. A hook run during platform calls lets a test
 * act while a call is still in progress.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "TestFactory.h"
#include "qoUIDumpFile.h"
#include "qoUIImage.h"
#include "qoUINativeCommonControl.h"
#include "qoUIPanelWindow.h"
#include "qoUIWindowManager.h"
#include "qoUIWindowPosAlg.h"
#include "qoUIWindowVisitContext.h"

namespace {

using qoUI::PanelWindow;
using qoUI::Rectangle;
using qoUI::Window;
using qoUI::WindowManager;
using Calls = std::vector<std::string>;

// The registry and the factory start anew for each test.
struct FreshToolkit
{
    // Both are singletons, so windows or a factory left from an earlier test would otherwise show
    // up in the next one.
    FreshToolkit()
    {
        qoUI::Factory::resetInstance();
        WindowManager::resetInstance();
    }
};

// A panel that writes its hooks and its signals to the factory's call log.
class LoggingPanel : public PanelWindow
{
public:
    // The panel listens to its own signals through its own client; closeWindow cuts these
    // connections, as a later test shows.
    explicit LoggingPanel(TestFactory& factory) : m_factory(factory)
    {
        sigCreated.addCallback(new qoRTB::FunctionArgMember<Window*, LoggingPanel>(this, &LoggingPanel::created),
                               m_client);
        sigFrameChanged.addCallback(
            new qoRTB::FunctionArgMember<Window*, LoggingPanel>(this, &LoggingPanel::frameChanged), m_client);
        sigImplDestroyed.addCallback(
            new qoRTB::FunctionArgMember<Window*, LoggingPanel>(this, &LoggingPanel::implDestroyed), m_client);
        sigScaleFactorChanged.addCallback(
            new qoRTB::Function2ArgsMember<Window*, float, LoggingPanel>(this, &LoggingPanel::scaleChanged),
            m_client);
    }

    // Notes the registration state as well, because onInit is expected to run before the window
    // enters the registry.
    void onInit() override { note(std::string("onInit, registered ") + registered()); }
    void onWindowCreated(Window*) override { note("onWindowCreated"); }
    void onScaleFactorChanged() override { note("onScaleFactorChanged"); }

    const char* registered() const { return WindowManager::instance().isRegistered(this) ? "yes" : "no"; }

private:
    // Written to the same log as the platform calls, so a hook's place between two of them can be
    // checked.
    void note(const std::string& what) { m_factory.calls().push_back(what); }
    // A subclass's connections are the window's own too.
    void created(Window* w) { note(w == this ? "sigCreated" : "sigCreated, another window"); }
    void frameChanged(Window* w) { note(w == this ? "sigFrameChanged" : "sigFrameChanged, another window"); }
    void implDestroyed(Window* w) { note(w == this ? "sigImplDestroyed" : "sigImplDestroyed, another window"); }
    // to_string gives six decimals, so 2.0 becomes "2.000000" and the first three characters are
    // "2.0".
    void scaleChanged(Window*, float f) { note("sigScaleFactorChanged " + std::to_string(f).substr(0, 3)); }

    TestFactory& m_factory;
    qoRTB::SignalClient m_client;
};

// Another object that listens to a window's frame changes.
class FrameListener
{
public:
    // Holds its connection in a client of its own, outside the window, so closing the window does
    // not cut it.
    FrameListener(TestFactory& factory, Window& window) : m_factory(factory)
    {
        window.sigFrameChanged.addCallback(
            new qoRTB::FunctionArgMember<Window*, FrameListener>(this, &FrameListener::changed), m_client);
    }

private:
    void changed(Window*) { m_factory.calls().push_back("listener: sigFrameChanged"); }

    TestFactory& m_factory;
    qoRTB::SignalClient m_client;
};

class WindowTest : public testing::Test
{
protected:
    WindowTest() : panel(new LoggingPanel(factory)) {}

    // The order of these members matters: the singletons are reset before the factory is made, and
    // the panel, which refers to the factory, is made last and goes first.
    FreshToolkit fresh;
    TestFactory factory;
    qo::Reference<LoggingPanel> panel;
};

TEST_F(WindowTest, ScaleFactorChangesOnlyBeyondATolerance)
{
    // The difference of about 0.0000005 counts as no change: the old factor is kept exactly, and
    // neither hook nor signal runs.
    panel->setScaleFactor(1.0000005f);
    EXPECT_EQ(panel->scaleFactor(), 1.0f);
    EXPECT_EQ(factory.takeCalls(), Calls{});

    panel->setScaleFactor(2.0f);
    EXPECT_EQ(factory.takeCalls(), (Calls{"onScaleFactorChanged", "sigScaleFactorChanged 2.0"}));
    EXPECT_EQ(panel->toPixelSize(13), 26);
    panel->setScaleFactor(1.5f);
    EXPECT_EQ(panel->toPixelSize(13), 20) << "19.5 rounds up";
}

TEST_F(WindowTest, AFrameReachesThePlatformOnlyOnceRealized)
{
    // Without a platform panel the frame is still kept, in the root layout, and getFrame gives it
    // back.
    panel->setFrame(Rectangle(10, 20, 100, 50));
    EXPECT_EQ(panel->rootLayout()->getFrame(), Rectangle(10, 20, 100, 50));
    EXPECT_EQ(panel->getFrame(), Rectangle(10, 20, 100, 50));
    EXPECT_EQ(factory.takeCalls(), Calls{}) << "no signal before realization";

    panel->realizeWindow();
    // Drops the calls made by realization, so that only those of the next frame change are
    // compared.
    factory.takeCalls();
    panel->setFrame(Rectangle(30, 40, 100, 50));
    EXPECT_EQ(factory.takeCalls(), (Calls{"setFrameImpl 30 40 100 50", "sigFrameChanged"}));
}

TEST_F(WindowTest, RealizationRunsItsStepsInOrder)
{
    // Runs inside each platform call, after that call was logged, so "registered" lands between
    // realizeImpl and the steps that follow it.
    factory.setDuringCall([&](const TestWindowImpl&, const std::string& call) {
        if (call == "realizeImpl")
            factory.calls().push_back(std::string("registered ") + panel->registered());
    });
    panel->realizeWindow();
    // The window must be in the registry before the platform call, so code that runs during
    // realizeImpl can already find it, but not yet in onInit.
    EXPECT_EQ(factory.takeCalls(), (Calls{"onInit, registered no", "realizeImpl", "registered yes", "sigCreated",
                                          "onWindowCreated"}));
    EXPECT_TRUE(panel->isRealized());
    EXPECT_TRUE(panel->isPanelWindow());
    EXPECT_EQ(panel->getToolkitImpl(), factory.windowImpl(panel.get()));
}

TEST_F(WindowTest, APanelThePlatformCannotMakeStaysUnrealized)
{
    // The factory exists but gives out no window side; the window must then behave as if it was
    // never asked to realize.
    factory.setMakesWindows(false);
    panel->realizeWindow();
    EXPECT_EQ(factory.takeCalls(), Calls{}) << "not even onInit";
    EXPECT_FALSE(panel->isRealized());
    EXPECT_FALSE(WindowManager::instance().isRegistered(panel.get()));
    EXPECT_EQ(panel->getToolkitImpl(), nullptr);
}

TEST(WindowWithoutFactory, StaysUnrealized)
{
    FreshToolkit fresh;
    // A plain panel, since the logging one needs a factory to write to.
    qo::Reference<PanelWindow> panel(new PanelWindow());
    panel->realizeWindow();
    EXPECT_FALSE(panel->isRealized());
    EXPECT_FALSE(WindowManager::instance().isRegistered(panel.get()));
}

TEST_F(WindowTest, AModalRunAnswersTheCodeItWasStoppedWith)
{
    panel->realizeWindow();
    factory.takeCalls();
    // Stops the run from inside it, as a button in a dialog would. The nested stopModalWindow
    // makes a platform call that also comes through here; the name check keeps it from stopping
    // again.
    factory.setDuringCall([&](const TestWindowImpl&, const std::string& call) {
        if (call == "raiseModalImpl") {
            factory.calls().push_back(panel->isVisible() ? "shown" : "not shown");
            panel->stopModalWindow(7);
        }
    });
    // Minimized beforehand, so the check at the end shows that the modal run clears that state.
    panel->minimizeWindow(true, false);
    factory.takeCalls();

    EXPECT_EQ(panel->raiseModalWindow(), 7);
    // "shown" comes before the stop: the window already counts as visible while the run is going
    // on, and it is hidden only after the run returns.
    EXPECT_EQ(factory.takeCalls(), (Calls{"raiseModalImpl", "shown", "stopModalImpl 7", "hideImpl"}));
    EXPECT_FALSE(panel->isVisible()) << "hidden after the run";
    EXPECT_FALSE(panel->isWindowMinimized());
}

TEST_F(WindowTest, AModalRunWithoutAPlatformPanelAnswers0)
{
    panel->raiseWindow();
    // With no platform to run the loop, the call returns at once with 0, not with the -1 that the
    // test platform gives for a run that ended without a code.
    EXPECT_EQ(panel->raiseModalWindow(), 0);
    EXPECT_FALSE(panel->isVisible());
    panel->stopModalWindow(3);
    panel->abortModalWindow();
    EXPECT_EQ(factory.takeCalls(), Calls{});
}

// Copied into a vector so that it can be compared with a list written in place.
std::vector<Window*> listed(const qo::list<Window*>& windows)
{
    return std::vector<Window*>(windows.begin(), windows.end());
}

TEST(WindowRegistry, OneEntryPerWindowAndChildrenUnderTheirParent)
{
    FreshToolkit fresh;
    WindowManager& registry = WindowManager::instance();
    qo::Reference<PanelWindow> parent(new PanelWindow()), child(new PanelWindow()), stranger(new PanelWindow());
    child->setParent(parent.get());

    registry.regWindow(parent.get());
    registry.regWindow(child.get());
    // Registering twice must leave one entry; the next check would otherwise see the child listed
    // twice.
    registry.regWindow(child.get());
    using Windows = std::vector<Window*>;
    EXPECT_EQ(listed(registry.windows()), (Windows{parent.get(), child.get()}));
    EXPECT_EQ(listed(registry.childrenOf(parent.get())), Windows{child.get()});
    EXPECT_TRUE(registry.childrenOf(child.get()).empty());

    // Removing a window that was never added leaves the others and their order alone.
    registry.unregWindow(stranger.get());
    EXPECT_EQ(listed(registry.windows()), (Windows{parent.get(), child.get()}));

    registry.unregWindow(child.get());
    EXPECT_EQ(listed(registry.windows()), Windows{parent.get()});
    EXPECT_TRUE(registry.childrenOf(parent.get()).empty());

    // A window leaves the registry when it goes.
    Window* gone = parent.get();
    // Drops the last reference, which works only because neither the registry nor the child keeps
    // the parent alive. The old pointer is used just as a value to look up.
    parent = nullptr;
    EXPECT_FALSE(registry.isRegistered(gone));
}

// Runs each forwarded operation; `expected` is what reaches the platform.
struct Forwarded
{
    const char* name;
    std::function<void(PanelWindow&)> run;
    // Empty where the window should hold the call back by itself.
    Calls expected;
};

// Shared by two tests: with a platform panel each operation must log its expected calls, and
// without one it must log nothing.
const std::vector<Forwarded>& forwardedOperations()
{
    // In the entry for setUpdateNeed, the first 1 is the background flag and 1 2 3 4 is the
    // rectangle.
    static const std::vector<Forwarded> ops = {
        {"setUpdateNeed", [](PanelWindow& w) { w.setUpdateNeed(true, Rectangle(1, 2, 3, 4)); },
         {"setUpdateNeedImpl 1 1 2 3 4"}},
        {"display", [](PanelWindow& w) { w.display(); }, {"displayImpl"}},
        {"refreshTip", [](PanelWindow& w) { w.refreshTip(); }, {"refreshTipImpl"}},
        {"setResizeable", [](PanelWindow& w) { w.setResizeable(true); }, {"setResizeable 1"}},
        {"setMaxWindowSize", [](PanelWindow& w) { w.setMaxWindowSize(400, 300); }, {"setMaxWindowSize 400 300"}},
        {"setMinWindowSize", [](PanelWindow& w) { w.setMinWindowSize(40, 30); }, {"setMinWindowSize 40 30"}},
        {"hideWindow", [](PanelWindow& w) { w.hideWindow(); }, {"hideImpl"}},
        {"raiseWindow", [](PanelWindow& w) { w.raiseWindow(); }, {"raiseImpl"}},
        {"minimizeWindow", [](PanelWindow& w) { w.minimizeWindow(true, false); }, {"minimizeImpl 1"}},
        {"refresh while hidden", [](PanelWindow& w) { w.refresh(); }, {}},
        {"refresh while shown",
         [](PanelWindow& w) {
             // A refresh is passed on only while the window is shown, so it is raised first and
             // raiseImpl is expected too.
             w.raiseWindow();
             w.refresh();
         },
         {"raiseImpl", "refreshImpl"}},
        {"closeWindow", [](PanelWindow& w) { w.closeWindow(); }, {"closeImpl"}},
    };
    return ops;
}

TEST_F(WindowTest, OperationsReachThePlatformPanel)
{
    for (const Forwarded& op : forwardedOperations()) {
        // A new window for each operation, so that, for example, one raised by an earlier entry
        // cannot change what a later refresh does.
        qo::Reference<PanelWindow> w(new PanelWindow());
        w->realizeWindow();
        factory.takeCalls();
        op.run(*w);
        EXPECT_EQ(factory.takeCalls(), op.expected) << op.name;
    }
}

// Never realized, or after the platform destroyed its panel: the size limits
// do nothing too, instead of calling through the missing panel.
TEST_F(WindowTest, WithoutAPlatformPanelOperationsDoNothing)
{
    // Covers both ways to have no panel: never realized, and realized but then destroyed by the
    // platform.
    for (bool realized : {false, true}) {
        for (const Forwarded& op : forwardedOperations()) {
            qo::Reference<PanelWindow> w(new PanelWindow());
            if (realized) {
                w->realizeWindow();
                factory.destroyWindowImpl(w.get());
            }
            // Drops what realizing and destroying have logged, so only the operation itself is
            // measured.
            factory.takeCalls();
            op.run(*w);
            EXPECT_EQ(factory.takeCalls(), Calls{}) << op.name << (realized ? " after the panel went" : "");
        }
        qo::Reference<PanelWindow> w(new PanelWindow());
        // The starting values are unlike any real answer, so the checks below can show that a
        // query that fails leaves its output arguments untouched.
        qoLinear::Point2 point(1, 2);
        Rectangle frame(9, 9, 9, 9);
        int width = -1, height = -1;
        qo::vector<Rectangle> screens;
        EXPECT_FALSE(w->toScreenAtLeftUpper(point));
        EXPECT_FALSE(w->getWorkScreenFrame(frame));
        EXPECT_FALSE(w->getWorkScreenSize(width, height));
        EXPECT_FALSE(w->getAllScreenFrame(screens));
        EXPECT_EQ(w->getDrawImage(), nullptr);
        EXPECT_EQ(point, qoLinear::Point2(1, 2));
        EXPECT_EQ(frame, Rectangle(9, 9, 9, 9));
        EXPECT_EQ(width, -1);
        EXPECT_TRUE(screens.empty());
    }
}

TEST_F(WindowTest, ThePlatformDestroyingItsPanelLeavesTheWindowWithout)
{
    panel->realizeWindow();
    panel->raiseWindow();
    factory.takeCalls();

    factory.destroyWindowImpl(panel.get());
    EXPECT_EQ(panel->getToolkitImpl(), nullptr);
    // The panel is already gone when the signal comes, and the window itself lives on.
    EXPECT_EQ(factory.takeCalls(), Calls{"sigImplDestroyed"});

    panel->setFrame(Rectangle(5, 5, 50, 50));
    // The frame still changes on the toolkit side, as it does before realization.
    EXPECT_EQ(panel->getFrame(), Rectangle(5, 5, 50, 50));
    EXPECT_EQ(factory.takeCalls(), Calls{}) << "no platform call and no sigFrameChanged";
}

TEST_F(WindowTest, ScreensAndTheDrawImageComeFromThePlatform)
{
    panel->setFrame(Rectangle(100, 200, 30, 20));
    panel->setScaleFactor(2.0f);
    panel->realizeWindow();

    // The point is not moved by the window's origin (100, 200): x stays 10, and y is turned from
    // counting up to counting down, 1000 - 990 = 10, with the top of the primary screen at 1000.
    qoLinear::Point2 point(10, 990);
    EXPECT_TRUE(panel->toScreenAtLeftUpper(point));
    EXPECT_EQ(point, qoLinear::Point2(10, 10)) << "measured down from the primary screen's top";
    Rectangle work;
    EXPECT_TRUE(panel->getWorkScreenFrame(work));
    EXPECT_EQ(work, TestFactory::kPrimaryWorkFrame);
    int width = 0, height = 0;
    EXPECT_TRUE(panel->getWorkScreenSize(width, height));
    EXPECT_EQ(width, 1600);
    EXPECT_EQ(height, 977);
    qo::vector<Rectangle> screens;
    EXPECT_TRUE(panel->getAllScreenFrame(screens));
    EXPECT_EQ(screens, (qo::vector<Rectangle>{TestFactory::kPrimaryScreen, TestFactory::kSecondScreen}));

    qoUI::Image* image = panel->getDrawImage();
    ASSERT_NE(image, nullptr);
    // In pixels: the frame's 30 x 20 at scale factor 2 gives 60 x 40.
    EXPECT_EQ(image->width(), 60);
    EXPECT_EQ(image->height(), 40);
    EXPECT_EQ(image->scaleFactor(), 2.0f);
}

// Counts the ends of moves it is told of.
class CountingAlg : public qoUI::IWindowPosAlg
{
public:
    // Lets each move through and leaves the position arguments as they are.
    bool allowMove(Window*, double&, double&) override { return true; }
    bool handleMoveDone(Window*) override
    {
        ++movesDone;
        return false;
    }
    int movesDone = 0;
};

TEST_F(WindowTest, MinimizingAndClosing)
{
    qo::Reference<CountingAlg> alg(new CountingAlg());
    panel->posAlgs().add(alg.get());
    FrameListener listener(factory, *panel);
    panel->realizeWindow();
    // Done after realizing, because only then does a frame change send the signal that ends the
    // move.
    panel->setFrame(Rectangle(0, 0, 10, 10));
    EXPECT_EQ(alg->movesDone, 1) << "every frame change ends a move";

    // The second argument is an option kept beside the minimized state; raising the window clears
    // both.
    panel->minimizeWindow(true, true);
    EXPECT_TRUE(panel->isWindowMinimized());
    EXPECT_TRUE(panel->minimizeOption());
    panel->raiseWindow();
    EXPECT_FALSE(panel->isWindowMinimized());
    EXPECT_FALSE(panel->minimizeOption());
    factory.takeCalls();

    panel->closeWindow();
    EXPECT_FALSE(panel->isRealized());
    // x changes from 0 to 5, so this is a real frame change. The platform panel is still there
    // after closing, so setFrameImpl is called although the window no longer counts as realized.
    panel->setFrame(Rectangle(5, 0, 10, 10));
    EXPECT_EQ(alg->movesDone, 1) << "the window's own connections are cut";
    // The panel's own "sigFrameChanged" entry is missing here, since closing cut that connection,
    // while the outside listener still hears the signal.
    EXPECT_EQ(factory.takeCalls(), (Calls{"closeImpl", "setFrameImpl 5 0 10 10", "listener: sigFrameChanged"}))
        << "others' connections stay";
}

// Writes each window it runs on.
class WindowCounter : public qoUI::IWindowVisitContext
{
public:
    // The base keeps the window to skip; visitWindow is then called for other windows only.
    explicit WindowCounter(Window* skip) : IWindowVisitContext(skip) {}
    void visitWindow(Window* window) override { visited.push_back(window); }
    std::vector<Window*> visited;
};

TEST_F(WindowTest, AWindowWalkSkipsTheWindowToSkip)
{
    qo::Reference<PanelWindow> other(new PanelWindow());
    qo::Reference<WindowCounter> skipOther(new WindowCounter(other.get())), skipPanel(new WindowCounter(panel.get()));
    // The casts give both pointers one type, which a braced list in a range loop needs. Each
    // window gets both contexts, so each context is offered the window it skips and one it does
    // not.
    for (Window* w : {static_cast<Window*>(panel.get()), static_cast<Window*>(other.get())}) {
        w->visit(skipOther.get());
        w->visit(skipPanel.get());
    }
    EXPECT_EQ(skipOther->visited, std::vector<Window*>{panel.get()});
    EXPECT_EQ(skipPanel->visited, std::vector<Window*>{other.get()});
}

// A control made without a window, so that the test lists it by hand.
class TestControl : public qoUI::NativeCommonControl
{
public:
    // The null window keeps the control from belonging to any panel at first, so the counts below
    // start from an empty list.
    TestControl() : qoUI::NativeCommonControl("test.control", nullptr) {}
    void realize() override {}
};

TEST_F(WindowTest, TheRootLayoutKeepsTheNativeControls)
{
    qo::Reference<TestControl> first(new TestControl()), second(new TestControl());
    // A reference to the live list, so the later size checks see each change without asking again.
    const auto& controls = panel->rootLayout()->nativeControls();

    panel->addNativeControl(first.get());
    EXPECT_EQ(controls.size(), 1);
    // One count for the local reference and one for the list; after the removal only the local one
    // is left.
    EXPECT_EQ(first->refCount(), 2) << "held by the list";
    panel->removeNativeControl(first.get());
    EXPECT_TRUE(controls.empty());
    EXPECT_EQ(first->refCount(), 1);

    panel->addNativeControl(first.get());
    panel->addNativeControl(second.get());
    qo::Reference<TestControl> stranger(new TestControl());
    panel->removeNativeControl(stranger.get());
    EXPECT_EQ(controls.size(), 2) << "a control that is not listed changes nothing";
    panel->removeNativeControl(first.get());
    // Stops the test if the list is empty, before the next line reads its first entry.
    ASSERT_EQ(controls.size(), 1);
    EXPECT_EQ(controls[0].get(), second.get());
}

TEST_F(WindowTest, TheRootLayout)
{
    qoUI::WindowRootLayout* root = panel->rootLayout();
    EXPECT_STREQ(root->name().asChar(), "window.layout.root");
    EXPECT_TRUE(root->isRootLayout());
    EXPECT_EQ(root->placementKind(), qoUI::WindowLayout::kHorizontal);
    // Guards the next line, which goes through this pointer.
    ASSERT_NE(root->itemRep(), nullptr);
    EXPECT_STREQ(root->itemRep()->name().asChar(), "window.layout.root.rep");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(panel->isRealized());
    EXPECT_EQ(panel->wndStyle()->opacity(), 1.0f);
    EXPECT_TRUE(panel->wndStyle()->ignoresMouseEvents());
}

TEST_F(WindowTest, ADumpShowsTheFrameAndThePlatformPanel)
{
    panel->setFrame(Rectangle(1, 2, 3, 4));
    panel->realizeWindow();
    char* buffer = nullptr;
    size_t size = 0;
    // The stream writes to memory that it allocates itself; buffer and size are only dependable
    // after a flush or close, and the caller must free the buffer.
    FILE* stream = open_memstream(&buffer, &size);
    {
        // The block ends the dump file's life before the stream under it is closed.
        qoUI::DumpFile file(stream);
        EXPECT_TRUE(panel->dump(file, 0, "pane"));
        // The dump file remembers what it has written: a second request gives false and leaves a
        // "written on line" note that points back, which the last check looks for.
        EXPECT_FALSE(panel->dump(file, 0, "pane")) << "written once";
    }
    std::fclose(stream);
    // Copied out with its length, so the buffer can be freed before the checks run.
    const std::string text(buffer, size);
    std::free(buffer);

    EXPECT_NE(text.find("\"pane\""), std::string::npos) << text;
    EXPECT_NE(text.find("frame:\n"), std::string::npos) << text;
    EXPECT_NE(text.find("|   Origin = (1.000000, 2.000000)\n"), std::string::npos) << text;
    // The type appears under its mangled name, as GCC and Clang give it: the length of the class
    // name, 14, and then the name itself.
    EXPECT_NE(text.find("| ToolkitImpl 14TestWindowImpl (ptr = "), std::string::npos) << text;
    EXPECT_NE(text.find("written on line"), std::string::npos) << text;
}

} // namespace
