/*
 * Checks how window layouts measure and place their children, what a layout item remembers and
 * reports, and how a stack of entries yields a position. A table of cases drives one parameterized
 * test: each case becomes a layout with children, calcAndUpdateLayoutRect runs once, and the
 * resulting size and child positions are compared. The other tests build their items by hand,
 * since they turn on what is set before a pass, cleared between passes or counted after a step.
 * Here y grows upwards, so a bottom margin raises a child.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "qoUIWindowLayout.h"
#include "qoUIWindowLayoutItemStack.h"

namespace {

using qoUI::Message;
using qoUI::WindowLayout;
using qoUI::WindowLayoutItem;

// A window's root layout, for the passes that treat roots apart.
class RootLayout : public WindowLayout
{
public:
    RootLayout(EPlacementKind kind) : WindowLayout("root", kind) {}
    // The root flag of a case picks this class. The margins 5, 6, 7, 8 then add 12 to the width
    // and 14 to the height, where a plain WindowLayout adds nothing for them.
    bool isRootLayout() const override { return true; }
};

// What one child is set up with before the pass. The helpers below take a plan by value and hand
// back the changed copy, so they nest, as in placedAt(withMargins(sized(10, 10), 0, 0, 2, 0), 40,
// 3).
struct ChildPlan
{
    double w = 0, h = 0;
    // False means setSize is not called at all, which is not the same as setting 0 by 0; such a
    // child is expected to get no position.
    bool sized = true;
    int margins[4] = {0, 0, 0, 0}; // left, top, right, bottom
    bool visible = true;
    // When true, setPos runs before the pass, and the pass must keep that position instead of
    // computing one.
    bool placed = false;
    double px = 0, py = 0;
    bool front = false; // insertItemFront instead of addItem
};

ChildPlan sized(double w, double h) { ChildPlan c; c.w = w; c.h = h; return c; }
ChildPlan withMargins(ChildPlan c, int l, int t, int r, int b)
{
    c.margins[0] = l; c.margins[1] = t; c.margins[2] = r; c.margins[3] = b;
    return c;
}
ChildPlan hidden(ChildPlan c) { c.visible = false; return c; }
ChildPlan unsized() { ChildPlan c; c.sized = false; return c; }
ChildPlan placedAt(ChildPlan c, double x, double y) { c.placed = true; c.px = x; c.py = y; return c; }
ChildPlan inFront(ChildPlan c) { c.front = true; return c; }

// The flag is the expected result of getPos. The coordinates are compared only when it is true, so
// the zeros given for unplaced children are mere fillers.
struct Placed
{
    bool placed;
    double x, y;
};

struct LayoutCase
{
    const char* name;
    WindowLayout::EPlacementKind kind;
    bool root;
    int rootMargins[4];
    std::vector<ChildPlan> children;
    // The size adds up extents and margins and ignores where a child lies: one put by hand at x 40
    // still adds only its 10 and its right margin of 2, which with a neighbour 5 wide makes 17.
    double width, height;
    std::vector<Placed> positions; // in the order the children were given
};

class LayoutPasses : public testing::TestWithParam<LayoutCase>
{
};

TEST_P(LayoutPasses, MeasureAndPlace)
{
    const LayoutCase& c = GetParam();
    qo::Reference<WindowLayout> layout(c.root ? new RootLayout(c.kind) : new WindowLayout("inner", c.kind));
    layout->setMargin(c.rootMargins[0], c.rootMargins[1], c.rootMargins[2], c.rootMargins[3]);
    std::vector<qo::Reference<WindowLayoutItem>> items;
    for (const ChildPlan& s : c.children) {
        qo::Reference<WindowLayoutItem> item(new WindowLayoutItem("item"));
        if (s.sized)
            item->setSize(s.w, s.h);
        item->setMargin(s.margins[0], s.margins[1], s.margins[2], s.margins[3]);
        item->setVisible(s.visible);
        if (s.placed)
            item->setPos(s.px, s.py);
        // A front insertion changes the order inside the layout but not in items, which follows
        // the case, so index i matches positions[i] either way.
        if (s.front)
            layout->insertItemFront(item.get());
        else
            layout->addItem(item.get());
        items.push_back(item);
    }

    layout->calcAndUpdateLayoutRect();
    double w = -1, h = -1;
    // Without a size the comparisons below would mean nothing, so a failure here ends the case.
    ASSERT_TRUE(layout->getSize(w, h));
    EXPECT_EQ(w, c.width);
    EXPECT_EQ(h, c.height);
    // positions is indexed without a bounds check, so a case must list an entry for each child,
    // the unplaced ones included.
    for (size_t i = 0; i < items.size(); ++i) {
        double x = -99, y = -99;
        EXPECT_EQ(items[i]->getPos(x, y), c.positions[i].placed) << "child " << i;
        if (c.positions[i].placed) {
            EXPECT_EQ(x, c.positions[i].x) << "child " << i;
            EXPECT_EQ(y, c.positions[i].y) << "child " << i;
        }
    }
}

// The first case, traced: the children take 2 + 20 + 3 and 30, so the width is 55; the height is
// the larger of 1 + 10 + 4 and 16. The first child sits at (2, 4), its left and bottom margins,
// and the second at x 25. Stacked vertically, the same two give a height of 15 + 16 = 31, with the
// second at y 4 + 10 + 1 = 15. After a child placed by hand, the next starts at that child's far
// edge plus its margin: -20 + 10 + 1 = -9.
const LayoutCase kLayoutCases[] = {
    {"horizontal", WindowLayout::kHorizontal, false, {0, 0, 0, 0},
     {withMargins(sized(20, 10), 2, 1, 3, 4), sized(30, 16)}, 55, 16, {{true, 2, 4}, {true, 25, 0}}},
    // A root's own margins pad its content; an inner layout's are its parent's business.
    {"horizontal root with margins", WindowLayout::kHorizontal, true, {5, 6, 7, 8},
     {withMargins(sized(20, 10), 2, 1, 3, 4), sized(30, 16)}, 67, 30, {{true, 7, 12}, {true, 30, 8}}},
    {"inner layout ignores its own margins", WindowLayout::kHorizontal, false, {5, 6, 7, 8},
     {sized(20, 10)}, 20, 10, {{true, 0, 0}}},
    {"vertical stacks the first child lowest", WindowLayout::kVertical, false, {0, 0, 0, 0},
     {withMargins(sized(20, 10), 2, 1, 3, 4), sized(30, 16)}, 30, 31, {{true, 2, 4}, {true, 0, 15}}},
    {"insertItemFront goes below the others", WindowLayout::kVertical, false, {0, 0, 0, 0},
     {sized(10, 10), inFront(sized(10, 20))}, 10, 30, {{true, 0, 20}, {true, 0, 0}}},
    {"insertItemFront goes left of the others", WindowLayout::kHorizontal, false, {0, 0, 0, 0},
     {sized(10, 10), inFront(sized(5, 20))}, 15, 20, {{true, 5, 0}, {true, 0, 0}}},
    {"invisible children and leaves without a size take no space", WindowLayout::kHorizontal, false,
     {0, 0, 0, 0}, {sized(10, 10), hidden(sized(50, 50)), unsized(), sized(20, 5)}, 30, 10,
     {{true, 0, 0}, {false, 0, 0}, {false, 0, 0}, {true, 10, 0}}},
    {"a child placed by hand stays and the next follows it", WindowLayout::kHorizontal, false, {0, 0, 0, 0},
     {placedAt(withMargins(sized(10, 10), 0, 0, 2, 0), 40, 3), sized(5, 5)}, 17, 10,
     {{true, 40, 3}, {true, 52, 0}}},
    {"also when it lies left of the cursor", WindowLayout::kHorizontal, false, {0, 0, 0, 0},
     {sized(10, 10), placedAt(withMargins(sized(10, 10), 0, 0, 1, 0), -20, 0), sized(5, 5)}, 26, 10,
     {{true, 0, 0}, {true, -20, 0}, {true, -9, 0}}},
    {"vertical: the next follows its top plus its top margin", WindowLayout::kVertical, false, {0, 0, 0, 0},
     {placedAt(withMargins(sized(10, 10), 0, 2, 0, 0), 5, 30), sized(5, 5)}, 10, 17,
     {{true, 5, 30}, {true, 0, 42}}},
    {"empty layout", WindowLayout::kHorizontal, true, {1, 2, 3, 4}, {}, 4, 6, {}},
};

// GoogleTest accepts only letters, digits and underscores in a parameter name, so other characters
// become underscores: "empty layout" runs as empty_layout. Names must still differ after that
// replacement.
INSTANTIATE_TEST_SUITE_P(Layout, LayoutPasses, testing::ValuesIn(kLayoutCases),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name;
                         });

// Reads the stored frame, which keeps its values even when the position no longer counts as set.
double xOf(const WindowLayoutItem& item) { return item.getFrame().x(); }
double yOf(const WindowLayoutItem& item) { return item.getFrame().y(); }

// Layouts inside layouts: measured and placed in one go, and only again what
// was cleared.
TEST(Layout, NestedLayoutsKeepWhatIsSet)
{
    qo::Reference<WindowLayout> outer(new WindowLayout("outer", WindowLayout::kHorizontal));
    qo::Reference<WindowLayout> column(new WindowLayout("column", WindowLayout::kVertical));
    qo::Reference<WindowLayoutItem> a(new WindowLayoutItem("a")), b(new WindowLayoutItem("b")),
        c(new WindowLayoutItem("c"));
    a->setSize(10, 10);
    b->setSize(10, 5);
    c->setSize(5, 5);
    // The column's margin is room the outer layout leaves beside it: the column starts at x 1, c
    // at 1 + 10 = 11, and the width is 1 + 10 + 5 = 16.
    column->setMargin(1, 0, 0, 0);
    column->addItem(a.get());
    column->addItem(b.get());
    outer->addItem(column.get());
    outer->addItem(c.get());

    outer->calcAndUpdateLayoutRect();
    EXPECT_EQ(outer->getFrame().getSize(), qoLinear::Tuple2(16, 15));
    EXPECT_EQ(column->getFrame(), qoUI::Rectangle(1, 0, 10, 15));
    EXPECT_EQ(yOf(*b), 10);
    EXPECT_EQ(xOf(*c), 11);

    // A second pass changes nothing, even with a child grown meanwhile.
    a->setSize(20, 10);
    // The column still holds its measured 10 by 15, so the outer layout works with that and not
    // with the new width of a.
    outer->calcAndUpdateLayoutRect();
    EXPECT_EQ(outer->getFrame().getSize(), qoLinear::Tuple2(16, 15));
    EXPECT_EQ(xOf(*c), 11);

    // Cleared marks let the change take effect.
    column->setSizeUninited();
    // The sizes of a, b and c were given by hand and stay; only their positions are cleared. The
    // outer layout needs no clearing: it comes out at 1 + 20 + 5 = 26. The cast gives the braced
    // list one element type, without which the loop would not compile.
    for (WindowLayoutItem* item : {static_cast<WindowLayoutItem*>(column.get()), a.get(), b.get(), c.get()})
        item->setPosUninited();
    outer->calcAndUpdateLayoutRect();
    EXPECT_EQ(outer->getFrame().getSize(), qoLinear::Tuple2(26, 15));
    EXPECT_EQ(column->getFrame(), qoUI::Rectangle(1, 0, 20, 15));
    EXPECT_EQ(xOf(*c), 21);
}

// Counts the messages an item sends.
class MessageCounter : public qoUI::Entity
{
public:
    void listenTo(qoUI::Entity& e)
    {
        e.sigMessage.addCallback(new qoRTB::FunctionArgMember<Message&, MessageCounter>(this, &MessageCounter::on),
                                 signalClient());
    }
    // Hands over what has arrived since the last call and starts afresh, so each expectation
    // covers just the steps before it.
    std::string take()
    {
        std::string s = seen;
        seen.clear();
        return s;
    }

private:
    void on(Message& m)
    {
        seen += m.type() == Message::kTipChanged     ? "tip "
                : m.type() == Message::kFrameChanged ? "frame "
                                                     : "other ";
    }
    std::string seen;
};

TEST(LayoutItem, SettersAndTheirMessages)
{
    qo::Reference<WindowLayoutItem> item(new WindowLayoutItem("item"));
    MessageCounter counter;
    counter.listenTo(*item);

    item->setTip(L"Brush");
    EXPECT_EQ(counter.take(), "tip ");
    item->setTip(L"Brush");
    EXPECT_EQ(counter.take(), "") << "the same text sends nothing";
    item->setFrame(qoUI::Rectangle(1, 2, 3, 4));
    EXPECT_EQ(counter.take(), "frame ") << "one message for position and size";
    // The setters return the item and can be chained. Two separate calls send two messages, where
    // setFrame sent one.
    item->setSize(5, 6)->setPos(7.5, 8.5);
    EXPECT_EQ(counter.take(), "frame frame ");
    item->setMargin(1, 2, 3, 4)->setVisible(false);
    item->setHitable(false)->setPosUninited()->setSizeUninited();
    EXPECT_EQ(counter.take(), "");

    double x = -1, y = -1;
    int ix = -1, iy = -1;
    // Once the marks are cleared the getters return false and leave their arguments alone, hence
    // the -1 still found below.
    EXPECT_FALSE(item->getPos(x, y));
    EXPECT_FALSE(item->getSize(ix, iy));
    EXPECT_EQ(x, -1);
    EXPECT_EQ(iy, -1);
    EXPECT_EQ(item->getFrame(), qoUI::Rectangle(7.5, 8.5, 5, 6)) << "the values stay";
    item->setPos(-2.5, 2.5);
    // The int form rounds halves away from zero, so -2.5 becomes -3 and 2.5 becomes 3.
    EXPECT_TRUE(item->getPos(ix, iy));
    EXPECT_EQ(ix, -3);
    EXPECT_EQ(iy, 3);

    int l, t, r, b;
    item->getMargin(l, t, r, b);
    // Packs the four sides into one number, a digit each, so two swapped sides would show, as in
    // 2134.
    EXPECT_EQ(l * 1000 + t * 100 + r * 10 + b, 1234);
    EXPECT_FALSE(item->isVisible());
    EXPECT_FALSE(item->isHitable());
    EXPECT_EQ(item->native(), nullptr);
}

TEST(Layout, ChildrenAreHeldAndReleased)
{
    qo::Reference<WindowLayout> layout(new WindowLayout("l", WindowLayout::kHorizontal));
    EXPECT_FALSE(layout->isHitable()) << "a layout is no hit target itself";
    qo::Reference<WindowLayoutItem> child(new WindowLayoutItem("child")), stranger(new WindowLayoutItem("x"));
    layout->addItem(child.get());
    layout->addItem(child.get());
    // One reference is held by the test and one by each of the two entries, since adding the same
    // child twice makes two entries.
    EXPECT_EQ(child->refCount(), 3);

    EXPECT_FALSE(layout->removeItem(stranger.get()));
    EXPECT_EQ(layout->items().size(), 2);
    EXPECT_TRUE(layout->removeItem(child.get()));
    EXPECT_EQ(layout->items().size(), 1) << "only the first";
    EXPECT_EQ(child->refCount(), 2);
    layout->removeAllItems();
    EXPECT_TRUE(layout->items().empty());
    EXPECT_EQ(child->refCount(), 1);
}

TEST(LayoutItemStack, PositionOnTheOutermostLayout)
{
    WindowLayout root("root", WindowLayout::kHorizontal), inner("inner", WindowLayout::kVertical);
    WindowLayoutItem item("item");
    root.setPos(1000, 1000); // the outermost entry's own position does not count
    inner.setPos(10, 20);
    item.setPos(3, 4);

    qoUI::WindowLayoutItemStack stack;
    qoLinear::Point2 out(-1, -1);
    EXPECT_FALSE(stack.getCurrentItemPositionOnRoot(out));
    stack.push(&root);
    // A single entry is the outermost one and has nothing to be measured against, so the call
    // fails and leaves the output as it was.
    EXPECT_FALSE(stack.getCurrentItemPositionOnRoot(out));
    EXPECT_EQ(out, qoLinear::Point2(-1, -1));
    stack.push(&inner);
    stack.push(&item);
    // Sums the positions below the outermost entry: 10 + 3 and 20 + 4.
    EXPECT_TRUE(stack.getCurrentItemPositionOnRoot(out));
    EXPECT_EQ(out, qoLinear::Point2(13, 24));
    EXPECT_EQ(stack.top(), &item);
    stack.pop();
    EXPECT_TRUE(stack.getCurrentItemPositionOnRoot(out));
    EXPECT_EQ(out, qoLinear::Point2(10, 20));
    EXPECT_EQ(stack.size(), 2);
}

} // namespace
