#include "TpToggleButton.h"

#include "TpPane.h"
#include "TpPaneGenericItemRep.h"
#include "TpPaneItemBlendingRep.h"

using State = qoUI::WindowLayoutItemRep;

namespace {

qoString::CString suffixed(const qoString::CString& name, const char* suffix)
{
    return qoString::CString((std::string(name.asChar()) + suffix).c_str());
}

} // namespace

TpToggleButton::TpToggleButton(unsigned int id, const qoString::CString& name, TpPane* pane)
    : TpButton(id, name, pane)
{
}

TpToggleButton::~TpToggleButton() = default;

void TpToggleButton::installReps(State* on, State* off)
{
    m_usesButtonRep = false;
    m_onRep = on;
    m_offRep = off;
    setItemRep(m_toggled ? on : off);
}

void TpToggleButton::setToggleImages(const qoString::IString& onNormal, const qoString::IString& offNormal,
                                     const qoString::IString& overAndPressed)
{
    setToggleImages2(onNormal, offNormal, overAndPressed, overAndPressed);
    m_toggleSetsPressed = false;
}

void TpToggleButton::setToggleImages2(const qoString::IString& onNormal, const qoString::IString& offNormal,
                                      const qoString::IString& over, const qoString::IString& pressed)
{
    m_toggleSetsPressed = true;
    installReps(new TpPaneItemBlendingRep(suffixed(name(), "_on"), onNormal, over, pressed),
                new TpPaneItemBlendingRep(suffixed(name(), "_off"), offNormal, over, pressed));
}

void TpToggleButton::setToggleImages(const qoString::IString& onNormal, const qoString::IString& onOver,
                                     const qoString::IString& offNormal, const qoString::IString& offOver)
{
    installReps(new TpPaneGenericItemRep(suffixed(name(), "_on"), onNormal, onOver, onNormal, onNormal),
                new TpPaneGenericItemRep(suffixed(name(), "_off"), offNormal, offOver, offNormal, offNormal));
}

void TpToggleButton::setToggle(bool on)
{
    if (on != m_toggled) {
        m_toggled = on;
        bool followPressed = true;
        if (!m_usesButtonRep) {
            if (!on && m_onRep)
                m_onRep->setState(State::kNormal);
            setItemRep(on ? m_onRep.get() : m_offRep.get());
            followPressed = m_toggleSetsPressed;
        }
        if (followPressed)
            setPressed(on);
    }
    if (!m_onTip.isEmpty() && !m_offTip.isEmpty()) {
        setTip(m_toggled ? m_onTip : m_offTip);
        if (pane() && pane()->isRealized())
            pane()->refreshTip();
    }
}

void TpToggleButton::setToggleTips(const qoString::IString& onTip, const qoString::IString& offTip)
{
    m_onTip = onTip;
    m_offTip = offTip;
}

State* TpToggleButton::getRep()
{
    if (m_usesButtonRep)
        return buttonRep();
    return m_toggled ? m_onRep.get() : m_offRep.get();
}

void TpToggleButton::onClicked()
{
    setToggle(!m_toggled);
}

bool TpToggleButton::onResetRep()
{
    if (m_usesButtonRep)
        return false;
    for (State* rep : {m_onRep.get(), m_offRep.get()})
        if (rep)
            rep->reset();
    return true;
}
