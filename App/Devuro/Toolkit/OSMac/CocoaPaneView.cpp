/*
 * Draws a pane from an off-screen image and turns Qt's mouse, wheel and hover events into the
 * toolkit's. Marked areas collect in m_dirtyRects, and a zero timer runs one pass for them:
 * updateItems lets the window paint its items into m_image, then update() leads to paintEvent,
 * which lays the image over the background. Toolkit rectangles count y from the bottom and Qt's
 * from the top, so toView and paintEvent turn them over. Once forgetWindow has cleared m_window,
 * painting and forwarding stop.
 */
#include "CocoaPaneView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include "qoUICocoaCursor.h"
#include "qoUICocoaEventUtil.h"
#include "qoUICocoaPanelWindow.h"
#include "qoUICocoaUtil.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIImageUtil.h"
#include "qoUILayoutItemVisitContext.h"
#include "qoUIPanelWindow.h"
#include "qoUIWindow.h"

namespace {

constexpr int kEdgeBand = 4;
const QColor kOutline(168, 168, 168);

// The colour the view clears to and fills its shape with, or null.
qoUI::Color* backgroundColor(const qoUI::Window* window)
{
    qoUI::WindowLayoutItemRep* rep = window ? window->rootLayout()->itemRep() : nullptr;
    if (auto* generic = qoUI::GenericLayoutItemRep::asGenericLayoutItemRep(rep))
        return generic->stateColor();
    return rep ? rep->currentColor() : nullptr;
}

// The view is the panel: whatever it is given is being served to this pane.
struct Serving
{
    // There is no destructor to undo this: the view stays current after the handler, until
    // leaveEvent clears it or another view is served.
    explicit Serving(QWidget* view) { qoUI::CocoaCursor::setCurrentView(view); }
};

} // namespace

CocoaPaneView::CocoaPaneView(const qoUI::Rectangle& frame, qoUI::Window* window, QWidget* panel)
    : QWidget(panel), m_window(window)
{
    setAttribute(Qt::WA_NoSystemBackground);
    // Without tracking, Qt would send moves only while a button is held, and the window would get
    // no plain motion.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    updateFrame(frame);
    // The new image is still empty. With no dirty rectangles listed, this flag means that all of
    // it is to be painted.
    m_updateNeed = true;
    if (m_window)
        m_opacity = m_window->wndStyle()->opacity();
}

CocoaPaneView::~CocoaPaneView() = default;

void CocoaPaneView::forgetWindow()
{
    m_window = nullptr;
}

void CocoaPaneView::updateFrame(const qoUI::Rectangle& frame)
{
    if (!m_window)
        return;
    // Rounded to whole points first, then converted to pixels by the window: 99.6 points count as
    // 100.
    const int width = m_window->toPixelSize(int(frame.width() + 0.5));
    const int height = m_window->toPixelSize(int(frame.height() + 0.5));
    const QRect points = qoUICocoaUtil::toRectangle(frame);
    if (m_image && m_image->width() == width && m_image->height() == height && size() == points.size())
        return;
    // These rectangles belonged to the old image. The new one has to be painted whole, which the
    // caller asks for separately.
    m_dirtyRects.clear();
    m_image = qoUIImageUtil::create(width, height);
    if (m_image)
        m_image->setScaleFactor(m_window->scaleFactor());
    setGeometry(points);
}

QRect CocoaPaneView::toView(const qoUI::Rectangle& rect) const
{
    const QRect r = qoUICocoaUtil::toRectangle(rect);
    // In a view 100 high, a rectangle with y 10 and height 20 ends 30 above the bottom, so its top
    // is at 70.
    return QRect(r.x(), height() - (r.y() + r.height()), r.width(), r.height());
}

void CocoaPaneView::markUpdateWithRect(const qoUI::Rectangle& rect, bool)
{
    if (rect.width() < 1 || rect.height() < 1) {
        m_dirtyRects.clear();
        // The whole view replaces the listed parts. While it waits, m_updateNeed is set and the
        // list is empty, and smaller rectangles are skipped because they are covered already.
        m_pendingWhole = true;
    } else if (!(m_updateNeed && m_dirtyRects.empty())) {
        bool listed = false;
        for (const qoUI::Rectangle& r : m_dirtyRects)
            listed = listed || r == rect;
        if (!listed)
            m_dirtyRects.append(rect);
        m_pendingRegion += toView(rect);
    }
    m_updateNeed = true;
    schedulePass();
}

void CocoaPaneView::schedulePass()
{
    if (m_passScheduled)
        return;
    m_passScheduled = true;
    // The pass runs when control is back in the event loop, so many marks made in one handler cost
    // one pass.
    QTimer::singleShot(0, this, [this] { runPass(); });
}

void CocoaPaneView::runPass()
{
    // The flag and the pending areas are reset before updateItems runs, so that a mark made while
    // the items paint schedules a pass of its own instead of being lost.
    m_passScheduled = false;
    const bool whole = m_pendingWhole || m_dirtyRects.empty();
    const QRegion region = m_pendingRegion;
    m_pendingWhole = false;
    m_pendingRegion = QRegion();
    updateItems();
    if (whole)
        update();
    else
        update(region);
}

void CocoaPaneView::updateItems()
{
    // Returning here leaves m_updateNeed set, so the painting is still due when an image exists.
    if (!m_updateNeed || !m_window || !m_image)
        return;
    m_updateNeed = false;
    qo::Reference<qoUI::Color> transparent;
    qoUI::Color* fill = backgroundColor(m_window);
    if (!fill) {
        // The outer reference keeps this colour alive until the fills below are done.
        transparent = qoUI::Color::fromRGBA(0, 0, 0, 0);
        fill = transparent.get();
    }
    const float s = m_window->scaleFactor();
    if (m_dirtyRects.empty()) {
        qoUIImageUtil::fillColor(m_image.get(), fill, true);
    } else {
        // Points become pixels: (10, 5, 20, 8) at factor 2 clears (20, 10, 40, 16). The y needs no
        // turning, as the image's rows run bottom-up too.
        for (const qoUI::Rectangle& r : m_dirtyRects)
            qoUIImageUtil::fillColor(m_image.get(), fill,
                                     qoUI::Rectangle(r.x() * s, r.y() * s, r.width() * s, r.height() * s), true);
    }
    qo::Reference<qoUI::WindowUpdateContext> ctx(new qoUI::WindowUpdateContext(m_window));
    ctx->setImage(m_image.get());
    ctx->dirtyRects() = m_dirtyRects;
    // Emptied before the visit, so that rectangles marked during it stay for the next pass.
    m_dirtyRects.clear();
    m_window->visit(ctx.get());
}

bool CocoaPaneView::event(QEvent* event)
{
    // Counts nested events. The press, move, paint and other handlers run inside QWidget::event,
    // so isDispatching covers them.
    ++m_dispatching;
    const bool handled = event->type() == QEvent::ToolTip ? showTip(event) : QWidget::event(event);
    --m_dispatching;
    return handled;
}

bool CocoaPaneView::showTip(QEvent* event)
{
    auto* help = static_cast<QHelpEvent*>(event);
    for (const ItemTipVisitContext::Tip& tip : m_tips) {
        const QRect area = toView(tip.rect);
        if (area.contains(help->pos())) {
            // The first tip that contains the point wins. Qt hides it once the mouse leaves the
            // area given here.
            QToolTip::showText(help->globalPos(), tip.text, this, area);
            return true;
        }
    }
    QToolTip::hideText();
    event->ignore();
    return true;
}

QPainterPath CocoaPaneView::roundRectPath(const QRectF& r, int lt, int lb, int rt, int rb)
{
    const qreal x = r.x(), y = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    QPainterPath path;
    // Runs counterclockwise from the top edge: down the left side, along the bottom, up the right
    // side. With lt 8 at the origin it starts at (8, 0), and the arc in the 16 by 16 square ends
    // at (0, 8). A radius of 0 adds no arc, and the line reaches the corner itself.
    path.moveTo(x + lt, y);
    if (lt > 0)
        path.arcTo(QRectF(x, y, 2 * lt, 2 * lt), 90, 90);
    path.lineTo(x, bottom - lb);
    if (lb > 0)
        path.arcTo(QRectF(x, bottom - 2 * lb, 2 * lb, 2 * lb), 180, 90);
    path.lineTo(right - rb, bottom);
    if (rb > 0)
        path.arcTo(QRectF(right - 2 * rb, bottom - 2 * rb, 2 * rb, 2 * rb), 270, 90);
    path.lineTo(right, y + rt);
    if (rt > 0)
        path.arcTo(QRectF(right - 2 * rt, y, 2 * rt, 2 * rt), 0, 90);
    path.closeSubpath();
    return path;
}

QPainterPath CocoaPaneView::drawBackground(QPainter& painter, const QRect& r, bool& rounded) const
{
    const qoUI::WindowStyle& style = *m_window->wndStyle();
    const int w = width(), h = height();
    const int lt = style.leftTopRadius(), lb = style.leftBottomRadius();
    const int rt = style.rightTopRadius(), rb = style.rightBottomRadius();
    const int left = r.x(), right = r.x() + r.width(), top = r.y(), bottom = r.y() + r.height();
    auto within = [](int px, int py, int sx, int sy, int side) {
        return px >= sx && px <= sx + side && py >= sy && py <= sy + side;
    };
    // A corner of the view is rounded only where r reaches into its square.
    const int useLt = within(left, top, 0, 0, lt) ? lt : 0;
    const int useLb = within(left, bottom, 0, h - lb, lb) ? lb : 0;
    // In a view 100 wide with rt 8 the square starts at 92: an area whose right end is 100 and
    // whose top is 0 gets the round corner, one ending at 90 gets a square one.
    const int useRt = within(right, top, w - rt, 0, rt) ? rt : 0;
    const int useRb = within(right, bottom, w - rb, h - rb, rb) ? rb : 0;
    rounded = useLt > 0 || useLb > 0 || useRt > 0 || useRb > 0;

    // Source mode replaces what is there, so filling with transparent really clears; blending it
    // over would change nothing.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(r, Qt::transparent);
    const qoUI::Color* fill = backgroundColor(m_window);
    // An empty path tells paintEvent not to clip. The corners are judged before this, so the
    // outline is drawn even without a fill.
    if (!fill)
        return QPainterPath();
    const QPainterPath path = roundRectPath(QRectF(r), useLt, useLb, useRt, useRb);
    painter.fillPath(path, qoUICocoaUtil::toNSColor(fill));
    return path;
}

void CocoaPaneView::drawOutline(QPainter& painter) const
{
    // The half-point inset centres the pen, which is 1 wide: a line at 0.5 covers 0 to 1.
    const qoUI::WindowStyle& style = *m_window->wndStyle();
    // Along the view's outermost pixels.
    const QPainterPath outline =
        roundRectPath(QRectF(0.5, 0.5, width() - 1, height() - 1), style.leftTopRadius(), style.leftBottomRadius(),
                      style.rightTopRadius(), style.rightBottomRadius());
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1);
    painter.setPen(QPen(kOutline, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void CocoaPaneView::paintEvent(QPaintEvent* event)
{
    // m_inDraw stops a paint that comes while another is under way. The helpers below read
    // m_window unchecked and rely on this test.
    if (m_inDraw || !m_window || !m_window->isVisible())
        return;
    m_inDraw = true;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect r = event->rect();
    bool rounded = false;
    const QPainterPath shape = drawBackground(painter, r, rounded);
    if (!shape.isEmpty())
        painter.setClipPath(shape, Qt::IntersectClip);
    const QImage image = m_image ? qoUICocoaUtil::wrapImage(m_image->memImg(), m_window->scaleFactor()) : QImage();
    if (!image.isNull()) {
        const qreal s = image.devicePixelRatio();
        // The distance of the area's lower end from the view's bottom. In a view 100 high, y 10
        // and height 20 give 70; the transform maps 70 to 90 back onto 30 to 10, the area itself.
        const int bottomUp = height() - (r.y() + r.height());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.setOpacity(m_translucent ? m_opacity : 1.0);
        // Image rows run bottom-up: drawn upside down, they stand upright.
        painter.setTransform(QTransform(1, 0, 0, -1, 0, height()));
        painter.drawImage(QRectF(r.x(), bottomUp, r.width(), r.height()), image,
                          QRectF(r.x() * s, bottomUp * s, r.width() * s, r.height() * s));
        painter.resetTransform();
    }
    if (rounded) {
        // The outline runs along the shape's border and is not to be cut by its clip; clipping to
        // r keeps it within the area being repainted.
        painter.setClipping(false);
        painter.setClipRect(r);
        drawOutline(painter);
    }
    m_inDraw = false;
}

bool CocoaPaneView::isModalPanel() const
{
    return m_window && m_window->isPanelWindow() && static_cast<qoUI::PanelWindow*>(m_window)->isModal();
}

void CocoaPaneView::forwardPress(QMouseEvent* event, int clickCount)
{
    if (event->button() != Qt::LeftButton || !m_window)
        return;
    // A press in the edge band belongs to the resize, and the window does not hear of it.
    if (startEdgeResize(event))
        return;
    // Kept for the drags and the release that follow, so that they carry the same count as their
    // press.
    m_pressClickCount = clickCount;
    qoUI::MouseEvent converted = qoUICocoaEventUtil::createMouseEvent(m_window, this, *event, clickCount);
    Serving serving(this);
    // Motion still waiting in the deferral comes first.
    m_window->dispatchLastDeferEvent();
    m_window->forwardMouseEvent(converted);
}

void CocoaPaneView::mousePressEvent(QMouseEvent* event)
{
    forwardPress(event, 1);
}

void CocoaPaneView::mouseDoubleClickEvent(QMouseEvent* event)
{
    forwardPress(event, 2);
}

void CocoaPaneView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_window)
        return;
    // Set only while this view does the resizing itself; the release then ends it and is not
    // forwarded.
    if (m_resizeEdges) {
        endEdgeResize();
        return;
    }
    qoUI::MouseEvent converted = qoUICocoaEventUtil::createMouseEvent(m_window, this, *event, m_pressClickCount);
    Serving serving(this);
    // A drag still waiting in the deferral comes before its release.
    m_window->dispatchLastDeferEvent();
    m_window->forwardMouseEvent(converted);
}

void CocoaPaneView::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_window)
        return;
    if (m_resizeEdges) {
        // Measured from the press in screen coordinates and applied to the starting frame, so the
        // steps do not add up and the window's own movement does not disturb them. From left 100,
        // a move of 15 gives 115 with the right edge fixed.
        const QPoint d = event->globalPos() - m_resizeStart;
        QRect frame = m_resizeStartFrame;
        if (m_resizeEdges & Qt::LeftEdge)
            frame.setLeft(frame.left() + d.x());
        if (m_resizeEdges & Qt::RightEdge)
            frame.setRight(frame.right() + d.x());
        if (m_resizeEdges & Qt::BottomEdge)
            frame.setBottom(frame.bottom() + d.y());
        window()->setGeometry(frame);
        return;
    }
    // As the pane's own view sees them: motion, and drags of the left button.
    const Qt::MouseButtons held = event->buttons();
    // A move with only the right or middle button held is dropped, just as those buttons' presses
    // are.
    if (held != Qt::NoButton && !(held & Qt::LeftButton))
        return;
    qoUI::MouseEvent converted =
        qoUICocoaEventUtil::createMouseEvent(m_window, this, *event, held ? m_pressClickCount : 0);
    Serving serving(this);
    // A modal panel gets its motion at once. Elsewhere it is deferred, and a press or release
    // first sends what is still waiting, which keeps the order.
    if (isModalPanel())
        m_window->forwardMouseEvent(converted);
    else
        m_window->deferForwardEvent(converted);
}

void CocoaPaneView::wheelEvent(QWheelEvent* event)
{
    if (!m_window)
        return;
    qoUI::WheelEvent converted = qoUICocoaEventUtil::createWheelEvent(nullptr, this, *event);
    Serving serving(this);
    m_window->forwardWheelEvent(converted);
}

void CocoaPaneView::enterEvent(QEvent*)
{
    if (!m_window)
        return;
    Serving serving(this);
    m_window->forwardEnter();
}

void CocoaPaneView::leaveEvent(QEvent*)
{
    if (!m_window)
        return;
    Serving serving(this);
    m_window->forwardLeave();
    // Cleared only if this view is still the current one, in case forwarding the leave made
    // another view current.
    if (qoUI::CocoaCursor::currentView() == this)
        qoUI::CocoaCursor::setCurrentView(nullptr);
}

bool CocoaPaneView::startEdgeResize(QMouseEvent* event)
{
    if (!m_resizable)
        return false;
    const QPoint p = event->pos();
    Qt::Edges edges;
    // In a view 200 wide the bands are 0 to 3 and 196 to 199. Two edges may combine at a lower
    // corner; the top has no band.
    if (p.x() < kEdgeBand)
        edges |= Qt::LeftEdge;
    if (p.x() >= width() - kEdgeBand)
        edges |= Qt::RightEdge;
    if (p.y() >= height() - kEdgeBand)
        edges |= Qt::BottomEdge;
    if (!edges)
        return false;
    QWindow* handle = window()->windowHandle();
    // If the window system takes over the resize, m_resizeEdges stays empty; otherwise
    // mouseMoveEvent resizes from the values stored below.
    if (handle && handle->startSystemResize(edges))
        return true;
    m_resizeEdges = edges;
    m_resizeStart = event->globalPos();
    m_resizeStartFrame = window()->geometry();
    return true;
}

void CocoaPaneView::endEdgeResize()
{
    // Cleared before the implementation is told, so moves that arrive from then on are plain
    // motion again.
    m_resizeEdges = Qt::Edges();
    if (auto* impl = m_window ? dynamic_cast<qoUI::CocoaPanelWindow*>(m_window->getToolkitImpl()) : nullptr)
        impl->handleEndResize();
}
