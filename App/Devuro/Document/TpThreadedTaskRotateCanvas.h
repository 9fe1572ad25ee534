#pragma once

#include "TpThreadedTaskWithProgress.h"

// Turns the canvas a quarter; the dialog as for scaling, without a cancel
// button.
class TpThreadedTaskRotateCanvas : public TpThreadedTaskWithProgress
{
public:
    // The work: the layers of the current stack turned a quarter; whether
    // they were.
    using Work = bool (*)(bool right, qoUtil::AsyncTaskProgress* progress);

    // True: clockwise.
    explicit TpThreadedTaskRotateCanvas(bool direction);

    // The installed work; without one nothing turns and the task does not
    // succeed.
    void run(qoUtil::AsyncTaskProgress* progress) override;
    qoString::IString getTitle() const override;
    bool showUI(const TaskInfo& info) const override;
    bool enableCancelButton() const override { return false; }

    bool direction() const { return m_direction; }
    bool succeeded() const { return m_succeeded; }

    // The canvas commands install the turn of the layers, which lives with
    // them (documents do not depend on the commands).
    static void setWork(Work work);

private:
    bool m_direction;
    bool m_succeeded = false;
};
