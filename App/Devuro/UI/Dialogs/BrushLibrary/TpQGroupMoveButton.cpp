/*
 * Runs a panel drag from the button's own mouse events: the press pictures the panel and starts
 * the shared TpDrag, moves are passed on while the left button is down, and the release stops it.
 * Hovering affects just the icon mode used for painting.
 */
#include "TpQGroupMoveButton.h"

#include <QMouseEvent>
#include <QPainter>

#include "TpBrushGroupDragLogic.h"
#include "TpDrag.h"
#include "TpBrushLibraryText.h"
#include "TpQt.h"

TpQGroupMoveButton::TpQGroupMoveButton(QWidget* parent) : QPushButton(parent)
{
    setToolTip(TpQt::asQString(libraryText(L"Reorder Brush Set")));
}

void TpQGroupMoveButton::beginClick(QPoint screenPos)
{
    QWidget* panel = nullptr;
    // The signal asks a question: a directly connected slot writes the panel through the reference
    // before emit returns. If no slot answers, it stays null and no drag begins.
    emit parentWidget(panel);
    if (!panel)
        return;
    const qreal ratio = panel->devicePixelRatioF();
    // Sized in pixels but drawn in points: a panel of 363 by 124 at ratio 2 gives 726 by 248.
    QImage image(panel->size() * ratio, TpQt::imageFormat());
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    panel->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    m_image = QPixmap::fromImage(image);
    TpDragData data;
    data.logicName = TpBrushGroupDragLogic::kDragName;
    data.source = panel;
    data.hotSpot = panel->mapFromGlobal(screenPos);
    // The drag data holds a pointer, so the picture lives in a member that outlasts this call.
    data.image = &m_image;
    data.size = panel->size();
    TpDrag::instance()->startDrag(data);
    m_dragging = true;
    emit dragBegin();
}

void TpQGroupMoveButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QPushButton::mousePressEvent(event);
        return;
    }
    grabMouse();
    beginClick(event->globalPos());
    event->accept();
}

void TpQGroupMoveButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        TpDrag::instance()->onDragMove();
    event->accept();
}

void TpQGroupMoveButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_dragging) {
        QPushButton::mouseReleaseEvent(event);
        return;
    }
    // Cleared first, so a move arriving while the drag is being stopped is not passed on.
    m_dragging = false;
    TpDrag::instance()->stopDrag();
    emit dragEnd();
    releaseMouse();
    event->accept();
}

void TpQGroupMoveButton::enterEvent(QEvent* event)
{
    m_hover = true;
    update();
    QPushButton::enterEvent(event);
}

void TpQGroupMoveButton::leaveEvent(QEvent* event)
{
    m_hover = false;
    update();
    QPushButton::leaveEvent(event);
}

void TpQGroupMoveButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(rect(), icon().pixmap(size(), m_hover ? QIcon::Active : QIcon::Normal));
}
