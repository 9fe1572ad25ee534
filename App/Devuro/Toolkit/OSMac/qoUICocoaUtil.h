#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>

#include "qoLinearVector2.h"
#include "qoUIRectangle.h"
#include "qoVector.h"

class QWidget;
class ilVQMemoryImg;

namespace qoUI {
class Color;
class Image;
}

// The conversions the Qt back end shares.  The toolkit's screen space is y up
// from the lower-left corner of the primary screen; Qt's is y down from the
// top left.  Hp, the primary screen's top plus its height, turns one into the
// other: a point (x, y) is (x, Hp - y), a rectangle (x, y, w, h) is
// QRect(x, Hp - (y + h), w, h).  Whole numbers come from rounding halves up.
namespace qoUICocoaUtil {

// The flip for a primary screen of that geometry: pure, for any screens.
QPointF toQtPoint(const qoLinear::Point2& point, const QRect& primary);
qoLinear::Point2 fromQtPoint(const QPointF& point, const QRect& primary);
QRect toQtRect(const qoUI::Rectangle& rect, const QRect& primary);
qoUI::Rectangle fromQtRect(const QRect& rect, const QRect& primary);
// The same with the application's primary screen.
QRect toQtRect(const qoUI::Rectangle& rect);
qoUI::Rectangle fromQtRect(const QRect& rect);
QRect primaryScreenGeometry();

// The same rectangle in the other type, without a flip: through single
// precision one way, each value rounded to a whole point the other.
qoUI::Rectangle toRectangle(const QRectF& rect);
QRect toRectangle(const qoUI::Rectangle& rect);

// The frame and the work frame (less panels and bars) of the screen the
// widget lies on, (0, 0, 0, 0) when it lies on none.
void screenFrame(const QWidget* widget, qoUI::Rectangle& frame);
void workScreenFrame(const QWidget* widget, qoUI::Rectangle& frame);
// Appends the frame of every screen, primary first.
void allScreenFrame(qo::vector<qoUI::Rectangle>& frames);
// The primary screen's size, truncated.
void screenSize(int& width, int& height);
// Whether the system has the features of the original platform's release v:
// this one has them all.
bool osVerMeets(unsigned v);

// The colour's components (0 to 255) held to a byte; opaque black for null.
QColor toNSColor(const qoUI::Color* color);

// The pixels of a memory image as a Qt image, borrowed: valid while the
// memory image is unchanged.  Rows stay bottom-up (memory row 0 is the
// bottom), so the drawing flips them; the device pixel ratio is the scale.
QImage wrapImage(ilVQMemoryImg* image, float scale);

} // namespace qoUICocoaUtil
