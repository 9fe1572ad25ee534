// The update manager over temporary user folders, the loopback server and
// the shell's fakes: the automatic and the manual cycle, verification and
// interrupted downloads, hostile feed values, the states across checks,
// start-up with its clock, installation, and shutdown.

#include <chrono>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include <QProcess>
#include <gtest/gtest.h>

#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "TpDevuroInstall.h"
#include "TpLoopbackServer.h"
#include "TpMacAutoUpdate.h"
#include "TpNetworkSettings.h"
#include "TpOEMConfig.h"
#include "TpPreferences.h"
#include "UpdateTestSupport.h"
#include "UpdateTestZip.h"
#include "qoAlertMessage.h"
#include "qoUserPreferenceTypes.h"

namespace {

// Drives the update manager over a loopback TLS server and checks what it leaves behind:
// preferences, files, requests, alerts and calls on the shell's fakes. The fixture swaps the
// process-wide network settings, alert presenter and clock for its own and puts them back in
// TearDown. A typical test seeds a stored build with pending(), publishes a feed with serve(),
// makes a manager with restart() and pumps the event loop with settle(). One state number runs
// through it all: 0 is nothing known, 1 a newer build known, 2 its package downloaded, 3 unpacked.
const char* const kFeedPath = "/ikz_desktop_update.xml";

// Answers every alert with the button at m_answer and keeps what it saw.
class RecordingPresenter : public qoAlertMessage::Presenter
{
public:
    int present(const qoAlertMessage::Alert& alert) override
    {
        // Kept by value, so a test can examine the texts and buttons long after the manager's
        // alert call has returned.
        seen.push_back(alert);
        return m_answer;
    }
    std::vector<qoAlertMessage::Alert> seen;
    // A button index. 0 is the first button, which in the download-failure alert is
    // kManuallyDownload, so the default answer there leads to the browser.
    int m_answer = 0;
};

// Starts nothing; records the installer it was given in the call log.
class RecordingLauncher : public TpDevuroInstall::Launcher
{
public:
    explicit RecordingLauncher(TpCallLog& log) : m_log(log) {}
    bool isAvailable() const override { return true; }
    // Writes to the same log as the shell's fakes, so one list shows whether the launch came
    // before or after the calls on the window.
    bool launch(const qoString::IString& installer) override
    {
        m_log.add("launch(" + utf8Text(installer) + ")");
        return true;
    }

private:
    // Held by reference: the log has to outlive the launcher.
    TpCallLog& m_log;
};

// One offered build as serve() publishes it. The tests fill it by position, so the order of the
// fields is part of its use; an empty package or address is replaced by a default, while an empty
// hash goes into the feed as it is.
struct Build
{
    std::string version = "8.2.0.527";
    std::string display = "8.2.0.527";
    std::string package; // the zip the server hands out
    std::string hash;    // as the feed writes it; "auto": the package's MD5
    std::string address; // the package's path on the TLS listener, or a whole address
};

// Fixture for all the update tests. Each test gets its own server, shell fakes, clock value and
// preferences, while the singletons it alters are shared by the whole process and must be handed
// back.
class UpdateManager : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        // A full copy, taken before the first change below; without it the short intervals and
        // this server's address would carry over into later tests.
        m_saved = TpNetworkSettings::theOne();
        TpNetworkSettings& settings = TpNetworkSettings::theOne();
        settings.m_caBundle = m_server.caBundle();
        settings.m_fetchTimeout = settings.m_redirectTimeout = 20;
        // Short enough for several attempts within the one-second dialog of the retry test, whose
        // upper bound of 12 connections depends on this value.
        settings.m_updateRetryInterval = 0.1;
        // 2 GiB, or 2147483648. The cast makes the shift 64 bits wide; in a 32-bit int the result
        // would overflow.
        settings.m_updatePackageCap = int64_t(2) << 30;
        settings.m_updateFeedAddress = m_server.url(kFeedPath, TpLoopbackServer::kTLS);
        m_previousPresenter = qoAlertMessage::setPresenter(&m_alerts);
        // Reads m_now at every call, so a test moves time by assigning the member. The lambda
        // holds this, which is why TearDown has to take the clock out again.
        TpAutoUpdate::setClock([this] { return m_now; });
        // A fake xdg-open that records its arguments, which lets a test see which page would have
        // been opened.
        m_browser = std::make_unique<StandInProgram>(path("bin"), "xdg-open", 0);
    }
    void TearDown() override
    {
        // The manager goes first, while the launcher, clock, presenter and settings it worked with
        // are still in place. Restoring those before it has ended would let its last steps meet
        // the real ones.
        m_manager.reset();
        TpDevuroInstall::setLauncher(nullptr);
        TpAutoUpdate::setClock(nullptr);
        qoAlertMessage::setPresenter(m_previousPresenter);
        TpNetworkSettings::theOne() = m_saved;
        m_browser.reset();
        ShellFolders::TearDown();
    }

    // The preferences, live.
    static int& state() { return *qoUserPreferenceInt::sCreate(L"AutoUpdateState", 0, 1); }
    // False means the stored build has still to be announced at start-up; the automatic cycle
    // leaves it so after unpacking. The default is true, as with no build there is nothing to
    // announce.
    static bool& notified() { return *qoUserPreferenceBool::sCreate(L"AutoUpdateNotified", true, 1); }
    // The day from which start-up counts before it repeats an offer. The default lies years before
    // the test clock.
    static qoTimeOfDay& lastCheckDay()
    {
        return *qoUserPreferenceDate::sCreate(L"AutoUpdateLastCheckDay", qoTimeOfDay(2012, 1, 1), 1);
    }
    // Returns a reference, so the same helper plants a value before a run and reads what the
    // manager stored after it.
    static qoString::IString& pref(const wchar_t* name)
    {
        return *qoUserPreferenceString::sCreate(name, qoString::IString(), 1);
    }
    static std::string text(const wchar_t* name) { return utf8Text(pref(name)); }

    // Absolute path below the shared folder; with no argument, the folder itself without a
    // trailing slash. Tests that call exists() name the same place relative to the temporary root
    // instead.
    std::string shared(const std::string& relative = "") const
    {
        return relative.empty() ? sharedFolder() : sharedFolder() + "/" + relative;
    }

    // A package holding an installer item and a text.
    static std::string installerPackage()
    {
        // The installer item is a directory: its name ends in a slash and its mode 040755 is the
        // directory type with permissions 0755. The payload inside shows that nested entries are
        // unpacked too.
        return makeTestZip({{"Inkmoor.pkg/", "", 040755}, {"Inkmoor.pkg/payload", "bits"}, {"readme.txt", "hi"}});
    }

    // The feed offering build, and its package served.
    void serve(Build build)
    {
        // The defaults are filled into the by-value copy, and in this order: the digest needs the
        // final package, and the feed needs the final address.
        if (build.package.empty())
            build.package = installerPackage();
        // Any other text is published unchanged, which is how tests offer a wrong, upper-case or
        // empty digest.
        if (build.hash == "auto")
            build.hash = md5Hex(build.package);
        if (build.address.empty())
            build.address = "/builds/Inkmoor-" + build.version + ".zip";
        // A path is served here and turned into a whole TLS address. An address that does not
        // start with a slash goes into the feed untouched, and then no package is routed.
        if (build.address[0] == '/') {
            m_server.route(build.address, TpLoopbackServer::page(200, "application/zip", build.package));
            build.address = m_server.url(build.address, TpLoopbackServer::kTLS);
        }
        // Kept because the browser must later be given exactly this address.
        m_packageAddress = build.address;
        // The values are pasted in without XML escaping, so a build must not contain quotes,
        // ampersands or angle brackets. The two releaseNote attributes reappear in
        // ReleaseNote.xml, and the English one in the install offer.
        m_server.route(kFeedPath,
                       TpLoopbackServer::page(200, "text/xml",
                                              "<?xml version=\"1.0\"?><update><version product=\"Inkmoor\">"
                                              "<linux_x64 value=\"" + build.version + "\" display=\"" +
                                                  build.display + "\"><downloadPageURL value=\"" + build.address +
                                                  "\"/><fileHash value=\"" + build.hash +
                                                  "\"/><releaseNote en=\"English\" ja=\"Japanese\"/>"
                                                  "</linux_x64></version></update>"));
    }

    // A build downloaded and unpacked in an earlier run.
    void pending(const std::string& version, int pendingState = 3)
    {
        std::system(("mkdir -p '" + shared(version) + "'").c_str());
        writeBytes(shared(version + "/Inkmoor-" + version + ".zip"), installerPackage());
        // Only an unpacked build has the installer folder beside its zip. With state 2 the zip
        // stands alone, so an installation has to extract it first.
        if (pendingState == 3) {
            std::system(("mkdir -p '" + shared(version + "/Inkmoor.pkg") + "'").c_str());
            writeBytes(shared(version + "/Inkmoor.pkg/payload"), "bits");
        }
        state() = pendingState;
        // As if the user had already seen the offer. A test that wants it shown at start-up sets
        // this to false after calling pending().
        notified() = true;
        pref(L"AutoUpdateNewerVersion") = wideText(version);
        pref(L"AutoUpdateNewerVersionDisplay") = wideText(version);
        // The .invalid domain never resolves, so nothing can be downloaded from here; the address
        // matters only as what the browser is given.
        pref(L"AutoUpdateDownloadPageURL") = wideText("https://example.invalid/builds/Inkmoor-" + version + ".zip");
        pref(L"AutoUpdateDownloadBuildPath") = wideText(shared(version + "/Inkmoor-" + version + ".zip"));
        // Starts the day count at zero for the present m_now, so a test that moves the clock has
        // to do so after this call.
        lastCheckDay() = m_now;
    }

    // Builds the manager on first use, not in SetUp, so that a test can arrange preferences,
    // settings and OEM files before the constructor runs.
    TpAutoUpdate& manager()
    {
        if (!m_manager)
            m_manager = std::make_unique<TpMacAutoUpdate>();
        return *m_manager;
    }
    // A new manager, as at the next start of the program (the preferences
    // stay as the last one left them).
    TpAutoUpdate& restart()
    {
        // Without the reset manager() would hand back the old object. It also ends the old manager
        // before the new one starts, so the two never share the preferences.
        m_manager.reset();
        return manager();
    }

    // Runs the event loop until the manager has no task left.
    bool settle()
    {
        // Needs an existing manager, as it reads m_manager directly. False means it was still busy
        // after 30 seconds.
        return runEventLoopUntil([this] { return !m_manager->isBusy(); }, 30000);
    }

    // The stand-in browser wrote its arguments (the record is made before it
    // is written, so its lines are what counts).
    bool browserOpened()
    {
        // The browser is a separate process, so its record can appear some time after the manager
        // has finished; reading it without this wait would be a race.
        return runEventLoopUntil([this] { return !m_browser->arguments().empty(); }, 30000);
    }

    // The requests in the server's order, written like "tls GET /ikz_desktop_update.xml", so that
    // the listener, method and path are compared at once.
    std::vector<std::string> targets() const
    {
        std::vector<std::string> out;
        for (const TpLoopbackServer::Request& request : m_server.requests())
            out.push_back((request.tls ? "tls " : "plain ") + request.method + " " + request.target);
        return out;
    }
    // Each alert as "message / informative text", in the order shown. An empty list means the user
    // was told nothing.
    std::vector<std::string> alertTitles() const
    {
        std::vector<std::string> out;
        for (const qoAlertMessage::Alert& alert : m_alerts.seen)
            out.push_back(utf8Text(alert.messageText) + " / " + utf8Text(alert.informativeText));
        return out;
    }

    TpLoopbackServer m_server;
    TpFakeShell m_shell;
    RecordingPresenter m_alerts;
    std::unique_ptr<StandInProgram> m_browser;
    qoTimeOfDay m_now{2026, 12, 28, 12, 0, 0};
    // The whole address of the package last published by serve().
    std::string m_packageAddress;
    // Declared after the server and the shell, so it would be destroyed before them even without
    // the reset in TearDown.
    std::unique_ptr<TpAutoUpdate> m_manager;

private:
    TpNetworkSettings m_saved;
    qoAlertMessage::Presenter* m_previousPresenter = nullptr;
};

// Evaluates an expression with the external xmllint program, so the stored files are judged by a
// parser other than the shell's. The arguments go to the process one by one, so the quotes in an
// expression need no escaping. A failed start or an empty match both give an empty string, hence
// the callers compare with non-empty values.
std::string xpath(const std::string& file, const std::string& expression)
{
    QProcess xmllint;
    xmllint.start(QStringLiteral("xmllint"),
                  {QStringLiteral("--xpath"), QString::fromStdString(expression), QString::fromStdString(file)});
    xmllint.waitForFinished(30000);
    std::string out = xmllint.readAllStandardOutput().toStdString();
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

TEST_F(UpdateManager, AutomaticCycleDownloadsVerifiesAndUnpacks)
{
    serve({"8.2.0.527", "8.2.0.527", "", "auto", ""});
    manager().startCheckUpdateIfNecessary();
    std::vector<int> states;
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            // Records each change of state once, sampled whenever the loop asks. The sample is
            // taken before the busy check, so the final state is caught as well; a step skipped or
            // taken backwards would alter the list.
            if (states.empty() || states.back() != state())
                states.push_back(state());
            return !m_manager->isBusy();
        },
        30000));
    EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3}));

    const std::vector<std::string> log = targets();
    // A fatal check, since front() and back() on an empty list would be undefined.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log.front(), "tls GET /ikz_desktop_update.xml");
    EXPECT_EQ(log.back(), "tls GET /builds/Inkmoor-8.2.0.527.zip");
    // rfind with position 0 is a prefix test: not one request may use the plain listener.
    for (const std::string& request : log)
        EXPECT_EQ(request.rfind("tls GET ", 0), 0u) << request;

    EXPECT_EQ(text(L"AutoUpdateNewerVersion"), "8.2.0.527");
    EXPECT_FALSE(notified());
    // Compared as Julian days, so the time of day plays no part.
    EXPECT_EQ(lastCheckDay().asJulian(), m_now.asJulian());
    // The stored path names the zip, not the unpacked folder beside it.
    EXPECT_EQ(text(L"AutoUpdateDownloadBuildPath"), shared("8.2.0.527/Inkmoor-8.2.0.527.zip"));
    EXPECT_EQ(readBytes(shared("8.2.0.527/Inkmoor.pkg/payload")), "bits");
    EXPECT_EQ(readBytes(shared("8.2.0.527/readme.txt")), "hi");

    // The stored preferences, as an outside reader sees them.
    TpPreferences preferences;
    // Writes the live values out to userPreferences.xml; the checks that follow read that file.
    preferences.storeUserPreferences();
    const std::string file = shared("userPreferences.xml");
    EXPECT_EQ(xpath(file, "string(//*[@name='AutoUpdateState']/@value)"), "3");
    EXPECT_EQ(xpath(file, "string(//*[@name='AutoUpdateNewerVersion']/@value)"), "8.2.0.527");
    EXPECT_EQ(xpath(file, "string(//*[@name='AutoUpdateNotified']/@value)"), "false");
    EXPECT_EQ(xpath(file, "string(//*[@name='AutoUpdateDownloadBuildPath']/@value)"),
              shared("8.2.0.527/Inkmoor-8.2.0.527.zip"));
    // The first ten characters are the date; what follows in the value is left out of the
    // comparison.
    EXPECT_EQ(xpath(file, "substring(//*[@name='AutoUpdateLastCheckDay']/@value, 1, 10)"), "2026-12-28");

    const std::string notes = shared("8.2.0.527/ReleaseNote.xml");
    // The notes are carried by attributes alone, one for each language, so the root has no child
    // nodes, not even white space.
    EXPECT_EQ(xpath(notes, "count(/ReleaseNote/node())"), "0");
    EXPECT_EQ(xpath(notes, "concat(name(/ReleaseNote/@*[1]), ' ', name(/ReleaseNote/@*[2]))"), "en ja");
    EXPECT_EQ(xpath(notes, "string(/ReleaseNote/@ja)"), "Japanese");

    // The streamed front() is evaluated only when the check fails, and then the list has an entry.
    // An automatic cycle that succeeds shows neither a window nor an alert.
    EXPECT_TRUE(m_shell.log.calls().empty()) << m_shell.log.calls().front();
    EXPECT_TRUE(m_alerts.seen.empty());
}

TEST_F(UpdateManager, FailedVerificationsAndDownloadsRestoreThePendingBuild)
{
    const std::string package = installerPackage();
    std::string changed = package;
    // Flips one bit in the middle. The size stays the same, so only the digest can tell the two
    // packages apart.
    changed[changed.size() / 2] ^= 1;
    TpLoopbackServer::Response cut = TpLoopbackServer::page(200, "application/zip", package);
    // The answer stops after half of the package's bytes.
    cut.cutAfter = package.size() / 2;
    struct Case
    {
        const char* name;
        std::string served;  // the package bytes
        std::string hash;    // in the feed
        int status = 200;
        bool cutOff = false;
        // 0 stands for the usual 2 GiB.
        int64_t cap = 0;
    };
    // The digest has to match as written: even the correct MD5 counts as a failure when it is in
    // capitals.
    const std::vector<Case> cases = {
        {"an upper-case digest", package, "UPPER"},
        {"one changed byte", changed, md5Hex(package)},
        {"an empty digest", package, ""},
        {"a package cut off", package, md5Hex(package), 200, true},
        {"a 404 page", package, md5Hex(package), 404},
        {"a package over the cap", package, md5Hex(package), 200, false, 100},
    };
    for (const bool manual : {false, true}) {
        for (const Case& c : cases) {
            const std::string name = std::string(c.name) + (manual ? " (manual)" : " (automatic)");
            // The fixture lives through all twelve rounds, so what an earlier round recorded has
            // to go before this one is counted.
            m_alerts.seen.clear();
            m_shell.log.clear();
            pending("8.3.0.10");
            TpLoopbackServer::Response answer = TpLoopbackServer::page(c.status, "application/zip", c.served);
            if (c.cutOff)
                answer = cut;
            m_server.route("/builds/Inkmoor-8.3.1.0.zip", answer);
            std::string hash = c.hash == "UPPER" ? md5Hex(package) : c.hash;
            // toupper is undefined for negative values, hence the detour through unsigned char.
            if (c.hash == "UPPER")
                for (char& ch : hash)
                    ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            serve({"8.3.1.0", "8.3.1", package, hash, "/builds/Inkmoor-8.3.1.0.zip"});
            // serve() has just routed the complete package to this address, so the round's own
            // answer has to be set after it. Without this line the cut-off and 404 cases would
            // receive a good download.
            m_server.route("/builds/Inkmoor-8.3.1.0.zip", answer);
            // Set in every round, because the cap of 100 in the last case would otherwise stay in
            // force for the manual rounds.
            TpNetworkSettings::theOne().m_updatePackageCap = c.cap > 0 ? c.cap : int64_t(2) << 30;
            TpAutoUpdate& updates = restart();
            if (manual) {
                // Accepts the offer so that the download starts at all; the next line then picks
                // the first button of the failure alert.
                m_shell.windows.m_downloadOfferAnswer = FakeWindowsPort::kDownloadNow;
                m_alerts.m_answer = 0; // "Manully Download"
                updates.manuallyCheckForUpdates();
            } else {
                updates.startCheckUpdateIfNecessary();
            }
            ASSERT_TRUE(settle()) << name;
            EXPECT_EQ(state(), 3) << name;
            EXPECT_EQ(text(L"AutoUpdateNewerVersion"), "8.3.0.10") << name;
            EXPECT_EQ(text(L"AutoUpdateDownloadBuildPath"), shared("8.3.0.10/Inkmoor-8.3.0.10.zip")) << name;
            EXPECT_FALSE(exists("data/Brenvik/Inkmoor/8.0/Shared/8.3.1.0")) << name;
            EXPECT_TRUE(exists("data/Brenvik/Inkmoor/8.0/Shared/8.3.0.10/Inkmoor.pkg")) << name;
            if (!manual) {
                // A failed automatic check stays silent; the same failure in a manual check gives
                // exactly one alert.
                EXPECT_TRUE(m_alerts.seen.empty()) << name;
                EXPECT_TRUE(m_shell.log.calls().empty()) << name;
                continue;
            }
            ASSERT_EQ(m_alerts.seen.size(), 1u) << name;
            const qoAlertMessage::Alert& alert = m_alerts.seen[0];
            EXPECT_EQ(alertTitles()[0], "Failed to download updates! / Can't download the update server currently. "
                                        "Please try again later.")
                << name;
            EXPECT_EQ(alert.buttons, (std::vector<qoAlertMessage::Button>{qoAlertMessage::kManuallyDownload,
                                                                         qoAlertMessage::kClose}))
                << name;
            ASSERT_TRUE(browserOpened()) << name;
            // The page opened belongs to the new build that failed, although the preferences
            // already describe the older one again.
            EXPECT_EQ(m_browser->arguments(), std::vector<std::string>{m_packageAddress}) << name;
            // Removes the record, or browserOpened() in the next manual round would be satisfied
            // by this round's arguments.
            unlink(path("bin/xdg-open.arguments").c_str());
        }
    }
}

// Feeds the manager names and paths that try to leave the updates root, then compares the whole
// temporary tree before and after. A file in a sentinel folder must keep its text.
TEST_F(UpdateManager, HostileFeedValuesAndPreferencesTouchNothingOutside)
{
    makeDir("sentinel");
    writeFile("sentinel/keep.txt", "keep");
    struct Case
    {
        const char* name;
        Build build;
        // Puts a symbolic link to the sentinel folder where the build's own folder would be.
        bool linkedFolder = false;
        // Plants a state 3 whose stored package path points at the sentinel file.
        bool editedPath = false;
    };
    // The first case is expected to succeed, since folders are named after the version and not the
    // display text. The version 9.0/../.. is not even recorded as known and leaves state 0, while
    // a bad address or a linked folder stops only the download and leaves state 1.
    const std::vector<Case> cases = {
        {"a display text ../../x", {"8.2.0.527", "../../x", "", "auto", ""}},
        {"an address ending in /", {"8.2.0.527", "8.2.0.527", "", "auto", "/builds/"}},
        {"an address ending in ..", {"8.2.0.527", "8.2.0.527", "", "auto", "/builds/.."}},
        {"an address ending in %2F..", {"8.2.0.527", "8.2.0.527", "", "auto", "/builds/%2F.."}},
        {"an address ending in .dmg", {"8.2.0.527", "8.2.0.527", "", "auto", "/builds/Inkmoor.dmg"}},
        {"a version 9.0/../..", {"9.0/../..", "9", "", "auto", "/builds/Inkmoor-9.zip"}},
        {"a link in place of the build folder", {"8.2.0.527", "8.2.0.527", "", "auto", ""}, true},
        {"a stored build path outside the updates root", {"8.2.0.527", "8.2.0.527", "", "auto", ""}, false, true},
    };
    for (const Case& c : cases) {
        // Each case starts with default preferences and an empty shared folder, so a build
        // unpacked by one case cannot pass for the result of the next.
        resetAllPreferences();
        std::system(("rm -rf '" + shared() + "'; mkdir -p '" + shared() + "'").c_str());
        if (c.linkedFolder)
            makeLink(path("sentinel"), "data/Brenvik/Inkmoor/8.0/Shared/8.2.0.527");
        if (c.editedPath) {
            state() = 3;
            pref(L"AutoUpdateNewerVersion") = wideText("8.2.0.600");
            pref(L"AutoUpdateDownloadBuildPath") = wideText(path("sentinel/keep.txt"));
        }
        serve(c.build);
        // Taken once the link and the folders are in place, so that any difference comes from the
        // manager.
        const std::vector<std::string> before = listing(path(""));
        restart().startCheckUpdateIfNecessary();
        ASSERT_TRUE(settle()) << c.name;
        EXPECT_EQ(readFile("sentinel/keep.txt"), "keep") << c.name;
        std::vector<std::string> after = listing(path(""));
        // Only the offered build's own folder may come into being.
        const std::string own = "/data/Brenvik/Inkmoor/8.0/Shared/8.2.0.527/";
        // Drops the build folder and what lies below it. An entry for the folder itself has no
        // trailing slash, hence the second test; the slash in own keeps a neighbour such as
        // 8.2.0.5270 in the comparison.
        after.erase(std::remove_if(after.begin(), after.end(),
                                   [&](const std::string& entry) {
                                       return entry.rfind(own, 0) == 0 || entry + "/" == own;
                                   }),
                    after.end());
        std::vector<std::string> expected = before;
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                                      [&](const std::string& entry) { return entry + "/" == own; }),
                       expected.end());
        if (!c.linkedFolder) {
            EXPECT_EQ(after, expected) << c.name;
        }
        if (c.editedPath || c.build.display == "../../x") {
            // The stored path counted as nothing pending; the check went on
            // and unpacked the new build.
            EXPECT_EQ(state(), 3) << c.name;
            EXPECT_TRUE(exists("data/Brenvik/Inkmoor/8.0/Shared/8.2.0.527/ReleaseNote.xml")) << c.name;
        } else {
            // No pending build was cached, so a failed download leaves the
            // build known (state 1), as before it.
            EXPECT_EQ(state(), c.build.version == "9.0/../.." ? 0 : 1) << c.name;
        }
        EXPECT_TRUE(m_alerts.seen.empty()) << c.name;
    }
}

// Covers a feed with nothing newer, a broken feed and a cancelled check. The alerts are read
// straight after the call, without settle(), because a manual check has finished by the time it
// returns.
TEST_F(UpdateManager, ManualChecks)
{
    struct Case
    {
        const char* name;
        // A function rather than a ready answer, so each feed is routed only when its turn comes
        // and does not replace that of an earlier case.
        std::function<void()> route;
        FakeWindowsPort::CheckScript script;
        int delayMs;
        std::vector<std::string> alerts;
    };
    // A feed that cannot be parsed is reported with the same words as a server that cannot be
    // reached.
    const std::string failed =
        "Failed to check updates! / Can't connect to the update server currently. Please try again later.";
    const std::vector<Case> cases = {
        {"a feed of the running build",
         [this] { serve({"8.2.0.526", "8.2.0.526", "", "auto", ""}); }, FakeWindowsPort::kUntilAnswered, 0,
         {"You are up to date! / You are currently running the newest version of Inkmoor!"}},
        {"a feed that does not parse",
         [this] { m_server.route(kFeedPath, TpLoopbackServer::page(200, "text/xml", "<update><version")); },
         FakeWindowsPort::kUntilAnswered, 0, {failed}},
        {"a cancelled check",
         [this] {
             TpLoopbackServer::Response held = TpLoopbackServer::page(200, "text/xml", "<update/>");
             // The answer is never completed, so the cancel at 100 ms cannot lose a race against
             // the feed. A cancelled check ends without an alert.
             held.held = true;
             m_server.route(kFeedPath, held);
         },
         FakeWindowsPort::kCancelCheck, 100, {}},
    };
    for (const Case& c : cases) {
        m_alerts.seen.clear();
        c.route();
        m_shell.windows.m_checkScript = c.script;
        m_shell.windows.m_checkDelayMs = c.delayMs;
        restart().manuallyCheckForUpdates();
        EXPECT_EQ(alertTitles(), c.alerts) << c.name;
        EXPECT_FALSE(m_manager->isBusy()) << c.name;
    }
}

// Keeps the progress dialog open for 1000 ms against a server that gives no answer, and counts the
// connections made meanwhile.
TEST_F(UpdateManager, AManualCheckRetriesAServerThatDoesNotAnswer)
{
    TpLoopbackServer::Response none;
    none.noAnswer = true;
    m_server.route(kFeedPath, none);
    m_shell.windows.m_checkScript = FakeWindowsPort::kTimeOutCheck;
    m_shell.windows.m_checkDelayMs = 1000;
    manager().manuallyCheckForUpdates();
    // Retried while the dialog waits, but paced: a slow machine makes fewer
    // attempts in the second, never more than one a retry interval.
    EXPECT_GE(m_server.connectionsAccepted(), 2);
    // With a retry interval of 0.1, one second holds the first attempt and about ten more, so 12
    // leaves a little room. A loop without pauses would go far beyond it.
    EXPECT_LE(m_server.connectionsAccepted(), 12);
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Failed to check updates! / Can't connect to the update "
                                                      "server currently. Please try again later."});
}

TEST_F(UpdateManager, WithNoUpdateAddressTheCheckSaysSoAtOnce)
{
    // With an empty address the check has to end before the network: the alert has its own text
    // and the server sees no request.
    TpNetworkSettings::theOne().m_updateFeedAddress.clear();
    manager().manuallyCheckForUpdates();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{"Failed to check updates! / No update address is configured."});
    EXPECT_TRUE(m_server.requests().empty());
    EXPECT_FALSE(m_manager->isBusy());
}

TEST_F(UpdateManager, AStatusEndsTheWaitOnAServerThatNeverAnswers)
{
    TpLoopbackServer::Response held = TpLoopbackServer::page(200, "text/xml", "<update/>");
    held.held = true;
    m_server.route(kFeedPath, held);
    m_shell.windows.m_checkScript = FakeWindowsPort::kTimeOutCheck;
    m_shell.windows.m_checkDelayMs = 200;
    manager().manuallyCheckForUpdates();
    // The dialog would give up by itself at 200 ms, so a shorter wait shows that the check's own
    // progress ended it.
    EXPECT_GE(m_shell.windows.m_checkWaitMs, 0);
    EXPECT_LT(m_shell.windows.m_checkWaitMs, 200);
}

// Runs four situations one after another on the same fixture. Each seeds its pending build anew
// and, through restart(), gets a manager of its own.
TEST_F(UpdateManager, StatesAcrossChecks)
{
    // The pending build is offered again: nothing is downloaded, and a
    // manual check offers to install it.
    pending("8.3.0.10");
    serve({"8.3.0.10", "8.3", "", "auto", ""});
    restart().startCheckUpdateIfNecessary();
    ASSERT_TRUE(settle());
    EXPECT_EQ(state(), 3);
    // Only the feed may be fetched; a request for the package would mean that a build already
    // unpacked was downloaded again.
    for (const std::string& request : targets())
        EXPECT_EQ(request, "tls GET /ikz_desktop_update.xml");
    m_shell.log.clear();
    // Uses the manager that has just finished the automatic check, not a new one, so the offer has
    // to work from what that check left.
    m_manager->manuallyCheckForUpdates();
    ASSERT_FALSE(m_shell.log.calls().empty());
    // The sentence carries the display text 8.3, not the version 8.3.0.10. The last argument is
    // the feed's English release note; pending() writes no notes of its own.
    EXPECT_EQ(m_shell.log.calls().back(),
              "TpAutoUpdateInstallNotifyController::showDialog(windowController, \"A newer version of Inkmoor 8.3 "
              "is available. Do you want to install it now?\", \"English\")");

    // A newer build replaces it; the old folder goes only once the new
    // package verified.
    pending("8.3.0.10");
    serve({"8.3.1.0", "8.3.1", "", "auto", ""});
    restart().startCheckUpdateIfNecessary();
    bool oldFolderWhileKnown = false;
    ASSERT_TRUE(runEventLoopUntil(
        [&] {
            // Overwritten at each look while the state is 1, so it ends up holding the last look
            // before the download was complete.
            if (state() == 1)
                oldFolderWhileKnown = exists("data/Brenvik/Inkmoor/8.0/Shared/8.3.0.10/Inkmoor.pkg");
            return !m_manager->isBusy();
        },
        30000));
    EXPECT_TRUE(oldFolderWhileKnown);
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(text(L"AutoUpdateNewerVersion"), "8.3.1.0");
    EXPECT_FALSE(exists("data/Brenvik/Inkmoor/8.0/Shared/8.3.0.10"));

    // A pending build older than the running one: up to date.
    m_alerts.seen.clear();
    pending("8.2.0.100");
    serve({"8.2.0.100", "8.2.0.100", "", "auto", ""});
    restart().manuallyCheckForUpdates();
    EXPECT_EQ(alertTitles(), std::vector<std::string>{
                                 "You are up to date! / You are currently running the newest version of Inkmoor!"});

    // Declining the download offer puts the pending build back.
    pending("8.3.0.10");
    serve({"8.3.1.0", "8.3.1", "", "auto", ""});
    m_shell.windows.m_downloadOfferAnswer = FakeWindowsPort::kNotNow;
    restart().manuallyCheckForUpdates();
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(text(L"AutoUpdateNewerVersion"), "8.3.0.10");
    EXPECT_FALSE(m_manager->isBusy());
}

TEST_F(UpdateManager, AnAutomaticCheckThatReachedNoServerLetsTheCommandCheck)
{
    // Nothing is expected to listen on port 1 of the loopback address, so the connection is
    // refused at once and the automatic check ends without a feed.
    TpNetworkSettings::theOne().m_updateFeedAddress = "https://127.0.0.1:1/ikz_desktop_update.xml";
    manager().startCheckUpdateIfNecessary();
    ASSERT_TRUE(settle());
    TpNetworkSettings::theOne().m_updateFeedAddress = m_server.url(kFeedPath, TpLoopbackServer::kTLS);
    serve({"8.2.0.526", "8.2.0.526", "", "auto", ""});
    // The automatic check's end reached the main thread, so the command runs
    // a check of its own.
    m_manager->manuallyCheckForUpdates();
    // Exactly one progress dialog: the failed automatic check opened none, and the command did not
    // merely repeat its result.
    EXPECT_EQ(m_shell.log.calls(), std::vector<std::string>{"TpAutoUpdateProgressController::showDialog(windowController)"});
    EXPECT_EQ(alertTitles(), std::vector<std::string>{
                                 "You are up to date! / You are currently running the newest version of Inkmoor!"});
}

// The OEM name from the config file is appended to the product name, and that joined name selects
// the entry in the feed.
TEST_F(UpdateManager, TheProductNameCarriesTheOEM)
{
    writeFile("Resources/OEM.config", "<Config><OEM value=\"Acme\"/></Config>");
    TpOEMConfig::instance().load();
    EXPECT_EQ(utf8Text(manager().getCheckUpdateName()), "Inkmoor_Acme");
    // Written by hand because serve() always names the plain product. The lower-case spelling
    // shows that the match ignores case.
    m_server.route(kFeedPath, TpLoopbackServer::page(200, "text/xml",
                                                     "<update><version product=\"inkmoor_acme\">"
                                                     "<linux_x64 value=\"8.2.0.527\"/></version></update>"));
    m_shell.windows.m_downloadOfferAnswer = FakeWindowsPort::kCloseOffer;
    m_manager->manuallyCheckForUpdates();
    // Closing the offer downloads nothing, and with no earlier build to put back the found one
    // stays known.
    EXPECT_EQ(state(), 1) << "the OEM's build was found";
    // The OEM config is one object for the whole process, so it is loaded again without the file;
    // otherwise the suffix would stay for later tests.
    unlink(path("Resources/OEM.config").c_str());
    TpOEMConfig::instance().load();
    EXPECT_EQ(utf8Text(restart().getCheckUpdateName()), "Inkmoor");
}

// Checks when start-up repeats the offer for an unpacked build, and that a stored build outside
// the updates root is not offered at all.
TEST_F(UpdateManager, StartUpOffersAPendingBuild)
{
    const std::string offer = "TpAutoUpdateInstallNotifyController::showDialog(windowController, \"A newer version "
                              "of Inkmoor 8.3 is available. Do you want to install it now?\", \"A new update is available!\")";
    // Not yet notified: the offer, and no check.
    pending("8.3");
    // Has to follow pending(), which marks the build as already announced.
    notified() = false;
    EXPECT_TRUE(restart().showInstallNotifictionIfNecessary());
    EXPECT_EQ(m_shell.log.calls(), std::vector<std::string>{offer});
    EXPECT_FALSE(m_manager->hasTasks());
    EXPECT_TRUE(m_server.requests().empty());

    struct Step
    {
        const char* name;
        FakeWindowsPort::InstallAnswer answer;
        // Counted from the day of the last check, not from the step before.
        int daysLater;
        bool shown;
    };
    // The order matters, as each step starts from the preferences the one before left. Being
    // reminded later keeps the build unannounced, so it shows again on the same day; after the
    // other answer it stays quiet on day 7 and returns on day 8.
    const std::vector<Step> steps = {
        {"remind me later", FakeWindowsPort::kRemindMeLater, 0, true},
        {"shown again at the next start-up; closed otherwise", FakeWindowsPort::kSkipThisVersion, 0, true},
        {"not again within seven days", FakeWindowsPort::kSkipThisVersion, 7, false},
        {"again after seven days", FakeWindowsPort::kSkipThisVersion, 8, true},
    };
    pending("8.3");
    notified() = false;
    const qoTimeOfDay checked = m_now;
    for (const Step& step : steps) {
        m_shell.windows.m_installAnswer = step.answer;
        // Goes back to the starting day first, so that the offsets do not add up from step to
        // step.
        m_now = checked;
        m_now.addDays(step.daysLater);
        EXPECT_EQ(restart().showInstallNotifictionIfNecessary(), step.shown) << step.name;
        if (step.answer == FakeWindowsPort::kRemindMeLater) {
            EXPECT_FALSE(notified()) << step.name;
        }
    }

    // A last check day in the future: at every start-up.
    lastCheckDay() = qoTimeOfDay(2030, 1, 1);
    // Already announced, so only the date can bring the offer back. The day in 2030 lies after the
    // clock's 2026, and asking twice shows that one offer does not silence the next.
    notified() = true;
    m_now = checked;
    EXPECT_TRUE(restart().showInstallNotifictionIfNecessary());
    EXPECT_TRUE(restart().showInstallNotifictionIfNecessary());

    // A hand-edited state 3 whose build lies outside the updates root.
    m_shell.log.clear();
    makeDir("elsewhere");
    writeFile("elsewhere/p.zip", "x");
    pending("8.3");
    notified() = false;
    // Replaces the path that pending() stored, while state 3 and the version remain as for a real
    // build.
    pref(L"AutoUpdateDownloadBuildPath") = wideText(path("elsewhere/p.zip"));
    serve({"8.2.0.526", "8.2.0.526", "", "auto", ""});
    EXPECT_FALSE(restart().showInstallNotifictionIfNecessary());
    EXPECT_TRUE(m_shell.log.calls().empty());
    // With nothing to offer, start-up moves on to an ordinary check; the file outside must come
    // through it unchanged.
    m_manager->startCheckUpdateIfNecessary();
    EXPECT_TRUE(m_manager->hasTasks());
    ASSERT_TRUE(settle());
    EXPECT_FALSE(m_server.requests().empty());
    EXPECT_EQ(readFile("elsewhere/p.zip"), "x");
}

// No launcher is set here, so startInstall() reports false and the stored download address goes to
// the browser instead.
TEST_F(UpdateManager, InstallationOnThisPlatformOpensTheDownloadPage)
{
    pending("8.3.0.10");
    TpAutoUpdate& updates = restart();
    EXPECT_FALSE(updates.startInstall());
    EXPECT_FALSE(updates.willInstall());
    EXPECT_TRUE(m_shell.log.calls().empty()) << "no window was asked to close";
    ASSERT_TRUE(browserOpened());
    EXPECT_EQ(m_browser->arguments(),
              std::vector<std::string>{"https://example.invalid/builds/Inkmoor-8.3.0.10.zip"});
}

// With a launcher set, the order is fixed: ask the window, launch the installer, then close the
// window. A refusal by the window or a missing package or installer prevents the launch.
TEST_F(UpdateManager, InstallationWithALauncher)
{
    RecordingLauncher launcher(m_shell.log);
    TpDevuroInstall::setLauncher(&launcher);
    const std::string installer = shared("8.3.0.10/Inkmoor.pkg");
    struct Case
    {
        // The inputs come first; started and calls are what is expected of them.
        const char* name;
        int pendingState;
        bool mayClose;
        bool noInstaller;
        bool packageRemoved;
        bool started;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"unpacked", 3, true, false, false, true,
         {"TpDevuroWindowController::onWindowClose(true)", "launch(" + installer + ")",
          "TpDevuroWindowController::closeWindow()"}},
        {"the window refuses to close", 3, false, false, false, false,
         {"TpDevuroWindowController::onWindowClose(true)"}},
        {"downloaded, unpacked first", 2, true, false, false, true,
         {"TpDevuroWindowController::onWindowClose(true)", "launch(" + installer + ")",
          "TpDevuroWindowController::closeWindow()"}},
        {"no installer item", 2, true, true, false, false, {}},
        {"the package removed", 3, true, false, true, false, {}},
    };
    for (const Case& c : cases) {
        // The round before may have unpacked files here, and a leftover installer folder would
        // hide that a package has none.
        std::system(("rm -rf '" + shared("8.3.0.10") + "'").c_str());
        pending("8.3.0.10", c.pendingState);
        // Overwrites the zip that pending() wrote with one lacking the installer folder.
        // Extraction then works, but there is nothing to launch and the window is not even asked.
        if (c.noInstaller)
            writeBytes(shared("8.3.0.10/Inkmoor-8.3.0.10.zip"), makeTestZip({{"readme.txt", "hi"}}));
        // The unpacked installer is still on disk; losing the zip alone is enough to refuse the
        // installation.
        if (c.packageRemoved)
            unlink(shared("8.3.0.10/Inkmoor-8.3.0.10.zip").c_str());
        m_shell.documents.m_windowMayClose = c.mayClose;
        m_shell.log.clear();
        TpAutoUpdate& updates = restart();
        EXPECT_EQ(updates.startInstall(), c.started) << c.name;
        EXPECT_EQ(updates.willInstall(), c.started) << c.name;
        EXPECT_EQ(m_shell.log.calls(), c.calls) << c.name;
        // Also holds for the package without an installer: it is unpacked and reaches state 3
        // although nothing is started.
        if (c.pendingState == 2 && !c.packageRemoved) {
            EXPECT_EQ(state(), 3) << c.name << ": the extraction ran first";
            EXPECT_EQ(readBytes(shared("8.3.0.10/readme.txt")), "hi") << c.name;
        }
    }
}

// Stops the manager in the middle of a download and expects the earlier build back at once, with
// no alert and no window.
TEST_F(UpdateManager, ShutdownDuringASlowDownloadRestoresThePendingBuild)
{
    pending("8.3.0.10");
    TpLoopbackServer::Response slow;
    // 1 MiB in pieces of 1024 bytes makes 1024 pieces; with 100 ms between them the transfer takes
    // over 100 seconds, so it cannot finish by itself during the test.
    slow.generatedSize = 1 << 20;
    slow.generate = [](uint64_t, size_t count) { return std::string(count, 'x'); };
    slow.pieceSize = 1024;
    slow.pausePerPiece = std::chrono::milliseconds(100);
    serve({"8.3.1.0", "8.3.1", "", "auto", "/builds/slow.zip"});
    // Set after serve(), which has routed an ordinary package to the same path.
    m_server.route("/builds/slow.zip", slow);
    restart().startCheckUpdateIfNecessary();
    // Waits until the package itself has been requested. Shutting down earlier would only
    // interrupt the fetch of the feed.
    ASSERT_TRUE(runEventLoopUntil(
        [this] {
            for (const std::string& request : targets())
                if (request == "tls GET /builds/slow.zip")
                    return true;
            return false;
        },
        30000));
    const auto start = std::chrono::steady_clock::now();
    m_manager->shutdown(true);
    // Far less than the transfer still needs, so shutdown cannot have waited for the download to
    // end.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_FALSE(m_manager->hasTasks());
    EXPECT_EQ(state(), 3);
    EXPECT_EQ(text(L"AutoUpdateNewerVersion"), "8.3.0.10");
    // An end that was on its way is dropped.
    runEventLoopUntil([] { return false; }, 50);
    // Checked again after 50 ms of event loop, in which a late completion could have overwritten
    // the restored state.
    EXPECT_EQ(state(), 3);
    EXPECT_TRUE(m_alerts.seen.empty());
    EXPECT_TRUE(m_shell.log.calls().empty());
}

} // namespace
