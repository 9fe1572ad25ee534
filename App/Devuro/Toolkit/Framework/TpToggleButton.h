#pragma once

#include "TpButton.h"

// A button with an on and an off state.  Until toggle images are set it
// draws with the push button's rep; afterwards each state has a rep of its
// own, named after the item with "_on" and "_off", and the item shows the
// rep of its state.  Each state may have its own tooltip.
class TpToggleButton : public TpButton
{
public:
    TpToggleButton(unsigned int id, const qoString::CString& name, TpPane* pane);
    ~TpToggleButton() override;

    // Icons of the two states over the shared over and pressed backgrounds;
    // a toggle does not change the pressed look.
    void setToggleImages(const qoString::IString& onNormal, const qoString::IString& offNormal,
                         const qoString::IString& overAndPressed);
    // The same, but the on state also shows the pressed look.
    void setToggleImages2(const qoString::IString& onNormal, const qoString::IString& offNormal,
                          const qoString::IString& over, const qoString::IString& pressed);
    // Whole images of each state, normal and over; a toggle does not change
    // the pressed look.
    void setToggleImages(const qoString::IString& onNormal, const qoString::IString& onOver,
                         const qoString::IString& offNormal, const qoString::IString& offOver);
    // Also with the current value, the tooltip follows the state when both
    // tips are set.
    void setToggle(bool on);
    // Shown from the next setToggle.
    void setToggleTips(const qoString::IString& onTip, const qoString::IString& offTip);
    bool isToggled() const { return m_toggled; }

    qoUI::WindowLayoutItemRep* getRep() override;
    void onClicked() override;
    // Both state reps, so that the hidden one loads again as well.
    bool onResetRep() override;

private:
    void installReps(qoUI::WindowLayoutItemRep* on, qoUI::WindowLayoutItemRep* off);

    bool m_toggled = false;
    bool m_usesButtonRep = true;
    bool m_toggleSetsPressed = false;
    qo::Reference<qoUI::WindowLayoutItemRep> m_onRep;
    qo::Reference<qoUI::WindowLayoutItemRep> m_offRep;
    qoString::IString m_onTip;
    qoString::IString m_offTip;
};
