#pragma once

#include <QLineEdit>

#include "CocoaTextFieldCell.h"

namespace qoUI {
class CocoaEditBox;
class EditBox;
class Rectangle;
} // namespace qoUI
class CocoaEditBoxDelegate;

// The line edit of an edit box, a child of its pane's view: editing begins
// when the box is activated or the field takes the focus, with the whole
// text selected, and ends when it loses the focus or the box ends it;
// characters the box refuses are dropped, and without the focus it is drawn
// in the box's colours.  Its implementation goes with it.
class CocoaEditBoxImpl : public QLineEdit
{
    Q_OBJECT
public:
    CocoaEditBoxImpl(QWidget* view, qoUI::CocoaEditBox& cocoaEditBox, qoUI::EditBox& client);
    ~CocoaEditBoxImpl() override;

    // The box's text, colours and font.
    void updateText();
    void updateTextColor();
    void updateFont();
    void updateAll();
    // Editing begins, once (another field's ends first): the box hears of it.
    void beginEditing();
    // Editing ends, once: the box hears of it.
    void endEditing();
    // The shown field that is editing, or null.  Typed keys are its own
    // even before Qt's focus reaches it: its pane may not have the keyboard
    // yet when the user types.
    static CocoaEditBoxImpl* editing();
    // Its implementation went first.
    void forgetImplementation();
    // Inside one of its own event handlers, where it must not be deleted.
    bool isDispatching() const { return m_dispatching > 0; }

protected:
    bool event(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    qoUI::CocoaEditBox* m_cocoaEditBox;
    qoUI::EditBox* m_client;
    CocoaEditBoxDelegate* m_nsDelegate; // a child
    CocoaTextFieldCell m_cell;
    bool m_editing = false;
    // Editing began with the focus a click gave: the click's press, which
    // comes after, must not put the caret over the whole-text selection.
    bool m_selectAfterPress = false;
    // No key yet since editing began, nor a click placing the caret.
    bool m_replaceOnType = false;
    int m_dispatching = 0;
};
