#include <gtest/gtest.h>

#include <QWidget>

#include "PaneQtTestSupport.h"
#include "qoUICocoaUtil.h"
#include "qoUIColor.h"

namespace {

using qoUI::Rectangle;

// The flip for a primary screen and for screens above and left of it, given
// to the pure conversion: rectangles and points go there and back unchanged,
// and land where the screens' own geometry says.
TEST(CocoaUtilTest, TheFlipRoundTripsOnEveryScreen)
{
    const QRect primary(0, 0, 1600, 1000);
    struct Case
    {
        const char* name;
        QRect qt;         // on some screen, in Qt's space
        Rectangle toolkit; // the same, y up from the primary's bottom
    } cases[] = {
        {"the primary's top-left corner", QRect(0, 0, 100, 50), Rectangle(0, 950, 100, 50)},
        {"the primary's bottom row", QRect(10, 990, 20, 10), Rectangle(10, 0, 20, 10)},
        {"a screen above the primary", QRect(0, -900, 300, 200), Rectangle(0, 1700, 300, 200)},
        {"a screen left of the primary", QRect(-1280, 100, 400, 300), Rectangle(-1280, 600, 400, 300)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qoUICocoaUtil::fromQtRect(c.qt, primary), c.toolkit) << c.name;
        EXPECT_EQ(qoUICocoaUtil::toQtRect(c.toolkit, primary), c.qt) << c.name;
        const QPointF corner = c.qt.topLeft();
        const qoLinear::Point2 up = qoUICocoaUtil::fromQtPoint(corner, primary);
        EXPECT_EQ(up, qoLinear::Point2(c.toolkit.x(), c.toolkit.y() + c.toolkit.height())) << c.name;
        EXPECT_EQ(qoUICocoaUtil::toQtPoint(up, primary), corner) << c.name;
    }
    // A primary screen that does not start at the top.
    EXPECT_EQ(qoUICocoaUtil::fromQtRect(QRect(0, 100, 10, 10), QRect(0, 100, 800, 600)), Rectangle(0, 590, 10, 10));
}

TEST(CocoaUtilTest, RectanglesRoundHalvesUp)
{
    EXPECT_EQ(qoUICocoaUtil::toRectangle(Rectangle(0.4, 0.5, 10.49, 10.5)), QRect(0, 1, 10, 11));
    EXPECT_EQ(qoUICocoaUtil::toRectangle(Rectangle(-100.5, -0.6, 1, 1)), QRect(-100, -1, 1, 1))
        << "left of and below the origin too";
    EXPECT_EQ(qoUICocoaUtil::toRectangle(QRectF(0.1, 2, 3.25, 4)), Rectangle(0.1f, 2, 3.25, 4));
}

TEST(CocoaUtilTest, AWindowOnNoScreenHasNoScreenFrame)
{
    QWidget far;
    far.setGeometry(-100000, -100000, 50, 50);
    Rectangle frame(1, 2, 3, 4);
    qoUICocoaUtil::screenFrame(&far, frame);
    EXPECT_EQ(frame, Rectangle(0, 0, 0, 0));
    frame = Rectangle(1, 2, 3, 4);
    qoUICocoaUtil::workScreenFrame(nullptr, frame);
    EXPECT_EQ(frame, Rectangle(0, 0, 0, 0));
}

TEST(CocoaUtilTest, ColoursAreHeldToBytes)
{
    EXPECT_EQ(qoUICocoaUtil::toNSColor(nullptr), QColor(0, 0, 0, 255));
    EXPECT_EQ(qoUICocoaUtil::toNSColor(qoUI::Color::fromRGBA(300, -1, 7, 128).get()), QColor(255, 0, 7, 128));
}

} // namespace
