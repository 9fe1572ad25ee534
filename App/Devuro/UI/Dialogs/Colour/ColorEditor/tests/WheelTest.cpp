/*
 * Checks the colour wheel at one fixed size, from its geometry through mouse handling to the
 * painted pixels. The fixture shows a 202 by 202 widget with a dull colour, so that a press which
 * sets full saturation or a new lightness is visible in the result. Mouse tests send press, move
 * and release in that order, and the release ends any drag before the next case. The picture test
 * grabs the widget and looks for exact colours near computed points, all measured from the centre
 * (101, 101).
 */
#include <algorithm>
#include <cmath>

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include "TpQtColorWheel.h"
#include "qoColorUtil.h"

namespace {

// The wheel at the size the editor gives it.
struct Wheel : testing::Test {
    Wheel()
    {
        w.resize(202, 202);
        w.show();
        w.setColor(QColor::fromHslF(0.5, 0.4, 0.3));
    }
    void press(QPoint p) { QTest::mousePress(&w, Qt::LeftButton, Qt::NoModifier, p); }
    void move(QPoint p)
    {
        // Built by hand because a drag needs the left button reported as held during the move,
        // which QTest::mouseMove has no argument for.
        QMouseEvent e(QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&w, &e);
    }
    void release(QPoint p) { QTest::mouseRelease(&w, Qt::LeftButton, Qt::NoModifier, p); }

    TpQtColorWheel w;
};

TEST_F(Wheel, GeometryAtTwoHundredAndTwoPixels)
{
    // The ring leaves 12 pixels on each side: 202 - 24 = 178. The inner radius is 89 - 28.5078125
    // = 60.4921875 and the diamond's is 8 less; the calculator holds them as whole pixels.
    EXPECT_DOUBLE_EQ(w.ringDiameter(), 178);
    EXPECT_DOUBLE_EQ(w.outerRadius(), 89);
    EXPECT_DOUBLE_EQ(w.ringWidth(), 28.5078125);
    EXPECT_DOUBLE_EQ(w.innerRadius(), 60.4921875);
    EXPECT_DOUBLE_EQ(w.diamondRadius(), 52.4921875);
    EXPECT_EQ(w.calculator().outerRadius(), 89);
    EXPECT_EQ(w.calculator().innerRadius(), 60);
    EXPECT_EQ(w.calculator().diamondRadius(), 52);
    EXPECT_EQ(w.calculator().center(), QPoint(101, 101));
    // One point every 60 degrees on the outer radius: at 60 degrees x is 101 + 44.5 and y is 101 -
    // 77.08, giving (146, 24). At 120 and 240 degrees x falls on the half, 56.5, and the list pins
    // the side each one lands on, 57 and 56.
    const std::vector<QPoint> expected{{190, 101}, {146, 24}, {57, 24}, {12, 101}, {56, 178}, {146, 178}};
    EXPECT_EQ(w.calculator().snapPoints(), expected);
    EXPECT_EQ(w.sizeHint(), QSize(202, 202));
}

TEST_F(Wheel, PressesOnTheRingEdgesChangeNothingAndJustInsideStartsAHueDrag)
{
    QSignalSpy changed(&w, &TpQtColorWheel::colorChanged);
    QSignalSpy pressed(&w, &TpQtColorWheel::wheelPressed);
    struct Case {
        const char* name;
        QPoint at;
        bool starts;
    } cases[] = {{"on the outer radius", {101, 101 - 89}, false},
                 {"on the inner radius", {101, 101 - 60}, false},
                 {"just inside the outer radius", {101, 101 - 88}, true}};
    for (const Case& c : cases) {
        changed.clear();
        pressed.clear();
        press(c.at);
        EXPECT_EQ(pressed.count(), c.starts ? 1 : 0) << c.name;
        EXPECT_EQ(w.isDragging(), c.starts) << c.name;
        release(c.at);
    }
}

TEST_F(Wheel, ASnapPressGivesThePureHueAndNoDragAndAHueDragSnapsWithinTwelvePixels)
{
    QSignalSpy changed(&w, &TpQtColorWheel::colorChanged);
    // The snap point lies on the ring's edge: a press just outside takes it.
    press(QPoint(192, 101));
    ASSERT_EQ(changed.count(), 1);
    const QColor red = changed.takeFirst().at(0).value<QColor>().toRgb();
    EXPECT_EQ(red, QColor(255, 0, 0));
    // The fixture's colour had saturation 40 and lightness 30, so the snap press replaces all
    // three values.
    EXPECT_EQ(w.saturation(), 100);
    EXPECT_EQ(w.lightness(), 50);
    EXPECT_FALSE(w.isDragging());
    // This point is 71 pixels from the centre, on the ring, so a running drag would have changed
    // the hue.
    move(QPoint(101, 30));
    EXPECT_EQ(changed.count(), 0);
    release(QPoint(101, 30));

    // A hue drag from the top of the ring, passing 10 pixels from the
    // snap point at 60 degrees, just outside the ring.
    press(QPoint(101, 101 - 75));
    ASSERT_TRUE(w.isDragging());
    // The offset (6, -8) is 10 pixels long. The point itself stands at about 59 degrees, so the
    // expected 60 comes from the snap.
    const QPoint near = QPoint(146, 24) + QPoint(6, -8);
    move(near);
    EXPECT_EQ(w.hue(), int(qoColorUtil::getHueFromAngle(M_PI / 3) + 0.5));
    release(near);
}

TEST_F(Wheel, TheDiamondsCornersAndEdges)
{
    // The edge is where the horizontal and vertical distances from the centre add up to 52. (121,
    // 68) gives 20 + 33 = 53 and is pulled in to 52; (121, 70) gives 51 and is pushed out. A sum
    // of 50 is left alone on an edge but still taken at a corner.
    struct Case {
        const char* name;
        QPoint at;
        QPoint lands;
    } cases[] = {
        {"the top corner", {101, 49}, {101, 49}},
        {"the bottom corner", {101, 153}, {101, 153}},
        {"two pixels below the top corner", {101, 51}, {101, 49}},
        {"outside the diamond, onto its edge", {121, 68}, {120, 68}},
        {"one pixel inside an edge, onto it", {121, 70}, {121, 69}},
        {"two pixels inside an edge is left", {121, 71}, {121, 71}},
    };
    for (const Case& c : cases) {
        QPoint p = c.at;
        w.calculator().adjustSatLumIndicatorPos(p);
        EXPECT_EQ(p, c.lands) << c.name;
    }
    QSignalSpy changed(&w, &TpQtColorWheel::colorChanged);
    press(QPoint(101, 49));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).value<QColor>().toRgb(), QColor(255, 255, 255));
    // The press on the diamond began a drag, so the move alone gives the bottom corner's black.
    move(QPoint(101, 153));
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.takeFirst().at(0).value<QColor>().toRgb(), QColor(0, 0, 0));
    release(QPoint(101, 153));
}

TEST_F(Wheel, AGreyKeepsTheWheelsLastHue)
{
    w.setColor(QColor::fromHslF(120 / 360.0, 1, 0.5));
    // Grey has no hue of its own; losing the old one would make the hue indicator jump.
    w.setColor(QColor(128, 128, 128));
    EXPECT_EQ(w.hue(), 120);
    EXPECT_EQ(w.saturation(), 0);
}

QImage grab(TpQtColorWheel& w)
{
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool hasColourNear(const QImage& image, QPoint p, const QColor& colour)
{
    // Allows two pixels of drift each way but asks for the exact colour, so a blended edge pixel
    // does not count.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (QColor(image.pixel(p + QPoint(dx, dy))) == colour)
                return true;
    return false;
}

// Whether the box holds a near-black pixel: the indicator's outline; the
// ring's hues and rims are all lighter.
bool hasDark(const QImage& image, const QRect& box)
{
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x) {
            const QColor c(image.pixel(x, y));
            // The largest channel is tested, so a pure blue, dark in two channels, is not taken
            // for black.
            if (std::max({c.red(), c.green(), c.blue()}) < 60)
                return true;
        }
    return false;
}

TEST_F(Wheel, PicturesShowTicksTheJitterArcAndNoIndicatorForTheTransparentColour)
{
    w.setColor(QColor(255, 0, 0));
    const QImage plain = grab(w);
    // Ticks at R + 6 along each snap angle.
    for (double a : w.calculator().snapAngles()) {
        // 95 is the outer radius 89 plus 6; the sine is subtracted below because y grows downwards
        // in the image.
        const int x = 101 + int(std::round(95 * std::cos(a))) - 1;
        const int y = 101 - int(std::round(95 * std::sin(a))) - 1;
        EXPECT_EQ(QColor(plain.pixel(x, y)), QColor(173, 173, 173)) << a;
    }
    // Hue jitter 90 about the indicator at 0 degrees: an arc over the right
    // half of the ellipse in (10, 10, 182, 182), through its top and bottom.
    w.setHueRandom(90);
    const QImage jitter = grab(w);
    const QColor blue(24, 141, 251);
    EXPECT_TRUE(hasColourNear(jitter, QPoint(101, 10), blue));
    EXPECT_TRUE(hasColourNear(jitter, QPoint(101, 191), blue));
    EXPECT_TRUE(hasColourNear(jitter, QPoint(192, 101), blue));
    EXPECT_FALSE(hasColourNear(jitter, QPoint(10, 101), blue));
    // The hue indicator rings about (101 + 75, 101) go with alpha 0.
    w.setHueRandom(0);
    const QRect indicator(QPoint(176 - 6, 101 - 6), QPoint(176 + 5, 101 + 5));
    EXPECT_TRUE(hasDark(plain, indicator));
    w.setColor(QColor(0, 0, 0, 0));
    EXPECT_FALSE(hasDark(grab(w), indicator));
}

} // namespace
