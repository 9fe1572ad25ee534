#pragma once

#include "qoAsyncTask.h"
#include "qoUtilAsyncTaskProgress.h"

class TpThreadedTaskWithProgress;

// The foundation's async task that runs one document task on the worker,
// with the progress record the worker and the main thread share.  The
// document task is borrowed: the runner that made this object outlives the
// task's run.
class TpThreadedTask : public qoThread::AsyncTask
{
public:
    explicit TpThreadedTask(TpThreadedTaskWithProgress& task);

    void run() override;

    qoUtil::AsyncTaskProgress::Status getStatus() const { return m_progress.getStatus(); }
    float getProgress() const { return m_progress.get(); }
    // The worker has reported the size of the job.
    bool started() const { return m_progress.started(); }
    void cancel() { m_progress.cancel(); }
    bool cancelled() const { return m_progress.cancelled(); }
    bool enableCancelButton() const { return m_progress.enableCancelButton(); }
    // The task's own answer for the size reported.
    bool showUI() const;

private:
    qoUtil::AsyncTaskProgress m_progress;
    TpThreadedTaskWithProgress& m_task;
};
