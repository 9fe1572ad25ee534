/*
 * Runs the text dialog on a text object and hands a text to the paint engine. showDialog builds
 * the document, runs the dialog, notes its position and, on OK, swaps the caller's reference for a
 * new object with the old placement. Giving that object to the layer is a separate step, setText,
 * left to the caller.
 */
#include "TpEditTextLayerController.h"

#include <QTextDocument>

#include "LayerTextObj.h"
#include "LayerTypes.h"
#include "PaintManager.h"
#include "TpCocoaEditTextDialog.h"
#include "TpEngineUndoSuspension.h"
#include "TpMacEditTextLayerController.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Used both when the preferences are created and on a reset, so the two agree.
const float kDefaultSize = 36;
const PaintColor kDefaultColor(0, 0, 0, 1);

} // namespace

TpEditTextLayerController* TpEditTextLayerController::theOne()
{
    // Created on first use and not deleted here, so the reset handler registered in the
    // constructor stays valid.
    static TpEditTextLayerController* sOne = new TpEditTextLayerController;
    return sOne;
}

TpEditTextLayerController::TpEditTextLayerController()
    : m_fontFamily(qoUserPreferenceString::sCreate(L"Text Layer Font Family", GetSystemDefaultFontFamily(), 0)),
      m_fontSize(qoUserPreferenceFloat::sCreate(L"Text Layer Font Size", kDefaultSize)),
      m_bold(qoUserPreferenceBool::sCreate(L"Text Layer Font Is Bold", false, 0)),
      m_underlined(qoUserPreferenceBool::sCreate(L"Text Layer Font Is Underlined", false, 0)),
      m_italic(qoUserPreferenceBool::sCreate(L"Text Layer Font Is Italic", false, 0)),
      m_struckOut(qoUserPreferenceBool::sCreate(L"Text Layer Font Is Struck Out", false, 0)),
      m_color(qoUserPreferenceColor::sCreate(L"Text Layer Color", kDefaultColor))
{
    qoPersistentData::registerResetHandler(this);
}

bool TpEditTextLayerController::showDialog(qo::Reference<LayerTextObj>& text)
{
    // Declared before the dialog, so it outlasts it and ends on both return paths.
    const TpEngineUndoSuspension noEngineUndo;
    TpCocoaEditTextDialog dialog(TpMacEditTextLayerController::getAttributedStringFromTextObject(text.get()));
    const bool accepted = dialog.doModal();
    // Taken before the result is looked at, so a cancelled dialog updates the position too.
    m_dialogX = dialog.getDialogX();
    m_dialogY = dialog.getDialogY();
    if (!accepted)
        return false;
    // Read before the reference is replaced below, since the new object starts with scales 1 and
    // rotation 0. These starting values serve when there was no text.
    float scaleX = 1, scaleY = 1, rotation = 0;
    LayerTextObj::Point pivot(0, 0);
    if (text) {
        text->getScales(scaleX, scaleY);
        rotation = text->getRotation();
        pivot = text->getPivot();
    }
    text = TpMacEditTextLayerController::getTextObjectFromAttributedString(dialog.getText());
    if (text) {
        text->setScales(scaleX, scaleY);
        text->setRotation(rotation);
        text->setPivot(pivot);
    }
    return true;
}

void TpEditTextLayerController::setText(LayerTextObj* text)
{
    if (text)
        PaintCore.SetLayerTextObject(text, kCurrentLayerHandle, -2);
}

void TpEditTextLayerController::getDialogPosition(float& x, float& y) const
{
    x = m_dialogX;
    y = m_dialogY;
}

void TpEditTextLayerController::OnToResetData(qoPersistentData::PrefResetType type)
{
    // Only types with this bit set reset the preferences: 8 and 12 do, 4 does not.
    if (!(unsigned(type) & 8u))
        return;
    *m_fontFamily = GetSystemDefaultFontFamily();
    *m_fontSize = kDefaultSize;
    *m_bold = *m_underlined = *m_italic = *m_struckOut = false;
    *m_color = kDefaultColor;
}
