/*
 * Places an item's picture on the device by adding the menu centre to its position, flipping y and
 * picking the picture that suits the device's density.
 */
#include "qoCocoaMarkRender.h"

#include <QPaintDevice>
#include <QPainter>

qoCocoaMarkRender::qoCocoaMarkRender(QPainter& painter, float xOffset, float yOffset, float viewHeight)
    : m_painter(painter), m_xOffset(xOffset), m_yOffset(yOffset), m_viewHeight(viewHeight)
{
}

void qoCocoaMarkRender::drawImage(const qoMarkImagePair& image, float x, float y)
{
    const QPaintDevice* device = m_painter.device();
    const bool highDensity = device && device->devicePixelRatioF() >= 2.0;
    const QImage& chosen = highDensity && !image.high.isNull() ? image.high : image.standard;
    const QImage& picture = chosen.isNull() ? image.high : chosen;
    if (picture.isNull())
        return;
    const qreal heightInPoints = picture.height() / picture.devicePixelRatio();
    // The painter wants the top-left corner: y 5 with offset 50 in a view 100 high flips to 45,
    // and a height of 10 puts the top at 35.
    const QPointF topLeft(x + m_xOffset, deviceY(y + m_yOffset) - heightInPoints);
    m_painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    m_painter.setOpacity(1.0);
    m_painter.drawImage(topLeft, picture);
}
