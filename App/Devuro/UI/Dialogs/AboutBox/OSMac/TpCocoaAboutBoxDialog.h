#pragma once

#include <QDialog>

class QCheckBox;
class QCloseEvent;
class QLabel;
class QPlainTextEdit;
class TpMacAboutBoxController;

// The About box's window: the application's icon, the product, version and
// build lines, the copyright text and the analytics check box, whose change
// takes effect at once.  Escape and the close box act as OK.
class TpCocoaAboutBoxDialog : public QDialog
{
public:
    TpCocoaAboutBoxDialog();
    ~TpCocoaAboutBoxDialog() override;

    // Fills the box from the controller and runs it; the answer of a form A
    // dialog.
    bool doModal(TpMacAboutBoxController* controller);
    void onOk();
    void onAnalyticsApprove(bool approve);
    void enableWindow(bool enable);

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setup();

    QLabel* m_banner;
    QLabel* m_productId;
    QLabel* m_detailVersion;
    QLabel* m_buildId;
    QPlainTextEdit* m_copyright;
    QCheckBox* m_analyticsApprove;
    TpMacAboutBoxController* m_controller = nullptr; // borrowed
};
