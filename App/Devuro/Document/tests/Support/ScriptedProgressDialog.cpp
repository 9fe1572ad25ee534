/*
 * Plays the dialog's polling loop without a window; each round sleeps, reads the button state,
 * calls the test's hook and only then may cancel.
 */
#include "ScriptedProgressDialog.h"

#include "TpDocumentClock.h"
#include "TpThreadedTaskRunner.h"
#include "qoUtilIdleTasks.h"

ScriptedProgressDialog::ScriptedProgressDialog(int cancelAtPoll) : m_cancelAtPoll(cancelAtPoll) { install(this); }

ScriptedProgressDialog::~ScriptedProgressDialog() { install(nullptr); }

bool ScriptedProgressDialog::showDialog(TpThreadedTaskRunner& runner)
{
    ++m_shown;
    int poll = 0;
    while (!runner.isFinished()) {
        TpDocumentClock::theOne().sleep(100);
        ++poll;
        ++m_polls;
        m_cancelEnabled = runner.enableCancelButton();
        if (m_onPoll)
            m_onPoll(poll, runner);
        // The number must match exactly: if the button is disabled at the chosen poll, no later
        // poll cancels.
        if (poll == m_cancelAtPoll && m_cancelEnabled)
            runner.cancel();
        qoUtil::getIdleTasks()->runEachOnce();
    }
    return true;
}
