/*
 * Builds a document-sized picture of one flipbook frame by filling a new image with the background
 * colour and then copying in the part of the frame's picture that lies within the document.
 */
#include "qoAnimationFrameComposite.h"

#include <cstdint>

#include "AnimFrames.h"
#include "LayerImages.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "ilSmartImage.h"

qo::Reference<ilVQMemoryImg> frameComposite(AnimFrames& frames, unsigned int number)
{
    AnimFrame* background = frames.getBackground();
    if (!background)
        return nullptr;
    AnimFrame* key = frames.getKeyFrame(number);
    const qo::Reference<ilSmartImage> picture = frames.getFrameImage(key ? key : background, false);
    const ilSize document = frames.getSize();
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(document.x, document.y, 1, 4), ilUChar, ilInterleaved));
    if (!picture || !image->getData())
        return nullptr;
    // The colour comes from the background frame's stack even when a key frame supplies the
    // picture.
    const int stack = background->getLayerStackHandle();
    const PaintColor* colour = PaintCore.GetBackgroundColor(stack);
    const std::uint32_t fill = colour && PaintCore.IsBackgroundColorOn(stack) ? colour->GetABGR() : 0u;
    std::uint32_t* pixel = reinterpret_cast<std::uint32_t*>(image->getData());
    for (size_t i = 0, n = size_t(document.x) * size_t(document.y); i < n; ++i)
        pixel[i] = fill;
    // Limits the copy to the document: bounds from -10 to 50 across a 40 pixel wide document leave
    // columns 0 to 39. Pixels outside the box keep the fill.
    const ilTile box(LayerImages::bounds(picture.get()), ilTile(0, 0, 0, document.x, document.y, 1));
    if (!box.isEmpty())
        image->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, picture.get(), box.x, box.y, 0, nullptr, 1);
    return image;
}
