/*
 * Draws an icon at the widget's pixel density, or nothing when the icon is null.
 */
#include "TpQPixmapDrawing.h"

#include <QPainter>
#include <QStyle>
#include <QWidget>

namespace TpQPixmapDrawing {

void drawIconCentred(QPainter& painter, const QWidget& widget, const QIcon& icon, const QRect& target,
                     QIcon::Mode mode)
{
    if (icon.isNull())
        return;
    const int ratio = widget.devicePixelRatio();
    QPixmap pixmap = icon.pixmap(QSize(qRound(target.width() * qreal(ratio)), qRound(target.height() * qreal(ratio))),
                                 mode, QIcon::Off);
    // At ratio 2 a 20 by 10 target asks for 40 by 20 pixels, which this ratio makes cover 20 by 10
    // points.
    pixmap.setDevicePixelRatio(ratio);
    widget.style()->drawItemPixmap(&painter, target, Qt::AlignCenter, pixmap);
}

} // namespace TpQPixmapDrawing
