// Moving updates onto the disk: the generic download, the update package
// download over https with its caps, the feed's transport rules, and the
// extraction of packages, hostile ones included, against the loopback server
// and temporary folders.

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QProcess>
#include <gtest/gtest.h>

#include "TpMacThreadedTaskDownload.h"
#include "TpMacThreadedTaskDownloadUpdate.h"
#include "TpMacThreadedTaskExtract.h"
#include "TpNetworkTest.h"
#include "TpThreadedTaskCheckUpdate.h"
#include "UpdateTestSupport.h"
#include "UpdateTestZip.h"
#include "qoRTBFunction.h"

namespace {

// Starts a task, waits for its thread and gives the end state it sent.
template <class Task, class State>
int runTask(Task& task)
{
    // Stays -1 if the task ends without sending a state, which matches no expected value. The
    // callback and this function share ownership, so the number lives until the later of them lets
    // go.
    auto ended = std::make_shared<int>(-1);
    struct Catch : qoRTB::FunctionArg<State>
    {
        explicit Catch(std::shared_ptr<int> e) : ended(std::move(e)) {}
        void call(State s) override { *ended = s; }
        std::shared_ptr<int> ended;
    };
    // Attached before the start, so that a task that ends at once is still heard.
    task.m_finished.addCallback(new Catch(ended));
    EXPECT_EQ(task.start().code(), 0);
    // The number is a plain int, so it is read only after the wait has returned.
    task.wait();
    return *ended;
}

// Makes a folder with a unique name and removes the whole tree when destroyed. A copy would remove
// the same tree a second time, so the fixtures hold one as a member or through a unique_ptr.
class TempFolder
{
public:
    TempFolder()
    {
        // mkdtemp replaces the six X in place, so the name must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/updates.XXXXXX";
        m_root = mkdtemp(name);
    }
    ~TempFolder() { std::system(("rm -rf '" + m_root + "'").c_str()); }
    std::string path(const std::string& relative) const { return m_root + "/" + relative; }
    const std::string& root() const { return m_root; }

private:
    std::string m_root;
};

// Repeats the alphabet, so a shorter body is always the beginning of a longer one: body(1024) is
// what the first 1024 bytes of body(5000) must look like.
std::string body(size_t size)
{
    std::string text(size, '\0');
    for (size_t i = 0; i < size; ++i)
        text[i] = static_cast<char>('a' + i % 26);
    return text;
}

// Cancels itself once its first piece is on disk.
class CancellingDownload : public TpMacThreadedTaskDownload
{
public:
    using TpMacThreadedTaskDownload::TpMacThreadedTaskDownload;

protected:
    // The cancel comes from inside the transfer, so it falls at a fixed byte count and not at a
    // moment that depends on timing.
    void pieceWritten() override { cancel(); }
};

// GoogleTest builds a new fixture object for each test, so each starts with an empty folder of its
// own.
class UpdateDownloads : public TpNetworkTest
{
protected:
    TempFolder m_folder;
};

// Checks the end state and the file left behind together, since a failure may either keep the old
// file or empty it. In the state column 2 is success, 1 cancelled and 0 failed.
TEST_F(UpdateDownloads, GenericDownloadEnds)
{
    m_server.route("/p.zip", TpLoopbackServer::page(200, "application/zip", body(5000)));
    m_server.route("/empty", TpLoopbackServer::page(200, "application/zip", ""));
    m_server.route("/missing", TpLoopbackServer::page(404, "text/html", "<html>not here</html>"));
    TpLoopbackServer::Response cut = TpLoopbackServer::page(200, "application/zip", body(5000));
    // 2000 bytes are more than the 1024 after which the cancelling case stops, and yet the old
    // file is expected to survive here.
    cut.cutAfter = 2000;
    m_server.route("/cut", cut);
    struct Case
    {
        const char* name;
        const char* route;
        // May hold folders, as "a/b/c.zip" does; the result is read from x/c.zip all the same, so
        // only the last part may count.
        const char* fileName;
        bool cancelling;
        int state;
        std::string file; // what x/c.zip holds afterwards
    };
    const std::vector<Case> cases = {
        {"a/b/c.zip lands in the folder as c.zip", "/p.zip", "a/b/c.zip", false, 2, body(5000)},
        {"an existing file is replaced", "/p.zip", "c.zip", false, 2, body(5000)},
        {"an empty body fails and leaves an empty file", "/empty", "c.zip", false, 0, ""},
        {"a cancel after the first piece leaves 1024 bytes", "/p.zip", "c.zip", true, 1, body(1024)},
        {"an error page fails and writes nothing", "/missing", "c.zip", false, 0, "old"},
        {"a body cut off fails", "/cut", "c.zip", false, 0, "old"},
    };
    for (const Case& c : cases) {
        std::system(("mkdir -p '" + m_folder.path("x") + "'").c_str());
        // Written anew for each case. Otherwise the file of the case before would remain, and
        // "old" could not show that a failure left the file alone.
        writeBytes(m_folder.path("x/c.zip"), "old");
        const qoString::IString url = wideText(m_server.url(c.route));
        const qoString::IString folder = wideText(m_folder.path("x"));
        std::unique_ptr<TpMacThreadedTaskDownload> task =
            c.cancelling ? std::make_unique<CancellingDownload>(url, folder, wideText(c.fileName))
                         : std::make_unique<TpMacThreadedTaskDownload>(url, folder, wideText(c.fileName));
        // The inner parentheses keep the comma between the template arguments from splitting the
        // macro's arguments.
        EXPECT_EQ((runTask<TpThreadedTaskDownload, TpThreadedTaskDownload::DownloadState>(*task)), c.state) << c.name;
        EXPECT_EQ(readBytes(m_folder.path("x/c.zip")), c.file) << c.name;
    }
}

TEST_F(UpdateDownloads, UpdatePackageOverHttpsOnly)
{
    // Larger than the 200000 of the cap case, so the same package passes under the default cap and
    // fails under the small one.
    const std::string package = body(300000);
    m_server.route("/p.zip", TpLoopbackServer::page(200, "application/zip", package));
    m_server.route("/missing", TpLoopbackServer::page(404, "text/html", "<html>not here</html>"));
    TpLoopbackServer::Response cut = TpLoopbackServer::page(200, "application/zip", package);
    cut.cutAfter = 100000;
    m_server.route("/cut", cut);
    // Only the target is plain http. The case below enters through TLS, so the rule has to hold
    // for the redirect too and not just for the first address.
    m_server.route("/toHttp", TpLoopbackServer::redirect(302, m_server.url("/p.zip")));
    struct Case
    {
        const char* name;
        std::string url;
        // 0 selects the default of 2 GiB set in the loop.
        int64_t cap;
        int state;
    };
    const std::vector<Case> cases = {
        {"over https", m_server.url("/p.zip", TpLoopbackServer::kTLS), 0, 2},
        {"an http address", m_server.url("/p.zip"), 0, 0},
        {"an untrusted certificate", m_server.url("/p.zip", TpLoopbackServer::kSelfSigned), 0, 0},
        {"a redirect to http", m_server.url("/toHttp", TpLoopbackServer::kTLS), 0, 0},
        {"an error page", m_server.url("/missing", TpLoopbackServer::kTLS), 0, 0},
        {"a body cut off", m_server.url("/cut", TpLoopbackServer::kTLS), 0, 0},
        {"a package over the cap", m_server.url("/p.zip", TpLoopbackServer::kTLS), 200000, 0},
        {"no address", "", 0, 0},
    };
    for (const Case& c : cases) {
        // Set for every case, so that the small cap doesn't carry over into the next one. The cast
        // comes before the shift because 2 << 30 is 2147483648, one more than a 32-bit int holds.
        settings().m_updatePackageCap = c.cap > 0 ? c.cap : int64_t(2) << 30;
        TpMacThreadedTaskDownloadUpdate task(wideText(c.url), wideText(m_folder.path("b")), wideText("p.zip"));
        EXPECT_EQ((runTask<TpThreadedTaskDownloadUpdate, TpThreadedTaskDownloadUpdate::DownloadState>(task)),
                  c.state)
            << c.name;
        // All cases share one target path and the first leaves a good package there, so a file
        // found after a failure would say nothing; failures are judged by their state alone.
        if (c.state == 2) {
            EXPECT_EQ(readBytes(m_folder.path("b/p.zip")), package) << c.name;
        }
    }
    // The portable task has no transport.
    TpThreadedTaskDownloadUpdate portable(wideText(m_server.url("/p.zip", TpLoopbackServer::kTLS)),
                                          wideText(m_folder.path("b")), wideText("p.zip"));
    // The address is the one that succeeded above, so the failure comes from the task's class and
    // not from the server.
    EXPECT_EQ((runTask<TpThreadedTaskDownloadUpdate, TpThreadedTaskDownloadUpdate::DownloadState>(portable)), 0);
}

// Cancels a transfer that is already under way, once as a user would and once quietly, and expects
// a different end state for each.
TEST_F(UpdateDownloads, CancelsEndAHeldTransfer)
{
    TpLoopbackServer::Response held = TpLoopbackServer::page(200, "application/zip", body(1000));
    held.held = true;
    m_server.route("/held", held);
    for (const bool quiet : {false, true}) {
        TpMacThreadedTaskDownloadUpdate task(wideText(m_server.url("/held", TpLoopbackServer::kTLS)),
                                             wideText(m_folder.path("h")), wideText("p.zip"));
        // Atomic, unlike the number in runTask, and again -1 until a state arrives.
        auto ended = std::make_shared<std::atomic<int>>(-1);
        struct Catch : qoRTB::FunctionArg<TpThreadedTaskDownloadUpdate::DownloadState>
        {
            explicit Catch(std::shared_ptr<std::atomic<int>> e) : ended(std::move(e)) {}
            void call(TpThreadedTaskDownloadUpdate::DownloadState s) override { *ended = s; }
            std::shared_ptr<std::atomic<int>> ended;
        };
        task.m_finished.addCallback(new Catch(ended));
        // The server's log keeps growing over both rounds, so the wait is for one request more
        // than were there before: if the first round logged one, the second waits for two.
        const size_t before = m_server.requests().size();
        ASSERT_EQ(task.start().code(), 0);
        // The cancel must meet a transfer in progress. Without this wait it could come before the
        // request is sent and exercise another path.
        ASSERT_TRUE(m_server.waitForRequests(before + 1));
        task.cancel(quiet);
        task.wait();
        // A user's cancel ends as cancelled; the quiet one of shutdown as failed.
        EXPECT_EQ(ended->load(), quiet ? 0 : 1);
    }
}

// Carries the same name as the product in the test feed and counts the end reports. A count,
// unlike a flag, also exposes a report sent twice.
class NamedOwner : public TpThreadedTaskCheckUpdate::Owner
{
public:
    qoString::IString getCheckUpdateName() const override { return wideText("Inkmoor"); }
    void onCheckUpdateEnded() override { ++ended; }
    std::atomic<int> ended{0};
};

TEST_F(UpdateDownloads, FeedTransportFailsLikeAnUnreachableServer)
{
    const std::string feed = "<update><version product=\"Inkmoor\"><linux_x64 value=\"9\"/></version></update>";
    m_server.route("/ikz_desktop_update.xml", TpLoopbackServer::page(200, "text/xml", feed));
    m_server.route("/toHttp", TpLoopbackServer::redirect(302, m_server.url("/ikz_desktop_update.xml")));
    TpLoopbackServer::Response huge;
    // 4194305 bytes, one more than 4 MiB. The body is generated piece by piece, so the test never
    // holds it as a whole.
    huge.generatedSize = (4 << 20) + 1;
    huge.generate = [](uint64_t, size_t count) { return std::string(count, ' '); };
    m_server.route("/huge.xml", huge);
    struct Case
    {
        const char* name;
        std::string address;
        // What isCompleted and isSuccessful must say, while the next field is for findUpdate and
        // feedWasRead. They differ only for the feed over its cap: the server was reached, but
        // nothing was read from it.
        bool reached;
        bool found;
    };
    const std::vector<Case> cases = {
        {"over https", m_server.url("/ikz_desktop_update.xml", TpLoopbackServer::kTLS), true, true},
        {"an http feed", m_server.url("/ikz_desktop_update.xml"), false, false},
        {"an untrusted certificate", m_server.url("/ikz_desktop_update.xml", TpLoopbackServer::kSelfSigned), false,
         false},
        {"a redirect from https to http", m_server.url("/toHttp", TpLoopbackServer::kTLS), false, false},
        {"a feed over its cap is not read", m_server.url("/huge.xml", TpLoopbackServer::kTLS), true, false},
    };
    for (const Case& c : cases) {
        settings().m_updateFeedAddress = c.address;
        // Declared before the task and so destroyed after it: the task is given a reference to
        // this object.
        NamedOwner owner;
        TpThreadedTaskCheckUpdate task(owner);
        ASSERT_EQ(task.start().code(), 0);
        task.wait();
        EXPECT_EQ(task.isCompleted(), c.reached) << c.name;
        EXPECT_EQ(task.isSuccessful(), c.reached) << c.name;
        EXPECT_EQ(task.findUpdate(), c.found) << c.name;
        EXPECT_EQ(task.feedWasRead(), c.found) << c.name;
        EXPECT_EQ(owner.ended.load(), 1) << c.name << ": an automatic check always reports its end";
    }
    // Looks at the requests of all cases together. A plain request passes only for the feed's own
    // path, where the http address and the redirect both point; /toHttp and /huge.xml must have
    // been asked for over TLS.
    const std::vector<TpLoopbackServer::Request> log = m_server.requests();
    for (const TpLoopbackServer::Request& request : log)
        EXPECT_TRUE(request.tls || request.target == "/ikz_desktop_update.xml") << request.target;
}

// Runs extractions inside a throwaway tree. A test calls fresh() first, then extract(), and
// compares listings of the whole root, so a stray item anywhere below it is noticed.
class UpdateExtraction : public ::testing::Test
{
protected:
    // A build folder with the package and a sentinel beside it.
    void fresh(const std::string& package)
    {
        // Assigning the new folder destroys the one before it and removes its tree, so paths and
        // listings taken earlier no longer describe anything on disk.
        m_folder = std::make_unique<TempFolder>();
        // The folders must exist before the writes, since opening a file for writing creates no
        // folders. The sentinel lies two levels above the package, where the link case's
        // "../../sentinel" leads.
        std::system(("mkdir -p '" + m_folder->path("Shared/8.2.0.527") + "' '" + m_folder->path("sentinel") + "'")
                        .c_str());
        writeBytes(m_folder->path("sentinel/keep.txt"), "keep");
        writeBytes(source(), package);
    }
    std::string source() const { return m_folder->path("Shared/8.2.0.527/p.zip"); }
    // With a null pointer the task keeps the limits it was built with.
    int extract(const qoZIPFile::Limits* limits = nullptr)
    {
        TpMacThreadedTaskExtract task(wideText(source()), qoString::IString());
        if (limits)
            task.setLimits(*limits);
        return runTask<TpThreadedTaskExtract, TpThreadedTaskExtract::ExtractState>(task);
    }

    // Null until fresh() has run, and source() dereferences it.
    std::unique_ptr<TempFolder> m_folder;
};

TEST_F(UpdateExtraction, ItemsLandBesideThePackage)
{
    // The folder comes before the file inside it; the two files take the default mode 0100644.
    fresh(makeTestZip({{"Inkmoor.pkg/", "", 040755}, {"Inkmoor.pkg/payload", "bits"}, {"readme.txt", "hello"}}));
    EXPECT_EQ(extract(), 2);
    EXPECT_EQ(readBytes(m_folder->path("Shared/8.2.0.527/Inkmoor.pkg/payload")), "bits");
    EXPECT_EQ(readBytes(m_folder->path("Shared/8.2.0.527/readme.txt")), "hello");
    // Taken after the first success, so the comparison below covers the extracted items and their
    // contents as well as the package.
    const std::vector<std::string> after = listing(m_folder->root());
    // A second extraction meets the first one's items: it fails, moves
    // nothing and leaves no staging folder.
    EXPECT_EQ(extract(), 0);
    EXPECT_EQ(listing(m_folder->root()), after);
    // A cancelled extraction (at shutdown) changes nothing.
    fresh(makeTestZip({{"readme.txt", "hello"}}));
    const std::vector<std::string> before = listing(m_folder->root());
    TpMacThreadedTaskExtract cancelled(wideText(source()), qoString::IString());
    // Cancelled before the start, so the outcome doesn't depend on how far the thread gets. The
    // expected state is 0, as for a failure, and not the 1 of a cancelled download.
    cancelled.cancel();
    EXPECT_EQ((runTask<TpThreadedTaskExtract, TpThreadedTaskExtract::ExtractState>(cancelled)), 0);
    EXPECT_EQ(listing(m_folder->root()), before);
    // The portable task has no extractor.
    TpThreadedTaskExtract portable(wideText(source()), qoString::IString());
    EXPECT_EQ((runTask<TpThreadedTaskExtract, TpThreadedTaskExtract::ExtractState>(portable)), 0);
}

TEST_F(UpdateExtraction, HostilePackagesChangeNothing)
{
    qoZIPFile::Limits small;
    // The limited case holds one entry of 2000 bytes, so it breaks this limit and stays within the
    // ten entries.
    small.maxTotalBytes = 1000;
    small.maxEntries = 10;
    struct Case
    {
        const char* name;
        // An empty list stands for a package that is plain text and not a zip.
        std::vector<TestZipEntry> entries;
        bool limited;
    };
    const std::vector<Case> cases = {
        {"a name with ..", {{"ok.txt", "a"}, {"../evil", "x"}}, false},
        {"a name deeper with ..", {{"a/../../evil", "x"}}, false},
        {"an absolute name", {{"/tmp/updates-absolute-evil", "x"}}, false},
        {"a link", {{"ok.txt", "a"}, {"link", "../../sentinel", 0120777}}, false},
        {"past the limit", {{"big.bin", std::string(2000, 'z')}}, true},
        {"not an archive at all", {}, false},
    };
    for (const Case& c : cases) {
        fresh(c.entries.empty() ? std::string("not a zip") : makeTestZip(c.entries));
        // Seen from the package's folder, "../evil" and "a/../../evil" both lead to Shared/evil,
        // which is still below the root and so would appear in the second listing.
        const std::vector<std::string> before = listing(m_folder->root());
        EXPECT_EQ(extract(c.limited ? &small : nullptr), 0) << c.name;
        EXPECT_EQ(listing(m_folder->root()), before) << c.name;
        EXPECT_EQ(readBytes(m_folder->path("sentinel/keep.txt")), "keep") << c.name;
    }
    // The absolute name points outside the temporary root, where the listings can't see it, so it
    // is looked up directly.
    EXPECT_EQ(readBytes("/tmp/updates-absolute-evil"), "<missing>");
    // A missing package fails too.
    fresh("");
    // The package is written and then removed, so its folder exists and the package is the only
    // thing lacking.
    unlink(source().c_str());
    EXPECT_EQ(extract(), 0);
}

} // namespace

namespace {

// In a program of its own, so that nothing else moves its peak memory.
TEST(UpdatePackageStreaming, A128MiBPackageRaisesPeakMemoryLittle)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine, so the peak says nothing here";
#endif
    QProcess probe;
    // The probe's path is a macro that must expand to a string literal, as QStringLiteral accepts
    // nothing else.
    probe.start(QStringLiteral(PEAK_MEMORY_PROBE), QStringList());
    // Waits up to two minutes; the result is also false when the probe could not be started.
    ASSERT_TRUE(probe.waitForFinished(120000));
    const std::string out = probe.readAllStandardOutput().toStdString();
    long state = -1, raised = -1;
    long long bytes = -1;
    // sscanf returns how many numbers it filled in, so anything under 3 means the probe printed
    // something else, and that output is shown.
    ASSERT_EQ(std::sscanf(out.c_str(), "state %ld bytes %lld raised %ld", &state, &bytes, &raised), 3) << out;
    EXPECT_EQ(state, 2);
    EXPECT_EQ(bytes, 128ll << 20);
    // 16384 KiB is 16 MiB, an eighth of the package, so a download that kept the whole package in
    // memory would go far past it.
    EXPECT_LT(raised, 16 * 1024) << "KiB";
}

} // namespace
