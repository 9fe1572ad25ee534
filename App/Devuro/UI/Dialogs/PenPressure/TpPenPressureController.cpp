/*
 * Keeps the one pen pressure controller and the rules behind its window. showDialog() creates the
 * controller on demand and records whether the brush is pressure-sensitive; sReset() compares
 * against that record and refreshes the window only on a difference. The multiplier itself lives
 * in the user preference, not in the controller.
 */
#include "TpPenPressureController.h"

#include <algorithm>

#include "BrushPreset.h"
#include "TpBrush.h"
#include "TpPreferences.h"
#include "TpRazereVivaController.h"
#include "qoResourceManager.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Refers to the preference's own value, with 1.0 as its default, so assigning through it changes
// the preference.
float& multiplierPreference()
{
    return *qoUserPreferenceFloat::sCreate(qoString::IString(TpPreferences::kPenPressureMultiplier), 1.0f);
}

qoString::IString localized(const wchar_t* english)
{
    return qoResourceManager::makeMeTheOne()->localizedString(qoString::IString(english));
}

} // namespace

TpPenPressureController* TpPenPressureController::sm_theOne = nullptr;

TpPenPressureController::TpPenPressureController() : m_enable(enable()) {}

TpPenPressureController::~TpPenPressureController()
{
    // Clears the shared pointer only when it is this object, so destroying a controller obtained
    // from create() leaves the shared one alone.
    if (sm_theOne == this)
        sm_theOne = nullptr;
}

void TpPenPressureController::showDialog(TpDevuroWindowController* window)
{
    if (!sm_theOne) {
        // Ownership passes to the raw static pointer here; release() is what deletes it.
        sm_theOne = create().release();
        sm_theOne->init(window);
    }
    // The window shows the brush as it is now.
    sm_theOne->m_enable = enable();
    sm_theOne->show();
}

void TpPenPressureController::sReset()
{
    if (!sm_theOne)
        return;
    const bool now = enable();
    if (now == sm_theOne->m_enable)
        return;
    sm_theOne->m_enable = now;
    sm_theOne->reset();
}

void TpPenPressureController::release()
{
    delete sm_theOne;
}

bool TpPenPressureController::enable()
{
    const qo::Reference<BrushPreset> preset = TpBrush::GetBrushPreset();
    if (!preset)
        return false;
    // One varying range is enough: radius 2 to 8 with flow fixed at 1 counts, radius 4 to 4 with
    // flow 1 to 1 does not.
    const BrushPreset::ParamRange& radius = preset->getRadius();
    const BrushPreset::ParamRange& flow = preset->getFlow();
    return radius.minimum != radius.maximum || flow.minimum != flow.maximum;
}

float TpPenPressureController::penPressureMultiplier() const
{
    return multiplierPreference();
}

void TpPenPressureController::onPenPressureMultiplierChanged(float multiplier)
{
    // Clamped here as well as by the slider's range, so a direct call with 0 stores 0.1. The value
    // is stored before the canvas is told to reset its range.
    multiplierPreference() = std::clamp(multiplier, kLeast, kMost);
    if (TpRazereVivaController* canvas = TpRazereVivaController::currentRazereVivaController())
        canvas->resetPressureRange();
}

qoString::IString TpPenPressureController::getDescription() const
{
    return localized(L"This slider will change how the stylus responds to pressure in the program.");
}

qoString::IString TpPenPressureController::getInstructions() const
{
    if (enable())
        return localized(L"To make your brush more pressure-sensitive, create a do-it-yourself brush, and change the "
                         L"size and opacity.\n\nTest the stylus on the canvas until it feels right.");
    return localized(L"You need a pressure-sensitive brush to see its effects.\n\nSee Help for more information.");
}
