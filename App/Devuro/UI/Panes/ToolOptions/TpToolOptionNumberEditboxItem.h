#pragma once

#include "TpToolOptionsPanelController.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIWindowLayout.h"

class TpEditBox;
class TpPanTextItem;
class TpPane;

namespace qoUI {
class EditBox;
}

// The options bar's labelled number box, width x 26: the label centred in
// the room left of the box.  A typed value is reported; values the tool
// sets are not.
class TpToolOptionNumberEditboxItem : public qoUI::WindowLayout, public TpToolOptionNumberEditbox
{
public:
    static constexpr int kHeight = 26;

    // The edit box is the bar's shared one; the pane is not owned.
    TpToolOptionNumberEditboxItem(unsigned id, const qoString::IString& name, qoUI::EditBox* editBox, TpPane* pane,
                                  const qoString::IString& label, int width, int boxWidth);
    ~TpToolOptionNumberEditboxItem() override;

    // ---- TpToolOptionNumberEditbox --------------------------------------------
    void setMaxMinValue(int max, int min) override;
    void setValue(int value, bool redraw) override;
    void setSuffix(const qoString::IString& suffix) override;

    // Greyed out and deaf to the pointer, or back.
    void enable(bool on);

    unsigned id() const { return m_id; }
    TpEditBox* numberBox() const { return m_numberBox.get(); }
    TpPanTextItem* label() const { return m_label.get(); }

    // (id, value) when a typed value is committed.
    qoRTB::Signal2Args<unsigned, int> sigValueChanged;

private:
    void onEditBoxValueChanged(TpEditBox* box, const qoString::IString& text);

    unsigned m_id;
    TpPane* m_pane; // not owned
    qo::Reference<TpEditBox> m_numberBox;
    qo::Reference<TpPanTextItem> m_label;
};
