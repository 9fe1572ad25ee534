/*
 * Carries typing, Return and the parent view's resizes from Qt to the toolkit's edit box. Text and
 * Return arrive as signals, resizes through an event filter on the parent.
 */
#include "CocoaEditBoxDelegate.h"

#include <QEvent>

#include "CocoaEditBoxImpl.h"
#include "qoNSString.h"
#include "qoUICocoaEditBox.h"
#include "qoUIEditBox.h"

CocoaEditBoxDelegate::CocoaEditBoxDelegate(CocoaEditBoxImpl& field, qoUI::EditBox& client,
                                           qoUI::CocoaEditBox& cocoaEditBox)
    : QObject(&field), m_field(field), m_client(client), m_cocoaEditBox(cocoaEditBox)
{
    // textEdited is emitted for the user's edits and not for setText, so the setText in
    // controlTextDidChange does not bring the slot back in.
    connect(&field, &QLineEdit::textEdited, this, &CocoaEditBoxDelegate::controlTextDidChange);
    connect(&field, &QLineEdit::returnPressed, this, [this] { m_client.notifyDone(true); });
    if (QWidget* view = field.parentWidget())
        view->installEventFilter(this);
}

bool CocoaEditBoxDelegate::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field.parentWidget() && event->type() == QEvent::Resize)
        m_cocoaEditBox.place();
    return false;
}

void CocoaEditBoxDelegate::controlTextDidChange(const QString& text)
{
    qoString::IString typed = qoNSString::IString(text);
    if (m_client.stringFormatter(typed)) {
        const int cursor = m_field.cursorPosition();
        const QString formatted = qoNSString::stringWithIString(typed);
        m_field.setText(formatted);
        // setText puts the cursor at the end; the old position is restored, held to the new
        // length: 5 becomes 3 in a three-character text.
        m_field.setCursorPosition(qMin(cursor, formatted.size()));
    }
    m_client.notifyTextChanged(typed);
}
