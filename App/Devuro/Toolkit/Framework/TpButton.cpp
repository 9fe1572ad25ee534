/*
 * Turns mouse events into the look of a button and into click signals. The flags hold what lasts
 * (disabled, latched, armed by a press), and the look is worked out from them again after each
 * change, then given to the rep, which redraws only if its state differs. A press arms the button,
 * and the following release either reports and disarms or just disarms.
 */
#include "TpButton.h"

#include "TpPane.h"
#include "TpPaneItemBlendingRep.h"
#include "TpPaneUtil.h"
#include "qoUIMouseEvent.h"

using State = qoUI::WindowLayoutItemRep;

TpButton::TpButton(unsigned int id, const qoString::CString& name, TpPane* pane)
    : WindowLayoutItem(name), m_id(id), m_buttonRep(new TpPaneItemBlendingRep(name)), m_pane(pane)
{
    m_buttonRep->setState(State::kNormal);
    setItemRep(m_buttonRep.get());
}

TpButton::~TpButton() = default;

void TpButton::setImages(const qoString::IString& normal, const qoString::IString& over,
                         const qoString::IString& pressed)
{
    if (auto* rep = dynamic_cast<TpPaneItemBlendingRep*>(m_buttonRep.get()))
        rep->setImages(normal, over, pressed);
}

State* TpButton::getRep()
{
    return m_buttonRep.get();
}

void TpButton::onClicked()
{
}

void TpButton::onDoubleClicked()
{
}

bool TpButton::onResetRep()
{
    return false;
}

State::EState TpButton::restingState() const
{
    if (m_flags & kDisabled)
        return State::kDisabled;
    return (m_flags & kPressedLook) ? State::kPressed : State::kNormal;
}

// The latched look wins over the hover look, so a tool that is on does not change under the
// pointer.
State::EState TpButton::hoverState() const
{
    return (m_flags & kPressedLook) ? State::kPressed : State::kOver;
}

void TpButton::redraw()
{
    if (m_pane)
        m_pane->updateItem(this, true, false);
}

void TpButton::applyState(State::EState state)
{
    // Asks the virtual getRep, so a derived class that shows another rep has that one changed;
    // setImages works on the button's own rep.
    State* rep = getRep();
    if (!rep || rep->state() == state)
        return;
    rep->setState(state);
    redraw();
}

void TpButton::setFlag(Flag flag, bool on)
{
    // The flags are independent bits: clearing kArmed from 6 leaves 2, the latched look.
    m_flags = on ? (m_flags | flag) : (m_flags & ~flag);
}

void TpButton::setEnabled(bool enabled)
{
    // The latched look stays in the flags while the button is disabled and shows again once it is
    // enabled.
    setFlag(kDisabled, !enabled);
    applyState(restingState());
}

void TpButton::setPressed(bool pressed)
{
    setFlag(kPressedLook, pressed);
    applyState(restingState());
}

bool TpButton::onCustomVisit(qoUI::IWindowCustomVisitContext* ctx)
{
    return TpPaneUtil::isItemRepResetContext(ctx) && onResetRep();
}

bool TpButton::onMouseEvent(qoUI::MouseEvent& event)
{
    const bool over = hitMe(event) == this;
    // Comes before the hover look, which does not ask for the disabled flag. The event counts as
    // handled, so it goes no further.
    if (over && (m_flags & kDisabled))
        return true;
    applyState(over ? hoverState() : restingState());

    const bool press = event.newButton() == qoUI::MouseEvent::kLeftButton && event.isInitialPress();
    const bool release = event.isButtonRelease();
    if (!press && !release)
        return false;
    if (press) {
        if (!over)
            return false;
        applyState(State::kPressed);
        setFlag(kArmed, true);
        return true;
    }
    // Only the button whose second press armed it: the release of a double
    // click elsewhere in the pane is offered to every button.
    if (event.isDoubleClick() && (m_flags & kArmed)) {
        onDoubleClicked();
        doubleClicked.send(m_id);
        applyState(restingState());
        setFlag(kArmed, false);
        return over;
    }
    if ((m_flags & kArmed) && over) {
        onClicked();
        applyState(restingState());
        // Needed besides applyState, which draws nothing when the rep is already in the resting
        // state.
        redraw();
        setFlag(kArmed, false);
        // Sent last, so a handler finds the look restored and the button disarmed.
        clicked.send(m_id);
        return true;
    }
    // Reached by a release without a press on this button, or after the pointer was dragged off
    // it: no signal is sent.
    applyState(restingState());
    setFlag(kArmed, false);
    return over;
}
