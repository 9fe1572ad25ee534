/*
 * Builds the picture of a marking-menu item at two densities. ImageBlender picks the background
 * and the dimming from the item's state, blendWith has loadImage find icon and background and
 * composites them per density, and the two results become one pair. In the arrays, index 0 is
 * standard and index 1 high density.
 */
#include "TpMMItemImages.h"

#include "TpMMControls.h"
#include "qoMarkImagePairs.h"

#include "ImageBlenderUtil.h"
#include "TpBrushPresetIconManager.h"
#include "qoResourceManager.h"

namespace TpMMItemImages {

const wchar_t* const kNormalBackground = L"bk_mm_normal.png";
const wchar_t* const kSelectedBackground = L"bk_mm_over.png";
const wchar_t* const kGenericBrushIcon = L"palette_customBrush.png";

namespace {

// The named picture at both densities from the resources, else from the
// brush icons.
void loadNamed(const qoString::IString& name, qo::Reference<ilVQMemoryImg>* result)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    // The mode belongs to the shared resource manager, so it is put back after both loads;
    // otherwise later loads elsewhere would get the wrong density.
    const EHDMode previous = resources->mode();
    const EHDMode modes[2] = {kNormalResolution, kHighResolution};
    for (int i = 0; i < 2; ++i) {
        resources->setHDMode(modes[i]);
        result[i] = resources->loadImage(name, false);
        if (!result[i])
            result[i] = TpBrushPresetIconManager::makeMeTheOne()->loadImage(name);
    }
    resources->setHDMode(previous);
}

} // namespace

void loadImage(const qoString::IString& name, int cmdId, qo::Reference<ilVQMemoryImg>* result)
{
    result[0] = TpMMControls::loadMMCmdIcon(cmdId, false);
    // Not asked for when the standard icon is missing, since the pair is then replaced anyway.
    result[1] = result[0] ? TpMMControls::loadMMCmdIcon(cmdId, true) : qo::Reference<ilVQMemoryImg>();
    if (result[0] && result[1])
        return;
    // A source counts only when it has both densities. Otherwise both slots are loaded anew, so a
    // pair never mixes a command's icon with a named picture.
    loadNamed(name, result);
    if (result[0] && result[1])
        return;
    loadNamed(kGenericBrushIcon, result);
}

void blendWith(const qoString::IString& name, int cmdId, const qoString::IString& backgroundName, bool dim,
               qo::Reference<ilVQMemoryImg>* result)
{
    qo::Reference<ilVQMemoryImg> icon[2], background[2];
    loadImage(name, cmdId, icon);
    loadImage(backgroundName, 0, background);
    for (int i = 0; i < 2; ++i) {
        qo::Reference<ilVQMemoryImg> top = icon[i];
        // Dims the icon alone; the background keeps its full opacity.
        if (dim)
            top = ImageBlenderUtil::setOpacityTo(top.get(), kDisabledOpacity);
        result[i] = ImageBlenderUtil::blendWith(top.get(), background[i].get());
    }
}

qoMarkImagePair ImageBlender(const qoString::IString& name, qoMarkItem::ItemState state, int cmdId)
{
    // A disabled item shares the normal background and differs just by its dimmed icon.
    const qoString::IString background(state == qoMarkItem::Selected ? kSelectedBackground : kNormalBackground);
    qo::Reference<ilVQMemoryImg> images[2];
    blendWith(name, cmdId, background, state == qoMarkItem::Disabled, images);
    return qoMarkImagePairFromMemory(images[0].get(), images[1].get());
}

} // namespace TpMMItemImages
