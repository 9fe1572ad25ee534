// The keys typed while the timeline's frame-count box is editing, with Qt's
// focus still on the canvas (its pane has not got the keyboard yet): the
// real pane on the toolkit on Qt, offscreen, the application's real key
// routing, and a canvas that records the keys it is given.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QWindow>

#include "PaneFrameworkTestSupport.h"
#include "PaneQtTestSupport.h"
#include "ShellFakes.h"
#include "TimelineFixture.h"
#include "TpApplication.h"
#include "TpCocoaApplication.h"
#include "TpEditBox.h"
#include "TpPanEditableTextItem.h"
#include "TpPaneMgr.h"
#include "TpTimelinePanel.h"
#include "qoVEKClient.h"

namespace {

class QuietCrashReporter : public qoVEK::VEKClient
{
public:
    void initialize(std::unique_ptr<qoVEK::IVEKInfo>, CleanupCallback) override {}
    void finalize() override {}
};

// The documents' world (its folders and resources) first, then the shell's
// faked ports and the application object, which routes the keys.
class TimelineKeys : public testing::Test
{
protected:
    void SetUp() override
    {
        TpApplication::resetForTesting();
        m_timeline.emplace(1280, [this] { return makePane(); });
        m_shell = std::make_unique<TpFakeShell>();
        m_shell->canvasView.m_canvasView = true;
        TpCocoaApplication::Services services;
        services.crashReporter = &m_reporter;
        services.channelName = "Timeline-Keys-Test";
        m_app = std::make_unique<TpCocoaApplication>(services);
        m_flipbook = &m_timeline->newFlipbook(15);
        m_panel->setDefaultWidth(1100);
        m_panel->realizeWindow();
        m_panel->raiseWindow();
        m_panel->reloadContent(ITimelinePanel::kEverything);
        // The canvas of the main window has Qt's focus.
        m_canvas = new QWidget();
        m_canvas->setFocusPolicy(Qt::StrongFocus);
        m_toolkit->mainWindow->setCentralWidget(m_canvas);
        runPendingEvents();
        QApplication::setActiveWindow(m_toolkit->mainWindow.get());
        m_canvas->setFocus();
        runPendingEvents();
    }
    void TearDown() override
    {
        m_app.reset();
        m_shell.reset();
        // The controller lets go of the pane it was given: the pane goes after it.
        m_timeline.reset();
        m_panel = nullptr;
        m_toolkit.reset();
        TpApplication::resetForTesting();
    }

    ITimelinePanel* makePane()
    {
        m_resources.emplace();
        m_toolkit.emplace();
        TpPaneMgr::resetInstance();
        m_panel = new TpTimelinePanel();
        return m_panel.get();
    }

    // A key pressed and let go, to the window the window system gives it to.
    static void type(QWindow* window, Qt::Key key, const QString& text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &release);
    }
    // The key presses the canvas's hotkeys were given.
    std::vector<std::string> canvasPresses() const
    {
        std::vector<std::string> presses;
        for (const std::string& call : m_shell->log.calls())
            if (call.find("handleKeyEvent(press") != std::string::npos)
                presses.push_back(call);
        return presses;
    }

    std::optional<RecordingResourceManager> m_resources;
    std::optional<QtToolkit> m_toolkit;
    qo::Reference<TpTimelinePanel> m_panel;
    std::optional<TimelineWorld> m_timeline;
    std::unique_ptr<TpFakeShell> m_shell;
    QuietCrashReporter m_reporter;
    std::unique_ptr<TpCocoaApplication> m_app;
    TpAnimDocument* m_flipbook = nullptr;
    QWidget* m_canvas = nullptr;
};

// "20" and Return typed into the frame-count box, clicked while the main
// window has the keyboard, change the count and reach neither the canvas
// (whose 2 and 0 would turn it and whose Return would start the playback)
// nor its hotkeys; afterwards the keys are the canvas's again.
TEST_F(TimelineKeys, TheEditingFrameCountBoxHasTheKeysWhereverQtsFocusIs)
{
    TpPanEditableTextItem* count = m_panel->frameCountBox()->textItem();
    count->setFocus();
    ASSERT_TRUE(runEventLoopUntil([count] { return count->isEditing(); }));
    ASSERT_EQ(QApplication::focusWidget(), m_canvas) << "the pane has not got the keyboard";
    m_shell->log.clear();
    QWindow* main = m_toolkit->mainWindow->windowHandle();
    type(main, Qt::Key_2, "2");
    type(main, Qt::Key_0, "0");
    type(main, Qt::Key_Return, "\r");
    runPendingEvents();
    EXPECT_EQ(m_flipbook->getFrameNumber(), 20u);
    EXPECT_FALSE(count->isEditing()) << "Return ends the editing";
    EXPECT_EQ(canvasPresses(), std::vector<std::string>{});

    type(main, Qt::Key_B, "b");
    EXPECT_EQ(canvasPresses(), std::vector<std::string>{"TpMacRazereVivaController::handleKeyEvent(press 0x42)"});
}

} // namespace
