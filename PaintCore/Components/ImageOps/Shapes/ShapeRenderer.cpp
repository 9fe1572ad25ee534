/*
 * Composites a shape's texture onto a layer through a coverage mask, leaving the curve work to
 * derived classes. Render drives it: a dirty mask goes to the virtual RenderShapeMask, is cropped
 * if the parameters use an image bound, and RenderShape then draws. ApplyMaskToImage is the
 * compositing step an override can call, and it uses ConvertRGBToLuminance when colour must go to
 * a one-channel target. The mask and its two flags are the state that carries over between calls.
 */
#include "ShapeRenderer.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ColorConversions.h"
#include "PaintOps.h"
#include "PntHost.h"
#include "Shape.h"
#include "ShapeImageParms.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

int ShapeRenderer::sm_liveCount = 0;

namespace {

// The host's debug code that traces the renderers.
const int kRenderDebugCode = 8110;

} // namespace

ShapeRenderer::ShapeRenderer()
{
    ++sm_liveCount;
    if (PntHost::CellDebug() == kRenderDebugCode)
        std::printf("Creating shape Renderer - count = %d\n", sm_liveCount);
}

ShapeRenderer::~ShapeRenderer()
{
    --sm_liveCount;
    if (PntHost::CellDebug() == kRenderDebugCode)
        std::printf("Destroying shape Renderer - count = %d\n", sm_liveCount);
}

void ShapeRenderer::Init(ShapeRenderer* other)
{
    if (!other) {
        m_renderNeeded = m_maskDirty = false;
        m_mask = nullptr;
        return;
    }
    m_renderNeeded = other->m_renderNeeded;
    m_maskDirty = other->m_maskDirty;
    // Only the reference is copied, so both renderers see the same pixels until one of them is
    // given another mask.
    m_mask = other->m_mask;
}

void ShapeRenderer::SetShapeMask(ilSmartImage* mask)
{
    if (mask && mask != m_mask.get())
        m_mask = mask;
}

int ShapeRenderer::liveCount()
{
    return sm_liveCount;
}

ilTile ShapeRenderer::GetCrvBounds(Shape*)
{
    return ilTile();
}

void ShapeRenderer::Render(PaintOps* painter, Shape* shape)
{
    if (!painter || !shape)
        return;
    if (PntHost::CellDebug() == kRenderDebugCode)
        std::printf("Rendering Shape %p -- MaskDirty=%d\n", static_cast<void*>(shape), m_maskDirty ? 1 : 0);
    // The flag is not cleared here: the RenderShapeMask override must do it, or the mask is
    // rebuilt on every call. The crop follows a rebuild because that is when new pixels can lie
    // outside the bound.
    if (m_maskDirty) {
        RenderShapeMask(shape);
        ShapeImageParms* parms = shape->GetShapeParms();
        if (parms && parms->IsUseImageBnd())
            CropMaskToBound(parms->GetImageBnd());
    }
    RenderShape(painter, shape);
}

void ShapeRenderer::CropMaskToBound(ilTile bound)
{
    if (!m_mask)
        return;
    m_mask->ForceShrinkAttempt(false);
    const ilTile box = m_mask->getBounds();
    // The overlap is the part the fill spares. When there is none, null is passed instead and the
    // whole mask box is filled.
    const ilTile keep(box, bound);
    m_mask->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, m_mask->getFill().getData(), nullptr,
                       keep.isEmpty() ? nullptr : &keep);
    m_mask->ForceShrinkAttempt(false);
}

qo::Reference<ilVQMemoryImg> ShapeRenderer::ConvertRGBToLuminance(ilVQMemoryImg* image)
{
    if (!image || image->getNumChans() != 4)
        return nullptr;
    const ilSize size = image->getSize();
    qo::Reference<ilVQMemoryImg> grey(new ilVQMemoryImg(ilSize(size.x, size.y, 1, 1), ilUChar, ilInterleaved));
    const int count = size.x * size.y;
    std::vector<unsigned> words(size_t(count > 0 ? count : 0));
    if (count > 0) {
        std::memcpy(words.data(), image->getData(), words.size() * sizeof(unsigned));
        ConvertRGBAtoLuminance(words.data(), grey->getData(), count);
    }
    unsigned char fill = 0;
    const ilPixel& colour = image->getFill();
    if (colour.getNumChans() == 4) {
        const std::uint8_t* c = colour.getData();
        // Channel 0 goes into the lowest byte, so 1, 2, 3, 4 give 0x04030201.
        const unsigned word = unsigned(c[0]) | unsigned(c[1]) << 8 | unsigned(c[2]) << 16 | unsigned(c[3]) << 24;
        ConvertRGBAtoLuminance(&word, &fill, 1);
    }
    grey->setFill(ilPixel(ilUChar, 1, &fill));
    return grey;
}

void ShapeRenderer::ApplyMaskToImage(ilSmartImage* mask, ilZUZImage* texture, PaintOps* painter, const ilTile* clip)
{
    if (!mask || !texture || !painter)
        return;
    const ilTile b = mask->getBounds();
    const ilTile area = clip ? ilTile(b, *clip) : b;
    if (area.isEmpty())
        return;
    const int channels = texture->getNumChans();
    qo::Reference<ilVQMemoryImg> weighted(
        new ilVQMemoryImg(ilSize(area.nx, area.ny, 1, channels), ilUChar, ilInterleaved));
    // The texture starts at the mask's corner, not at the clipped area's: with the mask at x = 10
    // and the area at x = 30, reading starts at texture column 20.
    weighted->copyTile3D(0, 0, 0, area.nx, area.ny, 1, texture, area.x - b.x, area.y - b.y, 0, nullptr, 1);
    {
        // Destination times source alpha: the texture weighted by the coverage.
        qo::Reference<PaintOps> weigh(new PaintOps(weighted.get(), 1));
        weigh->blend_func(kBlendZero, kBlendSrcAlpha);
        weigh->rect_copy(0, 0, area.nx, area.ny, mask, area.x, area.y, nullptr, 1, 1);
    }
    ilImage* target = painter->target_img();
    if (target && target->getNumChans() == 1 && channels == 4)
        weighted = ConvertRGBToLuminance(weighted.get());
    // The coverage is already multiplied in, so the source factor is one; weighting by alpha again
    // would thin the soft edges.
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    painter->rect_copy(area.x, area.y, area.nx, area.ny, weighted.get(), 0, 0, nullptr, 1, 1);
    painter->blend_func(kBlendOne, kBlendZero);
}
