/*
 * Previews the box between the pen down and the current point, then at the release draws its
 * outline as a stroke and resets the points for the next one.
 */
#include "TpRectangleTool.h"

#include "TpPenEvent.h"

void TpRectangleTool::onHandleDeferPenUp(const TpPenEvent& event)
{
    Point end(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
    if (event.m_modifiers == TpPenEvent::kShift)
        constrainPoint(end);
    recordUp(event, end);
}

void TpRectangleTool::performPenDrag(float x, float y, float shift)
{
    const Point previous = m_currentPoint;
    m_currentPoint = Point(x, y);
    if (shift > 0)
        constrainPoint(m_currentPoint);
    redrawBox(m_startPoint, previous);
}

void TpRectangleTool::performPenUp(float x, float y)
{
    m_endPoint = Point(x, y);
    const Point s = m_startPoint, e = m_endPoint;
    // The first corner is repeated to close the loop: (0, 0) to (4, 3) gives (0, 0), (0, 3), (4,
    // 3), (4, 0), (0, 0).
    const std::vector<float> outline{s.x, s.y, s.x, e.y, e.x, e.y, e.x, s.y, s.x, s.y};
    m_executing = false;
    drawStroke(outline, !arePointsInsideVisibleCanvas(outline.data(), 5));
    // This needs the corners that resetPoints() clears, so it comes first.
    redrawBox(m_startPoint, m_currentPoint);
    resetPoints();
    m_endPoint = Point(0, 0);
}

std::vector<float> TpRectangleTool::getShapePoints(bool& closed) const
{
    closed = true;
    const Point s = m_startPoint, c = m_currentPoint;
    return {s.x, s.y, s.x, c.y, c.x, c.y, c.x, s.y};
}
