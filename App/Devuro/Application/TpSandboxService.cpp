/*
 * Keeps the platform's sandbox service in a function static; _theOne is null until makeMeTheOne
 * runs.
 */
#include "TpSandboxService.h"

#include "TpCocoaSandboxService.h"

TpSandboxService* TpSandboxService::_theOne = nullptr;

TpSandboxService* TpSandboxService::makeMeTheOne()
{
    static TpCocoaSandboxService sTheOne;
    _theOne = &sTheOne;
    return _theOne;
}

TpSandboxService::~TpSandboxService() = default;
