// The notification record against the loopback server over temporary user
// folders: the first run and its files, newness across checks and runs,
// invalid and unreadable answers, broken and hostile zips, the validity
// window, the answer's encoding, and the record's threads.

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "NewsTestSupport.h"
#include "TpBannerNewsInfo.h"
#include "TpLoopbackGuard.h"
#include "TpNotificationCheckNewController.h"
#include "TpNotificationContentHandler.h"
#include "TpPreferences.h"
#include "TpUpdateFolders.h"
#include "../Update/UpdateTestSupport.h"
#include "../Update/UpdateTestZip.h"
#include "qoUserPreferenceTypes.h"

namespace {

// The service's language comes from the user's: this program runs as a
// Japanese user, read before anything asks for the language.
const bool kJapanese = (setenv("LANGUAGE", "ja", 1), true);

// One test compares the downloaded file with a second call's result, so the same entries must give
// the same bytes each time. The nested image makes the unpacking create a subfolder.
std::string welcomeZip()
{
    return makeTestZip({{"welcome.html", "<html><body>hi</body></html>"}, {"img/dot.png", "png"}});
}

// lstat does not follow links, so a symbolic link counts as present even when its target is
// missing.
bool onDisk(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0;
}

// xmllint ends its output with a newline, which is stripped so that results compare with plain
// text. A failed run is reported but does not stop the test.
std::string xpath(const std::string& file, const std::string& expression)
{
    std::string out;
    EXPECT_EQ(runWithEvents({"xmllint", "--nonet", "--xpath", expression, file}, &out), 0) << expression;
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

class NotificationRecord : public NotificationFixture
{
protected:
    // Serves notification n with its zip at /files/<name>.
    TestNotification serve(TestNotification n, const std::string& name = "welcome.zip",
                           const std::string& zip = welcomeZip())
    {
        // The address has to be set before the answer is built, or the answer would have no zipUrl
        // element. The returned copy carries it, so a test can change a field and serve the
        // notification again.
        n.zipUrl = serveZip("/files/" + name, zip);
        serveAnswer(notificationAnswer({n}));
        return n;
    }
    // A notification stored as if by an earlier run.
    void storeEarlier()
    {
        // The owner goes away at the end of this method, but the preferences and files stay, which
        // is what a later run would find.
        TestNotificationOwner owner(m_mutex);
        serve(TestNotification());
        checkAndWait(owner.info());
        ASSERT_EQ(owner.info().getID(), 12);
    }
};

} // namespace

TEST_F(NotificationRecord, FirstRunDownloadsUnpacksAndStores)
{
    (void)kJapanese;
    TestNotificationOwner owner(m_mutex);
    serve(TestNotification());
    checkAndWait(owner.info());

    // A first run makes two requests in a fixed order: the question to the service, then the zip
    // it names.
    const std::vector<TpLoopbackServer::Request> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/api/v2/?op=GetNotifications&app_id=INKMOOR_ZARIN_MAC&language_id=ja&format=xml");
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, "/files/welcome.zip");
    // The zip is kept as "_" plus the id, next to a folder named by the id alone that holds its
    // unpacked entries.
    EXPECT_EQ(readBytes(folder() + "/_12"), welcomeZip());
    EXPECT_TRUE(onDisk(folder() + "/12/welcome.html"));
    EXPECT_TRUE(onDisk(folder() + "/12/img/dot.png"));
    // The link is now the local page from the zip, not the web address the service sent.
    EXPECT_EQ(utf8Text(owner.info().getLink()), folder() + "/12/welcome.html");
    EXPECT_EQ(owner.info().getID(), 12);
    EXPECT_EQ(owner.updates(), 1);
    // The two "Last" fields keep their defaults after a first download; the other seven come from
    // the answer, with the link replaced.
    EXPECT_EQ(stored(), "Id=12\nLast Id=-1\nLast Update Time=\nType=1\nBegin Time=2024-06-01 00:00:00\n"
                        "End Time=2099-06-30 23:59:59\nUpdate Time=2024-06-01 10:00:00\nLink=" +
                            folder() + "/12/welcome.html\nTitle=Welcome\n");

    // Values live in memory until they are stored, so the file is written here before xmllint
    // reads it.
    TpPreferences preferences;
    preferences.storeUserPreferences();
    const std::string file = prefFolder() + "/userPreferences.xml";
    EXPECT_EQ(xpath(file, "string(/userPreferences/int[@name='Notification Id']/@value)"), "12");
    // The trailing space in the prefix limits the count to this record's keys, and 9 is the number
    // of fields stored() lists.
    EXPECT_EQ(xpath(file, "count(/userPreferences/*[starts-with(@name, 'Notification ')])"), "9");
    EXPECT_EQ(xpath(file, "string(/userPreferences/string[@name='Notification Title']/@value)"), "Welcome");
}

TEST_F(NotificationRecord, OnlyANewerNotificationIsDownloaded)
{
    {
        TestNotificationOwner owner(m_mutex);
        TestNotification n = serve(TestNotification());
        // The first check downloads; the second finds id 12 with the same update time and fetches
        // nothing, so the count of file requests stays at 1.
        checkAndWait(owner.info());
        // The same id and update time: the stored one is still published.
        checkAndWait(owner.info());
        EXPECT_EQ(requestsTo("/files/"), 1);
        // A new update time with the same zip address is not fetched again
        // in this run, and nothing changes.
        n.update = "2024-06-02 10:00:00";
        serveAnswer(notificationAnswer({n}));
        checkAndWait(owner.info());
        // Three checks made three questions but one download, so it is the zip that is skipped and
        // not the check.
        EXPECT_EQ(requestsTo("/api/v2/"), 3);
        EXPECT_EQ(requestsTo("/files/"), 1);
        EXPECT_EQ(text(L"Notification Update Time"), "2024-06-01 10:00:00");
        EXPECT_EQ(owner.updates(), 1);
    }
    // The next run downloads and unpacks it again.
    TestNotificationOwner next(m_mutex);
    // A new owner brings a new download controller, which stands for a new run. The answer served
    // last still has the later update time, so the zip is fetched a second time under the same id.
    checkAndWait(next.info());
    EXPECT_EQ(requestsTo("/files/"), 2);
    EXPECT_EQ(text(L"Notification Update Time"), "2024-06-02 10:00:00");
    EXPECT_EQ(next.updates(), 1);
    EXPECT_EQ(next.info().getID(), 12);
}

TEST_F(NotificationRecord, InvalidAnswersWithdrawTheStoredOne)
{
    // Something has to be stored first, so that the cases can show it being withdrawn and its
    // files left alone.
    storeEarlier();
    const std::string zip = m_server.url("/files/welcome.zip");
    // Holds every field but the summary and the zip address, so that each case can add those two
    // in its own order or leave one out.
    const std::string full = "<id>12</id><type>1</type><begintime>2024-06-01 00:00:00</begintime>"
                             "<endtime>2024-06-30 23:59:59</endtime><updatetime>x</updatetime><link>l</link>";
    struct Case { const char* name; std::string body; };
    // The summary's place matters: the same fields are refused when it follows the zip address.
    // For the id of -1, substr(11) cuts off "<id>12</id>", which is 4 + 2 + 5 characters, so the
    // id is the one thing wrong there.
    const Case cases[] = {
        {"no summary", "<r><notification>" + full + "<zipUrl>" + zip + "</zipUrl></notification></r>"},
        {"the summary after the zip address",
         "<r><notification>" + full + "<zipUrl>" + zip + "</zipUrl><summary>s</summary></notification></r>"},
        {"an id of -1", "<r><notification><id>-1</id><summary>s</summary>" + full.substr(11) + "<zipUrl>" + zip +
                            "</zipUrl></notification></r>"},
        {"not well formed", "<r><notification><id>12</id"},
        {"no notification element", "<r><id>13</id></r>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before has withdrawn the notification, so the id is put back to give this case
        // something to withdraw.
        intPref(L"Notification Id") = 12;
        TestNotificationOwner owner(m_mutex);
        serveAnswer(c.body);
        checkAndWait(owner.info());
        // Withdrawing returns all nine fields to their defaults, not just the id.
        EXPECT_EQ(stored(), "Id=-1\nLast Id=-1\nLast Update Time=\nType=\nBegin Time=\nEnd Time=\nUpdate Time=\n"
                            "Link=\nTitle=\n");
        // Its files stay.
        EXPECT_TRUE(onDisk(folder() + "/_12"));
        EXPECT_TRUE(onDisk(folder() + "/12/welcome.html"));
    }
}

// Position decides, not the id: 12 is used because it comes first, although 13 is higher. The
// second zip is not even asked for.
TEST_F(NotificationRecord, TheFirstOfTwoNotificationsIsUsed)
{
    TestNotificationOwner owner(m_mutex);
    TestNotification first, second;
    second.id = 13;
    first.zipUrl = serveZip("/files/first.zip", makeTestZip({{"first.html", "1"}}));
    second.zipUrl = serveZip("/files/second.zip", makeTestZip({{"second.html", "2"}}));
    serveAnswer(notificationAnswer({first, second}));
    checkAndWait(owner.info());
    EXPECT_EQ(owner.info().getID(), 12);
    EXPECT_EQ(utf8Text(owner.info().getLink()), folder() + "/12/first.html");
    EXPECT_EQ(requestsTo("/files/second.zip"), 0);
}

TEST_F(NotificationRecord, UnreadableAnswersKeepTheStoredOne)
{
    storeEarlier();
    const std::string before = stored();
    struct Case { const char* name; TpLoopbackServer::Response answer; bool closedPort; };
    // The 500 page carries a complete, valid notification, so that case fails unless the status is
    // looked at before the body. Unlike a readable but invalid answer, none of these may withdraw
    // what is stored.
    const Case cases[] = {
        {"a 500 page", TpLoopbackServer::page(500, "text/xml", notificationAnswer({TestNotification()})), false},
        {"a 404 page", TpLoopbackServer::page(404, "text/html", "<html>not here</html>"), false},
        {"an empty body", TpLoopbackServer::page(200, "text/xml", ""), false},
        {"a closed port", TpLoopbackServer::page(200, "text/xml", ""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestNotificationOwner owner(m_mutex);
        m_server.route("/api/v2/", c.answer);
        // The address is set in every round, since the closed port must not carry over to another
        // case.
        TpNetworkSettings::theOne().m_notificationAddress =
            c.closedPort ? "http://127.0.0.1:" + std::to_string(closedPort()) : m_server.url("");
        checkAndWait(owner.info());
        // The comparison starts at "Type=", which leaves out the lines for Id, Last Id and Last
        // Update Time. The id is checked on its own below.
        EXPECT_EQ(stored().substr(stored().find("Type=")), before.substr(before.find("Type=")));
        EXPECT_EQ(owner.info().getID(), 12);
        // The one file request is the download made by storeEarlier; the server's log runs through
        // the whole test.
        EXPECT_EQ(requestsTo("/files/"), 1);
    }
}

TEST_F(NotificationRecord, BrokenZipsStoreNothing)
{
    std::string changed = welcomeZip();
    // Flips the case of one letter, turning "<html>" into "<Html>". The length stays the same, so
    // only a check of the contents can tell. This needs the zip to hold the page uncompressed, as
    // the search is for its plain text.
    changed[changed.find("<html>") + 1] ^= 0x20;
    struct Case { const char* name; TpLoopbackServer::Response zip; };
    TpLoopbackServer::Response cut = TpLoopbackServer::page(200, "application/zip", welcomeZip());
    cut.cutAfter = 40;
    TpLoopbackServer::Response large;
    // One byte more than allowed is the smallest size that must be refused. The body is generated
    // piece by piece, so the test need not hold it in memory.
    large.generatedSize = TpNotificationDownloadController::kZipCap + 1;
    large.generate = [](uint64_t, size_t count) { return std::string(count, 'z'); };
    const Case cases[] = {
        {"cut off mid-body", cut},
        {"one byte changed", TpLoopbackServer::page(200, "application/zip", changed)},
        {"an error page in its place", TpLoopbackServer::page(500, "text/html", "<html>oops</html>")},
        {"past the cap", large},
    };
    int id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestNotificationOwner owner(m_mutex);
        TestNotification n;
        // Ids run from 21 to 24, a fresh one per case, so no folder or stored id of an earlier
        // case can hide a failure.
        n.id = ++id;
        n.zipUrl = m_server.url("/files/broken" + std::to_string(id) + ".zip");
        m_server.route("/files/broken" + std::to_string(id) + ".zip", c.zip);
        serveAnswer(notificationAnswer({n}));
        checkAndWait(owner.info());
        // A failed download leaves the id at its default and does not tell the owner of an update.
        EXPECT_EQ(owner.info().getID(), -1);
        EXPECT_EQ(owner.updates(), 0);
        EXPECT_FALSE(onDisk(folder() + "/" + std::to_string(id)));
    }
}

TEST_F(NotificationRecord, HostileZipsChangeNothingOutsideTheirFolder)
{
    struct Case { const char* name; std::vector<TestZipEntry> entries; };
    std::vector<TestZipEntry> many;
    // The <= is deliberate: counting from 0 up to and including the limit gives one entry more
    // than it.
    for (unsigned i = 0; i <= TpNotificationInfo::kMaxEntries; ++i)
        many.push_back({"p" + std::to_string(i) + ".html", "x"});
    // The first three zips start with a harmless page, so the test can see that one bad entry
    // refuses the whole zip. In the third, 0120777 is the Unix mode of a symbolic link and the
    // entry's text is the link's target.
    const Case cases[] = {
        {"a name with ..", {{"welcome.html", "ok"}, {"../evil", "bad"}}},
        {"an absolute name", {{"welcome.html", "ok"}, {path("abs-evil"), "bad"}}},
        {"a symbolic link", {{"welcome.html", "ok"}, {"link", path(""), 0120777}}},
        {"more entries than the limit", many},
    };
    // The folder is made before the first listing; otherwise it would show up there as a second
    // new line beside the zip.
    ASSERT_TRUE(TpUpdateFolders::makeFolders(wideText(folder())));
    int id = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestNotificationOwner owner(m_mutex);
        TestNotification n;
        n.id = ++id;
        const std::string zipPath = "/files/hostile" + std::to_string(id) + ".zip";
        n.zipUrl = serveZip(zipPath, makeTestZip(c.entries));
        serveAnswer(notificationAnswer({n}));
        std::vector<std::string> before = listing(path(""));
        checkAndWait(owner.info());
        EXPECT_EQ(owner.info().getID(), -1);
        // Even the harmless page is gone: no folder for this id remains.
        EXPECT_FALSE(onDisk(folder() + "/" + std::to_string(id)));
        // Only the downloaded zip is new; nothing went away.
        std::vector<std::string> after = listing(path(""));
        for (const std::string& line : after) {
            if (std::find(before.begin(), before.end(), line) == before.end()) {
                // A listing line starts with the path and a space, so the text before the first
                // space is compared. For the first case it has to end in "_41".
                EXPECT_EQ(line.substr(0, line.find(' ')), "/config/Brenvik/Inkmoor/8.0/Zarin/Notification/_" +
                                                              std::to_string(id));
            }
        }
        // Whole lines are compared, so an old entry must still be listed exactly as before, not
        // merely exist.
        for (const std::string& line : before)
            EXPECT_NE(std::find(after.begin(), after.end(), line), after.end()) << line;
        EXPECT_FALSE(onDisk(path("abs-evil")));
        EXPECT_FALSE(onDisk(prefFolder() + "/evil"));
    }
}

TEST_F(NotificationRecord, TheWindowIncludesBothEnds)
{
    ScopedEnv zone("TZ", "Europe/Berlin");
    // Makes the C library take up the changed TZ, so that local times follow the new zone.
    tzset();
    // The window is written straight into the preferences, so this test needs neither a check nor
    // a download.
    intPref(L"Notification Id") = 12;
    textPref(L"Notification Begin Time") = L"2024-06-01 00:00:00";
    textPref(L"Notification End Time") = L"2024-06-30 23:59:59";
    TestNotificationOwner owner(m_mutex);
    struct Case { qoTimeOfDay now; bool valid; };
    // The outer cases lie one second outside the window: 23:59:59 on 31 May is too early and
    // 00:00:00 on 1 July too late, while the first and last seconds of June count as inside.
    const Case cases[] = {
        {qoTimeOfDay(2024, 5, 31, 23, 59, 59), false}, {qoTimeOfDay(2024, 6, 1, 0, 0, 0), true},
        {qoTimeOfDay(2024, 6, 15, 12, 0, 0), true},    {qoTimeOfDay(2024, 6, 30, 23, 59, 59), true},
        {qoTimeOfDay(2024, 7, 1, 0, 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(utf8Text(c.now.asString(L"%Y-%M-%D %H:%N:%S")));
        TpNotificationInfo::setClock([&c] { return c.now; });
        EXPECT_EQ(owner.info().isValid(), c.valid);
    }
    // Noon on 15 June lies inside the window, so a false result below can only come from the end
    // time's text.
    TpNotificationInfo::setClock([] { return qoTimeOfDay(2024, 6, 15, 12, 0, 0); });
    // Windows that do not read are never valid.
    for (const wchar_t* end : {L"2024-06-31 00:00:00", L"2024/06/30 23:59:59", L"2024-13-01 00:00:00", L"", L"x"}) {
        // Dates that do not exist must not roll over: 31 June read as 1 July, or month 13 as the
        // next January, would end after the clock's time and wrongly pass.
        textPref(L"Notification End Time") = end;
        EXPECT_FALSE(owner.info().isValid()) << utf8Text(end);
    }
    textPref(L"Notification End Time") = L"2024-06-30 23:59:59";
    // Another id's withdrawal changes nothing.
    const std::string before = stored();
    // The stored id is 12, so a reset for 7 must leave it alone.
    owner.info().reset(7);
    EXPECT_EQ(stored(), before);
    EXPECT_TRUE(owner.info().isValid());
    // The dates still fit here; an id of -1 is enough to make the record invalid.
    intPref(L"Notification Id") = -1;
    EXPECT_FALSE(owner.info().isValid());
}

TEST_F(NotificationRecord, TheSummaryIsStoredAsSent)
{
    struct Case { const char* lang; const char* declaration; std::string summary; };
    // The first two send the same UTF-8 under different locales, so the locale must not affect the
    // decoding. The third is Latin-1 and says so. The literals are split before "e" because it is
    // a hex digit and would otherwise join the escape.
    const Case cases[] = {
        {"C.UTF-8", "", "Gr\xC3\xBC\xC3\x9F" "e \xE3\x81\x93\xE3\x82\x93"},
        {"C", "", "Gr\xC3\xBC\xC3\x9F" "e \xE3\x81\x93\xE3\x82\x93"},
        {"C", "<?xml version='1.0' encoding='ISO-8859-1'?>", "Gr\xFC\xDF" "e"},
    };
    int id = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.declaration);
        ScopedEnv lang("LANG", c.lang);
        ScopedEnv all("LC_ALL", c.lang);
        // Setting the environment alone does not change a running program's locale; this call
        // reads the new values.
        setlocale(LC_ALL, "");
        TestNotificationOwner owner(m_mutex);
        TestNotification n;
        n.id = ++id;
        n.summary = c.summary;
        n.zipUrl = serveZip("/files/s" + std::to_string(id) + ".zip", welcomeZip());
        serveAnswer(c.declaration + notificationAnswer({n}));
        checkAndWait(owner.info());
        EXPECT_EQ(owner.info().getID(), id);
        // Without a declaration the bytes come back as sent. With one they are converted: FC
        // becomes C3 BC and DF becomes C3 9F.
        EXPECT_EQ(text(L"Notification Title"), *c.declaration ? "Gr\xC3\xBC\xC3\x9F" "e" : c.summary);
    }
    // The locale belongs to the process and would otherwise stay at "C" for the tests that follow.
    setlocale(LC_ALL, "C.UTF-8");
}

TEST_F(NotificationRecord, ACheckThatRunsIsNeitherWaitedForNorRepeated)
{
    TestNotificationOwner owner(m_mutex);
    TestNotification n = serve(TestNotification());
    TpLoopbackServer::Response held = TpLoopbackServer::page(200, "text/xml", notificationAnswer({n}));
    held.held = true;
    m_server.route("/api/v2/", held);
    owner.info().checkNew();
    // Once the request has arrived, the check is known to be running, so the second call really
    // meets a check in progress.
    ASSERT_TRUE(m_server.waitForRequests(1));
    // The server still holds the answer, so this call cannot have waited.
    owner.info().checkNew();
    EXPECT_TRUE(owner.info().isBusy());
    m_server.release("/api/v2/");
    ASSERT_TRUE(runEventLoopUntil([&] { return !owner.info().isBusy(); }, 20000));
    // The second call is dropped, not queued: even after the release there is one request.
    EXPECT_EQ(requestsTo("/api/v2/"), 1);
    EXPECT_EQ(owner.info().getID(), 12);
}

TEST_F(NotificationRecord, TheDownloadStoresItsOwnAnswer)
{
    TestNotificationOwner owner(m_mutex);
    TestNotification first;
    first.zipUrl = m_server.url("/files/first.zip");
    TpLoopbackServer::Response heldZip =
        TpLoopbackServer::page(200, "application/zip", makeTestZip({{"first.html", "1"}}));
    heldZip.held = true;
    m_server.route("/files/first.zip", heldZip);
    serveAnswer(notificationAnswer({first}));
    owner.info().checkNew();
    // The second request is the one for the zip, so by now the first answer has been read and its
    // download is waiting.
    ASSERT_TRUE(m_server.waitForRequests(2));
    // The service changes its answer while the zip is still on its way.
    TestNotification second;
    second.id = 13;
    second.summary = "Second";
    second.zipUrl = serveZip("/files/second.zip", makeTestZip({{"second.html", "2"}}));
    serveAnswer(notificationAnswer({second}));
    // The record is still busy with the download, so this check sends nothing and the new answer
    // is not seen.
    owner.info().checkNew();
    m_server.release("/files/first.zip");
    ASSERT_TRUE(runEventLoopUntil([&] { return !owner.info().isBusy(); }, 20000));
    // The fields stored come from the answer that started the download, so the title and id match
    // the unpacked page.
    EXPECT_EQ(owner.info().getID(), 12);
    EXPECT_EQ(text(L"Notification Title"), "Welcome");
    EXPECT_EQ(utf8Text(owner.info().getLink()), folder() + "/12/first.html");
    EXPECT_EQ(requestsTo("/api/v2/"), 1);
    EXPECT_EQ(requestsTo("/files/second.zip"), 0);
}

TEST_F(NotificationRecord, DestroyingTheOwnerAbortsWhatRuns)
{
    // With answers held for ever, the destruction returns only because it
    // stops the transfers.
    TestNotification n;
    n.zipUrl = m_server.url("/files/slow.zip");
    TpLoopbackServer::Response heldZip = TpLoopbackServer::page(200, "application/zip", welcomeZip());
    heldZip.held = true;
    m_server.route("/files/slow.zip", heldZip);
    TpLoopbackServer::Response heldAnswer = TpLoopbackServer::page(200, "text/xml", notificationAnswer({n}));
    heldAnswer.held = true;
    m_server.route("/api/v2/", heldAnswer);
    {
        TestNotificationOwner owner(m_mutex);
        owner.info().checkNew();
        // The first owner is destroyed while its check waits for the answer.
        ASSERT_TRUE(m_server.waitForRequests(1));
    }
    serveAnswer(notificationAnswer({n}));
    {
        TestNotificationOwner owner(m_mutex);
        owner.info().checkNew();
        // The server counts over both owners: one held question, one answered question, then the
        // zip. The second owner is therefore destroyed in the middle of its download.
        ASSERT_TRUE(m_server.waitForRequests(3));
        EXPECT_TRUE(owner.info().isBusy());
    }
    // An aborted download stores nothing, so the id keeps its default.
    EXPECT_EQ(intPref(L"Notification Id"), -1);
    EXPECT_EQ(requestsTo("/files/slow.zip"), 1);
}

TEST(NotificationAnswer, MutatedAnswersNeverCrashTheReader)
{
    TestNotification n;
    n.zipUrl = "http://127.0.0.1/files/welcome.zip";
    // The notification appears twice, so damage to the second copy can leave the first readable.
    const std::string valid = notificationAnswer({n, n});
    // The fixed seed makes a run repeatable, so a failing round can be found again.
    std::mt19937 random(82);
    int validOnes = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string text = valid;
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            // The modulo needs a text that is not empty. Cutting at position 0 can empty it, which
            // is why a single "<" is put in at the end of each edit.
            const size_t at = random() % text.size();
            switch (random() % 4) {
            case 0: text[at] = static_cast<char>(random()); break;
            case 1: text.erase(at, 1 + random() % 16); break;
            case 2: text.insert(at, text.substr(random() % text.size(), random() % 32)); break;
            default: text.resize(at); break;
            }
            if (text.empty())
                text = "<";
        }
        TpNotificationContentHandler handler;
        TpNotificationCheckNewController controller(&handler);
        testing::internal::CaptureStdout();
        // parse is expected to return true for broken text as well; whether a notification was
        // found shows in isContentValid. The length is passed because a random byte may be zero.
        EXPECT_TRUE(controller.parse(qoString::CString(text.data(), static_cast<int>(text.size()))));
        testing::internal::GetCapturedStdout();
        if (handler.isContentValid()) {
            ++validOnes;
            EXPECT_FALSE(handler.m_zipUrl.isEmpty());
        }
    }
    // Some mutations leave the first notification whole.
    EXPECT_GT(validOnes, 0);
}

TEST_F(NotificationRecord, TheNewsRecordKeepsItsOwnKeysFolderAndChannel)
{
    // The reference is to the preference itself. It starts as false, so finding it true later
    // shows that the news record turned it on for a new item.
    bool& showBanner = *qoUserPreferenceBool::sCreate(TpPreferences::kShowBannerOnLaunch, true, 0);
    showBanner = false;
    TpBannerNewsInfo news(&m_mutex);
    TestNotification n = serve(TestNotification(), "news.zip", makeTestZip({{"news.html", "n"}}));
    news.checkNew();
    ASSERT_TRUE(runEventLoopUntil([&] { return !news.currentInfo()->isBusy(); }, 20000));
    const std::vector<TpLoopbackServer::Request> requests = m_server.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The question carries the channel from the network settings, where the notification record
    // sends the product's app id.
    EXPECT_EQ(requests[0].target, "/api/v2/?op=GetNotifications&app_id=INKMOOR_NEWS_TEST&language_id=ja&format=xml");
    EXPECT_EQ(news.getID(), 12);
    EXPECT_EQ(intPref(L"News Id"), 12);
    EXPECT_EQ(intPref(L"Notification Id"), -1);
    EXPECT_EQ(text(L"News Title"), "Welcome");
    EXPECT_EQ(utf8Text(news.getLink()), folder("BannerNews") + "/12/news.html");
    EXPECT_TRUE(onDisk(folder("BannerNews") + "/_12"));
    EXPECT_TRUE(showBanner);

    // The same item found again leaves the preference alone.
    showBanner = false;
    // The id and update time are unchanged, so the service is asked again but no zip is fetched.
    news.checkNew();
    ASSERT_TRUE(runEventLoopUntil([&] { return !news.currentInfo()->isBusy(); }, 20000));
    EXPECT_EQ(requestsTo("/api/v2/"), 2);
    EXPECT_EQ(requestsTo("/files/"), 1);
    EXPECT_FALSE(showBanner);
    // Here the id matches the stored one, so the reset withdraws the item.
    news.reset(12);
    EXPECT_EQ(intPref(L"News Id"), -1);
}
