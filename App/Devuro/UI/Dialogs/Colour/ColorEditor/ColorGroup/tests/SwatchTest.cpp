/*
 * Drives the swatch grid and the strip above it with mouse events in a shown window, and checks
 * both the widgets and the stored presets. The presets and the drag object are shared by the whole
 * process, so the fixture resets the presets before and after each test, and a test that starts a
 * drag also has to end it. dragTo performs a whole drag: press, wait for the hold, move, release.
 */
#include <QGridLayout>
#include <QLabel>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "PaintColor.h"
#include "TpQColorBuffer.h"
#include "TpQColorBufferItem.h"
#include "TpQColorFakeItem.h"
#include "TpQColorGroup.h"
#include "TpQColorGroupItemDrag.h"
#include "TpQColorItem.h"
#include "TpQEditorColorPresets.h"
#include "TpQScrollArea.h"

namespace {

// Compares colours as 8-bit ARGB text, so that tiny differences between float and QColor
// components don't count, while alpha does.
QString hex(const QColor& c)
{
    return c.toRgb().name(QColor::HexArgb);
}

QString hex(const PaintColor& c)
{
    return hex(QColor::fromRgbF(c.r, c.g, c.b, c.a));
}

// The strip above the grid, both taking every drop they are asked about, as
// the editor answers for points over its swatch area.
class Swatches : public testing::Test
{
protected:
    Swatches()
    {
        // Must come before InitItems, which fills the grid from the presets.
        TpQEditorColorPresets::theOne()->reset();
        auto* box = new QVBoxLayout(&m_host);
        m_buffer = new TpQColorBuffer(&m_host);
        m_buffer->InitItems();
        m_group = new TpQColorGroup(&m_host);
        m_group->InitItems();
        box->addWidget(m_buffer);
        box->addWidget(m_group);
        for (TpQColorGroup* g : {static_cast<TpQColorGroup*>(m_buffer), m_group}) {
            // The name is read when the signal arrives, so setting it after the loop is early
            // enough: the grid answers true and the strip false.
            QObject::connect(g, &TpQColorGroup::visibleForDrag, [g](bool& visible, QRect) { visible = g->objectName() != "strip"; });
        }
        m_buffer->setObjectName("strip");
        // The hold starts a drag only on a visible swatch, and the global points need the window
        // in its place.
        m_host.show();
        if (!QTest::qWaitForWindowExposed(&m_host))
            ADD_FAILURE() << "the swatches never showed";
    }
    ~Swatches() override { TpQEditorColorPresets::theOne()->reset(); }

    QPoint centre(QWidget* w) { return w->mapToGlobal(w->rect().center()); }
    // A press held until the swatch's hold starts a drag, then a drop at
    // the global point.
    void dragTo(TpQColorItem* from, QPoint global)
    {
        QTest::mousePress(from, Qt::LeftButton, Qt::NoModifier, from->rect().center());
        // Runs the event loop until the hold timer has fired and the copy exists.
        QTRY_VERIFY(TpQColorGroupItemDrag::instance()->draggedItem() != nullptr);
        TpQColorGroupItemDrag::instance()->onDragMove(global);
        // The release goes to the pressed swatch, which holds the mouse, with the drop point
        // turned into its own coordinates; mouseReleaseEvent reads the global point back from it.
        QTest::mouseRelease(from, Qt::LeftButton, Qt::NoModifier, from->mapFromGlobal(global));
    }
    TpQColorItem* swatch(int i) { return m_group->items()[size_t(i)]; }
    PaintColor preset(int i) { return TpQEditorColorPresets::theOne()->getFlatColor(i); }

    QWidget m_host;
    TpQColorBuffer* m_buffer;
    TpQColorGroup* m_group;
};

TEST_F(Swatches, TheGridHoldsThePresetsInSixColumnsAndTheDropCellAfterThem)
{
    ASSERT_EQ(int(m_group->items().size()), 21);
    for (int i = 0; i < 21; ++i)
        EXPECT_EQ(hex(swatch(i)->color()), hex(preset(i))) << i;
    EXPECT_EQ(m_group->getItemIndex(swatch(7)->geometry().center(), false), 7);
    // The swatches have indexes 0 to 20, so the drop cell is 21 when unclamped and falls back to
    // 20, the last swatch, when clamped.
    EXPECT_EQ(m_group->getItemIndex(m_group->fakeItem()->geometry().center(), true), 21);
    EXPECT_EQ(m_group->getItemIndex(m_group->fakeItem()->geometry().center(), false), 20);
    // Index 6 opens the second row directly under the first, without margin or spacing.
    EXPECT_EQ(swatch(6)->geometry().topLeft(), QPoint(0, 33));
}

TEST_F(Swatches, AClickMakesTheColourCurrentAndTheTransparentCellTakesNone)
{
    QSignalSpy chosen(m_group, &TpQColorGroup::colorChanged);
    QTest::mouseClick(swatch(4), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(hex(chosen.takeFirst().at(0).value<QColor>()), hex(preset(4)));
    QTest::mouseClick(m_group->fakeItem(), Qt::LeftButton);
    // Gives a hold time to show itself as a drag, had the cell accepted the press.
    QTest::qWait(600);
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(TpQColorGroupItemDrag::instance()->draggedItem(), nullptr);
}

TEST_F(Swatches, SixteenPointsOfMovementBeforeTheHoldScrollInstead)
{
    QSignalSpy scrolled(swatch(0), &TpQColorItem::ScrollMove);
    QSignalSpy ended(swatch(0), &TpQColorItem::ScrollEnd);
    QTest::mousePress(swatch(0), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    // From y 2, the move to 10 is 8 points and stays a press. The move to 18 reaches 16 and starts
    // the scroll without reporting, 26 reports a delta of 8, and 34 is skipped, which leaves one
    // ScrollMove.
    for (int y : {10, 18, 26, 34}) {
        // mouseMoveEvent ignores moves that don't list the left button as held, so the event is
        // built by hand.
        QMouseEvent e(QEvent::MouseMove, QPoint(2, y), swatch(0)->mapToGlobal(QPoint(2, y)), Qt::NoButton,
                      Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(swatch(0), &e);
    }
    QTest::qWait(600);
    EXPECT_EQ(TpQColorGroupItemDrag::instance()->draggedItem(), nullptr) << "no drag once scrolling";
    QTest::mouseRelease(swatch(0), Qt::LeftButton, Qt::NoModifier, QPoint(2, 34));
    EXPECT_EQ(scrolled.count(), 1) << "every second move scrolls";
    EXPECT_EQ(ended.count(), 1);
}

TEST_F(Swatches, DragsSwapAppendAndReplaceInTheGridAndThePresets)
{
    // Copied before the drag, since the swap overwrites both presets.
    const PaintColor third = preset(2), tenth = preset(9);
    dragTo(swatch(2), centre(swatch(9)));
    EXPECT_EQ(hex(swatch(9)->color()), hex(third));
    EXPECT_EQ(hex(swatch(2)->color()), hex(tenth));
    EXPECT_EQ(hex(preset(9)), hex(third));
    EXPECT_EQ(hex(preset(2)), hex(tenth));

    // Swatch 2 holds the former tenth colour by now, and must still hold it afterwards.
    dragTo(swatch(2), centre(swatch(2)));
    EXPECT_EQ(hex(swatch(2)->color()), hex(tenth)) << "on itself nothing changes";

    m_buffer->updateBufferColor(QColor(10, 200, 30));
    // A strip colour on the drop cell is appended: 21 swatches become 22, and the new preset has
    // index 21.
    dragTo(m_buffer->right(), centre(m_group->fakeItem()));
    ASSERT_EQ(int(m_group->items().size()), 22);
    EXPECT_EQ(TpQEditorColorPresets::theOne()->getFlatColorCount(), 22);
    EXPECT_EQ(hex(preset(21)), hex(QColor(10, 200, 30)));

    m_buffer->updateBufferColor(QColor(200, 10, 30));
    // A strip colour on a swatch replaces it with no swap, so the count stays at 22.
    dragTo(m_buffer->right(), centre(swatch(5)));
    EXPECT_EQ(hex(swatch(5)->color()), hex(QColor(200, 10, 30)));
    EXPECT_EQ(hex(preset(5)), hex(QColor(200, 10, 30)));
    EXPECT_EQ(int(m_group->items().size()), 22);

    TpQEditorColorPresets::theOne()->reset();
    // Resetting the presets is followed by an explicit rebuild of the grid's swatches.
    m_group->resetColors();
    EXPECT_EQ(int(m_group->items().size()), 21) << "a reset brings the built-in colours back";
}

TEST_F(Swatches, AStripClickAndTheRestoredPreviousColour)
{
    QSignalSpy chosen(m_buffer, &TpQColorGroup::colorChanged);
    m_buffer->updateBufferColor(QColor(1, 2, 3));
    m_buffer->setCurrentColor(QColor(9, 8, 7));
    EXPECT_EQ(hex(m_buffer->left()->color()), hex(QColor(1, 2, 3)));
    QTest::mouseClick(m_buffer->left(), Qt::LeftButton);
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(hex(chosen.takeFirst().at(0).value<QColor>()), hex(QColor(1, 2, 3)));
    m_buffer->restoreBufferColor();
    EXPECT_EQ(hex(m_buffer->getCurrentColor()), hex(QColor(1, 2, 3)));
    // takeFirst emptied the spy, so this 1 is a new signal, sent when the previous colour was
    // restored.
    EXPECT_EQ(chosen.count(), 1);
}

TEST_F(Swatches, ATouchDragFloatsAboveThePointerAndBandsScrollTheArea)
{
    TpQScrollArea area;
    auto* inner = new QWidget();
    inner->setFixedSize(100, 1000);
    area.setWidget(inner);
    area.setGeometry(400, 300, 120, 200);
    area.show();
    TpQColorGroupItemDrag* drag = TpQColorGroupItemDrag::instance();
    // The area lives on the stack, but the drag object keeps only a guarded pointer and skips it
    // once it is gone.
    drag->registerScrollArea(&area);

    const QPointF local = swatch(0)->rect().center();
    // The synthesized source is what makes beginPress set the touch offset of 30.
    QMouseEvent touch(QEvent::MouseButtonPress, local, swatch(0)->mapTo(&m_host, local.toPoint()),
                      swatch(0)->mapToGlobal(local.toPoint()), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier,
                      Qt::MouseEventSynthesizedBySystem);
    QCoreApplication::sendEvent(swatch(0), &touch);
    QTRY_VERIFY(drag->draggedItem() != nullptr);
    const QPoint at = centre(swatch(8));
    drag->onDragMove(at);
    EXPECT_EQ(drag->dragLabel()->pos(), at - QPoint(16, 16 + 30)) << "30 points above the finger";

    const QRect fixed = area.nonAutoScrollRect();
    // Starts away from both ends and on a multiple of 4, so the remainder check below holds after
    // any number of ticks. A value of 92 takes two ticks up.
    area.verticalScrollBar()->setValue(100);
    drag->onDragMove(QPoint(fixed.center().x(), fixed.top() - 10));
    ASSERT_TRUE(drag->isScrolling());
    QTRY_VERIFY(area.verticalScrollBar()->value() <= 92);
    EXPECT_EQ(area.verticalScrollBar()->value() % 4, 0) << "4 points a step";
    drag->onDragMove(QPoint(fixed.center().x(), fixed.bottom() + 10));
    const int from = area.verticalScrollBar()->value();
    QTRY_VERIFY(area.verticalScrollBar()->value() >= from + 8);
    drag->onDragMove(fixed.center());
    EXPECT_FALSE(drag->isScrolling()) << "no band, no scroll";
    // Ends the drag, so that the shared drag object carries no copy into the next test.
    QTest::mouseRelease(swatch(0), Qt::LeftButton, Qt::NoModifier, swatch(0)->mapFromGlobal(fixed.center()));
    EXPECT_EQ(drag->draggedItem(), nullptr);
}

} // namespace
