/*
 * Reports the sandbox as unsupported and unavailable, while its path methods still answer with the
 * ordinary caches folder.
 */
#pragma once

#include "TpSandboxService.h"

class TpCocoaSandboxService : public TpSandboxService
{
public:
    bool isSandboxServiceSupported() const override { return false; }
    // Follows the virtual support answer, so overriding that one changes both.
    bool isSandboxServiceAvailable() const override { return isSandboxServiceSupported(); }
    // The file-system manager's caches folder.
    qoString::IString getSandboxCachesDirectory() const override;
    qoString::IString convertFileNameInSandBoxCachesDir(const qoString::IString& path) const override;
};
