/*
 * Emits leftButtonPressed on the press itself, bypassing QPushButton; other buttons get its normal
 * handling.
 */
#include "TpQBrushMMButton.h"

#include <QMouseEvent>

void TpQBrushMMButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    event->accept();
    emit leftButtonPressed();
}
