/*
 * Relays mouse events to the item's signal, claiming each as taken, and asks for no redraw when
 * the pointer leaves.
 */
#include "TpLayerLayoutItem.h"

#include "qoUIMouseEvent.h"

TpLayerLayoutItem::TpLayerLayoutItem(const qoString::CString& name) : qoUI::WindowLayoutItem(name) {}

TpLayerLayoutItem::~TpLayerLayoutItem() = default;

bool TpLayerLayoutItem::onMouseEvent(qoUI::MouseEvent& event)
{
    m_mouseEventSignal.send(event);
    return true;
}

bool TpLayerLayoutItem::onLeave() { return false; }
