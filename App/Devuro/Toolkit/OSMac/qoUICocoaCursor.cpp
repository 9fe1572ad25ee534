/*
 * Turns a toolkit cursor into a QCursor and sets it on the widget whose events are being served.
 * loadImpl chooses the source (resource file, memory image or system shape) and keeps the result;
 * setImpl does nothing until a load has succeeded. The target widget is one static pointer shared
 * by the cursor objects, so setCurrentView must run before setImpl or popImpl can have an effect.
 */
#include "qoUICocoaCursor.h"

#include <cmath>

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include "qoMacResourceManager.h"
#include "qoNSString.h"
#include "qoQuickTimeImageIOQt.h"
#include "qoUICursor.h"
#include "qoUIImage.h"

namespace qoUI {

namespace {

QPointer<QWidget>& current()
{
    // A QPointer turns null when its widget is destroyed, so the tests in setImpl and popImpl also
    // cover a view that has gone.
    static QPointer<QWidget> view;
    return view;
}

// A file cursor through the resource manager, or null.
std::unique_ptr<QCursor> loadResourceCursor(const Cursor& cursor)
{
    auto* resources = dynamic_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    if (!resources)
        return nullptr;
    const qoLinear::Tuple2& hot = cursor.getHotspot();
    return resources->loadCursor(qoNSString::stringWithIString(cursor.getResourceName()), float(hot.x),
                                 std::trunc(float(hot.y)));
}

// An image cursor: the image, flipped to top-down in a copy, shown at its scale.
std::unique_ptr<QCursor> imageCursor(const Cursor& cursor)
{
    Image* image = cursor.memImage();
    if (!image || !image->memImg())
        return nullptr;
    const QImage copy =
        qoQuickTimeImageIOQt::fromIlVQMemoryImg(image->memImg(), image->scaleFactor(), true, true, false, true);
    if (copy.isNull())
        return nullptr;
    const qoLinear::Tuple2& hot = cursor.getHotspot();
    return std::make_unique<QCursor>(QPixmap::fromImage(copy), int(hot.x), int(hot.y));
}

} // namespace

std::unique_ptr<QCursor> mapCursorKind(const Cursor* cursor)
{
    if (!cursor)
        return nullptr;
    switch (cursor->kind()) {
    case Cursor::kArrow:
        return std::make_unique<QCursor>(Qt::ArrowCursor);
    case Cursor::kCross:
        return std::make_unique<QCursor>(Qt::CrossCursor);
    case Cursor::kIBeam:
        return std::make_unique<QCursor>(Qt::IBeamCursor);
    case Cursor::kPointHand:
        return std::make_unique<QCursor>(Qt::PointingHandCursor);
    case Cursor::kLeftRightResize:
        return std::make_unique<QCursor>(Qt::SizeHorCursor);
    case Cursor::kUpDownResize:
        return std::make_unique<QCursor>(Qt::SizeVerCursor);
    // A kind without a shape here gives null, which makes loadImpl return false and setImpl leave
    // the widget's cursor alone.
    default:
        return nullptr;
    }
}

CocoaCursor::CocoaCursor(Cursor& cursor) : m_cursor(cursor)
{
}

CocoaCursor::~CocoaCursor() = default;

bool CocoaCursor::loadImpl()
{
    if (m_cursor.isCustom() || m_cursor.isMemImage()) {
        m_qcursor = m_cursor.isCustom() ? loadResourceCursor(m_cursor) : imageCursor(m_cursor);
        const QPixmap pixmap = m_qcursor ? m_qcursor->pixmap() : QPixmap();
        const qoLinear::Tuple2& size = m_cursor.getSize();
        // Only a size of 0 by 0 counts as unknown; a size already given is kept.
        if (!pixmap.isNull() && size.x == 0 && size.y == 0) {
            // A pixmap's width and height count device pixels: 32 by 32 at ratio 2 becomes a size
            // of 16 by 16.
            const qreal ratio = pixmap.devicePixelRatio();
            m_cursor.setSize(qoLinear::Tuple2(pixmap.width() / ratio, pixmap.height() / ratio));
        }
    } else {
        m_qcursor = mapCursorKind(&m_cursor);
    }
    return m_qcursor != nullptr;
}

void CocoaCursor::setImpl()
{
    if (m_qcursor && current())
        current()->setCursor(*m_qcursor);
}

void CocoaCursor::popImpl()
{
    // No earlier cursor is remembered: after two sets, a single pop already brings back the
    // default.
    if (current())
        current()->unsetCursor();
}

void CocoaCursor::setCurrentView(QWidget* view)
{
    current() = view;
}

QWidget* CocoaCursor::currentView()
{
    return current();
}

} // namespace qoUI
