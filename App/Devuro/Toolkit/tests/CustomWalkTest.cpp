/*
 * Checks three walks over a tree of window layouts: finding an item, offering it a mouse event,
 * and moving children when their layout is resized. Positions are relative to the parent layout,
 * with y pointing up, so most of the expected numbers are sums or differences of nested positions.
 * The walks treat invisible items differently: the finder returns them, while event forwarding and
 * resizing pass them over. Small trees are built by itemAt and layoutAt or by a fixture, and each
 * test compares the result with hand-computed values.
 */
#include <gtest/gtest.h>

#include <vector>

#include "qoUIMouseEvent.h"
#include "qoUIPanelWindow.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowLayoutItemFinder.h"
#include "qoUIWindowLayoutResizeAlg.h"
#include "qoUIWindowLayoutUtil.h"

namespace {

using qoLinear::Point2;
using qoUI::MouseEvent;
using qoUI::Rectangle;
using qoUI::WindowLayout;
using qoUI::WindowLayoutItem;
using Resize = qoUI::WindowLayoutResizeAlg;

// Gives the item a position but no size; tests that need a region set the size themselves. The
// returned reference lets the test look at the item after the walk.
qo::Reference<WindowLayoutItem> itemAt(WindowLayout& parent, const char* name, double x, double y)
{
    qo::Reference<WindowLayoutItem> item(new WindowLayoutItem(name));
    item->setPos(x, y);
    parent.addItem(item.get());
    return item;
}

qo::Reference<WindowLayout> layoutAt(WindowLayout& parent, const char* name, double x, double y)
{
    qo::Reference<WindowLayout> layout(new WindowLayout(name, WindowLayout::kHorizontal));
    layout->setPos(x, y);
    parent.addItem(layout.get());
    return layout;
}

// A window at (300, 200) whose root holds layout P at (10, 20) with an
// invisible "twin" and layout Q at (30, 5), which holds x at (2, 3); then a
// visible "twin" at (50, 50) and an item without a size.
class FinderTest : public testing::Test
{
protected:
    FinderTest() : window(new qoUI::PanelWindow())
    {
        // The window is away from the screen's origin, so a region that wrongly counted its
        // position would show: the hidden twin would be at (311, 222) instead of (11, 22).
        window->setFrame(Rectangle(300, 200, 200, 100));
        WindowLayout& root = *window->rootLayout();
        p = layoutAt(root, "P", 10, 20);
        hiddenTwin = itemAt(*p, "twin", 1, 2);
        hiddenTwin->setSize(5, 5);
        hiddenTwin->setVisible(false);
        q = layoutAt(*p, "Q", 30, 5);
        x = itemAt(*q, "x", 2, 3);
        x->setSize(7, 8);
        twin = itemAt(root, "twin", 50, 50);
        twin->setSize(5, 5);
        unsized = itemAt(root, "unsized", 60, 60);
    }

    qo::Reference<qoUI::PanelWindow> window;
    qo::Reference<WindowLayout> p, q;
    qo::Reference<WindowLayoutItem> hiddenTwin, x, twin, unsized;
};

// The walk goes depth first: the twin inside P is found before the one directly in the root, since
// P was added first and is searched to its end. The stack holds the path from the layout searched,
// at index 0, to the item found on top.
TEST_F(FinderTest, TheFirstMatchInWalkOrderWithItsPathAndRegion)
{
    qoUI::WindowLayoutItemFinder finder;
    Rectangle region(-1, -1, -1, -1);

    EXPECT_EQ(finder.find(window->rootLayout(), "twin"), hiddenTwin.get()) << "invisible items count";
    ASSERT_EQ(finder.itemStack().size(), 3);
    EXPECT_EQ(finder.itemStack().at(0), window->rootLayout());
    EXPECT_EQ(finder.itemStack().at(1), p.get());
    EXPECT_EQ(finder.itemStack().top(), hiddenTwin.get());
    EXPECT_TRUE(finder.itemRegion(region));
    EXPECT_EQ(region, Rectangle(11, 22, 5, 5)) << "in the window's space";

    // The positions of P, Q and x add up to (10 + 30 + 2, 20 + 5 + 3) = (42, 28). The search from
    // P below leaves out P's own (10, 20) and gives (32, 8).
    EXPECT_EQ(finder.find(window->rootLayout(), "x"), x.get());
    EXPECT_TRUE(finder.itemRegion(region));
    EXPECT_EQ(region, Rectangle(42, 28, 7, 8)) << "nested positions add up";

    // Searched from P, the region is in P's space.
    EXPECT_EQ(finder.find(p.get(), "x"), x.get());
    EXPECT_TRUE(finder.itemRegion(region));
    EXPECT_EQ(region, Rectangle(32, 8, 7, 8));

    // Searching by pointer passes over the hidden item of the same name and reaches the second
    // twin, which a search by name never returns here.
    EXPECT_TRUE(finder.find(window->rootLayout(), twin.get())) << "by identity";
    EXPECT_EQ(finder.item(), twin.get());
    EXPECT_TRUE(finder.itemRegion(region));
    EXPECT_EQ(region, Rectangle(50, 50, 5, 5));
}

TEST_F(FinderTest, NoRegionForTheLayoutSearchedOrAnItemWithoutASize)
{
    qoUI::WindowLayoutItemFinder finder;
    const Rectangle untouched(-1, -1, -1, -1);
    Rectangle region = untouched;

    // The layout searched can itself be the match. The stack then holds it alone, and there is no
    // region to give.
    EXPECT_EQ(finder.find(window->rootLayout(), "window.layout.root"), window->rootLayout());
    EXPECT_EQ(finder.itemStack().size(), 1);
    EXPECT_FALSE(finder.itemRegion(region));

    EXPECT_EQ(finder.find(window->rootLayout(), "unsized"), unsized.get());
    EXPECT_FALSE(finder.itemRegion(region));
    // Neither refusal wrote to the output, so a caller's rectangle keeps its old value when
    // itemRegion returns false.
    EXPECT_EQ(region, untouched);
}

TEST_F(FinderTest, AFailedSearchLeavesTheFinderEmpty)
{
    qoUI::WindowLayoutItemFinder finder;
    // Leaves a result behind first, so the next search has something to clear when it fails.
    ASSERT_EQ(finder.find(window->rootLayout(), "x"), x.get());

    EXPECT_EQ(finder.find(window->rootLayout(), "X"), nullptr) << "names match exactly";
    EXPECT_EQ(finder.item(), nullptr);
    EXPECT_EQ(finder.itemStack().size(), 0);
    Rectangle region;
    EXPECT_FALSE(finder.itemRegion(region));

    // It has the same name as an item in the tree but was never added, so a pointer search that
    // compared names would wrongly succeed.
    qo::Reference<WindowLayoutItem> stranger(new WindowLayoutItem("x"));
    EXPECT_FALSE(finder.find(window->rootLayout(), stranger.get()));
    EXPECT_EQ(finder.item(), nullptr);
    EXPECT_EQ(finder.find(nullptr, "x"), nullptr);
}

// Keeps what it is offered and answers whether it takes it.
class Receiver : public WindowLayoutItem
{
public:
    Receiver(const char* name, bool takes) : WindowLayoutItem(name), m_takes(takes) {}
    bool onMouseEvent(MouseEvent& e) override
    {
        // Stores a copy, so the local position the item was offered can still be checked after the
        // walk has gone on.
        received.push_back(e);
        return m_takes;
    }

    std::vector<MouseEvent> received;

private:
    bool m_takes;
};

// The order is hidden, K with its child g, c2, c3. The invisible taker is skipped, g refuses, c2
// takes the event and is returned, and c3 is not reached. No receiver is given a size here, yet g
// and c2 are both offered the event.
TEST(ForwardEvent, TheFirstItemThatTakesItEndsTheWalk)
{
    // Layout LL: an invisible taker, layout K at (40, 0) holding g at (3, 4),
    // which refuses, then the takers c2 at (20, 5) and c3.
    qo::Reference<WindowLayout> ll(new WindowLayout("LL", WindowLayout::kHorizontal));
    qo::Reference<Receiver> hidden(new Receiver("hidden", true)), g(new Receiver("g", false)),
        c2(new Receiver("c2", true)), c3(new Receiver("c3", true));
    hidden->setVisible(false);
    ll->addItem(hidden.get());
    qo::Reference<WindowLayout> k = layoutAt(*ll, "K", 40, 0);
    g->setPos(3, 4);
    k->addItem(g.get());
    c2->setPos(20, 5);
    ll->addItem(c2.get());
    ll->addItem(c3.get());

    MouseEvent event(Point2(47, 9), Point2(10, 20), Point2(310, 420), MouseEvent::kLeftButton,
                     MouseEvent::kLeftButton, 2, qoUI::InputEvent::kShift | qoUI::InputEvent::kCommand);
    EXPECT_EQ(qoUIWindowLayoutUtil::forwardEvent(*ll, &event), c2.get());

    EXPECT_TRUE(hidden->received.empty());
    EXPECT_TRUE(c3->received.empty()) << "never offered after c2 took it";
    ASSERT_EQ(g->received.size(), 1u);
    ASSERT_EQ(c2->received.size(), 1u);
    // Entering K subtracts its position: (47 - 40, 9 - 0) = (7, 9). The item's own position is not
    // subtracted, so g at (3, 4) does not get (4, 5), and c2, directly in LL, gets (47, 9)
    // unchanged.
    EXPECT_EQ(g->received[0].getLocalXY(), Point2(7, 9)) << "in K's space, where g's frame is";
    EXPECT_EQ(c2->received[0].getLocalXY(), Point2(47, 9));
    for (const MouseEvent& got : {g->received[0], c2->received[0]}) {
        EXPECT_TRUE(got.isLocalPosValid());
        EXPECT_EQ(got.getWindowXY(), Point2(10, 20));
        EXPECT_EQ(got.getScreenXY(), Point2(310, 420));
        EXPECT_EQ(got.newButton(), MouseEvent::kLeftButton);
        EXPECT_EQ(got.getButtons(), MouseEvent::kLeftButton);
        EXPECT_EQ(got.getClickCount(), 2);
        // 9 is the value of kShift and kCommand combined, passed through unchanged.
        EXPECT_EQ(got.getModifiers(), 9);
    }
    // The receivers' copies have a valid local position, so it is set on what they are offered and
    // not on the caller's event.
    EXPECT_FALSE(event.isLocalPosValid()) << "the event itself is left alone";
}

TEST(ForwardEvent, NobodyTakesIt)
{
    qo::Reference<WindowLayout> ll(new WindowLayout("LL", WindowLayout::kHorizontal));
    qo::Reference<Receiver> refuses(new Receiver("refuses", false));
    ll->addItem(refuses.get());
    MouseEvent event;
    EXPECT_EQ(qoUIWindowLayoutUtil::forwardEvent(*ll, &event), nullptr);
    // Counted before the null event below, which returns null as well.
    EXPECT_EQ(refuses->received.size(), 1u);
    EXPECT_EQ(qoUIWindowLayoutUtil::forwardEvent(*ll, nullptr), nullptr);
}

// The orientation follows from which edges stay. Before, the edges are left 100, right 150, bottom
// 100 and top 140. The after rectangle (100, 90, 50, 50) still has its top at 140, so the bottom
// edge moved; (90, 100, 60, 50) keeps right and bottom, so the top-left corner moved. If the size
// is the same, or no edge stays, the answer is kNone.
TEST(LayoutResize, WhichEdgeOrCornerMoved)
{
    const Rectangle before(100, 100, 50, 40);
    const struct
    {
        const char* name;
        Rectangle after;
        Resize::EOrientation orientation;
    } cases[] = {
        {"top edge", {100, 100, 50, 50}, Resize::kTop},
        {"bottom edge", {100, 90, 50, 50}, Resize::kBottom},
        {"right edge", {100, 100, 60, 40}, Resize::kRight},
        {"left edge", {90, 100, 60, 40}, Resize::kLeft},
        {"top-right corner", {100, 100, 60, 50}, Resize::kTopRight},
        {"bottom-left corner", {90, 90, 60, 50}, Resize::kBottomLeft},
        {"bottom-right corner", {100, 90, 60, 50}, Resize::kBottomRight},
        {"top-left corner", {90, 100, 60, 50}, Resize::kTopLeft},
        {"moved, not resized", {110, 120, 50, 40}, Resize::kNone},
        {"moved and resized", {0, 0, 10, 10}, Resize::kNone},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Resize::orientation(before, c.after), c.orientation) << c.name;
}

// Layout L (50 x 40) with direct children p1 at (0, 0), an invisible p3 at
// (30, 30), p4 without a position, and layout K at (5, 20) holding d at (1, 1).
class ResizeWalk : public testing::Test
{
protected:
    ResizeWalk() : l(new WindowLayout("L", WindowLayout::kHorizontal))
    {
        l->setSize(50, 40);
        p1 = itemAt(*l, "p1", 0, 0);
        p3 = itemAt(*l, "p3", 30, 30);
        p3->setVisible(false);
        // Made without itemAt, which would give it a position; the tests need one child that has
        // none.
        p4 = new WindowLayoutItem("p4");
        p4->setSize(5, 5);
        l->addItem(p4.get());
        k = layoutAt(*l, "K", 5, 20);
        d = itemAt(*k, "d", 1, 1);
    }

    static Point2 posOf(const WindowLayoutItem& item) { return item.getFrame().getOrigin(); }

    qo::Reference<WindowLayout> l, k;
    qo::Reference<WindowLayoutItem> p1, p3, p4, d;
};

// The bottom drops from 100 to 90 while the top stays at 140, so the layout's origin is 10 lower
// and each visible child is raised by 10 to stay put on the screen. d needs no change of its own,
// because its position is relative to K, which has moved.
TEST_F(ResizeWalk, ABottomEdgeResizeRaisesTheDirectChildren)
{
    EXPECT_TRUE(Resize().resize(l.get(), Rectangle(100, 100, 50, 40), Rectangle(100, 90, 50, 50)));
    EXPECT_EQ(posOf(*p1), Point2(0, 10));
    EXPECT_EQ(posOf(*k), Point2(5, 30));
    EXPECT_TRUE(p4->isPosSet());
    EXPECT_EQ(posOf(*p4), Point2(0, 10));
    EXPECT_EQ(posOf(*p3), Point2(30, 30)) << "invisible children stay";
    EXPECT_EQ(posOf(*d), Point2(1, 1)) << "deeper items stay";
    EXPECT_EQ(l->getFrame().getSize(), qoLinear::Tuple2(50, 50));
}

// The origin stays, so the shift is 0. The walk still writes a position to each visible child,
// which is why p4 now counts as positioned, at (0, 0).
TEST_F(ResizeWalk, ATopEdgeResizeChangesOnlyTheSize)
{
    EXPECT_TRUE(Resize().resize(l.get(), Rectangle(100, 100, 50, 40), Rectangle(100, 100, 50, 50)));
    EXPECT_EQ(posOf(*p1), Point2(0, 0));
    EXPECT_EQ(posOf(*k), Point2(5, 20));
    EXPECT_TRUE(p4->isPosSet()) << "positioned where it was";
    EXPECT_EQ(posOf(*p4), Point2(0, 0));
    EXPECT_EQ(l->getFrame().getSize(), qoLinear::Tuple2(50, 50));
}

// Growing by (4, 6): the children keep their distances from the edges that
// stay, with y up.
TEST(LayoutResize, ChildrenFollowTheEdgesThatStay)
{
    // A moving left edge shifts the child by the 4 in x, a moving bottom edge by the 6 in y, and a
    // corner combines its two edges: kBottomLeft gives (4, 6), while kTopRight gives (0, 0).
    const struct
    {
        Resize::EOrientation orientation;
        Point2 child;
    } cases[] = {
        {Resize::kNone, {0, 0}},       {Resize::kTop, {0, 0}},     {Resize::kBottom, {0, 6}},
        {Resize::kLeft, {4, 0}},       {Resize::kRight, {0, 0}},   {Resize::kTopLeft, {4, 0}},
        {Resize::kBottomLeft, {4, 6}}, {Resize::kTopRight, {0, 0}}, {Resize::kBottomRight, {0, 6}},
    };
    for (const auto& c : cases) {
        // Each orientation gets a fresh layout, since the resize changes both its size and the
        // child's position.
        qo::Reference<WindowLayout> l(new WindowLayout("L", WindowLayout::kHorizontal));
        l->setSize(50, 40);
        qo::Reference<WindowLayoutItem> child = itemAt(*l, "child", 0, 0);
        EXPECT_TRUE(Resize().resizeWithOffset(l.get(), c.orientation, 4, 6));
        EXPECT_EQ(child->getFrame().getOrigin(), c.child) << "orientation " << c.orientation;
        // Both offsets go into the size whatever the orientation, even for kNone or a single edge:
        // (50 + 4, 40 + 6) = (54, 46).
        EXPECT_EQ(l->getFrame().getSize(), qoLinear::Tuple2(54, 46)) << "orientation " << c.orientation;
    }
}

} // namespace
