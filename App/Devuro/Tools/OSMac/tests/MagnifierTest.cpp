// The colour windows' magnifier picture at both view scales and its window.

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QPixmap>

#include "TpQColorPickerWidget.h"
#include "TpQMagnifierBitmap.h"

namespace {

// The second point read lies 50 points above the centre, inside the radius of 60, so it shows that
// the sample reaches near the rim and not just the middle. At view scale 2 that is row 136 - 100 =
// 36.
TEST(MagnifierBitmap, TheSampleFillsTheCircleAtEitherViewScale)
{
    QPixmap sample(136, 136);
    sample.fill(QColor(10, 200, 30));
    TpQMagnifierBitmap bitmap;
    bitmap.setPixmap(sample);
    for (double viewScale : {1.0, 2.0}) {
        SCOPED_TRACE(viewScale);
        const QPixmap picture = bitmap.generate(136, 60.0, 1.0, viewScale);
        const int side = int(136 * viewScale);
        ASSERT_EQ(picture.size(), QSize(side, side));
        EXPECT_EQ(picture.devicePixelRatio(), viewScale) << "it measures 136 points";
        const QImage image = picture.toImage();
        EXPECT_EQ(image.pixel(side / 2, side / 2), qRgb(10, 200, 30));
        EXPECT_EQ(image.pixel(side / 2, int(side / 2 - 50 * viewScale)), qRgb(10, 200, 30));
        EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << "outside the circle";
    }
}

// The point 61 above the centre is just outside the radius of 60, so whatever is opaque there
// comes from the frame and not from the black disc.
TEST(MagnifierBitmap, WithoutASampleTheCircleIsBlackInsideTheFrame)
{
    const QImage image = TpQMagnifierBitmap().generate(136, 60.0, 1.0, 1.0).toImage();
    EXPECT_EQ(image.pixel(68, 68), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(68, 68 - 50), qRgb(0, 0, 0));
    EXPECT_NE(qAlpha(image.pixel(68, 68 - 61)), 0) << "the frame at the rim";
    EXPECT_EQ(qAlpha(image.pixel(2, 2)), 0) << "outside the circle";
}

// Radii here are in pixels at view scale 2, where the circle ends at 60 * 2 = 120: 116 is still
// sample, 124 is frame, and 134 is past the frame though still inside the picture, whose half side
// is 136.
TEST(MagnifierBitmap, AtPixelRatioTwoTheCircleHasRadius120InsideTheLargeFrame)
{
    QPixmap sample(136, 136);
    sample.fill(QColor(200, 30, 10));
    TpQMagnifierBitmap bitmap;
    bitmap.setPixmap(sample);
    // Drawing at scale 1 first leaves the small frame kept in the same object, so the second call
    // has to replace it and not reuse it.
    const QImage small = bitmap.generate(136, 60.0, 1.0, 1.0).toImage();
    ASSERT_EQ(small.size(), QSize(136, 136));
    const QImage image = bitmap.generate(136, 60.0, 1.0, 2.0).toImage();
    ASSERT_EQ(image.size(), QSize(272, 272));
    struct Case {
        const char* name;
        int radius;
        QRgb expected;
        bool opaque;
    } cases[] = {{"inside the circle", 116, qRgb(200, 30, 10), true},
                 {"on the frame's dark rim", 124, qRgb(0x2A, 0x2E, 0x35), true},
                 {"beyond the frame", 134, 0, false}};
    for (const Case& c : cases) {
        const QRgb pixel = image.pixel(136, 136 - c.radius);
        // Where nothing is drawn only the alpha counts; the colour of a fully transparent pixel
        // has no meaning.
        if (c.opaque)
            EXPECT_EQ(QColor(pixel).name(), QColor(c.expected).name()) << c.name;
        else
            EXPECT_EQ(qAlpha(pixel), 0) << c.name;
    }
}

// Mouse events have to pass through, because the widget sits right under the cursor and would
// otherwise catch the pen itself. Half of 136 is 68, the offset checked at the end.
TEST(ColorPickerWidget, ShowsItsPictureAndLetsThePenThrough)
{
    TpQColorPickerWidget widget(nullptr, nullptr);
    widget.setFixedSize(136, 136);
    EXPECT_TRUE(widget.testAttribute(Qt::WA_TransparentForMouseEvents));
    QPixmap picture(136, 136);
    picture.fill(Qt::red);
    widget.update(picture);
    EXPECT_EQ(widget.picture().toImage().pixel(5, 5), qRgb(255, 0, 0));
    widget.moveSelf();
    EXPECT_EQ(widget.pos(), QCursor::pos() - QPoint(68, 68)) << "centred on the cursor";
}

// The window follows the cursor by whole-pixel halves and asks the window
// system for no move while the cursor stays (a move marks the window moved).
TEST(ColorPickerWidget, FollowsTheCursorAndStaysWhileItDoes)
{
    TpQColorPickerWidget widget(nullptr, nullptr);
    // The odd width shows that the half is cut to a whole number: 137 / 2 is 68, so a cursor at x
    // = 300 puts the window at 232, the same offset as for the even height, 200 - 68 = 132.
    widget.setFixedSize(137, 136);
    EXPECT_EQ(widget.cursor().shape(), Qt::BlankCursor);
    struct Step {
        QPoint cursor;
        QPoint expected;
        bool moves;
    };
    // Each position comes twice: the first visit must move the window, the second must leave it
    // alone.
    const Step steps[] = {
        {{300, 200}, {232, 132}, true},
        {{300, 200}, {232, 132}, false},
        {{301, 200}, {233, 132}, true},
        {{301, 200}, {233, 132}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.cursor.x());
        QCursor::setPos(step.cursor);
        // Some platforms ignore a request to place the cursor; stopping here keeps that from
        // looking like an error of the widget.
        ASSERT_EQ(QCursor::pos(), step.cursor);
        // Cleared before each step, as Qt sets it on a move and does not take it back by itself.
        widget.setAttribute(Qt::WA_Moved, false);
        widget.moveSelf();
        EXPECT_EQ(widget.pos(), step.expected);
        EXPECT_EQ(widget.testAttribute(Qt::WA_Moved), step.moves);
    }
}

} // namespace
