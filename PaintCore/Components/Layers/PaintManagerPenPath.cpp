/*
 * Replays a list of canvas points as one brush stroke, deriving radius and flow from each point's
 * pressure.
 */
#include <algorithm>

#include "BrushParameters.h"
#include "PaintManager.h"
#include "StrokePointData.h"

void PaintManager::drawPaintCorePath(const qo::vector<StrokePointData>& points, float squish, float angle)
{
    const BrushParameters& brush = GetBrushParameters();
    BeginBrushStroke();
    for (const StrokePointData& point : points) {
        const float pressure = std::min(1.0f, std::max(0.0f, point.m_pressure));
        // Linear between the brush's limits: with radii 2 and 10, pressure 0.5 gives 6. The clamp
        // above keeps the result within them.
        const float radius = brush.minRadius + (brush.maxRadius - brush.minRadius) * pressure;
        const float flow = brush.minOpacity + (brush.maxOpacity - brush.minOpacity) * pressure;
        // Strokes take screen positions; the points are the canvas's.
        float x = point.m_x, y = point.m_y;
        LayerStackToScreenCoords(x, y, -2);
        AddStrokePoint(x, y, radius, flow, squish, angle, false, false, 1.0f);
    }
    EndBrushStroke();
}
