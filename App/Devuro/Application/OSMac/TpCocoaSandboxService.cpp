/*
 * Places file names in the caches folder that the file-system manager reports.
 */
#include "TpCocoaSandboxService.h"

#include "qoFileSystemManager.h"
#include "qoFilename.h"

qoString::IString TpCocoaSandboxService::getSandboxCachesDirectory() const
{
    return qoFileSystemManager::makeMeTheOne()->defaultUserCachesDirectory();
}

qoString::IString TpCocoaSandboxService::convertFileNameInSandBoxCachesDir(const qoString::IString& path) const
{
    // Only the basename is kept, so a/x and b/x give the same path.
    return qoOS::Filename::join(getSandboxCachesDirectory(), qoOS::Filename(path).basename());
}
