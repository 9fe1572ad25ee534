/*
 * Binds the platform-free rules to one Qt dialog by overriding their view calls, adding no rules
 * of its own. Callers start it with doModal, and the setters and getters are then called back from
 * the base class during that run.
 */
#pragma once

#include "TpImageSizeController.h"

// A forward declaration is enough, since only a pointer is held here.
class TpCocoaImageSizeDialog;

// The image size rules over a Qt dialog that exists while doModal runs.
class TpMacImageSizeController : public TpImageSizeController
{
public:
    // Returns the dialog's answer, true unless cancelled; the results are then read from the base
    // class, as the dialog is gone.
    bool doModal(TpDevuroWindowController* window) override;

    void setDimensionsWidth(float value, Unit unit) override;
    void setDimensionsHeight(float value, Unit unit) override;
    void getDimensions(float& width, Unit& widthUnit, float& height, Unit& heightUnit) override;
    void setDimensionsText(const qoString::IString& text) override;
    void setDocumentWidth(float value, Unit unit) override;
    void setDocumentHeight(float value, Unit unit) override;
    void getDocumentSize(float& width, Unit& widthUnit, float& height, Unit& heightUnit) override;
    void setDocumentResolution(float value, Unit unit) override;
    void getDocumentResolution(float& value, Unit& unit) override;
    void setKeepProportions(bool keep) override;
    void setResampleImage(bool resample) override;
    // Each a warning with one OK button.
    void showDimensionsWidthCorrectionMessage(const qoString::IString& title, const qoString::IString& message) override;
    void showDimensionsHeightCorrectionMessage(const qoString::IString& title,
                                               const qoString::IString& message) override;
    void showDocumentWidthCorrectionMessage(const qoString::IString& title, const qoString::IString& message) override;
    void showDocumentHeightCorrectionMessage(const qoString::IString& title, const qoString::IString& message) override;
    void showDocumentResolutionCorrectionMessage(const qoString::IString& title,
                                                 const qoString::IString& message) override;

    // The dialog while it is shown, else null (tests).
    TpCocoaImageSizeDialog* dialog() const { return m_dialog; }

private:
    // Not owned, and null outside doModal, when none of the setters and getters above may be
    // called.
    TpCocoaImageSizeDialog* m_dialog = nullptr; // on doModal's stack
};
