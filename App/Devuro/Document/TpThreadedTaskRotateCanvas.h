#pragma once

#include "TpThreadedTaskWithProgress.h"

// Turns the canvas a quarter; the dialog as for scaling, without a cancel
// button.
class TpThreadedTaskRotateCanvas : public TpThreadedTaskWithProgress
{
public:
    // True: clockwise.
    explicit TpThreadedTaskRotateCanvas(bool direction);

    // Stand-in: the body is the rotate command's turn of the canvas
    // (TpRotateCommand::perform), not built yet; until then nothing turns and the task does
    // not succeed.
    void run(qoUtil::AsyncTaskProgress* progress) override;
    qoString::IString getTitle() const override;
    bool showUI(const TaskInfo& info) const override;
    bool enableCancelButton() const override { return false; }

    bool direction() const { return m_direction; }
    bool succeeded() const { return m_succeeded; }

private:
    bool m_direction;
    bool m_succeeded = false;
};
