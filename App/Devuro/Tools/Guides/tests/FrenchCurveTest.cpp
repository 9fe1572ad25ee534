// The French-curve guide: the three templates as splines, scaling and
// turning with their skip thresholds and the smallest size, flips, the
// template switch keeping the shown height, snapping to the outline, the
// stroke curve handed out, the pictures, and the tool's handles, switch,
// close, resets and its look while a stroke is drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GuideRig.h"
#include "TpActionTypes.h"
#include "TpBSplineCurveDefinition.h"
#include "TpCurveRenderer.h"
#include "TpFrenchCurveTemplates.h"
#include "TpFrenchCurveTool.h"
#include "TpRecordingOverlays.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agSetup.h"

namespace {

// The guides record their strokes through the program's action types, and
// the templates are splines of the geometry library.
const bool sActionTypes = (TpActionTypes::registerAll(), ag_init(), true);

using GuideRig::Point;
using GuideRig::Rig;

// Positions along the spline, 401 of them: equal splines give equal samples.
std::vector<double> samples(ag_spline* bs)
{
    // The result interleaves x and y, 802 numbers for 401 positions, so out[0] and out[1] are the
    // start of the spline. Both ends of the domain are included, which means a closed spline gives
    // its first point twice. The third coordinate is dropped.
    std::vector<double> out;
    double domain[2] = {0, 0};
    ag_domain(bs, domain);
    for (int j = 0; j <= 400; ++j) {
        double q[3] = {0, 0, 0};
        ag_eval1_0(bs, q, domain[0] + j * (domain[1] - domain[0]) / 400);
        out.insert(out.end(), {q[0], q[1]});
    }
    return out;
}

// A template is checked first as a raw table and then as the spline built from it. The definition
// is made with create() alone here, so width and height are in the template's own units, before a
// scale plays a part.
TEST(FrenchCurveTemplates, EachBuildsAClosedSplineOfItsTable)
{
    TpFrenchCurve1DataProvider one;
    TpFrenchCurve2DataProvider two;
    TpFrenchCurve3DataProvider three;
    // In each row the domain ends at the number of points less three, for example 65 - 3 = 62,
    // which is the span count of a cubic spline with knots one unit apart. A changed table
    // therefore needs its point count, domain end and size changed together.
    const struct
    {
        TpBSplineDataProvider* provider;
        int points;
        double domainEnd;
        float width, height;
        const char* picture;
    } cases[] = {{&one, 65, 62, 55.4902f, 19.9266f, "tool_french_curve_1.png"},
                 {&two, 59, 56, 70.2708f, 33.8238f, "tool_french_curve_2.png"},
                 {&three, 92, 89, 69.9108f, 40.7566f, "tool_french_curve_3.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture);
        ASSERT_EQ(c.provider->getControlPointNumber(), c.points);
        const double* records = c.provider->getControlPoints();
        // A record is three doubles, x, y and weight, so the weight of point i stands at i * 3 +
        // 2.
        for (int i = 0; i < c.points; ++i)
            EXPECT_EQ(records[i * 3 + 2], 1.0) << "weight of point " << i;
        // This compares the x of the first and last records, for 65 points index 0 with index 192.
        // That the curve closes in y as well is tested below on the outline points.
        EXPECT_EQ(records[0], records[(c.points - 1) * 3]) << "the last point repeats the first";
        EXPECT_EQ(std::string(c.provider->getCurveImageName().asUTF8()), c.picture);
        TpBSplineCurveDefinition definition;
        definition.create(c.provider);
        ag_spline* bs = definition.getCurve()->object();
        ASSERT_TRUE(bs);
        double domain[2] = {0, 0};
        ASSERT_EQ(ag_domain(bs, domain), 0);
        EXPECT_DOUBLE_EQ(domain[0], 0);
        EXPECT_DOUBLE_EQ(domain[1], c.domainEnd);
        EXPECT_NEAR(definition.width(), c.width, 1e-4);
        EXPECT_NEAR(definition.height(), c.height, 1e-4);
        // The last argument picks the coarse outline: 100 steps instead of 200, and one more point
        // than steps because both ends are given. The fine count is asserted, since front() and
        // back() on an empty list are undefined.
        TpGuideOutline::Points fine, coarse;
        definition.getDescriptionPoints(fine, 0, false);
        definition.getDescriptionPoints(coarse, 0, true);
        ASSERT_EQ(fine.size(), 201u);
        EXPECT_EQ(coarse.size(), 101u);
        EXPECT_NEAR(fine.front().x, fine.back().x, 1e-5);
        EXPECT_NEAR(fine.front().y, fine.back().y, 1e-5);
    }
}

// The steps build on one another: the scale goes 12, 12.5, smallest, 12, and the turn is made at
// 12.5. Moving a block changes the numbers that the later ones expect.
TEST(FrenchCurveDefinition, ScaleAndTurnSkipSmallStepsAndTheScaleStopsAtTheSmallestSize)
{
    TpFrenchCurve2DataProvider two;
    TpBSplineCurveDefinition d;
    d.setDataProvider(&two);
    EXPECT_FLOAT_EQ(d.getScale(), 12);
    const std::vector<double> at12 = samples(d.getCurve()->object());

    // The skip message goes to stdout, so it has to be captured. Google Test allows one stdout
    // capture at a time, so each capture must be ended by GetCapturedStdout before the next
    // begins.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(d.setScale(12.01f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "skip scale within 0.010000.\n");
    EXPECT_FLOAT_EQ(d.getScale(), 12);
    EXPECT_TRUE(d.setScale(12.5f));
    const std::vector<double> at125 = samples(d.getCurve()->object());
    // The scale is part of the spline's own coordinates and works about the origin: a sample at x
    // = 120 under scale 12 lies at 125 under 12.5.
    for (size_t i = 0; i < at12.size(); ++i)
        EXPECT_NEAR(at125[i], at12[i] * 12.5 / 12, 1e-9);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(d.setRotate(0.01f));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "skip rotate within 0.010000.\n");
    Point before = Point(float(at125[0]), float(at125[1]));
    EXPECT_TRUE(d.setRotate(0.5f));
    const std::vector<double> turned = samples(d.getCurve()->object());
    // The turn is about the origin, so the change in direction of a single point measures it: 0.5
    // radians is 0.5 * 180 / pi = 28.648 degrees. The start point is taken at scale 12.5, though
    // its direction would be the same at any positive scale.
    const double degrees =
        (std::atan2(turned[1], turned[0]) - std::atan2(double(before.y), double(before.x))) * 180 / M_PI;
    EXPECT_NEAR(degrees, 28.65, 0.01);

    // A scale handle dragged onto the centre asks for 0, then for anything.
    const float smallest = TpBSplineCurveDefinition::kMinimumHeight / d.height();
    testing::internal::CaptureStdout();
    // Asking for 0 moves the scale from 12.5 down to the limit, which is a change and returns
    // true. The refused calls that follow all start from that limit.
    EXPECT_TRUE(d.setScale(0));
    EXPECT_FLOAT_EQ(d.getScale(), smallest);
    EXPECT_FALSE(d.setScale(0.0001f)) << "below the smallest size the change is refused";
    // A NaN compares false with everything, so a lower bound written as a plain "less than" test
    // would not stop it. Infinity passes a lower bound as well, so both values need a refusal of
    // their own.
    EXPECT_FALSE(d.setScale(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_FALSE(d.setScale(std::numeric_limits<float>::infinity()));
    testing::internal::GetCapturedStdout();
    // The reset goes back to the starting scale 12, not to the 12.5 set earlier.
    EXPECT_TRUE(d.resetScale());
    EXPECT_FLOAT_EQ(d.getScale(), 12);
    TpGuideOutline::Points outline;
    // The outline is read again after the refused values, because one NaN or infinity that got
    // into the spline would survive later scaling and show up here as a point that is not finite.
    d.getDescriptionPoints(outline, 0, false);
    for (const Point& p : outline)
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(FrenchCurveDefinition, TwoFlipsGiveBackTheSplineAndEachTemplateKeepsItsFlip)
{
    TpFrenchCurve2DataProvider two;
    TpFrenchCurve3DataProvider three;
    TpBSplineCurveDefinition d;
    d.setDataProvider(&two);
    const std::vector<double> start = samples(d.getCurve()->object());
    // The guide has not been turned, so the flip can be read directly from the coordinates: x
    // changes sign and y stays.
    d.mirror();
    EXPECT_TRUE(d.mirrored());
    const std::vector<double> flipped = samples(d.getCurve()->object());
    EXPECT_DOUBLE_EQ(flipped[0], -start[0]) << "across the template's own y axis";
    EXPECT_DOUBLE_EQ(flipped[1], start[1]);
    d.mirror();
    EXPECT_FALSE(d.mirrored());
    // The lists are compared exactly, without a tolerance. A flip that does more than change
    // signs, and so rounds, would fail here even if the curve looked the same.
    EXPECT_EQ(samples(d.getCurve()->object()), start);

    // The flip belongs to the template and not to the definition: template 3 starts unflipped
    // although template 2 was just flipped, and template 2 finds its flip again on return.
    d.mirror();
    d.setDataProvider(&three);
    EXPECT_FALSE(d.mirrored());
    d.setDataProvider(&two);
    EXPECT_TRUE(d.mirrored()) << "template 2 was left flipped";
    // The flag alone could be right while the spline is not, so a coordinate is compared too. It
    // also needs the scale to be back at 12 after the two switches.
    EXPECT_DOUBLE_EQ(samples(d.getCurve()->object())[0], flipped[0]);
}

TEST(FrenchCurveDefinition, ASwitchKeepsTheShownHeightAndTheRotation)
{
    TpFrenchCurve1DataProvider one;
    TpFrenchCurve2DataProvider two;
    TpFrenchCurve3DataProvider three;
    TpBSplineCurveDefinition d;
    d.setDataProvider(&two);
    ASSERT_TRUE(d.setRotate(1.0f));
    // The shown height is the template height times the scale, 33.8238 * 12 = 405.8856. A switch
    // keeps this product by choosing a new scale: 405.8856 / 40.7566 = 9.95877 for template 3 and
    // 405.8856 / 19.9266 = 20.3690 for template 1.
    EXPECT_NEAR(d.height() * d.getScale(), 405.8856, 1e-3);
    d.setDataProvider(&three);
    EXPECT_NEAR(d.getScale(), 9.95877, 1e-4);
    EXPECT_NEAR(d.height() * d.getScale(), 405.8856, 1e-3);
    EXPECT_FLOAT_EQ(d.getRotate(), 1.0f);
    d.setDataProvider(&one);
    EXPECT_NEAR(d.getScale(), 20.3690, 1e-3);
    EXPECT_FLOAT_EQ(d.getRotate(), 1.0f);
    EXPECT_EQ(std::string(d.getCurveImageName().asUTF8()), "tool_french_curve_1.png");
    // The default scale is separate from the current one, which is 20.3690 here. It gives template
    // 1 the height that template 2 has at scale 18: 19.9266 * 30.55355 and 33.8238 * 18 are both
    // about 608.83.
    EXPECT_FLOAT_EQ(d.getDefaultScale(), 30.55355f);
}

// The snapped point has to pass two tests, since either alone can be met by a wrong point: its
// distance to the pen must equal the least distance found by brute force, and it must lie on the
// spline.
TEST(FrenchCurveDefinition, SnapsToTheClosestPointOfTheOutlineNearOrFar)
{
    TpFrenchCurve2DataProvider two;
    TpBSplineCurveDefinition d;
    d.setDataProvider(&two);
    // A turned guide is used so that snapping has to work on the spline as it is shown, not on the
    // template's upright table.
    d.setRotate(0.3f);
    ag_spline* bs = d.getCurve()->object();
    double domain[2] = {0, 0};
    ag_domain(bs, domain);
    std::vector<double> dense;
    for (int j = 0; j <= 200000; ++j) {
        double q[3] = {0, 0, 0};
        ag_eval1_0(bs, q, domain[0] + j * (domain[1] - domain[0]) / 200000);
        dense.insert(dense.end(), {q[0], q[1]});
    }
    const Point pens[] = {{0, 0}, {30, -5}, {-410, 10}, {5000, 3000}, {-2000, -7000}, {200, 190}};
    for (const Point& pen : pens) {
        SCOPED_TRACE(testing::Message() << pen.x << ", " << pen.y);
        float x = pen.x, y = pen.y;
        // The call overwrites x and y with the snapped point, which is why they are copies and the
        // distances below are taken from pen.
        ASSERT_TRUE(d.calculateSnapPoint(x, y, 0));
        double best = 1e300;
        for (size_t i = 0; i < dense.size(); i += 2)
            best = std::min(best, std::hypot(dense[i] - pen.x, dense[i + 1] - pen.y));
        const double got = std::hypot(double(x) - pen.x, double(y) - pen.y);
        // The tolerance grows with the distance to leave room for rounding: for a pen about 5000
        // units away it is 0.001 + 0.005 = 0.006.
        EXPECT_NEAR(got, best, 1e-3 + best * 1e-6) << "no nearer point of the outline";
        double t = 0;
        const double p[3] = {double(x), double(y), 0};
        // This gives the parameter of the spline point closest to the snapped point. Evaluating
        // there shows how far off the curve the snapped point is.
        ASSERT_EQ(ag_close_point(bs, p, &t), 0);
        double q[3] = {0, 0, 0};
        ag_eval1_0(bs, q, t);
        EXPECT_NEAR(std::hypot(q[0] - x, q[1] - y), 0, 1e-3) << "on the outline";
    }
    // Offset 10 goes 10 units to the left of the direction of travel.
    float x = 0, y = 0, ox = 0, oy = 0;
    // Both calls start from the centre and find the same foot point, so the distance between the
    // two results is the offset itself.
    ASSERT_TRUE(d.calculateSnapPoint(x, y, 0));
    ASSERT_TRUE(d.calculateSnapPoint(ox, oy, 10));
    EXPECT_NEAR(std::hypot(ox - x, oy - y), 10, 1e-3);
    float nx = std::numeric_limits<float>::quiet_NaN(), ny = 0;
    EXPECT_FALSE(d.calculateSnapPoint(nx, ny, 0)) << "a point that is not a number stays";
    EXPECT_TRUE(std::isnan(nx));
}

TEST(FrenchCurveRenderer, PicturesHoldTheOutlineWithTheTemplatePictureBehind)
{
    Rig rig;
    TpFrenchCurve1DataProvider one;
    TpFrenchCurve2DataProvider two;
    TpFrenchCurve3DataProvider three;
    const struct
    {
        TpBSplineDataProvider* provider;
        int w, h;
    } cases[] = {{&one, 714, 285}, {&two, 890, 451}, {&three, 888, 545}};
    // A picture is somewhat larger than its outline at the starting scale: template 2 is 70.2708 *
    // 12 = 843 wide and its picture 890. The tolerance of one pixel allows for rounding.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.w);
        TpBSplineCurveDefinition d;
        d.setDataProvider(c.provider);
        TpCurveRenderer renderer(d);
        qo::Reference<ilVQMemoryImg> picture = renderer.render();
        ASSERT_TRUE(picture);
        EXPECT_NEAR(picture->getWidth(), c.w, 1);
        EXPECT_NEAR(picture->getHeight(), c.h, 1);
        EXPECT_FALSE(renderer.transformedImage()) << "no template picture in the resources: the outline alone";
        ASSERT_TRUE(renderer.renderOutline());
    }

    // A template picture of known colour, at its own size at scale 18.
    qo::Reference<ilVQMemoryImg> source = TpGuideOutline::newPicture(400, 200);
    // A pixel takes four bytes and the last one is its opacity. The two bytes set to 200 are the
    // ones looked for again at the centre of the finished picture.
    unsigned char* bytes = source->getData();
    for (int i = 0; i < 400 * 200; ++i) {
        bytes[i * 4 + 0] = 0;
        bytes[i * 4 + 1] = 0;
        bytes[i * 4 + 2] = 200;
        bytes[i * 4 + 3] = 200;
    }
    rig.m_resources.add("tool_french_curve_2.png", source);
    TpBSplineCurveDefinition d;
    d.setDataProvider(&two);
    // At scale 18 the template picture is drawn at its own size, so the exact checks for 400 by
    // 200 and for the value 200 are not disturbed by resampling. The starting scale 12 would
    // shrink it to two thirds.
    d.setScale(18);
    TpCurveRenderer renderer(d);
    renderer.reloadCurveImage();
    qo::Reference<ilVQMemoryImg> picture = renderer.render();
    ASSERT_TRUE(picture);
    ASSERT_TRUE(renderer.transformedImage());
    EXPECT_EQ(renderer.transformedImage()->getWidth(), 400) << "factor 1 at the default scale";
    EXPECT_EQ(renderer.transformedImage()->getHeight(), 200);
    const int w = picture->getWidth(), h = picture->getHeight();
    const unsigned char* centre = picture->getData() + (size_t(h / 2) * size_t(w) + size_t(w / 2)) * 4;
    EXPECT_EQ(centre[2], 200) << "the template picture shows where the outline left it transparent";
    EXPECT_EQ(centre[3], 200);
    const unsigned char* corner = picture->getData();
    EXPECT_EQ(corner[3], 0);

    // Fast mode: the outline alone, the kept pictures left as they were.
    ilVQMemoryImg* outline = renderer.renderOutline().get();
    ilVQMemoryImg* transformed = renderer.transformedImage();
    renderer.setFastMode(true);
    qo::Reference<ilVQMemoryImg> fast = renderer.render();
    ASSERT_TRUE(fast);
    EXPECT_EQ(renderer.renderOutline().get(), outline);
    EXPECT_EQ(renderer.transformedImage(), transformed);
    // The centre is worked out from the fast picture's own size, which need not be that of the
    // full picture.
    const unsigned char* fastCentre = fast->getData() + (size_t(fast->getHeight() / 2) * size_t(fast->getWidth()) +
                                                         size_t(fast->getWidth() / 2)) * 4;
    EXPECT_EQ(fastCentre[3], 0) << "no template picture";
}

TEST(FrenchCurveTool, FirstUseShowsTemplateTwoWithItsHandlesAndAFreshStrokeCurve)
{
    Rig rig;
    TpRecordingOverlays overlays;
    // The recorder lives on this test's stack, so it has to be uninstalled at the end. Otherwise
    // the installed pointer would dangle in the tests that run later.
    TpToolOverlays::install(&overlays);
    TpFrenchCurveTool& tool = rig.tool<TpFrenchCurveTool>();
    EXPECT_STREQ(tool.getToolNameString(), "FrenchCurveTool");
    EXPECT_EQ(tool.getInterpType(), 2);
    tool.performInit();
    EXPECT_EQ(TpSnapTool::activeTool(), &tool);
    // The index counts from 0, so 1 is template 2.
    EXPECT_EQ(tool.curveIndex(), 1);
    // The handles stand about 20 points outside the outline, around the centre (600, 400). Half
    // the shown width is 843.25 / 2 = 421.6, and with 20 added the rotate handle is 441.6 to the
    // right, at 1042. Half the height is 202.9, which puts the flip handle at 623. The switch
    // handle is 40 below that.
    const struct
    {
        TpFrenchCurveTool::eHandles which;
        int x, y;
    } handles[] = {{TpFrenchCurveTool::kMove, 600, 400},  {TpFrenchCurveTool::kRotate, 1042, 400},
                   {TpFrenchCurveTool::kScale, 159, 400}, {TpFrenchCurveTool::kFlip, 600, 623},
                   {TpFrenchCurveTool::kSwitch, 600, 663}, {TpFrenchCurveTool::kClose, 600, 178}};
    for (const auto& h : handles) {
        SCOPED_TRACE(h.which);
        ASSERT_TRUE(tool.handle(h.which));
        EXPECT_EQ(tool.handle(h.which)->position().x, h.x);
        EXPECT_EQ(tool.handle(h.which)->position().y, h.y);
    }
    ASSERT_TRUE(tool.curveImage());
    EXPECT_TRUE(overlays.isOverlay(tool.curveImage()));
    EXPECT_EQ(rig.m_resources.loads("tool_French_Curve_Handle1.png"), 1);

    // snapTo works in screen points about the centre.
    float x = 600, y = 400;
    // The pen at the centre becomes (0, 0) for the definition, and the centre is added to the
    // result again. That is why the same snap made directly on the definition differs by exactly
    // 600 and 400.
    tool.snapTo(x, y, nullptr);
    float rx = 0, ry = 0;
    tool.definition().calculateSnapPoint(rx, ry, 0);
    EXPECT_FLOAT_EQ(x, rx + 600);
    EXPECT_FLOAT_EQ(y, ry + 400);

    // Each stroke gets its own copy, in screen points; changing it leaves
    // the template and the next copy alone.
    qo::Reference<AgSplineRef> first = tool.getInterpCurve(), second = tool.getInterpCurve();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->object(), second->object());
    double q[3] = {0, 0, 0}, t[3] = {0, 0, 0};
    ag_eval1_0(first->object(), q, 0);
    ag_eval1_0(tool.definition().getCurve()->object(), t, 0);
    EXPECT_DOUBLE_EQ(q[0], t[0] + 600);
    EXPECT_DOUBLE_EQ(q[1], t[1] + 400);
    const double by[3] = {1000, 0, 0};
    // Moving the first copy by 1000 must leave a copy asked for afterwards at the template's start
    // plus 600. If the curve were shared, it would be at plus 1600.
    ag_translate(first->object(), by);
    ag_eval1_0(tool.getInterpCurve()->object(), q, 0);
    EXPECT_DOUBLE_EQ(q[0], t[0] + 600);

    // Leaving the tool takes down everything it showed: it is no longer the active tool, no
    // overlay remains, and handle() gives null until the next performInit.
    tool.performExit();
    EXPECT_EQ(TpSnapTool::activeTool(), nullptr);
    EXPECT_TRUE(overlays.m_shown.empty());
    EXPECT_FALSE(tool.handle(TpFrenchCurveTool::kMove));
    TpToolOverlays::install(nullptr);
}

TEST(FrenchCurveTool, TheSwitchGoesThroughTheTemplatesAtTheShownHeight)
{
    Rig rig;
    TpFrenchCurveTool& tool = rig.tool<TpFrenchCurveTool>();
    rig.use(tool);
    tool.performInit();
    const float height = tool.definition().height() * tool.definition().getScale();
    // The switch goes up by one and wraps after the last template: 1, 2, 0 and back to 1. The
    // shown height is compared with the first one each time, so errors cannot add up unnoticed
    // over the round.
    for (int expected : {2, 0, 1}) {
        rig.click(*tool.handle(TpFrenchCurveTool::kSwitch));
        // Time has to pass between the clicks, because two clicks close together on a handle can
        // count as a double click.
        rig.m_clock.m_now += 1;
        EXPECT_EQ(tool.curveIndex(), expected);
        EXPECT_EQ(static_cast<TpFrenchCurveSwitchManipulator*>(tool.handle(TpFrenchCurveTool::kSwitch))->curve(),
                  expected);
        EXPECT_NEAR(tool.definition().height() * tool.definition().getScale(), height, 1e-2);
    }
    EXPECT_EQ(rig.m_resources.loads("tool_French_Curve_Handle3.png"), 1) << "each template's own pictures";

    // A press on the close handle released outside it keeps the guide.
    TpManipulator& close = *tool.handle(TpFrenchCurveTool::kClose);
    const Point on(float(close.position().x), float(close.position().y));
    // The press lands on the handle and the release 100 points away in x and y. Closing is decided
    // by the release, so the tool must still be active afterwards.
    rig.drag(on, {Point(on.x + 100, on.y + 100)});
    EXPECT_EQ(TpSnapTool::activeTool(), &tool);
    rig.click(*tool.handle(TpFrenchCurveTool::kClose));
    EXPECT_EQ(TpSnapTool::activeTool(), nullptr) << "released on it closes";

    // Off and on keeps template, place, size and angle.
    tool.performInit();
    EXPECT_EQ(tool.curveIndex(), 1);
    EXPECT_EQ(tool.center().x, 600);
    tool.performExit();
}

TEST(FrenchCurveTool, DoubleClicksResetTheTurnAndTheSizeAndAScaleDragStopsAtTheSmallest)
{
    Rig rig;
    TpFrenchCurveTool& tool = rig.tool<TpFrenchCurveTool>();
    rig.use(tool);
    tool.performInit();
    // Turn by a drag of the rotate handle a quarter round.
    rig.drag(Point(1042, 400), {Point(900, 600), Point(600, 900)});
    EXPECT_NEAR(tool.definition().getRotate(), M_PI / 2, 0.02);
    // Without this pause the press of the drag and the next click could be taken for a double
    // click. The pause of 0.1 further down is short enough to make one on purpose.
    rig.m_clock.m_now += 1;
    TpManipulator& rotate = *tool.handle(TpFrenchCurveTool::kRotate);
    rig.click(rotate);
    rig.m_clock.m_now += 0.1;
    rig.click(rotate);
    EXPECT_FLOAT_EQ(tool.definition().getRotate(), 0);
    rig.m_clock.m_now += 1;

    // The scale handle dragged onto the centre and beyond.
    std::vector<Point> path;
    // The steps of 6 run from 165 to 597, so the centre at 600 has to be added after the loop.
    // There the pen is at distance 0, the case that asks for the smallest size.
    for (int px = 159 + 6; px <= 600; px += 6)
        path.push_back(Point(float(px), 400));
    path.push_back(Point(600, 400));
    testing::internal::CaptureStdout();
    rig.drag(Point(159, 400), path);
    testing::internal::GetCapturedStdout();
    const TpBSplineCurveDefinition& d = tool.definition();
    const float smallest = TpBSplineCurveDefinition::kMinimumHeight / d.height();
    // A range is tested instead of equality, since a final step within the skip threshold may
    // leave the scale slightly above the limit.
    EXPECT_GE(d.getScale(), smallest);
    EXPECT_LT(d.getScale(), smallest + 0.02f) << "it followed the pen down to the smallest size";
    ASSERT_TRUE(tool.curveImage());
    rig.m_clock.m_now += 1;
    // The handle is looked up after the drag, so the clicks go to where it stands at the smallest
    // size and not to its old place at 159.
    TpManipulator& scale = *tool.handle(TpFrenchCurveTool::kScale);
    rig.click(scale);
    rig.m_clock.m_now += 0.1;
    rig.click(scale);
    EXPECT_FLOAT_EQ(d.getScale(), 12);
    tool.performExit();
}

TEST(FrenchCurveTool, DuringAStrokeTheOutlineAloneShowsFaintlyWithoutHandles)
{
    Rig rig;
    TpRecordingOverlays overlays;
    TpToolOverlays::install(&overlays);
    TpFrenchCurveTool& tool = rig.tool<TpFrenchCurveTool>();
    rig.use(tool);
    tool.performInit();
    // The address of the full picture is remembered to show that a stroke swaps pictures: another
    // one is shown while drawing, and this very object comes back afterwards without being made
    // anew.
    ilVQMemoryImg* full = tool.curveImage();
    tool.OnPenDown(Rig::pen(100, 100));
    EXPECT_TRUE(tool.isSnapStroking());
    EXPECT_TRUE(tool.outlineOnly());
    EXPECT_NE(tool.shownImage(), full) << "the outline-only picture";
    EXPECT_TRUE(overlays.isOverlay(tool.shownImage()));
    EXPECT_FALSE(overlays.isOverlay(full));
    EXPECT_FLOAT_EQ(overlays.m_opacity[tool.shownImage()], 0.3f);
    // The handles still exist during the stroke and are merely hidden, so handle() may be used
    // here without a null check.
    for (int i = 0; i < TpFrenchCurveTool::kHandleCount; ++i)
        EXPECT_FALSE(tool.handle(TpFrenchCurveTool::eHandles(i))->isVisible());
    tool.OnPenDrag(Rig::pen(120, 100));
    // The pen-up is sent through the tool manager's signal, whereas the pen-down and the drag are
    // direct calls. The tool has to hear this signal to bring back the full picture, its opacity
    // and the handles.
    TpDevuroToolManager::instance()->sigPenUp.send(Rig::pen(140, 100));
    EXPECT_FALSE(tool.outlineOnly());
    EXPECT_EQ(tool.shownImage(), full);
    EXPECT_TRUE(overlays.isOverlay(full));
    EXPECT_FLOAT_EQ(overlays.m_opacity[full], 1.0f);
    EXPECT_TRUE(tool.handle(TpFrenchCurveTool::kMove)->isVisible());
    tool.performExit();
    TpToolOverlays::install(nullptr);
}

TEST(FrenchCurveRenderer, TheTemplatePictureTurnsAndFlipsWithTheOutline)
{
    Rig rig;
    // A picture with a mark at the middle of its +x edge.
    qo::Reference<ilVQMemoryImg> source = TpGuideOutline::newPicture(400, 200);
    unsigned char* bytes = source->getData();
    // The mark covers rows 90 to 109 and columns 370 to 389, so its middle is (380, 100), which is
    // (180, 0) from the middle of the 400 by 200 picture.
    for (int row = 90; row < 110; ++row)
        for (int col = 370; col < 390; ++col)
            std::fill_n(bytes + (size_t(row) * 400 + col) * 4, 4, 255);
    rig.m_resources.add("tool_french_curve_2.png", source);
    TpFrenchCurve2DataProvider two;
    // Draws the guide with the given turn and flip and returns the middle of the mark, measured
    // from the centre of the transformed picture. The scale of 18 draws the picture at its own
    // size, so the mark's distance of 180 is kept.
    const auto markAt = [&](float radians, bool flip) {
        TpBSplineCurveDefinition d;
        d.setDataProvider(&two);
        d.setScale(18);
        d.setRotate(radians);
        if (flip)
            d.mirror();
        TpCurveRenderer renderer(d);
        renderer.render();
        ilVQMemoryImg* t = renderer.transformedImage();
        double sx = 0, sy = 0, n = 0;
        for (int row = 0; row < t->getHeight(); ++row)
            for (int col = 0; col < t->getWidth(); ++col) {
                const unsigned char* p = t->getData() + (size_t(row) * size_t(t->getWidth()) + size_t(col)) * 4;
                // Pixels above half brightness and half opacity count, which leaves out the faint
                // edge that resampling puts round the mark.
                if (p[0] > 128 && p[3] > 128) {
                    // The 0.5 measures to the middle of a pixel: columns 370 to 389 average 379.5,
                    // and 379.5 + 0.5 - 200 = 180. The picture's own width is used because a turn
                    // can change its size.
                    sx += col + 0.5 - t->getWidth() / 2.0;
                    sy += row + 0.5 - t->getHeight() / 2.0;
                    ++n;
                }
            }
        // If no pixel was found this divides 0 by 0. The result is NaN, which fails every
        // EXPECT_NEAR, so a lost mark cannot pass.
        return Point(float(sx / n), float(sy / n));
    };
    Point mark = markAt(0, false);
    EXPECT_NEAR(mark.x, 180, 3);
    EXPECT_NEAR(mark.y, 0, 3);
    // The outline's +x end turns as the spline does: (x, 0) to (0, x).
    mark = markAt(float(M_PI / 2), false);
    EXPECT_NEAR(mark.x, 0, 3);
    EXPECT_NEAR(mark.y, 180, 3);
    // Flipped across the template's own y axis before it turns.
    mark = markAt(0, true);
    EXPECT_NEAR(mark.x, -180, 3);
    // This is the middle of the mark in the source. Had the flip been done in place, the mark
    // would have moved to columns 10 to 29, and later drawings from the same loaded picture would
    // start out flipped.
    EXPECT_EQ(source->getData()[(size_t(100) * 400 + 380) * 4], 255) << "the loaded picture is never flipped";
}

TEST(FrenchCurveTool, ANewViewDensityMakesItsPictureAndHandlesAgainWhileOn)
{
    Rig rig;
    TpRecordingOverlays overlays;
    TpToolOverlays::install(&overlays);
    TpFrenchCurveTool& tool = rig.tool<TpFrenchCurveTool>();
    tool.performInit();
    // The count before the signal is the baseline, so the check below sees the one extra load
    // whatever was loaded earlier.
    const int loads = rig.m_resources.loads("tool_French_Curve_Handle1.png");
    // Held, so that the new picture cannot take its address.
    const qo::Reference<ilVQMemoryImg> before(tool.curveImage());
    rig.m_view.resolutionChanged.send();
    EXPECT_EQ(rig.m_resources.loads("tool_French_Curve_Handle1.png"), loads + 1) << "the handles load their pictures again";
    ASSERT_TRUE(tool.curveImage());
    EXPECT_NE(tool.curveImage(), before.get());
    EXPECT_TRUE(overlays.isOverlay(tool.curveImage()));
    EXPECT_EQ(overlays.m_shown.size(), 1u) << "the old picture is no longer shown";
    EXPECT_EQ(tool.handle(TpFrenchCurveTool::kSwitch)->position().y, 663);

    tool.performExit();
    // The signal is sent once more with the tool off. It must create neither handles nor an
    // overlay, since nothing would take them down before the next use.
    rig.m_view.resolutionChanged.send();
    EXPECT_FALSE(tool.handle(TpFrenchCurveTool::kMove)) << "off, it waits for its next use";
    EXPECT_TRUE(overlays.m_shown.empty());
    TpToolOverlays::install(nullptr);
}

} // namespace
