/*
 * Reports left-button drags as scroll steps, measured from the height stored at the press, with an
 * optional mouse grab.
 */
#include "TpQDragFrame.h"

#include <QMouseEvent>

#include "TpQVerticalDrag.h"

TpQDragFrame::TpQDragFrame(QWidget* parent) : QFrame(parent)
{
}

TpQDragFrame::~TpQDragFrame() = default;

void TpQDragFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (m_grabOnPress)
        grabMouse();
    m_lastY = TpQVerticalDrag::screenY(*event);
}

void TpQDragFrame::mouseMoveEvent(QMouseEvent* event)
{
    int delta = 0;
    if (TpQVerticalDrag::step(*event, m_lastY, delta))
        emit dragToScroll(delta);
}

void TpQDragFrame::mouseReleaseEvent(QMouseEvent* event)
{
    // Tests the flag again, so setGrabOnPress should not change between press and release.
    if (event->button() == Qt::LeftButton && m_grabOnPress)
        releaseMouse();
}
