/*
 * Plays whole strokes through the stroke interpolator and checks the stamps that come out. A
 * stroke is init with its parameters, then one sample at a time, with the stamps drained after
 * each sample; the stroke helper keeps that order. Results are measured along the path itself, as
 * arc length on a polyline or guide, so corners and seams do not distort the spacing. Guide tests
 * keep a GuideHost alive around their curves. Jitter tests share one random generator, so they
 * seed it first and put the default seed back at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GuideHost.h"
#include "StrokeInterpolator.h"
#include "StrokeJitter.h"
#include "StrokeRandom.h"

namespace {

using npc::DrawStampParams;
using Path = std::vector<std::pair<double, double>>;

// Arc length along a polyline to its point nearest (x, y), and its whole length.
double polylineLengthTo(const Path& path, double x, double y)
{
    // Projects the point onto every segment and keeps the nearest hit. On the path (0,0), (20,0),
    // (20,30), the point (20,10) falls a third of the way along the second segment, giving 20 + 10
    // = 30.
    double best = 1e300, at = 0, walked = 0;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const double ax = path[i].first, ay = path[i].second;
        const double dx = path[i + 1].first - ax, dy = path[i + 1].second - ay;
        const double length = std::hypot(dx, dy);
        // A repeated sample makes a segment of length 0; u = 0 avoids dividing by zero.
        double u = length > 0 ? ((x - ax) * dx + (y - ay) * dy) / (length * length) : 0;
        // Clamping keeps the hit on the segment instead of on the endless line through it.
        u = u < 0 ? 0 : (u > 1 ? 1 : u);
        const double d = std::hypot(ax + u * dx - x, ay + u * dy - y);
        // The strict comparison keeps the earlier segment on a tie, so a corner counts as the end
        // of the first one. Both segments give the same length there.
        if (d < best) {
            best = d;
            at = walked + u * length;
        }
        walked += length;
    }
    return at;
}

// Needs at least one point, and a path that does not touch its last point earlier on, since a tie
// would return the earlier length.
double polylineLength(const Path& path)
{
    return polylineLengthTo(path, path.back().first, path.back().second);
}

// Squish and stretch of 1 leave the radius alone to set the step length, and full flow and opacity
// make downward jitter easy to bound.
DrawStampParams sample(float x, float y, float radius = 10, float rotation = 0)
{
    DrawStampParams p;
    p.x = x;
    p.y = y;
    p.radius = radius;
    p.flow = 1;
    p.strokeOpacity = 1;
    p.rotation = rotation;
    p.stretch = 1;
    p.squish = 1;
    return p;
}

// Lets tests see which path the interpolator follows.
class Interpolator : public npc::StrokeInterpolator
{
public:
    // Gives -1 as long as there is no path object.
    int pathKind() const { return m_interp ? m_interp->kind() : -1; }
};

// Runs one stroke: init, then every sample with the stamps it yields.
std::vector<DrawStampParams> stroke(npc::StrokeInterpolator& interp, StrokeParameters& params,
                                    const std::vector<DrawStampParams>& samples)
{
    interp.init(&params);
    std::vector<DrawStampParams> stamps;
    // The sample is copied because addGuidePointParams takes it by reference and may write to it,
    // as it does when it brings the rotation into range.
    for (DrawStampParams s : samples) {
        interp.addGuidePointParams(s);
        DrawStampParams out;
        // Stamps are drained before the next sample goes in. The cap ends the loop should the
        // interpolator never run out.
        while (interp.getInterpolatedPointParams(out) && stamps.size() < 100000)
            stamps.push_back(out);
    }
    return stamps;
}

StrokeParameters straight()
{
    StrokeParameters p;
    p.interpolationType = StrokeParameters::eInterpolateStraight;
    return p;
}

// Shift by (5, 7): a view that is panned.
void panned(float& x, float& y)
{
    x += 5;
    y += 7;
}

// Serves tests where guide and samples already share one coordinate system.
void unchanged(float&, float&) {}

// Angle from a to b the short way round, in (-180, 180].
float angleBetween(float a, float b)
{
    // fmod keeps the sign of b - a, so d lies strictly between -360 and 360 and one correction is
    // enough. From 350 to 10, d is -340 and becomes 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180)
        d -= 360;
    if (d <= -180)
        d += 360;
    return d;
}

} // namespace

TEST(StrokeInterpolator, StepLengthAtItsBreakPoints)
{
    struct Case { const char* name; float radius; float squish; float bias; double step; };
    const Case cases[] = {
        {"tiny: taken as 1.05", 0.5f, 1, 1, 0.39375},
        {"z = 1.05", 1.05f, 1, 1, 0.39375},
        {"z = 2, factor 0.5", 2, 1, 1, 0.727440635},
        {"just below 4", 3.99f, 1, 1, 1.35696848},
        {"z = 4, factor starts to grow", 4, 1, 1, 1.35989447},
        {"z = 10", 10, 1, 1, 3.69508587},
        {"just below 20", 19.99f, 1, 1, 5.99987212},
        {"z = 20: 30 %", 20, 1, 1, 6.0},
        {"z = 40", 40, 1, 1, 12.0},
        {"squish counts twice: 40 x 0.5^2 = 10", 40, 0.5f, 1, 3.69508587},
        {"bias 2", 10, 1, 2, 7.39017173},
        {"bias 0.5 at z = 100", 100, 1, 0.5f, 15.0},
        {"low bias reaches the floor", 1, 1, 0.3f, 0.125},
        {"zero radius reaches its 1.05 size", 0, 1, 1, 0.39375},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        npc::StrokeInterpolator interp;
        interp.setSpacingBias(c.bias);
        DrawStampParams s = sample(0, 0, c.radius);
        s.squish = c.squish;
        // The tolerance is relative, as float error grows with the value: 2.4e-5 at a step of 12.
        EXPECT_NEAR(interp.stepLength(s), c.step, 2e-6 * c.step);
    }
}

// The length left over at one sample must count towards the next stamp. In the corner case the
// sixth stamp lies at 18.48 and the seventh at 22.17, which is 2.17 up the second leg. With
// samples only 1 apart, several go by without a stamp, and stamps land at 0, 3.70 and 7.39.
TEST(StrokeInterpolator, EvenSpacingCarriedAcrossSamples)
{
    struct Case { const char* name; Path path; };
    const Case cases[] = {
        {"two samples 100 apart", {{0, 0}, {100, 0}}},
        {"three samples in a line", {{0, 0}, {50, 0}, {100, 0}}},
        {"a corner", {{0, 0}, {20, 0}, {20, 30}}},
        {"samples shorter than a step", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}}},
        {"a zigzag", {{0, 0}, {10, 10}, {20, 0}, {30, 10}, {40, 0}}},
        {"a repeated sample", {{0, 0}, {10, 0}, {10, 0}, {30, 0}}},
    };
    const double step = 3.69508587; // radius 10, squish 1, bias 1
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrokeParameters params = straight();
        npc::StrokeInterpolator interp;
        std::vector<DrawStampParams> samples;
        for (const auto& p : c.path)
            samples.push_back(sample(static_cast<float>(p.first), static_cast<float>(p.second)));
        const std::vector<DrawStampParams> stamps = stroke(interp, params, samples);

        ASSERT_GE(stamps.size(), 2u);
        EXPECT_EQ(stamps[0].x, samples[0].x);
        EXPECT_EQ(stamps[0].y, samples[0].y);
        for (size_t i = 1; i < stamps.size(); ++i) {
            // Distance is taken along the path, because the straight line between two stamps cuts
            // a corner short and would read as uneven spacing.
            const double along = polylineLengthTo(c.path, stamps[i].x, stamps[i].y);
            const double before = polylineLengthTo(c.path, stamps[i - 1].x, stamps[i - 1].y);
            EXPECT_NEAR(along - before, step, 1e-3) << "stamp " << i;
        }
        const double last = polylineLengthTo(c.path, stamps.back().x, stamps.back().y);
        // The rest of the path after the last stamp must be shorter than one step, or a stamp was
        // missed.
        EXPECT_GT(last, polylineLength(c.path) - step);
        EXPECT_LE(last, polylineLength(c.path) + 1e-4);
    }
}

// Halfway along, at x = 50, a stamp has radius 15, flow 0.4 and stretch 2.
TEST(StrokeInterpolator, ValuesRunLinearlyBetweenSamples)
{
    StrokeParameters params = straight();
    npc::StrokeInterpolator interp;
    DrawStampParams a = sample(0, 0, 10), b = sample(100, 0, 20);
    a.flow = 0.2f;
    b.flow = 0.6f;
    a.squish = b.squish = 1;
    b.stretch = 3;
    const std::vector<DrawStampParams> stamps = stroke(interp, params, {a, b});
    ASSERT_GT(stamps.size(), 3u);
    for (const DrawStampParams& s : stamps) {
        // The path runs from 0 to 100 on the x axis, so x / 100 is the fraction between the two
        // samples.
        const float t = s.x / 100;
        EXPECT_NEAR(s.radius, 10 + 10 * t, 1e-3);
        EXPECT_NEAR(s.flow, 0.2f + 0.4f * t, 1e-5);
        EXPECT_NEAR(s.stretch, 1 + 2 * t, 1e-5);
    }
    // The step grows with the stamp: each spacing is the step of the stamp before.
    for (size_t i = 1; i < stamps.size(); ++i)
        EXPECT_NEAR(stamps[i].x - stamps[i - 1].x, interp.stepLength(stamps[i - 1]), 1e-3) << "stamp " << i;
}

// The turn is signed and a half turn goes the negative way, whichever end it starts from. From 350
// to 10 the angle climbs through 360: at x = 75 it is 365, handed out as 5.
TEST(StrokeInterpolator, RotationTakesTheShortWayRound)
{
    struct Case { const char* name; float from; float to; float turn; };
    const Case cases[] = {
        {"350 to 10 through 360", 350, 10, 20},
        {"10 to 350 through 0", 10, 350, -20},
        {"0 to 179", 0, 179, 179},
        {"0 to 180 turns back", 0, 180, -180},
        {"90 to 270 turns back", 90, 270, -180},
        {"270 to 90", 270, 90, -180},
        {"300 to 60", 300, 60, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrokeParameters params = straight();
        npc::StrokeInterpolator interp;
        const std::vector<DrawStampParams> stamps =
            stroke(interp, params, {sample(0, 0, 10, c.from), sample(100, 0, 10, c.to)});
        ASSERT_GT(stamps.size(), 20u);
        for (const DrawStampParams& s : stamps) {
            EXPECT_GE(s.rotation, 0);
            EXPECT_LT(s.rotation, 360);
            // Compared as an angle, since the expected value may leave the range, as 365 does,
            // while the stamp's rotation stays in 0 to 360.
            EXPECT_NEAR(angleBetween(c.from + c.turn * s.x / 100, s.rotation), 0, 1e-2) << "at x " << s.x;
        }
    }
}

// To run from 350 to 10 the short way, the second sample is taken as 370. The caller's sample must
// still hold a value in range afterwards.
TEST(StrokeInterpolator, SampleRotationIsBroughtIntoRange)
{
    npc::StrokeInterpolator interp;
    StrokeParameters params = straight();
    interp.init(&params);
    DrawStampParams a = sample(0, 0, 10, 350), b = sample(10, 0, 10, 10);
    interp.addGuidePointParams(a);
    interp.addGuidePointParams(b);
    EXPECT_EQ(b.rotation, 10) << "treated as 370, handed back as 10";
}

// The expected rotation is the direction's angle less 90 degrees, plus the pen's own: right is 0 -
// 90, brought into range as 270, and left is 180 - 90 = 90.
TEST(StrokeInterpolator, RotateToStroke)
{
    struct Case { const char* name; float dx, dy; float rotation; float expected; };
    const Case cases[] = {
        {"right", 1, 0, 0, 270},
        {"up", 0, 1, 0, 0},
        {"left", -1, 0, 0, 90},
        {"up, plus the pen's 30", 0, 1, 30, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrokeParameters params = straight();
        params.rotateToStroke = true;
        npc::StrokeInterpolator interp;
        const std::vector<DrawStampParams> stamps = stroke(
            interp, params, {sample(0, 0, 10, c.rotation), sample(50 * c.dx, 50 * c.dy, 10, c.rotation)});
        ASSERT_GT(stamps.size(), 2u);
        // The check starts at the second stamp, so the rotation of the first one is not pinned
        // here.
        for (size_t i = 1; i < stamps.size(); ++i)
            EXPECT_NEAR(angleBetween(c.expected, stamps[i].rotation), 0, 1e-3) << "stamp " << i;
        float dx = 0, dy = 0;
        interp.getLastDirection(dx, dy);
        // The samples lie 50 apart but the direction comes back with length 1.
        EXPECT_NEAR(dx, c.dx, 1e-6);
        EXPECT_NEAR(dy, c.dy, 1e-6);
    }
}

TEST(StrokeInterpolator, NothingBeforeTheFirstSample)
{
    for (bool initialised : {false, true}) {
        SCOPED_TRACE(initialised);
        npc::StrokeInterpolator interp;
        StrokeParameters params;
        if (initialised)
            interp.init(&params);
        DrawStampParams out;
        EXPECT_FALSE(interp.getInterpolatedPointParams(out));
        // Starting from 5 shows that the call writes zeros and does not merely leave its arguments
        // alone.
        float dx = 5, dy = 5;
        interp.getLastDirection(dx, dy);
        EXPECT_EQ(dx, 0);
        EXPECT_EQ(dy, 0);
    }
    // Never initialised: samples give no stamps rather than a crash.
    npc::StrokeInterpolator interp;
    DrawStampParams s = sample(0, 0), out;
    interp.addGuidePointParams(s);
    s = sample(50, 0);
    interp.addGuidePointParams(s);
    EXPECT_FALSE(interp.getInterpolatedPointParams(out));
}

// Kinds 0, 1 and 2 are the straight, smooth and guide paths, and a previous type of -2 means no
// stroke came before. Type 3 without a curve takes over the kind of the stroke before it, or
// smooth if there was none; with a curve it is smooth. Unknown types and a guide type without a
// curve fall back to smooth.
TEST(StrokeInterpolator, PathKindFollowsTheInterpolationType)
{
    // Declared before the curve so that it is built first and destroyed last, keeping the curve
    // library's functions in the table for the curve's whole life.
    const GuideHost host;
    const qo::Reference<AgSplineRef> guide = straightGuide(0, 0, 100, 0);
    struct Case { const char* name; int previousType; int type; bool withGuide; int kind; };
    const Case cases[] = {
        {"straight", -2, 0, false, 0},
        {"smooth", -2, 1, false, 1},
        {"guide", -2, 2, true, 2},
        {"guide without a curve is smooth", -2, 2, false, 1},
        {"smooth-if-guide with a curve", -2, 3, true, 1},
        {"smooth-if-guide, nothing before: smooth", -2, 3, false, 1},
        {"smooth-if-guide after straight", 0, 3, false, 0},
        {"smooth-if-guide after a guide", 2, 3, false, 2},
        {"unknown type", -2, 7, false, 1},
        {"negative type", -2, -1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Interpolator interp;
        interp.setGuideConverter(&unchanged);
        if (c.previousType != -2) {
            StrokeParameters before;
            before.interpolationType = c.previousType;
            before.guideCurve = guide;
            // The earlier stroke gets no samples, so init alone must be enough for its type to be
            // remembered.
            interp.init(&before);
        }
        StrokeParameters params;
        params.interpolationType = c.type;
        if (c.withGuide)
            params.guideCurve = guide;
        // The pen rests at 80 for the last samples, which gives the trailing smooth path more to
        // work with.
        const std::vector<DrawStampParams> stamps =
            stroke(interp, params, {sample(0, 0), sample(40, 0), sample(80, 0), sample(80, 0), sample(80, 0)});
        EXPECT_EQ(interp.pathKind(), c.kind);
        EXPECT_FALSE(stamps.empty());
    }
}

// The first stroke runs along y = 0 and the second along y = 50, so a path carried over would show
// up as stamps between the two. Type 3 matters most, since after a straight stroke it takes over
// that stroke's kind but must not take its points.
TEST(StrokeInterpolator, NewStrokeNeverContinuesTheLastPath)
{
    for (int type : {0, 1, 3}) {
        SCOPED_TRACE(type);
        npc::StrokeInterpolator interp;
        StrokeParameters first = straight();
        stroke(interp, first, {sample(0, 0), sample(100, 0)});
        StrokeParameters second;
        second.interpolationType = type;
        const std::vector<DrawStampParams> stamps =
            stroke(interp, second, {sample(0, 50), sample(50, 50), sample(100, 50), sample(100, 50)});
        ASSERT_FALSE(stamps.empty());
        for (const DrawStampParams& s : stamps)
            EXPECT_NEAR(s.y, 50, 1e-3) << "at x " << s.x;
    }
}

// The guide lies on y = 0 and the converter adds 7, so stamps must lie on y = 7 although the
// samples wander between 4 and 12. Three strokes use the same guide: if init shifted the shared
// curve itself, the second stroke would land on 14.
TEST(StrokeInterpolator, GuideIsConvertedInAPrivateCopy)
{
    const GuideHost host;
    const qo::Reference<AgSplineRef> guide = straightGuide(0, 0, 100, 0);
    const auto screen = [&guide] {
        const ag_spline* bs = guide->object();
        // Both end points of the segment are read, so a change to either one is noticed.
        return std::vector<double>{bs->node0->Pw[0], bs->node0->Pw[1], bs->noden->Pw[0], bs->noden->Pw[1]};
    };
    const std::vector<double> before = screen();
    npc::StrokeInterpolator interp;
    interp.setGuideConverter(&panned);
    for (int strokeNumber = 0; strokeNumber < 3; ++strokeNumber) {
        SCOPED_TRACE(strokeNumber);
        StrokeParameters params;
        params.interpolationType = StrokeParameters::eInterpolateGuide;
        params.guideCurve = guide.get();
        // Pen samples arrive in layer pixels, beside the converted guide.
        const std::vector<DrawStampParams> stamps =
            stroke(interp, params, {sample(10, 9), sample(60, 4), sample(80, 12)});
        ASSERT_GT(stamps.size(), 10u);
        for (const DrawStampParams& s : stamps) {
            EXPECT_NEAR(s.y, 7, 1e-4) << "at x " << s.x;
            EXPECT_GE(s.x, 10 - 1e-3);
            EXPECT_LE(s.x, 80 + 1e-3);
        }
        EXPECT_EQ(screen(), before) << "the shared guide keeps its screen coordinates";
    }
}

// The samples lie 5 outside the circle, yet stamps must lie on its radius of 50. Their angles must
// also stay within the pen's sweep, which a path taking the long way round would leave.
TEST(StrokeInterpolator, ClosedGuideFollowedAcrossItsSeam)
{
    // A circle of radius 50 round (100, 100), its seam at (150, 100).
    const GuideHost host;
    const qo::Reference<AgSplineRef> circle = circleGuide(100, 100, 50);
    struct Case { const char* name; float fromAngle, toAngle; };
    const Case cases[] = {
        {"counter-clockwise across the seam", -20, 20},
        {"clockwise across the seam", 20, -20},
        {"away from the seam", 160, 200},
        {"across a joint of two arcs", 70, 110},
    };
    const float kDegree = 3.14159265f / 180;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        npc::StrokeInterpolator interp;
        interp.setGuideConverter(&unchanged);
        StrokeParameters params;
        params.interpolationType = StrokeParameters::eInterpolateGuide;
        params.guideCurve = circle;
        std::vector<DrawStampParams> samples;
        for (float a : {c.fromAngle, (c.fromAngle + c.toAngle) / 2, c.toAngle})
            samples.push_back(sample(100 + 55 * std::cos(a * kDegree), 100 + 55 * std::sin(a * kDegree), 2));
        const std::vector<DrawStampParams> stamps = stroke(interp, params, samples);
        ASSERT_GT(stamps.size(), 20u);
        float previous = c.fromAngle;
        for (const DrawStampParams& s : stamps) {
            EXPECT_NEAR(std::hypot(s.x - 100, s.y - 100), 50, 1e-3);
            // atan2 jumps from 180 to -180, so the angle is unrolled from the stamp before. After
            // 179, a stamp read as -170 is 11 further on and counts as 190.
            const float angle = previous + angleBetween(previous, std::atan2(s.y - 100, s.x - 100) / kDegree);
            EXPECT_GE(angle, std::min(c.fromAngle, c.toAngle) - 0.01f);
            EXPECT_LE(angle, std::max(c.fromAngle, c.toAngle) + 0.01f);
            previous = angle;
        }
        // A step of about 0.73 on a radius of 50 is some 0.8 degrees, so the last stamp can fall
        // nearly that far short of the pen.
        EXPECT_NEAR(previous, c.toAngle, 1.0f);
    }
}

// Adds to the seam test an exact look at the spacing, on arcs and on a rational cubic, where equal
// steps in the curve's parameter need not be equal lengths.
TEST(StrokeInterpolator, StampsEvenlySpacedAlongRealGuides)
{
    const GuideHost host;
    struct Case { const char* name; qo::Reference<AgSplineRef> guide; double cx, cy, r; float fromAngle, toAngle; };
    const Case cases[] = {
        {"circle of arcs, across the seam", circleGuide(100, 100, 50), 100, 100, 50, -40, 40},
        {"circle of arcs, the other way", circleGuide(100, 100, 50), 100, 100, 50, 30, -30},
        {"closed rational cubic, across the seam", closedCubicGuide(200, 150, 60), 200, 150, 60, -35, 35},
        {"closed rational cubic, the other way", closedCubicGuide(200, 150, 60), 200, 150, 60, 35, -35},
        {"closed rational cubic, far from the seam", closedCubicGuide(200, 150, 60), 200, 150, 60, 150, 230},
    };
    const float kDegree = 3.14159265f / 180;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        npc::StrokeInterpolator interp;
        interp.setGuideConverter(&unchanged);
        StrokeParameters params;
        params.interpolationType = StrokeParameters::eInterpolateGuide;
        params.guideCurve = c.guide;
        std::vector<DrawStampParams> samples;
        for (int k = 0; k <= 4; ++k) {
            // Five samples spread evenly over the sweep, each placed a tenth of the radius outside
            // the guide.
            const float a = (c.fromAngle + (c.toAngle - c.fromAngle) * k / 4) * kDegree;
            samples.push_back(sample(float(c.cx + 1.1 * c.r * std::cos(a)), float(c.cy + 1.1 * c.r * std::sin(a)), 2));
        }
        const std::vector<DrawStampParams> stamps = stroke(interp, params, samples);
        ASSERT_GT(stamps.size(), 20u);
        // Measured along the guide, every stamp lies one step from the one
        // before it; across the seam the measure starts again from 0.
        const double total = guideLength(c.guide);
        std::vector<double> steps;
        for (size_t i = 1; i < stamps.size(); ++i) {
            const double d = std::fabs(lengthAlong(c.guide, stamps[i].x, stamps[i].y) -
                                       lengthAlong(c.guide, stamps[i - 1].x, stamps[i - 1].y));
            // Two stamps either side of the seam measure nearly the whole length apart. With one
            // at 0.3 and the other 0.4 before the end, d is total - 0.7, and the smaller choice
            // gives the true 0.7.
            steps.push_back(std::fmin(d, total - d));
        }
        // Even spacing is judged against the stroke's own second gap, not against a step length
        // worked out beforehand.
        const double step = steps[1];
        EXPECT_GT(step, 0.1);
        // The last stamp closes the stroke at the pen and may fall short.
        for (size_t i = 1; i + 1 < steps.size(); ++i)
            EXPECT_NEAR(steps[i], step, 2e-3) << "stamp " << i + 1 << " of " << stamps.size();
        EXPECT_LE(steps.back(), step + 2e-3);
        // The shorter way: never more than the pen's own sweep of the guide.
        double walked = 0;
        for (double d : steps)
            walked += d;
        // The widest sweep here is 80 of 360 degrees. The way round the other side would cover 280
        // and break this limit.
        EXPECT_LT(walked, total / 2);
    }
}

// With the same seed two runs must agree exactly, stamp by stamp. Jitter must also stay in its
// bounds: a radius of 10 stays within 2.5 either way, and flow and opacity only drop from 1, to no
// less than 0.5.
TEST(StrokeInterpolator, JitterReplaysFromItsSeed)
{
    StrokeParameters params = straight();
    params.radiusJitter = 5;
    params.flowJitter = 10;
    params.opacityJitter = 10;
    params.rotationJitter = 30;
    params.spacingNoise = 0.5f;
    const auto run = [&](uint32_t seed) {
        // The generator is shared by the whole process and keeps its state between strokes, so it
        // is seeded right before each run, and a fresh interpolator leaves nothing over from the
        // last one.
        npc::StrokeRandom::theOne().seed(seed);
        npc::StrokeInterpolator interp;
        return stroke(interp, params, {sample(0, 0, 10, 0), sample(200, 0, 10, 0)});
    };
    const std::vector<DrawStampParams> a = run(7), b = run(7), c = run(8);
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].x, b[i].x);
        EXPECT_EQ(a[i].radius, b[i].radius);
        EXPECT_EQ(a[i].rotation, b[i].rotation);
    }
    // Spacing noise can change the number of stamps, and that alone proves the strokes differ.
    // Radii are compared only when the counts match, which also keeps the index within both lists.
    bool differs = a.size() != c.size();
    for (size_t i = 0; !differs && i < a.size(); ++i)
        differs = a[i].radius != c[i].radius;
    EXPECT_TRUE(differs) << "another seed, other strokes";

    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_GE(a[i].radius, 7.5f);
        EXPECT_LE(a[i].radius, 12.5f);
        EXPECT_GE(a[i].flow, 0.5f);
        EXPECT_LE(a[i].flow, 1.0f);
        EXPECT_GE(a[i].strokeOpacity, 0.5f);
        EXPECT_LE(a[i].strokeOpacity, 1.0f);
        EXPECT_LE(std::fabs(angleBetween(0, a[i].rotation)), 30.0f);
        if (i > 0) {
            // At most half again the step of the largest jittered stamp (12.5: 4.575).
            const float gap = a[i].x - a[i - 1].x;
            // The lower bound is the floor of the step length, which noise must not undercut.
            EXPECT_GE(gap, 0.125f);
            EXPECT_LE(gap, 1.5f * 4.576f);
        }
    }
    // Later tests draw from the same generator, so the default seed is put back.
    npc::StrokeRandom::theOne().seed(npc::StrokeRandom::kDefaultSeed);
}

// Checks the range from both sides: no draw may pass an end, and among 20000 some must come within
// 0.01 of it. A jitter of 2 thus covers -2 to 2, and the downward form -2 to 0. The fixed seed
// makes the outcome repeat.
TEST(StrokeJitter, Ranges)
{
    npc::StrokeRandom::theOne().seed(3);
    float lowest = 0, highest = 0, deepest = 0, shallowest = 1;
    for (int i = 0; i < 20000; ++i) {
        float v = 10;
        npc::applyJitter(v, 2);
        lowest = std::min(lowest, v - 10);
        highest = std::max(highest, v - 10);
        float w = 10;
        npc::applyJitterDownward(w, 2);
        deepest = std::min(deepest, w - 10);
        // Tracks the smallest drop, which must come close to 0 but not below it, as a negative
        // drop would mean the value had risen.
        shallowest = std::min(shallowest, -(w - 10));
    }
    EXPECT_GE(lowest, -2.0f);
    EXPECT_LT(lowest, -1.99f);
    EXPECT_LE(highest, 2.0f);
    EXPECT_GT(highest, 1.99f);
    EXPECT_GE(deepest, -2.0f);
    EXPECT_LT(deepest, -1.99f);
    EXPECT_GE(shallowest, 0.0f);
    EXPECT_LT(shallowest, 0.01f);
    npc::StrokeRandom::theOne().seed(npc::StrokeRandom::kDefaultSeed);
}
