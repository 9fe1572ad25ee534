#include "TpThreadedTaskScaleCanvas.h"

namespace {

TpThreadedTaskScaleCanvas::Work sWork = nullptr;

} // namespace

TpThreadedTaskScaleCanvas::TpThreadedTaskScaleCanvas(float scaleX, float scaleY, int filter)
    : m_scaleX(scaleX), m_scaleY(scaleY), m_filter(filter)
{
}

void TpThreadedTaskScaleCanvas::run(qoUtil::AsyncTaskProgress* progress)
{
    if (sWork)
        sWork(m_scaleX, m_scaleY, m_filter, progress);
}

void TpThreadedTaskScaleCanvas::setWork(Work work) { sWork = work; }

qoString::IString TpThreadedTaskScaleCanvas::getTitle() const { return localized(L"Scaling..."); }

bool TpThreadedTaskScaleCanvas::showUI(const TaskInfo& info) const { return showUIForLayers(info); }

bool TpThreadedTaskScaleCanvas::showUIForLayers(const TaskInfo& info)
{
    return info.count >= 2 && atLeastOneUnit(info, 4000);
}
