#include "qoResourceManager.h"

#include "qoFilename.h"

qoResourceManager* qoResourceManager::_theOne = nullptr;

qoResourceManager::~qoResourceManager() = default;

qoResourceManager* qoResourceManager::install(qoResourceManager* manager)
{
    qoResourceManager* previous = _theOne;
    _theOne = manager;
    return previous;
}

void updateImageName(EHDMode mode, qoString::IString& name)
{
    if (mode != kHighResolution)
        return;
    const qoOS::Filename parts(name);
    qoString::IString file(parts.baseTrunk());
    file.append(L"@2x.");
    file.append(parts.baseSuffix());
    name = parts.dirname().isEmpty() ? file : qoOS::Filename::join(parts.dirname(), file);
}
