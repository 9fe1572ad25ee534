/*
 * Draws the magnifier as a round clip of the sample inside a two-tone ring, on a transparent
 * square pixmap.
 */
#include "TpQMagnifierBitmap.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// The frame: a dark rim with a light one inside it, so that it shows on any
// colour.
constexpr double kFrameWidth = 2.0;

} // namespace

QPixmap TpQMagnifierBitmap::generate(int size, double radius, double scale, double viewScale) const
{
    // Drawing is in device pixels: size 100 at scale 1 and view scale 2 gives a side of 200, shown
    // as 100 once the ratio is set below.
    const double factor = scale * viewScale;
    const int side = std::max(1, int(std::lround(size * factor)));
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    const QPointF centre(side / 2.0, side / 2.0);
    const double r = radius * factor;
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!m_sample.isNull()) {
            QPainterPath circle;
            circle.addEllipse(centre, r, r);
            painter.save();
            painter.setClipPath(circle);
            painter.drawPixmap(QRectF(0, 0, side, side), m_sample, QRectF(m_sample.rect()));
            painter.restore();
        }
        // The rims meet at r without overlapping: with w 4, the dark one covers r to r + 4 and the
        // light one r - 2 to r.
        const double w = kFrameWidth * factor;
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(40, 40, 40), w));
        painter.drawEllipse(centre, r + w / 2, r + w / 2);
        painter.setPen(QPen(QColor(235, 235, 235), w / 2));
        painter.drawEllipse(centre, r - w / 4, r - w / 4);
    }
    picture.setDevicePixelRatio(viewScale > 0 ? viewScale : 1.0);
    return picture;
}
