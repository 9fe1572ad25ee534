/*
 * Decides whether a window placed at a point would keep its title bar within reach, by
 * intersecting its frame with the screen's available area. A null screen or window gives an empty
 * rectangle, and so the answer false.
 */
#include "qoNSScreen.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

namespace qoNSScreen {

QScreen* screenForPoint(const QPoint& point)
{
    return QGuiApplication::screenAt(point);
}

bool containsTitleBarOfWindow(QScreen* screen, QWidget* window, const QPoint& topLeft)
{
    const QSize frame = window ? window->frameGeometry().size() : QSize(0, 0);
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    return titleBarReachable(visible, frame, window ? titleBarHeight(window) : 0, topLeft);
}

bool titleBarReachable(const QRect& visibleFrame, const QSize& frameSize, int titleBarHeight, const QPoint& topLeft)
{
    const QRect placed(topLeft, frameSize);
    const QRect meeting = placed.intersected(visibleFrame);
    if (meeting.isEmpty())
        return false;
    // The meeting part starts at the lower of the two tops, so a frame at y 20 fails on an area
    // starting at 25. A 28-pixel title bar needs a part 28 high and 56 wide.
    return topLeft.y() >= meeting.top() && titleBarHeight <= meeting.height() && meeting.width() >= 2 * titleBarHeight;
}

int titleBarHeight(QWidget* window)
{
    if (window && window->isVisible()) {
        const int height = window->frameGeometry().height() - window->geometry().height();
        if (height > 0)
            return height;
    }
    QStyle* style = window ? window->style() : QApplication::style();
    return style ? style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window) : 0;
}

} // namespace qoNSScreen
