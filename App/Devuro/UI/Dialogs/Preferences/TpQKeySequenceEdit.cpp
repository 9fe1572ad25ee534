/*
 * Captures one key press as a hotkey and shows it in a read-only line edit. The frame takes the
 * focus and the key events; handleKeyEvent sorts them, and accepted input ends in
 * updateKeySequence, which stores it, shows it and reports it when asked to. Hiding the widget
 * sends closed, from which the delegate learns that the edit is over.
 */
#include "TpQKeySequenceEdit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>

#include "TpHotkeyHandler.h"
#include "TpMacHotkeyHandler.h"

namespace {

const int kModifierBits = TpHotkeyHandler::kShiftBit | TpHotkeyHandler::kCtrlBit | TpHotkeyHandler::kAltBit |
                          TpHotkeyHandler::kMetaBit;

// Keys taken and dropped: a modifier or lock key alone, and the system keys
// that reach no application.
bool isSilentKey(int key)
{
    switch (key) {
    case Qt::Key_AltGr:
    case Qt::Key_Super_L:
    case Qt::Key_Pause:
    case Qt::Key_SysReq:
        return true;
    default:
        // In Qt's numbering this range runs from Shift, Control, Meta and Alt to the three lock
        // keys.
        return key >= Qt::Key_Shift && key <= Qt::Key_ScrollLock;
    }
}

} // namespace

TpQKeySequenceEdit::TpQKeySequenceEdit(QWidget* parent) : QFrame(parent), m_lineEdit(new QLineEdit(this))
{
    setObjectName("keySequenceEdit");
    m_lineEdit->setObjectName("keySequenceEdit");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_lineEdit);
    m_lineEdit->setReadOnly(true);
    m_lineEdit->setDragEnabled(false);
    m_lineEdit->setAlignment(Qt::AlignLeft);
    // Focus given to the line edit lands on the frame, so key presses arrive in keyPressEvent
    // here.
    m_lineEdit->setFocusProxy(this);
    setFocusPolicy(m_lineEdit->focusPolicy());
    setAttribute(Qt::WA_InputMethodEnabled);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_lineEdit->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TpQKeySequenceEdit::setKeySequence(const QKeySequence& k)
{
    if (k == m_keySequence)
        return;
    // Loading a value is not user input, so no signal goes out and no rule is checked.
    updateKeySequence(k, false);
    m_lineEdit->selectAll();
}

void TpQKeySequenceEdit::clearShortcut()
{
    if (!m_keySequence.isEmpty())
        updateKeySequence(QKeySequence(), true);
}

void TpQKeySequenceEdit::resetShortcut()
{
    // Reports even an unchanged key, unlike clearShortcut, so the rules are checked again.
    updateKeySequence(m_defaultSequence, true);
    m_lineEdit->selectAll();
}

void TpQKeySequenceEdit::updateKeySequence(const QKeySequence& k, bool notify)
{
    m_keySequence = k;
    m_lineEdit->setText(TpHotkeyHandler::getHotkeyQString(k.isEmpty() ? 0 : k[0]));
    if (notify)
        emit keySequenceChanged(m_keySequence);
}

bool TpQKeySequenceEdit::event(QEvent* e)
{
    switch (e->type()) {
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
        // No application shortcut fires while a key is being captured.
        e->accept();
        return true;
    // Passed on to QFrame after the signal, unlike the events above, which end here.
    case QEvent::Hide:
        emit closed();
        break;
    default:
        break;
    }
    return QFrame::event(e);
}

void TpQKeySequenceEdit::keyPressEvent(QKeyEvent* e)
{
    handleKeyEvent(e);
}

void TpQKeySequenceEdit::focusInEvent(QFocusEvent* e)
{
    // The line edit has no focus of its own, so it is sent the event to draw itself as focused.
    QApplication::sendEvent(m_lineEdit, e);
    QFrame::focusInEvent(e);
}

void TpQKeySequenceEdit::focusOutEvent(QFocusEvent* e)
{
    QApplication::sendEvent(m_lineEdit, e);
    QFrame::focusOutEvent(e);
}

void TpQKeySequenceEdit::handleKeyEvent(QKeyEvent* e)
{
    const int key = e->key();
    // A key held down counts once.
    if (e->isAutoRepeat()) {
        e->ignore();
        return;
    }
    if (isSilentKey(key)) {
        e->accept();
        return;
    }
    // The view's own editing keys: cancel and commit.
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
        e->ignore();
        return;
    }
    const int modifiers = int(e->modifiers()) & kModifierBits;
    // With a modifier, as in Ctrl+Delete, these two go on as hotkey candidates.
    if (modifiers == 0 && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        e->accept();
        updateKeySequence(QKeySequence(), true);
        return;
    }
    const int code = TpMacHotkeyHandler::translateKey(key, e->modifiers());
    // The sequence captured before stays in place.
    if (!TpHotkeyHandler::isValidHotkey(code)) {
        e->ignore();
        return;
    }
    e->accept();
    // Code 0x4B with Qt's Ctrl flag 0x04000000 makes 0x0400004B, a sequence of one key; flags
    // outside kModifierBits were masked off above.
    updateKeySequence(QKeySequence(code | modifiers), true);
}
