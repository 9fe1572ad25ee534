/*
 * Chooses between ordinary and double-size artwork: the scale of the current view decides the
 * mode, while image loading tries the "@2x" name first whatever the mode is.
 */
#include "HDImageUtil.h"

#include "TpViewNeighbours.h"

EHDMode HDImageUtil::currentRazereVivaMode()
{
    return isRazereVivaHD() ? kHighResolution : kNormalResolution;
}

bool HDImageUtil::isRazereVivaHD()
{
    // Strictly above one, so a fractional scale such as 1.5 already counts as high resolution.
    return TpViewNeighbours::theOne().viewScale() > 1.0f;
}

qoString::IString HDImageUtil::name2x(const qoString::IString& name)
{
    const size_t dot = name.rfind(L'.');
    if (name.length() == 0 || dot == qoString::IString::npos || dot == 0)
        return name;
    qoString::IString doubled = name;
    doubled.insert(dot, L"@2x");
    return doubled;
}

qo::Reference<ilVQMemoryImg> HDImageUtil::loadImageHD(const qoString::IString& name)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    if (qo::Reference<ilVQMemoryImg> doubleSize = resources->loadImage(name2x(name), true))
        return doubleSize;
    qo::Reference<ilVQMemoryImg> ordinary = resources->loadImage(name, true);
    if (!ordinary)
        return nullptr;
    const int w = ordinary->getWidth(), h = ordinary->getHeight();
    // The scale set here governs the tile read below: a 3 x 2 image is read as 6 x 4 straight into
    // the new image's buffer, whose size must match the tile.
    ordinary->SetScale(2, 2);
    qo::Reference<ilVQMemoryImg> doubled(new ilVQMemoryImg(ilSize(2 * w, 2 * h, 1, 4), ilUChar, ilInterleaved));
    ordinary->getScaleTile(0, 0, float(w), float(h), doubled->getData(), 2 * w, 2 * h);
    return doubled;
}
