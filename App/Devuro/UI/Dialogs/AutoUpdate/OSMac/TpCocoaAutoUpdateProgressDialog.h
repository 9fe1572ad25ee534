#pragma once

#include <chrono>

#include <QDialog>

class QCloseEvent;
class QProgressBar;
class QPushButton;
class QTimer;
class TpMacAutoUpdateProgressController;

// The update check's window: a bar that fills by the elapsed time and a
// Cancel button, polled ten times a second.  Escape and the close box cancel,
// as the button does.
class TpCocoaAutoUpdateProgressDialog : public QDialog
{
public:
    TpCocoaAutoUpdateProgressDialog();
    ~TpCocoaAutoUpdateProgressDialog() override;

    // Starts the check and runs the window until its controller ends it.
    void doModal(TpMacAutoUpdateProgressController* controller);
    // One poll: the bar, then the controller's rules.
    void onTimer();
    // The first click cancels; the others do nothing.
    void onCancel();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* m_cancel;
    QProgressBar* m_progress;
    QTimer* m_timer;
    TpMacAutoUpdateProgressController* m_controller = nullptr; // borrowed
    std::chrono::steady_clock::time_point m_startTime;
    bool m_cancelled = false;
};
