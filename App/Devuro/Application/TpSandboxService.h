#pragma once

#include "qoIString.h"

// Whether the application runs in an application sandbox, and where file names
// go in the user's caches folder.  There is no sandbox here; callers keep their
// ordinary behaviour.
class TpSandboxService
{
public:
    // Makes the platform's service once; returns it.
    static TpSandboxService* makeMeTheOne();
    static TpSandboxService* _theOne;

    virtual ~TpSandboxService();
    virtual bool isSandboxServiceSupported() const = 0;
    virtual bool isSandboxServiceAvailable() const = 0;
    virtual qoString::IString getSandboxCachesDirectory() const = 0;
    // The caches folder joined with the path's last component.
    virtual qoString::IString convertFileNameInSandBoxCachesDir(const qoString::IString& path) const = 0;
};
