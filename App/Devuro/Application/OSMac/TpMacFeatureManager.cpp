/*
 * Answers where the web links, preferences and shared data live, as paths built on the resource
 * bundle and the user's config and data directories. An empty string means there is no such
 * folder, so callers must test for it.
 */
#include "TpMacFeatureManager.h"

#include "qoFile.h"
#include "qoMacResourceManager.h"
#include "qoUserFolders.h"

qoString::IString TpMacFeatureManager::getWebLinkPath() const
{
    qoMacResourceManager* resources = static_cast<qoMacResourceManager*>(qoResourceManager::makeMeTheOne());
    const qoString::IString folder = resources->getBundle().path;
    // The file's presence is tested, but the folder is what is returned.
    if (folder.isEmpty() || !qoOS::doesFileExist(qoOS::Filename(folder, qoString::IString(L"webLinks.xml"))))
        return qoString::IString();
    return folder;
}

qoString::IString TpMacFeatureManager::getPrefFullPath(const qoString::IString& relative) const
{
    const qoOS::Filename base = qoOS::getUserConfigDirectory(qoString::IString());
    // An empty base is not joined, as that would leave a bare relative path.
    return base.path.isEmpty() ? qoString::IString() : qoOS::Filename(base.path, relative).path;
}

qoString::IString TpMacFeatureManager::getSharedFullPath(const qoString::IString& relative) const
{
    const qoOS::Filename base = qoOS::getUserDataDirectory(qoString::IString());
    return base.path.isEmpty() ? qoString::IString() : qoOS::Filename(base.path, relative).path;
}
