// No test reaches another host: the guard fails a test that tries, naming
// the address, and refuses the transfer; and the build's settings name no
// host at all, while the environment can set every one.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "ShellTestSupport.h"
#include "TpLoopbackGuard.h"
#include "TpNetworkTest.h"
#include "qoWeb.h"

namespace {

using qoString::CString;

// The read itself has to fail too. If it succeeded, EXPECT_FALSE would add a failure of its own,
// and EXPECT_NONFATAL_FAILURE accepts exactly one.
void readFrom(const char* address)
{
    CString out;
    EXPECT_FALSE(qoWeb::sCreate(qoString::IString(address, qoString::UTF8))->readString(out));
}

TEST(NetworkGuard, AnotherHostFailsTheTest)
{
    TpLoopbackGuard::install();
    EXPECT_NONFATAL_FAILURE(readFrom("http://example.invalid/feed.xml"), "http://example.invalid/feed.xml");
    // This host name merely begins with the loopback address, and in the next line that address is
    // the user name before the "@". A comparison of the leading digits alone would let both
    // through.
    EXPECT_NONFATAL_FAILURE(readFrom("https://127.0.0.1.example.invalid/"), "127.0.0.1.example.invalid");
    EXPECT_NONFATAL_FAILURE(readFrom("http://127.0.0.1@example.invalid/"), "example.invalid");
}

class NetworkGuardHops : public TpNetworkTest
{
};

TEST_F(NetworkGuardHops, ARedirectToAnotherPeerFailsTheTest)
{
    // Another loopback address with the server's own port: still on this machine, but not the peer
    // the guard allows. The first hop is permitted, so the failure must come from following the
    // redirect.
    const std::string elsewhere = "http://127.0.0.2:" + std::to_string(m_server.port()) + "/";
    m_server.route("/away", TpLoopbackServer::redirect(302, elsewhere));
    const std::string address = m_server.url("/away");
    EXPECT_NONFATAL_FAILURE(readFrom(address.c_str()), "127.0.0.2:");
}

TEST(NetworkSettings, TheBuildNamesNoHost)
{
    const TpNetworkSettings defaults = TpNetworkSettings::buildDefaults();
    for (const std::string* address : {&defaults.m_analyticsBaseAddress, &defaults.m_updateFeedAddress,
                                       &defaults.m_notificationAddress, &defaults.m_probeAddress})
        EXPECT_EQ(*address, "");
    EXPECT_EQ(defaults.m_analyticsToken, "");
    EXPECT_EQ(defaults.m_newsChannelId, "");
    EXPECT_EQ(defaults.m_caBundle, "") << "the system's authorities";
    // 64 << 20 is 67108864, and the 8 << 20 below is 8388608.
    EXPECT_EQ(defaults.m_bodyCap, 64 << 20);
    EXPECT_EQ(defaults.m_jsonCap, 8 << 20);
    EXPECT_EQ(defaults.m_fetchTimeout, 1000);
    EXPECT_EQ(defaults.m_redirectTimeout, 100);
    EXPECT_EQ(defaults.m_requestTimeout, 60);
}

TEST(NetworkSettings, TheEnvironmentOverridesEach)
{
    // Each usable value differs from its build default, so a variable that was not read would
    // show. "nonsense" and "-3" are there to be turned down.
    const struct { const char* name; const char* value; } variables[] = {
        {"IKZ_ANALYTICS_URL", "http://127.0.0.1:1/a"}, {"IKZ_ANALYTICS_TOKEN", "0123456789abcdef0123456789abcdef"},
        {"IKZ_UPDATE_FEED_URL", "https://127.0.0.1:2/f"}, {"IKZ_NOTIFICATION_URL", "http://127.0.0.1:3/n"},
        {"IKZ_NEWS_CHANNEL_ID", "NEWS"}, {"IKZ_PROBE_URL", "http://127.0.0.1:4/p"},
        {"IKZ_CA_BUNDLE", "/tmp/ca.pem"}, {"IKZ_BODY_CAP", "1024"}, {"IKZ_JSON_CAP", "nonsense"},
        {"IKZ_FETCH_TIMEOUT", "0.5"}, {"IKZ_REDIRECT_TIMEOUT", "-3"}, {"IKZ_REQUEST_TIMEOUT", "7"},
    };
    // Kept in a vector so that the variables outlive the loop and are still set when the settings
    // read them.
    std::vector<std::unique_ptr<ScopedEnv>> environment;
    for (const auto& v : variables)
        environment.push_back(std::make_unique<ScopedEnv>(v.name, v.value));
    // Has to exist before the environment is read, or the messages about the two bad values would
    // be missed.
    LogCapture log;
    // The environment is laid over the defaults, which is why a value that is turned down leaves
    // the default standing.
    TpNetworkSettings settings = TpNetworkSettings::buildDefaults();
    settings.readEnvironment();
    EXPECT_EQ(settings.m_analyticsBaseAddress, "http://127.0.0.1:1/a");
    EXPECT_EQ(settings.m_analyticsToken, "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(settings.m_updateFeedAddress, "https://127.0.0.1:2/f");
    EXPECT_EQ(settings.m_notificationAddress, "http://127.0.0.1:3/n");
    EXPECT_EQ(settings.m_newsChannelId, "NEWS");
    EXPECT_EQ(settings.m_probeAddress, "http://127.0.0.1:4/p");
    EXPECT_EQ(settings.m_caBundle, "/tmp/ca.pem");
    EXPECT_EQ(settings.m_bodyCap, 1024);
    EXPECT_EQ(settings.m_jsonCap, 8 << 20) << "a value that is no number is left out";
    // Fractions are accepted for timeouts; 0.5 is exact in binary, so plain equality holds.
    EXPECT_EQ(settings.m_fetchTimeout, 0.5);
    EXPECT_EQ(settings.m_redirectTimeout, 100) << "nor is a negative one";
    EXPECT_EQ(settings.m_requestTimeout, 7);
    // One message for each value turned down, naming its variable.
    EXPECT_EQ(log.count("IKZ_JSON_CAP"), 1);
    EXPECT_EQ(log.count("IKZ_REDIRECT_TIMEOUT"), 1);
}

} // namespace
