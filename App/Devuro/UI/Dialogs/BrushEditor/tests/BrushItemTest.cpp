// The brush button over a copy of the factory library: a click selects, a
// hold lifts the brush into a drag, 16 points of movement scroll instead,
// icon buttons never drag, and the dimmed icon keeps half the alpha.

#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QSignalSpy>

#include "BrushLibraryFixture.h"
#include "TpDrag.h"
#include "TpDragData.h"
#include "TpQBrushItem.h"
#include "TpRecordingBrushWindows.h"

namespace {

// Counts what TpDrag reports during a drag, so a test can tell a lifted brush from a click or a
// scroll. Assigning a fresh object sets the counts back to zero without changing the address
// TpDrag was given.
class RecordingDragLogic : public TpDragLogic
{
public:
    void onDragStart() override { ++starts; }
    void onDragMove() override { ++moves; }
    void onDragStop() override { ++stops; }
    int starts = 0, moves = 0, stops = 0;
};

// The first logic registered under a name stays: one for the process.
RecordingDragLogic& logicOf()
{
    // A function static outlives each fixture, so the pointer registered by the first test stays
    // valid in the later ones.
    static RecordingDragLogic sLogic;
    return sLogic;
}

class BrushItem : public BrushLibrary
{
protected:
    void SetUp() override
    {
        // The base goes first: start() and the library that brushIdOf searches are used right
        // after it.
        BrushLibrary::SetUp();
        ASSERT_TRUE(start());
        TpDrag::instance()->registerLogic(TpQBrushItem::kDragName, &logic);
        // Clears what an earlier test counted, as the logic is shared by the whole process.
        logic = RecordingDragLogic();
        id = brushIdOf(brushes, L"Paintbrush");
        item = new TpQBrushItem(id, qoString::IString(L"set"), 0);
        item->move(200, 200);
        item->show();
    }
    void TearDown() override
    {
        // The fixture owns the button and deletes it while the library behind it is still set up.
        delete item;
        BrushLibrary::TearDown();
    }
    // Builds a left button event at a point of the button and delivers it synchronously, so its
    // effect can be checked on the next line.
    void send(QEvent::Type type, QPoint at, Qt::MouseButtons held,
              Qt::MouseEventSource source = Qt::MouseEventNotSynthesized)
    {
        const QPoint global = item->mapToGlobal(at);
        // The cursor goes along with the event, because the hold test measures the drag window
        // against QCursor::pos().
        QCursor::setPos(global);
        // Qt names no causing button for a move; the buttons still down travel in held.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, at, global, button, held, Qt::NoModifier, source);
        QApplication::sendEvent(item, &event);
    }
    void press(QPoint at, Qt::MouseEventSource source = Qt::MouseEventNotSynthesized)
    {
        send(QEvent::MouseButtonPress, at, Qt::LeftButton, source);
    }
    void moveTo(QPoint at) { send(QEvent::MouseMove, at, Qt::LeftButton); }
    // The released button no longer counts as held, hence NoButton here.
    void release(QPoint at) { send(QEvent::MouseButtonRelease, at, Qt::NoButton); }

    RecordingDragLogic& logic = logicOf();
    unsigned id = 0;
    TpQBrushItem* item = nullptr;
};

// The move is 7 across and 8 down, 15 in sum and one short of the 16 that start a scroll, so the
// release still counts as a click.
TEST_F(BrushItem, AClickWithinTheDelayAndDistanceSelects)
{
    // ItemSelected is overloaded for an id and for a name, so the signal has to be picked by its
    // argument.
    QSignalSpy selected(item, qOverload<unsigned int>(&TpQBrushItem::ItemSelected));
    press(QPoint(20, 20));
    EXPECT_TRUE(item->dragTimer().isActive());
    EXPECT_EQ(item->dragTimer().interval(), 200);
    moveTo(QPoint(27, 28)); // 15 points away
    release(QPoint(27, 28));
    ASSERT_EQ(selected.count(), 1);
    EXPECT_EQ(selected.at(0).at(0).toUInt(), id);
    EXPECT_FALSE(item->dragTimer().isActive());
    EXPECT_EQ(logic.starts, 0);
}

// Runs the hold once for a real mouse press and once for one the system synthesized. The hot spot
// of the second is 30 points lower, which puts the drag window 30 points higher above the cursor.
TEST_F(BrushItem, AHeldPressLiftsTheBrushWithItsHotSpot)
{
    struct Case { Qt::MouseEventSource source; QPoint hotSpot; };
    for (const Case& c : {Case{Qt::MouseEventNotSynthesized, QPoint(20, 20)},
                          Case{Qt::MouseEventSynthesizedBySystem, QPoint(20, 50)}}) {
        QSignalSpy selected(item, qOverload<unsigned int>(&TpQBrushItem::ItemSelected));
        press(QPoint(10, 10), c.source);
        item->updateToDragStatus(); // the 200 ms are up
        EXPECT_EQ(item->pressState(), TpQBrushItem::kDragging);
        EXPECT_TRUE(TpDrag::instance()->isDragging());
        EXPECT_EQ(TpDrag::instance()->source(), item);
        EXPECT_EQ(TpDrag::instance()->window()->pos(), QCursor::pos() - c.hotSpot) << c.hotSpot.y();
        // This is 52 points from the press, far beyond the scroll distance, yet it counts as a
        // drag move because the brush is already lifted.
        moveTo(QPoint(12, 60));
        EXPECT_EQ(logic.moves, 1);
        release(QPoint(12, 60));
        EXPECT_EQ(logic.stops, 1);
        EXPECT_EQ(selected.count(), 0);
        EXPECT_FALSE(TpDrag::instance()->isDragging());
        // The second case expects one move and one stop of its own, so the counts start again.
        logic = RecordingDragLogic();
    }
}

// The move from 10 to 26 is exactly 16 points and only switches the state. After that a report is
// the step since the previous move, not since the press: 31 - 26 = 5, then 28 - 31 = -3.
TEST_F(BrushItem, SixteenPointsOfMovementScrollAndTheFirstMoveEmitsNothing)
{
    QSignalSpy moves(item, &TpQBrushItem::ScrollMove);
    QSignalSpy ends(item, &TpQBrushItem::ScrollEnd);
    press(QPoint(20, 10));
    moveTo(QPoint(20, 26));
    EXPECT_EQ(item->pressState(), TpQBrushItem::kScrolling);
    EXPECT_FALSE(item->dragTimer().isActive());
    EXPECT_EQ(moves.count(), 0);
    moveTo(QPoint(20, 31));
    moveTo(QPoint(20, 28));
    ASSERT_EQ(moves.count(), 2);
    EXPECT_EQ(moves.at(0).at(0).toInt(), 5);
    EXPECT_EQ(moves.at(1).at(0).toInt(), -3);
    item->updateToDragStatus(); // too late: no drag while scrolling
    EXPECT_EQ(logic.starts, 0);
    release(QPoint(20, 28));
    EXPECT_EQ(ends.count(), 1);
}

TEST_F(BrushItem, IconButtonsNeverDragAndReportTheirName)
{
    item->initAsIcon(qoString::IString(L"some_icon"));
    std::vector<qoString::IString> named;
    QObject::connect(item, qOverload<const qoString::IString&>(&TpQBrushItem::ItemSelected),
                     [&named](const qoString::IString& name) { named.push_back(name); });
    press(QPoint(20, 20));
    EXPECT_FALSE(item->dragTimer().isActive());
    // Calls the timer's step by hand too, so the refusal does not rest on the timer being idle.
    item->updateToDragStatus();
    EXPECT_EQ(logic.starts, 0);
    release(QPoint(20, 20));
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0], qoString::IString(L"some_icon"));
}

TEST_F(BrushItem, TheDimmedIconKeepsHalfTheAlpha)
{
    // The pictures are compared after this call, and the assertion below ends the test if the item
    // has not loaded.
    item->checkPropertyLoaded();
    ASSERT_TRUE(item->isLoaded());
    EXPECT_FALSE(item->toolTip().isEmpty());
    const QImage normal = item->normalIcon().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage dimmed = item->dimmedIcon().toImage().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(normal.size(), dimmed.size());
    int opaque = 0;
    for (int y = 0; y < normal.height(); ++y)
        for (int x = 0; x < normal.width(); ++x) {
            // Counts fully opaque pixels on the way; without one, a blank icon would pass the
            // comparison.
            const int a = qAlpha(normal.pixel(x, y));
            opaque += a == 255;
            // An alpha of 255 becomes 128, 100 becomes 50 and 0 stays 0; the tolerance of 1 allows
            // for rounding.
            EXPECT_NEAR(qAlpha(dimmed.pixel(x, y)), a * 128 / 255, 1) << x << "," << y;
        }
    EXPECT_GT(opaque, 0);
    item->hideBrush();
    EXPECT_TRUE(item->isBrushHidden());
}

} // namespace
