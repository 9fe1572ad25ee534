/*
 * Converts points, frames, colours and pixels between the toolkit's types and Qt's, and answers
 * the screen queries. The overloads without a primary rectangle look up the present primary screen
 * and pass it to the pure ones, so the vertical flip is worked out in one way throughout. Screen
 * frames go through that same flip, which lets them be compared directly with toolkit window
 * frames.
 */
#include "qoUICocoaUtil.h"

#include <algorithm>
#include <cmath>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "ilVQMemoryImg.h"
#include "qoUIColor.h"
#include "qoUIRound.h"
#include "qoUIValueArray.h"

namespace qoUICocoaUtil {

namespace {

int flipTop(const QRect& primary)
{
    // Not QRect::bottom(), which is top + height - 1 and would put every flip one point off.
    return primary.top() + primary.height();
}

// The screen holding the widget's centre, else the one it overlaps most.
QScreen* screenOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    // A top-level widget's geometry is already in global coordinates; a child's is relative to its
    // parent and has to be mapped.
    const QRect frame = widget->isWindow() ? widget->geometry() : QRect(widget->mapToGlobal(QPoint()), widget->size());
    if (QScreen* screen = QGuiApplication::screenAt(frame.center()))
        return screen;
    QScreen* best = nullptr;
    long bestArea = 0;
    for (QScreen* screen : QGuiApplication::screens()) {
        const QRect common = screen->geometry().intersected(frame);
        const long area = long(common.width()) * common.height();
        // The strict comparison keeps the first screen on a tie and leaves null when nothing
        // overlaps.
        if (area > bestArea) {
            best = screen;
            bestArea = area;
        }
    }
    return best;
}

int byte(int v)
{
    return std::clamp(v, 0, 255);
}

} // namespace

QPointF toQtPoint(const qoLinear::Point2& point, const QRect& primary)
{
    return QPointF(point.x, flipTop(primary) - point.y);
}

qoLinear::Point2 fromQtPoint(const QPointF& point, const QRect& primary)
{
    return qoLinear::Point2(point.x(), flipTop(primary) - point.y());
}

QRect toQtRect(const qoUI::Rectangle& rect, const QRect& primary)
{
    const QRect r = toRectangle(rect);
    // The toolkit's y is the lower edge and Qt's the upper, so the height goes into the flip: on a
    // 1080-point primary at top 0, (100, 200, 300, 400) gets y = 1080 - 600 = 480.
    return QRect(r.x(), flipTop(primary) - (r.y() + r.height()), r.width(), r.height());
}

qoUI::Rectangle fromQtRect(const QRect& rect, const QRect& primary)
{
    return qoUI::Rectangle(rect.x(), flipTop(primary) - (rect.y() + rect.height()), rect.width(), rect.height());
}

QRect primaryScreenGeometry()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    // Without a screen the empty rectangle makes the flip a plain change of sign and the screen
    // size 0 x 0.
    return primary ? primary->geometry() : QRect();
}

QRect toQtRect(const qoUI::Rectangle& rect)
{
    return toQtRect(rect, primaryScreenGeometry());
}

qoUI::Rectangle fromQtRect(const QRect& rect)
{
    return fromQtRect(rect, primaryScreenGeometry());
}

qoUI::Rectangle toRectangle(const QRectF& rect)
{
    return qoUI::Rectangle(float(rect.x()), float(rect.y()), float(rect.width()), float(rect.height()));
}

QRect toRectangle(const qoUI::Rectangle& rect)
{
    // Each value is rounded on its own, so the far edge can shift: x = 10.4 with width 10.4 gives
    // 10 and 10, ending at 20 although 20.8 would round to 21.
    return QRect(qoUI::toPixel(rect.x()), qoUI::toPixel(rect.y()), qoUI::toPixel(rect.width()),
                 qoUI::toPixel(rect.height()));
}

void screenFrame(const QWidget* widget, qoUI::Rectangle& frame)
{
    const QScreen* screen = screenOf(widget);
    frame = screen ? fromQtRect(screen->geometry()) : qoUI::Rectangle(0, 0, 0, 0);
}

void workScreenFrame(const QWidget* widget, qoUI::Rectangle& frame)
{
    const QScreen* screen = screenOf(widget);
    frame = screen ? fromQtRect(screen->availableGeometry()) : qoUI::Rectangle(0, 0, 0, 0);
}

void allScreenFrame(qo::vector<qoUI::Rectangle>& frames)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    if (primary)
        frames.append(fromQtRect(primary->geometry()));
    // The primary is already in the list, so it is skipped here to avoid a duplicate.
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != primary)
            frames.append(fromQtRect(screen->geometry()));
}

void screenSize(int& width, int& height)
{
    const QRect primary = primaryScreenGeometry();
    width = primary.width();
    height = primary.height();
}

bool osVerMeets(unsigned)
{
    return true;
}

QColor toNSColor(const qoUI::Color* color)
{
    if (!color)
        return QColor(0, 0, 0, 255);
    // Integer colours hold 0 to 255; any other kind of array holds 0 to 1.
    const bool bytes = dynamic_cast<const qoUI::IntValueArray*>(&color->values()) != nullptr;
    int c[4] = {0, 0, 0, 0};
    // The factor brings both kinds to 0 to 255: a fractional 1.0 becomes 255, an integer 255
    // stays.
    color->values().toInts(c, bytes ? 1.0 : 255.0);
    // QColor turns invalid on components out of range, so 300 is held to 255 first.
    return QColor(byte(c[0]), byte(c[1]), byte(c[2]), byte(c[3]));
}

QImage wrapImage(ilVQMemoryImg* image, float scale)
{
    if (!image)
        return QImage();
    const int width = image->getWidth(), height = image->getHeight();
    if (!image->getData() || image->getNumChans() != 4 || width <= 0 || height <= 0)
        return QImage();
    // Rows are taken as packed, four bytes a pixel without padding: a width of 100 means 400 bytes
    // a row.
    QImage wrapped(image->getData(), width, height, 4 * width, QImage::Format_RGBA8888_Premultiplied);
    // At scale 2, a 200 x 100 pixel image draws as 100 x 50 points; a scale of zero or less counts
    // as 1.
    wrapped.setDevicePixelRatio(scale > 0 ? scale : 1);
    return wrapped;
}

} // namespace qoUICocoaUtil
