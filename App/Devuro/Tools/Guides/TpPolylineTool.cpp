/*
 * Collects clicked vertices in screen pixels and draws them as one stroke on commit. A press
 * either sends a new vertex to the brush action or, as a double click near the last vertex,
 * commits. commit only hands the tool to the brush action; the drawing itself is done by
 * performCommit. A non-empty vertex list is what marks the polyline as pending.
 */
#include "TpPolylineTool.h"

#include <cmath>

#include "TpBrushAction.h"
#include "TpPenEvent.h"

namespace {

// A second press this close to the last vertex, in x and in y, ends it.
const float kDoubleClickReach = 10;

} // namespace

void TpPolylineTool::OnPenMoveInAir(const TpPenEvent& event)
{
    if (m_vertices.empty())
        return;
    const Point p(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
    if (!passesTabletFilter(event, p))
        return;
    // The old end is kept because m_currentPoint is overwritten before the redraw that needs it.
    const Point previous = m_currentPoint;
    m_currentPoint = p;
    redrawBox(m_startPoint, previous);
}

void TpPolylineTool::onHandleDeferPenDown(const TpPenEvent& event)
{
    if (!readyToEdit())
        return;
    checkDoubleClick(true);
    const Point p(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale);
    // With the last vertex at (100, 100), a double click at (109, 95) commits, while one at (110,
    // 100) falls through and counts as a further vertex. The reach is measured from the raw pen
    // position, not from the adjusted vertex.
    if (m_vertices.size() > 1 && m_isDoubleClick && std::fabs(p.x - m_vertices.back().x) < kDoubleClickReach &&
        std::fabs(p.y - m_vertices.back().y) < kDoubleClickReach) {
        commit();
        return;
    }
    // onHandleDeferPenUp drops the release while this flag is set, so it is cleared for a press
    // that adds a vertex.
    m_isDoubleClick = false;
    Point vertex;
    getHorizontalOrVerticalPoint(event, m_startPoint, vertex);
    if (TpBrushAction* action = brushAction()) {
        action->setGuideType(this);
        action->down(vertex.x, vertex.y, event.m_pressure, event.m_rotation, event.m_tiltAltitude,
                     event.m_tiltDirection, event.m_modifiers);
    }
}

void TpPolylineTool::onHandleDeferPenDrag(const TpPenEvent& event)
{
    if (!stackInProxy() && !m_vertices.empty() && isToolExecuting())
        recordStraightenedDrag(event);
}

void TpPolylineTool::onHandleDeferPenUp(const TpPenEvent& event)
{
    if (layerRefusesPaint() || !isToolExecuting() || m_isDoubleClick)
        return;
    recordUp(event, Point(event.m_x * event.m_viewScale, event.m_y * event.m_viewScale));
}

void TpPolylineTool::performExit()
{
    TpShapeTool::performExit();
    if (!m_vertices.empty()) {
        m_vertices.clear();
        generateRedraw(ilTile());
    }
}

void TpPolylineTool::performPenDown(float x, float y, unsigned flags)
{
    m_vertices.push_back(Point(x, y));
    TpShapeTool::performPenDown(x, y, flags);
}

void TpPolylineTool::performPenUp(float, float)
{
    m_vertices.push_back(m_startPoint);
    redrawBox(m_startPoint, m_currentPoint);
}

void TpPolylineTool::commit()
{
    if (TpBrushAction* action = brushAction())
        action->commitTool(this);
}

void TpPolylineTool::performCommit()
{
    if (!isPending() || !m_commitOnExit)
        return;
    std::vector<float> xy;
    for (const Point& p : m_vertices) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    // Emptied before drawing, so isPending() is already false during the stroke and a repeated
    // commit finds nothing to draw.
    m_vertices.clear();
    m_executing = false;
    drawStroke(xy, false);
    generateRedraw(ilTile());
}

void TpPolylineTool::BakeDown(bool commitEdits)
{
    // The clicked polyline is drawn, not dropped, when edits are kept.
    if (commitEdits && isPending())
        commit();
    const bool previous = m_commitOnExit;
    // The caller's choice holds only for this exit and restart; the earlier value is put back
    // afterwards.
    m_commitOnExit = commitEdits;
    exit();
    init();
    m_commitOnExit = previous;
}

std::vector<float> TpPolylineTool::getShapePoints(bool& closed) const
{
    closed = false;
    if (m_vertices.empty())
        return {};
    std::vector<float> xy;
    for (const Point& p : m_vertices) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    // The hover position ends the preview as the rubber band, but performCommit draws the vertices
    // alone.
    xy.push_back(m_currentPoint.x);
    xy.push_back(m_currentPoint.y);
    return xy;
}
