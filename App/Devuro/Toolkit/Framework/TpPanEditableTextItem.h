#pragma once

#include "TpPanTextItem.h"
#include "qoIString.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIColor.h"

class TpPane;

namespace qoUI {
class EditBox;
class Timer;
} // namespace qoUI

// A text item the user edits in place: clicked, it hides itself on the next
// turn of the event loop and puts its pane's native edit box over its place,
// in its own colours, font and text; when the box stops being active (the
// user leaves it, or confirms with Return) the item shows again and reports
// the edited text.  It never sets that text itself: the receiver shows what
// it accepts with setContentText.
class TpPanEditableTextItem : public TpPanTextItem
{
public:
    // The edit box may be null: the item then only reports presses.  The
    // pane is not owned.
    TpPanEditableTextItem(const qoString::CString& name, const qo::Reference<qoUI::EditBox>& editBox, TpPane* pane);
    ~TpPanEditableTextItem() override;

    // Stored and drawn.
    void setContentText(const qoString::IString& text);
    const qoString::IString& contentText() const { return m_contentText; }
    // Stored for the next setContentText or edit.
    void setContentTextAlignment(TextAlignment alignment) { m_alignment = alignment; }
    void setFontName(const qoString::IString& name) { m_fontName = name; }
    // The edit box's font size, and the drawn text's.
    void setFontSize(float size) { m_editFontSize = size; }
    void setFontSizeForDrawImage(float size) { m_drawFontSize = size; }
    void setTextColor(qoUI::Color* color) { m_textColor = color; }
    void setBkColor(qoUI::Color* color) { m_bkColor = color; }
    void setBorderColor(qoUI::Color* color) { m_borderColor = color; }
    // The edit box is inset by it on the left and on the right.
    void setEditBoxHorizontalOffset(int offset) { m_horizontalOffset = offset; }

    // Editing begins on the next turn of the event loop.
    void setFocus();
    // The edit box gets the item's colours, text and font.
    void bindEditbox();
    bool isEditing() const { return m_editing; }
    qoUI::EditBox* editBox() const { return m_editBox.get(); }

    qoUI::WindowLayoutItem* hitMe(qoUI::MouseEvent& event) override;
    // An initial press on the item: the press is reported and editing begins
    // on the next turn of the loop.
    bool onMouseEvent(qoUI::MouseEvent& event) override;

    // The focus timer, the box's activation and its done signal.
    void onSetFocus(qoUI::Timer* timer);
    void onActivated(qoUI::EditBox* box, bool active);
    void onDone(bool done);

    qoRTB::Signal2Args<TpPanEditableTextItem*, const qoString::IString&> sigEditEnded;
    qoRTB::SignalArg<TpPanEditableTextItem*> sigPressed;
    qoRTB::SignalArg<TpPanEditableTextItem*> sigFocused;

private:
    void disconnectBox();

    TpPane* m_pane; // not owned
    qo::Reference<qoUI::EditBox> m_editBox;
    bool m_editing = false;
    qo::Reference<qoUI::Color> m_textColor;
    qo::Reference<qoUI::Color> m_bkColor;
    qo::Reference<qoUI::Color> m_borderColor;
    qoString::IString m_contentText;
    qoString::IString m_fontName;
    float m_editFontSize = 18;
    float m_drawFontSize = 18;
    int m_horizontalOffset = 0;
    qo::Reference<qoUI::Timer> m_focusTimer;
    TextAlignment m_alignment = TextAlignment::kAlignLeft;
    qoRTB::Connection* m_activatedConnection = nullptr;
    qoRTB::Connection* m_doneConnection = nullptr;
};
