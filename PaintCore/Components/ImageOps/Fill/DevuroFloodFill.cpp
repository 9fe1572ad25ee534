/*
 * Runs one fill from context to layer in a fixed order: premultiplied gradient keys first, then
 * the pixels rendered by the shared FillAlgorithm, then the blend through the region mask. The
 * rendered image lives only for this call.
 */
#include "DevuroFloodFill.h"

#include "BlenderFactory.h"
#include "CachedSmartImage.h"
#include "FillAlgorithm.h"
#include "FillContext.h"
#include "ilSize.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace DevuroFloodFill {

bool DoFill(FillContext& context, ilSmartImage* layerImage)
{
    if (!layerImage || !context.m_maskImage)
        return false;
    // The fill box includes both corners: 10 to 19 is 10 pixels wide.
    const int width = context.m_fillX1 - context.m_fillX0 + 1;
    const int height = context.m_fillY1 - context.m_fillY0 + 1;
    if (width <= 0 || height <= 0)
        return false;
    // Keeps the layer's pages realised while the fill is made and blended.
    CachedSmartImage layerPages(layerImage, 0, 0);
    qo::Reference<ilVQMemoryImg> rendered(new ilVQMemoryImg(ilSize(width, height, 1, 4), ilUChar, ilInterleaved));
    if (!rendered->getData())
        return false;

    context.generateOpacityColorSequence();
    FillAlgorithm* algorithm = FillAlgorithm::instance();
    algorithm->setParameters(&context, rendered);
    algorithm->fill();

    std::shared_ptr<npc::GenericBlender> blender =
        npc::createGenericBlender(context.m_fillType == FillContext::kSolid ? npc::eBlendReplace : npc::eBlendNormal);
    const bool blended = blender != nullptr;
    if (blender) {
        const ilTile& mask = context.m_maskBounds;
        blender->setOutputImage(layerImage, 0, 0);
        // Pixel (0, 0) of the rendered image goes to the corner of the mask's box.
        blender->setInputImage(rendered.get(), mask.x, mask.y, false);
        blender->setMaskImage(context.m_maskImage.get(), 0, 0, false);
        blender->blend(ilTile(mask.x, mask.y, 0, width, height, 1));
    }
    // The algorithm object outlives this call, so it must let go of the caller's context and the
    // image.
    algorithm->setParameters(nullptr, nullptr);
    return blended;
}

} // namespace DevuroFloodFill
