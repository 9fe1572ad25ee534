// The blocking web reader against the loopback server: error pages and empty
// bodies, reading by offset, bodies that are not text, cut off or too large,
// redirects and where they may lead, addresses that need escaping, and a
// fetch stopped by its cancel flag.

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "TempTree.h"
#include "TpNetworkTest.h"
#include "qoWeb.h"

namespace {

using qoString::CString;

// The length is passed along with the pointer, so a zero byte inside a body would not end the copy
// early.
std::string str(const CString& text)
{
    return std::string(text.asChar(), text.length());
}

// Goes through c_str(), so the address ends at the first zero byte; the tests pass it UTF-8.
qoString::IString wide(const std::string& utf8)
{
    return qoString::IString(utf8.c_str(), qoString::UTF8);
}

// The held body through readBytes, in pieces of 7.
std::string heldBody(qoWeb& web)
{
    // The offset advances by 7 even after a short piece. A body of 34 bytes comes as four pieces
    // of 7 and one of 6; the read at 35 lies past the end and returns 0, which ends the loop.
    std::string body;
    unsigned char buffer[7];
    for (int offset = 0;; offset += 7) {
        const int n = web.readBytes(offset, buffer, 7);
        if (n == 0)
            return body;
        body.append(reinterpret_cast<char*>(buffer), n);
    }
}

// GoogleTest builds the fixture anew for each test, so a body cap, a cancel flag or a held body
// set in one test does not reach the next.
class WebReader : public TpNetworkTest
{
protected:
    std::unique_ptr<qoWeb> m_web = qoWeb::sCreate(qoString::IString());
};

TEST_F(WebReader, ErrorPagesAndEmptyBodies)
{
    const std::string page = "<html><body>Not here</body></html>";
    m_server.route("/missing", TpLoopbackServer::page(404, "text/html", page));
    m_server.route("/empty", TpLoopbackServer::page(200, "text/plain", ""));

    // Filled beforehand, so the comparison shows that readString replaces the old text and does
    // not append to it.
    CString out("stale");
    EXPECT_TRUE(m_web->readString(wide(m_server.url("/missing")), out)) << "an error page counts as content";
    EXPECT_EQ(str(out), page);
    EXPECT_EQ(m_web->statusCode(), 404) << "and its status is kept";
    ASSERT_TRUE(m_web->openForRead(wide(m_server.url("/missing"))));
    EXPECT_EQ(m_web->totalBytes(), static_cast<int>(page.size()));
    EXPECT_EQ(heldBody(*m_web), page);
    EXPECT_EQ(m_web->statusCode(), 404);

    // At this point out still holds the error page, so the empty result shows that a failed read
    // clears it. The status of 200 tells an empty page from a fetch that got no answer, which
    // leaves 0.
    EXPECT_FALSE(m_web->readString(wide(m_server.url("/empty")), out));
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(m_web->statusCode(), 200);
    EXPECT_TRUE(m_web->openForRead(wide(m_server.url("/empty")))) << "an empty body did arrive";
    EXPECT_EQ(m_web->totalBytes(), 0);
    unsigned char buffer[16];
    for (int offset : {0, 1, -1})
        EXPECT_EQ(m_web->readBytes(offset, buffer, 16), 0) << offset;
}

TEST_F(WebReader, ReadingByOffset)
{
    std::string body;
    // The letters repeat after 26, so a slice taken from a wrong offset nearby differs: the one at
    // 90 has to begin with 'M', as 90 % 26 is 12.
    for (int i = 0; i < 100; ++i)
        body += static_cast<char>('A' + i % 26);
    m_server.route("/hundred", TpLoopbackServer::page(200, "application/octet-stream", body));
    ASSERT_TRUE(m_web->openForRead(wide(m_server.url("/hundred"))));
    ASSERT_EQ(m_web->totalBytes(), 100);

    unsigned char buffer[1024];
    // A count past the end is cut to what is left: 1024 bytes from offset 90 give 10. Offset 99 is
    // the last byte and 100 already the end. A negative offset and a count of zero or less copy
    // nothing.
    const struct { int offset, count, copied; } cases[] = {
        {0, 10, 10}, {90, 1024, 10}, {99, 1, 1}, {100, 1024, 0}, {101, 1, 0}, {-1, 10, 0}, {5, 0, 0}, {5, -3, 0},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(m_web->readBytes(c.offset, buffer, c.count), c.copied) << c.offset << "+" << c.count;
        // The guard also keeps substr from being asked for offset 101 or -1, both beyond the 100
        // bytes, where it would throw.
        if (c.copied) {
            EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer), c.copied), body.substr(c.offset, c.copied));
        }
    }
    m_web->close();
    EXPECT_EQ(m_web->totalBytes(), 0);
    EXPECT_EQ(m_web->readBytes(0, buffer, 10), 0);
}

TEST_F(WebReader, BodiesThatAreRefused)
{
    m_server.route("/good", TpLoopbackServer::page(200, "text/plain", "good"));
    // Three bodies that are not valid UTF-8. Here 0xE9 opens a sequence of three bytes, and the
    // body ends before the other two.
    m_server.route("/latin1", TpLoopbackServer::page(200, "text/plain", "caf\xe9"));
    // A two-byte form of '/', which UTF-8 allows only as the single byte 0x2F.
    m_server.route("/overlong", TpLoopbackServer::page(200, "text/plain", "\xc0\xaf"));
    // The three-byte form of U+D800, a surrogate, which UTF-8 excludes.
    m_server.route("/surrogate", TpLoopbackServer::page(200, "text/plain", "\xed\xa0\x80"));
    TpLoopbackServer::Response cut = TpLoopbackServer::page(200, "text/plain", std::string(5000, 'c'));
    cut.pieceSize = 1000;
    cut.cutAfter = 2500;
    m_server.route("/cut", cut);
    // A copy of the response above that differs only in how the body is framed.
    TpLoopbackServer::Response chunkedCut = cut;
    chunkedCut.chunked = true;
    m_server.route("/chunked-cut", chunkedCut);
    m_server.route("/large", TpLoopbackServer::page(200, "text/plain", std::string(3000, 'l')));
    TpLoopbackServer::Response chunkedLarge = TpLoopbackServer::page(200, "text/plain", std::string(3000, 'l'));
    // A chunked body does not announce its length, so the excess can only show while it arrives:
    // in pieces of 500 the total passes the cap of 2048 with the fifth.
    chunkedLarge.chunked = true;
    chunkedLarge.pieceSize = 500;
    m_server.route("/chunked-large", chunkedLarge);

    // The text column is the answer expected of readString, held the one of openForRead. The first
    // three bodies are refused as text but still held as bytes; the others are refused by both.
    const struct { const char* path; bool text; bool held; } cases[] = {
        {"/latin1", false, true},       {"/overlong", false, true}, {"/surrogate", false, true},
        {"/cut", false, false},         {"/chunked-cut", false, false},
        {"/large", false, false},       {"/chunked-large", false, false},
    };
    m_web->setBodyCap(2048);
    for (const auto& c : cases) {
        // Gives the reader a body of 4 bytes first; without it, a total of 0 after the failed
        // fetch would prove nothing.
        ASSERT_TRUE(m_web->openForRead(wide(m_server.url("/good"))));
        CString out("stale");
        EXPECT_EQ(m_web->readString(wide(m_server.url(c.path)), out), c.text) << c.path;
        EXPECT_TRUE(out.isEmpty()) << c.path;
        EXPECT_EQ(m_web->openForRead(wide(m_server.url(c.path))), c.held) << c.path;
        if (!c.held) {
            EXPECT_EQ(m_web->totalBytes(), 0) << c.path << ": nothing is held after a failed fetch";
        }
    }
    // The same path that was refused under 2048 now passes, so the cap itself is still an allowed
    // size.
    m_web->setBodyCap(3000);
    EXPECT_TRUE(m_web->openForRead(wide(m_server.url("/chunked-large")))) << "a body of exactly the cap";
}

TEST_F(WebReader, RedirectsAndWhereTheyLead)
{
    // The first redirect names a bare path and the second a full address, so both forms of
    // location are followed on the way to /c.
    m_server.route("/a", TpLoopbackServer::redirect(301, "/b"));
    m_server.route("/b", TpLoopbackServer::redirect(302, m_server.url("/c")));
    m_server.route("/c", TpLoopbackServer::page(200, "text/plain", "third"));
    // Builds /hop0 to /hop5, each leading to the next, with 302 and 307 in turn. The last one
    // points to /hop6, which has no route; the line after the loop registers /hop5 again to lead
    // to /c. From /hop1 that makes five redirects, from /hop0 six, which is one more than the
    // reader follows.
    for (int i = 0; i < 6; ++i)
        m_server.route("/hop" + std::to_string(i),
                       TpLoopbackServer::redirect(i % 2 ? 307 : 302, "/hop" + std::to_string(i + 1)));
    m_server.route("/hop5", TpLoopbackServer::redirect(307, "/c"));

    EXPECT_EQ(toStd(m_web->getRedirectURL(wide(m_server.url("/a")))), m_server.url("/c"));
    CString out;
    EXPECT_TRUE(m_web->readString(wide(m_server.url("/a")), out));
    EXPECT_EQ(str(out), "third");
    EXPECT_EQ(toStd(m_web->getRedirectURL(wide(m_server.url("/hop1")))), m_server.url("/c")) << "five hops";
    EXPECT_TRUE(m_web->getRedirectURL(wide(m_server.url("/hop0"))).isEmpty()) << "six hops";
    EXPECT_FALSE(m_web->readString(wide(m_server.url("/hop0")), out));
    // Giving up on a chain leaves 0, not the 302 or 307 of the last hop.
    EXPECT_EQ(m_web->statusCode(), 0);
}

TEST_F(WebReader, RedirectsOnlyToTheWeb)
{
    // The same text goes into the file and into the data address, so one search for a word of it
    // covers both.
    const std::string secret = "a local secret, never to be fetched";
    // mkdtemp writes the real name over the X's, so this has to be a writable array; afterwards it
    // holds the folder's path.
    char folder[] = "/tmp/web-reader-XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string file = std::string(folder) + "/secret.txt";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the first fetch.
    std::ofstream(file) << secret;
    const struct { const char* name; std::string location; } cases[] = {
        {"a file", "file://" + file},
        {"a file, upper case", "FILE://" + file},
        {"ftp", "ftp://127.0.0.1:" + std::to_string(m_server.port()) + "/x"},
        {"a data address", "data:text/plain," + secret},
    };
    for (const auto& c : cases) {
        // Registers the same path again for each case, so the later route has to take the place of
        // the earlier one.
        m_server.route("/away", TpLoopbackServer::redirect(302, c.location));
        CString out;
        EXPECT_FALSE(m_web->readString(wide(m_server.url("/away")), out)) << c.name;
        EXPECT_EQ(str(out).find("secret"), std::string::npos) << c.name;
        EXPECT_FALSE(m_web->openForRead(wide(m_server.url("/away")))) << c.name;
        EXPECT_EQ(m_web->totalBytes(), 0) << c.name;
        EXPECT_TRUE(m_web->getRedirectURL(wide(m_server.url("/away"))).isEmpty()) << c.name;
    }
    // The file goes first because rmdir removes only an empty folder. The loop checks with EXPECT,
    // which does not leave the test, so this is reached after a failed case too.
    std::remove(file.c_str());
    rmdir(folder);
}

TEST_F(WebReader, OnlyWebAddressesAreFetched)
{
    const std::string port = std::to_string(m_server.port());
    // Other schemes, web schemes without a host or without the slashes, addresses without a
    // scheme, and an empty one.
    for (const char* address : {"file:///etc/hostname", "ftp://127.0.0.1/", "http:///x", "https://", "http:x",
                                "//127.0.0.1/x", "127.0.0.1/x", ""}) {
        CString out;
        EXPECT_FALSE(m_web->readString(wide(address), out)) << address;
        EXPECT_FALSE(m_web->openForRead(wide(address))) << address;
        EXPECT_TRUE(m_web->getRedirectURL(wide(address)).isEmpty()) << address;
    }
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(WebReader, AClosedPortAnswersAtOnce)
{
    settings().m_fetchTimeout = 1000;
    settings().m_redirectTimeout = 100;
    const std::string address = "http://127.0.0.1:" + std::to_string(closedPort()) + "/";
    // With time-outs of minutes, a fetch that waited for them instead of taking
    // the refusal would outlast the test's own limit.
    EXPECT_TRUE(m_web->getRedirectURL(wide(address)).isEmpty());
    EXPECT_FALSE(m_web->openForRead(wide(address)));
    // Zero means that no answer came, as after a cancelled fetch.
    EXPECT_EQ(m_web->statusCode(), 0);
}

TEST_F(WebReader, AddressesAreEscapedInUTF8)
{
    // The routes are named in escaped form and without a query; the request below carries one and
    // still has to find this route.
    m_server.route("/a%20b/%C3%BC", TpLoopbackServer::page(200, "text/plain", "found"));
    m_server.route("/a%20b", TpLoopbackServer::page(200, "text/plain", "kept"));
    CString out;
    // The two-byte letters are written as hex escapes, which run on over any hex digit that
    // follows. Here a '?' and a space end them; a letter from a to f in that place would be taken
    // into the escape.
    EXPECT_TRUE(m_web->readString(wide(m_server.url("/a b/\xc3\xbc?q=\xc3\xa4 \"x\"#top")), out));
    EXPECT_EQ(str(out), "found");
    EXPECT_TRUE(m_web->readString(wide(m_server.url("/a%20b")), out));
    EXPECT_EQ(str(out), "kept");
    const auto requests = m_server.requests();
    // Stops the test on a wrong count, as the checks below index both requests.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/a%20b/%C3%BC?q=%C3%A4%20%22x%22") << "the fragment is not sent";
    EXPECT_EQ(requests[1].target, "/a%20b") << "an escape already made stays";
}

TEST_F(WebReader, ACancelFlagEndsAFetch)
{
    TpLoopbackServer::Response slow = TpLoopbackServer::page(200, "text/plain", std::string(100, 's'));
    slow.pieceSize = 10;
    slow.pausePerPiece = std::chrono::milliseconds(2000);
    m_server.route("/slow", slow);
    // The flag is handed over by address, so it has to outlive the fetch; the thread is joined
    // before it goes out of scope.
    std::atomic<bool> cancel{false};
    m_web->setCancelFlag(&cancel);
    // The body takes 20 s to arrive whole; a fetch that ignored the flag would
    // finish it and answer true.
    std::thread reader([&] {
        CString out;
        EXPECT_FALSE(m_web->readString(wide(m_server.url("/slow")), out));
        EXPECT_TRUE(out.isEmpty());
    });
    // Waits until the request has reached the server, so the flag stops a fetch under way and not
    // one that has yet to begin.
    ASSERT_TRUE(m_server.waitForRequests(1));
    cancel.store(true);
    reader.join();
    // Read after the join, so that this thread and the reader do not use the object at the same
    // time.
    EXPECT_EQ(m_web->statusCode(), 0);
}

} // namespace
