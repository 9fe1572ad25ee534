#pragma once

#include "TpCanvasSizeController.h"

class TpCocoaCanvasSizeDialog;

// The canvas size rules over a Qt dialog that exists while doModal runs.
class TpMacCanvasSizeController : public TpCanvasSizeController
{
public:
    bool doModal(TpDevuroWindowController* window) override;

    void setCurrentSizeText(const qoString::IString& width, const qoString::IString& height,
                            const qoString::IString& size) override;
    void setNewSize(float width, Unit widthUnit, float height, Unit heightUnit) override;
    void getNewSize(float& width, Unit& widthUnit, float& height, Unit& heightUnit) override;
    void setNewSizeText(const qoString::IString& size) override;
    void setAnchorArrows(const Arrow* arrows) override;
    // A warning with one OK button.
    void showWidthCorrectionMessage(const qoString::IString& title, const qoString::IString& message) override;
    void showHeightCorrectionMessage(const qoString::IString& title, const qoString::IString& message) override;

    // The dialog while it is shown, else null (tests).
    TpCocoaCanvasSizeDialog* dialog() const { return m_dialog; }

private:
    TpCocoaCanvasSizeDialog* m_dialog = nullptr; // on doModal's stack
};
