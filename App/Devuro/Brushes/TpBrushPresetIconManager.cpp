#include "TpBrushPresetIconManager.h"

#include "ilVQMemoryImg.h"

TpBrushPresetIconManager* TpBrushPresetIconManager::makeMeTheOne()
{
    static TpBrushPresetIconManager sManager;
    return &sManager;
}

qo::Reference<ilVQMemoryImg> TpBrushPresetIconManager::loadImage(const qoString::IString& name) const
{
    if (name.isEmpty())
        return {};
    const auto found = m_images.find({name, qoResourceManager::makeMeTheOne()->mode()});
    return found == m_images.end() ? qo::Reference<ilVQMemoryImg>() : found->second;
}

void TpBrushPresetIconManager::setImageForTests(const qoString::IString& name, EHDMode mode, ilVQMemoryImg* image)
{
    m_images[{name, mode}] = qo::Reference<ilVQMemoryImg>(image);
}

void TpBrushPresetIconManager::resetForTests()
{
    m_images.clear();
}
