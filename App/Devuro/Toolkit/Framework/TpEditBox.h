#pragma once

#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIWindowLayout.h"

class TpEditBoxBGRep;
class TpPanEditableTextItem;
class TpPane;

namespace qoUI {
class EditBox;
}

// The number field of the panes: a whole number in a range, with a unit
// after it, drawn right-aligned on a frame; clicked, the pane's native edit
// box takes its place for typing.  When typing ends the number is read,
// held to the range, shown and reported; text without a number keeps the
// value shown before.
class TpEditBox : public qoUI::WindowLayout
{
public:
    // The edit box may be null: the field then only shows its number.  The
    // pane is not owned.
    TpEditBox(const qoString::IString& name, qoUI::EditBox* editBox, TpPane* pane);
    ~TpEditBox() override;

    // The frame's rep and the text item.
    virtual void init();

    // Named frame images instead of the built ones: idle, and while typing.
    void setImages(const qoString::IString& normal, const qoString::IString& active);
    // The text item's size and place inside the field.
    void setBoxSize(int width, int height);
    void setBoxPos(int x, int y);
    void setFontSizeScale(float scale);
    // Also the native number box's bounds.
    void setMaxMinValue(int maximum, int minimum);
    void setDisabled(bool disabled);
    // Held to the range and shown; no signal.
    void updateCurrentValue(int value);
    void setDefaultValue(int value) { updateCurrentValue(value); }
    // Shown after the number from the next change.
    void setSuffix(const qoString::IString& suffix) { m_suffix = suffix; }

    int currentValue() const { return m_currentValue; }
    int maximum() const { return m_maximum; }
    int minimum() const { return m_minimum; }
    TpPanEditableTextItem* textItem() const { return m_textItem.get(); }
    TpEditBoxBGRep* backgroundRep() const { return m_backgroundRep.get(); }

    // The text item's focus and end of editing.
    void onEditBoxActivated(TpPanEditableTextItem* item);
    void onEditBoxUnactivated(TpPanEditableTextItem* item, const qoString::IString& text);

    // The field and the number as "%d", without the unit.
    qoRTB::Signal2Args<TpEditBox*, const qoString::IString&> sigValueChanged;

private:
    qoString::IString shown(int value) const;

    TpPane* m_pane; // not owned
    qo::Reference<TpEditBoxBGRep> m_backgroundRep;
    qo::Reference<TpPanEditableTextItem> m_textItem;
    qo::Reference<qoUI::EditBox> m_editBox;
    int m_minimum = 1;
    int m_maximum = 100;
    int m_currentValue = 1;
    qoString::IString m_suffix;
};
