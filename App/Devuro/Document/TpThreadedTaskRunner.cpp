#include "TpThreadedTaskRunner.h"

#include "CanvasViewPort.h"
#include "TpDocumentClock.h"
#include "TpProgressDialogLink.h"
#include "TpThreadedTask.h"
#include "ilSmartImageFlags.h"
#include "qoRTBFunction.h"
#include "qoUtilIdleTasks.h"

namespace {

TpThreadedTaskRunner::ReturnHook sm_returnHook = nullptr;

constexpr int kIdlePassMilliseconds = 100;

} // namespace

TpThreadedTaskRunner::TpThreadedTaskRunner(TpThreadedTaskWithProgress& task) : m_task(task) {}

TpThreadedTaskRunner::~TpThreadedTaskRunner() = default;

void TpThreadedTaskRunner::setReturnHook(ReturnHook hook)
{
    sm_returnHook = hook;
}

TpThreadedTaskWithProgress::Status TpThreadedTaskRunner::run()
{
    // The worker alone touches the pages while the task runs.
    const bool multiThreaded = startedMultiThreading();
    startMultiThreading(false);
    TpThreadedTaskWithProgress::Status status;
    {
        TpLayerStackBusy busy;
        m_current = new TpThreadedTask(m_task);
        m_current->sigFinished.addCallback(
            new qoRTB::FunctionArgMember<qoThread::AsyncTask*, TpThreadedTaskRunner>(
                this, &TpThreadedTaskRunner::onTaskFinished),
            m_client);
        m_current->submit();
        for (;;) {
            if (m_current->started() && m_current->showUI() && !isFinished() &&
                TpProgressDialogLink::theOne().showDialog(*this))
                break;
            qoUtil::getIdleTasks()->runEachOnce();
            if (isFinished())
                break;
            TpDocumentClock::theOne().sleep(kIdlePassMilliseconds);
        }
        status = m_current->getStatus();
        m_current = nullptr;
    }
    startMultiThreading(multiThreaded);
    if (sm_returnHook)
        sm_returnHook();
    return status;
}

void TpThreadedTaskRunner::onTaskFinished(qoThread::AsyncTask*)
{
    m_finishedNoticed = true;
}

float TpThreadedTaskRunner::getProgress() const { return m_current ? m_current->getProgress() : 0.0f; }

// The worker's own flag: the idle list reports the finish only on a later
// pass, and the runner need not wait for it.
bool TpThreadedTaskRunner::isFinished() const
{
    return m_finishedNoticed || (m_current && m_current->isFinished());
}

void TpThreadedTaskRunner::cancel()
{
    if (m_current)
        m_current->cancel();
}

bool TpThreadedTaskRunner::cancelled() const { return m_current && m_current->cancelled(); }

bool TpThreadedTaskRunner::enableCancelButton() const { return m_current && m_current->enableCancelButton(); }

qoString::IString TpThreadedTaskRunner::getTitle() const
{
    return m_current ? m_task.getTitle() : qoString::IString();
}
