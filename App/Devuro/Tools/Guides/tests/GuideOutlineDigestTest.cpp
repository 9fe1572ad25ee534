// The guides' drawn outlines, pixel for pixel: a digest of each picture the
// engine paints for the ellipse's and the French curve's drag steps, the
// ruler's line with its dots and a two-point line, drawn one after another
// in pictures of different sizes and again, and into a picture that showed
// another line, so that nothing one drawing leaves behind shows in the next
// and a small picture comes out the same after larger ones; a turned guide's
// drag step comes out the same after a drawing in full made ready for turns.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>

#include "TpBSplineCurveDefinition.h"
#include "TpCurveRenderer.h"
#include "TpEllipseDefinition.h"
#include "TpEllipseRenderer.h"
#include "TpFrenchCurveTemplates.h"
#include "TpGuideOutline.h"
#include "TpRulerLine.h"
#include "UndoCanvas.h"
#include "agSetup.h"
#include "ilVQMemoryImg.h"

namespace {

using Point = TpGuideOutline::Point;

// FNV-1a over the size and the bytes.
uint64_t digest(ilVQMemoryImg* picture)
{
    uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](unsigned char byte) {
        h ^= byte;
        h *= 1099511628211ull;
    };
    for (int side : {picture->getWidth(), picture->getHeight()})
        for (int shift = 0; shift < 32; shift += 8)
            mix(static_cast<unsigned char>(unsigned(side) >> shift));
    const unsigned char* bytes = picture->getData();
    for (size_t i = 0, n = size_t(picture->getWidth()) * size_t(picture->getHeight()) * 4; i < n; ++i)
        mix(bytes[i]);
    return h;
}

// A line from beyond the left edge of a 300 x 200 picture to beyond its
// right one.
qo::Reference<ilVQMemoryImg> offEdges()
{
    qo::Reference<ilVQMemoryImg> picture = TpGuideOutline::newPicture(300, 200);
    const TpGuideOutline::Points ends{Point(-40.5f, 60.25f), Point(350.75f, 180.5f)};
    if (!TpGuideOutline::drawPoints(picture.get(), ends, ends, false, false, true))
        return nullptr;
    return picture;
}

// Into picture, or a new one; what picture showed before is gone.
qo::Reference<ilVQMemoryImg> line(const Point& a, const Point& b, bool withDots,
                                  qo::Reference<ilVQMemoryImg> picture = nullptr)
{
    if (!picture)
        picture = TpGuideOutline::newPicture(1920, 1200);
    const TpGuideOutline::Points ends{a, b};
    const TpGuideOutline::Points dots{a, b, Point((a.x + b.x) / 2, (a.y + b.y) / 2)};
    if (!TpGuideOutline::drawPoints(picture.get(), ends, ends, false, false, withDots, withDots ? &dots : nullptr))
        return nullptr;
    return picture;
}

} // namespace

TEST(GuideOutline, DrawnOutlinesKeepTheirPixels)
{
    UndoCanvas canvas(1920, 1200);
    ag_init();
    TpEllipseDefinition ellipse;
    ellipse.init();
    ellipse.onScale(2.5f);
    ellipse.calculateDragHandlePosition();
    TpEllipseRenderer ellipseRenderer(ellipse);
    ellipseRenderer.setFastMode(true);

    TpFrenchCurve2DataProvider template2;
    TpBSplineCurveDefinition curve;
    curve.setDataProvider(&template2);
    curve.setScale(24);
    TpCurveRenderer curveRenderer(curve);
    curveRenderer.setFastMode(true);

    // The ellipse's picture at a turn, in fast mode (a drag step) or in full.
    const auto ellipseAt = [&](float degrees, bool fast) {
        ellipse.setRotation(degrees);
        ellipse.calculateDragHandlePosition();
        ellipseRenderer.setFastMode(fast);
        return ellipseRenderer.render();
    };

    TpGuideOutline::Points ruler;
    TpRulerLine::ends(TpRulerLine::Point(960, 600), 0.4f, 1920, 1200, ruler);

    struct Case
    {
        const char* name;
        std::function<qo::Reference<ilVQMemoryImg>()> draw;
        uint64_t digest;
    };
    const Case cases[] = {
        {"a line past a small picture's edges", offEdges, 0xb5ea65ff52458722ull},
        {"ellipse drag step", [&] { return ellipseRenderer.render(); }, 0xcb2bfae7056fe4d7ull},
        {"French curve drag step", [&] { return curveRenderer.render(); }, 0x577bb62a08b9bf02ull},
        {"ruler line with dots", [&] { return line(ruler[0], ruler[1], true); }, 0x446f0ee29ffff030ull},
        {"two-point line", [&] { return line(Point(300, 900), Point(1500, 200), false); }, 0xf8d6bfe34107a795ull},
        {"two-point line over the ruler's line",
         [&] { return line(Point(300, 900), Point(1500, 200), false, line(ruler[0], ruler[1], true)); },
         0xf8d6bfe34107a795ull},
        {"ruler line again", [&] { return line(ruler[0], ruler[1], true); }, 0x446f0ee29ffff030ull},
        {"ellipse again", [&] { return ellipseRenderer.render(); }, 0xcb2bfae7056fe4d7ull},
        {"French curve again", [&] { return curveRenderer.render(); }, 0x577bb62a08b9bf02ull},
        {"ellipse turned by 40 degrees", [&] { return ellipseAt(40, true); }, 0xe052199e54f497ceull},
        {"the turned ellipse drawn in full, then its drag step",
         [&] {
             ellipseAt(40, false);
             return ellipseAt(40, true);
         },
         0xe052199e54f497ceull},
        {"French curve turned, drawn in full, then its drag step",
         [&] {
             curve.setRotate(0.7f);
             curveRenderer.setFastMode(false);
             curveRenderer.render();
             curveRenderer.setFastMode(true);
             return curveRenderer.render();
         },
         0x9e9fda4d07fb1044ull},
        {"ellipse upright after its turn", [&] { return ellipseAt(0, true); }, 0xcb2bfae7056fe4d7ull},
        {"the line past the edges again", offEdges, 0xb5ea65ff52458722ull},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qo::Reference<ilVQMemoryImg> picture = c.draw();
        ASSERT_TRUE(picture);
        EXPECT_EQ(digest(picture.get()), c.digest) << std::hex << digest(picture.get());
    }
}
