// The test server itself, as later tests rely on it: bodies made by a
// generator, whole or chunked; answers held until released; the request log
// with its connections; and a server destroyed while a client waits on it.

#include <chrono>
#include <future>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "TpNetworkTest.h"
#include "qoWeb.h"

namespace {

using qoString::IString;

IString address(const std::string& utf8)
{
    return IString(utf8.c_str(), qoString::UTF8);
}

// Each byte depends only on its absolute offset, so pieces of any size join into the same body:
// offset 2 gives 262 % 251 = 11. The pattern repeats every 251 bytes, which divides neither piece
// size used below, so a lost or swapped piece shows up in the comparison.
std::string generated(uint64_t offset, size_t count)
{
    std::string piece(count, '\0');
    for (size_t i = 0; i < count; ++i)
        piece[i] = static_cast<char>((offset + i) * 131 % 251);
    return piece;
}

class LoopbackServer : public TpNetworkTest
{
};

TEST_F(LoopbackServer, GeneratedBodiesWholeAndChunked)
{
    TpLoopbackServer::Response large;
    // 3145745 bytes, which leaves a remainder of 17 for the last piece at both 16384 and 65536
    // bytes per piece.
    large.generatedSize = 3 * 1024 * 1024 + 17;
    large.generate = &generated;
    m_server.route("/large", large);
    large.chunked = true;
    large.pieceSize = 65536;
    m_server.route("/large-chunked", large);
    for (const char* path : {"/large", "/large-chunked"}) {
        std::unique_ptr<qoWeb> web = qoWeb::sCreate(IString());
        ASSERT_TRUE(web->openForRead(address(m_server.url(path)))) << path;
        // Expected of the chunked answer as well, although that one announces no Content-Length.
        ASSERT_EQ(web->totalBytes(), 3 * 1024 * 1024 + 17) << path;
        std::string body(static_cast<size_t>(web->totalBytes()), '\0');
        ASSERT_EQ(web->readBytes(0, reinterpret_cast<unsigned char*>(&body[0]), web->totalBytes()),
                  web->totalBytes());
        // Compared as a bool so that a mismatch doesn't print two bodies of 3 MiB.
        EXPECT_TRUE(body == generated(0, body.size())) << path;
    }
}

TEST_F(LoopbackServer, HeldAnswersAndTheLog)
{
    TpLoopbackServer::Response held = TpLoopbackServer::page(200, "text/plain", "at last");
    held.held = true;
    m_server.route("/held", held);
    m_server.route("/hop", TpLoopbackServer::redirect(302, "/page"));
    m_server.route("/page", TpLoopbackServer::page(200, "text/plain", "page"));
    // The read blocks until the release, so it needs its own thread. A deferred launch would not
    // start before get(), and the wait for the request below would run out.
    std::future<std::string> waiting = std::async(std::launch::async, [&] {
        qoString::CString out;
        qoWeb::sCreate(IString())->readString(address(m_server.url("/held")), out);
        return std::string(out.asChar());
    });
    ASSERT_TRUE(m_server.waitForRequests(1));
    // A zero wait only polls: the request is logged, yet the client must still be without its
    // answer.
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
    m_server.release("/held");
    EXPECT_EQ(waiting.get(), "at last");

    qoString::CString out;
    // The route matches on "/hop" alone, while the log must keep the query undecoded. With the
    // held request first, the log reads /held, /hop, /page.
    ASSERT_TRUE(qoWeb::sCreate(IString())->readString(address(m_server.url("/hop?x=%41")), out));
    const auto requests = m_server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].target, "/hop?x=%41");
    EXPECT_EQ(requests[2].target, "/page");
    EXPECT_EQ(requests[1].connection, requests[2].connection) << "a redirect keeps its connection";
    EXPECT_NE(requests[0].connection, requests[1].connection);
    EXPECT_EQ(m_server.connectionsAccepted(), 2);
    EXPECT_EQ(requests[1].header("host"), std::vector<std::string>{"127.0.0.1:" + std::to_string(m_server.port())});
    EXPECT_FALSE(requests[1].tls);
}

// The server is a local here, not the fixture's member, because it has to be destroyed in the
// middle of the test.
TEST(LoopbackServerLifetime, ADestroyedServerEndsItsClients)
{
    auto server = std::make_unique<TpLoopbackServer>();
    TpLoopbackServer::Response held = TpLoopbackServer::page(200, "text/plain", "never");
    held.held = true;
    server->route("/held", held);
    // Taken before the client starts, so that its thread never touches the server object being
    // destroyed.
    const std::string url = server->url("/held");
    std::future<bool> waiting = std::async(std::launch::async, [&] {
        qoString::CString out;
        return qoWeb::sCreate(IString())->readString(address(url), out);
    });
    // Makes sure the client is already waiting on the held answer; otherwise it might merely fail
    // to connect, which would also return false.
    ASSERT_TRUE(server->waitForRequests(1));
    server.reset();
    EXPECT_FALSE(waiting.get()) << "the client saw the connection end";
}

} // namespace
