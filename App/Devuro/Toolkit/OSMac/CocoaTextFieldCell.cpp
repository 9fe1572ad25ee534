/*
 * Fills the background first, then draws the one-pixel border over it.
 */
#include "CocoaTextFieldCell.h"

#include <QPainter>

#include "qoUICocoaUtil.h"
#include "qoUIEditBox.h"

void CocoaTextFieldCell::drawWithFrame(QPainter& painter, const QRect& frame) const
{
    if (const qoUI::Color* background = m_client.bkColor())
        painter.fillRect(frame, qoUICocoaUtil::toNSColor(background));
    if (const qoUI::Color* border = m_client.borderColor()) {
        painter.setPen(QPen(qoUICocoaUtil::toNSColor(border), 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel inset centres the pen on the edge pixels: 0 to 10 becomes 0.5 to 9.5.
        painter.drawRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5));
    }
}
