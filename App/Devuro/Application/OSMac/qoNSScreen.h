#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QScreen;
class QWidget;

// Where the colour windows may place themselves: the screen under a point, and
// whether a window's title bar stays reachable on a screen.  Main thread only.
namespace qoNSScreen {

// The first screen whose geometry holds the point; null outside every screen.
QScreen* screenForPoint(const QPoint& point);

// Whether a window whose frame is put with its top-left corner at topLeft
// keeps its title bar reachable on the screen's available area.
bool containsTitleBarOfWindow(QScreen* screen, QWidget* window, const QPoint& topLeft);

// The rule, in screen coordinates with y down: the frame placed at topLeft
// meets the visible frame; its top is not above the meeting part's top; the
// title bar fits the part's height; the part is at least two title-bar
// heights wide.
bool titleBarReachable(const QRect& visibleFrame, const QSize& frameSize, int titleBarHeight, const QPoint& topLeft);

// A shown window's frame height less its content height, else the style's
// title-bar height.
int titleBarHeight(QWidget* window);

} // namespace qoNSScreen
