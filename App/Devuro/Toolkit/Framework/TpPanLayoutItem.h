#pragma once

#include "qoCString.h"
#include "qoRTBSignal.h"
#include "qoUIWindowLayoutItem.h"

namespace qoUI {
class MouseEvent;
}

// A layout item of a pane that can be disabled and that signals presses: on
// the press of a button over it and on every later move with the button
// held, not on a move without one.  A disabled item is not hit-tested and
// shows its rep's disabled state.
class TpPanLayoutItem : public qoUI::WindowLayoutItem
{
public:
    explicit TpPanLayoutItem(const qoString::CString& name);
    ~TpPanLayoutItem() override;

    // Taken when the event is for this item (its local position, when valid,
    // hits it): sigPress while a button is held.
    bool onMouseEvent(qoUI::MouseEvent& event) override;

    void setDisabled(bool disabled);
    // The rep is disabled; false without a rep.
    bool disabled() const;

    // A rep's name for an item: the item's name followed by "Rep".
    static qoString::CString createRepName(const qoString::CString& name);

    qoRTB::Signal2Args<TpPanLayoutItem*, qoUI::MouseEvent&> sigPress;
};
