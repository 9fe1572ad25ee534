#pragma once

#include <QDialog>

#include "qoIString.h"

class QCloseEvent;
class QComboBox;
class QLineEdit;
class TpAnimationPresetsController;

// The new flipbook window: the size pop-up (three presets and Custom) with
// width and height, the frame-rate pop-up and the frame count.  Typing a
// size chooses Custom; leaving a field out of range corrects it with an
// alert and gives it the keyboard back; OK stores the three values only when
// all are in range.  Escape and the close box cancel.
class TpCocoaAnimationPresetsDialog : public QDialog
{
public:
    explicit TpCocoaAnimationPresetsDialog(TpAnimationPresetsController* controller);
    ~TpCocoaAnimationPresetsDialog() override;

    // Fills the window and runs it; true unless cancelled.
    bool doModal();
    void loadData();
    // True when all three values are in range and stored.
    bool saveData();
    void onOK();
    void onCancel();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    using Validate = bool (TpAnimationPresetsController::*)(int&, qoString::IString&, qoString::IString&) const;
    // The field's whole number in the user's locale; text that does not
    // parse is 0.
    static int intValueOf(const QLineEdit* field);
    // Corrects an out-of-range field with the alert; true when it was in
    // range.
    bool check(QLineEdit* field, Validate validate);

    TpAnimationPresetsController* m_controller; // borrowed
    QLineEdit* m_width;
    QLineEdit* m_height;
    QLineEdit* m_frameNumber;
    QComboBox* m_sizePresets;
    QComboBox* m_fpsPresets;
};
