#include "TpThreadedTaskScaleCanvas.h"

TpThreadedTaskScaleCanvas::TpThreadedTaskScaleCanvas(float scaleX, float scaleY, int filter)
    : m_scaleX(scaleX), m_scaleY(scaleY), m_filter(filter)
{
}

void TpThreadedTaskScaleCanvas::run(qoUtil::AsyncTaskProgress*) {}

qoString::IString TpThreadedTaskScaleCanvas::getTitle() const { return localized(L"Scaling..."); }

bool TpThreadedTaskScaleCanvas::showUI(const TaskInfo& info) const { return showUIForLayers(info); }

bool TpThreadedTaskScaleCanvas::showUIForLayers(const TaskInfo& info)
{
    return info.count >= 2 && atLeastOneUnit(info, 4000);
}
