#pragma once

#include <memory>

#include "qoIString.h"

class TpDevuroWindowController;
class TpProgressSource;

// The progress dialog's rules, free of the platform: it shows a long task's
// progress and its Cancel button until the task reports that it has
// finished, which is the only way the dialog ends.
class TpProgressController
{
public:
    virtual ~TpProgressController();

    // Runs the modal loop; true unless it ended with code 0.
    virtual bool doModal(TpDevuroWindowController* window) = 0;
    // Ends the modal loop (an abort).
    virtual void exitModal() = 0;
    virtual void enableCancelButton(bool enable) = 0;
    // 0 to 1.
    virtual void setPosition(float position) = 0;

    // Shows the dialog over the task until it finishes; true after a finish,
    // cancelled or not.  The window controller is only passed on.
    static bool showDialog(TpDevuroWindowController* window, TpProgressSource* task);
    // The platform's controller with its dialog built.
    static std::unique_ptr<TpProgressController> create();
    // The controller being shown, else null.
    static TpProgressController* sm_theOne;

    // With a task: asks it to cancel; without one: ends the modal loop.
    void onCancel();
    // Without a task each question answers false, 0 or an empty title.
    bool cancelled() const;
    float getProgress() const;
    bool isFinished() const;
    bool shouldEnableCancelButton() const;
    qoString::IString getTitle() const;

protected:
    TpProgressController() = default;

private:
    TpProgressSource* m_runner = nullptr; // borrowed, while shown
};
