// The handle-drag steps of the guides on a 1920 x 1200 view, each the
// outline drawn again in fast mode as the tools do while a handle moves:
// the ellipse and the French curve unchanged (a move) and turned by a degree
// a step (a turn or a scale, whose picture changes size every step), and the
// ruler's line across the view.  Prints the median and the 99th percentile
// of a step in milliseconds of thread CPU time, against the goal of 8 ms
// and 16.7 ms (a 60 Hz frame), and the ratio of the median to a reference
// measured in the same run: the guide's full drawing for the ellipse and
// the curve, a copy of the view's picture (memcpy) for the ruler.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "BenchSupport.h"
#include "PCoreMemMgr.h"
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

constexpr int kWidth = 1920, kHeight = 1200;
constexpr int kSteps = 100;
constexpr double kGoalMedian = 8, kGoalP99 = 16.7;

struct Steps
{
    double median, p99;
};

// Each step of step(i) timed alone, in milliseconds.
Steps time(const std::function<void(int)>& step)
{
    std::vector<double> spent;
    for (int i = 0; i < kSteps; ++i) {
        const double t0 = BenchSupport::threadSeconds();
        step(i);
        spent.push_back((BenchSupport::threadSeconds() - t0) * 1000);
    }
    std::sort(spent.begin(), spent.end());
    return {spent[spent.size() / 2], spent[std::min(spent.size() - 1, size_t(0.99 * double(spent.size())))]};
}

void report(const char* guide, const Steps& drag, const char* reference, double referenceMs)
{
    const bool met = drag.median <= kGoalMedian && drag.p99 <= kGoalP99;
    std::printf("%-13s median %6.2f ms  p99 %6.2f ms  (goal %.0f / %.1f: %s)   %-9s %7.2f ms  ratio %.2f\n", guide,
                drag.median, drag.p99, kGoalMedian, kGoalP99, met ? "met" : "missed", reference, referenceMs,
                drag.median / referenceMs);
}

} // namespace

int main()
{
    // The program's memory manager, as the program starts it: the pictures of
    // a drag come from its pools, not fresh from the system at every step.
    PCoreMemMgr::startup(PCoreMemMgr::enabledByEnvironment());
    UndoCanvas canvas(kWidth, kHeight);
    ag_init();

    TpEllipseDefinition ellipse;
    ellipse.init();
    ellipse.onScale(2.5f);
    ellipse.calculateDragHandlePosition();
    TpEllipseRenderer renderer(ellipse);
    renderer.setFastMode(false);
    const double ellipseFull = time([&](int) { renderer.render(); }).median;
    renderer.setFastMode(true);
    report("ellipse move", time([&](int) { renderer.render(); }), "full", ellipseFull);
    report("ellipse turn", time([&](int i) {
               ellipse.setRotation(float(i % 90));
               ellipse.calculateDragHandlePosition();
               renderer.render();
           }),
           "full", ellipseFull);

    // The second template across most of the view.
    TpFrenchCurve2DataProvider template2;
    TpBSplineCurveDefinition curve;
    curve.setDataProvider(&template2);
    curve.setScale(24);
    TpCurveRenderer curveRenderer(curve);
    curveRenderer.setFastMode(false);
    const double curveFull = time([&](int) { curveRenderer.render(); }).median;
    curveRenderer.setFastMode(true);
    report("curve move", time([&](int) { curveRenderer.render(); }), "full", curveFull);
    report("curve turn", time([&](int i) {
               curve.setRotate(float(i % 90) * 3.14159265f / 180);
               curveRenderer.render();
           }),
           "full", curveFull);

    // The ruler redraws its line into the view-sized picture it shows.
    qo::Reference<ilVQMemoryImg> picture = TpGuideOutline::newPicture(kWidth, kHeight);
    TpGuideOutline::Points ends;
    const Steps ruler = time([&](int i) {
        TpRulerLine::ends(TpRulerLine::Point(960, 600), 0.4f + 0.01f * float(i % 10), kWidth, kHeight, ends);
        TpGuideOutline::drawPoints(picture.get(), ends, ends, false, false);
    });
    const double copy = BenchSupport::memcpyBest(size_t(kWidth) * kHeight * 4, [](const std::function<void()>& run) {
                            const double t0 = BenchSupport::threadSeconds();
                            run();
                            return BenchSupport::threadSeconds() - t0;
                        }) *
                        1000;
    report("ruler", ruler, "memcpy", copy);
    return 0;
}
