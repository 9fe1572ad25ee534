/*
 * Checks the data behind docking without dragging a window: the position and kind tests, the
 * offset arithmetic, and the two containers that hold docks. A DockAttribute stores an offset
 * between matching corners of a window and its target; updateSpace measures it and updateRegion
 * applies it. WindowDockTargets keeps one dock per window and signals changes, which the fixture
 * turns into short strings. WindowDockStyle lists the targets a window may dock to, and needs an
 * installed main window before that one can be added.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestFactory.h"
#include "qoUIDockAttribute.h"
#include "qoUIError.h"
#include "qoUIPanelWindow.h"
#include "qoUIWindowDockStyle.h"
#include "qoUIWindowDockTargets.h"
#include "qoUIWindowManager.h"

namespace {

using qoUI::DockAttribute;
using qoUI::Rectangle;
using qoUI::Window;
using Dock = DockAttribute;

TEST(DockAttribute, PositionsAndKinds)
{
    // kTop is 1 and kRight is 8, so 24 = 16 + 8 matches the second and not the first.
    EXPECT_TRUE(Dock::evalPos(24, Dock::kRight)) << "24 holds the 8 bit";
    EXPECT_FALSE(Dock::evalPos(24, Dock::kTop));
    EXPECT_FALSE(Dock::evalPos(0, Dock::kTop));
    EXPECT_TRUE(Dock::evalPos(Dock::kBottomRight, Dock::kBottomRight));

    // The first kind has to contain the second: kBoth covers kInside, but kInside does not cover
    // kBoth.
    EXPECT_TRUE(Dock::evalKind(Dock::kBoth, Dock::kOutside));
    EXPECT_TRUE(Dock::evalKind(Dock::kBoth, Dock::kInside));
    EXPECT_TRUE(Dock::evalKind(Dock::kInside, Dock::kInside));
    EXPECT_FALSE(Dock::evalKind(Dock::kInside, Dock::kBoth));
    EXPECT_FALSE(Dock::evalKind(Dock::kOutside, Dock::kInside));
}

TEST(DockAttribute, AWindowKeepsItsCornerAtTheOffsetFromTheTargetsAnchor)
{
    const Rectangle target(100, 100, 200, 150); // top-right corner (300, 250)
    DockAttribute dock(nullptr, Dock::kInside, Dock::kTopRight);
    dock.setOffset(-4, -2);
    Rectangle window(0, 0, 50, 30);
    // Only the origin moves: 296 - 50 = 246 and 248 - 30 = 218, as y grows upwards.
    dock.updateRegion(target, window);
    EXPECT_EQ(window, Rectangle(246, 218, 50, 30)) << "its top-right corner at (296, 248)";
}

TEST(DockAttribute, OffsetsAreMeasuredFromTheAnchorAndPutTheWindowBack)
{
    // A corner of the window is compared with the same corner of the target. For kRight these are
    // (150, 160) and (300, 250), which gives (-150, -90); for kBottom they are (110, 130) and
    // (100, 100), which gives (10, 30). A plain side borrows a corner, so both offsets are defined
    // for it too.
    const Rectangle target(100, 100, 200, 150), window(110, 130, 40, 30);
    const struct
    {
        Dock::EDockPos position;
        double dx, dy;
    } cases[] = {
        // From the target's top-left corner.
        {Dock::kTop, 10, -90},
        {Dock::kLeft, 10, -90},
        {Dock::kTopLeft, 10, -90},
        // From its bottom-left corner.
        {Dock::kBottom, 10, 30},
        {Dock::kBottomLeft, 10, 30},
        // From its top-right corner.
        {Dock::kRight, -150, -90},
        {Dock::kTopRight, -150, -90},
        // From its bottom-right corner.
        {Dock::kBottomRight, -150, 30},
    };
    for (const auto& c : cases) {
        DockAttribute dock(nullptr, Dock::kInside, c.position);
        dock.updateSpace(window, target);
        EXPECT_EQ(dock.dx(), c.dx) << "position " << c.position;
        EXPECT_EQ(dock.dy(), c.dy) << "position " << c.position;
        // The same size but elsewhere, so only the stored offset can bring it back.
        Rectangle moved(-500, 700, 40, 30);
        dock.updateRegion(target, moved);
        EXPECT_EQ(moved, window) << "position " << c.position;
    }

    // A set of positions names no anchor.
    DockAttribute several(nullptr, Dock::kInside, Dock::kTop | Dock::kBottom);
    // With kTop | kBottom neither call has an effect: the offset stays 0 and the rectangle stays
    // where it was.
    several.updateSpace(window, target);
    EXPECT_EQ(several.dx(), 0);
    Rectangle untouched(-500, 700, 40, 30);
    several.updateRegion(target, untouched);
    EXPECT_EQ(untouched, Rectangle(-500, 700, 40, 30));
}

class DockModelTest : public testing::Test
{
protected:
    DockModelTest() : a(new qoUI::PanelWindow()), b(new qoUI::PanelWindow()), targets(new qoUI::WindowDockTargets())
    {
        targets->sigDockChanged.addCallback(
            new qoRTB::Function2ArgsMember<DockAttribute*, bool, DockModelTest>(this, &DockModelTest::changed),
            m_client);
    }

    // A dock of a added at position 1 becomes "+a 1". A window other than a is written as b, so
    // tests here should use just these two.
    void changed(DockAttribute* dock, bool added)
    {
        seen.push_back(std::string(added ? "+" : "-") + (dock->window() == a.get() ? "a" : "b") + " " +
                       std::to_string(dock->position()));
    }
    std::vector<std::string> take()
    {
        std::vector<std::string> taken;
        taken.swap(seen);
        return taken;
    }

    qo::Reference<qoUI::PanelWindow> a, b;
    qo::Reference<qoUI::WindowDockTargets> targets;
    std::vector<std::string> seen;

private:
    // Declared last, so it is destroyed before targets, which owns the signal, and before seen,
    // which the callback writes to.
    qoRTB::SignalClient m_client;
};

using Seen = std::vector<std::string>;

TEST_F(DockModelTest, OnlyChangesAreSignalled)
{
    DockAttribute* dock = targets->addDockTarget(a.get(), Dock::kInside, Dock::kTop);
    EXPECT_EQ(take(), Seen{"+a 1"});
    dock->setOffset(3, 4);

    EXPECT_EQ(targets->addDockTarget(a.get(), Dock::kInside, Dock::kTop), dock);
    EXPECT_EQ(take(), Seen{}) << "the same dock again";

    // A new position or kind alters the existing dock, so pointers to it stay good. It is
    // signalled as an addition with no removal before it.
    EXPECT_EQ(targets->addDockTarget(a.get(), Dock::kInside, Dock::kLeft), dock);
    EXPECT_EQ(take(), Seen{"+a 4"});
    EXPECT_EQ(dock->dx(), 3) << "the offset stays";
    EXPECT_EQ(targets->addDockTarget(a.get(), Dock::kOutside, Dock::kLeft), dock);
    EXPECT_EQ(take(), Seen{"+a 4"}) << "another kind";

    targets->removeDockTarget(b.get());
    EXPECT_EQ(take(), Seen{}) << "no dock, nothing to remove";
    EXPECT_EQ(targets->findDockAttribute(a.get()), dock);
    EXPECT_EQ(targets->findDockAttribute(b.get()), nullptr);
}

TEST_F(DockModelTest, SetTargetsAddsTheGivenAndRemovesTheRest)
{
    targets->addDockTarget(a.get(), Dock::kInside, Dock::kTop);
    take();
    // The addition of b is signalled before the removal of a, and the expected order below depends
    // on that.
    targets->setTargets({b.get()}, {Dock::kOutside}, {Dock::kBottom});
    EXPECT_EQ(take(), (Seen{"+b 2", "-a 1"}));
    EXPECT_EQ(targets->numTargets(), 1);

    targets->addDockTarget(a.get(), Dock::kInside, Dock::kTop);
    take();
    targets->setTargets({}, {}, {});
    // The order of the two removals is left open; only their number and sign are checked.
    const Seen removed = take();
    EXPECT_EQ(removed.size(), 2u);
    for (const std::string& s : removed)
        EXPECT_EQ(s[0], '-') << s;
    EXPECT_EQ(targets->numTargets(), 0);

    // One window and one position but no kind: lists of different lengths are refused.
    EXPECT_THROW(targets->setTargets({a.get()}, {}, {Dock::kTop}), qoUI::ImplError);
}

TEST(WindowDockStyle, TargetsAndDistance)
{
    // Both singletons are reset before the new factory is built, so the test does not start with
    // what an earlier one installed.
    qoUI::Factory::resetInstance();
    qoUI::WindowManager::resetInstance();
    TestFactory factory;
    qo::Reference<qoUI::PanelWindow> pane(new qoUI::PanelWindow());
    qoUI::WindowDockStyle style;
    EXPECT_FALSE(style.dockable());
    EXPECT_EQ(style.sensitveDistance(), 8);
    EXPECT_EQ(style.setSensitiveDistance(3)->sensitveDistance(), 3);

    // With no main window installed this adds no target, so the test calls it again once there is
    // one.
    style.addDockMainWnd(Dock::kInside, Dock::kTop);
    EXPECT_FALSE(style.dockable()) << "no main window to dock to yet";

    Window* main = factory.installMainWindow(Rectangle(0, 0, 1000, 800));
    // Position 3 is kTop | kBottom, and the style keeps the set as given.
    style.addDockMainWnd(Dock::kInside, Dock::kTop)->addCustomDockTarget(pane.get(), Dock::kOutside, 3);
    ASSERT_EQ(style.allDockTargets().size(), 2);
    const DockAttribute& toMain = *style.allDockTargets().find(main).value();
    EXPECT_TRUE(toMain.isMainWindow());
    EXPECT_EQ(toMain.targetType(), Dock::kMainWindow);
    const DockAttribute& toPane = *style.allDockTargets().find(pane.get()).value();
    EXPECT_EQ(toPane.targetType(), Dock::kOtherWindow);
    EXPECT_EQ(toPane.kind(), Dock::kOutside);
    EXPECT_EQ(toPane.position(), 3);

    // This replaces the pane's outside dock at position 3; the main window's entry makes up the
    // count of 2.
    style.addDockTarget(pane.get(), Dock::kInside, Dock::kLeft);
    EXPECT_EQ(style.allDockTargets().size(), 2) << "one per window";
    EXPECT_EQ(style.allDockTargets().find(pane.get()).value()->position(), int(Dock::kLeft));

    style.clearDock();
    EXPECT_FALSE(style.dockable());
}

} // namespace
