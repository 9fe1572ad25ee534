#pragma once

#include "qoCString.h"
#include "qoRTBSignal.h"
#include "qoUIWindowLayoutItem.h"

class TpLayerItem;

namespace qoUI {
class MouseEvent;
}

// A small item on a layer row (eye, colour label, move handle, lock) that
// hands every mouse event reaching it to its row through a signal.  The row
// owns its items, so the item keeps only a plain pointer back to it: a
// counted one would keep row and item alive through each other.
class TpLayerLayoutItem : public qoUI::WindowLayoutItem
{
public:
    explicit TpLayerLayoutItem(const qoString::CString& name);
    ~TpLayerLayoutItem() override;

    // Emits m_mouseEventSignal; always taken.
    bool onMouseEvent(qoUI::MouseEvent& event) override;
    bool onLeave() override;

    void setParent(TpLayerItem* row) { m_parent = row; }
    TpLayerItem* getParent() const { return m_parent; }

    // Emitted by the two-state items when the user flips them: true for on.
    qoRTB::SignalArg<bool> m_toggledSignal;
    qoRTB::SignalArg<qoUI::MouseEvent&> m_mouseEventSignal;

private:
    TpLayerItem* m_parent = nullptr; // not owned: the row owns this item
};
