// TLS is always verified: the fixture's certificate works with its authority
// as the CA bundle, for the reader and the connection; a self-signed
// certificate, one for another name, a plain port spoken to as https, and
// the fixture's certificate without its authority all fail with nothing
// returned.

#include <string>

#include <gtest/gtest.h>

#include "RecordingHandler.h"
#include "ShellTestSupport.h"
#include "TpNetworkTest.h"
#include "qoHTTPConnection.h"
#include "qoWeb.h"

namespace {

using qoString::CString;

// Sends one address through both clients, so that a test can demand the same verdict from the two
// code paths.
class TLS : public TpNetworkTest
{
protected:
    // What the reader's readString and the connection's GET give for the
    // address: the text, and the status with whether a document came.
    struct Outcome
    {
        bool read;
        std::string text;
        int status;
        bool document;
    };

    Outcome fetch(const std::string& address)
    {
        Outcome outcome;
        // The reader runs first and returns its text directly, while the connection answers later
        // through the handler, which is why the event loop has to run below.
        std::unique_ptr<qoWeb> web = qoWeb::sCreate(qoString::IString(address.c_str(), qoString::UTF8));
        CString out;
        outcome.read = web->readString(out);
        outcome.text = std::string(out.asChar(), out.length());
        std::unique_ptr<qoHTTPConnection> connection = qoHTTPConnection::sCreate();
        qo::Reference<RecordingHandler> handler(new RecordingHandler);
        connection->httpGET(hef::HfURISyntax(CString(address.c_str())), qoHTTPConnection::StringMap(),
                            qoHTTPConnection::StringMap(), -1, handler);
        EXPECT_TRUE(runEventLoopUntil([&] { return !handler->calls().empty(); }, 20000)) << address;
        // -1 marks that the handler was never called, which keeps it apart from the 0 that a
        // failed connection reports.
        outcome.status = handler->calls().empty() ? -1 : handler->calls().front().status;
        // The handler gives null when no response came, so this is false for a failed connection.
        outcome.document = static_cast<bool>(handler->value());
        return outcome;
    }
};

TEST_F(TLS, TheFixturesCertificateWithItsAuthority)
{
    m_server.route("/json", TpLoopbackServer::page(200, "application/json", "{\"secure\":true}"));
    const Outcome outcome = fetch(m_server.url("/json", TpLoopbackServer::kTLS));
    EXPECT_TRUE(outcome.read);
    EXPECT_EQ(outcome.text, "{\"secure\":true}");
    EXPECT_EQ(outcome.status, 200);
    EXPECT_TRUE(outcome.document);
    const auto requests = m_server.requests();
    // One request comes from the reader and one from the connection, and both must have used TLS.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[0].tls);
    EXPECT_TRUE(requests[1].tls);
}

TEST_F(TLS, PeersThatFailVerification)
{
    m_server.route("/json", TpLoopbackServer::page(200, "application/json", "{\"secure\":true}"));
    // In the first three cases the fixture's authority is trusted and the peer is at fault. The
    // last swaps this round: the peer is the good one from the test above, but its authority is
    // not given.
    const struct { const char* name; std::string address; bool withAuthority; } cases[] = {
        {"a self-signed certificate", m_server.url("/json", TpLoopbackServer::kSelfSigned), true},
        {"a certificate for another name", m_server.url("/json", TpLoopbackServer::kOtherName), true},
        {"a plain port spoken to as https", "https://127.0.0.1:" + std::to_string(m_server.port()) + "/json", true},
        {"the system's authorities only", m_server.url("/json", TpLoopbackServer::kTLS), false},
    };
    for (const auto& c : cases) {
        // Set before each fetch, as an empty bundle from one case must not reach another.
        settings().m_caBundle = c.withAuthority ? m_server.caBundle() : std::string();
        const Outcome outcome = fetch(c.address);
        EXPECT_FALSE(outcome.read) << c.name;
        EXPECT_TRUE(outcome.text.empty()) << c.name;
        // Status 0 means that no HTTP answer arrived at all, not that a server refused the
        // request.
        EXPECT_EQ(outcome.status, 0) << c.name;
        EXPECT_FALSE(outcome.document) << c.name;
    }
    EXPECT_TRUE(m_server.requests().empty()) << "no request went over an unverified connection";
}

TEST_F(TLS, ARedirectToAnUnverifiedPeerFails)
{
    m_server.route("/json", TpLoopbackServer::page(200, "application/json", "{}"));
    // The first hop passes verification and the second does not, so this shows that the check is
    // repeated for the redirect's target.
    m_server.route("/away", TpLoopbackServer::redirect(302, m_server.url("/json", TpLoopbackServer::kSelfSigned)));
    const Outcome outcome = fetch(m_server.url("/away", TpLoopbackServer::kTLS));
    EXPECT_FALSE(outcome.read);
    EXPECT_EQ(outcome.status, 0);
    // rfind with position 0 tests for a prefix: "/away" gives 0, while a request for "/json" would
    // give npos and fail.
    for (const auto& request : m_server.requests())
        EXPECT_EQ(request.target.rfind("/away", 0), 0u) << "nothing reached the unverified peer";
}

} // namespace
