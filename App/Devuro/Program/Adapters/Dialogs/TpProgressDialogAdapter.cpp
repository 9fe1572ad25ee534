/*
 * Shows the progress dialog for a running task by wrapping its runner in a TpProgressSource that
 * passes each query, and the cancel request, straight to the runner.
 */
#include "TpProgressDialogAdapter.h"

#include "TpProgressController.h"
#include "TpProgressSource.h"
#include "TpThreadedTaskRunner.h"

namespace {

// The runner's progress record as the dialog reads it.
class RunnerProgress : public TpProgressSource
{
public:
    explicit RunnerProgress(TpThreadedTaskRunner& runner) : m_runner(runner) {}

    float getProgress() const override { return m_runner.getProgress(); }
    bool isFinished() const override { return m_runner.isFinished(); }
    void cancel() override { m_runner.cancel(); }
    bool cancelled() const override { return m_runner.cancelled(); }
    bool enableCancelButton() const override { return m_runner.enableCancelButton(); }
    qoString::IString getTitle() const override { return m_runner.getTitle(); }

private:
    // Borrowed, not owned: the runner must outlive this object.
    TpThreadedTaskRunner& m_runner;
};

} // namespace

bool TpProgressDialogAdapter::showDialog(TpThreadedTaskRunner& runner)
{
    // The dialog gets the address of this local, so the pointer is good only until showDialog
    // returns.
    RunnerProgress progress(runner);
    return TpProgressController::showDialog(nullptr, &progress);
}
