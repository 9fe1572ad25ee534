/*
 * Tests the picker on its own, with no pane or controller, by handing it mouse events and
 * recording the three colour signals it sends. A gesture is a press, any number of drags and a
 * release: the press decides between ring and diamond and sends "first", drags send "changing",
 * and the release sends "selected". The picker keeps the gesture and its colour between events, so
 * tests that press again release first. The last test instead feeds in small artificial pictures
 * and reads pixels of the composed palette image.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "PaneFrameworkTestSupport.h"
#include "TpColorPaletteLayout.h"
#include "qoUIMouseEvent.h"

namespace {

using qoUI::MouseEvent;
// The palette's centre within the picker's cell of 150 by 175; positions in the tests are given
// relative to it.
constexpr double kCx = 75, kCy = 87, kPi = 3.14159265358979323846;

enum Kind { kPress, kDrag, kRelease };

// An event whose point p, the pixel's centre, is (x, y) in the picker.
MouseEvent at(Kind kind, double x, double y)
{
    // Half a pixel is taken off because the picker works with the pixel's centre. Without it an
    // edge case such as 37 would be tested at 37.5.
    const qoLinear::Point2 local(x - 0.5, y - 0.5);
    const int left = MouseEvent::kLeftButton;
    // The first button value is the one that changed, none for a drag; the second is what is still
    // held, none after a release.
    MouseEvent e(local, local, local, kind == kDrag ? 0 : left, kind == kRelease ? 0 : left, 1, 0);
    e.setLocalPosEventValid();
    return e;
}

// The default radius of 45 lies inside the ring's band of 37 to 56, so a press there starts a ring
// gesture.
MouseEvent onRing(Kind kind, double degrees, double radius = 45)
{
    const double a = degrees * kPi / 180;
    return at(kind, kCx + std::cos(a) * radius, kCy + std::sin(a) * radius);
}

// Each signal adds one entry to both lists, but tests clear only the log. After that the indices
// no longer match, and only the last entries still belong together.
struct Heard
{
    void first(const PaintColor& c) { log.push_back("first"), colours.push_back(c); }
    void changing(const PaintColor& c) { log.push_back("changing"), colours.push_back(c); }
    void selected(const PaintColor& c) { log.push_back("selected"), colours.push_back(c); }
    std::vector<std::string> log;
    std::vector<PaintColor> colours;
    qoRTB::SignalClient client;
};

class PickerTest : public PaneFixture
{
protected:
    PickerTest()
    {
        using F = qoRTB::FunctionArgMember<const PaintColor&, Heard>;
        picker->colorFirstChanging.addCallback(new F(&heard, &Heard::first), heard.client);
        picker->colorChanging.addCallback(new F(&heard, &Heard::changing), heard.client);
        picker->colorSelected.addCallback(new F(&heard, &Heard::selected), heard.client);
    }
    // Taken by value so that a test can pass a temporary and still hand the picker an event it may
    // modify. The result tells whether the picker took the event.
    bool send(MouseEvent e) { return picker->onMouseEvent(e); }

    qo::Reference<TpColorPaletteLayout> picker{
        new TpColorPaletteLayout("ColorPalette.Palette.Layout", nullptr, nullptr)};
    Heard heard;
};

} // namespace

TEST_F(PickerTest, APressStartsAGestureOnlyOnTheRingsBandOrInTheDiamond)
{
    struct Case
    {
        double dx;
        bool taken;
    } const cases[] = {{36.9, false}, {37, true}, {56, true}, {56.1, false}, {34, true}, {0, true}};
    for (const Case& c : cases) {
        heard.log.clear();
        EXPECT_EQ(send(at(kPress, kCx + c.dx, kCy)), c.taken) << c.dx;
        // A release with no gesture under way must stay silent, which is why the refused presses
        // expect an empty log and not a lone "selected".
        send(at(kRelease, kCx + c.dx, kCy));
        const std::vector<std::string> expected =
            c.taken ? std::vector<std::string>{"first", "selected"} : std::vector<std::string>{};
        EXPECT_EQ(heard.log, expected) << c.dx;
    }
}

TEST_F(PickerTest, TheDiamondGivesLightnessUpAndSaturationAcross)
{
    send(at(kPress, kCx + 34, kCy));
    EXPECT_NEAR(picker->hsl().l, 0.5, 1e-6);
    EXPECT_NEAR(picker->hsl().s, 1, 1e-6);
    send(at(kRelease, kCx + 34, kCy));
    send(at(kPress, kCx, kCy - 34));
    EXPECT_NEAR(picker->hsl().l, 0, 1e-6);
    EXPECT_NEAR(picker->hsl().s, 0.5, 1e-6);
    send(at(kRelease, kCx, kCy - 34));
    // With lightness 0 the colour is black whatever the hue and saturation, so no hue has to be
    // set first.
    EXPECT_EQ(heard.colours.back(), PaintColor(0, 0, 0, 1)) << "the lowest vertex is black";
}

TEST_F(PickerTest, TheRingGivesTheHueOfItsSectorAndAPressOverWhiteThePureHue)
{
    struct Case
    {
        double degrees, hue;
    } const cases[] = {{45, 28.5}, {180, 117}, {195, 154}};
    for (const Case& c : cases) {
        // White has no saturation, so turning its hue alone would change nothing visible. A ring
        // press on it therefore also sets s to 1 and l to 0.5, and white has to be restored for
        // each angle.
        picker->setColor(PaintColor(1, 1, 1, 1));
        send(onRing(kPress, c.degrees));
        EXPECT_NEAR(picker->hsl().h, c.hue, 1e-3) << c.degrees;
        EXPECT_NEAR(picker->hsl().s, 1, 1e-6) << c.degrees;
        EXPECT_NEAR(picker->hsl().l, 0.5, 1e-6) << c.degrees;
        send(onRing(kRelease, c.degrees));
    }
    // A drag after a ring press keeps the saturation and lightness it has.
    picker->setColor(PaintColor(0.6f, 0.4f, 0.4f, 1));
    const float s = picker->hsl().s, l = picker->hsl().l;
    send(onRing(kPress, 90));
    send(onRing(kDrag, 180, 70));
    EXPECT_NEAR(picker->hsl().h, 117, 1e-3) << "a ring drag follows the angle wherever the pointer goes";
    EXPECT_FLOAT_EQ(picker->hsl().s, s);
    EXPECT_FLOAT_EQ(picker->hsl().l, l);
}

TEST_F(PickerTest, ADiamondDragOutsideSnapsToAVertexOrOntoTheEdge)
{
    send(at(kPress, kCx, kCy));
    // (50, 3) is about 3.4 degrees off the axis and snaps to the right vertex, giving s = 1 and l
    // = 0.5. (30, 30) then goes to (17, 17), where l = (17 + 34) / 68 = 0.75.
    send(at(kDrag, kCx + 50, kCy + 3));
    EXPECT_NEAR(picker->hsl().s, 1, 1e-6);
    EXPECT_NEAR(picker->hsl().l, 0.5, 1e-6);
    send(at(kDrag, kCx + 30, kCy + 30));
    EXPECT_NEAR(picker->hsl().s, 1, 1e-6) << "(cx + 17, cy + 17), on the upper right edge";
    EXPECT_NEAR(picker->hsl().l, 0.75, 1e-6);
    // The gesture began in the diamond: a release far away ends it there.
    send(at(kRelease, 500, 500));
    EXPECT_EQ(heard.log.back(), "selected");
}

// The centre has no angle and so no hue. The drag is still taken, but no colour is sent, and the
// gesture goes on: the next drag with an angle reports again.
TEST_F(PickerTest, ARingDragThroughTheCentreSaysNoColour)
{
    send(onRing(kPress, 0));
    heard.log.clear();
    EXPECT_TRUE(send(at(kDrag, kCx, kCy)));
    EXPECT_TRUE(heard.log.empty());
    send(onRing(kDrag, 180));
    ASSERT_EQ(heard.log, std::vector<std::string>{"changing"});
    EXPECT_FALSE(std::isnan(heard.colours.back().r));
}

TEST_F(PickerTest, ThePictureShowsTheColourAtItsOpacityThePureHueInTheDiamondAndTheMarkerOnTheRing)
{
    // The whole cell is the palette; the diamond's mask a small square about
    // the centre; the marker a single white pixel.
    resources.add("color_palette_mask_new.png", solidImage(150, 175, {255, 255, 255, 255}));
    // The square takes in points whose distances in x and y add up to 10 at most, so (73, 85) is
    // inside with 2 + 2 and the corner pixel far outside.
    resources.add("color_palette_diamond_mask_new.png", makeImage(150, 175, [](int x, int y) {
                      return std::abs(x - 75) + std::abs(y - 87) <= 10 ? Rgba{255, 255, 255, 255} : Rgba{};
                  }));
    resources.add("color_palette_hue_indicator_new.png", solidImage(1, 1, {255, 255, 255, 255}));
    // The pictures must be registered before this call, which reads them.
    picker->loadImage();
    picker->setOpacity(50);
    // The colour comes with alpha 1, yet the image keeps the opacity of 50 set just before: the
    // two are held apart. Pixels are premultiplied, so green is 0.5 * 0.5 * 255, about 64, and
    // blue and alpha are about 128.
    picker->setColor(PaintColor(0, 0.5f, 1, 1)); // hue 210
    ilVQMemoryImg* image = picker->paletteImage();
    ASSERT_NE(image, nullptr);
    const Rgba corner = pixelAt(image, 2, 170);
    EXPECT_EQ(corner.r, 0);
    EXPECT_NEAR(corner.g, 64, 1) << "the colour at half opacity";
    EXPECT_NEAR(corner.b, 128, 1);
    EXPECT_NEAR(corner.a, 128, 1);
    const Rgba centre = pixelAt(image, 73, 85);
    EXPECT_EQ(centre, (Rgba{0, 128, 255, 255})) << "the pure hue, opaque";
    // Hue 210 lies in the ring's ninth sector, at 240 + 2/27 of 30 degrees.
    const double a = (240 + 30.0 * 2 / 27) * kPi / 180;
    // Taking off 0.5 turns a point into the index of the pixel whose centre is nearest. The angle
    // is about 242.2 degrees, which gives 75 - 21.4 - 0.5, so 53, and 87 - 40.7 - 0.5, so 46.
    const int mx = int(std::lround(75 + std::cos(a) * 46 - 0.5));
    const int my = int(std::lround(87 + std::sin(a) * 46 - 0.5));
    EXPECT_EQ(pixelAt(image, mx, my), (Rgba{255, 255, 255, 255})) << "the marker below and left of the centre";
}
