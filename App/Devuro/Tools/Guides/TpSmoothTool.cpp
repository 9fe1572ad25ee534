/*
 * Couples the steady-stroke slider to a preference that holds the distance as a fraction of the
 * slider's full range. Switching the tool on takes over the shared options bar and fills the
 * slider from the preference; slider changes come back through the bar's delegate and overwrite
 * the preference. Switching it off empties the bar and gives up the delegate.
 */
#include "TpSmoothTool.h"

#include <algorithm>
#include <cmath>

#include "TpLocalizedTexts.h"
#include "qoUserPreferenceTypes.h"

namespace {

const int kRegulatorId = 0;
const int kMaximum = 200;

// Created on first use; callers assign through the reference to change the preference's value.
float& smoothness()
{
    static float* value = qoUserPreferenceFloat::sCreate(L"Steady Stroke Smoothness", 0.2f);
    return *value;
}

} // namespace

void TpSmoothOptionsController::activateOptionsPanel()
{
    TpToolOptionsPanelController& bar = *TpToolOptionsPanelController::instance();
    bar.hide();
    bar.reset();
    bar.setDelegate(this);
    m_regulator = bar.addRegulator(kRegulatorId, L"Smooth", tpLocalized(L"Distance: 0~200"));
    if (m_regulator) {
        m_regulator->setMaxMinValue(kMaximum, 0);
        m_regulator->setUpdateHUD(false);
        // The default 0.2 shows as 40. A NaN or infinite value shows as 0, since converting it to
        // int is undefined; 1.5 gives 300 and is clamped to 200.
        const float shown = std::isfinite(smoothness()) ? smoothness() * kMaximum : 0;
        m_regulator->setDefaultValue(std::clamp(int(shown), 0, kMaximum));
    }
    bar.show();
}

void TpSmoothOptionsController::deactivateOptionsPanel()
{
    m_regulator = nullptr;
    TpToolOptionsPanelController& bar = *TpToolOptionsPanelController::instance();
    bar.hide();
    bar.reset();
    bar.setDelegate(nullptr);
}

void TpSmoothOptionsController::onRegulatorValueChanged(unsigned id, int value)
{
    if (id == unsigned(kRegulatorId))
        smoothness() = float(value) / kMaximum;
}

TpSmoothTool::TpSmoothTool(TpDevuroToolManager* manager)
    : TpTool(manager, false), m_optionsController(std::make_unique<TpSmoothOptionsController>())
{
}

TpSmoothTool::~TpSmoothTool() = default;

bool TpSmoothTool::init()
{
    setActive();
    m_optionsController->activateOptionsPanel();
    activeToolPaletteIcon(true);
    return true;
}

bool TpSmoothTool::exit()
{
    setInActive();
    m_optionsController->deactivateOptionsPanel();
    activeToolPaletteIcon(false);
    return true;
}
