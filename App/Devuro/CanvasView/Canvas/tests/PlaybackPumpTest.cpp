// A replay through the canvas widget's message pump: the user's input that
// arrives meanwhile is swallowed, Escape stops the replay, and the engine
// timers wait while it runs.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "LoadedRecording.h"
#include "ManualActionClock.h"
#include "ManualTimerClock.h"
#include "NetworkPort.h"
#include "ShellFakes.h"
#include "TpCocoaRazereViva.h"
#include "TpEngineTimers.h"
#include "TpServiceRegistry.h"
#include "qoAction.h"
#include "qoActionList.h"
#include "qoMessagePump.h"
#include "qoPlaybackManager.h"
#include "qoPlaybackStats.h"

namespace {

// An action that runs a step of the test when replayed.
class StepAction : public qoAction
{
public:
    StepAction(float start, std::function<void()> step) : m_step(std::move(step)) { setStartTime(start); }
    bool performAction() override
    {
        m_step();
        return true;
    }
    qoString::CString stringName() const override { return qoString::CString("StepAction"); }

private:
    std::function<void()> m_step;
};

// Counts the input that reaches it.
class InputCounter : public QWidget
{
public:
    int m_events = 0;

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonPress)
            ++m_events;
        return QWidget::event(e);
    }
};

void fired(void* count)
{
    ++*static_cast<int*>(count);
}

TEST(PlaybackPumpTest, InputIsSwallowedEscapeStopsAndEngineTimersWait)
{
    ManualActionClock actionClock;
    ManualTimerClock timerClock;
    TpCocoaRazereViva view;
    ASSERT_NE(nullptr, dynamic_cast<QObject*>(qoMessagePump::instance())) << "the view installs its pump";
    InputCounter target;
    int timerFired = 0;
    const int timer = TpEngineTimers::theOne().start(10, &fired, &timerFired);
    std::vector<std::string> performed;
    auto post = [&target](int key) {
        QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier));
    };

    qoPlaybackManager& manager = *qoPlaybackManager::instance();
    qoActionList list;
    list.addAction(new StepAction(0, [&] {
        performed.push_back("first");
        post(Qt::Key_A);
        QCoreApplication::postEvent(&target, new QMouseEvent(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton,
                                                             Qt::LeftButton, Qt::NoModifier));
        // Due, but the replay is running: the frame timer lets it wait.
        timerClock.m_now += 0.02;
        view.timerUpdate();
        EXPECT_EQ(0, timerFired);
        post(Qt::Key_Escape);
    }));
    list.addAction(new StepAction(1, [&] { performed.push_back("second"); }));
    manager.startLoadFromFile();
    manager.setActions(list);
    manager.setDuration(2);
    manager.stopLoadFromFile();
    qoPlaybackStats stats;
    manager.playback(stats);

    EXPECT_EQ(std::vector<std::string>{"first"}, performed) << "Escape stopped the replay before the second action";
    EXPECT_EQ(0, target.m_events);
    EXPECT_FALSE(manager.isPlaying());

    // After the replay input arrives and the timers run again.
    post(Qt::Key_A);
    QCoreApplication::processEvents();
    EXPECT_EQ(1, target.m_events);
    view.timerUpdate();
    EXPECT_EQ(1, timerFired);
    TpEngineTimers::theOne().stop(timer);
}


// Counts the news pane's popups on activation.
class NewsPopupPort : public NetworkPort
{
public:
    void keyWindowNewsPopup() override { ++m_popups; }
    int m_popups = 0;
};

TEST(PlaybackPumpTest, ThePopupsOnActivationAreNotShownDuringAReplay)
{
    ManualActionClock actionClock;
    TpFakeShell shell;
    NewsPopupPort& news = TpServiceRegistry::theOne().install<NetworkPort>(std::make_unique<NewsPopupPort>());
    TpCocoaRazereViva view;
    // The alert switched off: armed again, nothing shown; the news pane is
    // asked all the same.
    shell.windows.m_analyticsAlertEnabled = false;
    view.onBecomeKeyWindow();
    EXPECT_EQ(std::vector<std::string>{"TpAnalyticsAlertController::setEnablePopup(true)"}, shell.log.calls());
    EXPECT_EQ(1, news.m_popups);
    shell.log.clear();

    // During a replay it is logged instead of shown.
    qoPlaybackManager& manager = *qoPlaybackManager::instance();
    qoActionList list;
    list.addAction(new StepAction(0, [&] { view.onBecomeKeyWindow(); }));
    loadAsRecording(list);
    qoPlaybackStats stats;
    manager.playback(stats);
    EXPECT_TRUE(shell.log.calls().empty());
    EXPECT_EQ(1, news.m_popups);

    view.onBecomeKeyWindow();
    EXPECT_EQ(std::vector<std::string>{"TpAnalyticsAlertController::showDialog(windowController)"}, shell.log.calls());
    EXPECT_EQ(2, news.m_popups);
}

} // namespace
