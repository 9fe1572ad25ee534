#include "TpPaneResources.h"

#include <cmath>

namespace {

bool hasPixels(ilVQMemoryImg* image)
{
    if (!image)
        return false;
    image->resetCheck();
    return image->getWidth() > 0 && image->getHeight() > 0;
}

} // namespace

TpHDModeScope::TpHDModeScope(float scaleFactor) : m_previous(qoResourceManager::makeMeTheOne()->mode())
{
    qoResourceManager::makeMeTheOne()->setHDMode(modeFor(scaleFactor));
}

TpHDModeScope::~TpHDModeScope()
{
    qoResourceManager::makeMeTheOne()->setHDMode(m_previous);
}

EHDMode TpHDModeScope::modeFor(float scaleFactor)
{
    return std::fabs(scaleFactor - 2.0f) < 0.001f ? kHighResolution : kNormalResolution;
}

namespace TpPaneResources {

bool isHDMode()
{
    return qoResourceManager::makeMeTheOne()->mode() == kHighResolution;
}

qo::Reference<ilVQMemoryImg> loadMemImage(const qoString::IString& name)
{
    if (name.isEmpty())
        return nullptr;
    qo::Reference<ilVQMemoryImg> image = qoResourceManager::makeMeTheOne()->loadImage(name, false);
    return hasPixels(image.get()) ? image : nullptr;
}

qo::Reference<qoUI::Image> loadImage(const qoString::IString& name)
{
    return wrap(loadMemImage(name).get());
}

qo::Reference<qoUI::Image> wrap(ilVQMemoryImg* image)
{
    return hasPixels(image) ? qo::Reference<qoUI::Image>(new qoUI::Image(image, 1.0f)) : nullptr;
}

} // namespace TpPaneResources
