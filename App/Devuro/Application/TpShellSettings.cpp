/*
 * Builds the settings in three layers: the build's defaults, the environment's values over them,
 * then a check that replaces malformed ones. theOne runs these steps once, in that order, and
 * afterwards hands out the same changeable object. The check has to come last, because the
 * environment is read without being judged.
 */
#include "TpShellSettings.h"

#include <cstdlib>

#include "TpOutsideXMLFile.h"
#include "qoLog.h"

namespace {

const size_t kMaxChannelName = 64;

// A variable that is set but empty still replaces the default, which is how a setting is switched
// off; an unset one leaves the field alone.
void readText(const char* name, std::string& field)
{
    if (const char* value = std::getenv(name))
        field = value;
}

void requireAbsolute(const char* name, std::string& field, const std::string& fallback)
{
    if (field.empty() || field[0] == '/')
        return;
    qoLog::log(TpOutsideXMLFile::kLogCategory, "%s \"%s\" is no absolute path: the setting is left out", name,
               field.c_str());
    // The fallback is held to the same rule, so a relative default ends as an empty field.
    field = fallback.empty() || fallback[0] != '/' ? std::string() : fallback;
}

} // namespace

bool TpShellSettings::isChannelName(const std::string& name)
{
    // "." and ".." would pass the character test below, yet they name existing folders.
    if (name.empty() || name.size() > kMaxChannelName || name == "." || name == "..")
        return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                           c == '_' || c == '-';
        if (!plain)
            return false;
    }
    return true;
}

void TpShellSettings::readEnvironment()
{
    readText("IKZ_CRASH_REPORT_PROGRAM", m_crashReportProgram);
    readText("IKZ_CRASH_REPORT_SERVER", m_crashReportServer);
    readText("IKZ_CHANNEL_NAME", m_channelName);
    readText("IKZ_DESIGN_INFO_FOLDER", m_designInfoFolder);
}

void TpShellSettings::validate()
{
    const TpShellSettings build = buildDefaults();
    requireAbsolute("IKZ_CRASH_REPORT_PROGRAM", m_crashReportProgram, build.m_crashReportProgram);
    requireAbsolute("IKZ_DESIGN_INFO_FOLDER", m_designInfoFolder, build.m_designInfoFolder);
    // An empty name is malformed too, so unlike an empty path it goes back to the default.
    if (!isChannelName(m_channelName)) {
        qoLog::log(TpOutsideXMLFile::kLogCategory, "IKZ_CHANNEL_NAME \"%s\" is no plain name: \"%s\" is used",
                   m_channelName.c_str(), build.m_channelName.c_str());
        m_channelName = build.m_channelName;
    }
}

TpShellSettings& TpShellSettings::theOne()
{
    static TpShellSettings sSettings = [] {
        TpShellSettings settings = buildDefaults();
        settings.readEnvironment();
        settings.validate();
        return settings;
    }();
    return sSettings;
}
