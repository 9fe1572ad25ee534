/*
 * Holds one menu's values, starting from placeholder texts and empty lists, so a new definition
 * counts as undefined until it is named.
 */
#include "TpMMDefinition.h"

// isDefined() compares the text itself, so a menu given exactly this name counts as undefined too.
const wchar_t* const TpMMDefinition::sm_undefinedName = L"MM: no name";
const wchar_t* const TpMMDefinition::sm_undefinedTooltip = L"MM: no tooltip";

TpMMDefinition::TpMMDefinition() : m_name(sm_undefinedName), m_tooltip(sm_undefinedTooltip)
{
}

TpMMDefinition::~TpMMDefinition() = default;

void TpMMDefinition::setOverlays(const qoString::IString& normal, const qoString::IString& disabled,
                                 const qoString::IString& rolledOver, const qoString::IString& pressed)
{
    m_overlays = {normal, disabled, rolledOver, pressed};
}

void TpMMDefinition::setCmds(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint32_t c5, uint32_t c6,
                             uint32_t c7, uint32_t c8)
{
    m_cmds = {c1, c2, c3, c4, c5, c6, c7, c8};
}
