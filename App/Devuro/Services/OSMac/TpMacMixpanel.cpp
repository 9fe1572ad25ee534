/*
 * Answers the analytics front end's questions about the system, with the version read from an
 * os-release file, and wraps most answers as qoMacJSONString. makeMeTheOne provides the single
 * instance and records it in _theOne.
 */
#include "TpMacMixpanel.h"

#include <fstream>
#include <string>

#include "TpNetworkSettings.h"
#include "qoMacJSONString.h"

namespace {

// The value of VERSION_ID in an os-release file, without its quotes; empty
// when the file cannot be read or names none.
std::string versionId(const std::string& path)
{
    std::ifstream file(path);
    const std::string key = "VERSION_ID=";
    for (std::string line; std::getline(file, line);) {
        // The key must start the line, so a commented-out entry is passed over. The first match
        // decides, even with an empty value.
        if (line.compare(0, key.size(), key) != 0)
            continue;
        std::string value = line.substr(key.size());
        // Strips one matching pair of quotes: VERSION_ID="22.04" gives 22.04. The size check keeps
        // a lone quote from counting as both ends.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return value;
    }
    return std::string();
}

} // namespace

TpMixpanel* TpMixpanel::makeMeTheOne()
{
    // A function-local static, so callers must not delete the pointer they get.
    static TpMacMixpanel sTheOne;
    _theOne = &sTheOne;
    return _theOne;
}

qo::Reference<qoJSONValue> TpMacMixpanel::getOSVersion() const
{
    const std::string& setting = TpNetworkSettings::theOne().m_osReleaseFile;
    std::string version;
    // A configured file is the only one read; if it gives no version, the system files are not
    // tried.
    if (!setting.empty())
        version = versionId(setting);
    else
        for (const char* path : {"/etc/os-release", "/usr/lib/os-release"})
            if (!(version = versionId(path)).empty())
                break;
    return new qoMacJSONString(qoString::CString(version.empty() ? "unknown" : version.c_str()));
}

qo::Reference<qoJSONValue> TpMacMixpanel::getPlatform() const
{
    return new qoMacJSONString(SUPER_PROP_VALUE_PLATFORM_LINUX);
}

qoString::IString TpMacMixpanel::getWinSystemType() const
{
    return L"64";
}

qo::Reference<qoJSONValue> TpMacMixpanel::createJSONString(const qoString::IString& text) const
{
    const char* bytes = text.asUTF8();
    return new qoMacJSONString(qoString::CString(bytes ? bytes : ""));
}
