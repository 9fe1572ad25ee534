#pragma once

#include "TpToolOptionsPanelController.h"

// What the warp and crop tools' options bars share: Cancel and Ok, enabled
// and disabled together, the bar's filling begun and ended, and the
// localised texts.
class TpFrameOptionsController : public IToolOptionsPanelDelegate
{
public:
    TpFrameOptionsController(unsigned cancelId, unsigned okId) : m_cancelId(cancelId), m_okId(okId) {}

    void deactivateOptionsPanel();
    // Ok and Cancel, together; nothing while the bar does not show them.
    void onChangeOptionsStatus(bool enable);

protected:
    // The bar emptied, with this as its delegate.
    static TpToolOptionsPanelController& beginPanel(IToolOptionsPanelDelegate* delegate);
    // Adds Cancel and Ok, shows the bar and disables both.
    void endPanel();
    // Localised once and held for the process.
    static const qoString::IString& localized(const wchar_t* text);
    bool isShown() const { return m_shown; }

private:
    unsigned m_cancelId, m_okId;
    bool m_shown = false;
};
