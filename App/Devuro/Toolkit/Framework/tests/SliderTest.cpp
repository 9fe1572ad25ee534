/*
 * Checks how sliders turn pointer positions into ticks, and how they show a tick again as a mark
 * and a fill. The horizontal tests send events to a Slider inside a nested layout and read its
 * tick, its mark's margin and the signals a SliderListener collects. An update pass has to come
 * before events given in the pane's space, because the slider learns its place there from it. The
 * vertical tests give TpVerticalSlider plain coloured images, so that single pixels tell track,
 * fill and mark apart at scale 1 and 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpPane.h"
#include "TpVerticalSlider.h"
#include "qoRTBFunction.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIImageUtil.h"
#include "qoUIMouseEvent.h"
#include "qoUISlider.h"
#include "qoUIWindowRootLayout.h"

namespace {

using qoUI::MouseEvent;
using qoUI::Slider;
using State = qoUI::WindowLayoutItemRep;

qoString::IString wide(const char* text)
{
    return qoString::IString(text, qoString::UTF8);
}

// Keeps values and presses in separate lists, so the order between the two signals is not
// recorded.
struct SliderListener
{
    void onValue(Slider*, int tick) { values.push_back(tick); }
    void onPressed(Slider*, bool down) { presses.push_back(down); }
    void listen(Slider& slider)
    {
        slider.valueChanged.addCallback(
            new qoRTB::Function2ArgsMember<Slider*, int, SliderListener>(this, &SliderListener::onValue), client);
        slider.pressed.addCallback(
            new qoRTB::Function2ArgsMember<Slider*, bool, SliderListener>(this, &SliderListener::onPressed), client);
    }
    std::vector<int> values;
    std::vector<bool> presses;
    qoRTB::SignalClient client;
};

// A pointer event at a point of the pane (its root's space, y up), as the
// pane's own events arrive: the local position is not one of the slider's.
MouseEvent paneEvent(double x, double y, int newButton, int buttons)
{
    return MouseEvent(qoLinear::Point2(x, y), qoLinear::Point2(x, y), qoLinear::Point2(x, y), newButton, buttons, 1,
                      0);
}
MouseEvent press(double x, double y)
{
    return paneEvent(x, y, MouseEvent::kLeftButton, MouseEvent::kLeftButton);
}
MouseEvent drag(double x, double y)
{
    return paneEvent(x, y, 0, MouseEvent::kLeftButton);
}
MouseEvent release(double x, double y)
{
    return paneEvent(x, y, MouseEvent::kLeftButton, 0);
}

// A horizontal slider of 100 x 20 at (30, 40) inside a holder at (10, 10) of
// the pane: its line is 98 long from x = 1, its mark 8 wide, so that the
// mark travels 90 points.
class SliderTest : public PaneFixture
{
protected:
    // The line is 100 less one point at each end, 98, and the mark's 8 leave 90 points of travel.
    // The listener is connected last, so the set-up leaves both lists empty.
    SliderTest()
    {
        pane->rootLayout()->setSize(300, 200);
        holder->setPos(10, 10)->setSize(200, 100);
        pane->rootLayout()->addItem(holder.get());
        slider->setSize(100, 20)->setPos(30, 40);
        holder->addItem(slider.get());
        slider->defaultInit();
        listener.listen(*slider);
    }
    // An update pass, which tells the slider where it is.
    void pass()
    {
        // As large as the root layout at scale 1; with no dirty rectangles the whole image is
        // cleared first.
        qo::Reference<qoUI::Image> image = qoUIImageUtil::create(300, 200);
        runUpdatePass(*pane, image.get(), {});
    }
    // A point of the pane at x along the line, in the middle of its height.
    static double lineX(double x) { return 10 + 30 + 1 + x; }
    static constexpr double kMiddleY = 10 + 40 + 10;
    bool send(MouseEvent e) { return slider->onMouseEvent(e); }

    qo::Reference<TpPane> pane{new TpPane()};
    qo::Reference<qoUI::WindowLayout> holder{new qoUI::WindowLayout("holder", qoUI::WindowLayout::kHorizontal)};
    qo::Reference<Slider> slider{new Slider("slider", qoUI::WindowLayout::kHorizontal)};
    SliderListener listener;
};

// The 4 is half the mark's width, so the mark's middle follows the pointer. At x = 55, q is 51 and
// 100 / 90 * 51 = 56.7 gives 57; steps of 10 then go down to 50, not to the nearer 60. q is held
// between 0 and 90: x = 98 gives 94, which counts as 90, the maximum.
TEST_F(SliderTest, ADragStoresTheTickUnderThePointerInSteps)
{
    const struct {
        const char* name;
        int a, b, step;
        double x; // along the line
        int tick;
    } cases[] = {
        // q = x - 4 and tick = min + (max - min) / 90 * q, rounded.
        {"57 in steps of 10 is 50", 0, 100, 10, 55, 50},
        {"the start of the line is the minimum", 1, 10, 1, 0, 1},
        {"its far end is the maximum", 1, 10, 1, 98, 10},
        {"past the far end is held", 0, 100, 1, 150, 100},
        {"a step of 0 counts as 1", 0, 100, 0, 55, 57},
        {"a step of -5 counts as 1", 0, 100, -5, 55, 57},
        {"a range of one value maps every point to it", 5, 5, 1, 60, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        slider->setRange(c.a, c.b, c.step);
        // Starts the mark away from the press at 20: tick 30 of 0 to 100 puts it at 27 to 35, and
        // tick 1 of 1 to 10 at 0 to 8. The press therefore lands on the line, and the drag still
        // has to end on the expected tick.
        slider->setTickPosition(c.a == 0 ? 30 : c.a);
        pass();
        ASSERT_TRUE(send(press(lineX(20), kMiddleY)));
        ASSERT_TRUE(send(drag(lineX(c.x), kMiddleY)));
        EXPECT_EQ(slider->tickPosition(), c.tick);
        send(release(lineX(c.x), kMiddleY));
    }
}

// A range given backwards is put in order, 10 and 0 becoming 0 to 10, and a tick outside it is
// held at the limit, 12 becoming 10. The dirty flag is cleared by update() and set again only when
// the stored tick changes, so repeating 4 leaves it clear.
TEST_F(SliderTest, RangesAndTicksAreStoredAsGiven)
{
    slider->setRange(10, 0, 1);
    EXPECT_EQ(slider->minimum(), 0);
    EXPECT_EQ(slider->maximum(), 10);
    slider->setTickPosition(4);
    slider->update();
    EXPECT_FALSE(slider->isDirty());
    slider->setTickPosition(4);
    EXPECT_FALSE(slider->isDirty()) << "the same tick";
    slider->setTickPosition(12);
    EXPECT_TRUE(slider->isDirty());
    EXPECT_EQ(slider->tickPosition(), 10);
}

// With a range of 0 to 90 one tick is one point of travel, so margins and ticks can be compared
// directly. A press at 49 falls on the mark and reports no value; one at 14 misses it and puts the
// mark's middle there, 14 - 4 = 10, with one report.
TEST_F(SliderTest, APressOnTheMarkKeepsTheTickAndOneOnTheLineJumps)
{
    slider->setRange(0, 90, 1);
    slider->setTickPosition(45);
    pass();
    // The mark covers 45 to 53 along the line.
    EXPECT_EQ(slider->getMarkMargin(), 45);
    ASSERT_TRUE(send(press(lineX(49), kMiddleY)));
    EXPECT_EQ(slider->hotItem(), slider->mark());
    EXPECT_EQ(slider->mark()->itemRep()->state(), State::kPressed);
    EXPECT_EQ(slider->tickPosition(), 45);
    EXPECT_TRUE(listener.values.empty());
    send(release(lineX(49), kMiddleY));

    ASSERT_TRUE(send(press(lineX(14), kMiddleY)));
    EXPECT_EQ(slider->tickPosition(), 10);
    EXPECT_EQ(listener.values, std::vector<int>{10});
    EXPECT_EQ(slider->getMarkMargin(), 10) << "the mark moved there";
    send(release(lineX(14), kMiddleY));
    EXPECT_EQ(listener.presses, (std::vector<bool>{true, false, true, false}));
}

// Between press and release the slider takes events wherever they are, and height has no effect on
// the tick. The drag to 24 gives 24 - 4 = 20 and the one to -40 is held at 0. The release at that
// same point adds no third value.
TEST_F(SliderTest, ADragKeepsThePointerOutsideTheSlider)
{
    slider->setRange(0, 90, 1);
    slider->setTickPosition(45);
    pass();
    ASSERT_TRUE(send(press(lineX(49), kMiddleY)));
    EXPECT_TRUE(send(drag(lineX(24), kMiddleY + 80))) << "far above the slider";
    EXPECT_EQ(slider->tickPosition(), 20);
    EXPECT_TRUE(send(drag(lineX(-40), kMiddleY - 80)));
    EXPECT_EQ(slider->tickPosition(), 0);
    EXPECT_TRUE(send(release(lineX(-40), kMiddleY - 80)));
    EXPECT_EQ(listener.values, (std::vector<int>{20, 0}));
    EXPECT_EQ(listener.presses, (std::vector<bool>{true, false}));
    EXPECT_FALSE(send(drag(lineX(40), kMiddleY + 80))) << "not the slider's once released";
}

// Once the local position is marked valid, the first point is read in the holder's space, without
// the holder's own offset of 10. 30 + 1 + 14 is thus 14 along the line, tick 10. The other two
// points are zero and would not lead there.
TEST_F(SliderTest, AForwardedEventIsReadInTheParentsSpace)
{
    slider->setRange(0, 90, 1);
    slider->setTickPosition(45);
    pass();
    MouseEvent e(qoLinear::Point2(30 + 1 + 14, 50), qoLinear::Point2(0, 0), qoLinear::Point2(0, 0),
                 MouseEvent::kLeftButton, MouseEvent::kLeftButton, 1, 0);
    e.setLocalPosEventValid();
    ASSERT_TRUE(slider->onMouseEvent(e));
    EXPECT_EQ(slider->tickPosition(), 10);
}

// Mind the sense of the argument: enable(true) puts the slider, its line and its mark into
// kDisabled, and enable(false) brings the mark back to kNormal.
TEST_F(SliderTest, EnablingWithTrueDisablesEveryRep)
{
    // The loop below reads the slider's own rep as well as those of its parts, so it is given one
    // here.
    slider->setItemRep(new qoUI::GenericLayoutItemRep("sliderRep"));
    slider->enable(true);
    // A braced list in a for loop needs one element type, hence the casts to the common base.
    for (qoUI::WindowLayoutItem* part : {static_cast<qoUI::WindowLayoutItem*>(slider.get()),
                                         static_cast<qoUI::WindowLayoutItem*>(slider->line()), slider->mark()})
        EXPECT_EQ(part->itemRep()->state(), State::kDisabled) << part->name().asChar();
    slider->enable(false);
    EXPECT_EQ(slider->mark()->itemRep()->state(), State::kNormal);
}

// Covers a travel of 0 points: the line is 10 - 2 = 8 long and the mark is 8 too. Tick 70 then has
// nowhere to show, so the margin stays 0, and after the drag the tick has dropped to 0.
TEST_F(SliderTest, ALineNoLongerThanItsMarkKeepsTheMarkAtItsStart)
{
    slider->setSize(10, 20);
    slider->doAutoFit(); // a line of 8, as long as the mark
    slider->setRange(0, 100, 1);
    slider->setTickPosition(70);
    pass();
    EXPECT_EQ(slider->getMarkMargin(), 0);
    ASSERT_TRUE(send(press(lineX(4), kMiddleY)));
    ASSERT_TRUE(send(drag(lineX(7), kMiddleY)));
    EXPECT_EQ(slider->tickPosition(), 0) << "every point is the minimum";
}

// The test slider's images: a track of 8 x 100, its fill and a thumb of
// 12 x 8, each colour its own, and twice as large in "@2x".
class VerticalSliderTest : public PaneFixture
{
protected:
    VerticalSliderTest()
    {
        // Both densities get the same colours, so a test can tell by size alone which image was
        // used.
        for (int s : {1, 2}) {
            const std::string suffix = s == 2 ? "@2x.png" : ".png";
            resources.add("test_slider_track" + suffix, solidImage(8 * s, 100 * s, kTrack));
            resources.add("test_slider_fill" + suffix, solidImage(8 * s, 100 * s, kFill));
            resources.add("test_slider_thumb" + suffix, solidImage(12 * s, 8 * s, kThumb));
        }
        pane->rootLayout()->setSize(60, 140);
    }
    // Builds the slider for the scale the pane has now, so the scale is set before this is called.
    // The styles and the size are in place before doAutoFit lays out the line and the mark.
    qo::Reference<TpVerticalSlider> styled()
    {
        qo::Reference<TpVerticalSlider> s(new TpVerticalSlider(wide("vslider"), pane.get()));
        s->setLineStyle(wide("test_slider_track.png"), wide("test_slider_fill.png"), 8, 100);
        s->setMarkStyle(wide("test_slider_thumb.png"), 12, 8);
        s->setSize(12, 100)->setPos(20, 20);
        pane->rootLayout()->addItem(s.get());
        s->doAutoFit();
        return s;
    }
    // The rows of the track image, from the bottom, that show the fill.
    static int filledRows(TpVerticalSlider& s)
    {
        qoUI::Image* track = s.line()->itemRep()->currentImage();
        int rows = 0;
        // Counts up to the first pixel that is not fill, so fill above a gap would not be counted.
        // The height check keeps a fully filled track from being read past its top.
        while (rows < track->height() && pixelAt(track, 0, rows) == kFill)
            ++rows;
        return rows;
    }

    static constexpr Rgba kTrack{0, 0, 160, 255}, kFill{0, 160, 0, 255}, kThumb{200, 0, 0, 255};
    qo::Reference<TpPane> pane{new TpPane()};
};

// The travel is the track's 100 points less the mark's 8, so tick 50 fills 46 rows and tick 100
// fills 92, not 100. At scale 2 the track's image has twice the pixels both ways, and the same
// ticks give 92 and 184.
TEST_F(VerticalSliderTest, TheFillReachesUpToTheMarkInThePanesDensity)
{
    const struct {
        const char* name;
        float scale;
        int tick;
        int rows; // the mark travels 92 points
        int trackWidth;
    } cases[] = {
        {"the minimum shows no fill", 1, 0, 0, 8},
        {"the maximum fills the mark's travel", 1, 100, 92, 8},
        {"half way", 1, 50, 46, 8},
        {"at scale 2 the rows double", 2, 50, 92, 16},
        {"at scale 2 the maximum", 2, 100, 184, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Takes out the last case's slider, so that the layout holds just the one under test.
        pane->rootLayout()->removeAllItems();
        pane->setScaleFactor(c.scale);
        qo::Reference<TpVerticalSlider> s = styled();
        s->setTickPosition(c.tick);
        s->update();
        EXPECT_EQ(s->line()->itemRep()->currentImage()->width(), c.trackWidth);
        EXPECT_EQ(filledRows(*s), c.rows);
    }
}

// Column 19 lies one point left of the slider's own x of 20, where the mark is drawn but the track
// is not. The pixel under the mark's lowest row is therefore transparent, not fill. At scale 2 the
// same place is column 38, row 132.
TEST_F(VerticalSliderTest, TheMarkIsDrawnAtItsPlaceInPixelsAndFadedWhenDisabled)
{
    for (float scale : {1.0f, 2.0f}) {
        SCOPED_TRACE(scale);
        pane->rootLayout()->removeAllItems();
        pane->setScaleFactor(scale);
        qo::Reference<TpVerticalSlider> s = styled();
        s->setTickPosition(50); // the mark 46 up, and one point left of the track
        s->update();
        qo::Reference<qoUI::Image> image = qoUIImageUtil::create(int(60 * scale), int(140 * scale));
        runUpdatePass(*pane, image.get(), {});
        const int markX = int(19 * scale), markY = int((20 + 46) * scale);
        EXPECT_EQ(pixelAt(image.get(), markX, markY), kThumb);
        EXPECT_EQ(pixelAt(image.get(), markX, markY - 1), Rgba()) << "nothing below the mark";

        s->enable(true);
        // The pass clears the whole image first; otherwise the faded mark would be blended over
        // the opaque one already there. Pixels are premultiplied, so at an alpha of 128 the red of
        // 200 becomes 200 * 128 / 255, about 100.
        runUpdatePass(*pane, image.get(), {});
        const Rgba faded = pixelAt(image.get(), markX, markY);
        EXPECT_NEAR(faded.a, 128, 2);
        EXPECT_NEAR(faded.r, 100, 2);
    }
}

} // namespace
