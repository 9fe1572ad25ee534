/*
 * Stands in for the stroke sink between the brush and the engine, so a test can look at what the
 * brush sends. Both classes install themselves when built and uninstall when destroyed, so one has
 * to be alive before the stroke starts. One keeps points and settings and goes no further; the
 * other writes each call as text and passes it on, so the layer is painted too.
 */
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "DrawStampParams.h"
#include "GuideRig.h"
#include "StrokeParameters.h"
#include "TpBrush.h"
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
        // Keeps only whether a curve came with the stroke, not the curve.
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

// What the brush hands the engine, as text, handed on to the paint manager.
class CallLog : public TpStrokeSink
{
public:
    // The order matters: uninstalling first makes theOne() return the default sink rather than one
    // a test left installed, and only then does the log take its place.
    CallLog() : m_engine((install(nullptr), theOne())) { install(this); }
    ~CallLog() override { install(nullptr); }
    // A preset's own settings may come before the guide's: what counts is
    // what a stroke begins with.
    void SetStrokeParameters(const StrokeParameters& p) override
    {
        m_interpolation = p.interpolationType;
        m_engine.SetStrokeParameters(p);
    }
    void AddStrokePoint(const npc::DrawStampParams& p, bool first, bool last) override
    {
        char point[160];
        // Nine significant digits tell any two different floats apart, so equal text means equal
        // values.
        std::snprintf(point, sizeof point, "point %.9g %.9g r %.9g f %.9g o %.9g a %.9g s %.9g q %.9g", p.x, p.y,
                      p.radius, p.flow, p.strokeOpacity, p.rotation, p.stretch, p.squish);
        m_calls.push_back(point);
        m_engine.AddStrokePoint(p, first, last);
    }
    void BeginBrushStroke() override
    {
        char begin[128];
        std::snprintf(begin, sizeof begin, "begin %d in %.9g %.9g %.9g %.9g", m_interpolation, TpBrush::m_color.r,
                      TpBrush::m_color.g, TpBrush::m_color.b, TpBrush::m_color.a);
        m_calls.push_back(begin);
        m_engine.BeginBrushStroke();
    }
    void EndBrushStroke() override
    {
        m_calls.push_back("end");
        m_engine.EndBrushStroke();
    }
    // The engine's own state answers, since the log keeps none.
    bool InBrushStroke() override { return m_engine.InBrushStroke(); }
    TpStrokeSink& m_engine;
    std::vector<std::string> m_calls;
    int m_interpolation = -1;
};

} // namespace GuideRig
