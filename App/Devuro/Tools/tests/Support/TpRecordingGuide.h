#pragma once

#include <string>
#include <vector>

#include "TpSnapTool.h"

// A guide that strokes snap to, recording what the brush asks of it: the pen
// events it takes ("OnPenDown 10,20"), each snap ("snapTo 30,40 copy" or
// "... none" for no curve), the suspensions and the end.  It snaps a point
// onto the horizontal line y = m_lineY, answers the cursor m_cursor (none
// when negative) and gives the stroke m_interpType and m_curve.  Active while
// it lives unless told otherwise.  Positions are logged as integers.
class TpRecordingGuide : public TpSnapTool
{
public:
    TpRecordingGuide(TpDevuroToolManager* manager, std::vector<std::string>& log);
    ~TpRecordingGuide() override;

    unsigned getToolName() override { return 11; }
    const char* getToolNameString() const override { return "RulerTool"; }

    void setActive(bool active);

    void OnPenDown(const TpPenEvent& event) override;
    void OnPenDrag(const TpPenEvent& event) override;
    bool doCursor(float x, float y, int& id) override;
    int getInterpType() const override { return m_interpType; }
    qo::Reference<AgSplineRef> getInterpCurve() const override { return m_curve; }
    void snapTo(float& x, float& y, AgSplineRef* curve) override;
    void onBrushToolSuspended() override;
    void onBrushToolResumed() override;
    void terminate() override;
    bool IsOnManip(const TpPenEvent&) const override { return false; }

    float m_lineY = 100;
    int m_cursor = -1;
    int m_interpType = 2;
    qo::Reference<AgSplineRef> m_curve;
    // The curves snapTo was given, kept alive past the stroke that owned them.
    std::vector<qo::Reference<AgSplineRef>> m_snapCurves;

private:
    void note(const std::string& what, float x, float y);
    std::vector<std::string>& m_log;
};
