/*
 * Checks how a window's tree of layouts and items is walked for updating, drawing, hit testing and
 * custom visits, and which item a point hits. In the first half, items, reps, windows and contexts
 * write each hook they receive to one shared log, and the tests compare that log, or a filtered
 * part of it, with the expected order. An item's own hook is asked first, then the window's, then
 * the walk's default action, and an answer of true ends the handling of that item. The second half
 * uses plain items at fixed frames and looks only at the result of the hit and the layouts around
 * it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "qoUILayoutItemVisitContext.h"
#include "qoUIMouseEvent.h"
#include "qoUIPanelWindow.h"
#include "qoUIRound.h"
#include "qoUIWindowLayout.h"

namespace {

using qoLinear::Point2;
using qoUI::ILayoutItemVisitContext;
using qoUI::IWindowCustomVisitContext;
using qoUI::WindowDrawContext;
using qoUI::WindowHitContext;
using qoUI::WindowLayout;
using qoUI::WindowLayoutItem;
using qoUI::WindowUpdateContext;

using Log = std::vector<std::string>;

// What reaches the hooks of a walk, written as "who:item".
struct Walk
{
    // Shared by all recorders of a test, so the order between items, window and defaults can be
    // read from it.
    Log log;
    // Items are looked up by name, so a test can change the answers after the tree is built.
    std::set<std::string> handledByItem; // items whose own hook answers true
    std::string throwAt;                 // the window's hook throws there
};

// An item or layout that writes its own hooks and its hit test to the walk.
template <class Base>
class Recording : public Base
{
public:
    // The walk comes first and the rest goes to the base unchanged, so one template serves items
    // (a name) and layouts (a name and a placement).
    template <class... Args>
    Recording(Walk& walk, Args&&... args) : Base(std::forward<Args>(args)...), m_walk(walk)
    {
    }

    bool onUpdate(WindowUpdateContext*) override { return own(); }
    bool onDraw(WindowDrawContext*) override { return own(); }
    bool onHit(WindowHitContext*) override { return own(); }
    bool onCustomVisit(IWindowCustomVisitContext*) override { return own(); }
    // Logged as the default of a hit walk, then passed on to the base, so the real hit test still
    // runs and layouts still enter their children.
    bool hit(WindowHitContext* ctx) override
    {
        m_walk.log.push_back("hit:" + label());
        return Base::hit(ctx);
    }

private:
    std::string label() const { return this->name().asChar(); }
    // Logs before it answers, so a hook that handles its item shows up too.
    bool own()
    {
        m_walk.log.push_back("item:" + label());
        return m_walk.handledByItem.count(label()) > 0;
    }

    Walk& m_walk;
};

using Item = Recording<WindowLayoutItem>;
using Layout = Recording<WindowLayout>;

// A rep whose update, the default of an update walk, is written to the walk.
class RecordingRep : public qoUI::WindowLayoutItemRep
{
public:
    RecordingRep(Walk& walk, const char* name) : WindowLayoutItemRep(name), m_walk(walk) {}
    void update(const WindowLayoutItem* item) override
    {
        // Names the item, not the rep, because the fixture gives all its reps the same name.
        m_walk.log.push_back(std::string("rep:") + item->name().asChar());
        WindowLayoutItemRep::update(item);
    }

private:
    Walk& m_walk;
};

// A window that writes its per-item hooks and the ends of each walk.
class RecordingWindow : public qoUI::PanelWindow
{
public:
    explicit RecordingWindow(Walk& walk) : m_walk(walk) {}

    bool onUpdate(WindowUpdateContext* ctx, WindowLayoutItem* item) override
    {
        // mine() returns true or throws, so the answer is the base window's own; the entry is
        // written before the base is asked.
        return mine(item) && PanelWindow::onUpdate(ctx, item);
    }
    bool onDraw(WindowDrawContext* ctx, WindowLayoutItem* item) override
    {
        return mine(item) && PanelWindow::onDraw(ctx, item);
    }
    bool onHit(WindowHitContext* ctx, WindowLayoutItem* item) override
    {
        return mine(item) && PanelWindow::onHit(ctx, item);
    }
    // Logged even when the walk is then refused, which lets a test tell a refused walk from one
    // that never started.
    bool onVisitBegin(ILayoutItemVisitContext*) override
    {
        m_walk.log.push_back("begin");
        return begins;
    }
    void onVisitEnd(ILayoutItemVisitContext*) override { m_walk.log.push_back("end"); }

    // Set to false by a test to make the window refuse walks.
    bool begins = true;

private:
    bool mine(WindowLayoutItem* item)
    {
        const std::string name = item->name().asChar();
        m_walk.log.push_back("window:" + name);
        // The entry is already in the log when this throws. An empty throwAt matches no item of
        // the fixture, since they all have names.
        if (name == m_walk.throwAt)
            throw std::runtime_error("hook failed");
        return true;
    }

    Walk& m_walk;
};

// The defaults of draw and custom walks, written to the walk.
class RecordingDraw : public WindowDrawContext
{
public:
    RecordingDraw(Walk& walk, qoUI::Window* window) : WindowDrawContext(window), m_walk(walk) {}
    // Replaces the real drawing, so a draw walk needs no image or platform window.
    void drawItem(WindowLayoutItem* item) override
    {
        m_walk.log.push_back(std::string("draw:") + item->name().asChar());
    }

private:
    Walk& m_walk;
};

class RecordingCustom : public IWindowCustomVisitContext
{
public:
    // Takes no window, unlike the other contexts; this is why custom walks log no window hooks.
    explicit RecordingCustom(Walk& walk) : IWindowCustomVisitContext("test.custom"), m_walk(walk) {}
    void visitItem(WindowLayoutItem* item) override
    {
        m_walk.log.push_back(std::string("custom:") + item->name().asChar());
    }

private:
    Walk& m_walk;
};

// A walk of a kind that no hook knows.
class OddContext : public ILayoutItemVisitContext
{
public:
    // The kind 9 matches none of the cases in the fixture's context(), which makes this context
    // for any unknown kind.
    OddContext(qoUI::Window* window) : ILayoutItemVisitContext(9, window) {}
};

// In a window: root, holding layout A (holding a1 and layout B, holding b1)
// and then c.  Every layout spans (0, 0, 100, 100), so that hit walks enter
// them all; no item is a hit target.
class WalkTest : public testing::Test
{
protected:
    // Passing walk here is sound only because it is declared before window and so is built first.
    WalkTest() : window(new RecordingWindow(walk))
    {
        window->rootLayout()->setFrame(qoUI::Rectangle(0, 0, 100, 100));
        a = new Layout(walk, "A", WindowLayout::kHorizontal);
        b = new Layout(walk, "B", WindowLayout::kHorizontal);
        a1 = new Item(walk, "a1");
        b1 = new Item(walk, "b1");
        c = new Item(walk, "c");
        // All origins are (0, 0), so the hit point (1, 1) stays (1, 1) in each nested layout and
        // lies inside all of them.
        for (WindowLayoutItem* item : {a.get(), b.get()})
            item->setFrame(qoUI::Rectangle(0, 0, 100, 100));
        const std::initializer_list<WindowLayoutItem*> all = {a.get(), b.get(), a1.get(), b1.get(), c.get()};
        for (WindowLayoutItem* item : all) {
            // A hit walk that found a target could end early; with none it goes on to c, and its
            // order can be compared with the other kinds.
            item->setHitable(false);
            // The root keeps its own rep, so an update walk logs "rep:" entries for these five
            // only.
            item->setItemRep(new RecordingRep(walk, "rep"));
        }
        a->addItem(a1.get());
        a->addItem(b.get());
        b->addItem(b1.get());
        window->rootLayout()->addItem(a.get());
        window->rootLayout()->addItem(c.get());
    }

    // Makes a new context on each call, so no path or result carries over from one walk to the
    // next.
    qo::Reference<ILayoutItemVisitContext> context(int kind)
    {
        switch (kind) {
        case ILayoutItemVisitContext::kUpdate:
            return new WindowUpdateContext(window.get());
        case ILayoutItemVisitContext::kDraw:
            return new RecordingDraw(walk, window.get());
        case ILayoutItemVisitContext::kHit:
            return new WindowHitContext(window.get(), 1, 1);
        case ILayoutItemVisitContext::kCustom:
            return new RecordingCustom(walk);
        default:
            return new OddContext(window.get());
        }
    }

    // The walk's log, with the window's begin and end and the defaults left out.
    Log itemHooks(int kind)
    {
        // Cleared at the start and not at the end, so a test can still look through the full log
        // of the last walk.
        walk.log.clear();
        window->visit(context(kind).get());
        Log hooks;
        // With position 0, rfind matches only at the start of the entry; substr(5) then cuts off
        // "item:". The root is no recording layout, so it never appears in the result.
        for (const std::string& entry : walk.log)
            if (entry.rfind("item:", 0) == 0)
                hooks.push_back(entry.substr(5));
        return hooks;
    }

    // Declared first, so it outlives the window and items, which hold plain references to it.
    Walk walk;
    qo::Reference<RecordingWindow> window;
    qo::Reference<Layout> a, b;
    qo::Reference<Item> a1, b1, c;
};

const int kAllKinds[] = {ILayoutItemVisitContext::kUpdate, ILayoutItemVisitContext::kDraw,
                         ILayoutItemVisitContext::kHit, ILayoutItemVisitContext::kCustom};

TEST_F(WalkTest, ALayoutComesBeforeItsChildrenAndChildrenInOrder)
{
    // The walk goes depth first: B and its child b1 come before c, although c is a direct child of
    // the root.
    for (int kind : kAllKinds)
        EXPECT_EQ(itemHooks(kind), (Log{"A", "a1", "B", "b1", "c"})) << "kind " << kind;
}

TEST_F(WalkTest, AnInvisibleLayoutHidesItsSubtreeExceptFromCustomWalks)
{
    // Both B and b1 drop out, while a1, B's sibling inside A, stays.
    b->setVisible(false);
    const Log withoutB = {"A", "a1", "c"};
    EXPECT_EQ(itemHooks(ILayoutItemVisitContext::kUpdate), withoutB);
    EXPECT_EQ(itemHooks(ILayoutItemVisitContext::kDraw), withoutB);
    EXPECT_EQ(itemHooks(ILayoutItemVisitContext::kHit), withoutB);
    EXPECT_EQ(itemHooks(ILayoutItemVisitContext::kCustom),
              (Log{"A", "a1", "B", "b1", "c"}));
}

TEST_F(WalkTest, AHookThatHandlesALayoutSkipsItsSubtree)
{
    walk.handledByItem = {"A"};
    for (int kind : kAllKinds) {
        EXPECT_EQ(itemHooks(kind), (Log{"A", "c"})) << "kind " << kind;
        // The item's hook has already handled A, so the window is not asked about it. itemHooks
        // leaves the log in place for this check.
        EXPECT_EQ(std::count(walk.log.begin(), walk.log.end(), "window:A"), 0) << "kind " << kind;
    }
}

TEST_F(WalkTest, TheItemsHookThenTheWindowsThenTheDefault)
{
    const struct
    {
        int kind;
        // The entries about c, in order. c is a plain item and the last one in the tree, so its
        // full chain of hooks shows.
        Log forC;
    } cases[] = {
        {ILayoutItemVisitContext::kUpdate, {"item:c", "window:c", "rep:c"}},
        {ILayoutItemVisitContext::kDraw, {"item:c", "window:c", "draw:c"}},
        {ILayoutItemVisitContext::kHit, {"item:c", "window:c", "hit:c"}},
        // Custom walks have no window.
        {ILayoutItemVisitContext::kCustom, {"item:c", "custom:c"}},
        {9, {}},
    };
    for (const auto& k : cases) {
        walk.log.clear();
        window->visit(context(k.kind).get());
        Log forC;
        // Keeps entries that end in ":c", such as "rep:c". The size test comes first because
        // size() - 2 would wrap round for shorter text.
        for (const std::string& entry : walk.log)
            if (entry.size() > 2 && entry.compare(entry.size() - 2, 2, ":c") == 0)
                forC.push_back(entry);
        EXPECT_EQ(forC, k.forC) << "kind " << k.kind;
    }
}

TEST_F(WalkTest, SuppressedDrawingReachesTheWindowButDrawsNothing)
{
    qo::Reference<RecordingDraw> draw(new RecordingDraw(walk, window.get()));
    // Suppression cuts off only the default action; the hooks are still called, so the window can
    // follow the walk.
    draw->setSuppressed(true);
    window->visit(draw.get());
    EXPECT_EQ(std::count(walk.log.begin(), walk.log.end(), "window:c"), 1);
    // rfind with position 0 gives 0 for an entry that starts with "draw:" and npos for all others.
    for (const std::string& entry : walk.log)
        EXPECT_NE(entry.rfind("draw:", 0), 0u) << entry;
}

TEST_F(WalkTest, TheWindowMayRefuseAWalk)
{
    qo::Reference<ILayoutItemVisitContext> ctx = context(ILayoutItemVisitContext::kUpdate);
    window->begins = false;
    EXPECT_FALSE(window->visit(ctx.get()));
    // A refused walk gets no matching end, so onVisitEnd cannot be relied on to undo what
    // onVisitBegin did before it refused.
    EXPECT_EQ(walk.log, Log{"begin"});

    walk.log.clear();
    window->begins = true;
    // The same context is used again: a refusal does not use it up.
    EXPECT_TRUE(window->visit(ctx.get()));
    EXPECT_EQ(walk.log.front(), "begin");
    EXPECT_EQ(walk.log.back(), "end");
}

TEST_F(WalkTest, AThrowingHookLeavesThePathAsItWas)
{
    // Stands for the path before the walk. With a known item already on it, the test can tell a
    // restored path from one that was merely emptied.
    qo::Reference<WindowLayoutItem> outside(new WindowLayoutItem("outside"));
    // Custom walks are left out because they do not ask the window, so throwAt would have no
    // effect.
    for (int kind : {ILayoutItemVisitContext::kUpdate, ILayoutItemVisitContext::kDraw, ILayoutItemVisitContext::kHit}) {
        qo::Reference<ILayoutItemVisitContext> ctx = context(kind);
        ctx->itemStack().push(outside.get());
        ctx->setCurrentItem(outside.get());
        // The deepest item: the exception has to pass out through B, A and the root, and each
        // level must take back what it added.
        walk.throwAt = "b1";
        // Starts at the root layout itself, without the window's begin and end around it.
        EXPECT_THROW(window->rootLayout()->visit(ctx.get()), std::runtime_error) << "kind " << kind;
        EXPECT_EQ(ctx->itemStack().size(), 1) << "kind " << kind;
        EXPECT_EQ(ctx->itemStack().top(), outside.get()) << "kind " << kind;
        EXPECT_EQ(ctx->currentItem(), outside.get()) << "kind " << kind;
    }
}

// A rep that lets only the right half of its item be hit.
class RightHalfRep : public qoUI::WindowLayoutItemRep
{
public:
    RightHalfRep() : WindowLayoutItemRep("rightHalf") {}
    bool hasHitTest() const override { return true; }
    bool hitTest(const WindowLayoutItem* item, int x, int) const override
    {
        // x is measured from the item's own left edge: R starts at 20 and is 20 wide, so the point
        // 25 gives 5 < 10 and is refused, while 35 gives 15 and is taken.
        return x >= item->getFrame().width() / 2;
    }
};

// A window of 100 x 60:
//   A (0, 0, 40, 40) and B (20, 0, 40, 40), overlapping, A first;
//   the hit layout L (60, 0, 40, 60) holding C at (5, 5, 10, 10) in it;
//   E (0, 45, 10, 10), and R (20, 45, 20, 10) whose rep refuses its left half.
class HitTest : public testing::Test
{
protected:
    HitTest() : window(new qoUI::PanelWindow())
    {
        qoUI::WindowRootLayout* root = window->rootLayout();
        root->setSize(100, 60);
        l = new WindowLayout("L", WindowLayout::kHorizontal);
        // Makes L a target itself, for points inside it that miss C. The root is not set so, and a
        // point in its gaps hits nothing.
        l->setHitable(true);
        l->setFrame(qoUI::Rectangle(60, 0, 40, 60));
        // The order of adding matters: A and B share x from 20 to 40, and the first one added
        // takes the hit there.
        add(*root, "A", qoUI::Rectangle(0, 0, 40, 40));
        add(*root, "B", qoUI::Rectangle(20, 0, 40, 40));
        root->addItem(l.get());
        add(*l, "C", qoUI::Rectangle(5, 5, 10, 10));
        add(*root, "E", qoUI::Rectangle(0, 45, 10, 10));
        add(*root, "R", qoUI::Rectangle(20, 45, 20, 10))->setItemRep(new RightHalfRep());
    }

    // The local reference ends on return, so the pointer handed back stays good only through the
    // parent's hold on the item.
    WindowLayoutItem* add(WindowLayout& parent, const char* name, const qoUI::Rectangle& frame)
    {
        qo::Reference<WindowLayoutItem> item(new WindowLayoutItem(name));
        item->setFrame(frame);
        parent.addItem(item.get());
        return item.get();
    }

    qo::Reference<qoUI::PanelWindow> window;
    qo::Reference<WindowLayout> l;
};

// Turns "no item" into an empty name, so hits and misses compare as text.
std::string nameOf(const WindowLayoutItem* item)
{
    return item ? item->name().asChar() : "";
}

TEST_F(HitTest, ThePointFindsTheItemUnderIt)
{
    const struct
    {
        const char* name;
        // In the window's space with y going up, and not yet rounded: a point at y = 40 is on A's
        // top edge, and one at y = -1 is below the root.
        Point2 at;
        const char* hit;          // "" for none
        // Empty on a miss. A layout that is hit itself is listed too, as L is for (90, 50).
        std::vector<std::string> around; // the enclosing layouts, innermost first
    } cases[] = {
        {"of two overlapping siblings the first added wins", {30, 10}, "A", {"window.layout.root"}},
        {"a point on an item's right edge is outside it", {40, 10}, "B", {"window.layout.root"}},
        {"a point on an item's top edge is outside it", {10, 40}, "", {}},
        {"a hit layout reports its hit child", {67, 7}, "C", {"L", "window.layout.root"}},
        {"a hit layout without a hit child reports itself", {90, 50}, "L", {"L", "window.layout.root"}},
        {"right of the root's size", {100, 10}, "", {}},
        {"below the root's origin", {10, -1}, "", {}},
        {"the rep refuses the left half", {25, 50}, "", {}},
        {"the rep takes the right half", {35, 50}, "R", {"window.layout.root"}},
        {"x.4 rounds down", {9.4, 50}, "E", {"window.layout.root"}},
        {"x.5 rounds up, onto the right edge", {9.5, 50}, "", {}},
        {"-0.5 rounds up to 0", {-0.5, 50}, "E", {"window.layout.root"}},
        {"-0.7 lies left of 0", {-0.7, 50}, "", {}},
    };
    // The window's place on the screen does not matter.
    for (const qoUI::Rectangle& frame : {qoUI::Rectangle(0, 0, 100, 60), qoUI::Rectangle(500, 300, 100, 60)}) {
        // Only the screen position differs between the two frames. The points stay in window
        // space, so both rounds expect the same results.
        window->setFrame(frame);
        for (const auto& c : cases) {
            // This context takes whole pixels, so the fractions are rounded here: 9.4 becomes 9,
            // inside E, while 9.5 becomes 10, E's right edge and so outside. -0.5 becomes 0 and
            // -0.7 becomes -1.
            qo::Reference<WindowHitContext> ctx(
                new WindowHitContext(window.get(), qoUI::toPixel(c.at.x), qoUI::toPixel(c.at.y)));
            EXPECT_EQ(nameOf(window->hit(ctx.get())), c.hit) << c.name;
            std::vector<std::string> around;
            for (const WindowLayout* layout : ctx->enclosingLayouts())
                around.push_back(nameOf(layout));
            EXPECT_EQ(around, c.around) << c.name;
            // The overload that takes a point gets the unrounded values and must come to the same
            // item.
            EXPECT_EQ(nameOf(window->hit(c.at)), c.hit) << c.name << ", by point";
        }
    }
}

TEST_F(HitTest, AnItemTestsHitsInItsParentsSpace)
{
    auto at = [](double x, double y) { return qoUI::MouseEvent(Point2(x, y), Point2(), Point2(), 0, 0, 0, 0); };
    // Given in the root's space, where L starts at x = 60: (67, 7) is (7, 7) inside L and falls in
    // C, which spans 5 to 15 both ways, while 59 lies just left of L.
    qoUI::MouseEvent overC = at(67, 7), overL = at(90, 50), outside = at(59, 7);
    EXPECT_EQ(nameOf(l->hitMe(overC)), "C");
    EXPECT_EQ(nameOf(l->hitMe(overL)), "L");
    EXPECT_EQ(l->hitMe(outside), nullptr);
    l->setVisible(false);
    // Hiding the layout hides its children from the hit too, even at a point that found C before.
    EXPECT_EQ(l->hitMe(overC), nullptr);
}

} // namespace
