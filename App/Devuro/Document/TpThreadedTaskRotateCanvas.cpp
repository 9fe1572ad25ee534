/*
 * Passes the direction and progress record to a process-wide work function and keeps its answer as
 * m_succeeded.
 */
#include "TpThreadedTaskRotateCanvas.h"

#include "TpThreadedTaskScaleCanvas.h"

namespace {

TpThreadedTaskRotateCanvas::Work sWork = nullptr;

} // namespace

TpThreadedTaskRotateCanvas::TpThreadedTaskRotateCanvas(bool direction) : m_direction(direction) {}

void TpThreadedTaskRotateCanvas::run(qoUtil::AsyncTaskProgress* progress)
{
    // With no function installed the test stops at the null pointer, and the rotation counts as
    // not succeeded.
    m_succeeded = sWork && sWork(m_direction, progress);
}

void TpThreadedTaskRotateCanvas::setWork(Work work) { sWork = work; }

qoString::IString TpThreadedTaskRotateCanvas::getTitle() const { return localized(L"Rotating..."); }

bool TpThreadedTaskRotateCanvas::showUI(const TaskInfo& info) const
{
    return TpThreadedTaskScaleCanvas::showUIForLayers(info);
}
