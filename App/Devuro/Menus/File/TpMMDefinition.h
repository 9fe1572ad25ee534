#pragma once

#include <cstdint>

#include "qoIString.h"
#include "qoVector.h"

// One tool-ring menu as the user defined it: name, tooltip, the four pictures
// of its ring button and its eight commands.
class TpMMDefinition
{
public:
    // A definition that still carries this name is undefined and not written.
    static const wchar_t* const sm_undefinedName;
    static const wchar_t* const sm_undefinedTooltip;

    TpMMDefinition();
    virtual ~TpMMDefinition();
    TpMMDefinition(const TpMMDefinition&) = default;
    TpMMDefinition& operator=(const TpMMDefinition&) = default;

    void setName(const qoString::IString& name) { m_name = name; }
    void setTooltip(const qoString::IString& tooltip) { m_tooltip = tooltip; }
    // Replaces the overlays by these four.
    void setOverlays(const qoString::IString& normal, const qoString::IString& disabled,
                     const qoString::IString& rolledOver, const qoString::IString& pressed);
    // Replaces the commands by these eight, north-west to south-east in
    // reading order.
    void setCmds(uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, uint32_t c5, uint32_t c6, uint32_t c7,
                 uint32_t c8);

    const qoString::IString& getName() const { return m_name; }
    const qoString::IString& getTooltip() const { return m_tooltip; }
    // Empty, or normal, disabled, rolled over and pressed.
    const qo::vector<qoString::IString>& getOverlays() const { return m_overlays; }
    // Empty, or the eight commands in the order of setCmds.
    const qo::vector<uint32_t>& getCmds() const { return m_cmds; }
    bool isDefined() const { return m_name != qoString::IString(sm_undefinedName); }

private:
    qoString::IString m_name;
    qoString::IString m_tooltip;
    qo::vector<qoString::IString> m_overlays;
    qo::vector<uint32_t> m_cmds;
};
