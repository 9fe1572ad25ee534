/*
 * Checks how the pane's view collects update marks, clears and redraws its memory image, and
 * paints that image on the screen. A mark sets an update pending; the pass run later by the event
 * loop clears the marked parts to the root colour and lets the pane draw. The fixture makes a red
 * 100 x 50 pane and lets its first passes finish, so each test starts with nothing pending. Rows
 * in the image run from the bottom and rows in a Qt picture from the top, so the tests convert
 * between the two.
 */
#include <gtest/gtest.h>

#include <QImage>

#include "CocoaPaneImpl.h"
#include "CocoaPaneView.h"
#include "PaneQtTestSupport.h"
#include "qoUIImageUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIWindowLayoutItem.h"

namespace {

using qoUI::Rectangle;

class CocoaPaneViewTest : public testing::Test
{
protected:
    CocoaPaneViewTest() : pane(toolkit.makePane(Rectangle(200, 300, 100, 50)))
    {
        // The root colour is set before the pane is raised, so the passes settled below already
        // fill the image with red.
        pane->setRootColor(255, 0, 0, 255);
        pane->raiseWindow();
        view = viewOf(*pane);
        settle();
    }

    // Every pending pass has run.
    void settle()
    {
        // The flag is waited for first; the events still queued after that, such as repaints, are
        // then run as well.
        runEventLoopUntil([&] { return !view->updatePending(); });
        runPendingEvents();
    }

    // The bytes of the image pixel, rows from the bottom.
    static QRgb pixel(qoUI::Image* image, int x, int y)
    {
        // Four bytes a pixel in the order red, green, blue, alpha, with no padding between rows.
        // In a 100 wide image pixel (15, 15) starts at (15 * 100 + 15) * 4 = 6060.
        const uint8_t* p = image->memImg()->getData() + (size_t(y) * image->width() + x) * 4;
        return qRgba(p[0], p[1], p[2], p[3]);
    }

    QtToolkit toolkit;
    qo::Reference<TestPane> pane;
    CocoaPaneView* view = nullptr;
};

TEST_F(CocoaPaneViewTest, MarksAreKeptOnceAndAWholeMarkTakesNoParts)
{
    // No event loop runs within this test, so no pass can empty the list between the marks.
    view->markUpdateWithRect(Rectangle(1, 2, 10, 10), false);
    view->markUpdateWithRect(Rectangle(1, 2, 10, 10), false);
    EXPECT_EQ(view->dirtyRects().size(), 1) << "an equal rectangle is listed once";
    view->markUpdateWithRect(Rectangle(2, 2, 10, 10), false);
    EXPECT_EQ(view->dirtyRects().size(), 2) << "overlapping rectangles stay apart";

    // A width of 0.5 is under one point, so this turns into a mark of the whole view and the two
    // rectangles listed before are dropped.
    view->markUpdateWithRect(Rectangle(0, 0, 0.5, 30), false);
    EXPECT_TRUE(view->dirtyRects().empty()) << "under one point stands for the whole view";
    view->markUpdateWithRect(Rectangle(5, 5, 10, 10), false);
    EXPECT_TRUE(view->dirtyRects().empty()) << "nothing is added to a whole-view mark";
    // An empty list alone does not mean there is nothing to do: with this flag set it stands for
    // the whole view.
    EXPECT_TRUE(view->updatePending());
}

TEST_F(CocoaPaneViewTest, TenMarksGiveOnePass)
{
    // Set-up has already run passes, so the difference is checked and not the total.
    const int before = pane->updatePasses;
    for (int i = 0; i < 10; ++i)
        view->markUpdateWithRect(Rectangle(i, i, 5, 5), false);
    settle();
    EXPECT_EQ(pane->updatePasses, before + 1);
}

TEST_F(CocoaPaneViewTest, OnlyDirtyRectanglesAreClearedBeforeThePass)
{
    qo::Reference<qoUI::Color> sentinel = qoUI::Color::fromRGBA(0, 0, 255, 255);
    // Paints the image blue behind the view's back. Whatever the pass clears turns red, and what
    // it leaves alone stays blue.
    qoUIImageUtil::fillColor(view->image(), sentinel.get(), true);
    view->markUpdateWithRect(Rectangle(10, 10, 20, 10), false);
    settle();
    // The mark covers 10 to 30 across and 10 to 20 up, so (15, 15) lies inside it and (50, 40)
    // outside.
    EXPECT_EQ(pixel(view->image(), 15, 15), qRgba(255, 0, 0, 255)) << "inside: cleared to the root colour";
    EXPECT_EQ(pixel(view->image(), 50, 40), qRgba(0, 0, 255, 255)) << "outside: untouched";
}

TEST_F(CocoaPaneViewTest, TheImageIsRebuiltOnlyForANewSize)
{
    // Each row is compared with the image the row before left. 100.3 x 49.8 rounds to 100 x 50 and
    // keeps the image. Scale 2 makes 200 x 100 pixels; the last row has as many at scale 1 but
    // must still rebuild, so comparing pixel counts would not be enough.
    struct Case
    {
        const char* name;
        float scale;
        Rectangle frame;
        bool rebuilt;
    } cases[] = {
        {"the same size", 1, Rectangle(0, 0, 100, 50), false},
        {"a fraction that rounds to the same size", 1, Rectangle(0, 0, 100.3, 49.8), false},
        {"100 points at scale 2", 2, Rectangle(0, 0, 100, 50), true},
        {"then 200 points at scale 1, as many pixels", 1, Rectangle(0, 0, 200, 100), true},
    };
    for (const Case& c : cases) {
        qoUI::Image* before = view->image();
        pane->setScaleFactor(c.scale);
        view->updateFrame(c.frame);
        EXPECT_EQ(view->image() != before, c.rebuilt) << c.name;
        // The view's size is in points, so the scale does not enter into it.
        EXPECT_EQ(view->size(), QSize(qRound(c.frame.width()), qRound(c.frame.height()))) << c.name;
    }
}

TEST_F(CocoaPaneViewTest, AMoveThatKeepsSizeAndScaleKeepsTheView)
{
    qoUI::Image* before = view->image();
    pane->setFrame(Rectangle(250, 320, 100, 50));
    // Qt's top for the new place is 600 - 320 - 50 = 230.
    EXPECT_EQ(panelOf(*pane)->geometry(), QRect(250, 230, 100, 50));
    EXPECT_EQ(view->image(), before);
    pane->setFrame(Rectangle(250, 320, 120, 50));
    EXPECT_NE(view->image(), before);
    EXPECT_EQ(view->image()->width(), 120);
}

TEST_F(CocoaPaneViewTest, ARedPaneIsRedEverywhere)
{
    const QImage shot = view->grab().toImage();
    ASSERT_EQ(shot.size(), QSize(100, 50));
    // The four corners and the middle; the last column and row of a 100 x 50 picture are 99 and
    // 49.
    for (QPoint p : {QPoint(0, 0), QPoint(99, 0), QPoint(0, 49), QPoint(99, 49), QPoint(50, 25)})
        EXPECT_EQ(shot.pixel(p), qRgba(255, 0, 0, 255)) << p.x() << "," << p.y();
}

TEST_F(CocoaPaneViewTest, RoundedCornersAndTheirOutlineWhereADirtyRectangleReachesThem)
{
    pane->wndStyle()->setCornerRadii(5, 5, 5, 5);
    const QRgb red = qRgba(255, 0, 0, 255), grey = qRgba(168, 168, 168, 255);
    // Paints just the given area of the view, at its own place in a transparent picture, so pixel
    // coordinates are the view's and what was not painted keeps alpha 0.
    auto render = [&](const QRect& area) {
        QImage out(view->size(), QImage::Format_ARGB32_Premultiplied);
        out.fill(Qt::transparent);
        view->render(&out, area.topLeft(), QRegion(area));
        return out;
    };

    // This area reaches the top left corner and parts of the top and left edges, so both rounding
    // and outline must appear.
    const QImage corner = render(QRect(0, 0, 30, 20));
    EXPECT_EQ(qAlpha(corner.pixel(0, 0)), 0) << "the corner is rounded off";
    EXPECT_EQ(corner.pixel(15, 0), grey) << "the outline along the top";
    EXPECT_EQ(corner.pixel(0, 15), grey) << "and down the left side";
    EXPECT_EQ(corner.pixel(15, 10), red);

    // This one covers 20 to 49 across and 10 to 29 down and touches no edge, so its own corners
    // must not be rounded.
    const QImage inner = render(QRect(20, 10, 30, 20));
    for (QPoint p : {QPoint(20, 10), QPoint(49, 10), QPoint(20, 29), QPoint(49, 29), QPoint(35, 20)})
        EXPECT_EQ(inner.pixel(p), red) << "square and without outline: " << p.x() << "," << p.y();
}

// One golden, as a property: the memory image's bottom row is the view's
// bottom row.  An L drawn from the bottom-left corner stands upright.
TEST_F(CocoaPaneViewTest, AnLShapedItemStandsUpright)
{
    class LItem : public qoUI::WindowLayoutItem
    {
    public:
        LItem() : qoUI::WindowLayoutItem("test.L") {}
        bool onUpdate(qoUI::WindowUpdateContext* ctx) override
        {
            qo::Reference<qoUI::Color> black = qoUI::Color::fromRGBA(0, 0, 0, 255);
            // Rows count from the bottom here: the stem fills 5 to 34 and the foot 5 to 8, with
            // the foot reaching to column 29.
            qoUIImageUtil::fillColor(ctx->image(), black.get(), Rectangle(10, 5, 4, 30), true); // the stem
            qoUIImageUtil::fillColor(ctx->image(), black.get(), Rectangle(10, 5, 20, 4), true); // the foot
            return true;
        }
    };
    qo::Reference<LItem> item(new LItem());
    item->setFrame(Rectangle(0, 0, 100, 50));
    pane->rootLayout()->addItem(item.get());
    view->markUpdateWithRect(Rectangle(), false);
    settle();
    const QImage shot = view->grab().toImage();
    const QRgb black = qRgba(0, 0, 0, 255);
    // Row 6 from the bottom is row 50 - 1 - 6 = 43 in Qt's picture, and row 30 is 19. An image
    // painted upside down would put the foot near the top and fail here.
    EXPECT_EQ(shot.pixel(25, 50 - 1 - 6), black) << "the foot, near the bottom";
    EXPECT_EQ(shot.pixel(11, 50 - 1 - 30), black) << "the stem rises above it";
    EXPECT_EQ(shot.pixel(25, 50 - 1 - 30), qRgba(255, 0, 0, 255)) << "nothing beside the stem's top";
}

// The hook resizes the pane in the middle of a pass and then asks for the draw image. That must be
// the new 150 wide image the view now holds, since drawing into the old one would be lost.
TEST_F(CocoaPaneViewTest, APassThatResizesThePaneDrawsIntoTheNewImage)
{
    qoUI::Image* drawnInto = nullptr;
    pane->duringPass = [&](qoUI::ILayoutItemVisitContext*) {
        pane->duringPass = nullptr;
        pane->setFrame(Rectangle(200, 300, 150, 60)); // a relayout, as the layer pane does
        drawnInto = pane->getDrawImage();
    };
    view->markUpdateWithRect(Rectangle(), false);
    settle();
    ASSERT_NE(drawnInto, nullptr) << "the window's draw image is the view's";
    EXPECT_EQ(drawnInto, view->image());
    EXPECT_EQ(drawnInto->width(), 150);
}

} // namespace
