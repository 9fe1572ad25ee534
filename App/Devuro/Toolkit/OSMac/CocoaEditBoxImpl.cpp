/*
 * Edits a box's text in a QLineEdit and tells the box when editing begins and ends. sEditing names
 * the one field being edited: beginEditing ends another field's editing before taking it over, and
 * endEditing or the destructor clears it. The focus, mouse and key handlers share two flags that
 * keep the whole text selected until a first key or a placed caret.
 */
#include "CocoaEditBoxImpl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "CocoaEditBoxDelegate.h"
#include "qoNSString.h"
#include "qoUICocoaEditBox.h"
#include "qoUICocoaUtil.h"
#include "qoUIEditBox.h"

namespace {

CocoaEditBoxImpl* sEditing = nullptr;

} // namespace

CocoaEditBoxImpl::CocoaEditBoxImpl(QWidget* view, qoUI::CocoaEditBox& cocoaEditBox, qoUI::EditBox& client)
    : QLineEdit(view), m_cocoaEditBox(&cocoaEditBox), m_client(&client), m_cell(client)
{
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    m_nsDelegate = new CocoaEditBoxDelegate(*this, client, cocoaEditBox);
    // The frame and the background are drawn here, in the box's colours.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::transparent);
    setPalette(colours);
}

CocoaEditBoxImpl::~CocoaEditBoxImpl()
{
    if (sEditing == this)
        sEditing = nullptr;
    if (m_cocoaEditBox) {
        // The member is cleared before the implementation is told and deleted. After
        // forgetImplementation it is null already, and nothing is deleted here.
        qoUI::CocoaEditBox* impl = m_cocoaEditBox;
        m_cocoaEditBox = nullptr;
        impl->fieldDestroyed();
        delete impl;
    }
}

void CocoaEditBoxImpl::forgetImplementation()
{
    m_cocoaEditBox = nullptr;
    m_client = nullptr;
    removeEventFilter(m_nsDelegate);
    // Destroying the delegate also ends its signal connections and its filter on the parent view,
    // so nothing reaches the references it holds.
    delete m_nsDelegate;
    m_nsDelegate = nullptr;
}

void CocoaEditBoxImpl::updateText()
{
    const QString text = qoNSString::stringWithIString(m_client->text());
    // setText moves the cursor and drops the selection, so an unchanged text is left alone.
    if (text != this->text())
        setText(text);
}

void CocoaEditBoxImpl::updateTextColor()
{
    if (!m_client->textColor())
        return;
    QPalette colours = palette();
    colours.setColor(QPalette::Text, qoUICocoaUtil::toNSColor(m_client->textColor()));
    setPalette(colours);
}

void CocoaEditBoxImpl::updateFont()
{
    // A point of the toolkit is a pixel at scale 1.
    QFont face(qoNSString::stringWithIString(m_client->fontName()));
    // Held to at least 1, as Qt refuses a pixel size of 0: 12.6 gives 13, 0.3 gives 1.
    face.setPixelSize(qMax(1, qRound(m_client->fontSize())));
    setFont(face);
}

void CocoaEditBoxImpl::updateAll()
{
    if (!m_client)
        return;
    updateText();
    updateTextColor();
    updateFont();
}

void CocoaEditBoxImpl::beginEditing()
{
    if (m_editing || !m_client)
        return;
    if (sEditing)
        sEditing->endEditing();
    m_editing = true;
    sEditing = this;
    m_client->notifyActivated(true);
    // What the user types replaces the number shown rather than adding to it.
    selectAll();
    m_replaceOnType = true;
}

void CocoaEditBoxImpl::endEditing()
{
    if (!m_editing)
        return;
    // The state is cleared before the box is told, so a call back into endEditing from the
    // notification returns at once.
    m_editing = false;
    m_replaceOnType = false;
    if (sEditing == this)
        sEditing = nullptr;
    if (m_client)
        m_client->notifyActivated(false);
}

CocoaEditBoxImpl* CocoaEditBoxImpl::editing()
{
    return sEditing && sEditing->m_client && sEditing->isVisible() && sEditing->isEnabled() ? sEditing : nullptr;
}

bool CocoaEditBoxImpl::event(QEvent* event)
{
    // A count, since events can nest. The handlers below run inside QLineEdit::event and are
    // covered by it.
    ++m_dispatching;
    const bool handled = QLineEdit::event(event);
    --m_dispatching;
    return handled;
}

void CocoaEditBoxImpl::focusInEvent(QFocusEvent* event)
{
    const bool begins = !m_editing && m_client;
    beginEditing();
    QLineEdit::focusInEvent(event);
    if (begins)
        selectAll();
    m_selectAfterPress = begins && event->reason() == Qt::MouseFocusReason;
}

void CocoaEditBoxImpl::focusOutEvent(QFocusEvent* event)
{
    m_selectAfterPress = false;
    QLineEdit::focusOutEvent(event);
    endEditing();
}

void CocoaEditBoxImpl::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // The base class has just put the caret where the click fell; the press that gave the focus
    // selects everything again, while a later press keeps its caret and ends the replacing.
    if (m_selectAfterPress) {
        m_selectAfterPress = false;
        selectAll();
    } else {
        m_replaceOnType = false;
    }
}

void CocoaEditBoxImpl::keyPressEvent(QKeyEvent* event)
{
    // The first key after editing began meets the whole number, as the
    // painter saw it then, even where the line edit's own bookkeeping, run
    // from events still queued when a pane's timer began the editing, has
    // since dropped the selection.
    if (m_replaceOnType) {
        m_replaceOnType = false;
        if (!hasSelectedText())
            selectAll();
    }
    const QString typed = event->text();
    if (m_client && typed.size() == 1 && typed[0].isPrint()) {
        // The box tests single characters; outside ASCII it is given none.
        const ushort code = typed[0].unicode();
        // True means the box refuses the character, and the key stops here. A character such as
        // U+00E9 is tested as '\0' but, if not refused, reaches the line edit unchanged; keys
        // without a printable character skip the test.
        if (m_client->handleOnChar(code < 128 ? char(code) : '\0')) {
            event->accept();
            return;
        }
    }
    QLineEdit::keyPressEvent(event);
}

void CocoaEditBoxImpl::paintEvent(QPaintEvent* event)
{
    if (!m_client) {
        QLineEdit::paintEvent(event);
        return;
    }
    const bool editing = hasFocus() && window()->isActiveWindow();
    QPainter painter(this);
    m_cell.drawWithFrame(painter, rect());
    if (editing) {
        // Only one painter may be active on a widget, so this one ends before the base class opens
        // its own.
        painter.end();
        QLineEdit::paintEvent(event);
        return;
    }
    painter.setPen(palette().color(QPalette::Text));
    painter.setFont(font());
    painter.drawText(QRect(3, 1, width() - 6, height() - 2), Qt::AlignLeft | Qt::AlignVCenter, text());
}
