/*
 * Builds the symmetry controls in the shared options bar and turns clicks and slider moves into
 * recorded actions. State is read from the tool when the bar is filled and when syncMode() runs;
 * changes go the other way only as a TpSymmetryAction. The bar serves one delegate at a time, so
 * this controller claims it on activation and releases it on deactivation.
 */
#include "TpSymmetryOptionsController.h"

#include "TpLocalizedTexts.h"
#include "TpMMControls.h"
#include "TpSymmetryAction.h"
#include "TpSymmetryTool.h"
#include "qoPlaybackManager.h"

namespace {

constexpr TpCommandID kSymmetryXCommand = TpCommandID(606);
constexpr TpCommandID kSymmetryYCommand = TpCommandID(607);
constexpr TpCommandID kRadialSymmetryCommand = TpCommandID(2030);
const wchar_t* const kPressed = L"bk_tool_active.png";

TpToolOptionsPanelController& bar()
{
    return *TpToolOptionsPanelController::instance();
}

// Every change made in the bar passes through here, so that it is recorded in the same way as the
// tool's own actions.
void record(TpSymmetryAction::SymmetryActionParms parms)
{
    qoPlaybackManager::instance()->addAction(new TpSymmetryAction(parms), true);
}

} // namespace

void TpSymmetryOptionsController::activateOptionsPanel()
{
    TpToolOptionsPanelController& b = bar();
    b.hide();
    // The old contents go before this controller becomes the delegate and adds its own controls;
    // the bar is shown once it is complete.
    b.reset();
    b.setDelegate(this);
    b.addToggleButton(kY, TpMMControls::getCommandLabel(kSymmetryYCommand, false), L"tool_ysymmetry.png",
                      m_tool->isYSymmetry(), -1, kPressed);
    b.addToggleButton(kX, TpMMControls::getCommandLabel(kSymmetryXCommand, false), L"tool_xsymmetry.png",
                      m_tool->isXSymmetry(), -1, kPressed);
    b.addSeperator();
    b.addToggleButton(kRadial, TpMMControls::getCommandLabel(kRadialSymmetryCommand, false),
                      L"tool_radial_symmetry.png", m_tool->isRadialSymmetry(), -1, kPressed);
    m_regulator = b.addRegulator(kSectors, L"Sectors: 2~16", tpLocalized(L"Sectors: 2~16"));
    if (m_regulator) {
        m_regulator->setHUDString(tpLocalized(L"Sectors: %d"));
        // The maximum comes first. The range matches the 2 to 16 to which the tool clamps a
        // section count.
        m_regulator->setMaxMinValue(16, 2);
        m_regulator->setDefaultValue(m_tool->getLastRadialSymmetrySections());
        m_regulator->enable(true);
    }
    b.addSeperator();
    b.addToggleButton(kStopAtCenter, tpLocalized(L"Extend/Stop strokes at center line"), L"Symmetry_stopCenter_on.png",
                      L"Symmetry_stopCenter_off.png", m_tool->stopAtCenter());
    b.addToggleButton(kLock, tpLocalized(L"Lock/Unlock symmetry lines"), L"tool_lock_on.png", L"tool_lock_off.png",
                      m_tool->isLocked());
    b.addToggleButton(kShow, tpLocalized(L"Show/Hide symmetry lines"), L"tool_show_on.png", L"tool_show_off.png",
                      m_tool->isVisible());
    b.show();
}

void TpSymmetryOptionsController::deactivateOptionsPanel()
{
    TpToolOptionsPanelController& b = bar();
    b.hide();
    b.reset();
    b.setDelegate(nullptr);
}

// The tool calls this after each update, also at times when the bar may belong to another
// delegate, whose buttons must not be touched.
void TpSymmetryOptionsController::syncMode()
{
    TpToolOptionsPanelController& b = bar();
    if (b.getDelegate() != this)
        return;
    b.setButtonPressed(kY, m_tool->isYSymmetry());
    b.setButtonPressed(kX, m_tool->isXSymmetry());
    b.setButtonPressed(kRadial, m_tool->isRadialSymmetry());
    if (m_regulator) {
        m_regulator->setDefaultValue(m_tool->getLastRadialSymmetrySections());
        m_regulator->enable(m_tool->isRadialSymmetry());
    }
}

// The action carries the wanted state, the opposite of what the tool reports now, and not a bare
// "toggle". With X symmetry off, a click on kX records xSymmetry = true.
void TpSymmetryOptionsController::onButtonClicked(unsigned id)
{
    TpSymmetryAction::SymmetryActionParms p;
    switch (id) {
    case kY:
        p.actionType = TpSymmetryAction::kYSymmetry;
        p.ySymmetry = !m_tool->isYSymmetry();
        break;
    case kX:
        p.actionType = TpSymmetryAction::kXSymmetry;
        p.xSymmetry = !m_tool->isXSymmetry();
        break;
    case kRadial:
        p.actionType = TpSymmetryAction::kRadialSymmetry;
        p.radialSymmetry = !m_tool->isRadialSymmetry();
        // The slider follows the click at once; syncMode() sets it again from the tool's state.
        if (m_regulator)
            m_regulator->enable(p.radialSymmetry);
        break;
    case kStopAtCenter:
        p.actionType = TpSymmetryAction::kStopAtCenter;
        p.stopAtCenter = !m_tool->stopAtCenter();
        break;
    case kLock:
        p.actionType = TpSymmetryAction::kLocked;
        p.locked = !m_tool->isLocked();
        break;
    case kShow:
        p.actionType = TpSymmetryAction::kVisible;
        p.visible = !m_tool->isVisible();
        break;
    // An id without a button, such as the slider's kSectors, records nothing.
    default:
        return;
    }
    record(p);
}

void TpSymmetryOptionsController::onRegulatorValueChanged(unsigned id, int value)
{
    if (id != kSectors)
        return;
    TpSymmetryAction::SymmetryActionParms p;
    p.actionType = TpSymmetryAction::kRadialSections;
    p.radialSections = value;
    record(p);
}

// Carries no count: the values were already recorded one by one while the slider moved.
void TpSymmetryOptionsController::onRegulatorValueChangeFinished(unsigned id)
{
    if (id != kSectors)
        return;
    TpSymmetryAction::SymmetryActionParms p;
    p.actionType = TpSymmetryAction::kReportSections;
    record(p);
}
