/*
 * Composes the magnifier's picture: the enlarged sample cut to a circle, with a frame image drawn
 * over it. The frame is cached between calls and loaded again only when the scale calls for the
 * other size.
 */
#include "TpQMagnifierBitmap.h"

#include <QPainter>
#include <cmath>

// At file scope: the macro declares the resource's function, which lives in
// the global namespace.
static bool registerMagnifierImages()
{
    Q_INIT_RESOURCE(MagnifierImages);
    return true;
}

QPixmap TpQMagnifierBitmap::generate(int size, double radius, double scale, double viewScale) const
{
    // The static makes this run once, before the first frame image is loaded from the resources.
    static const bool registered = registerMagnifierImages();
    Q_UNUSED(registered);
    const bool large = scale >= 1.5 || viewScale > 1;
    if (m_frameImage.isNull() || large != m_frameIsLarge) {
        m_frameImage = QPixmap(large ? QStringLiteral(":/Images/QColorEditor/color_picker_magnifier@2x.png")
                                     : QStringLiteral(":/Images/QColorEditor/color_picker_magnifier.png"));
        m_frameIsLarge = large;
    }
    const double factor = scale * viewScale;
    const int side = std::max(1, int(size * factor));
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    const QPointF centre(side / 2.0, side / 2.0);
    const double r = radius * factor;
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(centre, r, r);
        // SourceIn keeps the sample only where the black circle is already painted, which clips it
        // with a smooth edge.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        // Until the first sample the circle stays black.
        if (!m_sample.isNull())
            painter.drawPixmap(QRectF(0, 0, side, side), m_sample, QRectF(m_sample.rect()));
        else
            painter.fillRect(QRect(0, 0, side, side), Qt::black);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        // The sample keeps its blocks sharp; the frame is scaled smoothly.
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!m_frameImage.isNull())
            painter.drawPixmap(QRectF(0, 0, side, side), m_frameImage, QRectF(m_frameImage.rect()));
    }
    // With a size of 100 and a scale of 1, view scale 2 gives 200 pixels that still cover 100
    // logical ones.
    picture.setDevicePixelRatio(viewScale > 0 ? viewScale : 1.0);
    return picture;
}
