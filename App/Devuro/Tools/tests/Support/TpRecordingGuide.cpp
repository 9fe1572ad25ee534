/*
 * Writes each call the brush makes into a log owned by the test, which must outlive the guide
 * because the destructor does not copy it.
 */
#include "TpRecordingGuide.h"

#include "TpPenEvent.h"

TpRecordingGuide::TpRecordingGuide(TpDevuroToolManager* manager, std::vector<std::string>& log)
    : TpSnapTool(manager), m_log(log)
{
    setActive(true);
}

TpRecordingGuide::~TpRecordingGuide()
{
    setActive(false);
}

void TpRecordingGuide::setActive(bool active)
{
    if (active)
        activate();
    else if (activeTool() == this)
        deactivate();
}

void TpRecordingGuide::note(const std::string& what, float x, float y)
{
    // The cast drops the fraction, so 30.7 is logged as 30.
    m_log.push_back(what + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
}

void TpRecordingGuide::OnPenDown(const TpPenEvent& event)
{
    note("OnPenDown", event.m_x, event.m_y);
}

void TpRecordingGuide::OnPenDrag(const TpPenEvent& event)
{
    note("OnPenDrag", event.m_x, event.m_y);
}

bool TpRecordingGuide::doCursor(float, float, int& id)
{
    // A negative cursor leaves id unchanged and reports that there is none.
    if (m_cursor < 0)
        return false;
    id = m_cursor;
    return true;
}

void TpRecordingGuide::snapTo(float& x, float& y, AgSplineRef* curve)
{
    // Logged before y changes, so the log holds the position asked for and not the snapped one. A
    // null curve is logged as "none" and still stored.
    note(curve ? "snapTo copy" : "snapTo none", x, y);
    m_snapCurves.push_back(curve);
    y = m_lineY;
}

void TpRecordingGuide::onBrushToolSuspended()
{
    m_log.push_back("onBrushToolSuspended");
}

void TpRecordingGuide::onBrushToolResumed()
{
    m_log.push_back("onBrushToolResumed");
}

void TpRecordingGuide::terminate()
{
    m_log.push_back("terminate");
    setActive(false);
}
