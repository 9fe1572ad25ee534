#include "TpThreadedTaskRotateCanvas.h"

#include "TpThreadedTaskScaleCanvas.h"

TpThreadedTaskRotateCanvas::TpThreadedTaskRotateCanvas(bool direction) : m_direction(direction) {}

void TpThreadedTaskRotateCanvas::run(qoUtil::AsyncTaskProgress*) { m_succeeded = false; }

qoString::IString TpThreadedTaskRotateCanvas::getTitle() const { return localized(L"Rotating..."); }

bool TpThreadedTaskRotateCanvas::showUI(const TaskInfo& info) const
{
    return TpThreadedTaskScaleCanvas::showUIForLayers(info);
}
