/*
 * Runs a TpDrag through its whole cycle with a logic that writes its callbacks into a shared log,
 * then compares the log with the order expected. The fixture fills one TpDragData and registers
 * the logic first, since startDrag finds the logic through the data's logicName. What the user
 * sees is read back from the drag's own window and its two image labels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QCursor>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include "TpDrag.h"

namespace {

// Registration and drag data must both use this one array, as the name is matched by address and
// not by its characters.
const char kItemDrag[] = "BrushItem_Drag";

struct RecordingLogic : TpDragLogic
{
    std::vector<std::string>* log;
    std::string name;
    RecordingLogic(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    void onDragStart() override { log->push_back(name + " start"); }
    void onDragMove() override { log->push_back(name + " move"); }
    void onDragStop() override { log->push_back(name + " stop"); }
};

// A drag manager of the test's own, with one logic under kItemDrag and a
// 40 x 30 brush image with its red second look.
class DragTest : public testing::Test
{
protected:
    DragTest()
    {
        image.fill(Qt::blue);
        second.fill(Qt::red);
        drag.registerLogic(kItemDrag, &logic);
        data.logicName = kItemDrag;
        data.source = &source;
        data.hotSpot = QPoint(5, 7);
        data.image = &image;
        data.secondImage = &second;
        data.size = QSize(40, 30);
    }

    // The logic writes through a pointer to the log, and the drag is given a pointer to the logic.
    // Members go in reverse order, so the drag is destroyed before the logic and the log last of
    // the three.
    std::vector<std::string> log;
    RecordingLogic logic{&log, "item"};
    TpDrag drag;
    QWidget source;
    QPixmap image{40, 30}, second{40, 30};
    TpDragData data;
};

TEST_F(DragTest, AStartedDragShowsTheImageAtTheCursorAndTellsTheLogicInOrder)
{
    QCursor::setPos(300, 200);
    drag.startDrag(data);
    ASSERT_TRUE(drag.isDragging());
    EXPECT_EQ(drag.source(), &source);
    QWidget* window = drag.window();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), QSize(40, 30));
    // The hot spot is the cursor's place inside the image: at (300, 200) with hot spot (5, 7) the
    // window starts at (295, 193).
    EXPECT_EQ(window->pos(), QCursor::pos() - QPoint(5, 7));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowTransparentForInput);
    EXPECT_TRUE(drag.imageLabel(0)->isVisible());
    EXPECT_FALSE(drag.imageLabel(1)->isVisible());
    EXPECT_EQ(drag.imageLabel(1)->pixmap(Qt::ReturnByValue).toImage().pixelColor(0, 0), QColor(Qt::red));

    drag.onDragMove();
    drag.stopDrag();
    EXPECT_EQ(log, (std::vector<std::string>{"item start", "item move", "item stop"}));
    EXPECT_FALSE(drag.isDragging());
    EXPECT_EQ(drag.source(), nullptr);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(DragTest, TheCursorStatusChoosesTheImageAndTwoHidesBoth)
{
    drag.startDrag(data);
    struct Case
    {
        TpDragData::DragCursorStatus status;
        bool first, second;
    };
    // A drag begins with the first image, so the second comes first here and the first last: every
    // step changes what is shown.
    for (const Case& c : {Case{TpDragData::kShowSecondImage, false, true}, Case{TpDragData::kShowNone, false, false},
                          Case{TpDragData::kShowImage, true, false}}) {
        SCOPED_TRACE(c.status);
        drag.setCursorStatus(c.status);
        EXPECT_EQ(drag.imageLabel(0)->isVisible(), c.first);
        EXPECT_EQ(drag.imageLabel(1)->isVisible(), c.second);
        EXPECT_TRUE(drag.window()->isVisible());
        EXPECT_TRUE(drag.isDragging());
        EXPECT_EQ(drag.cursorStatus(), c.status);
    }
}

TEST_F(DragTest, ANameWithoutItsLogicStartsNothing)
{
    // The same text at another address is another name.
    static const char sameText[] = "BrushItem_Drag";
    static const char unknown[] = "BrushGroup_Drag";
    for (const char* name : {unknown, sameText}) {
        data.logicName = name;
        drag.startDrag(data);
        EXPECT_FALSE(drag.isDragging());
        EXPECT_FALSE(drag.window()->isVisible());
    }
    // With no drag under way a move reaches no logic.
    drag.onDragMove();
    EXPECT_TRUE(log.empty());
}

TEST_F(DragTest, TheFirstRegistrationOfANameStays)
{
    RecordingLogic later(&log, "later");
    drag.registerLogic(kItemDrag, &later);
    drag.startDrag(data);
    drag.stopDrag();
    EXPECT_EQ(log, (std::vector<std::string>{"item start", "item stop"}));
}

} // namespace
