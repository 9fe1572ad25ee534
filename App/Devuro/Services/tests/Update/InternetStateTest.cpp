// The connectivity check against the loopback server's probe route: the
// bounded wait for a slow probe, the answer while it still runs, a fresh
// probe for every call that finds none running, a closed port, no probe
// address at all, and the end of the program while a probe waits.

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "InternetState.h"
#include "TpNetworkTest.h"

namespace {

using Clock = std::chrono::steady_clock;

long long millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

class Connectivity : public TpNetworkTest
{
protected:
    void SetUp() override
    {
        TpNetworkTest::SetUp();
        InternetState::shutdown();
    }
    void TearDown() override
    {
        InternetState::shutdown();
        TpNetworkTest::TearDown();
    }
    void waitForProbeEnd()
    {
        const auto limit = Clock::now() + std::chrono::seconds(20);
        while (InternetState::isProbing() && Clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
};

TEST_F(Connectivity, ASlowProbeCountsAsConnectedAndIsNotStartedTwice)
{
    TpLoopbackServer::Response slow = TpLoopbackServer::page(200, "text/html", "<html>up</html>");
    slow.held = true;
    m_server.route("/probe", slow);
    settings().m_probeAddress = m_server.url("/probe");

    auto start = Clock::now();
    EXPECT_TRUE(InternetState::connected());
    EXPECT_GE(millisecondsSince(start), 1100);
    EXPECT_LE(millisecondsSince(start), 1400);

    start = Clock::now();
    EXPECT_TRUE(InternetState::connected()) << "the probe still runs";
    EXPECT_LE(millisecondsSince(start), 50);
    EXPECT_EQ(m_server.requests().size(), 1u);

    m_server.release("/probe");
    waitForProbeEnd();
    EXPECT_TRUE(InternetState::connected());
    EXPECT_EQ(m_server.requests().size(), 2u) << "a call after the probe ended starts a new one";
}

TEST_F(Connectivity, QuickProbesAndClosedPorts)
{
    m_server.route("/probe", TpLoopbackServer::page(200, "text/html", "<html>up</html>"));
    settings().m_probeAddress = m_server.url("/probe");
    EXPECT_TRUE(InternetState::connected());
    EXPECT_TRUE(InternetState::connected());
    EXPECT_EQ(m_server.requests().size(), 2u) << "each call ran its own probe";

    settings().m_probeAddress = "http://127.0.0.1:" + std::to_string(closedPort()) + "/probe";
    const auto start = Clock::now();
    EXPECT_FALSE(InternetState::connected());
    EXPECT_GE(millisecondsSince(start), 100);
    EXPECT_LE(millisecondsSince(start), 300);
}

TEST_F(Connectivity, NoProbeAddressMeansConnected)
{
    settings().m_probeAddress.clear();
    const auto start = Clock::now();
    EXPECT_TRUE(InternetState::connected());
    EXPECT_LE(millisecondsSince(start), 50);
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(Connectivity, TheEndAbortsAWaitingProbe)
{
    TpLoopbackServer::Response never = TpLoopbackServer::page(200, "text/html", "<html>up</html>");
    never.held = true;
    m_server.route("/probe", never);
    settings().m_probeAddress = m_server.url("/probe");
    settings().m_fetchTimeout = 1000;
    EXPECT_TRUE(InternetState::connected());
    const auto start = Clock::now();
    InternetState::shutdown();
    EXPECT_LT(millisecondsSince(start), 1000);
    EXPECT_FALSE(InternetState::isProbing());
}

} // namespace
