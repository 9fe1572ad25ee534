#pragma once

#include <QDialog>

class QCloseEvent;
class QLabel;
class QPushButton;
class TpMacAnalyticsAlertController;

// The opt-in alert's window: the caption, the message, OK, No Thanks and the
// Learn More link.  Escape and the close box end it without an answer.
class TpCocoaAnalyticsAlertDialog : public QDialog
{
public:
    TpCocoaAnalyticsAlertDialog();
    ~TpCocoaAnalyticsAlertDialog() override;

    void doModal(TpMacAnalyticsAlertController* controller);
    void onOk();
    void onNoThanks();
    void onLearnMore();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setup();

    QLabel* m_analyticsCaption;
    QLabel* m_analyticsAlert;
    QPushButton* m_ok;
    QPushButton* m_noThanks;
    QPushButton* m_learnMore;
    TpMacAnalyticsAlertController* m_controller = nullptr; // borrowed
};
