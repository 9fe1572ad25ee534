// The application's analytics front end over a client of its own, against
// the loopback server: the event object, the value tables of every event
// family with analytics on and off, consent and suspension, the super
// properties the front end answers, and the shell's port over the front end.

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AnalyticsCapture.h"
#include "ShellTestSupport.h"
#include "TpMacMixpanel.h"
#include "TpNetworkAdapter.h"
#include "TpNetworkSettings.h"
#include "TpOEMConfig.h"
#include "TpPreferences.h"
#include "TpServiceRegistry.h"
#include "qoMacAnalytics.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The user of this program prefers Japanese; set before anything reads the
// languages, which are read once.
const bool sJapanese = [] {
    // LC_ALL and LC_MESSAGES outrank LANG, so a value inherited from the user's session could
    // change the language that the banner rows expect.
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    setenv("LANG", "C.UTF-8", 1);
    setenv("LANGUAGE", "ja", 1);
    // The result carries no information; it lets the calls run as the initializer of a constant,
    // ahead of the tests.
    return true;
}();

const char* const kToken = "fedcba9876543210fedcba9876543210";
constexpr std::chrono::minutes kLongGrace{1};

// The properties every event carries besides its own.
const std::set<std::string> kStandard = {"Data Collection", "Desktop App Version", "Desktop OS Version", "Device",
                                         "Platform", "distinct_id", "time", "token"};

// Runs the front end over a client, a settings record and a folder that belong to the test. A test
// calls fresh() for a new pair, acts on the front end, and calls sent() to end the sender and read
// what arrived. After sent() the client sends no more, so further events need another fresh().
class AnalyticsFrontEnd : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        ASSERT_TRUE(sJapanese);
        // The settings are shared by the whole process, so they are copied before the first change
        // and put back in TearDown.
        m_saved = settings();
        settings().m_analyticsBaseAddress = m_server.url("");
        settings().m_analyticsToken = kToken;
        settings().m_caBundle = m_server.caBundle();
        // Short enough that a transfer that hangs fails the test instead of stalling the run.
        settings().m_fetchTimeout = settings().m_redirectTimeout = settings().m_requestTimeout = 20;
        // A system file with a known version, so that "Desktop OS Version" is 12 on whatever
        // machine the tests run.
        writeFile("os-release", "NAME=\"Test\"\nVERSION_ID=\"12\"\n");
        settings().m_osReleaseFile = path("os-release");
        routeAnalytics(m_server);
        // The instance is shared too; loading here keeps a device read by an earlier test from
        // showing up in this one.
        TpOEMConfig::instance().load();
        m_preferences = std::make_unique<TpPreferences>();
    }

    void TearDown() override
    {
        // Called before anything else goes, while settings, folder and server are still there for
        // the sender. Left to the members' own destruction, the front end would go before the
        // client, the order that end() exists to prevent.
        end();
        settings() = m_saved;
        ShellFolders::TearDown();
    }

    static TpNetworkSettings& settings() { return TpNetworkSettings::theOne(); }

    // A new front end over a client of its own, with the analytics
    // preferences at their defaults.
    TpMixpanel& fresh()
    {
        // The former pair must be gone before the preferences change, so that it cannot act on the
        // new values. The cleared identity makes the next initialize a first run.
        end();
        *qoUserPreferenceBool::sGet(L"MixpanelEnabled") = true;
        *qoUserPreferenceString::sGet(L"MixpanelMachineId") = qoString::IString();
        // The server keeps its record for the whole test, so the batches already there are counted
        // and left out by sent().
        m_mark = sentBatches(m_server).size();
        m_client = std::make_unique<qoAnalytics::MacAnalytics>();
        // The front end works on the client by reference, so the client is made first.
        m_frontEnd = std::make_unique<TpMacMixpanel>(*m_client);
        return *m_frontEnd;
    }

    // What the front end's client sent since fresh, once everything queued
    // has gone out.
    std::vector<SentBatch> sent()
    {
        // Ending the sender is what makes the record complete; without it, batches could still be
        // on their way.
        m_client->endSender(kLongGrace);
        const std::vector<SentBatch> all = sentBatches(m_server);
        // With 3 batches marked and 5 recorded, the last two are returned.
        return std::vector<SentBatch>(all.begin() + static_cast<long>(m_mark), all.end());
    }

    // The client goes first: it sends through the front end's connection.
    void end()
    {
        // Both may be null already, as on the first fresh() of a test, and resetting them is then
        // harmless.
        m_client.reset();
        m_frontEnd.reset();
    }

    TpLoopbackServer m_server;
    std::unique_ptr<TpPreferences> m_preferences;
    std::unique_ptr<qoAnalytics::MacAnalytics> m_client;
    std::unique_ptr<TpMacMixpanel> m_frontEnd;

private:
    // The settings as they were before SetUp changed them.
    TpNetworkSettings m_saved;
    // The number of batches the server had when fresh() was last called.
    size_t m_mark = 0;
};

// Gives an empty value when there is no "properties" member, so that checks fail with "<absent>"
// in their message instead of dereferencing null. Otherwise the result points into request, which
// must outlive it.
const SentJson& propertiesOf(const SentJson& request)
{
    static const SentJson sNone;
    const SentJson* found = request.member("properties");
    return found ? *found : sNone;
}

// Follows one event from start-up to the server and checks every property it carries, including
// those that the table tests only filter out.
TEST_F(AnalyticsFrontEnd, TheEventObject)
{
    TpMixpanel& analytics = fresh();
    analytics.initialize();
    analytics.toolEvent(2);
    const std::vector<SentBatch> batches = sent();
    const std::vector<SentJson> requests = sentRequests(batches);
    // One request only: initialize by itself sends nothing.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(batches[0].method, "GET");
    EXPECT_EQ(requests[0].keys(), (std::vector<std::string>{"event", "properties"}));
    EXPECT_EQ(requests[0].string("event"), "tools");
    const SentJson& properties = propertiesOf(requests[0]);
    // Capital letters sort before small ones, which puts "Platform" ahead of "distinct_id".
    // "Device" is absent because no device is configured here.
    EXPECT_EQ(properties.keys(),
              (std::vector<std::string>{"Data Collection", "Desktop App Version", "Desktop OS Version", "Platform",
                                        "distinct_id", "time", "token", "tool name"}));
    EXPECT_EQ(properties.string("Data Collection"), "TRUE");
    EXPECT_EQ(properties.string("Desktop App Version"), "8.2.0");
    EXPECT_EQ(properties.string("Desktop OS Version"), "12");
    EXPECT_EQ(properties.string("Platform"), "Linux");
    EXPECT_TRUE(isMachineIdForm(properties.string("distinct_id"))) << properties.string("distinct_id");
    EXPECT_EQ(properties.string("token"), kToken);
    EXPECT_EQ(properties.string("tool name"), "select");
    // The identity made at start-up is also stored, so that a later run can use it again.
    EXPECT_EQ(toStd(*qoUserPreferenceString::sGet(L"MixpanelMachineId")), properties.string("distinct_id"));
}

// An expected event: its name and its own properties, strings and integers.
struct Expected
{
    const char* event;
    std::vector<std::pair<std::string, std::string>> strings;
    std::vector<std::pair<std::string, long long>> integers;
};

// One call and the events it must send, in order. An empty list means that the call must send
// nothing; the call's text only labels failures.
struct Row
{
    std::string call;
    std::function<void(TpMixpanel&)> act;
    std::vector<Expected> events;
};

// Builds the rows without running them. The preferences rows keep a reference to the argument, so
// it must outlive the table.
std::vector<Row> valueTable(TpPreferences& preferences)
{
    // Numbers that have a name stand beside numbers that have none, such as tools 2 and 25 beside
    // 4, 28 and -1. The second kind must be dropped silently, not sent under a made-up name.
    // Saving in the devuro format is the one call here with two events: "save file" with the type,
    // then "save devuro" with the sizes as integers.
    std::vector<Row> rows = {
        {"toolEvent(2)", [](TpMixpanel& m) { m.toolEvent(2); }, {{"tools", {{"tool name", "select"}}, {}}}},
        {"toolEvent(25)", [](TpMixpanel& m) { m.toolEvent(25); }, {{"tools", {{"tool name", "steady stroke"}}, {}}}},
        {"toolEvent(4)", [](TpMixpanel& m) { m.toolEvent(4); }, {}},
        {"toolEvent(28)", [](TpMixpanel& m) { m.toolEvent(28); }, {}},
        {"toolEvent(-1)", [](TpMixpanel& m) { m.toolEvent(-1); }, {}},
        {"fillEvent(5)", [](TpMixpanel& m) { m.fillEvent(5); }, {}},
        {"fillEvent(7)", [](TpMixpanel& m) { m.fillEvent(7); }, {{"flood fill clicks", {{"tool name", "ok"}}, {}}}},
        {"selectEvent(9)", [](TpMixpanel& m) { m.selectEvent(9); }, {}},
        {"selectEvent(12)", [](TpMixpanel& m) { m.selectEvent(12); },
         {{"select clicks", {{"tool name", "deselect"}}, {}}}},
        {"quickTransformEvent(1)", [](TpMixpanel& m) { m.quickTransformEvent(1); }, {}},
        {"quickTransformEvent(5)", [](TpMixpanel& m) { m.quickTransformEvent(5); },
         {{"quick transform clicks", {{"tool name", "entire layer"}}, {}}}},
        {"symmetryEvent(1, 0)", [](TpMixpanel& m) { m.symmetryEvent(1, 0); }, {}},
        {"symmetryEvent(8, -1)", [](TpMixpanel& m) { m.symmetryEvent(8, -1); },
         {{"symmetry clicks", {{"tool name", "radial symmetry"}}, {}}}},
        {"symmetryEvent(1024, 6)", [](TpMixpanel& m) { m.symmetryEvent(1024, 6); },
         {{"symmetry clicks", {{"tool name", "sectors"}}, {{"sector number", 6}}}}},
        {"drawStyleEvent(3)", [](TpMixpanel& m) { m.drawStyleEvent(3); },
         {{"draw style clicks", {{"tool name", "polyline"}}, {}}}},
        {"drawStyleEvent(4)", [](TpMixpanel& m) { m.drawStyleEvent(4); }, {}},
        {"helpEvent(4)", [](TpMixpanel& m) { m.helpEvent(TpMixpanel::kHelpCheckForUpdates); },
         {{"help clicks", {{"click option", "check for updates"}}, {}}}},
        {"adjustEvent(1)", [](TpMixpanel& m) { m.adjustEvent(1); },
         {{"adjust clicks", {{"tool name", "hue/saturation"}}, {}}}},
        {"perspectiveEvent(3)", [](TpMixpanel& m) { m.perspectiveEvent(3); },
         {{"perspective guide clicks", {{"tool name", "fisheye mode"}}, {}}}},
        {"transformEvent(1)", [](TpMixpanel& m) { m.transformEvent(1); },
         {{"transform clicks", {{"tool name", "distort"}}, {}}}},
        {"addImageEvent()", [](TpMixpanel& m) { m.addImageEvent(); }, {{"add image", {}, {}}}},
        {"magnifyingGlassEvent()", [](TpMixpanel& m) { m.magnifyingGlassEvent(); }, {{"magnifying glass", {}, {}}}},
        {"brushIconEvent(2, true)", [](TpMixpanel& m) { m.brushIconEvent(TpMixpanel::kIconTexture, true); },
         {{"brush icon clicks", {{"click option", "texture as icon"}, {"preset brush", "TRUE"}}, {}}}},
        {"preferencesHotkeyEvent", [](TpMixpanel& m) { m.preferencesHotkeyEvent(L"Gr\u00f6\u00dfe \u65e5\u672c"); },
         {{"hotkeys", {{"customized hotkeys", "Gr\xC3\xB6\xC3\x9F" "e \xE6\x97\xA5\xE6\x9C\xAC"}}, {}}}},
        {"brushEvent(3, 0)", [](TpMixpanel& m) { m.brushEvent(3, 0); },
         {{"brush select", {{"brush type", "airbrush"}}, {}}}},
        {"brushEvent(3, 99)", [](TpMixpanel& m) { m.brushEvent(3, 99); },
         {{"brush select", {{"brush type", "airbrush"}}, {}}}},
        {"brushEvent(1, 9)", [](TpMixpanel& m) { m.brushEvent(1, 9); },
         {{"brush select", {{"brush type", "multiply"}}, {}}}},
        {"brushEvent(2, 15)", [](TpMixpanel& m) { m.brushEvent(2, 15); },
         {{"brush select", {{"brush type", "linear dodge(add)"}}, {}}}},
        {"brushEvent(1, 23)", [](TpMixpanel& m) { m.brushEvent(1, 23); }, {}},
        {"fileEvent(2, 0, 800, 600, 3)",
         [](TpMixpanel& m) { m.fileEvent(qoMixpanel::kFileSave, qoMixpanel::kFileDevuro, 800, 600, 3); },
         {{"save file", {{"type", "devuro"}}, {}},
          {"save devuro", {}, {{"width", 800}, {"height", 600}, {"layers", 3}}}}},
        {"fileEvent(2, 1)",
         [](TpMixpanel& m) { m.fileEvent(qoMixpanel::kFileSave, qoMixpanel::kFileFlipbook, 800, 600, 3); },
         {{"save file", {{"type", "flipbook"}}, {}}}},
        {"fileEvent(0, 1)", [](TpMixpanel& m) { m.fileEvent(qoMixpanel::kFileOpen, qoMixpanel::kFileFlipbook); },
         {{"open", {{"type", "flipbook"}}, {}}}},
        {"fileEvent(3, 0)", [](TpMixpanel& m) { m.fileEvent(qoMixpanel::FileEventType(3), qoMixpanel::kFileDevuro); },
         {}},
        {"appEvent(1)", [](TpMixpanel& m) { m.appEvent(qoMixpanel::kAppClosed); }, {{"app closed", {}, {}}}},
        {"dataCollectEvent(3)", [](TpMixpanel& m) { m.dataCollectEvent(qoMixpanel::kAboutLearnMore); },
         {{"about page", {{"load origin", "learn more"}}, {}}}},
        {"dataCollectEvent(7)", [](TpMixpanel& m) { m.dataCollectEvent(qoMixpanel::DataCollectEventType(7)); }, {}},
        {"bannerLoadEvent(3, 0, \"\")",
         [](TpMixpanel& m) { m.bannerLoadEvent(qoMixpanel::kTitleNews, qoMixpanel::kSubtitleNone, L""); },
         {{"banner impresssions", {{"title", "news"}, {"language", "ja-JP"}}, {}}}},
        {"bannerClickEvent(2, 0, 33, \"\", \"\")",
         [](TpMixpanel& m) {
             // The expected "ja-JP" follows from the LANGUAGE set at the start of this program.
             m.bannerClickEvent(qoMixpanel::kTitleQuickTour, qoMixpanel::kSubtitleNone, qoMixpanel::kClickOpenBrowser,
                                L"", L"");
         },
         {{"banner clicks", {{"title", "quick tour"}, {"language", "ja-JP"}, {"click option", "open browser"}}, {}}}},
        {"bannerClickEvent(3, 0, 34, \"fr-FR\", \"more\")",
         [](TpMixpanel& m) {
             // A language and a button text given by the caller arrive as they are, in place of
             // the user's language.
             m.bannerClickEvent(qoMixpanel::kTitleNews, qoMixpanel::kSubtitleNone, qoMixpanel::kClickNewsCta,
                                L"fr-FR", L"more");
         },
         {{"banner clicks",
           {{"title", "news"}, {"language", "fr-FR"}, {"click option", "news cta"}, {"news cta string", "more"}},
           {}}}},
        {"bannerClickEvent(3, 0, 32, \"\", \"\")",
         [](TpMixpanel& m) {
             // The cast passes a number just below that of kClickOpenBrowser, 33 in the label
             // above, and expects no event for it.
             m.bannerClickEvent(qoMixpanel::kTitleNews, qoMixpanel::kSubtitleNone, qoMixpanel::BannerClickType(32),
                                L"", L"");
         },
         {}},
    };
    // The six media from 14 to 19 share one brush type, so their rows are generated. The number is
    // captured by value, because the row runs long after the loop has ended.
    for (int media = 14; media <= 19; ++media)
        rows.push_back({"brushEvent(" + std::to_string(media) + ", 0)",
                        [media](TpMixpanel& m) { m.brushEvent(media, 0); },
                        {{"brush select", {{"brush type", "Tavix"}}, {}}}});
    // Two switches give four rows, one for each combination, so a mix-up of the two preferences
    // would show.
    for (bool rotate : {true, false})
        for (bool systemEditor : {true, false})
            rows.push_back({std::string("preferencesEvent, rotate ") + (rotate ? "on" : "off") + ", system editor " +
                                (systemEditor ? "on" : "off"),
                            [&preferences, rotate, systemEditor](TpMixpanel& m) {
                                // Set when the row runs and not when the table is built; otherwise
                                // all four rows would see the values of the last one.
                                preferences.enableRotateCanvas() = rotate;
                                preferences.useSystemColorEditor() = systemEditor;
                                m.preferencesEvent();
                            },
                            {{"preferences",
                              {{"enable rotate canvas", rotate ? "TRUE" : "FALSE"},
                               {"mac color editor",
                                systemEditor ? "use system color editor" : "use default color editor"}},
                              {}}}});
    return rows;
}

// Checks the values one by one, then that there are no further properties. The standard ones are
// set aside first: for "sectors" this leaves "sector number" and "tool name", which must be
// exactly the expected names.
void expectOwnProperties(const SentJson& request, const Expected& expected, const std::string& call)
{
    const SentJson& properties = propertiesOf(request);
    std::set<std::string> own;
    for (const std::string& key : properties.keys())
        if (!kStandard.count(key))
            own.insert(key);
    std::set<std::string> wanted;
    for (const auto& s : expected.strings) {
        wanted.insert(s.first);
        EXPECT_EQ(properties.string(s.first), s.second) << call << ": " << s.first;
    }
    for (const auto& i : expected.integers) {
        wanted.insert(i.first);
        const SentJson* value = properties.member(i.first);
        // A fatal check, since the next lines dereference the pointer; it leaves this function
        // only, and the test goes on.
        ASSERT_TRUE(value) << call << ": " << i.first;
        EXPECT_EQ(value->kind, SentJson::kInteger) << call << ": " << i.first;
        EXPECT_EQ(value->integer, i.second) << call << ": " << i.first;
    }
    // Comparing the sets catches a property that was sent but not expected, which the loops above
    // cannot see.
    EXPECT_EQ(own, wanted) << call << ": exactly its own properties";
}

// Each row gets a new client and front end, so the events counted belong to that row's call alone.
TEST_F(AnalyticsFrontEnd, EveryFamilyByItsTable)
{
    for (const Row& row : valueTable(*m_preferences)) {
        TpMixpanel& analytics = fresh();
        analytics.initialize();
        row.act(analytics);
        const std::vector<SentJson> requests = sentRequests(sent());
        // Fatal, because the loop below uses the same index for both lists; their lengths must
        // agree.
        ASSERT_EQ(requests.size(), row.events.size()) << row.call;
        for (size_t i = 0; i < requests.size(); ++i) {
            EXPECT_EQ(requests[i].string("event"), row.events[i].event) << row.call;
            expectOwnProperties(requests[i], row.events[i], row.call);
        }
    }
}

// Runs the same table with consent withheld from the start, so that a family which forgets to ask
// for consent is found by its row.
TEST_F(AnalyticsFrontEnd, WithAnalyticsOffNoRowSendsAnything)
{
    for (const Row& row : valueTable(*m_preferences)) {
        TpMixpanel& analytics = fresh();
        *qoUserPreferenceBool::sGet(L"MixpanelEnabled") = false;
        // The preference has to be off by now: fresh() switches it on, and the front end is to
        // start without consent.
        analytics.initialize();
        // The first launch is tried as well, since it would otherwise send events of its own.
        analytics.appEvent(qoMixpanel::kAppLaunch);
        row.act(analytics);
        EXPECT_TRUE(sent().empty()) << row.call;
    }
}

// Events of every family, none of which may go out while analytics is off.
void everyFamily(TpMixpanel& m)
{
    m.appEvent(qoMixpanel::kAppLaunch);
    m.preferencesEvent();
    m.toolEvent(2);
    m.fileEvent(qoMixpanel::kFileSave, qoMixpanel::kFileDevuro, 10, 10, 1);
    m.brushEvent(3, 0);
    m.symmetryEvent(1024, 4);
    m.preferencesHotkeyEvent(L"Undo");
    m.dataCollectEvent(qoMixpanel::kAlertOk);
    m.bannerLoadEvent(qoMixpanel::kTitleNews, qoMixpanel::kSubtitleNone, L"");
    m.bannerClickEvent(qoMixpanel::kTitleNews, qoMixpanel::kSubtitleNone, qoMixpanel::kClickClose, L"", L"");
    m.appEvent(qoMixpanel::kAppClosed);
}

// Switching consent off is itself reported, as the last event before silence. The identity is
// kept, so that events sent after consent returns belong to the same user.
TEST_F(AnalyticsFrontEnd, ConsentOffSendsOneLastEventAndOnSendsAgain)
{
    TpMixpanel& analytics = fresh();
    analytics.initialize();
    analytics.enable(false);
    EXPECT_FALSE(analytics.isEnabled());
    EXPECT_FALSE(*qoUserPreferenceBool::sGet(L"MixpanelEnabled"));
    everyFamily(analytics);
    // Consent is off already, so this second call sends nothing; a repeated report would make four
    // requests instead of three.
    analytics.enable(false);
    analytics.enable(true);
    analytics.toolEvent(3);

    const std::vector<SentJson> requests = sentRequests(sent());
    ASSERT_EQ(requests.size(), 3u);
    // The switch-off event already carries "FALSE" for "Data Collection", so the property changes
    // before the event is queued. A null status means that the event has none to check.
    const struct { const char* event; const char* status; const char* collection; } expected[] = {
        {"data collection switch", "off", "FALSE"},
        {"data collection switch", "on", "TRUE"},
        {"tools", nullptr, "TRUE"},
    };
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].string("event"), expected[i].event) << i;
        const SentJson& properties = propertiesOf(requests[i]);
        if (expected[i].status) {
            EXPECT_EQ(properties.string("status"), expected[i].status) << i;
        }
        EXPECT_EQ(properties.string("Data Collection"), expected[i].collection) << i;
    }
    // Compares the event sent on switching off with the tool event sent after switching on again.
    EXPECT_EQ(propertiesOf(requests[0]).string("distinct_id"), propertiesOf(requests[2]).string("distinct_id"));
}

// Suspension drops events whatever the consent is, and it drops even the report of a change in
// consent.
TEST_F(AnalyticsFrontEnd, SuspendedEventsAreDropped)
{
    TpMixpanel& analytics = fresh();
    analytics.initialize();
    // suspend answers with the state before the call, so a caller can put it back afterwards:
    // false at first, then true.
    EXPECT_FALSE(analytics.suspend(true));
    EXPECT_TRUE(analytics.suspend(true)) << "the previous state";
    everyFamily(analytics);
    // Consent changes here although its report is dropped, which is why switching it on below
    // counts as a change and is reported.
    analytics.enable(false);
    EXPECT_TRUE(analytics.suspend(false));
    analytics.enable(true);
    analytics.toolEvent(3);
    // Switching off while suspended queued nothing; switching on again did.
    EXPECT_EQ(sentEventNames(sent()), (std::vector<std::string>{"data collection switch", "tools"}));
}

// Uses two front ends one after the other as two runs of the application, with the stored identity
// carried from the first to the second.
TEST_F(AnalyticsFrontEnd, TheFirstRunMakesAnIdentityAndKeepsIt)
{
    TpMixpanel& first = fresh();
    first.initialize();
    EXPECT_TRUE(first.isFirstTime());
    first.appEvent(qoMixpanel::kAppLaunch);
    // Read now, because the next fresh() clears the stored identity.
    const std::string id = toStd(*qoUserPreferenceString::sGet(L"MixpanelMachineId"));
    // The very first launch is reported twice, once as such and once as an ordinary launch.
    EXPECT_EQ(sentEventNames(sent()), (std::vector<std::string>{"first app launch", "app launch"}));

    // The consent switched before start-up leaves the stored identity alone.
    TpMixpanel& early = fresh();
    *qoUserPreferenceString::sGet(L"MixpanelMachineId") = toIString(id);
    // Neither call may make a new identity, although initialize has not yet looked at the stored
    // one.
    early.enable(false);
    early.enable(true);
    EXPECT_EQ(toStd(*qoUserPreferenceString::sGet(L"MixpanelMachineId")), id);
    early.initialize();
    EXPECT_FALSE(early.isFirstTime());
    early.appEvent(qoMixpanel::kAppLaunch);
    const std::vector<SentJson> requests = sentRequests(sent());
    // A single request shows two things: this run is not taken for the first, and the two switches
    // before initialize were not sent.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].string("event"), "app launch");
    EXPECT_EQ(propertiesOf(requests[0]).string("distinct_id"), id);
}

// Varies the system file and the device file, and checks the properties drawn from them. A version
// may stand bare or in either kind of quotes, and "unknown" is sent when there is none to read.
TEST_F(AnalyticsFrontEnd, TheSystemAndTheDevice)
{
    const struct {
        const char* name;
        const char* osRelease; // null: no file
        const char* oemConfig; // null: no file
        const char* version;
        const char* device; // null: no "Device"
    } cases[] = {
        {"quoted version, device", "ID=debian\nVERSION_ID=\"12\"\n",
         "<Config><OEM value=\"Acme\"/><Device value=\"Pad 2\"/></Config>", "12", "Pad 2"},
        {"bare version", "VERSION_ID=22.04\n", nullptr, "22.04", nullptr},
        {"single quotes", "VERSION_ID='3.19'\n", "<Config/>", "3.19", nullptr},
        {"no version in the file", "NAME=rolling\n", nullptr, "unknown", nullptr},
        {"no file", nullptr, nullptr, "unknown", nullptr},
    };
    for (const auto& c : cases) {
        // Files of the case before, or the one SetUp wrote, would otherwise answer for a case that
        // is to have none.
        std::remove(path("os-release").c_str());
        std::remove(path("Resources/OEM.config").c_str());
        if (c.osRelease)
            writeFile("os-release", c.osRelease);
        if (c.oemConfig)
            writeFile("Resources/OEM.config", c.oemConfig);
        // Loaded after the files are in place and before the front end is made, so that the case's
        // device is the one in use.
        TpOEMConfig::instance().load();
        TpMixpanel& analytics = fresh();
        analytics.initialize();
        analytics.toolEvent(2);
        const std::vector<SentJson> requests = sentRequests(sent());
        ASSERT_EQ(requests.size(), 1u) << c.name;
        const SentJson& properties = propertiesOf(requests[0]);
        EXPECT_EQ(properties.string("Desktop OS Version"), c.version) << c.name;
        EXPECT_EQ(properties.string("Platform"), "Linux") << c.name;
        // A case without a device expects the property to be left out altogether, not sent empty;
        // string() then gives "<absent>".
        EXPECT_EQ(properties.string("Device"), c.device ? c.device : "<absent>") << c.name;
    }
    EXPECT_EQ(toStd(TpMacMixpanel().getWinSystemType()), "64");
}

// The port as the shell calls it, over the process's front end and client.
TEST_F(AnalyticsFrontEnd, TheShellsPortReachesTheFrontEnd)
{
    // The client reached through getInstance is ended below and sends nothing afterwards, so a
    // repeated run in the same process could not succeed.
    if (TpMixpanel::_theOne)
        GTEST_SKIP() << "the process's front end and client serve one run of this test";
    registerServicesAdapters(TpServiceRegistry::theOne());
    NetworkPort& port = tpPort<NetworkPort>();
    // Also tells the state at the start: nothing is suspended.
    EXPECT_FALSE(port.suspendAnalytics(false));
    port.toolEvent(2); // before start-up: dropped
    EXPECT_FALSE(port.isAnalyticsEnabled()) << "no consent until the user gives it";
    // Consent is given before start-up here, and the switch is not reported: the expected names
    // hold one "data collection switch", from the later switching off.
    port.enableAnalytics(true);
    port.initializeAnalytics();
    EXPECT_TRUE(port.isAnalyticsEnabled());
    EXPECT_TRUE(port.isFirstAnalyticsRun());
    // The port takes plain numbers. This first launch accounts for two names in the expected list.
    port.appEvent(0);
    port.preferencesEvent();
    port.dataCollectEvent(1);
    port.fileEvent(1, 1, 0, 0, 0);
    port.brushEvent(0, 0);
    port.toolEvent(3);
    port.drawStyleEvent(0);
    port.helpEvent(0);
    port.adjustEvent(4);
    port.symmetryEvent(2, -1);
    port.perspectiveEvent(0);
    port.fillEvent(0);
    port.selectEvent(2);
    port.transformEvent(3);
    port.quickTransformEvent(2);
    port.addImageEvent();
    port.brushIconEvent(3, false);
    port.magnifyingGlassEvent();
    port.preferencesHotkeyEvent(L"Redo");
    // The answers mirror suspend of the front end: the state before each call.
    EXPECT_FALSE(port.suspendAnalytics(true));
    port.toolEvent(5); // suspended: dropped
    EXPECT_TRUE(port.suspendAnalytics(false));
    // Its report is the last event sent; the "app closed" that follows is dropped.
    port.enableAnalytics(false);
    EXPECT_FALSE(port.isAnalyticsEnabled());
    port.appEvent(1);
    // This ends the process's own client, the one behind the port, since m_client is not made in
    // this test.
    qoAnalytics::Analytics::getInstance().endSender(kLongGrace);
    // Takes the adapters out again, so that later tests do not find them registered.
    TpServiceRegistry::theOne().clear();

    // Reads the whole record instead of using sent(), which needs a client from fresh(). "tools"
    // appears once, although toolEvent was called three times: the calls before start-up and
    // during suspension left nothing.
    EXPECT_EQ(sentEventNames(sentBatches(m_server)),
              (std::vector<std::string>{"first app launch", "app launch", "preferences", "alert clicks", "new file",
                                        "brush select", "tools", "draw style clicks", "help clicks", "adjust clicks",
                                        "symmetry clicks", "perspective guide clicks", "flood fill clicks",
                                        "select clicks", "transform clicks", "quick transform clicks", "add image",
                                        "brush icon clicks", "magnifying glass", "hotkeys",
                                        "data collection switch"}));
}

} // namespace
