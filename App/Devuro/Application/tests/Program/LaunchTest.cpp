// Start-up and shutdown of the shell object and the application object with
// every port faked: the exact call sequences.
#include <algorithm>

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <sys/stat.h>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpApplication.h"
#include "TpApplicationHandOver.h"
#include "TpCocoaApplication.h"
#include "TpCocoaServer.h"
#include "TpCommandLine.h"
#include "TpPreferences.h"
#include "TpTestHarness.h"
#include "TpUserChannel.h"
#include "TpUserChannelClaim.h"
#include "qoAlertMessage.h"
#include "qoPathText.h"
#include "qoVEKClient.h"

namespace {

using Calls = std::vector<std::string>;

// The crash reporter, as the call log sees it.
class LoggedCrashReporter : public qoVEK::VEKClient
{
public:
    // The log belongs to the TpFakeShell and is only referred to here. The shell object, which
    // calls finalize() at its end, therefore has to go before the fakes do.
    explicit LoggedCrashReporter(TpCallLog& log) : m_log(log) {}
    void initialize(std::unique_ptr<qoVEK::IVEKInfo>, CleanupCallback cleanup) override
    {
        // The callback is compared by its address. A different one logs another text and so breaks
        // the comparison with kShellSetUp.
        m_log.add(cleanup == &FakeOnCanvasPort::fakeCrashCleanup ? "VEKClient::initialize(TpMacVEKInfo, cleanup)"
                                                                 : "VEKClient::initialize(TpMacVEKInfo, other)");
    }
    void finalize() override { m_log.add("VEKClient::finalize()"); }

private:
    TpCallLog& m_log;
};

// Lets a test set up the fakes first and then build the shell object through shell(). What each
// phase did is read from the call log, usually with takeCalls(), so that the next phase starts
// with an empty one.
class Launch : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        TpApplication::resetForTesting();
        // The harness is one object for the whole process. It is put back to its defaults here and
        // in TearDown(), or a recording set by one test would be replayed by the next launch.
        TpTestHarness::instance() = TpTestHarness();
        m_shell = std::make_unique<TpFakeShell>();
        m_reporter = std::make_unique<LoggedCrashReporter>(m_shell->log);
        // A new document is shown as the window controller shows one.
        m_shell->actions.m_perform = [this](const TpActionDescriptor& action) {
            // m_made is null until a window controller has been created. m_newFlipbook is read
            // when the action runs, not when this function is installed.
            if (action.className == "TpFileNewAction" && m_shell->windowController.m_made)
                m_shell->windowController.m_made->showNewDocument(m_newFlipbook);
        };
    }
    void TearDown() override
    {
        // Destroying the shell object runs the shutdown, which calls the ports, so it goes before
        // the fakes. Tests with several cases call TearDown() and SetUp() themselves between them.
        // That works without a shell object too, because resetting an empty pointer does nothing.
        m_app.reset();
        m_shell.reset();
        TpApplication::resetForTesting();
        TpTestHarness::instance() = TpTestHarness();
        ShellFolders::TearDown();
    }

    // Builds the shell object on the first call and returns the same one afterwards. The claim is
    // read at that moment, so a test has to set m_channelClaim before it first calls this.
    TpCocoaApplication& shell()
    {
        if (!m_app) {
            TpCocoaApplication::Services services;
            services.crashReporter = m_reporter.get();
            services.logWriter = &m_logCapture;
            services.now = [this] { return m_now; };
            services.channelName = "Launch-Test";
            services.channelClaim = m_channelClaim;
            m_app = std::make_unique<TpCocoaApplication>(services);
        }
        return *m_app;
    }
    Calls calls() const { return m_shell->log.calls(); }
    Calls takeCalls()
    {
        // Copied before the log is cleared, since clearing empties the list that calls() gives.
        Calls taken = m_shell->log.calls();
        m_shell->log.clear();
        return taken;
    }

    std::unique_ptr<TpFakeShell> m_shell;
    std::unique_ptr<LoggedCrashReporter> m_reporter;
    LogCapture m_logCapture;
    // A fixed time, so that the age of a capture comes out exact to the second and does not depend
    // on how fast the test runs.
    QDateTime m_now = QDateTime::fromSecsSinceEpoch(1700000000, Qt::UTC);
    std::unique_ptr<TpCocoaApplication> m_app;
    bool m_newFlipbook = false;
    const TpUserChannelClaim* m_channelClaim = nullptr;
};

// Answers every alert with the button of that title and counts them.
class AnswerAlerts : public qoAlertMessage::Presenter
{
public:
    // Installs itself and keeps the presenter it replaces, which the destructor puts back. The
    // answers therefore last for the scope of the object, and objects in nested scopes undo
    // themselves in the right order.
    explicit AnswerAlerts(qoAlertMessage::Button answer) : m_answer(answer), m_previous(qoAlertMessage::setPresenter(this)) {}
    ~AnswerAlerts() override { qoAlertMessage::setPresenter(m_previous); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        texts.push_back(qoOS::toUTF8(alert.messageText));
        // An alert is answered with the position of a button, not its kind. For buttons {OK,
        // Cancel} and the answer Cancel, the result is 1.
        for (size_t i = 0; i < alert.buttons.size(); ++i)
            if (alert.buttons[i] == m_answer)
                return int(i);
        // Without a button of that kind, the first one is the answer.
        return 0;
    }
    std::vector<std::string> texts;

private:
    qoAlertMessage::Button m_answer;
    qoAlertMessage::Presenter* m_previous;
};

// A function rather than a constant, because the folder belongs to the running test.
Calls preferencesLoaded(const std::string& folder)
{
    return {"TpZaveduMMIO::read(TpZaveduMMData::sZaveduMMPresetMap())",
            "TpBrushManager::load(\"" + folder + "\")",
            "qoTavixPresetIO::read(qoTavixPreset::sTavixPresetMap())",
            "TpColorPresetIO::read(TpColorPresets::theOne())",
            "TpQEditorColorPresetIO::read(TpQEditorColorPresets::theOne())"};
}

// The first phase of a launch, before any preference is read. The lists from here on are compared
// call by call, so a step added to start-up or moved within it has to be changed here too.
const Calls kShellSetUp = {
    "VEKClient::initialize(TpMacVEKInfo, cleanup)",
    "PntCallBackInitialize()",
    "PaintCore.InitPaintManager()",
    "PaintColor::SetColorSwizle(false)",
    "PaintCore.SetCanvasLimits(30000, 67108864)",
    "PaintCore.SetAnimFrameMaxCount(1000)",
    "SetupPntUndoList(TpPaintCoreCommand::addUndoOperCallback)",
    "qoCocoaMarkCallbacks::setImageBlenderCallBack(ImageBlender)",
    "TpQApplication::loadStyleSheet()",
    "TpCocoaTabletManager::startup()",
};

const Calls kNewDocument = {"TpDevuroToolManager::exitProblemModes(true)",
                            "qoPlaybackManager::addAction(TpFileNewAction(false, false))",
                            "TpDevuroWindowController::updateWindowMenu()", "TpMixpanel::fileEvent(1, 0, 0, 0, 0)"};

// What follows once a document is there. Its first entry, TpColorPad::init(), also serves other
// tests as the sign that start-up got this far.
const Calls kAfterTheFirstDocument = {
    "TpColorPad::init()",
    "TpBrushResizePad::init()",
    "TpModelessDialogManager::restoreStatesAtStartup()",
    "TpMultiTouchMgr::connectDevices()",
    "TpMixpanel::initialize()",
    "TpAnalyticsAlertController::setNeedPopup(false)",
    "TpAutoUpdate::showInstallNotifictionIfNecessary()",
    "TpAutoUpdate::startCheckUpdateIfNecessary()",
};

// launch() itself does not send these. They wait for the first turn of the event loop, or for the
// end if that comes sooner.
const Calls kLaunchEvents = {"TpMixpanel::appEvent(0)", "TpMixpanel::preferencesEvent()"};

// Four of the five things that preferencesLoaded() reads are written back; nothing is written
// through TpZaveduMMIO.
Calls storedPreferences(const std::string& folder)
{
    return {"TpBrushManager::store(\"" + folder + "\")",
            "qoTavixPresetIO::write(qoTavixPreset::sTavixPresetMap(), false, 0)",
            "TpColorPresetIO::write(TpColorPresets::theOne())",
            "TpQEditorColorPresetIO::write(TpQEditorColorPresets::theOne())"};
}

Calls join(std::initializer_list<Calls> parts)
{
    Calls all;
    for (const Calls& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The calls from the first that starts with the text on.
Calls from(const Calls& calls, const std::string& first)
{
    for (size_t i = 0; i < calls.size(); ++i)
        if (calls[i].rfind(first, 0) == 0)
            return Calls(calls.begin() + long(i), calls.end());
    // No match gives an empty list, so a caller checks the result before it uses entries by their
    // position.
    return {};
}

Calls analyticsCalls(const Calls& calls)
{
    Calls found;
    std::copy_if(calls.begin(), calls.end(), std::back_inserter(found),
                 [](const std::string& call) { return call.rfind("TpMixpanel::", 0) == 0; });
    return found;
}

// Compares the whole text of a call, arguments included, where from() looks only at its beginning.
bool has(const Calls& calls, const std::string& call)
{
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

TEST_F(Launch, StartsAndEndsInOrder)
{
    ASSERT_TRUE(shell().launch());
    EXPECT_EQ(shell().exitStatus(), 0);
    const Calls expected = join({kShellSetUp, preferencesLoaded(prefFolder()),
                                 {"TpBrushManager::addCustomBrushesToMM()", "TpMM::TpMM()",
                                  "TpDevuroWindowController::create()", "TpDevuroWindowController::init()",
                                  "TpAutoSaveRestoreManager::initialize(0)"},
                                 kNewDocument, kAfterTheFirstDocument});
    // Takes the calls out of the log, so that the analytics events and the shutdown below are
    // compared separately.
    EXPECT_EQ(takeCalls(), expected);
    ASSERT_NE(TpApplication::theOne(), nullptr);
    EXPECT_TRUE(TpApplication::theOne()->isStarted());
    // The launch's analytics events come with the loop's first turn, once.
    QCoreApplication::processEvents();
    // The second turn would show the events again if they were not sent just once.
    QCoreApplication::processEvents();
    EXPECT_EQ(analyticsCalls(takeCalls()), kLaunchEvents);

    // Destroying the shell object performs the whole shutdown.
    m_app.reset();
    // The preferences are stored before the windows are closed, and the window controller goes
    // before the paint manager. The crash reporter was the first to start and is the last to end,
    // so it covers all the steps between.
    const Calls ending = join({{"TpMixpanel::appEvent(1)", "TpMultiTouchMgr::disconnectDevices()"},
                               storedPreferences(prefFolder()),
                               {"TpQWindowMgr::closeAll()", "PaintCore.StopTimers()", "delete TpDevuroWindowController",
                                "TpMM::~TpMM()", "PaintCore.ShutdownPaintManager()", "TpAutoUpdate::shutdown(true)",
                                "TpNotificationPaneController::shutdown()", "TpCocoaTabletManager::shutdown()", "VEKClient::finalize()"}});
    EXPECT_EQ(takeCalls(), ending);
    EXPECT_EQ(TpApplication::theOne(), nullptr) << "no second application object after shutdown";
}

// A start that comes while the program quits waits for the program to end
// and then runs, rather than handing its files to a program that opens
// nothing more.
TEST_F(Launch, AStartDuringTheQuitWaitsForTheProgramToEnd)
{
    // The runtime folder has to be accessible to its user alone, hence the mode 0700.
    ASSERT_EQ(mkdir(path("run").c_str(), 0700), 0);
    ScopedEnv runtime("XDG_RUNTIME_DIR", path("run").c_str());
    TpUserChannelClaim claim = TpUserChannelClaim::take("Launch-Test"); // what main holds
    ASSERT_TRUE(claim.isHeld());
    // Set before the first call of shell(), which passes the claim on to the services.
    m_channelClaim = &claim;
    ASSERT_TRUE(shell().launch());
    ASSERT_TRUE(shell().channel()->isListening());

    // From here on the program is quitting, but the claim is still held. That is the state in
    // which a second start has to wait.
    shell().applicationWillTerminate();
    DrivenChannelClock clock;
    // The clock is driven by the test. The claim is still held at the first pause and released at
    // the second, and the next attempt then succeeds. A count of 2 shows both that the start
    // waited and that it stopped waiting once the claim was free.
    clock.onPause = [&](int pause) {
        if (pause == 2)
            claim.release(); // the program has ended
    };
    TpCommandLine line;
    line.m_files = {"/pictures/a.png"};
    const TpApplicationHandOver::Start start = TpApplicationHandOver::toRunningProgram(line, "Launch-Test", clock);
    EXPECT_EQ(start.result, TpApplicationHandOver::kNoneRunning);
    // The new start now holds the claim itself, so it can go on as the running program.
    EXPECT_TRUE(start.claim.isHeld());
    EXPECT_EQ(clock.pauses, 2) << "it waited for the program's end";
}

TEST_F(Launch, AnEndBeforeTheLoopTurnsSendsTheLaunchEventsFirst)
{
    ASSERT_TRUE(shell().launch());
    takeCalls();
    m_app.reset();
    const Calls ending = takeCalls();
    // Stops the test if there are fewer than three calls, since the next line takes the first
    // three by position.
    ASSERT_GE(ending.size(), 3u);
    EXPECT_EQ(Calls(ending.begin(), ending.begin() + 3),
              join({kLaunchEvents, {"TpMixpanel::appEvent(1)"}}));
    // A turn of the loop after the end must find nothing left to send.
    QCoreApplication::processEvents();
    EXPECT_FALSE(has(takeCalls(), "TpMixpanel::appEvent(0)")) << "sent once";
}

TEST_F(Launch, WithoutAMainWindowNothingFurtherIsMade)
{
    // The two ways to have no main window: create() makes none, or it makes one whose init()
    // fails.
    for (bool creates : {false, true}) {
        SCOPED_TRACE(creates ? "init fails" : "none is made");
        // Each case needs a new shell object and an empty log. GoogleTest's own SetUp() has
        // already run once, so that one is taken down first.
        TearDown();
        SetUp();
        m_shell->windowController.m_creates = creates;
        m_shell->windowController.m_inits = false;
        EXPECT_FALSE(shell().launch());
        EXPECT_EQ(shell().exitStatus(), 1);
        Calls expected = {"TpMM::TpMM()", "TpDevuroWindowController::create()"};
        // A controller that was made but could not be initialised is deleted again before TpMM
        // goes.
        if (creates)
            expected.insert(expected.end(), {"TpDevuroWindowController::init()", "delete TpDevuroWindowController"});
        // The list is exact from TpMM on, so it also shows that a failed launch stores no
        // preferences and sends no analytics event.
        expected.insert(expected.end(), {"TpMM::~TpMM()", "TpAutoUpdate::shutdown(true)",
                                         "TpNotificationPaneController::shutdown()",
                                         "TpCocoaTabletManager::shutdown()"});
        EXPECT_EQ(from(takeCalls(), "TpMM::TpMM()"), expected);
        // launch() has already undone its own steps. Only the crash reporter lasts until the shell
        // object itself is destroyed.
        m_app.reset();
        EXPECT_EQ(takeCalls(), Calls{"VEKClient::finalize()"});
    }
}

TEST_F(Launch, AutoSaveIntervalIsAWholeNumber)
{
    const struct {
        const char* value;
        // A text that is not a whole number from its first character to its last counts as 0, like
        // a variable that is not set: 60abc does not become 60. A negative number is passed on as
        // it is.
        int interval;
    } cases[] = {{"-1", -1}, {"60", 60}, {"abc", 0}, {"60abc", 0}, {"", 0}, {" 60", 0}, {nullptr, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        ScopedEnv env("IKZ_AUTOSAVE", c.value);
        m_shell->log.clear();
        TpApplication::initializeAutoSaveRestoreManager();
        EXPECT_EQ(calls(), Calls{"TpAutoSaveRestoreManager::initialize(" + std::to_string(c.interval) + ")"});
    }
}

TEST_F(Launch, CrashRestoreAsksOnlyWithTheMarker)
{
    const char* question =
        "Inkmoor was not shut down correctly last time, do you want to restore your unsaved documents?";
    const struct {
        const char* name;
        bool autoRestore;
        qoAlertMessage::Button answer;
        bool asked, restored;
    } cases[] = {
        {"no marker: restored without a question", true, qoAlertMessage::kCancel, false, true},
        {"marker, OK", false, qoAlertMessage::kOK, true, true},
        {"marker, Cancel: a new document instead", false, qoAlertMessage::kCancel, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_shell->documents.m_restorable = true;
        // This number comes back as the argument of onRestoreFile(2) below.
        m_shell->documents.m_restoreKind = 2;
        m_shell->documents.m_autoRestore = c.autoRestore;
        // Asked for before the launch, so the file is still waiting when start-up decides between
        // restoring and a new document.
        shell().openFiles({L"/pictures/asked-for.tif"});
        AnswerAlerts alerts(c.answer);
        ASSERT_TRUE(shell().launch());
        EXPECT_EQ(alerts.texts, c.asked ? std::vector<std::string>{question} : std::vector<std::string>{});
        const Calls after = from(calls(), "TpAutoSaveRestoreManager::initialize(0)");
        ASSERT_FALSE(after.empty());
        if (c.restored) {
            EXPECT_EQ(after[1], "TpAutoSaveRestoreManager::suspendAutoRestore()");
            EXPECT_EQ(after[2], "TpDevuroWindowController::onRestoreFile(2)");
            EXPECT_FALSE(has(calls(), "qoPlaybackManager::addAction(TpFileNewAction(false, false))"));
            EXPECT_FALSE(has(calls(), "TpDevuroWindowController::onOpenFile(\"/pictures/asked-for.tif\")"))
                << "a file asked for is not opened over restored content";
        } else {
            EXPECT_EQ(after[1], "TpDevuroToolManager::exitProblemModes(true)");
            EXPECT_EQ(after[2], "qoPlaybackManager::addAction(TpFileNewAction(false, false))");
            EXPECT_TRUE(has(calls(), "TpDevuroWindowController::onOpenFile(\"/pictures/asked-for.tif\")"));
        }
    }
    // Without restorable content nothing is asked, whatever the marker.
    TearDown();
    SetUp();
    m_shell->documents.m_autoRestore = false;
    // OK would agree to a restore, so a question asked by mistake would show up in texts.
    AnswerAlerts alerts(qoAlertMessage::kOK);
    ASSERT_TRUE(shell().launch());
    EXPECT_TRUE(alerts.texts.empty());
}

TEST_F(Launch, FilesAskedForOpenAfterTheFirstDocument)
{
    shell().openFiles({L"/pictures/one.tif", L"/pictures/two.png"});
    EXPECT_TRUE(TpApplication::theOne()->openFile(L"/pictures/three.tif")) << "remembered until the window exists";
    ASSERT_TRUE(shell().launch());
    const Calls after = from(calls(), "qoPlaybackManager::addAction(TpFileNewAction(false, false))");
    // The checks below go up to after[9], so at least ten calls are needed.
    ASSERT_GE(after.size(), 10u);
    // The new document takes entries 0 to 2: the action, the window menu and the file event. Each
    // of the three files then takes two entries, 3 to 8, in the order asked for, and the rest of
    // start-up goes on at 9.
    EXPECT_EQ(Calls(after.begin() + 3, after.begin() + 9),
              (Calls{"TpDevuroWindowController::onOpenFile(\"/pictures/one.tif\")",
                     "TpDevuroWindowController::updateWindowMenu()",
                     "TpDevuroWindowController::onOpenFile(\"/pictures/two.png\")",
                     "TpDevuroWindowController::updateWindowMenu()",
                     "TpDevuroWindowController::onOpenFile(\"/pictures/three.tif\")",
                     "TpDevuroWindowController::updateWindowMenu()"}));
    EXPECT_EQ(after[9], "TpColorPad::init()");
    m_shell->log.clear();
    // With the window there, a file is opened during the call instead of being remembered.
    EXPECT_TRUE(TpApplication::theOne()->openFile(L"/pictures/later.tif"));
    EXPECT_EQ(calls(), (Calls{"TpDevuroWindowController::onOpenFile(\"/pictures/later.tif\")",
                              "TpDevuroWindowController::updateWindowMenu()"}));
}

TEST_F(Launch, ARecordingReplaysInsteadOfTheRestOfStartup)
{
    const struct {
        const char* name;
        bool saveImage;
        bool loads;
        // What launch() returns: false means that the program is not to enter its loop. The status
        // then tells a finished replay, 0, from a recording that could not be read, 1.
        bool keepsRunning;
        int status;
    } cases[] = {
        {"no save-image file: the program stays", false, true, true, 0},
        {"a save-image file: the program ends", true, true, false, 0},
        {"a recording that cannot be read ends with a failure", true, false, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        m_shell->canvasView.m_canvasView = true;
        TpTestHarness::instance().setRecordingFile(L"/tests/recording.xml");
        if (c.saveImage)
            TpTestHarness::instance().setSaveImageFile(wide("result.png"));
        m_shell->actions.m_loads = c.loads;
        // Keeps what a replay prints out of the test's own output.
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        EXPECT_EQ(shell().launch(), c.keepsRunning);
        testing::internal::GetCapturedStdout();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(shell().exitStatus(), c.status);
        EXPECT_TRUE(has(calls(), "qoActionIO::loadActionsFromFile(\"/tests/recording.xml\")"));
        EXPECT_FALSE(has(calls(), "TpColorPad::init()")) << "nothing after the replay";
        // When the program is not to stay, launch() has already closed everything by the time it
        // returns.
        EXPECT_EQ(has(calls(), "TpQWindowMgr::closeAll()"), !c.keepsRunning) << "ended at once";
    }
}

// A capture left on the pasteboard, taken that many seconds before the start.
class PendingCapture : public Launch
{
protected:
    void SetUp() override
    {
        Launch::SetUp();
        mkdir(path("run").c_str(), 0700);
        // Set before the shell object exists, as shell() builds it only on first use, so the
        // object finds this folder from the start.
        m_runtime = std::make_unique<ScopedEnv>("XDG_RUNTIME_DIR", path("run").c_str());
    }
    void TearDown() override
    {
        // The shell object ends while its runtime folder is still set. The reset in
        // Launch::TearDown() then finds nothing left to do.
        m_app.reset();
        m_runtime.reset();
        Launch::TearDown();
    }
    void leaveCapture(int secondsBeforeStart)
    {
        // The folder below the runtime folder has the name of the channel, so it must match the
        // channelName that shell() sets.
        const std::string folder = path("run/Launch-Test/capture");
        // mkdir() makes one level at a time. A folder that is already there is left as it is,
        // which matters when the program has been launched before.
        mkdir(path("run/Launch-Test").c_str(), 0700);
        mkdir(folder.c_str(), 0700);
        QImage picture(8, 8, QImage::Format_ARGB32);
        picture.fill(Qt::red);
        // The file name has no extension to tell the format, so it is named here.
        ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/image"), "PNG"));
        QFile text(QString::fromStdString(folder + "/text"));
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        // The age of a capture comes from this text, not from the time of the file. It is UTC in
        // whole seconds.
        text.write(m_now.addSecs(-secondsBeforeStart).toString(Qt::ISODate).toUtf8());
    }
    int opened() const
    {
        const Calls all = calls();
        return int(std::count(all.begin(), all.end(), "TpDevuroWindowController::onOpenTirlo(image)"));
    }

    std::unique_ptr<ScopedEnv> m_runtime;
};

TEST_F(PendingCapture, AnOldCaptureIsAskedAbout)
{
    const struct {
        int age;
        qoAlertMessage::Button answer;
        bool asked;
        int opened;
    } cases[] = {
        {20, qoAlertMessage::kDiscard, false, 1},
        {21, qoAlertMessage::kOpen, true, 1},
        {21, qoAlertMessage::kDiscard, true, 0},
        {3600, qoAlertMessage::kCopyToClipboard, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.age) + " seconds old");
        TearDown();
        SetUp();
        leaveCapture(c.age);
        AnswerAlerts alerts(c.answer);
        ASSERT_TRUE(shell().launch());
        EXPECT_EQ(alerts.texts.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(alerts.texts[0], "There is an unopened screen capture image from Brenvik Inkmoor Tirlo.");
        }
        EXPECT_EQ(opened(), c.opened);
    }
}

TEST_F(PendingCapture, ACaptureWhileRunningOpensWithoutAQuestion)
{
    // Discard would keep the capture closed, so if the question were asked, both checks at the end
    // would fail.
    AnswerAlerts alerts(qoAlertMessage::kDiscard);
    ASSERT_TRUE(shell().launch());
    EXPECT_EQ(opened(), 0) << "nothing waited";
    // An hour old, far beyond the age at which a launch asks, but this time the program is already
    // running.
    leaveCapture(3600);
    // The notice is handed over directly, with a sender whose callback does nothing, so no second
    // process is needed.
    TpCocoaServer sender(*shell().channel(), [](TpCocoaServer&) {});
    shell().onReceivedTirlo(&sender);
    EXPECT_TRUE(alerts.texts.empty());
    EXPECT_EQ(opened(), 1);
}

} // namespace
