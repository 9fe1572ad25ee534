/*
 * Scales rectangles and points by the ratio the view reports at the time of the call, so nothing
 * is stored between calls.
 */
#include "CocoaHDImageUtil.h"

#include <QWidget>

QRectF CocoaHDImageUtil::convertRectToBacking(const QWidget* view, const QRectF& rect)
{
    if (!view)
        return QRectF();
    const qreal ratio = view->devicePixelRatioF();
    // Origin and size are both scaled: at ratio 2, (1, 2, 10, 20) becomes (2, 4, 20, 40).
    return QRectF(rect.x() * ratio, rect.y() * ratio, rect.width() * ratio, rect.height() * ratio);
}

QPointF CocoaHDImageUtil::convertPointToBacking(const QWidget* view, const QPointF& point)
{
    return view ? point * view->devicePixelRatioF() : QPointF();
}

QRectF CocoaHDImageUtil::convertRectFromBacking(const QWidget* view, const QRectF& rect)
{
    if (!view)
        return QRectF();
    const qreal ratio = view->devicePixelRatioF();
    return QRectF(rect.x() / ratio, rect.y() / ratio, rect.width() / ratio, rect.height() / ratio);
}

float CocoaHDImageUtil::viewScale(const QWidget* view)
{
    // The fallback is 1 and not 0, so a caller can still multiply or divide by it.
    return view ? float(view->devicePixelRatioF()) : 1.0f;
}
