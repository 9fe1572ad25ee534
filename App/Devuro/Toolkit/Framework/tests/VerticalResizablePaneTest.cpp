/*
 * Tests a pane with a title, a content area and a bottom bar that is resized vertically and
 * changes its background with its dock side and with hovering. The fixture registers patterned
 * images in place of real artwork, and a test then places, resizes or hovers the pane. Layout is
 * checked through item frames, and the background by painting the pane and reading one corner
 * pixel, whose colour names the image used. Frames count y upwards, so the bottom bar is at 0 and
 * the title at the top.
 */
#include <gtest/gtest.h>

#include <string>

#include "PaneFrameworkTestSupport.h"
#include "TpVerticalResizablePane.h"
#include "qoUIDockAttribute.h"
#include "qoUIImageUtil.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::MouseEvent;
using qoUI::Rectangle;
using State = qoUI::WindowLayoutItemRep;

qoString::IString wide(const std::string& text)
{
    return qoString::IString(text.c_str(), qoString::UTF8);
}

// A resizable pane of 200 x 300 with a bottom bar of 13 and nine-slice
// backgrounds of its own for floating and for either dock side.
class ResizePane : public TpVerticalResizablePane
{
public:
    explicit ResizePane(int titleHeight)
    {
        rootLayout()->setSize(200, 300);
        setTitleHeight(titleHeight);
        setBottomHeight(13);
        // The caps are 4 wide at either side. The 20 and 13 equal the default title height of the
        // fixture and the height of the bottom bar, so those bars lie over the unrepeated bands of
        // the background.
        const unsigned xs[2] = {4, 4}, ys[2] = {20, 13};
        setFolatRepParam(wide("float.png"), wide("float_over.png"), {}, {}, xs, ys);
        setDockRightRepParam(wide("right.png"), wide("right_over.png"), {}, {}, xs, ys);
        setDockLeftRepParam(wide("left.png"), wide("left_over.png"), {}, {}, xs, ys);
    }
};

class VerticalResizablePaneTest : public PaneFixture
{
protected:
    VerticalResizablePaneTest()
    {
        // The seeds follow the order of the names: float 1, float_over 2, right 3, right_over 4,
        // left 5, left_over 6. The tests name images by these numbers, so a name added in the
        // middle would shift the expected colours.
        int seed = 1;
        for (const char* name : {"float", "float_over", "right", "right_over", "left", "left_over"})
            resources.add(std::string(name) + ".png", patternImage(40, 60, seed++));
        resources.add("window_resize.png", patternImage(30, 13, 9));
    }

    qo::Reference<ResizePane> shownPane(int titleHeight = 20)
    {
        // The size stays at the 200 x 300 of the constructor, and x 400 keeps the pane clear of
        // both dock sides, so it starts out floating.
        qo::Reference<ResizePane> pane(new ResizePane(titleHeight));
        pane->realizeWindow();
        pane->raiseWindow();
        pane->setFrame(Rectangle(400, 200, 200, 300));
        return pane;
    }
    static void move(TpPane& pane, double x, double y)
    {
        // Takes a point counted from the pane's lower left corner and derives the other two
        // positions from it. In the pane at (400, 200), the point (100, 290) becomes (100, 10)
        // with y flipped and (500, 490) on the screen. Zero for the buttons makes it a plain move.
        const Rectangle f = pane.getFrame();
        MouseEvent e(qoLinear::Point2(x, y), qoLinear::Point2(x, f.height() - y),
                     qoLinear::Point2(f.x() + x, f.y() + y), 0, 0, 0, 0);
        pane.onMouseEvent(e);
    }
    // The corner colour of the background the pane shows after a pass.
    static Rgba backgroundCorner(TpVerticalResizablePane& pane)
    {
        // The image has the size of the pane from shownPane; a pane of another size would need
        // another image here.
        qo::Reference<qoUI::Image> image = qoUIImageUtil::create(200, 300);
        runUpdatePass(pane, image.get(), {});
        return pixelAt(image.get(), 0, 0);
    }
};

TEST_F(VerticalResizablePaneTest, TheBarsStackTitleContentAndBottomWithTheCloseButtonInTheTitle)
{
    // The close button's frame counts from the title, not from the pane: its y is 3 although a
    // title of 20 begins at 280. In a title of 15 it sits at 0.
    const struct {
        int titleHeight;
        Rectangle close;
    } cases[] = {{20, Rectangle(4, 3, 13, 13)}, {15, Rectangle(4, 0, 13, 13)}};
    for (const auto& c : cases) {
        qo::Reference<ResizePane> pane = shownPane(c.titleHeight);
        EXPECT_EQ(pane->closeButton()->getFrame(), c.close) << c.titleHeight;
        EXPECT_EQ(pane->title()->getFrame(), Rectangle(0, 300 - c.titleHeight, 200, c.titleHeight));
        // The content gets what the bars leave: 300 - 13 - 20 = 267, or 272 under a title of 15.
        EXPECT_EQ(pane->getContentLayout()->getFrame(), Rectangle(0, 13, 200, 287 - c.titleHeight));
        EXPECT_EQ(pane->bottom()->getFrame(), Rectangle(0, 0, 200, 13));
        // Centred across the bottom bar: (200 - 30) / 2 = 85. The mark takes no hits itself, so it
        // does not cover the bar beneath it.
        EXPECT_EQ(pane->resizeMark()->getFrame(), Rectangle(85, 0, 30, 13));
        EXPECT_FALSE(pane->resizeMark()->isHitable());
        EXPECT_TRUE(pane->title()->isHitable());
        EXPECT_EQ(std::string(pane->background()->name().asChar()), "vertical.resize.backgound");
    }
}

TEST_F(VerticalResizablePaneTest, TheBackgroundFollowsTheDockSide)
{
    qo::Reference<ResizePane> pane = shownPane();
    // The floating case comes last, so it also proves that a pane that was docked gets its float
    // background and its close button back.
    const struct {
        const char* name;
        Rectangle frame;
        TpPaneNineSliceRep* rep;
        int seed; // of the image it shows
        bool closeShown;
    } cases[] = {
        {"docked at the left, 4", Rectangle(0, 200, 200, 300), pane->dockLeftRep(), 5, false},
        {"docked at the right, 8", Rectangle(800, 200, 200, 300), pane->dockRightRep(), 3, false},
        {"floating", Rectangle(400, 200, 200, 300), pane->floatRep(), 1, true},
    };
    for (const auto& c : cases) {
        pane->setFrame(c.frame);
        EXPECT_EQ(pane->background()->itemRep(), c.rep) << c.name;
        EXPECT_EQ(pane->closeButton()->isVisible(), c.closeShown) << c.name;
        EXPECT_EQ(backgroundCorner(*pane), cornerColour(c.seed)) << c.name;
    }
}

TEST_F(VerticalResizablePaneTest, AResizeKeepsTheBarsHeightsAndCentresTheResizeMark)
{
    qo::Reference<ResizePane> pane = shownPane();
    // The width becomes 251 and the height 400. The bars keep 20 and 13, so the title moves up to
    // 380 and the content grows to 400 - 33 = 367. The odd width puts the mark at (251 - 30) / 2 =
    // 110.5, which must not be rounded.
    pane->onWindowDidResize(Rectangle(400, 100, 251, 400));
    EXPECT_EQ(pane->getFrame(), Rectangle(400, 100, 251, 400));
    EXPECT_EQ(pane->background()->getFrame(), Rectangle(0, 0, 251, 400));
    EXPECT_EQ(pane->title()->getFrame(), Rectangle(0, 380, 251, 20));
    EXPECT_EQ(pane->getContentLayout()->getFrame(), Rectangle(0, 13, 251, 367));
    EXPECT_EQ(pane->bottom()->getFrame(), Rectangle(0, 0, 251, 13));
    EXPECT_EQ(pane->resizeMark()->getFrame(), Rectangle(110.5, 0, 30, 13));
    EXPECT_EQ(pane->closeButton()->getFrame(), Rectangle(4, 3, 13, 13));
}

TEST_F(VerticalResizablePaneTest, HoveringTheTitleShowsTheOverImageOfTheWholeBackground)
{
    qo::Reference<ResizePane> pane = shownPane();
    // y 290 is within the title, which spans 280 to 300; y 150 below is in the content, where the
    // background must return to normal.
    move(*pane, 100, 290);
    EXPECT_EQ(pane->background()->itemRep()->state(), State::kOver);
    EXPECT_EQ(backgroundCorner(*pane), cornerColour(2)) << "float_over.png";
    move(*pane, 100, 150);
    EXPECT_EQ(pane->background()->itemRep()->state(), State::kNormal);
    EXPECT_EQ(backgroundCorner(*pane), cornerColour(1));
}

TEST_F(VerticalResizablePaneTest, TheResizableFlagReachesThePlatformPanel)
{
    // Built here and not by shownPane, because the flag must be set before the window is realized.
    qo::Reference<ResizePane> pane(new ResizePane(20));
    pane->setResizeable(true);
    EXPECT_TRUE(pane->isResizeable()) << "for the panel to be made with";
    pane->realizeWindow();
    // Drops the calls made while the panel was created, so that the list below holds just the
    // change of the flag.
    factory->takeCalls();
    pane->setResizeable(false);
    EXPECT_FALSE(pane->isResizeable());
    EXPECT_EQ(factory->takeCalls(), std::vector<std::string>{"setResizeable 0"});
}

} // namespace
