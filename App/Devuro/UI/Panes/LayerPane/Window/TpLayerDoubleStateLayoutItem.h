#pragma once

#include "TpLayerLayoutItem.h"
#include "qoReference.h"

namespace qoUI {
class GenericLayoutItemRep;
}

// An on/off toggle of a layer row (the eye, the transparency lock): one rep
// per state.  A press flips it and tells the row; the row sets the state
// the model has without a signal.
class TpLayerDoubleStateLayoutItem : public TpLayerLayoutItem
{
public:
    enum EState : int { kUnset = 0, kOn = 1, kOff = 2 };

    explicit TpLayerDoubleStateLayoutItem(const qoString::CString& name);
    ~TpLayerDoubleStateLayoutItem() override;

    // The first rep given becomes the item's, in the normal state.
    void setOnRep(qoUI::GenericLayoutItemRep* rep);
    void setOffRep(qoUI::GenericLayoutItemRep* rep);
    // Shows the state; emits nothing.
    void setStatue(EState state);
    EState state() const { return m_state; }

    // Flips on the initial press only, so that a press dragged across the
    // item, whose moves reach it too, flips it once; then shows over.
    bool onMouseEvent(qoUI::MouseEvent& event) override;
    bool onLeave() override;

private:
    void show(EState state);

    qo::Reference<qoUI::GenericLayoutItemRep> m_onRep;
    qo::Reference<qoUI::GenericLayoutItemRep> m_offRep;
    EState m_state = kUnset;
};
