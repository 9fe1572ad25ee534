/*
 * Connects the engine's callback slots to the qoOS system services. PntInstallHostFunctions only
 * stores function addresses; the memory and folder queries run later, each time the engine calls
 * through a slot.
 */
#include "PntHostFunctions.h"

#include <sys/stat.h>

#include "qoPathText.h"
#include "qoSysInfo.h"
#include "qoTempFiles.h"
#include "qoUserFolders.h"

namespace {

bool isFolder(const std::string& path)
{
    struct stat status;
    // stat fills status only on success, so the mode is tested last. A link to a folder counts as
    // a folder, because stat follows links.
    return !path.empty() && stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

std::int64_t ZUZ_TP_TotalPhysicalMemory()
{
    return static_cast<std::int64_t>(qoOS::sysInfo()->totalPhysicalMemory());
}

std::int64_t ZUZ_TP_AvailablePhysicalMemory()
{
    return static_cast<std::int64_t>(qoOS::sysInfo()->availPhysicalMemory());
}

int ZUZ_TP_CellDebug()
{
    return 0;
}

std::string ZUZ_GetSwapFileName()
{
    const qoOS::Filename caches = qoOS::getUserCachesDirectory(qoString::IString());
    const std::string folder = qoOS::toUTF8(caches.path);
    if (isFolder(folder))
        return qoOS::toUTF8(qoOS::Filename(caches.path, L"ZUZ").path);
    return qoOS::toUTF8(qoOS::Filename(qoOS::getTempDirectory().path, L"ZUZ").path);
}

// Assigns only these four slots; the table's other entries keep what they held.
void PntInstallHostFunctions(PntCallBackTable& table)
{
    table.m_totalPhysicalMemory = &ZUZ_TP_TotalPhysicalMemory;
    table.m_availablePhysicalMemory = &ZUZ_TP_AvailablePhysicalMemory;
    table.m_cellDebug = &ZUZ_TP_CellDebug;
    table.m_getSwapFileName = &ZUZ_GetSwapFileName;
}
