/*
 * Fills the tool options bar for the fill tool and turns its clicks and value changes into calls
 * on that tool. The bar is one shared panel, so activation clears it and becomes its delegate
 * before adding items, and deactivation hides it, clears it and gives up the delegate. In between,
 * m_shown lets status and type updates through; at other times they do nothing, as the bar's items
 * may not be these.
 */
#include "TpFloodFillOptionsController.h"

#include "NetworkPort.h"
#include "TpFloodFillTools.h"
#include "TpMMControls.h"
#include "TpServiceRegistry.h"
#include "TpToolTexts.h"

namespace {

// Indexed by the fill type, which is also the toggle's id, so both tables must keep the order
// solid, linear, radial.
constexpr TpCommandID kTypeCommands[] = {TpCommandID(684), TpCommandID(685), TpCommandID(686)};
const wchar_t* const kTypeImages[] = {L"tool_solidFill.png", L"tool_linearFill.png", L"tool_radialFill.png"};

using TpToolTexts::localized;

TpToolOptionsPanelController& bar() { return *TpToolOptionsPanelController::instance(); }

} // namespace

void TpFloodFillOptionsController::activateOptionsPanel()
{
    const int type = m_tools->getCurrentFillToolType();
    TpToolOptionsPanelController& b = bar();
    b.reset();
    b.setDelegate(this);
    for (unsigned id = 0; id < 3; ++id)
        b.addToggleButton(id, TpMMControls::getCommandLabel(kTypeCommands[id], false), kTypeImages[id],
                          type == int(id), 1, qoString::IString());
    b.addSeperator();
    TpToolOptionRegulator* tolerance = b.addRegulator(kToleranceId, L"Tolerance", localized(L"Tolerance: 1~255"));
    tolerance->setMaxMinValue(255, 1);
    // The regulator starts from the tool's own tolerance, so reopening the bar shows the value in
    // use.
    tolerance->setDefaultValue(m_tools->getTolerance());
    const qoString::IString& sampleTip = localized(L"Sample one/Sample all layers");
    b.addToggleButton(kSampleAllLayersId, localized(L"Sample All Layers"), sampleTip, sampleTip,
                      L"tool_sampleAllLayers_on.png", L"tool_sampleAllLayers_off.png", m_tools->isUseAllLayers());
    b.addSeperator();
    b.addButton(kReverseId, localized(L"Reverse"), L"tool_gradient_fill_reverse.png");
    b.addSeperator();
    b.addButton(kCancelId, localized(L"Cancel"), L"tool_cancel.png");
    b.addButton(kOkId, localized(L"Ok"), L"tool_commit.png");
    b.show();
    m_shown = true;
    // Comes after m_shown is set, because the call returns at once without it; Reverse, Cancel and
    // Ok thus start disabled.
    onChangeOptionsStatus(false);
}

void TpFloodFillOptionsController::deactivateOptionsPanel()
{
    TpToolOptionsPanelController& b = bar();
    b.hide();
    b.reset();
    b.setDelegate(nullptr);
    m_shown = false;
}

void TpFloodFillOptionsController::onChangeOptionsStatus(bool enabled)
{
    if (!m_shown)
        return;
    for (unsigned id : {kReverseId, kCancelId, kOkId})
        bar().setItemEnabled(id, enabled);
}

void TpFloodFillOptionsController::updateUI()
{
    if (m_shown)
        bar().updateToggleButtonGroupState(unsigned(m_tools->getCurrentFillToolType()));
}

void TpFloodFillOptionsController::onButtonClicked(unsigned id)
{
    switch (id) {
    case 0:
    case 1:
    case 2:
        m_tools->onChangeCurrentFillTool(int(id));
        break;
    case kReverseId:
        m_tools->onReverseColorSequence();
        break;
    case kSampleAllLayersId:
        // The new value is the opposite of the tool's setting, not read from the button, so the
        // tool remains the one place that holds it.
        m_tools->onChangeSampleAllLayers(!m_tools->isUseAllLayers());
        break;
    case kCancelId:
        m_tools->cancel(true);
        break;
    case kOkId:
        m_tools->commit();
        break;
    default:
        break;
    }
    // Reached for each id, unknown ones included, and only after the tool has handled the click.
    tpPort<NetworkPort>().fillEvent(id);
}

void TpFloodFillOptionsController::onRegulatorValueChanged(unsigned id, int value)
{
    if (id == kToleranceId)
        m_tools->onChangeTolerance(value);
}
