#include "TpLineTool.h"

#include "TpPenEvent.h"

void TpLineTool::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (layerRefusesPaint() || stackInProxy())
        return;
    if (!passesTabletFilter(event, Point(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale)))
        return;
    Point p;
    getHorizontalOrVerticalPoint(event, m_startPoint, p);
    recordDrag(event, p);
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
    drawStroke({m_startPoint.x, m_startPoint.y, m_endPoint.x, m_endPoint.y}, false);
    redrawBox(m_startPoint, m_currentPoint);
    resetPoints();
}

std::vector<float> TpLineTool::getShapePoints(bool& closed) const
{
    closed = false;
    return {m_startPoint.x, m_startPoint.y, m_currentPoint.x, m_currentPoint.y};
}
