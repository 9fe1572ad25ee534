/*
 * Checks docking on real pane objects: snapping during a drag, docking once a frame is set,
 * following a target, forced docking, and clean-up when a window goes. A pane gets its docking
 * algorithm and style first and its frame last, because setting the frame is what docks it.
 * allowMove adjusts a proposed move so that edges within 8 meet, whereas docking itself asks for a
 * distance of at most 1 and an overlap with the target. A dock is recorded at both ends, in the
 * pane's dockToTargets and in the target's dockedTargets. Frames have y growing upwards.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestFactory.h"
#include "qoUIDockAttribute.h"
#include "qoUIPanelWindow.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowDockTargets.h"
#include "qoUIWindowManager.h"
#include "qoUIWindowPosDockAlg.h"
#include "qoUIWindowPosLimitedAlg.h"

namespace {

using qoUI::DockAttribute;
using qoUI::PanelWindow;
using qoUI::Rectangle;
using qoUI::Window;
using qoUI::WindowDockStyle;
using Dock = DockAttribute;
using Style = std::function<void(WindowDockStyle&)>;

// A main window of (0, 0, 1000, 800) with a bar of 23: its inside region is
// (0, 0, 1000, 778).
class DockingTest : public testing::Test
{
protected:
    // The old singletons go before the new factory is made, and the main window comes last because
    // the factory installs it.
    DockingTest()
    {
        qoUI::Factory::resetInstance();
        qoUI::WindowManager::resetInstance();
        factory.reset(new TestFactory());
        main = factory->installMainWindow(Rectangle(0, 0, 1000, 800));
    }

    // A realized, shown pane with a docking algorithm of its own, placed at
    // the frame after its dock style was set.
    qo::Reference<PanelWindow> pane(const Rectangle& frame, const Style& style)
    {
        qo::Reference<PanelWindow> p(new PanelWindow());
        // Added before anything else, since dockAlg expects this algorithm at index 0.
        p->posAlgs().add(new qoUI::WindowPosDockAlg());
        style(*p->dockStyle());
        p->realizeWindow();
        p->raiseWindow();
        // Counts as a finished move: a pane whose frame lies on a permitted edge is docked when
        // this returns.
        p->setFrame(frame);
        return p;
    }

    // Positions may be a set such as kTop | kTopLeft; each member then offers a zone of its own.
    static Style toMain(Dock::EDockKind kind, int positions)
    {
        return [kind, positions](WindowDockStyle& s) { s.addDockMainWnd(kind, positions); };
    }
    static Style to(Window* target, Dock::EDockKind kind, int positions)
    {
        // Copies the raw pointer, so the target has to be alive when the style is applied.
        return [=](WindowDockStyle& s) { s.addCustomDockTarget(target, kind, positions); };
    }

    // The cast is unchecked and holds only for panes made by pane(), which adds this algorithm
    // first.
    static qoUI::WindowPosDockAlg& dockAlg(PanelWindow& p)
    {
        return static_cast<qoUI::WindowPosDockAlg&>(*p.posAlgs().at(0));
    }

    // The window's dock on target, or null.
    static DockAttribute* dockOn(Window& target, Window& window)
    {
        return target.dockedTargets()->findDockAttribute(&window);
    }

    // Panes are locals of the tests, so they are released before the factory that the fixture
    // owns.
    std::unique_ptr<TestFactory> factory;
    Window* main;
};

TEST_F(DockingTest, TheMainWindowsInsideRegion)
{
    Rectangle region;
    EXPECT_TRUE(qoUI::WindowPosLimitedAlg::mainWndInsideDockRegion(region));
    EXPECT_EQ(region, Rectangle(0, 0, 1000, 778));

    // 51 is the lowest height that still has an inside region: 51 - 22 = 29, with the same 22 that
    // turns 800 into 778.
    main->setFrame(Rectangle(10, 20, 1000, 51));
    EXPECT_TRUE(qoUI::WindowPosLimitedAlg::mainWndInsideDockRegion(region));
    EXPECT_EQ(region, Rectangle(10, 20, 1000, 29));

    // On failure the region holds the window's whole frame, so callers have to look at the result
    // and not just at the rectangle.
    main->setFrame(Rectangle(10, 20, 1000, 50));
    EXPECT_FALSE(qoUI::WindowPosLimitedAlg::mainWndInsideDockRegion(region)) << "lower than 51";
    EXPECT_EQ(region, Rectangle(10, 20, 1000, 50));

    // Nothing snaps or docks inside it then.
    qo::Reference<PanelWindow> p = pane(Rectangle(100, 0, 100, 50), toMain(Dock::kInside, Dock::kBottom));
    // The move would put the pane's bottom at 23, only 3 from the main window's bottom at 20, so
    // with an inside region it would be close enough to snap.
    double dx = 0, dy = 23;
    EXPECT_TRUE(p->allowMove(dx, dy));
    EXPECT_EQ(dy, 23);
    EXPECT_EQ(dockOn(*main, *p), nullptr);
    EXPECT_EQ(p->dockToTargets()->numTargets(), 0);
}

TEST_F(DockingTest, DraggingSnapsOntoEdgesAndCorners)
{
    // An empty style keeps this pane from docking anywhere, while other panes can still dock to
    // it.
    qo::Reference<PanelWindow> target = pane(Rectangle(300, 300, 200, 100), [](WindowDockStyle&) {});
    const struct
    {
        const char* name;
        Style style;
        Rectangle frame;
        // Worked on the first case: the pane's top is 700 + 60 = 760, and 15 more gives 775. The
        // region's top is 778, so the move grows to 18, and the corner also pulls x from 5 back to
        // 0.
        double dx, dy;     // the move asked for
        // The limit is inclusive: a top at 760 + 10 = 770 is 8 away and snaps, while 769 is 9 away
        // and keeps its move. Edge zones change one axis only, so the move along the edge passes
        // through, as with dx 5 when kTop is tried before kTopLeft.
        double toX, toY;   // the move allowed
    } cases[] = {
        // The pane's top-left corner would come 5 right of and 3 below the region's.
        {"corners meet", toMain(Dock::kInside, Dock::kTopLeft), {0, 700, 100, 60}, 5, 15, 0, 18},
        {"a far edge line still snaps", toMain(Dock::kInside, Dock::kTop), {-3000, 700, 100, 60}, 0, 15, 0, 18},
        {"8 away snaps", toMain(Dock::kInside, Dock::kTop), {200, 700, 100, 60}, 3, 10, 3, 18},
        {"9 away does not", toMain(Dock::kInside, Dock::kTop), {200, 700, 100, 60}, 3, 9, 3, 9},
        {"on the line already", toMain(Dock::kInside, Dock::kTop), {200, 718, 100, 60}, 0, 0, 0, 0},
        {"the right edge", toMain(Dock::kInside, Dock::kRight), {800, 300, 100, 60}, 95, 1, 100, 1},
        {"the first zone that takes it wins", toMain(Dock::kInside, Dock::kTop | Dock::kTopLeft),
         {0, 700, 100, 60}, 5, 15, 5, 18},
        {"outside on top of a pane", to(target.get(), Dock::kOutside, Dock::kTop), {320, 390, 100, 50}, 0, 15, 0, 10},
        {"outside hanging below a pane", to(target.get(), Dock::kOutside, Dock::kBottom), {320, 200, 100, 50},
         0, 55, 0, 50},
        {"outside docks never snap at the sides", to(target.get(), Dock::kOutside, Dock::kLeft), {195, 320, 100, 50},
         7, 0, 7, 0},
        {"a main window offers nothing to both kinds", toMain(Dock::kBoth, Dock::kTop), {200, 700, 100, 60}, 0, 15,
         0, 15},
        {"nothing to dock to", [](WindowDockStyle&) {}, {200, 700, 100, 60}, 0, 15, 0, 15},
    };
    for (const auto& c : cases) {
        qo::Reference<PanelWindow> p = pane(c.frame, c.style);
        // allowMove writes the permitted move back into its arguments, so it gets copies and not
        // the table's values.
        double dx = c.dx, dy = c.dy;
        EXPECT_TRUE(p->allowMove(dx, dy)) << c.name;
        EXPECT_EQ(dx, c.toX) << c.name;
        EXPECT_EQ(dy, c.toY) << c.name;
    }
}

TEST_F(DockingTest, AHiddenOrMinimizedPaneCannotMove)
{
    qo::Reference<PanelWindow> p = pane(Rectangle(200, 700, 100, 60), toMain(Dock::kInside, Dock::kTop));
    // This small move leaves the pane's top at 761, 17 below the edge, so snapping plays no part
    // in the result.
    double dx = 1, dy = 1;
    p->hideWindow();
    EXPECT_FALSE(p->allowMove(dx, dy));
    // Shown again first, so that the second refusal comes from minimizing alone. A refused move
    // leaves dx and dy as they were.
    p->raiseWindow();
    p->minimizeWindow(true, false);
    EXPECT_FALSE(p->allowMove(dx, dy));
    EXPECT_EQ(dx, 1);
    EXPECT_EQ(dy, 1);
}

TEST_F(DockingTest, AtTheEndOfAMoveAPaneWithinAPixelIsDocked)
{
    qo::Reference<PanelWindow> target = pane(Rectangle(300, 300, 200, 100), [](WindowDockStyle&) {});
    const struct
    {
        const char* name;
        Style style;
        Rectangle frame;
        // Being level with an edge is not enough. At x = -50 the pane covers 0 to 50 of the main
        // window and docks; at x = 1000 it only touches the side and does not.
        bool docked;
        Window* on;
        // When several zones fit, the last one decides here, so a corner beats its edge. Dragging
        // is the other way round: there the first zone that fits wins.
        int position;
    } cases[] = {
        {"on the top edge, over the main window", toMain(Dock::kInside, Dock::kTop), {200, 718, 100, 60}, true, main,
         Dock::kTop},
        {"a pixel off the edge", toMain(Dock::kInside, Dock::kTop), {200, 719, 100, 60}, true, main, Dock::kTop},
        // Level with the edge line but beside the main window: not docked.
        {"far to the left", toMain(Dock::kInside, Dock::kTop), {-3000, 718, 100, 60}, false, nullptr, 0},
        {"just beside it", toMain(Dock::kInside, Dock::kTop), {1000, 718, 100, 60}, false, nullptr, 0},
        {"partly over it", toMain(Dock::kInside, Dock::kTop), {-50, 718, 100, 60}, true, main, Dock::kTop},
        {"the right edge, below the main window", toMain(Dock::kInside, Dock::kRight), {900, -200, 100, 60}, false,
         nullptr, 0},
        {"bottom 2 above a pane's top", to(target.get(), Dock::kOutside, Dock::kTop), {320, 402, 100, 50}, false,
         nullptr, 0},
        {"bottom 1 above a pane's top", to(target.get(), Dock::kOutside, Dock::kTop), {320, 401, 100, 50}, true,
         target.get(), Dock::kTop},
        // The edge and the corner both take it: the corner comes later.
        {"at a corner, the corner", toMain(Dock::kInside, Dock::kTop | Dock::kTopLeft), {0, 718, 100, 60}, true, main,
         Dock::kTopLeft},
    };
    for (const auto& c : cases) {
        // No drag is simulated; the setFrame inside pane() does the docking.
        qo::Reference<PanelWindow> p = pane(c.frame, c.style);
        EXPECT_EQ(p->dockToTargets()->numTargets(), c.docked ? 1 : 0) << c.name;
        EXPECT_EQ(dockOn(*main, *p) != nullptr, c.docked && c.on == main) << c.name;
        EXPECT_EQ(dockOn(*target, *p) != nullptr, c.docked && c.on == target.get()) << c.name;
        if (c.docked) {
            // Each end has its own record of the dock, and both must name the same position.
            const DockAttribute* to = p->dockToTargets()->findDockAttribute(c.on);
            ASSERT_NE(to, nullptr) << c.name;
            EXPECT_EQ(to->position(), c.position) << c.name;
            EXPECT_EQ(dockOn(*c.on, *p)->position(), c.position) << c.name;
        }
    }
}

TEST_F(DockingTest, DockedPanesFollowAndKeepTheirOffsets)
{
    // a against the main window's right edge, b hanging below a.
    qo::Reference<PanelWindow> a = pane(Rectangle(900, 300, 100, 200), toMain(Dock::kInside, Dock::kRight));
    // The top of b is 200 + 100 = 300, the bottom of a, so b docks to a and is tied to the main
    // window only through it.
    qo::Reference<PanelWindow> b = pane(Rectangle(900, 200, 100, 100), to(a.get(), Dock::kOutside, Dock::kBottom));
    ASSERT_NE(dockOn(*main, *a), nullptr);
    ASSERT_NE(dockOn(*a, *b), nullptr);
    EXPECT_EQ(dockOn(*main, *a)->dx(), 0);
    // The top-right corner of a is (1000, 500) and the main window's is (1000, 800). The offset is
    // taken from the full frame, not from the inside region that ends at 778.
    EXPECT_EQ(dockOn(*main, *a)->dy(), -300) << "from the main window's top-right corner";
    // Drops the calls made during setup, so that the next list holds only what the move causes.
    factory->takeCalls();

    // The shift of 50 travels down the chain: main window, then a, then b, with one native call
    // for each.
    main->setFrame(Rectangle(50, 0, 1000, 800));
    EXPECT_EQ(a->getFrame(), Rectangle(950, 300, 100, 200));
    EXPECT_EQ(b->getFrame(), Rectangle(950, 200, 100, 100));
    EXPECT_EQ(factory->takeCalls(), (std::vector<std::string>{"setFrameImpl 50 0 1000 800",
                                                              "setFrameImpl 950 300 100 200",
                                                              "setFrameImpl 950 200 100 100"}));
    EXPECT_EQ(dockOn(*main, *a)->dy(), -300);
    EXPECT_EQ(a->dockToTargets()->findDockAttribute(main)->position(), int(Dock::kRight)) << "still docked";
    EXPECT_NE(b->dockToTargets()->findDockAttribute(a.get()), nullptr);
    // No mover may be left behind once the chain has been moved.
    EXPECT_EQ(a->posAlgs().mover(), nullptr);
    EXPECT_EQ(b->posAlgs().mover(), nullptr);

    // A move of the main window that leaves a where it is moves nothing.
    main->setFrame(Rectangle(50, 100, 1000, 700));
    EXPECT_EQ(factory->takeCalls(), std::vector<std::string>{"setFrameImpl 50 100 1000 700"});
}

TEST_F(DockingTest, ForcedDocking)
{
    qo::Reference<PanelWindow> p = pane(Rectangle(400, 300, 100, 200), toMain(Dock::kInside, Dock::kRight));
    std::vector<bool> signals;
    // Holds a reference to signals, which is declared before it and so outlives it.
    struct Watch
    {
        std::vector<bool>& seen;
        void changed(DockAttribute*, bool added) { seen.push_back(added); }
    } watch{signals};
    // Declared after watch and p, so it is destroyed before the callback's object and the signal's
    // owner.
    qoRTB::SignalClient client;
    p->dockToTargets()->sigDockChanged.addCallback(
        new qoRTB::Function2ArgsMember<DockAttribute*, bool, Watch>(&watch, &Watch::changed), client);

    // The right edge of p is at 500, far beyond the 8 of a drag, yet forcing moves it by 500. Only
    // x changes, as a side fixes just one axis.
    EXPECT_TRUE(dockAlg(*p).forceDockTo(p.get(), main, Dock::kInside, Dock::kRight));
    EXPECT_EQ(p->getFrame(), Rectangle(900, 300, 100, 200));
    EXPECT_EQ(signals, std::vector<bool>{true});
    EXPECT_NE(dockOn(*main, *p), nullptr);

    // No outside zone at a side; no zone on a target not in the style.
    qo::Reference<PanelWindow> q = pane(Rectangle(0, 0, 50, 50), to(p.get(), Dock::kBoth, Dock::kLeft | Dock::kTop));
    EXPECT_FALSE(dockAlg(*q).forceDockTo(q.get(), p.get(), Dock::kOutside, Dock::kLeft));
    EXPECT_FALSE(dockAlg(*q).forceDockTo(q.get(), main, Dock::kInside, Dock::kLeft));
    EXPECT_TRUE(dockAlg(*q).forceDockTo(q.get(), p.get(), Dock::kOutside, Dock::kTop));
    // The top of p is 300 + 200 = 500. x stays 0 although p spans 900 to 1000, so forcing does not
    // ask for an overlap.
    EXPECT_EQ(q->getFrame(), Rectangle(0, 500, 50, 50)) << "on top of p";

    q->minimizeWindow(true, false);
    EXPECT_FALSE(dockAlg(*q).forceDockTo(q.get(), p.get(), Dock::kOutside, Dock::kTop));

    qo::Reference<PanelWindow> loose = pane(Rectangle(0, 0, 50, 50), [](WindowDockStyle&) {});
    // A pane without dock targets gets true and stays put, whereas q, whose style names other
    // targets, got false for the main window.
    EXPECT_TRUE(dockAlg(*loose).forceDockTo(loose.get(), main, Dock::kInside, Dock::kRight)) << "nothing to do";
    EXPECT_EQ(loose->getFrame(), Rectangle(0, 0, 50, 50));
}

// A window that goes takes its docks with it, where the others kept pointing
// at it.
TEST_F(DockingTest, AWindowThatGoesIsNoLongerDockedOrDockedTo)
{
    qo::Reference<PanelWindow> a = pane(Rectangle(900, 300, 100, 200), toMain(Dock::kInside, Dock::kRight));
    qo::Reference<PanelWindow> b = pane(Rectangle(900, 200, 100, 100), to(a.get(), Dock::kOutside, Dock::kBottom));
    ASSERT_NE(b->dockToTargets()->findDockAttribute(a.get()), nullptr);

    // Kept only as an address to look up; it must not be dereferenced after the next statement.
    Window* gone = a.get();
    // The style and docks of b do not keep a alive, so this releases the window.
    a = nullptr;
    EXPECT_EQ(main->dockedTargets()->findDockAttribute(gone), nullptr);
    EXPECT_EQ(b->dockToTargets()->numTargets(), 0);

    factory->takeCalls();
    main->setFrame(Rectangle(50, 0, 1000, 800));
    EXPECT_EQ(factory->takeCalls(), std::vector<std::string>{"setFrameImpl 50 0 1000 800"});
    // b was tied to the main window through a alone, so it now stays where it is.
    EXPECT_EQ(b->getFrame(), Rectangle(900, 200, 100, 100));
}

} // namespace
