#pragma once

#include <QDialog>

class QCloseEvent;
class QProgressBar;
class QPushButton;
class TpMacAutoUpdateDownloadProgressController;

// The download's window: a busy bar and Cancel.  Escape and the close box
// cancel, as the button does.
class TpCocoaAutoUpdateDownloadProgressDialog : public QDialog
{
public:
    TpCocoaAutoUpdateDownloadProgressDialog();
    ~TpCocoaAutoUpdateDownloadProgressDialog() override;

    void doModal(TpMacAutoUpdateDownloadProgressController* controller);
    void onCancel();
    // Stops the bar and closes the window.
    void onWindowClose();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* m_cancel;
    QProgressBar* m_progress;
    TpMacAutoUpdateDownloadProgressController* m_controller = nullptr; // borrowed
};
