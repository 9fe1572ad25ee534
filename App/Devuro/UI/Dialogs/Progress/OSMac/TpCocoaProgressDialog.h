#pragma once

#include <QDialog>

class QCloseEvent;
class QProgressBar;
class QPushButton;
class QTimer;
class TpMacProgressController;

// The progress dialog's window: a bar of 1000 steps and a Cancel button,
// polled ten times a second.  Escape and the close box only ask for a cancel
// (when the task allows one): while the task runs, the main thread must not
// go back to the document the worker is changing.
class TpCocoaProgressDialog : public QDialog
{
public:
    TpCocoaProgressDialog();
    ~TpCocoaProgressDialog() override;

    // Runs over the controller's task until it has finished; the answer of a
    // form A dialog.
    bool doModal(TpMacProgressController* controller);
    void onCancel();
    // 0 to 1.
    void setPosition(float position);
    void enableCancelButton(bool enable);
    // One poll: the bar, the Cancel button, one idle task, the finish.
    void onTimer();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* m_cancel;
    QProgressBar* m_progress;
    QTimer* m_timer;
    TpMacProgressController* m_controller = nullptr; // borrowed
};
