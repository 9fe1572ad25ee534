/*
 * Opens a window around the press and paints one menu run in it. The constructor fits the square
 * into the screen and hands the run its centre, measured from the window's lower-left corner with
 * y upwards; runPoint() brings later pointer positions into that same frame. refresh() schedules a
 * repaint when the run wants one, and paintEvent() then takes the run's frame and layers backdrop,
 * items, line and the picture at the line's end in that order.
 */
#include "qoCocoaMarkMenuView.h"

#include "qoCocoaMarkRender.h"
#include "qoMarkMenu.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QX11Info>

#include <algorithm>
#include <utility>

namespace {

bool seeThroughWindows()
{
    // The platform is tested first, so the X11 question is put only when an X server is in use;
    // other platforms count as see-through.
    return QGuiApplication::platformName() != QLatin1String("xcb") || QX11Info::isCompositingManagerRunning();
}

// Where a span of `side` centred on `centre` starts once moved inside the
// span [low, low + extent), and its length.
std::pair<int, int> spanInside(int centre, int side, int low, int extent)
{
    // Capping the length keeps the clamp's upper bound from falling below its lower one. For a
    // side of 640 on a 1920 wide screen, a centre at 100 gives a start of 0 instead of -220, and
    // one at 1900 gives 1280 instead of 1580.
    const int length = std::min(side, extent);
    return {std::clamp(centre - side / 2, low, low + extent - length), length};
}

} // namespace

QRect qoCocoaMarkMenuView::squareOnScreen(const QRect& screen, const QPoint& press)
{
    const int side = static_cast<int>(qoMarkRunSettings::kMarkWindowWidth);
    const auto [x, width] = spanInside(press.x(), side, screen.left(), screen.width());
    const auto [y, height] = spanInside(press.y(), side, screen.top(), screen.height());
    return QRect(x, y, width, height);
}

qoCocoaMarkMenuView::qoCocoaMarkMenuView(QWidget* host, qoMarkMenu& menu, const QPoint& globalPress,
                                         bool shouldPreview, const qoMarkRunSettings& settings, double now)
    : QWidget(host, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                        Qt::NoDropShadowWindowHint),
      m_menu(menu), m_globalPress(globalPress)
{
    // A point on no screen gives null; the host's screen then serves, and without that the square
    // stays centred on the press.
    QScreen* screen = QGuiApplication::screenAt(globalPress);
    if (!screen)
        screen = host->screen();
    const int side = static_cast<int>(qoMarkRunSettings::kMarkWindowWidth);
    const QRect unmoved(globalPress.x() - side / 2, globalPress.y() - side / 2, side, side);
    const QRect square = screen ? squareOnScreen(screen->geometry(), globalPress) : unmoved;
    setGeometry(square);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_NoSystemBackground);
    // The grab has to come before the window is shown, or it would contain the window itself.
    if (seeThroughWindows())
        setAttribute(Qt::WA_TranslucentBackground);
    else if (screen)
        // Window 0 is the root window, whose coordinates are the global ones.
        m_under = screen->grabWindow(0, square.x(), square.y(), square.width(), square.height());
    // The centre leaves the square's middle when the square was moved.
    const QPoint local = globalPress - square.topLeft();
    // On a 1920 by 1080 screen at the origin, a press at (100, 500) puts the square at (0, 180),
    // so the run's centre is (100, 320).
    m_run = std::make_unique<qoMarkMenuRun>(menu, static_cast<float>(local.x()),
                                            static_cast<float>(square.height() - local.y()), shouldPreview,
                                            settings, now);
}

QPointF qoCocoaMarkMenuView::runPoint(const QPointF& global) const
{
    // mapFromGlobal() takes whole points, so the fraction lost to rounding is added back and
    // tablet positions keep their precision.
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
    // The window is drawn whole each time, so an unchanged frame is drawn again.
    const qoMarkFrame next = m_run->paint();
    if (!next.skipped)
        m_lastFrame = next;
    const qoMarkFrame& frame = m_lastFrame;

    QPainter painter(this);
    if (!m_under.isNull())
        painter.drawPixmap(rect(), m_under);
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
        // A Qt pen of width 0 still draws a one-pixel line, so no width has to mean no drawing.
        if (settings.lineWidth > 0.0f)
            painter.drawLine(QPointF(cx, render.deviceY(cy)), QPointF(frame.endX, render.deviceY(frame.endY)));
    }
    // The line's end is measured from the window's corner while the renderer adds the centre
    // itself, so the centre is taken off first: an end at (400, 350) with the centre at (320, 320)
    // becomes (80, 30).
    if (frame.itemAtLineEnd && current)
        current->drawGestureSelection(frame.endX - cx, frame.endY - cy, render);
}
