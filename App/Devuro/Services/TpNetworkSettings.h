#pragma once

#include <cstdint>
#include <string>

// The network services' settings: the addresses of the services, what the
// transport trusts, how much it takes and how long it waits.  The build
// gives the defaults (its CMake cache variables); the environment variables
// named beside each field override them, for tests that run a program.  No
// address has a default, so a build or a test run contacts no outside host
// unless told to.
struct TpNetworkSettings
{
    std::string m_analyticsBaseAddress; // IKZ_ANALYTICS_URL
    std::string m_analyticsToken;       // IKZ_ANALYTICS_TOKEN
    std::string m_updateFeedAddress;    // IKZ_UPDATE_FEED_URL
    std::string m_notificationAddress;  // IKZ_NOTIFICATION_URL
    std::string m_newsChannelId;        // IKZ_NEWS_CHANNEL_ID
    std::string m_probeAddress;         // IKZ_PROBE_URL

    // A PEM file of the authorities that TLS peers are checked against, in
    // place of the system's; empty for the system's.
    std::string m_caBundle;      // IKZ_CA_BUNDLE
    // The largest body a blocking fetch holds, and the largest JSON answer.
    int64_t m_bodyCap = 0;       // IKZ_BODY_CAP
    int64_t m_jsonCap = 0;       // IKZ_JSON_CAP
    // Seconds without progress after which a transfer gives up: a fetch, the
    // resolution of an address's redirects, and a request of the connection
    // that names no time-out of its own.
    double m_fetchTimeout = 0;    // IKZ_FETCH_TIMEOUT
    double m_redirectTimeout = 0; // IKZ_REDIRECT_TIMEOUT
    double m_requestTimeout = 0;  // IKZ_REQUEST_TIMEOUT
    // The largest update package that is downloaded, in bytes.
    int64_t m_updatePackageCap = 0; // IKZ_UPDATE_PACKAGE_CAP
    // Seconds between the tries of a manual update check whose server does
    // not answer.
    double m_updateRetryInterval = 0; // IKZ_UPDATE_RETRY_INTERVAL

    // The os-release file whose VERSION_ID analytics reports; empty for the
    // system's.  The environment alone sets it, for tests.
    std::string m_osReleaseFile; // IKZ_OS_RELEASE

    // The settings in force, filled on first use; tests change them in place
    // before they start a transfer.
    static TpNetworkSettings& theOne();

    // The build's values alone (written when the build is configured).
    static TpNetworkSettings buildDefaults();
    // These settings with the environment's values over them.  A number that
    // does not read as a positive value is left out, with one log line.
    void readEnvironment();
};
