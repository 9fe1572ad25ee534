#include "qoCocoaMarkMenuView.h"

#include "qoCocoaMarkRender.h"
#include "qoMarkMenu.h"

#include <QPainter>

namespace {

QPointF centreInRunFrame(QWidget* host, const QRect& square, const QPoint& globalPress)
{
    const QPoint local = host->mapFromGlobal(globalPress) - square.topLeft();
    return QPointF(local.x(), square.height() - local.y());
}

} // namespace

QRect qoCocoaMarkMenuView::clipRectByHost(const QRect& host, const QPoint& press)
{
    const int side = static_cast<int>(qoMarkRunSettings::kMarkWindowWidth);
    return QRect(press.x() - side / 2, press.y() - side / 2, side, side).intersected(host);
}

qoCocoaMarkMenuView::qoCocoaMarkMenuView(QWidget* host, qoMarkMenu& menu, const QPoint& globalPress,
                                         bool shouldPreview, const qoMarkRunSettings& settings, double now)
    : QWidget(host), m_menu(menu), m_globalPress(globalPress)
{
    const QRect square = clipRectByHost(host->rect(), host->mapFromGlobal(globalPress));
    setGeometry(square);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // The centre leaves the square's middle when the square was cut.
    const QPointF centre = centreInRunFrame(host, square, globalPress);
    m_run = std::make_unique<qoMarkMenuRun>(menu, static_cast<float>(centre.x()), static_cast<float>(centre.y()),
                                            shouldPreview, settings, now);
}

QPointF qoCocoaMarkMenuView::runPoint(const QPointF& global) const
{
    const QPointF local = QPointF(mapFromGlobal(global.toPoint())) + (global - QPointF(global.toPoint()));
    return QPointF(local.x(), height() - local.y());
}

void qoCocoaMarkMenuView::refresh()
{
    if (m_run->takeNeedsDisplay())
        update();
}

void qoCocoaMarkMenuView::paintEvent(QPaintEvent*)
{
    // The overlay is drawn whole each time, so an unchanged frame is drawn again.
    const qoMarkFrame next = m_run->paint();
    if (!next.skipped)
        m_lastFrame = next;
    const qoMarkFrame& frame = m_lastFrame;

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const float cx = m_run->centerX();
    const float cy = m_run->centerY();
    qoCocoaMarkRender render(painter, cx, cy, static_cast<float>(height()));
    qoMarkItem* current = m_menu.currentItem();
    if (frame.items) {
        for (int i = 0; i < m_menu.itemCount(); ++i) {
            qoMarkItem* item = m_menu.item(i);
            if (item->isVisible() && item != current)
                item->draw(render, false, 0.0f, 0.0f);
        }
        // Last, so that its tooltip lies over the others.
        if (current && current->isVisible())
            current->draw(render, m_menu.showToolTip(), static_cast<float>(m_globalPress.x()),
                          static_cast<float>(m_globalPress.y()));
    }
    if (frame.line) {
        const qoMarkRunSettings& settings = m_run->settings();
        QPen pen(QColor::fromRgbF(settings.lineRed, settings.lineGreen, settings.lineBlue, settings.lineAlpha));
        pen.setWidthF(settings.lineWidth);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        if (settings.lineWidth > 0.0f)
            painter.drawLine(QPointF(cx, render.deviceY(cy)), QPointF(frame.endX, render.deviceY(frame.endY)));
    }
    if (frame.itemAtLineEnd && current)
        current->drawGestureSelection(frame.endX - cx, frame.endY - cy, render);
}
