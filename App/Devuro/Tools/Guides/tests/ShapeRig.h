#pragma once

#include <vector>

#include "BrushPreset.h"
#include "DrawStampParams.h"
#include "GuideRig.h"
#include "StrokeParameters.h"
#include "TpBrush.h"
#include "TpDevuroToolManager.h"
#include "TpPenEvent.h"
#include "TpShapeTool.h"
#include "TpStrokeSink.h"

// What the shape tests share: the pen handed to a shape tool as the canvas
// view hands it (press and drag to the tool, the up on the manager's signal),
// and the stroke points the engine is given, kept and handed on to it.
namespace ShapeRig {

using Point = GuideRig::Point;

inline TpPenEvent pen(Point p, unsigned modifiers = 0)
{
    return TpPenEvent(p.x, p.y, 0.5f, 0, 90, 0, modifiers, TpPenEvent::kInputMouse, 1);
}

// The brush's action replays a recorded press or drag at the centre of its
// pixel, half a pixel on: pressed half a pixel before, the tool gets p.
inline TpPenEvent sample(Point p, unsigned modifiers = 0)
{
    return pen(Point(p.x - 0.5f, p.y - 0.5f), modifiers);
}

// A press at `from`, each drag dispatched as the coalescer does on its
// tick, and the release at the last point.
inline void drag(TpShapeTool& tool, Point from, const std::vector<Point>& path, unsigned modifiers = 0)
{
    tool.OnPenDown(sample(from, modifiers));
    for (const Point& p : path)
        tool.onHandleDeferPenDrag(sample(p, modifiers));
    TpDevuroToolManager::instance()->sigPenUp.send(pen(path.empty() ? from : path.back(), modifiers));
}

class Sink : public TpStrokeSink
{
public:
    Sink() : m_engine((install(nullptr), theOne())) { install(this); }
    ~Sink() override { install(nullptr); }
    void SetStrokeParameters(const StrokeParameters& p) override
    {
        m_interpolation = p.interpolationType;
        m_engine.SetStrokeParameters(p);
    }
    void AddStrokePoint(const npc::DrawStampParams& p, bool first, bool last) override
    {
        m_points.push_back(p);
        m_engine.AddStrokePoint(p, first, last);
    }
    void BeginBrushStroke() override
    {
        ++m_strokes;
        m_engine.BeginBrushStroke();
    }
    void EndBrushStroke() override { m_engine.EndBrushStroke(); }
    bool InBrushStroke() override { return m_engine.InBrushStroke(); }
    std::vector<Point> points() const
    {
        std::vector<Point> out;
        for (const npc::DrawStampParams& p : m_points)
            out.push_back(Point(p.x, p.y));
        return out;
    }
    TpStrokeSink& m_engine;
    std::vector<npc::DrawStampParams> m_points;
    int m_interpolation = -1;
    int m_strokes = 0;
};

// A preset with distinct minima and maxima, made the brush's.
inline qo::Reference<BrushPreset> usePreset()
{
    qo::Reference<BrushPreset> preset(new BrushPreset(nullptr));
    preset->setRadius({2, 6});
    preset->setFlow({0.2f, 0.7f});
    preset->setStrokeOpacity({0.3f, 0.9f});
    TpBrush::SetEffectiveBrushPreset(preset.get(), true);
    return preset;
}

} // namespace ShapeRig
