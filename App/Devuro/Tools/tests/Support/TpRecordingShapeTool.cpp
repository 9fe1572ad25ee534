/*
 * Logs the hooks in call order to a list the test owns, which must outlive the tool because only a
 * reference is kept.
 */
#include "TpRecordingShapeTool.h"

TpRecordingShapeTool::TpRecordingShapeTool(TpDevuroToolManager* manager, std::vector<std::string>& log, unsigned id)
    : TpGuidesToolBase(manager), m_log(log), m_id(id)
{
}

void TpRecordingShapeTool::performInit()
{
    m_log.push_back("init");
}

void TpRecordingShapeTool::performExit()
{
    m_log.push_back("exit");
}

void TpRecordingShapeTool::performPenDown(float x, float y, unsigned)
{
    add("down", x, y);
}

void TpRecordingShapeTool::performPenDrag(float x, float y, float)
{
    add("drag", x, y);
}

void TpRecordingShapeTool::performPenUp(float x, float y)
{
    add("up", x, y);
}

void TpRecordingShapeTool::add(const char* what, float x, float y)
{
    // std::to_string writes a float with six decimals, so half pixels stay visible in the log.
    m_log.push_back(std::string(what) + " " + std::to_string(x) + "," + std::to_string(y));
}
