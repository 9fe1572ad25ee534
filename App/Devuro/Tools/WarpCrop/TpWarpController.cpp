/*
 * Puts the two mode toggles on the shared options panel and turns clicks into calls on the tool. A
 * click does not move the highlight here: the tool changes its mode first and then calls showMode.
 */
#include "TpWarpController.h"

#include "NetworkPort.h"
#include "TpMMControls.h"
#include "TpServiceRegistry.h"
#include "TpWarpTool.h"

namespace {

constexpr TpCommandID kScaleCommand = TpCommandID(2050);
constexpr TpCommandID kDistortCommand = TpCommandID(2051);

TpToolOptionsPanelController& bar() { return *TpToolOptionsPanelController::instance(); }

} // namespace

void TpWarpController::activateOptionsPanel()
{
    TpToolOptionsPanelController& b = beginPanel(this);
    const int mode = m_tool->getOperationMode();
    b.addToggleButton(kScale, TpMMControls::getCommandLabel(kScaleCommand, false), L"transform_mode.png", mode == 0,
                      1, L"bk_tool_active.png");
    b.addToggleButton(kDistort, TpMMControls::getCommandLabel(kDistortCommand, false), L"distort_mode.png",
                      mode == 1, 1, L"bk_tool_active.png");
    b.addSeperator();
    endPanel();
}

void TpWarpController::showMode(int mode)
{
    // The panel is one shared instance, so the toggles are touched only while this controller is
    // the one shown.
    if (isShown())
        bar().updateToggleButtonGroupState(mode == 0 ? kScale : kDistort);
}

void TpWarpController::onButtonClicked(unsigned id)
{
    switch (id) {
    case kScale:
    // The two item ids equal the tool's mode numbers, so the id goes through as the mode.
    case kDistort: m_tool->setOperationMode(int(id)); break;
    case kOk: m_tool->terminateTool(true, true); break;
    case kCancel: m_tool->terminateTool(false, true); break;
    default: break;
    }
    tpPort<NetworkPort>().transformEvent(id);
}
