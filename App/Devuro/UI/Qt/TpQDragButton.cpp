/*
 * Turns left-button drags into dragToScroll steps and emits clicked itself on release. The press
 * grabs the mouse and stores the starting height that later moves are measured from.
 */
#include "TpQDragButton.h"

#include <QMouseEvent>

#include "TpQVerticalDrag.h"

TpQDragButton::TpQDragButton(QWidget* parent) : QPushButton(parent)
{
}

TpQDragButton::~TpQDragButton() = default;

void TpQDragButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    grabMouse();
    m_lastY = TpQVerticalDrag::screenY(*event);
}

void TpQDragButton::mouseMoveEvent(QMouseEvent* event)
{
    int delta = 0;
    if (TpQVerticalDrag::step(*event, m_lastY, delta))
        emit dragToScroll(delta);
}

// The button's own release handling is left out: it would click a second time.
void TpQDragButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // The grab ends before the signal, so receivers of clicked run with the mouse free.
    releaseMouse();
    emit clicked(false);
}
