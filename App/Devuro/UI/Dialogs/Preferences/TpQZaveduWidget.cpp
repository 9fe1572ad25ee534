/*
 * Paints the bottom-left part of the picture last given and reports presses with y counted from
 * the bottom.
 */
#include "TpQZaveduWidget.h"

#include <QMouseEvent>
#include <QPainter>

TpQZaveduWidget::TpQZaveduWidget(QWidget* parent) : QFrame(parent)
{
    setObjectName("ZaveduPicture");
    setFixedSize(kWidth, kHeight);
}

void TpQZaveduWidget::updateImage(const QPixmap& pixmap)
{
    m_pixmap = pixmap;
    repaint();
}

void TpQZaveduWidget::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    if (m_pixmap.isNull())
        return;
    const int ratio = int(devicePixelRatioF());
    // In pixels, not points: a picture 1000 high at density 2 is cut from y = 1000 - 170 * 2 =
    // 660.
    const QRect source(0, m_pixmap.height() - kHeight * ratio, kWidth * ratio, kHeight * ratio);
    QPainter painter(this);
    painter.drawPixmap(rect(), m_pixmap, source);
}

void TpQZaveduWidget::mousePressEvent(QMouseEvent* event)
{
    // A press 30 points below the top is reported as y = 170 - 30 = 140.
    QPoint point(event->pos().x(), height() - event->pos().y());
    emit penDown(point);
}
