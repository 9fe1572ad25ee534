/*
 * Passes the image size rules' view calls on to a Qt dialog and brings the fields' numbers and
 * units back. doModal puts the dialog on its stack and publishes it in m_dialog; from then on the
 * dialog reports to this controller, and the inherited rules answer through the setters below. The
 * setters and getters use m_dialog without a check, so they may run only while doModal does. The
 * correction messages need no dialog and go straight to the alert.
 */
#include "TpMacImageSizeController.h"

#include "TpCocoaImageSizeDialog.h"
#include "TpCorrectionAlert.h"

std::unique_ptr<TpImageSizeController> TpImageSizeController::create()
{
    return std::make_unique<TpMacImageSizeController>();
}

bool TpMacImageSizeController::doModal(TpDevuroWindowController*)
{
    // The dialog borrows this controller, and as a local it is gone when doModal returns, so the
    // controller outlives it.
    TpCocoaImageSizeDialog dialog(this);
    // Set before the dialog runs, because filling the window already calls the setters below.
    m_dialog = &dialog;
    const bool ok = dialog.doModal();
    // Cleared before the local dialog is destroyed, so that dialog() never hands out a dangling
    // pointer after the run.
    m_dialog = nullptr;
    return ok;
}

void TpMacImageSizeController::setDimensionsWidth(float value, Unit unit)
{
    m_dialog->setField(TpCocoaImageSizeDialog::kDimensionsWidth, value, unit);
}

void TpMacImageSizeController::setDimensionsHeight(float value, Unit unit)
{
    m_dialog->setField(TpCocoaImageSizeDialog::kDimensionsHeight, value, unit);
}

// The references may be the controller's own unit members, as in onOKClicked, so reading the
// fields also takes over the pop-ups' units.
void TpMacImageSizeController::getDimensions(float& width, Unit& widthUnit, float& height, Unit& heightUnit)
{
    m_dialog->getField(TpCocoaImageSizeDialog::kDimensionsWidth, width, widthUnit);
    m_dialog->getField(TpCocoaImageSizeDialog::kDimensionsHeight, height, heightUnit);
}

// The text arrives complete, with its "Pixel Dimensions: " label already in front.
void TpMacImageSizeController::setDimensionsText(const qoString::IString& text)
{
    m_dialog->setDimensionsSize(text);
}

void TpMacImageSizeController::setDocumentWidth(float value, Unit unit)
{
    m_dialog->setField(TpCocoaImageSizeDialog::kDocumentWidth, value, unit);
}

void TpMacImageSizeController::setDocumentHeight(float value, Unit unit)
{
    m_dialog->setField(TpCocoaImageSizeDialog::kDocumentHeight, value, unit);
}

void TpMacImageSizeController::getDocumentSize(float& width, Unit& widthUnit, float& height, Unit& heightUnit)
{
    m_dialog->getField(TpCocoaImageSizeDialog::kDocumentWidth, width, widthUnit);
    m_dialog->getField(TpCocoaImageSizeDialog::kDocumentHeight, height, heightUnit);
}

void TpMacImageSizeController::setDocumentResolution(float value, Unit unit)
{
    m_dialog->setField(TpCocoaImageSizeDialog::kResolution, value, unit);
}

void TpMacImageSizeController::getDocumentResolution(float& value, Unit& unit)
{
    m_dialog->getField(TpCocoaImageSizeDialog::kResolution, value, unit);
}

void TpMacImageSizeController::setKeepProportions(bool keep)
{
    m_dialog->setKeepProportions(keep);
}

void TpMacImageSizeController::setResampleImage(bool resample)
{
    m_dialog->setResampleImage(resample);
}

// This and the four messages below open the same alert; the field at fault shows only in the title
// and the limits they are given.
void TpMacImageSizeController::showDimensionsWidthCorrectionMessage(const qoString::IString& title,
                                                                    const qoString::IString& message)
{
    TpCorrectionAlert::showMessage(title, message);
}

void TpMacImageSizeController::showDimensionsHeightCorrectionMessage(const qoString::IString& title,
                                                                     const qoString::IString& message)
{
    TpCorrectionAlert::showMessage(title, message);
}

void TpMacImageSizeController::showDocumentWidthCorrectionMessage(const qoString::IString& title,
                                                                  const qoString::IString& message)
{
    TpCorrectionAlert::showMessage(title, message);
}

void TpMacImageSizeController::showDocumentHeightCorrectionMessage(const qoString::IString& title,
                                                                   const qoString::IString& message)
{
    TpCorrectionAlert::showMessage(title, message);
}

void TpMacImageSizeController::showDocumentResolutionCorrectionMessage(const qoString::IString& title,
                                                                       const qoString::IString& message)
{
    TpCorrectionAlert::showMessage(title, message);
}
