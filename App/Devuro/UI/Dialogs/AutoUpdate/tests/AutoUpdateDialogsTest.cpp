// The update dialogs over an engine whose check the test scripts, on a
// clock the test drives: the check's bar and its ends (success, time-out,
// cancel) without ever waiting for the check, the notices' release notes
// and answers, and the download's progress ended by the engine or Cancel.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "TpAutoUpdateDownloadNotifyController.h"
#include "TpAutoUpdateDownloadProgressController.h"
#include "TpAutoUpdateInstallNotifyController.h"
#include "TpAutoUpdateProgressController.h"
#include "TpAutoUpdateTexts.h"
#include "TpCocoaAutoUpdateDownloadNotifyDialog.h"
#include "TpCocoaAutoUpdateDownloadProgressDialog.h"
#include "TpCocoaAutoUpdateInstallNotifyDialog.h"
#include "TpCocoaAutoUpdateProgressDialog.h"
#include "TpFeatureManager.h"
#include "TpFullFeatureKey.h"
#include "TpMacAutoUpdateDownloadNotifyController.h"
#include "TpMacAutoUpdateDownloadProgressController.h"
#include "TpMacAutoUpdateInstallNotifyController.h"
#include "TpMacAutoUpdateProgressController.h"
#include "qoIString.h"

namespace {

using Clock = std::chrono::steady_clock;

// The engine's calls recorded, its check's state set by the test.  A check
// that never finishes is hung: waiting for it would never return.
class ScriptedEngine : public WindowsPort::AutoUpdateClient
{
public:
    bool finished = false;
    bool successful = false;
    // Kept in call order and compared as a whole, so an extra call fails a case just as a missing
    // one does.
    std::vector<std::string> calls;
    // Whether a dialog of the kind was up when the engine was called.
    std::function<bool()> dialogUp = [] { return false; };

    void startCheckUpdate() override { note("startCheckUpdate"); }
    bool finishedCheck() const override { return finished; }
    bool isCheckUpdateSuccessful() const override { return successful; }
    void setCheckUpdateStatus(int status) override { note("status " + std::to_string(status)); }
    void waitCheckUpdateFinished() override
    {
        // Returns at once instead of blocking, so a wait for a hung check shows as a failure and
        // not as a test that never ends.
        note("waitCheckUpdateFinished");
        if (!finished)
            ADD_FAILURE() << "waited for a hung check";
    }
    void onManualDownload() override { note("onManualDownload"); }
    void abandonManualCheck() override { note("abandonManualCheck"); }
    void cancelDownload() override { note("cancelDownload"); }
    void resetWasNotified() override { note("resetWasNotified"); }
    bool startInstall() override
    {
        note("startInstall");
        return true;
    }

private:
    // dialogUp is asked at the moment of the call, so the suffix records whether the engine was
    // reached before or after the window went.
    void note(const std::string& call) { calls.push_back(dialogUp() ? call + " (dialog up)" : call); }
};

class UpdateDialogs : public ::testing::Test
{
protected:
    // The expected window titles come from the product record, so the feature manager has to exist
    // before the first case runs.
    static void SetUpTestSuite() { ASSERT_EQ(TpFeatureManager::create(new TpFullFeatureKey()).code(), 0); }
    void SetUp() override
    {
        // The same instant as m_start, so a dialog opened before any tick begins its count where
        // tickAt() begins.
        m_now = Clock::time_point(std::chrono::hours(1));
        // The lambda reads m_now at each call, so moving that field moves the time the dialog
        // sees.
        TpAutoUpdateProgressController::setClock([this] { return m_now; });
    }
    // The injected clock points into this fixture and must be gone before the fixture is.
    void TearDown() override { TpAutoUpdateProgressController::setClock(nullptr); }

    // Plays script inside the modal run that show starts; a script that
    // leaves a window up fails and ends it.
    static void during(const std::function<void()>& show, const std::function<void()>& script)
    {
        // Queued before show() blocks, the zero timer fires inside the modal run's event loop,
        // when the dialog is already open. Capturing by reference is enough because during()
        // returns only after show() has.
        QTimer::singleShot(0, [&] {
            script();
            // A failed ASSERT in the script leaves only the script, so this still runs and the
            // modal loop cannot hold up the suite.
            if (QWidget* left = QApplication::activeModalWidget()) {
                ADD_FAILURE() << "a dialog is still up";
                static_cast<QDialog*>(left)->done(0);
            }
        });
        show();
    }
    static TpCocoaAutoUpdateProgressDialog& checkDialog()
    {
        // To be called only inside a script, because sm_theOne is null when nothing is shown. A
        // controller of another class makes the reference cast throw.
        return dynamic_cast<TpMacAutoUpdateProgressController&>(*TpAutoUpdateProgressController::sm_theOne).dialog();
    }
    // The check dialog's poll at so many whole seconds after its start.
    void tickAt(double seconds)
    {
        // Counted from m_start and not from the last tick: tickAt(4.9) sets the clock to 4900 ms,
        // which the dialog takes as 4 whole seconds.
        m_now = m_start + std::chrono::milliseconds(int(seconds * 1000));
        // The poll is called by hand, so 40 seconds of a check pass without any real waiting.
        checkDialog().onTimer();
    }
    // Children are found by object name, so the names set in the dialogs are part of what these
    // tests depend on.
    static int bar() { return checkDialog().findChild<QProgressBar*>("m_progress")->value(); }
    static bool checkUp() { return checkDialog().isVisible(); }

    Clock::time_point m_now;
    Clock::time_point m_start = Clock::time_point(std::chrono::hours(1));
    ScriptedEngine m_engine;
};

TEST_F(UpdateDialogs, TheCheckBarFillsOnASquareRootCurveUntilTheTimeOut)
{
    // Worked from sqrt(s / 40) * 40: 1 s gives 6.32 and 4 s gives 12.65. 39 s gives 39.497, just
    // under the half, so the bar is full only at 40; 90 s shows that it stays there.
    const struct
    {
        int seconds, bar;
    } cases[] = {{0, 0}, {1, 6}, {4, 13}, {10, 20}, {20, 28}, {39, 39}, {40, 40}, {90, 40}};
    for (const auto& c : cases)
        EXPECT_EQ(TpAutoUpdateProgressController::progressAt(c.seconds), c.bar) << c.seconds << " s";
}

TEST_F(UpdateDialogs, ASuccessfulCheckStaysUpForFiveSeconds)
{
    // The null window is fine here, as the Mac controllers ignore that argument.
    during([&] { TpAutoUpdateProgressController::showDialog(nullptr, &m_engine); },
           [&] {
               EXPECT_EQ(checkDialog().windowTitle(), "Brenvik Inkmoor") << "the product record's name";
               // Opening the dialog has started the check by itself, before the first tick.
               EXPECT_EQ(m_engine.calls, (std::vector<std::string>{"startCheckUpdate"}));
               tickAt(1);
               // The check succeeds early, so from here on only the minimum showing time keeps the
               // dialog up.
               m_engine.finished = m_engine.successful = true;
               tickAt(4.9);
               EXPECT_TRUE(checkUp()) << "at 4 s";
               EXPECT_EQ(bar(), 13);
               tickAt(5);
               // The dialog can still be asked after it closed: the script runs inside
               // showDialog(), which has not yet destroyed the controller.
               EXPECT_FALSE(checkUp()) << "at 5 s";
           });
    EXPECT_EQ(m_engine.calls, (std::vector<std::string>{"startCheckUpdate"})) << "nothing abandoned, no wait";
    EXPECT_EQ(TpAutoUpdateProgressController::sm_theOne, nullptr) << "only while shown";
}

TEST_F(UpdateDialogs, ACheckWithoutSuccessTimesOutAt40SecondsEvenWhenItHangs)
{
    during([&] { TpAutoUpdateProgressController::showDialog(nullptr, &m_engine); },
           [&] {
               // Neither finished nor successful is ever set in this case, which is how a hung
               // check looks to the controller.
               tickAt(10);
               EXPECT_EQ(bar(), 20);
               tickAt(39.9);
               EXPECT_TRUE(checkUp());
               tickAt(40);
               EXPECT_FALSE(checkUp());
               // The tick that ends the run also brings the bar to its end.
               EXPECT_EQ(bar(), 40);
           });
    // The status is set before the check is abandoned, and no wait appears between or after them.
    EXPECT_EQ(m_engine.calls, (std::vector<std::string>{"startCheckUpdate", "status 2", "abandonManualCheck"}));
}

TEST_F(UpdateDialogs, CancelSetsItsStatusOnceAndClosesOnceTheCheckFinished)
{
    const struct
    {
        const char* name;
        std::function<void()> cancel;
    } cases[] = {
        {"Cancel", [] { checkDialog().findChild<QPushButton*>("m_cancel")->click(); }},
        {"Escape", [] { QTest::keyClick(&checkDialog(), Qt::Key_Escape); }},
        {"the close box", [] { checkDialog().close(); }},
    };
    for (const auto& c : cases) {
        // A fresh engine for each way of cancelling keeps the calls of one case out of the next.
        ScriptedEngine engine;
        during([&] { TpAutoUpdateProgressController::showDialog(nullptr, &engine); },
               [&] {
                   tickAt(2);
                   c.cancel();
                   // The controller's onCancel() would set the status each time it is called, so
                   // this second cancel checks that the dialog passes on only the first.
                   c.cancel();
                   tickAt(3);
                   EXPECT_TRUE(checkUp()) << c.name << ": the check still runs";
                   // Finished but not successful: neither the success nor the time-out can close
                   // the dialog, which leaves the cancelled branch of onTimer().
                   engine.finished = true;
                   tickAt(3.1);
                   EXPECT_FALSE(checkUp()) << c.name;
               });
        EXPECT_EQ(engine.calls, (std::vector<std::string>{"startCheckUpdate", "status 1"})) << c.name;
    }
}

TEST_F(UpdateDialogs, TheNoticesShowTheReleaseNotesLineByLineAndAsPlainText)
{
    // Each row gives the same notes with and without their first line. "only" has no second line,
    // so the install text is empty; "@b" has an empty first line, so both texts come out alike.
    const struct
    {
        const char* notes;
        const wchar_t* download;
        const wchar_t* install;
    } cases[] = {
        {"a@b@c", L"a\r\u2022b\r\u2022c", L"\r\u2022b\r\u2022c"},
        {"", L"", L""},
        {"only", L"only", L""},
        {"@b", L"\r\u2022b", L"\r\u2022b"},
    };
    for (const auto& c : cases) {
        const qoString::IString notes(c.notes, qoString::UTF8);
        EXPECT_EQ(std::wstring(TpAutoUpdateTexts::releaseNoteText(notes, true).asWChar()), c.download) << c.notes;
        EXPECT_EQ(std::wstring(TpAutoUpdateTexts::releaseNoteText(notes, false).asWChar()), c.install) << c.notes;
    }

    // The tags in the prompt and the notes must show up as typed; a label that read them as rich
    // text would hide them.
    const qoString::IString prompt(L"A newer version of <b>Inkmoor</b> 9 is available.");
    const qoString::IString notes(L"First@<i>Faster</i>@Fewer bugs");
    const auto shows = [](QDialog& dialog, const QString& notesShown) {
        auto* promptLabel = dialog.findChild<QLabel*>("m_prompt");
        auto* notesLabel = dialog.findChild<QLabel*>("m_releaseNote");
        EXPECT_EQ(dialog.windowTitle(), "Brenvik Inkmoor");
        EXPECT_EQ(promptLabel->text(), "A newer version of <b>Inkmoor</b> 9 is available.");
        EXPECT_EQ(notesLabel->text(), notesShown);
        EXPECT_EQ(promptLabel->textFormat(), Qt::PlainText);
        EXPECT_EQ(notesLabel->textFormat(), Qt::PlainText);
        // Ends the run directly, past the controller, since this case is about the texts and not
        // the answers.
        dialog.done(0);
    };
    during([&] { TpAutoUpdateDownloadNotifyController::showDialog(nullptr, nullptr, prompt, notes); },
           [&] {
               // releaseNoteText() breaks lines with "\r", yet the label is expected to hold "\n",
               // so the dialog has to convert them.
               shows(dynamic_cast<TpMacAutoUpdateDownloadNotifyController&>(
                         *TpAutoUpdateDownloadNotifyController::sm_theOne)
                         .dialog(),
                     QString::fromWCharArray(L"First\n\u2022<i>Faster</i>\n\u2022Fewer bugs"));
           });
    during([&] { TpAutoUpdateInstallNotifyController::showDialog(nullptr, nullptr, prompt, notes); },
           [&] {
               // Only the first line is dropped, not the break before the second, so the install
               // text opens with an empty line.
               shows(dynamic_cast<TpMacAutoUpdateInstallNotifyController&>(
                         *TpAutoUpdateInstallNotifyController::sm_theOne)
                         .dialog(),
                     QString::fromWCharArray(L"\n\u2022<i>Faster</i>\n\u2022Fewer bugs"));
           });
}

TEST_F(UpdateDialogs, EachNoticesAnswerReachesTheEngine)
{
    const auto downloadNotice = [] {
        auto* shown = TpAutoUpdateDownloadNotifyController::sm_theOne;
        // Gives null when no notice is up, so the case fails at the ASSERT below instead of
        // dereferencing a null controller.
        return shown ? &dynamic_cast<TpMacAutoUpdateDownloadNotifyController&>(*shown).dialog() : nullptr;
    };
    const auto installNotice = [] {
        auto* shown = TpAutoUpdateInstallNotifyController::sm_theOne;
        return shown ? &dynamic_cast<TpMacAutoUpdateInstallNotifyController&>(*shown).dialog() : nullptr;
    };
    const auto click = [](QDialog* dialog, const char* outlet) {
        dialog->findChild<QPushButton*>(outlet)->click();
    };
    // The "(dialog up)" suffix fixes the order. Download and Install Now reach the engine after
    // the window has gone, Not Now and Remind Me Later while it is still there. Escape on the
    // download notice counts as Not Now, the close box of the install notice as Remind Me Later,
    // and Skip This Version calls nothing.
    const struct
    {
        const char* name;
        bool download; // the download notice, else the install notice
        std::function<void(QDialog*)> answer;
        std::vector<std::string> calls;
    } cases[] = {
        {"Download", true, [&](QDialog* d) { click(d, "m_download"); }, {"onManualDownload"}},
        {"Not Now", true, [&](QDialog* d) { click(d, "m_notNow"); }, {"abandonManualCheck (dialog up)"}},
        {"Escape on the download notice", true, [](QDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
         {"abandonManualCheck (dialog up)"}},
        {"Install Now", false, [&](QDialog* d) { click(d, "m_installNow"); }, {"startInstall"}},
        {"Remind Me Later", false, [&](QDialog* d) { click(d, "m_remindLater"); }, {"resetWasNotified (dialog up)"}},
        {"Skip This Version", false, [&](QDialog* d) { click(d, "m_SkipThisVersion"); }, {}},
        {"the close box of the install notice", false, [](QDialog* d) { d->close(); },
         {"resetWasNotified (dialog up)"}},
    };
    for (const auto& c : cases) {
        ScriptedEngine engine;
        // Lives outside the script because dialogUp reads it whenever the engine is called. It
        // points to a live window only until showDialog() returns, and the answers make their
        // calls before that.
        QDialog* dialog = nullptr;
        engine.dialogUp = [&] { return dialog && dialog->isVisible(); };
        const qoString::IString prompt(L"prompt"), notes(L"a@b");
        during(
            [&] {
                if (c.download)
                    TpAutoUpdateDownloadNotifyController::showDialog(nullptr, &engine, prompt, notes);
                else
                    TpAutoUpdateInstallNotifyController::showDialog(nullptr, &engine, prompt, notes);
            },
            [&] {
                // The cast gives both arms of the conditional a common type, as the two notices
                // are different classes.
                dialog = c.download ? static_cast<QDialog*>(downloadNotice()) : installNotice();
                ASSERT_NE(dialog, nullptr) << c.name;
                c.answer(dialog);
                EXPECT_FALSE(dialog->isVisible()) << c.name;
            });
        EXPECT_EQ(engine.calls, c.calls) << c.name;
    }
}

TEST_F(UpdateDialogs, LearnMoreLeavesTheDownloadNoticeOpen)
{
    during([&] { TpAutoUpdateDownloadNotifyController::showDialog(nullptr, &m_engine, {}, {}); },
           [&] {
               auto& dialog =
                   dynamic_cast<TpMacAutoUpdateDownloadNotifyController&>(*TpAutoUpdateDownloadNotifyController::sm_theOne)
                       .dialog();
               dialog.findChild<QPushButton*>("m_learnMore")->click();
               EXPECT_TRUE(dialog.isVisible());
               // Ends the run that Learn More left open.
               dialog.findChild<QPushButton*>("m_notNow")->click();
           });
    // Learn More makes no engine call. The suffix is absent although the notice was still up,
    // because this engine keeps the default dialogUp, which answers false.
    EXPECT_EQ(m_engine.calls, (std::vector<std::string>{"abandonManualCheck"}));
}

TEST_F(UpdateDialogs, TheDownloadProgressEndsByTheEngineOrByCancel)
{
    TpAutoUpdateDownloadProgressController* progress = TpAutoUpdateDownloadProgressController::theOne();
    // Asked anew each time, since every showing makes its own dialog and leaves null behind.
    const auto dialog = [progress] {
        return dynamic_cast<TpMacAutoUpdateDownloadProgressController*>(progress)->dialog();
    };
    progress->onClose(); // not shown: nothing to end
    EXPECT_EQ(dialog(), nullptr);

    during([&] { progress->showDialog(nullptr, &m_engine); },
           [&] {
               ASSERT_NE(dialog(), nullptr);
               EXPECT_TRUE(dialog()->isVisible());
               // Stands in for the engine's word that the download has ended; nothing may be
               // called back, so the list stays empty.
               progress->onClose();
           });
    EXPECT_TRUE(m_engine.calls.empty());

    for (const char* how : {"Cancel", "Escape"}) {
        ScriptedEngine engine;
        during([&] { progress->showDialog(nullptr, &engine); },
               [&] {
                   // Wrapped in a std::string to compare the text, as == on two char pointers
                   // would compare addresses.
                   if (std::string(how) == "Cancel")
                       dialog()->findChild<QPushButton*>("m_cancel")->click();
                   else
                       QTest::keyClick(dialog(), Qt::Key_Escape);
               });
        // A single entry: onCancel() closes the window through exitModal(), and that closing must
        // not be reported as a second cancel.
        EXPECT_EQ(engine.calls, (std::vector<std::string>{"cancelDownload"})) << how;
    }
    EXPECT_EQ(TpAutoUpdateDownloadProgressController::theOne(), progress) << "one for the process";
}

} // namespace
