// The connectivity check against the loopback server's probe route: the
// bounded wait for a slow probe, the answer while it still runs, a fresh
// probe for every call that finds none running, a closed port, no probe
// address at all, and the end of the program while a probe waits.

#include <chrono>
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "InternetState.h"
#include "TpNetworkTest.h"

namespace {

using Clock = std::chrono::steady_clock;

class Connectivity : public TpNetworkTest
{
protected:
    void SetUp() override
    {
        TpNetworkTest::SetUp();
        InternetState::shutdown();
        // The caller's waits are this clock's steps: the test says what
        // happens during each instead of hoping the machine keeps time.
        InternetState::setPause([this](std::chrono::milliseconds step) {
            m_waited += step;
            if (m_duringPause)
                m_duringPause();
        });
    }
    void TearDown() override
    {
        InternetState::setPause(nullptr);
        InternetState::shutdown();
        TpNetworkTest::TearDown();
    }
    // Safety nets only: each ends when what it waits for has happened.
    void waitForProbeEnd()
    {
        const auto limit = Clock::now() + std::chrono::seconds(20);
        while (InternetState::isProbing() && Clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    void waitForRequests(size_t count)
    {
        const auto limit = Clock::now() + std::chrono::seconds(20);
        while (m_server.requests().size() < count && Clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    std::chrono::milliseconds m_waited{0};
    std::function<void()> m_duringPause;
};

TEST_F(Connectivity, ASlowProbeCountsAsConnectedAndIsNotStartedTwice)
{
    TpLoopbackServer::Response slow = TpLoopbackServer::page(200, "text/html", "<html>up</html>");
    slow.held = true;
    m_server.route("/probe", slow);
    settings().m_probeAddress = m_server.url("/probe");

    // The probe has asked and is held for the whole wait.
    m_duringPause = [this] { waitForRequests(1); };
    EXPECT_TRUE(InternetState::connected());
    EXPECT_EQ(m_waited, std::chrono::milliseconds(1100)) << "the caller waits 1.1 s for a slow probe";
    EXPECT_TRUE(InternetState::isProbing());

    m_waited = std::chrono::milliseconds(0);
    EXPECT_TRUE(InternetState::connected()) << "the probe still runs";
    EXPECT_EQ(m_waited, std::chrono::milliseconds(0)) << "and is not waited for again";
    EXPECT_EQ(m_server.requests().size(), 1u);

    m_server.release("/probe");
    waitForProbeEnd();
    m_duringPause = [this] { waitForProbeEnd(); };
    EXPECT_TRUE(InternetState::connected());
    EXPECT_EQ(m_server.requests().size(), 2u) << "a call after the probe ended starts a new one";
}

TEST_F(Connectivity, QuickProbesAndClosedPorts)
{
    m_server.route("/probe", TpLoopbackServer::page(200, "text/html", "<html>up</html>"));
    settings().m_probeAddress = m_server.url("/probe");
    // Each wait lasts until the probe has ended: the answer is the probe's.
    m_duringPause = [this] { waitForProbeEnd(); };
    EXPECT_TRUE(InternetState::connected());
    EXPECT_TRUE(InternetState::connected());
    EXPECT_EQ(m_server.requests().size(), 2u) << "each call ran its own probe";

    settings().m_probeAddress = "http://127.0.0.1:" + std::to_string(closedPort()) + "/probe";
    m_waited = std::chrono::milliseconds(0);
    EXPECT_FALSE(InternetState::connected());
    EXPECT_EQ(m_waited, std::chrono::milliseconds(100)) << "answered at the first look after the probe failed";
}

TEST_F(Connectivity, NoProbeAddressMeansConnected)
{
    settings().m_probeAddress.clear();
    EXPECT_TRUE(InternetState::connected());
    EXPECT_EQ(m_waited, std::chrono::milliseconds(0));
    EXPECT_FALSE(InternetState::isProbing());
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(Connectivity, TheEndAbortsAWaitingProbe)
{
    TpLoopbackServer::Response never = TpLoopbackServer::page(200, "text/html", "<html>up</html>");
    never.held = true;
    m_server.route("/probe", never);
    settings().m_probeAddress = m_server.url("/probe");
    // Far beyond the test's own time: only the abort can end the probe.
    settings().m_fetchTimeout = 100000;
    m_duringPause = [this] { waitForRequests(1); };
    EXPECT_TRUE(InternetState::connected());
    ASSERT_TRUE(InternetState::isProbing());
    InternetState::shutdown();
    EXPECT_FALSE(InternetState::isProbing());
}

} // namespace
