/*
 * Computes the ellipse's outline from the centre and the pen, for the shape being dragged as well
 * as for the final stroke. With mirror symmetry on, performPenUp first works out a rectangle in
 * layer coordinates, and getShapePoints then turns the starting angle until the first point falls
 * inside it. The flag and the rectangle matter just during that pen up and are cleared afterwards.
 */
#include "TpOvalTool.h"

#include <cmath>

#include "PaintManager.h"
#include "Symmetry.h"
#include "TpPenEvent.h"

namespace {

const int kCurrentStack = -2;
// One degree, as the stored shapes were drawn with it.
const double kDegree = 0.01745329251994;

} // namespace

void TpOvalTool::performInit()
{
    TpShapeTool::performInit();
    m_constrainStart = false;
    m_startArea = Area();
}

void TpOvalTool::onHandleDeferPenUp(const TpPenEvent& event)
{
    recordUp(event, Point(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale));
}

void TpOvalTool::performPenDrag(float x, float y, float shift)
{
    const Point previous = m_currentPoint;
    m_currentPoint = Point(x, y);
    if (shift > 0)
        constrainPoint(m_currentPoint);
    // The opposite corner is the previous point mirrored through the centre: centre (100, 100) and
    // previous (130, 120) give a box from (70, 80) to (130, 120).
    redrawBox(Point(2 * m_startPoint.x - previous.x, 2 * m_startPoint.y - previous.y), previous);
}

std::vector<float> TpOvalTool::getShapePoints(bool& closed) const
{
    closed = true;
    const double a = std::fabs(m_startPoint.x - m_currentPoint.x);
    const double b = std::fabs(m_startPoint.y - m_currentPoint.y);
    // An oval with almost no width or height has no outline, and performPenUp then draws no
    // stroke.
    if (a < 1e-6 || b < 1e-6)
        return {};
    auto at = [&](double theta) {
        return Point(float(m_startPoint.x + a * std::cos(theta)), float(m_startPoint.y + b * std::sin(theta)));
    };
    double theta0 = 0;
    if (m_constrainStart) {
        const int layer = PaintCore.GetCurrentLayer(kCurrentStack);
        bool found = false;
        // Tries 0, 2, 4 degrees and so on, and takes the first point strictly inside the area. The
        // point is a copy because the conversion changes it in place.
        for (int i = 0; i <= 360 && !found; i += 2) {
            Point p = at(i * kDegree);
            PaintCore.ScreenToCurrentLayerCoords(p.x, p.y, layer, kCurrentStack);
            if (p.x > m_startArea.minX && p.x < m_startArea.maxX && p.y > m_startArea.minY &&
                p.y < m_startArea.maxY) {
                theta0 = i * kDegree;
                found = true;
            }
        }
        if (!found)
            return {};
    }
    std::vector<float> xy;
    xy.reserve(2 * 181);
    // The 181st point lies a full turn after the first, so the outline ends where it began.
    for (int i = 0; i <= 360; i += 2) {
        const Point p = at(theta0 + i * kDegree);
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    return xy;
}

void TpOvalTool::performPenUp(float x, float y)
{
    m_endPoint = Point(x, y);
    m_constrainStart = false;
    const Symmetry* symmetry = PaintCore.GetSymmetry();
    if (symmetry && (symmetry->getXSymmetry() || symmetry->getYSymmetry())) {
        m_constrainStart = true;
        int left = 0, top = 0, width = 0, height = 0, ox = 0, oy = 0;
        PaintCore.GetCanvasBounds(left, top, width, height, kCurrentStack);
        const int layer = PaintCore.GetCurrentLayer(kCurrentStack);
        PaintCore.GetCurrentLayerOffset(ox, oy, layer, kCurrentStack);
        // The fields are in the order minY, maxY, minX, maxX, hence the vertical bounds come
        // first.
        m_startArea = Area{top - oy, top - oy + height, left - ox, left - ox + width};
        Point centre = m_startPoint;
        PaintCore.ScreenToCurrentLayerCoords(centre.x, centre.y, layer, kCurrentStack);
        if (symmetry->getXSymmetry()) {
            // For a canvas from 0 to 1000 the middle is 500: a centre at y 300 lowers maxY to 500,
            // one at 500 or beyond raises minY to 500.
            const int m = top - oy + height / 2;
            (centre.y < m ? m_startArea.maxY : m_startArea.minY) = m;
        }
        if (symmetry->getYSymmetry()) {
            const int m = left - ox + width / 2;
            (centre.x < m ? m_startArea.maxX : m_startArea.minX) = m;
        }
    }
    bool closed = true;
    const std::vector<float> points = getShapePoints(closed);
    m_executing = false;
    if (!points.empty())
        drawStroke(points, !arePointsInsideVisibleCanvas(points.data(), int(points.size() / 2)));
    redrawBox(Point(2 * m_startPoint.x - m_currentPoint.x, 2 * m_startPoint.y - m_currentPoint.y), m_currentPoint);
    resetPoints();
    m_constrainStart = false;
    m_startArea = Area();
}
