/*
 * Supplies the host function that names the swap file, and installs it in the callback table. The
 * file goes in the user's caches folder if that exists, else in the temporary folder.
 */
#include "PntHostFunctions.h"

#include <sys/stat.h>

#include "qoPathText.h"
#include "qoTempFiles.h"
#include "qoUserFolders.h"

namespace {

bool isFolder(const std::string& path)
{
    struct stat status;
    // A path that is empty, cannot be read by stat or is not a directory counts as no folder.
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::string ZUZ_GetSwapFileName()
{
    const qoOS::Filename caches = qoOS::getUserCachesDirectory(qoString::IString());
    const std::string folder = qoOS::toUTF8(caches.path);
    if (isFolder(folder))
        return qoOS::toUTF8(qoOS::Filename(caches.path, L"ZUZ").path);
    return qoOS::toUTF8(qoOS::Filename(qoOS::getTempDirectory().path, L"ZUZ").path);
}

void PntInstallHostFunctions(PntCallBackTable& table)
{
    table.m_getSwapFileName = &ZUZ_GetSwapFileName;
}
