/*
 * Follows qoCocoaToolTip through its states by running the event loop and polling. A tip goes from
 * hidden through waiting to shown, then after its idle timeout through a hide delay and a fade
 * back to hidden. Calling show or hide without an argument goes through the delays, whereas
 * passing nullptr acts at once, which the placement tests use to avoid waiting. Those tests also
 * move the real mouse pointer and compare window geometry on the primary screen.
 */
#include "qoCocoaToolTip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include <QCursor>
#include <QElapsedTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "QtTestSupport.h"

namespace {

// Counts how often the tool tip's window is shown.
class ShowCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            ++shows;
        // False lets the event go on to the window, so counting does not alter how it is shown.
        return false;
    }
    int shows = 0;
};

// Short delays, so that the whole life of a tool tip fits in a test.
std::unique_ptr<qoCocoaToolTip> quickToolTip(double show, double idle, double hide)
{
    std::unique_ptr<qoCocoaToolTip> tip = qoCocoaToolTip::toolTipWithString(QStringLiteral("Brush size"));
    // Delays are in seconds, while the event loop helpers and clocks count milliseconds: 0.05 here
    // is 50 there.
    tip->setShowDelay(show);
    tip->setIdleTimeout(idle);
    tip->setHideDelay(hide);
    return tip;
}

// Milliseconds until the tool tip reaches state, or -1.
qint64 timeUntil(const qoCocoaToolTip& tip, qoCocoaToolTip::State state, const QElapsedTimer& clock)
{
    // The caller starts the clock, so the result includes whatever time passed before this call.
    // After a timeout, -1 fails the lower bounds it is checked against.
    if (!runEventLoopUntil([&] { return tip.state() == state; }, 3000))
        return -1;
    return clock.elapsed();
}

TEST(ToolTip, DefaultsAndText)
{
    std::unique_ptr<qoCocoaToolTip> tip = qoCocoaToolTip::toolTipWithString(QStringLiteral("Hello"));
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kHidden);
    EXPECT_EQ(qoCocoaToolTip::defaultShowDelay(), 1.5);
    EXPECT_EQ(qoCocoaToolTip::defaultHideDelay(), 0.5);
    EXPECT_EQ(qoCocoaToolTip::defaultIdleTimeout(), 2.0);
    EXPECT_DOUBLE_EQ(qoCocoaToolTip::defaultAlphaValue(), 0.9);
    EXPECT_EQ(tip->window()->text(), "Hello");
    EXPECT_FALSE(tip->window()->isVisible());
    const QSize text = tip->window()->sizeHint();
    // The window is five pixels wider than its text needs, and exactly as high.
    EXPECT_EQ(tip->window()->size(), QSize(text.width() + 5, text.height()));
}

TEST(ToolTip, ShowingTwiceWaitsForTheDelayOfTheFirstCall)
{
    // Delays long enough that a loaded machine's late events cannot make a
    // kept deadline (600 ms) look like a restarted one (900 ms or later).
    std::unique_ptr<qoCocoaToolTip> tip = quickToolTip(0.6, 10, 10);
    QElapsedTimer clock;
    clock.start();
    tip->show();
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kWaitingToShow);
    runEventLoopFor(300);
    tip->show();
    // The second call comes 300 ms in. A kept deadline falls at 600 ms, a restarted one at 300 +
    // 600 = 900, so the bounds of 595 and 880 separate the two.
    const qint64 shownAt = timeUntil(*tip, qoCocoaToolTip::kShown, clock);
    EXPECT_GE(shownAt, 595);
    EXPECT_LT(shownAt, 880);
    EXPECT_TRUE(tip->window()->isVisible());
    // The tolerance allows for the opacity being stored in coarse steps, so that it does not read
    // back as exactly 0.9.
    EXPECT_NEAR(tip->window()->windowOpacity(), 0.9, 0.005);
}

TEST(ToolTip, HidingWhileWaitingClosesWithoutShowing)
{
    std::unique_ptr<qoCocoaToolTip> tip = quickToolTip(0.05, 10, 10);
    ShowCounter counter;
    tip->window()->installEventFilter(&counter);
    tip->show();
    tip->hide();
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kHidden);
    // More than twice the 50 ms show delay, so a deadline that hide failed to cancel would show up
    // in the counter.
    runEventLoopFor(120);
    EXPECT_EQ(counter.shows, 0);
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kHidden);
}

TEST(ToolTip, LeftAloneItFadesAwayInTenthSteps)
{
    std::unique_ptr<qoCocoaToolTip> tip = quickToolTip(0, 0.1, 0.05);
    QElapsedTimer clock;
    clock.start();
    tip->show(nullptr);
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kShown);
    EXPECT_GE(timeUntil(*tip, qoCocoaToolTip::kWaitingToHide, clock), 95);
    // Measured from the same clock start: 100 ms idle plus 50 ms hide delay make 150, less 5 for
    // tolerance.
    const qint64 fadeStart = timeUntil(*tip, qoCocoaToolTip::kFading, clock);
    EXPECT_GE(fadeStart, 145);

    std::vector<double> alphas;
    runEventLoopUntil(
        [&] {
            // The opacity is sampled before the state, so the last value kept is the one present
            // when the tip was first seen hidden. Repeated values are dropped, leaving only
            // changes.
            const double alpha = tip->window()->windowOpacity();
            if (alphas.empty() || alpha != alphas.back())
                alphas.push_back(alpha);
            return tip->state() == qoCocoaToolTip::kHidden;
        },
        3000);
    const qint64 fadeTime = clock.elapsed() - fadeStart;
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kHidden);
    EXPECT_FALSE(tip->window()->isVisible());
    // From 0.9 down to 0.1 takes eight steps and the ninth closes the window: 9 * 1000 / 30 = 300
    // ms, less 20 for tolerance.
    EXPECT_GE(fadeTime, 9 * 1000 / 30 - 20) << "nine steps of a thirtieth of a second";
    for (size_t i = 1; i < alphas.size(); ++i) {
        const double step = alphas[i - 1] - alphas[i];
        EXPECT_GT(step, 0.05);
        // Polling may miss a step on a busy machine, so a drop from 0.9 to 0.7 also passes as two
        // tenths. The check above rejects any rise in opacity.
        EXPECT_NEAR(step, 0.1 * std::round(step / 0.1), 0.01) << "whole tenths";
    }
    EXPECT_NEAR(alphas.back(), 0.1, 0.02);
}

TEST(ToolTip, WithoutFadingHidingClosesAtOnce)
{
    std::unique_ptr<qoCocoaToolTip> tip = quickToolTip(0, 10, 0.05);
    tip->setFadesWhenHidden(false);
    tip->show(nullptr);
    tip->hide();
    // Switching fading off leaves the hide delay in force; only the fade after it is skipped.
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kWaitingToHide);
    bool faded = false;
    runEventLoopUntil(
        [&] {
            faded = faded || tip->state() == qoCocoaToolTip::kFading;
            return tip->state() == qoCocoaToolTip::kHidden;
        },
        2000);
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kHidden);
    EXPECT_FALSE(faded);

    // Sent without a timer, hide: removes a showing tool tip at once.
    tip->show(nullptr);
    tip->hide(nullptr);
    EXPECT_EQ(tip->state(), qoCocoaToolTip::kHidden);
    EXPECT_FALSE(tip->window()->isVisible());
}

TEST(ToolTip, StaysOnTheScreenOfTheMouse)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    std::unique_ptr<qoCocoaToolTip> tip = quickToolTip(0, 10, 10);
    const QSize size = tip->window()->size();
    // Computed as x plus width because QRect::right() is one pixel less. The tip sits 16 pixels
    // below the pointer, or above it near the bottom, and keeps 4 from the sides: on a screen 1920
    // wide starting at 0, a tip of width 80 near the right edge starts at 1920 - 4 - 80 = 1836.
    const int right = screen.x() + screen.width();
    const int bottom = screen.y() + screen.height();
    const struct {
        const char* name;
        QPoint mouse;
        QPoint topLeft;
    } cases[] = {
        {"below and right of the mouse", {100, 100}, {100, 116}},
        {"moved left near the right edge", {right - 10, 100}, {right - 4 - size.width(), 116}},
        {"kept off the left edge", {screen.x() + 1, 100}, {screen.x() + 4, 116}},
        {"above the mouse near the bottom", {100, bottom - 10}, {100, bottom - 10 - 16 - size.height()}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QCursor::setPos(c.mouse);
        // Stops here if the system did not move the pointer, since the positions below would then
        // mean nothing.
        ASSERT_EQ(QCursor::pos(), c.mouse);
        tip->show(nullptr);
        EXPECT_EQ(tip->window()->pos(), c.topLeft);
        tip->hide(nullptr);
    }
}

TEST(ToolTip, NewTextKeepsTheTopRightCornerOfAShowingTip)
{
    QCursor::setPos(200, 200);
    std::unique_ptr<qoCocoaToolTip> tip = quickToolTip(0, 10, 10);
    tip->show(nullptr);
    const QRect before = tip->window()->geometry();
    tip->setString(QStringLiteral("A much longer hint than before"));
    const QRect after = tip->window()->geometry();
    EXPECT_GT(after.width(), before.width());
    EXPECT_EQ(after.top(), before.top());
    // Growth goes to the left: a tip covering 200 to 279 that widens from 80 to 200 pixels would
    // cover 80 to 279.
    EXPECT_EQ(after.right(), before.right());
}

} // namespace
