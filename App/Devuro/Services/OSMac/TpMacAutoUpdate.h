/*
 * Declares the update manager's platform part as a set of protected overrides, which the base
 * class calls when it needs a task or the installer.
 */
#pragma once

#include "TpAutoUpdate.h"

// The update manager of this platform: its check, download and extraction
// tasks and the installer launcher.
class TpMacAutoUpdate : public TpAutoUpdate
{
public:
    TpMacAutoUpdate();
    ~TpMacAutoUpdate() override;

protected:
    std::unique_ptr<TpThreadedTaskCheckUpdate> makeCheckTask() override;
    std::unique_ptr<TpThreadedTaskDownloadUpdate> makeDownloadTask(const qoString::IString& url,
                                                                   const qoString::IString& folder,
                                                                   const qoString::IString& name) override;
    std::unique_ptr<TpThreadedTaskExtract> makeExtractTask(const qoString::IString& source) override;
    // Asks the launcher in use at the time of the call, so the answer changes when another one is
    // set.
    bool isInstallerAvailable() const override;
    bool launchInstaller(const qoString::IString& folder) override;
    // Only searches for the item; launchInstaller does the same search and then starts what it
    // finds.
    qoString::IString findInstaller(const qoString::IString& folder) const override;
};
