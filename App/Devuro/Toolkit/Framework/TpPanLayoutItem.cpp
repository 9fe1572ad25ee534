/*
 * Turns mouse events that hit the item into press signals, and keeps hit-testing and the rep's
 * look in step when the item is disabled.
 */
#include "TpPanLayoutItem.h"

#include "qoUIMouseEvent.h"

TpPanLayoutItem::TpPanLayoutItem(const qoString::CString& name) : WindowLayoutItem(name)
{
}

TpPanLayoutItem::~TpPanLayoutItem() = default;

bool TpPanLayoutItem::onMouseEvent(qoUI::MouseEvent& event)
{
    if (event.isLocalPosValid() && hitMe(event) != this)
        return false;
    if (!event.isButtonDown())
        return true;
    sigPress.send(this, event);
    return true;
}

void TpPanLayoutItem::setDisabled(bool disabled)
{
    setHitable(!disabled);
    // Without a rep only hit-testing changes, and disabled() goes on answering false.
    if (qoUI::WindowLayoutItemRep* rep = itemRep())
        rep->setDisabled(disabled);
}

bool TpPanLayoutItem::disabled() const
{
    return itemRep() && itemRep()->disabled();
}

qoString::CString TpPanLayoutItem::createRepName(const qoString::CString& name)
{
    qoString::CString repName(name);
    repName.append("Rep");
    return repName;
}
