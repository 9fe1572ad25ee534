/*
 * Brackets the filling of the one shared options bar: beginPanel empties it, the derived
 * controller adds its items, and endPanel adds Cancel and Ok and shows it.
 */
#include "TpFrameOptionsController.h"

#include <map>

#include "qoResourceManager.h"

namespace {

TpToolOptionsPanelController& bar() { return *TpToolOptionsPanelController::instance(); }

} // namespace

const qoString::IString& TpFrameOptionsController::localized(const wchar_t* text)
{
    // Keyed by the pointer, not the characters, so callers must pass string literals or other text
    // that lives as long. References into a std::map stay valid as it grows.
    static std::map<const wchar_t*, qoString::IString> sTexts;
    auto found = sTexts.find(text);
    if (found == sTexts.end())
        found = sTexts.emplace(text, qoResourceManager::makeMeTheOne()->localizedString(text)).first;
    return found->second;
}

TpToolOptionsPanelController& TpFrameOptionsController::beginPanel(IToolOptionsPanelDelegate* delegate)
{
    TpToolOptionsPanelController& b = bar();
    b.reset();
    b.setDelegate(delegate);
    return b;
}

void TpFrameOptionsController::endPanel()
{
    TpToolOptionsPanelController& b = bar();
    b.addButton(m_cancelId, localized(L"Cancel"), L"tool_cancel.png");
    b.addButton(m_okId, localized(L"Ok"), L"tool_commit.png");
    b.show();
    // Set before the call below, which otherwise returns early and leaves both buttons enabled.
    m_shown = true;
    onChangeOptionsStatus(false);
}

void TpFrameOptionsController::deactivateOptionsPanel()
{
    TpToolOptionsPanelController& b = bar();
    b.hide();
    b.reset();
    // The delegate is cleared only while it is still this one, so another controller's is kept.
    if (b.getDelegate() == this)
        b.setDelegate(nullptr);
    m_shown = false;
    onReset();
}

void TpFrameOptionsController::onChangeOptionsStatus(bool enable)
{
    if (!m_shown)
        return;
    bar().setItemEnabled(m_cancelId, enable);
    bar().setItemEnabled(m_okId, enable);
}
