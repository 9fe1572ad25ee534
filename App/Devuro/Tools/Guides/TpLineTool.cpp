/*
 * Records the straightened drag and the pen up, then draws the two-point stroke when that pen up
 * is performed.
 */
#include "TpLineTool.h"

#include "TpPenEvent.h"

void TpLineTool::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (!layerRefusesPaint() && !stackInProxy())
        recordStraightenedDrag(event);
}

void TpLineTool::onHandleDeferPenUp(const TpPenEvent& event)
{
    if (layerRefusesPaint() || !isToolExecuting())
        return;
    Point end;
    getHorizontalOrVerticalPoint(event, m_startPoint, end);
    recordUp(event, end);
}

void TpLineTool::performPenUp(float x, float y)
{
    m_endPoint = Point(x, y);
    m_executing = false;
    // The stroke ends at the point passed in, while the redraw covers the box of the last dragged
    // outline. The points are reset last because both calls read them.
    drawStroke({m_startPoint.x, m_startPoint.y, m_endPoint.x, m_endPoint.y}, false);
    redrawBox(m_startPoint, m_currentPoint);
    resetPoints();
}

std::vector<float> TpLineTool::getShapePoints(bool& closed) const
{
    closed = false;
    return {m_startPoint.x, m_startPoint.y, m_currentPoint.x, m_currentPoint.y};
}
