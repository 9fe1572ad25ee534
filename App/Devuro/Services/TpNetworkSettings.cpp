/*
 * Builds the process-wide settings once, on the first call of theOne, by laying environment values
 * over the build's defaults.
 */
#include "TpNetworkSettings.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "TpOutsideXMLFile.h"
#include "qoLog.h"

namespace {

// A variable that is set but empty does replace the field with an empty text, unlike in
// readNumber, where empty counts as unset.
void readText(const char* name, std::string& field)
{
    if (const char* value = std::getenv(name))
        field = value;
}

template <class Number>
void readNumber(const char* name, Number& field)
{
    const char* value = std::getenv(name);
    if (!value || !*value)
        return;
    char* end = nullptr;
    errno = 0;
    const double number = std::strtod(value, &end);
    // The whole text must be a number: "30" is taken, while "30s" leaves end at the "s" and is
    // refused. errno catches values out of a double's range. The upper bound keeps the cast to
    // int64_t in range; that cast drops a fraction, so 1.5 becomes 1.
    if (errno || *end || !std::isfinite(number) || number <= 0 || number > 9.0e15) {
        qoLog::log(TpOutsideXMLFile::kLogCategory, "%s=\"%s\" is no positive number: the setting is left as it was",
                   name, value);
        return;
    }
    field = static_cast<Number>(number);
}

} // namespace

void TpNetworkSettings::readEnvironment()
{
    readText("IKZ_ANALYTICS_URL", m_analyticsBaseAddress);
    readText("IKZ_ANALYTICS_TOKEN", m_analyticsToken);
    readText("IKZ_UPDATE_FEED_URL", m_updateFeedAddress);
    readText("IKZ_NOTIFICATION_URL", m_notificationAddress);
    readText("IKZ_NEWS_CHANNEL_ID", m_newsChannelId);
    readText("IKZ_PROBE_URL", m_probeAddress);
    readText("IKZ_CA_BUNDLE", m_caBundle);
    readNumber("IKZ_BODY_CAP", m_bodyCap);
    readNumber("IKZ_JSON_CAP", m_jsonCap);
    readNumber("IKZ_FETCH_TIMEOUT", m_fetchTimeout);
    readNumber("IKZ_REDIRECT_TIMEOUT", m_redirectTimeout);
    readNumber("IKZ_REQUEST_TIMEOUT", m_requestTimeout);
    readNumber("IKZ_UPDATE_PACKAGE_CAP", m_updatePackageCap);
    readNumber("IKZ_UPDATE_RETRY_INTERVAL", m_updateRetryInterval);
    readText("IKZ_OS_RELEASE", m_osReleaseFile);
}

TpNetworkSettings& TpNetworkSettings::theOne()
{
    static TpNetworkSettings sSettings = [] {
        TpNetworkSettings settings = buildDefaults();
        settings.readEnvironment();
        return settings;
    }();
    return sSettings;
}
