#pragma once

#include <QPointF>
#include <QRectF>

class QWidget;

// Conversions between a view's points and its backing pixels, by the view's
// device pixel ratio.  Without a view a rectangle or point converts to zero.
class CocoaHDImageUtil
{
public:
    static QRectF convertRectToBacking(const QWidget* view, const QRectF& rect);
    static QPointF convertPointToBacking(const QWidget* view, const QPointF& point);
    static QRectF convertRectFromBacking(const QWidget* view, const QRectF& rect);
    // Backing pixels per point; 1 without a view.
    static float viewScale(const QWidget* view);
};
