/*
 * Joins the platform-free controller to a Qt dialog that lives on doModal's stack. Calls go
 * through m_dialog while it is set, and getValue turns the dialog's integers into the scaled
 * values the rest of the code uses.
 */
#include "TpMacImageColorController.h"

#include "TpCocoaImageColorDialog.h"

std::unique_ptr<TpImageColorController> TpImageColorController::create(eColorAdjustType kind)
{
    return std::make_unique<TpMacImageColorController>(kind);
}

TpMacImageColorController::~TpMacImageColorController() = default;

bool TpMacImageColorController::doModal(TpDevuroWindowController*)
{
    TpCocoaImageColorDialog dialog(*this);
    // Set before the run, because the dialog's start calls onInitDialog, which comes back through
    // setRange and setValue.
    m_dialog = &dialog;
    const bool accepted = dialog.doModal();
    m_dialog = nullptr;
    return accepted;
}

void TpMacImageColorController::setRange(Item item, int low, int high)
{
    if (m_dialog)
        m_dialog->setRange(item, low, high);
}

void TpMacImageColorController::setValue(Item item, int value)
{
    if (m_dialog)
        m_dialog->setValue(item, value);
}

float TpMacImageColorController::getValue(Item item)
{
    const float value = m_dialog ? float(m_dialog->getValue(item)) : 0.0f;
    switch (item) {
    case kBrightness: return value / float(kBrightnessMax);
    case kContrast: return value / float(kContrastMax);
    // Negated but not scaled: 30 gives -30, while a brightness of 75 gives 0.5. The test for 0
    // avoids a negative zero.
    case kHue: return value == 0 ? 0.0f : -value;
    case kSaturation: return value / float(kSaturationMax);
    case kLightness: return value / float(kLightnessMax);
    default: return value / float(kColorBalanceMax);
    }
}

bool TpMacImageColorController::inPreview() { return m_dialog && m_dialog->inPreview(); }

bool TpMacImageColorController::applyHueToGray() { return m_dialog && m_dialog->applyHueToGray(); }

bool TpMacImageColorController::showAllLayers() { return m_dialog && m_dialog->showAllLayers(); }
