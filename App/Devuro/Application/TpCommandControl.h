#pragma once

#include "TpCommandID.h"
#include "qoIString.h"
#include "qoReferenceCount.h"

// One labelled command of the command table: its English label, the label in
// the user's language (localised once, when the entry is made), the display
// text of its current hotkey and the tooltip made of both.
class TpCommandControl : public qo::ReferenceCount
{
public:
    TpCommandControl(TpCommandID id, const qoString::IString& enLabel);

    TpCommandID id() const { return m_id; }
    const qoString::IString& enLabel() const { return m_enLabel; }
    const qoString::IString& label() const { return m_label; }
    const qoString::IString& hotkeyText() const { return m_hotkeyText; }

    // The localised label, with the hotkey text in parentheses when there is
    // one; composed on first request and kept until the hotkey text changes.
    const qoString::IString& tooltip();
    // Whether the text differed; a change drops the kept tooltip.
    bool setHotkeyText(const qoString::IString& text);

private:
    TpCommandID m_id;
    qoString::IString m_enLabel;
    qoString::IString m_label;
    qoString::IString m_hotkeyText;
    qoString::IString m_cachedTooltip;
};
