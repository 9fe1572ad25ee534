#pragma once

#include "TpCommandID.h"
#include "qoIString.h"
#include "qoReferenceCount.h"

// One button of the tool bar: its item id, the command a click runs, how
// the button behaves (TpToolItems::Flags), its icon's base name and its
// tooltip, which ends in the bound hot key.  Shared between the registry and
// the bar's ordered list, so that a rewritten tooltip shows in both.
class TpToolItem : public qo::ReferenceCount
{
public:
    TpToolItem(unsigned int id, TpCommandID command, const qoString::IString& tooltip,
               const qoString::IString& imageName, unsigned int flags)
        : m_id(id), m_command(command), m_tooltip(tooltip), m_imageName(imageName), m_flags(flags)
    {
    }

    unsigned int id() const { return m_id; }
    TpCommandID command() const { return m_command; }
    const qoString::IString& tooltip() const { return m_tooltip; }
    void setTooltip(const qoString::IString& tooltip) { m_tooltip = tooltip; }
    const qoString::IString& imageName() const { return m_imageName; }
    unsigned int flags() const { return m_flags; }

private:
    unsigned int m_id;
    TpCommandID m_command;
    qoString::IString m_tooltip;
    qoString::IString m_imageName;
    unsigned int m_flags;
};
