/*
 * Composites one four-channel picture over a copy of another, leaving both inputs as they were.
 */
#include "TpImageUtil.h"

#include <algorithm>

#include "ImageBlender.h"
#include "ilVQMemoryImg.h"

qo::Reference<ilVQMemoryImg> TpImageUtil::applyBackgroundToImage(ilVQMemoryImg* background, ilVQMemoryImg* image)
{
    if (!background || !image || background->getNumChans() != 4 || image->getNumChans() != 4)
        return nullptr;
    qo::Reference<ilVQMemoryImg> result = background->Replicate();
    // Only the overlap is blended: a 4 by 2 background and a 2 by 2 image give a 2 by 2 tile.
    const int w = std::min(background->getWidth(), image->getWidth());
    const int h = std::min(background->getHeight(), image->getHeight());
    qo::Reference<ImageBlender> blender(new ImageBlender(result.get()));
    blender->SetBlendFunc(ImageBlender::kOver);
    blender->copyTile(0, 0, w, h, image, 0, 0, nullptr);
    return result;
}
