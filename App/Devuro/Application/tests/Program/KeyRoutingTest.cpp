// Key routing offscreen: text fields keep their keys, a modal dialog lets
// only the Escape of a hotkey edit through, and the flipbook's playback
// filter swallows what would disturb it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabletEvent>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QWindow>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpApplication.h"
#include "TpCocoaApplication.h"
#include "TpMacPlaybackEventFilter.h"
#include "qoVEKClient.h"

namespace {

using Calls = std::vector<std::string>;

// Gives the shell object the client it asks for without starting any crash reporting. The cleanup
// callback is dropped and never run.
class QuietCrashReporter : public qoVEK::VEKClient
{
public:
    void initialize(std::unique_ptr<qoVEK::IVEKInfo>, CleanupCallback) override {}
    void finalize() override {}
};

// Runs a real shell object and real Qt widgets over fake ports. Keys take Qt's own way through the
// window, and the tests read from the call log which of them reached the hotkeys or the window
// manager.
class KeyRouting : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        TpApplication::resetForTesting();
        m_shell = std::make_unique<TpFakeShell>();
        m_shell->canvasView.m_canvasView = true;
        TpCocoaApplication::Services services;
        // The services hold plain pointers to members of this fixture, which outlive m_app because
        // TearDown() resets it.
        services.crashReporter = &m_reporter;
        services.logWriter = &m_logCapture;
        services.channelName = "Key-Routing-Test";
        m_app = std::make_unique<TpCocoaApplication>(services);

        m_window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_window.get());
        m_plain = new QWidget();
        // A bare QWidget takes no focus by default. With this policy it stands for a place that
        // has the keyboard but is no text field.
        m_plain->setFocusPolicy(Qt::StrongFocus);
        m_lineEdit = new QLineEdit();
        m_spinBox = new QSpinBox();
        m_textEdit = new QTextEdit();
        m_plainTextEdit = new QPlainTextEdit();
        // The layout makes the widgets children of m_window, which deletes them. The plain
        // pointers are valid only until TearDown() resets the window.
        for (QWidget* widget : {m_plain, static_cast<QWidget*>(m_lineEdit), static_cast<QWidget*>(m_spinBox),
                                static_cast<QWidget*>(m_textEdit), static_cast<QWidget*>(m_plainTextEdit)})
            layout->addWidget(widget);
        m_window->show();
        // setFocus() takes effect at once only in the active window, and type() sends its keys to
        // that window.
        QApplication::setActiveWindow(m_window.get());
        // Drops what start-up and the first focus change logged, so that a test sees only its own
        // calls.
        m_shell->log.clear();
    }
    void TearDown() override
    {
        // The widgets go while the shell object still exists, and the shell object goes before the
        // fakes, because its end can still call the ports.
        m_window.reset();
        m_app.reset();
        m_shell.reset();
        TpApplication::resetForTesting();
        ShellFolders::TearDown();
    }

    // A key pressed and let go, as the window system delivers it.
    void type(Qt::Key key, const QString& text)
    {
        QWindow* window = QApplication::activeWindow() ? QApplication::activeWindow()->windowHandle() : nullptr;
        // A failed ASSERT leaves only this helper; the test that called it goes on.
        ASSERT_NE(window, nullptr);
        // To the window first, as the window system delivers it.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        // sendEvent() handles the event before it returns and does not take ownership of it. The
        // events can therefore live on the stack, and their calls are in the log when type()
        // returns.
        QCoreApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(window, &release);
    }
    // Picks out the calls that keys cause, so that other calls, such as the closing of a pop-up on
    // a focus change, do not disturb the comparisons.
    Calls keyCalls() const
    {
        Calls keys;
        for (const std::string& call : m_shell->log.calls())
            if (call.find("handleKeyEvent") != std::string::npos || call.find("handleInPlaceEdit") != std::string::npos)
                keys.push_back(call);
        return keys;
    }

    std::unique_ptr<TpFakeShell> m_shell;
    QuietCrashReporter m_reporter;
    LogCapture m_logCapture;
    std::unique_ptr<TpCocoaApplication> m_app;
    std::unique_ptr<QWidget> m_window;
    QWidget* m_plain = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QSpinBox* m_spinBox = nullptr;
    QTextEdit* m_textEdit = nullptr;
    QPlainTextEdit* m_plainTextEdit = nullptr;
};

TEST_F(KeyRouting, TextFieldsKeepTheirKeys)
{
    const struct {
        const char* name;
        QWidget* widget;
        const char* property; // what the field holds
    } cases[] = {
        {"line edit", m_lineEdit, "text"},
        {"spin box", m_spinBox, "value"},
        {"text edit", m_textEdit, "plainText"},
        {"plain text edit", m_plainTextEdit, "plainText"},
    };
    // The log gives Qt's key codes in hexadecimal: Key_7 is 0x37 and Key_B is 0x42.
    const Calls releaseOnly = {"TpMacRazereVivaController::handleKeyEvent(release 0x37)"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.widget->setFocus();
        m_shell->log.clear();
        type(Qt::Key_7, "7");
        EXPECT_EQ(keyCalls(), releaseOnly) << "no hotkey; the release may end one held before";
        // A spin box starts with 0 in it, so the typed digit can make 70 as well as 7. Both start
        // with the 7.
        EXPECT_TRUE(c.widget->property(c.property).toString().startsWith("7")) << "the field has the key";
    }
    // The menu bar takes the keyboard after Alt: a held Alt still ends.
    auto* bar = new QMenuBar(m_window.get());
    bar->setFocus();
    m_shell->log.clear();
    type(Qt::Key_7, "7");
    EXPECT_EQ(keyCalls(), releaseOnly) << "the menu bar's keys are its own";

    m_plain->setFocus();
    m_shell->log.clear();
    type(Qt::Key_B, "b");
    EXPECT_EQ(keyCalls(), (Calls{"TpMacRazereVivaController::handleKeyEvent(press 0x42)",
                                 "TpMacRazereVivaController::handleKeyEvent(release 0x42)"}))
        << "elsewhere keys go to the hotkeys";

    // The focus is still on m_plain, which let the press through a moment ago, so only this
    // property can hold it back now. The release goes to the hotkeys all the same, as it does for
    // text fields.
    m_window->setProperty("TpWindowWantsHotkey", 1);
    m_shell->log.clear();
    type(Qt::Key_B, "b");
    EXPECT_EQ(keyCalls(), Calls{"TpMacRazereVivaController::handleKeyEvent(release 0x42)"})
        << "a window that wants the keys keeps them";
}

TEST_F(KeyRouting, WithAModalDialogOnlyTheEscapeOfAHotkeyEditIsTaken)
{
    m_plain->setFocus();
    m_shell->windows.m_modalDialog = true;
    type(Qt::Key_B, "b");
    type(Qt::Key_Escape, "\x1b");
    // Four events make one call. Not even the release of B gets through, unlike with text fields,
    // and Escape is asked about once rather than for its press and its release.
    EXPECT_EQ(keyCalls(), Calls{"TpQWindowMgr::handleInPlaceEditForEscape()"}) << "asked, and nothing else";

    m_shell->log.clear();
    m_shell->windows.m_editingHotkey = true;
    type(Qt::Key_Escape, "\x1b");
    EXPECT_EQ(keyCalls(), Calls{"TpQWindowMgr::handleInPlaceEditForEscape()"});
    // The fake clears this flag when it handles the Escape, which shows that the call arrived
    // while an edit was open.
    EXPECT_FALSE(m_shell->windows.m_editingHotkey) << "the edit ended";

    // A Qt modal dialog counts as well.
    m_shell->windows.m_modalDialog = false;
    // The port now reports no modal dialog, so only Qt's own activeModalWidget() can keep the keys
    // back.
    QDialog dialog(m_window.get());
    dialog.setModal(true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    m_shell->log.clear();
    type(Qt::Key_B, "b");
    EXPECT_EQ(keyCalls(), Calls{});
}

TEST_F(KeyRouting, GoingInactiveGivesTheAutoSaveItsTurn)
{
    // The signals are emitted by hand, in the order in which an application is left: active,
    // inactive, hidden.
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
    EXPECT_EQ(m_shell->log.calls(), Calls{});
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    EXPECT_EQ(m_shell->log.calls(),
              (Calls{"TpQApplication::closeActivePopupWidget()", "TpAutoSaveRestoreManager::onAppIdle()"}));
    m_shell->log.clear();
    // Hidden follows inactive here with no active state between them, so it belongs to the same
    // departure and must not save a second time.
    emit qApp->applicationStateChanged(Qt::ApplicationHidden);
    EXPECT_EQ(m_shell->log.calls(), Calls{}) << "once per time it goes inactive";
}

TEST_F(KeyRouting, AFocusChangeClosesAPopUpUnlessItComesToThePopUpsWindow)
{
    QWidget other;
    // A top-level widget has a window handle only after it has been created, which show() does.
    // Without it, this case would be the same as the one with no window.
    other.show();
    QMenu menu(m_window.get());
    menu.addAction("One");
    // popup() returns at once, where exec() would wait for the menu to close, so the cases below
    // run with the menu open.
    menu.popup(m_window->mapToGlobal(QPoint(5, 5)));
    ASSERT_EQ(QApplication::activePopupWidget(), &menu);
    const Calls closed{"TpQApplication::closeActivePopupWidget()"};
    const struct
    {
        const char* name;
        QWindow* window;
        Calls calls;
    } cases[] = {
        {"to the pop-up's own window", m_window->windowHandle(), Calls{}},
        {"to the pop-up itself", menu.windowHandle(), Calls{}},
        {"to another window", other.windowHandle(), closed},
        {"to no window", nullptr, closed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_shell->log.clear();
        // Only the signal is sent; the real focus stays where it is, so each case starts from the
        // same state.
        emit qApp->focusWindowChanged(c.window);
        EXPECT_EQ(m_shell->log.calls(), c.calls);
        ASSERT_EQ(QApplication::activePopupWidget(), &menu) << "the fake port closes nothing";
    }
    menu.close();
}

TEST(PlaybackFilter, SwallowsWhatWouldDisturbThePlayback)
{
    TpFakeShell fakes;
    TpMacPlaybackEventFilter filter;
    const QPointF at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QKeyEvent xPress(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x");
    QKeyEvent xRelease(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, "x");
    QKeyEvent xOverride(QEvent::ShortcutOverride, Qt::Key_X, Qt::NoModifier, "x");
    QKeyEvent bigT(QEvent::KeyPress, Qt::Key_T, Qt::ShiftModifier, "T");
    QKeyEvent smallT(QEvent::KeyRelease, Qt::Key_T, Qt::NoModifier, "t");
    QKeyEvent tabRelease(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, "\t");
    QKeyEvent returnPress(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    // These two events carry no text. Shift types nothing by itself, so it passes in both
    // directions.
    QKeyEvent shiftAlone(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QKeyEvent shiftLetGo(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QWheelEvent wheel(at, at, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QTabletEvent penDown(QEvent::TabletPress, at, at, QTabletEvent::Stylus, QTabletEvent::Pen, 0.5, 0, 0, 0, 0, 0,
                         Qt::NoModifier, 1, Qt::LeftButton, Qt::LeftButton);
    QTabletEvent penUp(QEvent::TabletRelease, at, at, QTabletEvent::Stylus, QTabletEvent::Pen, 0, 0, 0, 0, 0, 0,
                       Qt::NoModifier, 1, Qt::LeftButton, Qt::NoButton);
    QEvent enter(QEvent::Enter);
    QEvent paint(QEvent::Paint);
    // swallowed is what ignoreEvent() returns, and stops tells whether the playback is stopped. A
    // click or an x is swallowed from its press on but stops the playback only when let go, so
    // each makes one stop call. T in both cases, Tab and Return pass through, as does an event
    // that is no input, such as a paint.
    const struct {
        const char* name;
        QEvent* event;
        bool swallowed, stops;
    } cases[] = {
        {"mouse press", &press, true, false},
        {"mouse move", &move, true, false},
        {"pointer entering", &enter, true, false},
        {"wheel", &wheel, true, false},
        {"pen down", &penDown, true, false},
        {"mouse release", &release, true, true},
        {"pen up", &penUp, true, true},
        {"x pressed", &xPress, true, false},
        {"x as a shortcut", &xOverride, true, false},
        {"x let go", &xRelease, true, true},
        {"T", &bigT, false, false},
        {"t", &smallT, false, false},
        {"Tab", &tabRelease, false, false},
        {"Return", &returnPress, false, false},
        {"Shift alone, no text", &shiftAlone, false, false},
        {"Shift let go, no text", &shiftLetGo, false, false},
        {"paint", &paint, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fakes.log.clear();
        CocoaEvent routed;
        routed.event = c.event;
        EXPECT_EQ(filter.ignoreEvent(&routed), c.swallowed);
        EXPECT_EQ(fakes.log.calls(),
                  c.stops ? Calls{"TpTimelinePanelController::stopPlayback()"} : Calls{});
    }
}

TEST(PlaybackFilter, AMenuActionStopsAndDoesNotRun)
{
    TpFakeShell fakes;
    TpMacPlaybackEventFilter filter;
    CocoaEvent chosen;
    // An action has no press and release to tell apart, so this one event both stops the playback
    // and is swallowed.
    chosen.kind = CocoaEvent::kAction;
    EXPECT_TRUE(filter.ignoreEvent(&chosen));
    EXPECT_EQ(fakes.log.calls(), Calls{"TpTimelinePanelController::stopPlayback()"});
}

} // namespace
