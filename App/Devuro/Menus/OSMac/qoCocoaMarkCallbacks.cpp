/*
 * Supplies the picture sources for image items: a fixed loader that pairs the standard and
 * high-resolution forms of a resource, and one process-wide blender slot that stays null until it
 * is set.
 */
#include "qoCocoaMarkCallbacks.h"

#include "qoMarkImagePairs.h"

#include "qoResourceManager.h"

namespace {

qoMarkImagePair loadFromResources(const qoString::IString& name)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    if (!resources || name.isEmpty())
        return {};
    qoString::IString highName(name);
    updateImageName(kHighResolution, highName);
    // Both lookups ask for the exact name, so a missing high-resolution picture is not silently
    // filled with the standard one.
    qo::Reference<ilVQMemoryImg> standard = resources->loadImage(name, true);
    qo::Reference<ilVQMemoryImg> high = resources->loadImage(highName, true);
    return qoMarkImagePairFromMemory(standard.get(), high.get());
}

} // namespace

qoCocoaMarkCallbacks::ImageBlender qoCocoaMarkCallbacks::sm_blender = nullptr;

qoCocoaMarkCallbacks::ImageLoader qoCocoaMarkCallbacks::imageLoaderCallBack()
{
    return &loadFromResources;
}

void qoCocoaMarkCallbacks::setImageBlenderCallBack(ImageBlender blender)
{
    sm_blender = blender;
}

qoCocoaMarkCallbacks::ImageBlender qoCocoaMarkCallbacks::imageBlenderCallBack()
{
    return sm_blender;
}
