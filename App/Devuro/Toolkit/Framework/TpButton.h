#pragma once

#include "qoCString.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIWindowLayoutItem.h"

class TpPane;

// The push button of the panes: one image per interaction state, hover,
// press and release tracked by the button itself, and a click reported by
// its command id.  A click is a left press on the button and a release over
// it; the release of a double click reports a double click instead.  The
// owner connects the signals and applies the command.
class TpButton : public qoUI::WindowLayoutItem
{
public:
    // The pane redraws the button; not owned, may be null.
    TpButton(unsigned int id, const qoString::CString& name, TpPane* pane);
    ~TpButton() override;

    // Resource names of the icon and of the over and pressed backgrounds.
    void setImages(const qoString::IString& normal, const qoString::IString& over, const qoString::IString& pressed);
    unsigned int id() const { return m_id; }
    void setEnabled(bool enabled);
    // A latched pressed look, as a tool that is on shows.
    void setPressed(bool pressed);
    bool isEnabled() const { return !(m_flags & kDisabled); }
    bool isPressed() const { return m_flags & kPressedLook; }

    // The rep that shows the button now.
    virtual qoUI::WindowLayoutItemRep* getRep();
    // A completed click, before it is reported.
    virtual void onClicked();
    // A double click, before it is reported.
    virtual void onDoubleClicked();
    // The rep-reset walk's turn at the button; false: the walk resets the
    // item's rep itself.
    virtual bool onResetRep();

    bool onCustomVisit(qoUI::IWindowCustomVisitContext* ctx) override;
    bool onMouseEvent(qoUI::MouseEvent& event) override;

    qoRTB::SignalArg<unsigned int> clicked;
    qoRTB::SignalArg<unsigned int> doubleClicked;

protected:
    enum Flag : int { kDisabled = 1, kPressedLook = 2, kArmed = 4 };

    // Disabled, else the latched pressed look, else normal.
    qoUI::WindowLayoutItemRep::EState restingState() const;
    // The look under the pointer of an enabled button.
    qoUI::WindowLayoutItemRep::EState hoverState() const;
    // Shows the state when the rep is not in it already, redrawn.
    void applyState(qoUI::WindowLayoutItemRep::EState state);
    void setFlag(Flag flag, bool on);
    void redraw();
    TpPane* pane() const { return m_pane; }
    qoUI::WindowLayoutItemRep* buttonRep() const { return m_buttonRep.get(); }

private:
    unsigned int m_id;
    qo::Reference<qoUI::WindowLayoutItemRep> m_buttonRep;
    TpPane* m_pane; // not owned
    int m_flags = 0;
};
