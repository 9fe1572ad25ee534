#pragma once

#include "TpFlipBookExportController.h"

class TpCocoaFlipBookExportDialog;

// The export rules over a Qt dialog made for each showing: the controller
// lasts the program's run, a window may not outlive the application object.
class TpMacFlipBookExportController : public TpFlipBookExportController
{
public:
    bool doModal(TpDevuroWindowController* window) override;
    // Ends the modal run with code 1 (Export) or 0.
    void exitModal(bool ok) override;

    void setFrameSizeWidth(float value, Unit unit) override;
    void setFrameSizeHeight(float value, Unit unit) override;
    void getFrameSize(float& width, Unit& widthUnit, float& height, Unit& heightUnit) override;
    void resetFrameRange(int start, int end) override;
    void getFrameRange(int& start, int& end) override;
    // Each a warning with one OK button.
    void showFrameSizeWidthCorrectionMessage(const qoString::IString& title, const qoString::IString& message) override;
    void showFrameSizeHeightCorrectionMessage(const qoString::IString& title,
                                              const qoString::IString& message) override;
    void showFrameRangeCorrectionMessage(const qoString::IString& title, const qoString::IString& message) override;

    // The dialog while it is shown, else null (tests).
    TpCocoaFlipBookExportDialog* dialog() const { return m_dialog; }

private:
    TpCocoaFlipBookExportDialog* m_dialog = nullptr; // on doModal's stack
};
