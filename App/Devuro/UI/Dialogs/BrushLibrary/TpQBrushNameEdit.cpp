/*
 * Swaps the line edit's text between the full name and a cut copy on focus changes, so text() is
 * sure to be the whole name only while the field is being edited.
 */
#include "TpQBrushNameEdit.h"

#include <QFocusEvent>
#include <QStyle>

TpQBrushNameEdit::TpQBrushNameEdit(QWidget* parent) : QLineEdit(parent)
{
    setAttribute(Qt::WA_MacShowFocusRect, false);
}

void TpQBrushNameEdit::setName(const QString& name)
{
    m_name = name;
    setDisplayText(name);
}

void TpQBrushNameEdit::setSelected(bool selected)
{
    setProperty("groupNameSelected", selected);
    // A change of a dynamic property does not restyle the widget by itself; the repolish makes the
    // style sheet's rules apply again.
    style()->unpolish(this);
    style()->polish(this);
    update();
}

void TpQBrushNameEdit::setDisplayText(const QString& text)
{
    setText(fontMetrics().elidedText(text, Qt::ElideRight, width() - 4));
    setCursorPosition(0);
}

void TpQBrushNameEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    setText(m_name);
    emit selected();
}

void TpQBrushNameEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Read before setDisplayText, which would otherwise make the cut text the name.
    m_name = text();
    setDisplayText(m_name);
    setSelected(false);
    emit focusOut();
    clearFocus();
}
