#pragma once

class TpThreadedTaskRunner;

// How a document task reaches the modal progress dialog
// (TpProgressController::showDialog), which the dialogs install behind this
// link.  With none installed no dialog is shown: the task runner keeps
// waiting in its own loop.  Main thread only.
class TpProgressDialogLink
{
public:
    virtual ~TpProgressDialogLink();

    // Shows the dialog over the runner's task, polling it every 0.1 s (its
    // progress, its cancel button, the idle tasks), and returns once the
    // runner reports the task finished.  False when no dialog was shown.
    virtual bool showDialog(TpThreadedTaskRunner& runner);

    // The installed dialog, else none.
    static TpProgressDialogLink& theOne();
    // Borrowed; null removes it.
    static void install(TpProgressDialogLink* dialog);
};
