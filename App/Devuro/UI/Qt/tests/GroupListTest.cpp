/*
 * Checks how a grid of brush buttons behaves while a brush is dragged over it: which cell lies
 * under a point, how the gap between two buttons opens and closes, what a drop asks of the
 * palette, and when a group turns a drag away. The drag is state shared through
 * TpDrag::instance(), so a test that starts one has to stop it before another begins. Some tests
 * call the group's drag methods directly with points in its own coordinates; the pointer test
 * sends mouse events and lets a registered logic find the group from the cursor. Drops are read
 * from a recording palette installed for the test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <QGridLayout>
#include <QMetaObject>
#include <QApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QTest>

#include "TpBrushPaletteController.h"
#include "TpDrag.h"
#include "TpQBrushItem.h"
#include "TpQGroupBase.h"
#include "TpQScrollArea.h"
#include "TpQt.h"

namespace {

qoString::IString text(const char* utf8)
{
    return qoString::IString(utf8, qoString::UTF8);
}

// Counts reload requests in place of carrying them out: the override does not call the base, so
// loads is the number of times the group asked this button to reload.
class CountingItem : public TpQBrushItem
{
public:
    using TpQBrushItem::TpQBrushItem;
    void loadBrushProperties() override { ++loads; }
    int loads = 0;
};

// A set's grid of 40-point buttons in 4 columns, 4 points apart across and 6
// down; the group is wider and higher than its buttons.
class Group : public TpQGroupBase
{
public:
    Group(const char* set, int count, unsigned firstId = 1)
    {
        m_setName = text(set);
        m_columns = 4;
        m_layout = new QGridLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
        m_layout->setHorizontalSpacing(4);
        m_layout->setVerticalSpacing(6);
        // The empty fifth column and tenth row take up the surplus width and height. The buttons
        // therefore stay packed at x = 0, 44, 88, 132 and y = 0, 46, the positions the points in
        // the tests are reckoned from. Row 9 is still free with 36 buttons, whose last row is 35 /
        // 4 = 8.
        m_layout->setColumnStretch(4, 1);
        m_layout->setRowStretch(9, 1);
        for (int i = 0; i < count; ++i) {
            auto* item = new CountingItem(firstId + unsigned(i), m_setName, i, this);
            item->setFixedSize(kIconSize, kIconSize);
            m_items.append(item);
            m_layout->addWidget(item, i / 4, i % 4);
        }
        resize(220, 120);
        show();
        // Places the buttons at once; otherwise their positions would wait for a layout event, and
        // the tests read them without running the event loop.
        m_layout->activate();
    }
    // The cast holds because the constructor puts nothing but CountingItem objects into m_items.
    CountingItem* at(int i) const { return static_cast<CountingItem*>(m_items[i]); }
    void refreshBrush() override { ++refreshes; }
    int refreshes = 0;
};

// Runs one animation step by hand. The direct connection makes the call finish before invokeMethod
// returns, so a test can check positions after an exact number of steps without waiting for the
// timer.
void tick(TpQGroupBase& group)
{
    QMetaObject::invokeMethod(&group, "updateAnimation", Qt::DirectConnection);
}

// Keeps the arguments of each moveBrush call in order, as plain std::string so that they compare
// with literals and print readably on failure. The other overrides do nothing, so a drop changes
// no group here.
class RecordingPalette : public TpBrushPaletteController
{
public:
    struct Move
    {
        unsigned id;
        std::string from, to;
        int target;
    };
    void moveBrush(unsigned int id, const qoString::IString& from, const qoString::IString& to, int target) override
    {
        moves.push_back({id, TpQt::asQString(from).toStdString(), TpQt::asQString(to).toStdString(), target});
    }
    void changeBrush(unsigned int, int) override {}
    void onPinToPalette() override {}
    void OnFeatureChangedUpdateUI() override {}
    void refreshGroup() override {}
    std::vector<Move> moves;
};

struct NoLogic : TpDragLogic
{
    void onDragStart() override {}
    void onDragMove() override {}
    void onDragStop() override {}
};

const char* const kBrushDrag = "test brush drag";

// A brush of the group dragged through the drag manager.
class Dragging
{
public:
    explicit Dragging(QWidget* source)
    {
        // Static because the manager is given its address: it has to outlive this object, and
        // every Dragging registers the same one again under the same name.
        static NoLogic logic;
        TpDrag::instance()->registerLogic(kBrushDrag, &logic);
        TpDragData data;
        data.logicName = kBrushDrag;
        data.source = source;
        data.size = QSize(40, 40);
        TpDrag::instance()->startDrag(data);
    }
    // Ends the drag with the scope. Declare a Dragging after the group it drags from, so that it
    // is destroyed first and the drag stops while its source still exists.
    ~Dragging() { TpDrag::instance()->stopDrag(); }
};

// Columns start every 44 points and rows every 46. x = 42 is the middle of the gap from 40 to 44
// and already counts as button 1, while y = 43 lies in the row gap from 40 to 46 and gives -1.
// Only the outer edges stretch a cell: the fifth button ends at y = 86 but still answers at 119.
TEST(GroupList, TheCellUnderAPointWidensIntoTheColumnGapsAndTheEdges)
{
    Group group("Set", 5);
    const struct
    {
        const char* name;
        QPoint p;
        int index;
        bool after;
    } cases[] = {
        {"first button", {20, 20}, 0, false},
        {"half the column gap belongs to the right", {42, 20}, 1, false},
        {"right of the fourth button", {200, 20}, 3, true},
        {"on the fourth button", {150, 20}, 3, false},
        {"the row gap", {20, 43}, -1, false},
        {"below the fifth, down to the bottom edge", {20, 119}, 4, false},
        {"an empty cell of the last row", {100, 60}, -1, false},
        {"right of an empty last cell", {200, 60}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at the opposite of the expected answer, so the check passes only if the call
        // writes the flag, including for points where it returns -1.
        bool after = !c.after;
        EXPECT_EQ(group.GetBrushItemPosition(c.p, after), c.index);
        EXPECT_EQ(after, c.after);
    }
    Group empty("Set", 0);
    bool after = true;
    EXPECT_EQ(empty.GetBrushItemPosition(QPoint(20, 20), after), -1);
}

TEST(GroupList, TheGapOpensFivePointsInFiveTicksAndTheTimerThenStops)
{
    Group group("Set", 5);
    group.brushDragEnter(QPoint(50, 20)); // before button 1
    ASSERT_EQ(group.leftNeighbour(), group.at(0));
    ASSERT_EQ(group.rightNeighbour(), group.at(1));
    EXPECT_TRUE(group.isAnimating());
    // Each tick moves the two neighbours one point apart: button 0 from 0 to -5, button 1 from 44
    // to 49. The fifth tick still counts as animating, as the timer stops only on a tick that
    // finds nothing left to move.
    for (int t = 1; t <= 5; ++t) {
        tick(group);
        EXPECT_EQ(group.at(0)->x(), -t);
        EXPECT_EQ(group.at(1)->x(), 44 + t);
        EXPECT_TRUE(group.isAnimating());
    }
    tick(group);
    EXPECT_FALSE(group.isAnimating()) << "the first idle tick stops it";
    EXPECT_EQ(group.at(0)->x(), -5);

    group.brushDragMove(QPoint(60, 25)); // the same cell
    EXPECT_FALSE(group.isAnimating()) << "not restarted";
    EXPECT_EQ(group.at(1)->x(), 49);

    group.brushDragMove(QPoint(200, 20)); // after the fourth: only a left neighbour
    EXPECT_EQ(group.leftNeighbour(), group.at(3));
    EXPECT_EQ(group.rightNeighbour(), nullptr);
    EXPECT_TRUE(group.isAnimating());
    // Leaving drops the neighbours and stops the animation even though the new gap has not opened,
    // and asks for a single refresh.
    group.brushDragLeave();
    EXPECT_FALSE(group.isAnimating());
    EXPECT_EQ(group.leftNeighbour(), nullptr);
    EXPECT_EQ(group.refreshes, 1);
}

// The target is the index the brush should take, or -1 where no button follows. Past the fourth of
// five buttons gives 3 + 1 = 4, but past the eighth of eight gives -1 and not 8.
TEST(GroupList, ADropMovesTheDraggedBrushToTheCellUnderIt)
{
    RecordingPalette palette;
    TpBrushPaletteController::install(&palette);
    const struct
    {
        const char* name;
        int buttons;
        QPoint p;
        int target;
    } cases[] = {
        {"onto the first", 5, {20, 20}, 0},
        {"past the first row's last column", 5, {200, 20}, 4},
        {"past the last full row's last column", 8, {200, 60}, -1},
        {"onto an empty cell", 5, {100, 60}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The palette is shared by all cases, so the moves of the previous one have to go before
        // the size is checked.
        palette.moves.clear();
        Group target("Target", c.buttons, 100);
        Group source("Source", 2, 7);
        // The source ids start at 7, so its second button is brush 8. That differs from its index
        // and from the target's ids, which start at 100, so a mix-up would show.
        Dragging drag(source.at(1));
        target.brushDragEnter(c.p);
        target.brushDrop(c.p);
        ASSERT_EQ(palette.moves.size(), 1u);
        EXPECT_EQ(palette.moves[0].id, 8u);
        EXPECT_EQ(palette.moves[0].from, "Source");
        EXPECT_EQ(palette.moves[0].to, "Target");
        EXPECT_EQ(palette.moves[0].target, c.target);
        EXPECT_FALSE(target.isAnimating());
    }
    // The palette is a local of this test, so it is taken out before it goes out of scope.
    TpBrushPaletteController::install(nullptr);
}

TEST(GroupList, AFullGroupRefusesOtherSetsButNotItsOwn)
{
    // The limit lies at 36 buttons: 35 still leave room for one from another set.
    Group full("Full", 36), almost("Almost", 35), other("Other", 1, 500);
    EXPECT_TRUE(full.bGroupFull()) << "nothing dragged";
    {
        Dragging drag(other.at(0));
        EXPECT_TRUE(full.bGroupFull());
        EXPECT_FALSE(full.allowDropBrush());
        EXPECT_FALSE(almost.bGroupFull());
    }
    {
        Dragging drag(full.at(3));
        EXPECT_FALSE(full.bGroupFull()) << "reordering its own";
        EXPECT_TRUE(full.allowDropBrush());
        // Preparing the drag hides the dragged button in its own group, and cancelling has to
        // bring it back.
        full.prepareDrag();
        EXPECT_TRUE(full.at(3)->isBrushHidden());
        full.dragCancel();
        EXPECT_FALSE(full.at(3)->isBrushHidden());
    }
}

// Brush ids start at 1, so changing brush 2 concerns the button at index 1. Button 0 is checked
// beforehand to show that the check mark moves when the flags ask for it and stays put otherwise.
// A reload goes to the changed button alone.
TEST(GroupList, ChangingTheBrushChecksAndReloadsByItsFlags)
{
    const struct
    {
        int flags;
        bool checks, reloads;
    } cases[] = {{16, false, false}, {1, true, false}, {2, true, true}, {32, true, true}, {0, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        Group group("Set", 3);
        group.at(0)->setChecked(true);
        group.changeBrush(2, c.flags);
        EXPECT_EQ(group.at(1)->isChecked(), c.checks);
        EXPECT_EQ(group.at(0)->isChecked(), !c.checks);
        EXPECT_EQ(group.at(1)->loads, c.reloads ? 1 : 0);
        EXPECT_EQ(group.at(0)->loads, 0);
    }
}

TEST(GroupList, OnlyAGroupItsWindowShowsContainsADrag)
{
    Group group("Set", 2), other("Other", 1, 9);
    const QPoint inside = group.mapToGlobal(QPoint(20, 20));
    Dragging drag(other.at(0));
    EXPECT_FALSE(group.bVisibleForDrag(inside));
    EXPECT_FALSE(group.containsDrag(inside)) << "nothing connected";
    // The signal carries its answer back through the bool reference, so the slot has to run
    // directly. With nothing connected the answer stays false, and a group nobody vouches for
    // takes no drag.
    QObject::connect(&group, &TpQGroupBase::visibleForDrag, [](bool& ret, QPoint) { ret = true; });
    EXPECT_TRUE(group.containsDrag(inside));
    EXPECT_FALSE(group.containsDrag(group.mapToGlobal(QPoint(-5, 20))));
    // Hiding the group overrides the slot, which still answers true.
    group.hide();
    EXPECT_FALSE(group.containsDrag(inside));
}

TEST(GroupList, TheScrollAreaAsksForNoRoomAndNamesItsNonScrollingRect)
{
    TpQScrollArea area;
    auto* content = new QWidget();
    content->setMinimumSize(500, 800);
    area.setWidget(content);
    area.resize(200, 300);
    area.show();
    EXPECT_EQ(area.sizeHint(), QSize(0, 0));
    EXPECT_EQ(area.minimumSizeHint(), QSize(0, 0));
    // Without a listener the rectangle is the area's own, in global coordinates; a slot on
    // parentWidowSize can replace it through the reference.
    EXPECT_EQ(area.nonAutoScrollRect(), QRect(area.mapToGlobal(QPoint(0, 0)), QSize(200, 300)));
    QObject::connect(&area, &TpQScrollArea::parentWidowSize, [](QRect& r) { r = QRect(1, 2, 3, 4); });
    EXPECT_EQ(area.nonAutoScrollRect(), QRect(1, 2, 3, 4));
    std::vector<QPoint> relayed;
    QObject::connect(&area, &TpQScrollArea::dragMove, [&](QPoint p) { relayed.push_back(p); });
    // Drops are stored negated, so one list shows both the order and which of the two signals
    // carried each point.
    QObject::connect(&area, &TpQScrollArea::dragDrop, [&](QPoint p) { relayed.push_back(-p); });
    area.groupDragMove(QPoint(5, 6));
    area.groupDragDrop(QPoint(7, 8));
    EXPECT_EQ(relayed, (std::vector<QPoint>{QPoint(5, 6), QPoint(-7, -8)}));
}

const char* const kPointerDrag = "test pointer drag";

// A brush button that drags itself as the brush windows' buttons do, and
// the logic that finds the grid under the cursor and drops there.
class DraggedItem : public TpQBrushItem
{
public:
    using TpQBrushItem::TpQBrushItem;

protected:
    void mousePressEvent(QMouseEvent*) override
    {
        TpDragData data;
        data.logicName = kPointerDrag;
        data.source = this;
        data.size = QSize(40, 40);
        TpDrag::instance()->startDrag(data);
    }
    void mouseMoveEvent(QMouseEvent*) override { TpDrag::instance()->onDragMove(); }
    void mouseReleaseEvent(QMouseEvent*) override { TpDrag::instance()->stopDrag(); }
};

struct GridUnderCursor : TpDragLogic
{
    static TpQGroupBase* grid()
    {
        // Not by widgetAt: the drag image under the pointer may come first.
        for (QWidget* w : QApplication::allWidgets())
            if (auto* group = qobject_cast<TpQGroupBase*>(w); group && group->containsDrag(QCursor::pos()))
                return group;
        return nullptr;
    }
    void onDragStart() override {}
    void onDragMove() override
    {
        if (TpQGroupBase* group = grid())
            group->brushDragMove(group->mapFromGlobal(QCursor::pos()));
    }
    // Looks the grid up again at the cursor instead of remembering the one from the last move, so
    // the drop lands where the button was released.
    void onDragStop() override
    {
        if (TpQGroupBase* group = grid())
            group->brushDrop(group->mapFromGlobal(QCursor::pos()));
    }
};

TEST(GroupList, ADropByThePointerReachesThePalettesMove)
{
    // Static because it stays registered with the manager after the test has returned.
    static GridUnderCursor logic;
    TpDrag::instance()->registerLogic(kPointerDrag, &logic);
    RecordingPalette palette;
    TpBrushPaletteController::install(&palette);
    Group target("Target", 5, 100);
    target.move(300, 100);
    // Without this answer containsDrag refuses the point and grid() finds nothing.
    QObject::connect(&target, &TpQGroupBase::visibleForDrag, [](bool& ret, QPoint) { ret = true; });
    QWidget sourceWindow;
    sourceWindow.setGeometry(20, 400, 100, 100);
    auto* item = new DraggedItem(42, text("Source"), 0, &sourceWindow);
    item->setGeometry(10, 10, 40, 40);
    sourceWindow.show();

    // Onto the third button of the first row.
    const QPoint drop = target.mapToGlobal(QPoint(100, 20));
    QTest::mousePress(item, Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    ASSERT_TRUE(TpDrag::instance()->isDragging());
    // The logic reads QCursor::pos() and not the event, so the real cursor has to be moved before
    // the move event is sent.
    QCursor::setPos(drop);
    QMouseEvent move(QEvent::MouseMove, item->mapFromGlobal(drop), drop, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(item, &move);
    EXPECT_TRUE(target.isAnimating()) << "the gap opens under the pointer";
    QTest::mouseRelease(item, Qt::LeftButton, Qt::NoModifier, item->mapFromGlobal(drop));
    EXPECT_FALSE(TpDrag::instance()->isDragging());
    ASSERT_EQ(palette.moves.size(), 1u);
    EXPECT_EQ(palette.moves[0].id, 42u);
    EXPECT_EQ(palette.moves[0].from, "Source");
    EXPECT_EQ(palette.moves[0].to, "Target");
    EXPECT_EQ(palette.moves[0].target, 2);
    TpBrushPaletteController::install(nullptr);
}

} // namespace
