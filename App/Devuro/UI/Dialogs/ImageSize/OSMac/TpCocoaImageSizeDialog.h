#pragma once

#include <QDialog>

#include "TpImageSizeController.h"

class QCheckBox;
class QCloseEvent;
class QComboBox;
class QLabel;
class QLineEdit;
class TpMacImageSizeController;

// The image size window: the pixel dimensions, the document size and the
// resolution, each a field with its unit pop-up, the pixel dimensions' bytes,
// and the keep-proportions and resample boxes.  Without resampling the pixel
// fields are off and proportions are kept.  A field's end of editing is the
// keyboard leaving it (a corrected field takes it back); OK checks every
// field and stays while it corrects.  Escape and the close box cancel.
class TpCocoaImageSizeDialog : public QDialog
{
public:
    enum Field { kDimensionsWidth, kDimensionsHeight, kDocumentWidth, kDocumentHeight, kResolution, kFields };

    explicit TpCocoaImageSizeDialog(TpMacImageSizeController* controller);
    ~TpCocoaImageSizeDialog() override;

    // Fills the window from the controller and runs it; true unless
    // cancelled.
    bool doModal();

    void setField(Field field, float value, TpImageSizeController::Unit unit);
    void getField(Field field, float& value, TpImageSizeController::Unit& unit) const;
    void setDimensionsSize(const qoString::IString& text);
    void setKeepProportions(bool keep);
    void setResampleImage(bool resample);

    void onOK();
    void onCancel();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void onUnitChanged(Field field, int index);
    void onEdited(Field field);
    bool onChanged(Field field);
    // Without resampling the pixel size is fixed and proportions kept.
    void enableForResample(bool resample);
    TpImageSizeController::Unit unitOf(Field field) const;

    TpMacImageSizeController* m_controller; // borrowed
    QLabel* m_dimensionsSizeText;
    QLineEdit* m_texts[kFields];
    QComboBox* m_unitPopUps[kFields];
    QCheckBox* m_keepProportionsCheck;
    QCheckBox* m_resampleImageCheck;
};
