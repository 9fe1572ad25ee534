/*
 * Composes a command's tooltip lazily from its localised label and hotkey text. A changed hotkey
 * text empties the cached tooltip, which makes the next request compose it again.
 */
#include "TpCommandControl.h"

#include "qoResourceManager.h"

TpCommandControl::TpCommandControl(TpCommandID id, const qoString::IString& enLabel)
    : m_id(id), m_enLabel(enLabel), m_label(qoResourceManager::makeMeTheOne()->localizedString(enLabel))
{
}

const qoString::IString& TpCommandControl::tooltip()
{
    // An empty cache means "not composed yet". Without a label the tooltip stays empty, even when
    // there is a hotkey.
    if (!m_cachedTooltip.isEmpty() || m_label.isEmpty())
        return m_cachedTooltip;
    if (m_hotkeyText.isEmpty())
        m_cachedTooltip = m_label;
    else
        m_cachedTooltip.format(L"%S (%S)", m_label.asWChar(), m_hotkeyText.asWChar());
    return m_cachedTooltip;
}

bool TpCommandControl::setHotkeyText(const qoString::IString& text)
{
    if (text == m_hotkeyText)
        return false;
    m_hotkeyText = text;
    m_cachedTooltip = qoString::IString();
    return true;
}
