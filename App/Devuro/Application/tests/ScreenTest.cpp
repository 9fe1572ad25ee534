// Placing windows: the title-bar rule over rectangles, and the screen under a
// point on the offscreen platform.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "TpThreadHelper.h"
#include "qoNSScreen.h"

namespace {

TEST(ShellScreen, TitleBarMustStayReachable)
{
    // A screen of 1000 x 800 whose top 25 rows hold the menu bar; a window of
    // 400 x 300 with a title bar of 22.
    const QRect visible(0, 25, 1000, 775);
    const QSize frame(400, 300);
    const int t = 22;
    // The visible frame spans columns 0 to 999 and rows 25 to 799, and most offsets here sit right
    // at a limit. With t = 22, a left edge at 956 leaves 44 columns on screen and passes, while
    // 957 leaves 43 and fails; a left edge at -357 also leaves 43 and fails. A top at 778 keeps 22
    // rows and passes, 779 keeps 21 and fails.
    const struct { const char* name; QPoint topLeft; bool reachable; } cases[] = {
        {"a window that fits", {100, 100}, true},
        {"its top at the visible frame's top", {100, 25}, true},
        {"its top above the visible frame", {100, 10}, false},
        {"under twice the title bar's height on screen", {1000 - 2 * t + 1, 100}, false},
        {"exactly twice the title bar's height on screen", {1000 - 2 * t, 100}, true},
        {"hanging off the left edge", {-400 + 2 * t - 1, 100}, false},
        {"less than a title bar above the bottom", {100, 800 - t + 1}, false},
        {"a title bar's height above the bottom", {100, 800 - t}, true},
        {"on no screen at all", {3000, 3000}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(qoNSScreen::titleBarReachable(visible, frame, t, c.topLeft), c.reachable) << c.name;
}

TEST(ShellScreen, ScreenUnderAPoint)
{
    QScreen* primary = QGuiApplication::primaryScreen();
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(qoNSScreen::screenForPoint(primary->geometry().center()), primary);
    // A point outside every screen yields null; there is no fallback to the primary screen.
    EXPECT_EQ(qoNSScreen::screenForPoint(QPoint(-100000, -100000)), nullptr);

    QWidget window;
    window.resize(200, 150);
    window.show();
    // Zero is accepted because a platform may draw no frame around a window; the call without a
    // window further down must give a positive height.
    EXPECT_GE(qoNSScreen::titleBarHeight(&window), 0);
    const QPoint inside = primary->availableGeometry().topLeft() + QPoint(10, 10);
    EXPECT_TRUE(qoNSScreen::containsTitleBarOfWindow(primary, &window, inside));
    EXPECT_FALSE(qoNSScreen::containsTitleBarOfWindow(nullptr, &window, inside)) << "no screen";
    EXPECT_GT(qoNSScreen::titleBarHeight(nullptr), 0) << "the style's title bar without a window";

    // Nothing is expected of the helper beyond both calls returning.
    TpThreadHelper helper;
    helper.onThreadBegin();
    helper.onThreadEnd();
}

} // namespace
