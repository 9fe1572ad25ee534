/*
 * Holds one rep per state and swaps the item's current rep whenever the state changes. A press and
 * setStatue both go through show, but just the press signals afterwards, so a row can follow the
 * model without setting off its own toggle handler.
 */
#include "TpLayerDoubleStateLayoutItem.h"

#include "qoUIGenericLayoutItemRep.h"
#include "qoUIMouseEvent.h"

using State = qoUI::WindowLayoutItemRep;

TpLayerDoubleStateLayoutItem::TpLayerDoubleStateLayoutItem(const qoString::CString& name) : TpLayerLayoutItem(name)
{
}

TpLayerDoubleStateLayoutItem::~TpLayerDoubleStateLayoutItem() = default;

void TpLayerDoubleStateLayoutItem::setOnRep(qoUI::GenericLayoutItemRep* rep)
{
    m_onRep = rep;
    if (!itemRep() && rep) {
        setItemRep(rep);
        rep->setState(State::kNormal);
    }
}

void TpLayerDoubleStateLayoutItem::setOffRep(qoUI::GenericLayoutItemRep* rep) { m_offRep = rep; }

void TpLayerDoubleStateLayoutItem::show(EState state)
{
    m_state = state;
    qoUI::GenericLayoutItemRep* rep = state == kOn ? m_onRep.get() : m_offRep.get();
    if (!rep)
        return;
    rep->reset();
    setItemRep(rep);
}

void TpLayerDoubleStateLayoutItem::setStatue(EState state)
{
    if (state != m_state)
        show(state);
}

bool TpLayerDoubleStateLayoutItem::onMouseEvent(qoUI::MouseEvent& event)
{
    if (event.isInitialPress()) {
        show(m_state == kOn ? kOff : kOn);
        // Sent after the swap, so a listener that asks state() already gets the new value; true
        // stands for kOn.
        m_toggledSignal.send(m_state == kOn);
    }
    if (itemRep())
        itemRep()->setState(State::kOver);
    return true;
}

bool TpLayerDoubleStateLayoutItem::onLeave()
{
    if (itemRep())
        itemRep()->setState(State::kNormal);
    return true;
}
