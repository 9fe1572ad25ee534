#pragma once

#include <functional>

#include "TpProgressDialogLink.h"

// The progress dialog of the tests, installed while it lives: it polls the
// runner every 0.1 s of the documents' clock (running the idle tasks each
// time) and presses Cancel at a chosen poll, counted from 1; 0 never.
class ScriptedProgressDialog : public TpProgressDialogLink
{
public:
    explicit ScriptedProgressDialog(int cancelAtPoll = 0);
    ~ScriptedProgressDialog() override;

    bool showDialog(TpThreadedTaskRunner& runner) override;

    int m_cancelAtPoll;
    // Called at every poll with its number, before the cancel.
    std::function<void(int poll, TpThreadedTaskRunner& runner)> m_onPoll;
    // How often it was shown, and its polls in all.
    int m_shown = 0;
    int m_polls = 0;
    // Whether the cancel button was enabled at the last poll.
    bool m_cancelEnabled = false;
};
