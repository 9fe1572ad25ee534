/*
 * Reports the pointer's coming and going as hoverChanged, then lets QLabel handle the event as
 * usual.
 */
#include "TpQVerticalWindowTitle.h"

#include <QEvent>

TpQVerticalWindowTitle::~TpQVerticalWindowTitle() = default;

bool TpQVerticalWindowTitle::event(QEvent* event)
{
    if (event->type() == QEvent::Enter)
        emit hoverChanged(true);
    else if (event->type() == QEvent::Leave)
        emit hoverChanged(false);
    return QLabel::event(event);
}
