#pragma once

#include "qoIString.h"
#include "qoUtilAsyncTaskProgress.h"

// A long document operation (open, save, export, restore, frame import,
// canvas scale and rotate, layer transform) as a task: start() runs it on the
// foundation's async worker while the main thread waits, keeping the idle
// tasks going, with the progress dialog up when the job is large.  Results
// stay in the task object, which the caller reads after start() returns.
// A task is run once.
class TpThreadedTaskWithProgress
{
public:
    using TaskInfo = qoUtil::AsyncTaskProgress::TaskInfo;
    using Status = qoUtil::AsyncTaskProgress::Status;

    virtual ~TpThreadedTaskWithProgress();

    // The work, on the worker.  It reports its size through the progress
    // record when it begins the heavy part, and sets the status itself; a
    // task that never sets it ends with NotFinished (3).
    virtual void run(qoUtil::AsyncTaskProgress* progress) = 0;
    // The dialog's title, localised.
    virtual qoString::IString getTitle() const = 0;
    // Whether the progress dialog is worth showing for this much work.
    virtual bool showUI(const TaskInfo& info) const = 0;
    virtual bool enableCancelButton() const;

    // Blocks until the task has ended: 0 succeeded, 1 failed, 2 cancelled,
    // 3 not reported.  Main thread only.
    Status start();

protected:
    // w / side × h / side × n ≥ 1, in double precision.
    static bool atLeastOneUnit(const TaskInfo& info, double side);
    // The English title through the localised strings.
    static qoString::IString localized(const wchar_t* title);
};
