#pragma once

#include <vector>

#include "DrawStampParams.h"
#include "GuideRig.h"
#include "StrokeParameters.h"
#include "TpStrokeSink.h"

namespace GuideRig {

// The points and the interpolation the brush hands the engine.
class RecordingSink : public TpStrokeSink
{
public:
    RecordingSink() { install(this); }
    ~RecordingSink() override { install(nullptr); }
    void SetStrokeParameters(const StrokeParameters& p) override
    {
        m_interpolation = p.interpolationType;
        m_curve = p.guideCurve != nullptr;
    }
    void AddStrokePoint(const npc::DrawStampParams& p, bool, bool) override { m_points.push_back(Point(p.x, p.y)); }
    void BeginBrushStroke() override { m_inStroke = true; }
    void EndBrushStroke() override { m_inStroke = false; }
    bool InBrushStroke() override { return m_inStroke; }
    std::vector<Point> m_points;
    int m_interpolation = -1;
    bool m_curve = false;
    bool m_inStroke = false;
};

} // namespace GuideRig
