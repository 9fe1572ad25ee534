/*
 * Checks symmetry at three levels: the stored settings, the arithmetic that places each copy of a
 * stamp, and whole strokes drawn through a SymmetryStrokeRenderer. The interpolator tests ask for
 * copies directly and compare their coordinates. The fixture tests set the parameters, run begin,
 * samples and end on a 200 x 200 canvas, and then look at alpha values and reported boxes. Rows
 * grow downwards, so a positive angle turns a copy towards larger y.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "FakeHost.h"
#include "StampRenderer.h"
#include "Symmetry.h"
#include "SymmetryStrokeInterpolator.h"
#include "SymmetryStrokeRenderer.h"
#include "ilVQMemoryImg.h"

namespace {

using npc::DrawStampParams;
using npc::SymmetryStrokeInterpolator;
using npc::SymmetryStrokeRenderer;

DrawStampParams stampAt(float x, float y, float rotation = 0)
{
    return DrawStampParams{x, y, 4, 1, 1, rotation, 1, 1};
}

TEST(Symmetry, SettingsKeepTheirValues)
{
    Symmetry s;
    EXPECT_EQ(s.getRadialSections(), 1);
    // The default orientation is a quarter turn, pi / 2 in radians.
    EXPECT_NEAR(s.getOrientation(), 1.5707964f, 1e-6);
    s.setXSymmetry(true);
    s.setRadialSymmetry(true);
    EXPECT_TRUE(s.getXSymmetry());
    // The flags are independent: switching on X and radial symmetry must leave Y and kaleidoscope
    // off.
    EXPECT_FALSE(s.getYSymmetry());
    EXPECT_TRUE(s.getRadialSymmetry());
    EXPECT_FALSE(s.getKaleidoSymmetry());
    s.setXSymmetry(false);
    EXPECT_FALSE(s.getXSymmetry());
    s.setSymmetryCenter(qoLinear::Point2Flt(3.0f, 4.0f));
    EXPECT_FLOAT_EQ(s.getSymmetryCenter().y, 4.0f);
}

TEST(Symmetry, SectionCounts)
{
    struct Case
    {
        npc::SymmetryType type;
        unsigned int in, out;
    };
    // An odd mirror count is rounded down, so 5 becomes 4, because each turned copy needs a
    // mirrored partner. Radial symmetry keeps odd counts, and both types raise anything below 2 to
    // 2.
    const Case cases[] = {{npc::eSymmetryMirror, 5, 4}, {npc::eSymmetryMirror, 1, 2}, {npc::eSymmetryMirror, 0, 2},
                          {npc::eSymmetryRadial, 3, 3}, {npc::eSymmetryRadial, 1, 2}};
    for (const Case& c : cases) {
        // A null template is allowed here, as the section count needs no image.
        SymmetryStrokeRenderer r(nullptr);
        r.setSymmetryParameters(c.type, c.in, 0, 0, 1, 0, false);
        EXPECT_EQ(r.sections(), c.out) << c.type << " " << c.in;
    }
}

TEST(Symmetry, CopiesOfAStamp)
{
    struct Expected
    {
        float x, y, rotation, stretch;
    };
    {
        // Six sections turn by 60 degrees each. The stamp lies 50 to the right of the centre, so
        // copy 1 lands at 100 + 50 * 0.5 = 125 and 100 + 50 * 0.866 = 143.30, and its rotation
        // grows from 10 to 70.
        SymmetryStrokeInterpolator radial(npc::eSymmetryRadial, 6, 100, 100, 1, 0, false);
        const Expected e[] = {{150, 100, 10, 1},     {125, 143.30f, 70, 1}, {75, 143.30f, 130, 1},
                              {50, 100, 190, 1},     {75, 56.70f, 250, 1},  {125, 56.70f, 310, 1}};
        for (unsigned k = 0; k < 6; ++k) {
            const DrawStampParams c = radial.copy(stampAt(150, 100, 10), k);
            EXPECT_NEAR(c.x, e[k].x, 0.01) << "radial copy " << k;
            EXPECT_NEAR(c.y, e[k].y, 0.01) << "radial copy " << k;
            EXPECT_NEAR(c.rotation, e[k].rotation, 1e-3) << "radial copy " << k;
        }
    }
    {
        // The axis (1, 0) is a horizontal line through the centre, so y = 90 becomes 110 while x
        // stays. The mirrored rotation is 180 - 30 = 150, and stretch -1 marks the stamp itself as
        // flipped.
        SymmetryStrokeInterpolator mirror(npc::eSymmetryMirror, 2, 100, 100, 1, 0, false);
        const DrawStampParams a = mirror.copy(stampAt(120, 90, 30), 0), b = mirror.copy(stampAt(120, 90, 30), 1);
        EXPECT_NEAR(a.x, 120, 1e-4);
        EXPECT_NEAR(a.y, 90, 1e-4);
        EXPECT_NEAR(b.x, 120, 1e-4);
        EXPECT_NEAR(b.y, 110, 1e-4);
        EXPECT_NEAR(b.rotation, 150, 1e-4);
        EXPECT_EQ(b.stretch, -1);
        // With the axis (0, 1) the mirror line is vertical, so x = 120 becomes 80 and y stays.
        SymmetryStrokeInterpolator vertical(npc::eSymmetryMirror, 2, 100, 100, 0, 1, false);
        const DrawStampParams v = vertical.copy(stampAt(120, 90), 1);
        EXPECT_NEAR(v.x, 80, 1e-4);
        EXPECT_NEAR(v.y, 90, 1e-4);
    }
}

// Mirror symmetry with 2n sections is the kaleidoscope: n turns, each also
// mirrored; a slice filter hands out only its copy of each stamp.
TEST(Symmetry, KaleidoscopeAndSliceFilter)
{
    // The stamp lies on the mirror axis, so reflecting it does not move it. Copies 2 and 3 both
    // land at about (-5, 8.66), and their stretch alone tells them apart.
    SymmetryStrokeInterpolator k(npc::eSymmetryMirror, 6, 0, 0, 1, 0, false);
    const DrawStampParams s = stampAt(10, 0, 0);
    struct Expected
    {
        float x, y, stretch;
    };
    // Slices of 60 degrees: copies 1, 3 and 5 reflect across the x axis, then
    // turn by 0, 120 and 240 degrees; copies 2 and 4 turn by 120 and 240.
    const float c = std::cos(2.0943951f), sn = std::sin(2.0943951f);
    const Expected e[] = {{10, 0, 1},           {10, 0, -1},          {10 * c, 10 * sn, 1},
                          {10 * c, 10 * sn, -1}, {10 * c, -10 * sn, 1}, {10 * c, -10 * sn, -1}};
    for (unsigned i = 0; i < 6; ++i) {
        const DrawStampParams out = k.copy(s, i);
        EXPECT_NEAR(out.x, e[i].x, 1e-3) << "copy " << i;
        EXPECT_NEAR(out.y, e[i].y, 1e-3) << "copy " << i;
        EXPECT_EQ(out.stretch, e[i].stretch) << "copy " << i;
    }

    StrokeParameters params;
    SymmetryStrokeInterpolator all(npc::eSymmetryRadial, 4, 0, 0, 1, 0, false);
    SymmetryStrokeInterpolator one(npc::eSymmetryRadial, 4, 0, 0, 1, 0, false);
    // Lets through the copy with index 2, which for four sections is the half turn.
    one.setSliceFilter(2);
    std::vector<DrawStampParams> a, b;
    for (SymmetryStrokeInterpolator* it : {&all, &one}) {
        it->init(&params);
        for (float x = 10; x <= 40; x += 5) {
            DrawStampParams p = stampAt(x, 1);
            it->addGuidePointParams(p);
            DrawStampParams q;
            // One guide point can yield no stamp or several, so the interpolator is drained after
            // each one.
            while (it->getInterpolatedPointParams(q))
                (it == &all ? a : b).push_back(q);
        }
    }
    ASSERT_FALSE(b.empty());
    // The unfiltered run hands out copies 0 to 3 of a stamp before it moves to the next stamp.
    // Stamp i of the filtered run therefore matches entry 4 * i + 2, and the size check keeps that
    // index in range.
    ASSERT_EQ(a.size(), 4 * b.size());
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_NEAR(b[i].x, a[4 * i + 2].x, 1e-4) << i;
        EXPECT_NEAR(b[i].y, a[4 * i + 2].y, 1e-4) << i;
    }
}

// Strokes through a symmetry renderer into a flat target.
class SymmetryStroke : public ::testing::Test
{
protected:
    void SetUp() override
    {
        target = qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(200, 200, 1, 4), ilUChar, ilInterleaved));
        auto templ = std::make_shared<npc::StrokeRenderer>(target, nullptr);
        renderer = std::make_shared<SymmetryStrokeRenderer>(templ);
        brush.color = PaintColor(0, 0, 1, 1);
        brush.profile.type = BrushProfile::eSharp;
        brush.minRadius = brush.maxRadius = 4;
        brush.minOpacity = brush.maxOpacity = 1;
        renderer->setParameters(&stroke, &brush);
    }

    // Reads the fourth byte of a pixel. The row width of 200 repeats the size chosen in SetUp, so
    // both have to change together.
    uint32_t alphaAt(int x, int y) const { return target->getData()[4 * (size_t(y) * 200 + size_t(x)) + 3]; }

    // Adds samples 2 apart with both ends included, 11 of them for 140 to 160. The caller must
    // begin and end the stroke.
    void drawLine(float x0, float x1, float y)
    {
        for (float x = x0; x <= x1; x += 2)
            renderer->addStrokePoint(stampAt(x, y));
    }

    FakeHost host;
    qo::Reference<ilVQMemoryImg> target;
    std::shared_ptr<SymmetryStrokeRenderer> renderer;
    BrushParameters brush;
    StrokeParameters stroke;
};

TEST_F(SymmetryStroke, TheTemplateTakesTheStampRendererAndEachStrokeAClone)
{
    auto stamps = std::make_shared<npc::StampRenderer>(target, nullptr);
    EXPECT_TRUE(renderer->setStampRenderer(stamps));
    EXPECT_EQ(renderer->getStampRenderer(), stamps);
    renderer->setSymmetryParameters(npc::eSymmetryRadial, 3, 100, 100, 1, 0, false);
    renderer->begin(false);
    // One entry in spite of three sections, because a single renderer draws all the copies.
    ASSERT_EQ(renderer->slices().size(), 1u);
    // Holding this reference keeps the first clone alive past its stroke, so a later clone cannot
    // get the same address and the comparison below stays meaningful.
    const std::shared_ptr<npc::StrokeRenderer> first = renderer->slices().front();
    // The clone shares the template's stamp renderer instead of making its own.
    EXPECT_EQ(first->getStampRenderer(), stamps);
    renderer->end();
    renderer->begin(false);
    EXPECT_NE(renderer->slices().front(), first) << "a fresh clone per stroke";
    renderer->end();
}

TEST_F(SymmetryStroke, EachCopyIsDrawnAndReported)
{
    std::vector<ilTile> reports;
    // Set before begin: kept for the stroke's renderer.
    renderer->setOnDirtyRegionCallback([&](const ilTile& t) { reports.push_back(t); });
    renderer->setSymmetryParameters(npc::eSymmetryRadial, 4, 100, 100, 1, 0, false);
    renderer->begin(false);
    drawLine(140, 160, 100);
    renderer->end();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.size() % 4, 0u) << "four reports per stamp";
    // The line runs 40 to 60 right of the centre. Quarter turns take (145, 100) to (100, 145),
    // (55, 100) and (100, 55), while (130, 130) lies between the arms.
    EXPECT_GT(alphaAt(145, 100), 0u);
    EXPECT_GT(alphaAt(100, 145), 0u);
    EXPECT_GT(alphaAt(55, 100), 0u);
    EXPECT_GT(alphaAt(100, 55), 0u);
    EXPECT_EQ(alphaAt(130, 130), 0u);
}

TEST_F(SymmetryStroke, StopAtCentreKeepsTheStartingSlice)
{
    // Mirror across the horizontal axis: slice 0 is below the centre line in
    // image rows (angles 0 .. pi), slice 1 above.
    renderer->setSymmetryParameters(npc::eSymmetryMirror, 2, 100, 100, 1, 0, true);
    renderer->begin(false);
    // The pen goes from (150, 120) to (170, 80) and leaves its starting slice at (160, 100), when
    // t is 10.
    for (float t = 0; t <= 20; t += 1)
        renderer->addStrokePoint(stampAt(150 + t, 120 - 2 * t));
    // Still outside the slice at first, this part crosses back over y = 100 and continues to y =
    // 130.
    for (float y = 80; y <= 130; y += 2)
        renderer->addStrokePoint(stampAt(180, y));
    renderer->end();
    EXPECT_GT(alphaAt(155, 110), 0u);
    EXPECT_GT(alphaAt(155, 90), 0u) << "its mirror image";
    // The pen passed here at t = 16, after crossing the centre line, so neither this stamp nor its
    // reflection at y = 112 may appear.
    EXPECT_EQ(alphaAt(166, 88), 0u) << "nothing outside the starting slice";
    EXPECT_EQ(alphaAt(166, 112), 0u) << "nor its mirror image";
    EXPECT_GT(alphaAt(180, 120), 0u) << "drawing resumes inside the slice";
}

// Ink bleed runs once, in the stroke's renderer, and is mirrored like every
// other stamp.
TEST_F(SymmetryStroke, InkBleedIsMirrored)
{
    stroke.useStrokeTimer = true;
    renderer->setParameters(&stroke, &brush);
    renderer->setSymmetryParameters(npc::eSymmetryMirror, 2, 100, 100, 1, 0, false);
    renderer->begin(false);
    renderer->addStrokePoint(stampAt(40, 150));
    renderer->addStrokePoint(stampAt(44, 150));
    // Two copies but one timer: the bleed belongs to the stroke's renderer and is multiplied later
    // by its interpolator.
    EXPECT_EQ(host.runningTimerCount(), 1) << "one bleed timer";
    EXPECT_EQ(alphaAt(60, 150), 0u);
    std::vector<ilTile> reports;
    // Set in the middle of the stroke, so the stamps already drawn are not counted. The renderer
    // has to pass the callback on to the clone that is running.
    renderer->setOnDirtyRegionCallback([&](const ilTile& t) { reports.push_back(t); });
    // The 40 ms wait plus one 10 ms interval gives exactly one bleed stamp.
    host.advance(40 + 10);
    EXPECT_EQ(reports.size(), 2u) << "the bleed stamp and its mirror";
    ASSERT_EQ(reports.size(), 2u);
    // The pen rests at y = 150, so the first box lies below the axis at y = 100 and its mirror,
    // around y = 50, ends above it.
    EXPECT_GT(reports[0].y, 100);
    EXPECT_LT(reports[1].y + reports[1].ny, 100);
    renderer->end();
    EXPECT_EQ(host.runningTimerCount(), 0);
}

} // namespace
