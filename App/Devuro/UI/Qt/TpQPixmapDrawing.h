#pragma once

#include <QIcon>
#include <QRect>

class QPainter;
class QWidget;

// How the widgets of the set draw an icon by hand: its pixmap for the
// target's size in device pixels, given the widget's device pixel ratio, with
// the style's item-pixmap drawing, centred both ways.
namespace TpQPixmapDrawing {

void drawIconCentred(QPainter& painter, const QWidget& widget, const QIcon& icon, const QRect& target,
                     QIcon::Mode mode);

} // namespace TpQPixmapDrawing
