/*
 * Draws a swatch as an image over a style sheet background and finishes the presses made on it.
 * The base class keeps the press state and the hold timer; here a move feeds the shared drag
 * object while dragging, and a release either ends that drag or counts as a click.
 */
#include "TpQColorBufferItem.h"

#include <QMouseEvent>
#include <QPixmap>

#include "TpQColorGroupItemDrag.h"

TpQColorBufferItem::TpQColorBufferItem(QWidget* parent) : TpQColorItem(QSize(80, 20), 100, parent) {}

TpQColorBufferItem::~TpQColorBufferItem() = default;

void TpQColorBufferItem::updateItem()
{
    const bool clear = isTransparent(m_color);
    const QString side = m_itemInLeft ? QStringLiteral("L") : QStringLiteral("R");
    const QString image = clear ? QStringLiteral(":/Images/QColorEditor/colorBuffer_bkg_transparent%1.png").arg(side)
                                : QStringLiteral(":/Images/QColorEditor/colorBuffer_bkg_stroke%1.png").arg(side);
    setIcon(QIcon(QPixmap(image).scaled(m_itemSize)));
    const QColor rgb = m_color.toRgb();
    setStyleSheet(clear ? QStringLiteral("background:rgba(255, 255, 255, 0);")
                        : QStringLiteral("background:rgb(%1, %2, %3);").arg(rgb.red()).arg(rgb.green()).arg(rgb.blue()));
    repaint();
}

void TpQColorBufferItem::updateToDragStatus()
{
    dragCopy(false);
}

void TpQColorBufferItem::mouseMoveEvent(QMouseEvent* event)
{
    if (m_pressState == kDragging && (event->buttons() & Qt::LeftButton))
        TpQColorGroupItemDrag::instance()->onDragMove(event->globalPos());
}

void TpQColorBufferItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    releaseMouse();
    // Stopped before the state is read, so a hold cannot start a drag after the button is up.
    m_holdTimer.stop();
    if (m_pressState == kDragging)
        TpQColorGroupItemDrag::instance()->endDrag(event->globalPos());
    else if (m_pressState == kPressed)
        itemSelected(0);
    // Comes last because the branches above still need m_pressState.
    endPress();
}
