/*
 * Reports empty size hints and forwards group drags as signals.
 */
#include "TpQScrollArea.h"

TpQScrollArea::TpQScrollArea(QWidget* parent) : QScrollArea(parent)
{
}

TpQScrollArea::~TpQScrollArea() = default;

QSize TpQScrollArea::sizeHint() const
{
    return QSize(0, 0);
}

QSize TpQScrollArea::minimumSizeHint() const
{
    return QSize(0, 0);
}

QRect TpQScrollArea::nonAutoScrollRect()
{
    QRect rect(mapToGlobal(QPoint(0, 0)), size());
    // The rectangle goes by reference, so a directly connected slot can replace it before it is
    // returned.
    emit parentWidowSize(rect);
    return rect;
}

void TpQScrollArea::groupDragMove(QPoint screenPos)
{
    emit dragMove(screenPos);
}

void TpQScrollArea::groupDragDrop(QPoint screenPos)
{
    emit dragDrop(screenPos);
}
