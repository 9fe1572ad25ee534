/*
 * Fills the shared tool options bar with the perspective guides' buttons and turns clicks on them
 * into calls on the tool. The bar is a single instance, so activateOptionsPanel empties it and
 * claims it as delegate, and deactivateOptionsPanel gives it back empty. Button states are read
 * from the tool while the bar is being filled; later mode changes made without a click arrive
 * through syncMode.
 */
#include "TpPGOptionsController.h"

#include "NetworkPort.h"
#include "TpLocalizedTexts.h"
#include "TpPerspGuides.h"

namespace {

TpToolOptionsPanelController& bar()
{
    return *TpToolOptionsPanelController::instance();
}

} // namespace

void TpPGOptionsController::activateOptionsPanel()
{
    TpToolOptionsPanelController& b = bar();
    b.reset();
    b.setDelegate(this);
    // The first four button ids equal the mode values, so the mode can be compared with them
    // directly.
    const unsigned mode = unsigned(m_tool->getCurrentMode());
    // The group's own pressed picture (the empty name) for the modes.
    const qoString::IString groupPressed;
    b.addToggleButton(kOnePoint, tpLocalized(L"1 point mode"), L"persp_1pt.png", mode == kOnePoint, 1,
                      groupPressed);
    b.addToggleButton(kTwoPoints, tpLocalized(L"2 point mode"), L"persp_2pt.png", mode == kTwoPoints, 1,
                      groupPressed);
    b.addToggleButton(kThreePoints, tpLocalized(L"3 point mode"), L"persp_3pt.png", mode == kThreePoints, 1,
                      groupPressed);
    b.addToggleButton(kFishEye, tpLocalized(L"Fisheye mode"), L"persp_fisheye.png", mode == kFishEye, 1,
                      groupPressed);
    b.addSeperator();
    b.addToggleButton(kSnap, tpLocalized(L"Snap/Unsnap"), L"tool_snap_on.png", L"tool_snap_off.png",
                      m_tool->isSnapping());
    b.addToggleButton(kLock, tpLocalized(L"Lock/Unlock vanishing points"), L"tool_lock_on.png", L"tool_lock_off.png",
                      m_tool->isVanishPointsLocked());
    b.addToggleButton(kHorizonLines, tpLocalized(L"Show/Hide horizon line"), L"tool_show_on.png",
                      L"tool_show_off.png", m_tool->isHorizonLinesVisible());
    b.show();
}

void TpPGOptionsController::deactivateOptionsPanel()
{
    TpToolOptionsPanelController& b = bar();
    b.hide();
    b.reset();
    b.setDelegate(nullptr);
}

void TpPGOptionsController::syncMode()
{
    TpToolOptionsPanelController& b = bar();
    // Ids are plain numbers, so without this check a press could land on a button that another
    // delegate put in the bar.
    if (b.getDelegate() == this)
        b.setButtonPressed(unsigned(m_tool->getCurrentMode()), true);
}

void TpPGOptionsController::onButtonClicked(unsigned id)
{
    switch (id) {
    case kOnePoint:
    case kTwoPoints:
    case kThreePoints:
    // The cast holds because these ids run from 0 to 3 in the order of the modes.
    case kFishEye: m_tool->onChangeMode(TpPerspectiveGuidesData::_mode(id)); break;
    case kSnap: m_tool->onToggleSnap(); break;
    case kLock: m_tool->onToggleVanishPointsLock(); break;
    case kHorizonLines: m_tool->onToggleHorizonLinesVisibility(); break;
    // An unknown id leaves before the usage event is sent.
    default: return;
    }
    tpPort<NetworkPort>().perspectiveEvent(id);
}
