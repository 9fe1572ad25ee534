#include "TpWarpController.h"

#include <map>

#include "NetworkPort.h"
#include "TpMMControls.h"
#include "TpServiceRegistry.h"
#include "TpWarpTool.h"
#include "qoResourceManager.h"

namespace {

constexpr TpCommandID kScaleCommand = TpCommandID(2050);
constexpr TpCommandID kDistortCommand = TpCommandID(2051);

// Localised once and held for the process.
const qoString::IString& localized(const wchar_t* text)
{
    static std::map<const wchar_t*, qoString::IString> sTexts;
    auto found = sTexts.find(text);
    if (found == sTexts.end())
        found = sTexts.emplace(text, qoResourceManager::makeMeTheOne()->localizedString(text)).first;
    return found->second;
}

TpToolOptionsPanelController& bar() { return *TpToolOptionsPanelController::instance(); }

} // namespace

void TpWarpController::activateOptionsPanel()
{
    TpToolOptionsPanelController& b = bar();
    b.reset();
    b.setDelegate(this);
    const int mode = m_tool->getOperationMode();
    b.addToggleButton(kScale, TpMMControls::getCommandLabel(kScaleCommand, false), L"transform_mode.png", mode == 0,
                      1, L"bk_tool_active.png");
    b.addToggleButton(kDistort, TpMMControls::getCommandLabel(kDistortCommand, false), L"distort_mode.png",
                      mode == 1, 1, L"bk_tool_active.png");
    b.addSeperator();
    b.addButton(kCancel, localized(L"Cancel"), L"tool_cancel.png");
    b.addButton(kOk, localized(L"Ok"), L"tool_commit.png");
    b.show();
    m_shown = true;
    onChangeOptionsStatus(false);
}

void TpWarpController::deactivateOptionsPanel()
{
    TpToolOptionsPanelController& b = bar();
    b.hide();
    b.reset();
    if (b.getDelegate() == this)
        b.setDelegate(nullptr);
    m_shown = false;
}

void TpWarpController::onChangeOptionsStatus(bool enable)
{
    if (!m_shown)
        return;
    bar().setItemEnabled(kCancel, enable);
    bar().setItemEnabled(kOk, enable);
}

void TpWarpController::showMode(int mode)
{
    if (m_shown)
        bar().updateToggleButtonGroupState(mode == 0 ? kScale : kDistort);
}

void TpWarpController::onButtonClicked(unsigned id)
{
    switch (id) {
    case kScale:
    case kDistort: m_tool->setOperationMode(int(id)); break;
    case kOk: m_tool->terminateTool(true, true); break;
    case kCancel: m_tool->terminateTool(false, true); break;
    default: break;
    }
    tpPort<NetworkPort>().transformEvent(id);
}
