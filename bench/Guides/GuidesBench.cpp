// A handle-drag step of each guide beside its full drawing on a 1920 x 1200
// view: the ellipse's and the French curve's outlines in fast mode against
// their full renders, and the ruler's line across the view.  Prints milliseconds (the median of several
// runs, thread CPU time) and the ratio of the drag step to the full drawing;
// a drag step should stay under 16.7 ms.

#include <cstdio>
#include <functional>
#include <vector>

#include "BenchSupport.h"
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

double milliseconds(const std::function<void()>& run)
{
    std::vector<double> runs;
    for (int i = 0; i < 9; ++i) {
        const double t0 = BenchSupport::threadSeconds();
        run();
        runs.push_back(BenchSupport::threadSeconds() - t0);
    }
    return BenchSupport::median(runs) * 1000;
}

void report(const char* guide, double drag, double full)
{
    std::printf("%-8s drag step %7.2f ms   full %7.2f ms   ratio %.2f\n", guide, drag, full, drag / full);
}

} // namespace

int main()
{
    UndoCanvas canvas(1920, 1200);
    TpEllipseDefinition ellipse;
    ellipse.init();
    ellipse.onScale(2.5f);
    ellipse.calculateDragHandlePosition();
    TpEllipseRenderer renderer(ellipse);
    const auto render = [&](bool fast) {
        renderer.setFastMode(fast);
        return [&renderer] { renderer.render(); };
    };
    report("ellipse", milliseconds(render(true)), milliseconds(render(false)));

    // The second template across most of the view.
    ag_init();
    TpFrenchCurve2DataProvider template2;
    TpBSplineCurveDefinition curve;
    curve.setDataProvider(&template2);
    curve.setScale(24);
    TpCurveRenderer curveRenderer(curve);
    const auto renderCurve = [&](bool fast) {
        curveRenderer.setFastMode(fast);
        return [&curveRenderer] { curveRenderer.render(); };
    };
    report("curve", milliseconds(renderCurve(true)), milliseconds(renderCurve(false)));

    qo::Reference<ilVQMemoryImg> picture = TpGuideOutline::newPicture(1920, 1200);
    TpGuideOutline::Points ends;
    TpRulerLine::ends(TpRulerLine::Point(960, 600), 0.4f, 1920, 1200, ends);
    const double line = milliseconds([&] { TpGuideOutline::drawPoints(picture.get(), ends, ends, false, false); });
    report("ruler", line, line);
    return 0;
}
