/*
 * Loads pictures by switching the shared resource manager to the canvas view's mode for the length
 * of one load.
 */
#include "TpPaletteImages.h"

#include "HDImageUtil.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"

namespace TpPaletteImages {

int hdFactor()
{
    return HDImageUtil::currentRazereVivaMode() == kHighResolution ? 2 : 1;
}

qo::Reference<ilVQMemoryImg> load(const qoString::IString& name)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    if (name.isEmpty() || !resources)
        return nullptr;
    // Left switched, the shared manager would give later callers pictures in the canvas view's
    // mode.
    const EHDMode saved = resources->mode();
    resources->setHDMode(HDImageUtil::currentRazereVivaMode());
    qo::Reference<ilVQMemoryImg> image = resources->loadImage(name, false);
    resources->setHDMode(saved);
    return image;
}

} // namespace TpPaletteImages
