/*
 * Supplies the manager's platform-independent parts: the shared pointer and its replacement,
 * one-by-one image loading and the high-resolution file name.
 */
#include "qoResourceManager.h"

#include "qoFilename.h"

qoResourceManager* qoResourceManager::_theOne = nullptr;

qoResourceManager::~qoResourceManager() = default;

std::vector<qo::Reference<ilVQMemoryImg>> qoResourceManager::loadImages(const std::vector<qoString::IString>& names,
                                                                        bool exactName)
{
    // An image that fails to load still takes its place as null, so results match names by index.
    std::vector<qo::Reference<ilVQMemoryImg>> images;
    for (const qoString::IString& name : names)
        images.push_back(loadImage(name, exactName));
    return images;
}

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
    // A bare file name skips the join, as there is no directory to put back.
    name = parts.dirname().isEmpty() ? file : qoOS::Filename::join(parts.dirname(), file);
}
