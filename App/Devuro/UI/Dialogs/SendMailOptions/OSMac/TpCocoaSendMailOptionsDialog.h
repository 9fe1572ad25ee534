#pragma once

#include <QDialog>
#include <QString>

class QButtonGroup;
class QCloseEvent;
class QPushButton;
class QRadioButton;
class TpMacSendMailOptionsController;

// The send-by-mail window: JPEG, PNG or TIFF (TIFF chosen at the start),
// a button that measures the three once, Send and Cancel.  Escape and the
// close box cancel.
class TpCocoaSendMailOptionsDialog : public QDialog
{
public:
    TpCocoaSendMailOptionsDialog();
    ~TpCocoaSendMailOptionsDialog() override;

    // Runs the window; true unless it was cancelled.
    bool showModal(TpMacSendMailOptionsController* controller);
    // "JPEG", "PNG" or "TIFF" after Send, else empty.
    QString fileFormat() const { return m_fileFormat; }
    // Each format's size beside its title; then the button is off.
    void calculateFileSizes();
    void cancel();
    void sendMail();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QPushButton* m_calculateButton;
    QButtonGroup* m_matrix;
    QRadioButton* m_JPEG;
    QRadioButton* m_PNG;
    QRadioButton* m_TIFF;
    TpMacSendMailOptionsController* m_controller = nullptr; // borrowed while shown
    QString m_fileFormat;
};
