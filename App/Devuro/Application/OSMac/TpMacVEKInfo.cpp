/*
 * Collects the crash reporter's answers from the product configuration, the application object,
 * the resource manager and the shell's settings. This class stores nothing, so each call asks its
 * source again. The product name, configure path and registry version depend on configuration(),
 * which can be null; they are then empty strings.
 */
#include "TpMacVEKInfo.h"

#include <cstdlib>

#include "TpFeatureManager.h"
#include "TpShellSettings.h"
#include "qoAppMain.h"
#include "qoMacResourceManager.h"
#include "qoPathText.h"
#include "qoUserFolders.h"

namespace {

const TpFeatureManager* configuration()
{
    return TpFeatureManager::theOne();
}

} // namespace

qoString::IString TpMacVEKInfo::getUPITokenPath() const
{
    return qoOS::Filename::join(getResourcePath(), L"UPIConfig.xml");
}

qoString::IString TpMacVEKInfo::getProductName() const
{
    return configuration() ? configuration()->productName() : qoString::IString();
}

qoString::IString TpMacVEKInfo::getBinPath() const
{
    return qoOS::AppMain::getInstance()->getAppLocation();
}

qoString::IString TpMacVEKInfo::getConfigurePath() const
{
    if (!configuration())
        return qoString::IString();
    return qoOS::getUserStateDirectory(configuration()->getSharedFolder(qoString::IString())).path;
}

bool TpMacVEKInfo::ingoreSendReport() const
{
    // getenv returns null only for an unset variable, so an empty value or "0" counts as set too.
    return std::getenv("IKZ_TURN_OFF_VEK") != nullptr;
}

qoString::IString TpMacVEKInfo::getBuildVersion() const
{
    // Uses static members, so it works without a configuration. An identifier "A" and a build id
    // "7" would give "A-7".
    qoString::IString version = TpFeatureManager::cutIdentifier();
    version.append(L"-");
    version.append(TpFeatureManager::buildId());
    return version;
}

qoString::IString TpMacVEKInfo::getRegistryVersion() const
{
    return configuration() ? configuration()->getProductInfo().registryVersion : qoString::IString();
}

qoString::IString TpMacVEKInfo::getRegistryPath() const
{
    return qoString::IString();
}

qoString::IString TpMacVEKInfo::getAppIconPath() const
{
    return qoString::IString();
}

qoString::IString TpMacVEKInfo::getResourcePath() const
{
    // The cast is unchecked and relies on the resource manager being a qoMacResourceManager.
    return static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne())->getBundle().path;
}

int TpMacVEKInfo::getAppIconID() const
{
    return 0;
}

int TpMacVEKInfo::getLocaleID() const
{
    // A fixed value, whatever language the user runs in.
    return 1033;
}

qoString::IString TpMacVEKInfo::getReportProgramPath() const
{
    return qoOS::fromUTF8(TpShellSettings::theOne().m_crashReportProgram.c_str());
}

qoString::IString TpMacVEKInfo::getReportServer() const
{
    return qoOS::fromUTF8(TpShellSettings::theOne().m_crashReportServer.c_str());
}
