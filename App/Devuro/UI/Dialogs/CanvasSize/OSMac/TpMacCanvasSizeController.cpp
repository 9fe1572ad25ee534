/*
 * Connects the shared canvas size rules to the Qt dialog by forwarding the rules' output calls to
 * it. The dialog lives on doModal's stack and m_dialog points at it only for that time, so the
 * forwarding methods may be called only while doModal runs.
 */
#include "TpMacCanvasSizeController.h"

#include "TpCocoaCanvasSizeDialog.h"
#include "TpCorrectionAlert.h"

// The base class's factory is defined here, so callers get this controller without naming its
// type, and they own the result.
std::unique_ptr<TpCanvasSizeController> TpCanvasSizeController::create()
{
    return std::make_unique<TpMacCanvasSizeController>();
}

bool TpMacCanvasSizeController::doModal(TpDevuroWindowController*)
{
    TpCocoaCanvasSizeDialog dialog(this);
    // Set before the dialog runs, because its doModal starts with onInitDialog, which calls
    // straight back into the setters below. It is cleared before the dialog goes out of scope.
    m_dialog = &dialog;
    const bool ok = dialog.doModal();
    m_dialog = nullptr;
    return ok;
}

void TpMacCanvasSizeController::setCurrentSizeText(const qoString::IString& width, const qoString::IString& height,
                                                   const qoString::IString& size)
{
    m_dialog->setCurrentSize(width, height, size);
}

void TpMacCanvasSizeController::setNewSize(float width, Unit widthUnit, float height, Unit heightUnit)
{
    m_dialog->setNewSize(width, widthUnit, height, heightUnit);
}

void TpMacCanvasSizeController::getNewSize(float& width, Unit& widthUnit, float& height, Unit& heightUnit)
{
    m_dialog->getNewSize(width, widthUnit, height, heightUnit);
}

void TpMacCanvasSizeController::setNewSizeText(const qoString::IString& size)
{
    m_dialog->setNewSizeText(size);
}

void TpMacCanvasSizeController::setAnchorArrows(const Arrow* arrows)
{
    m_dialog->setAnchorArrows(arrows);
}

void TpMacCanvasSizeController::showWidthCorrectionMessage(const qoString::IString& title,
                                                           const qoString::IString& message)
{
    TpCorrectionAlert::showMessage(title, message);
}

void TpMacCanvasSizeController::showHeightCorrectionMessage(const qoString::IString& title,
                                                            const qoString::IString& message)
{
    TpCorrectionAlert::showMessage(title, message);
}
