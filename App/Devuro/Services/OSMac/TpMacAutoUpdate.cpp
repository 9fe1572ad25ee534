/*
 * Plugs this platform's check, download and extraction tasks and its installer launcher into the
 * update manager of the base class. Each factory returns a new task owned by the caller, and the
 * installer methods build a short-lived TpDevuroInstall for the folder they are given.
 */
#include "TpMacAutoUpdate.h"

#include "TpDevuroInstall.h"
#include "TpMacThreadedTaskCheckUpdate.h"
#include "TpMacThreadedTaskDownloadUpdate.h"
#include "TpMacThreadedTaskExtract.h"

TpMacAutoUpdate::TpMacAutoUpdate() = default;

TpMacAutoUpdate::~TpMacAutoUpdate()
{
    // Called here and not left to the base destructor, because virtual calls reach this class's
    // overrides only until this destructor ends.
    shutdown(true);
}

std::unique_ptr<TpThreadedTaskCheckUpdate> TpMacAutoUpdate::makeCheckTask()
{
    return std::make_unique<TpMacThreadedTaskCheckUpdate>(*this);
}

std::unique_ptr<TpThreadedTaskDownloadUpdate> TpMacAutoUpdate::makeDownloadTask(const qoString::IString& url,
                                                                                const qoString::IString& folder,
                                                                                const qoString::IString& name)
{
    return std::make_unique<TpMacThreadedTaskDownloadUpdate>(url, folder, name);
}

std::unique_ptr<TpThreadedTaskExtract> TpMacAutoUpdate::makeExtractTask(const qoString::IString& source)
{
    // The empty text is the destination argument; the extraction task unpacks beside the source
    // archive.
    return std::make_unique<TpMacThreadedTaskExtract>(source, qoString::IString());
}

bool TpMacAutoUpdate::isInstallerAvailable() const
{
    return TpDevuroInstall::launcher().isAvailable();
}

bool TpMacAutoUpdate::launchInstaller(const qoString::IString& folder)
{
    return TpDevuroInstall(folder).install();
}

qoString::IString TpMacAutoUpdate::findInstaller(const qoString::IString& folder) const
{
    return TpDevuroInstall(folder).installFromPackageDictionary(folder);
}
