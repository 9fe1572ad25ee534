#pragma once

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoLinearVector2.h"
#include "qoRTBSignal.h"
#include "qoReference.h"
#include "qoUIWindowLayout.h"

class TpPanEditableTextItem;
class TpPane;

namespace qoUI {
class Cursor;
class EditBox;
class MouseEvent;
} // namespace qoUI

// A small round control of a value from 0 to 100, shown as text.  Pressed
// and dragged up or down outside its area, it changes the value by one for
// every 3 points of each move; pressed and released without leaving it (or
// its 3-point neighbourhood), it turns its text into the pane's edit box for
// typing.  It only reports: value changes as (value, commit, finished,
// started), and the beginning and end of typing.
class TpRegulator : public qoUI::WindowLayout
{
public:
    // The edit box is the pane's, shared with the text; the pane is not
    // owned.
    TpRegulator(qoUI::EditBox* editBox, TpPane* pane);
    ~TpRegulator() override;

    static const char* RegulatorName() { return m_RegulatorName; }
    static const char* const m_RegulatorName;
    static const wchar_t* const Background_normal_res;
    static const wchar_t* const Background_active_res;

    int getCurrentValue() const { return m_currentValue; }
    // Held to 0..100 and shown; no signal.
    void updateCurrentValue(int value, bool redraw);
    // Not hit-testable, and its text faded, while disabled.
    virtual void setDisabled(bool disabled);
    virtual void initBkg();
    qoUI::WindowLayoutItem* hitMe(qoUI::MouseEvent& event) override;
    bool onMouseEvent(qoUI::MouseEvent& event) override;
    // Kind 1: the drag cursor of the pane's density; other kinds nothing.
    void setCursor(int kind, qoUI::MouseEvent& event);

    TpPanEditableTextItem* textItem() const { return m_textItem.get(); }
    bool isDragging() const { return m_dragging; }

    // The slots of its own connections.
    void handleDrag(qoUI::MouseEvent& event);
    void onTextFocused(TpPanEditableTextItem* item);
    void onEditBoxUnactivated(TpPanEditableTextItem* item, const qoString::IString& text);

    // (value, commit, finished, started).
    qoRTB::Signal4Args<int, bool, bool, bool> sigValueChanged;
    // True when typing begins, false when it ends.
    qoRTB::SignalArg<bool> sigEditing;
    qoRTB::SignalArg<qoUI::MouseEvent&> sigPress;
    qoRTB::SignalArg<qoUI::MouseEvent&> sigDrag;
    qoRTB::SignalArg<qoUI::MouseEvent&> sigRelease;

private:
    void initUI();
    void initCursorImg();
    void showValue();

    qo::Reference<TpPanEditableTextItem> m_textItem;
    int m_maximum = 100;
    int m_minimum = 0;
    qoString::IString m_valueText;
    TpPane* m_pane; // not owned
    int m_currentValue = 100;
    qo::Reference<qoUI::EditBox> m_editBox;
    qoLinear::Point2 m_lastDrag;
    qoLinear::Point2 m_pressPos;
    bool m_dragging = false;
    bool m_clickCandidate = true;
    qo::Reference<ilVQMemoryImg> m_hdCursorImage;
    qo::Reference<ilVQMemoryImg> m_cursorImage;
    // Built once each and kept: the pane holds only a plain pointer to the
    // cursor it shows.
    qo::Reference<qoUI::Cursor> m_hdCursor;
    qo::Reference<qoUI::Cursor> m_standardCursor;
    qoUI::Cursor* m_cursor = nullptr; // the last handed to the pane
};
