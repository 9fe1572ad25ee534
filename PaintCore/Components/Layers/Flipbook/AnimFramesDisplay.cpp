/*
 * Builds the canvas picture of a flipbook through a chain of caches: a frame's composite is
 * resampled into a view image, view images are faded into onion skins, and the background,
 * onion-skin and foreground views are blended into m_updateImage. getUpdateImage drives the chain
 * and settles the buffer size first, because the view images made here take that size. The current
 * stack can supply its live image in place of a cached view. The cached views are checked against
 * a display filter pair, so code that changes the size, origin, transform, colour or current frame
 * has to clear them. Refreshing a stale composite may make another stack current for a moment and
 * then switch back.
 */
#include <algorithm>
#include <cmath>

#include "AnimFrames.h"
#include "BlenderFactory.h"
#include "LayerImages.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "PaintOps.h"
#include "PntHost.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

// As the colour argument of createVFBImg this means no backing: it packs to 0, and the view is
// returned without the final blend over a colour.
const PaintColor kTransparent(0, 0, 0, 0);

// Sizes below 0 become 0. createGhostVFBImg blends into such an image without filling it first, so
// it relies on new pixels starting at zero.
qo::Reference<ilVQMemoryImg> memoryImage(int width, int height)
{
    return qo::Reference<ilVQMemoryImg>(
        new ilVQMemoryImg(ilSize(std::max(width, 0), std::max(height, 0), 1, 4), ilUChar, ilInterleaved));
}

void fillWith(ilImage* image, std::uint32_t packed)
{
    // The packed value is read as one pixel of four bytes, so this suits only images with four
    // 8-bit channels.
    image->fillTile3D(0, 0, 0, image->getWidth(), image->getHeight(), 1, &packed, nullptr, nullptr);
}

// The transform of a stack's view; identity for a frame without a stack.
LayerStackTransform transformOf(int stack)
{
    // A negative number is kept from the paint manager, where -2 would stand for the current
    // stack.
    const LayerStackTransform* found = stack >= 0 ? PaintCore.GetLayerStackTransform(stack) : nullptr;
    return found ? *found : LayerStackTransform();
}

// opacity x 255 rounded half away from zero, as 8 bits.
std::uint8_t alphaOf(float opacity)
{
    // Opacity 0.5 gives 127.5 and so 128. The argument has to lie in 0 to 1, because the last cast
    // keeps only the low 8 bits.
    return static_cast<std::uint8_t>(static_cast<int>(std::round(opacity * 255.0f)));
}

// A view image of the live canvas: the paint manager's update image of a
// stack, when it has one.
ilVQMemoryImg* liveImage(int stack)
{
    return PaintCore.GetUpdateImage(stack, true);
}

} // namespace

// ---- the composed canvas ---------------------------------------------------------------

ilTile AnimFrames::updateRegionBox()
{
    // Damage comes from two places: regions in the pixels of the current stack, which must be
    // converted, and a region already in view coordinates. The result is the box around both,
    // empty when neither holds anything.
    ilTile box(0, 0, 0, 0, 0, 1);
    if (const ilPageTileManager* regions = PaintCore.GetUpdateRegions(-2)) {
        ilTile stackBox = regions->getUnionTile();
        if (!stackBox.isEmpty()) {
            float x0 = float(stackBox.x), y0 = float(stackBox.y);
            float x1 = float(stackBox.x + stackBox.nx), y1 = float(stackBox.y + stackBox.ny);
            PaintCore.LayerStackToVFBCoords(-2, x0, y0);
            PaintCore.LayerStackToVFBCoords(-2, x1, y1);
            // The conversion can reverse an axis, so the two corners are put in order again: x
            // values of 300 and 100 give left 100 and width 200.
            const int left = int(std::min(x0, x1)), bottom = int(std::min(y0, y1));
            const int right = int(std::max(x0, x1)), top = int(std::max(y0, y1));
            box = ilTile(left, bottom, 0, right - left, top - bottom, 1);
        }
    }
    const ilTile view = PaintCore.GetUpdateVFBRegion(-2);
    // An empty box is replaced, not united, so the result does not depend on how the union treats
    // an empty tile placed at 0, 0.
    if (!view.isEmpty())
        box = box.isEmpty() ? view : ilTile(ilTileUnion(box, view));
    return box;
}

// The image returned is the member itself, patched in place by later calls until clearVFBImages
// drops it. A caller that needs a lasting picture must copy it.
qo::Reference<ilVQMemoryImg> AnimFrames::getUpdateImage(bool)
{
    if (!m_background)
        return nullptr;
    // The size is settled before any view image is made, since memoryImage is called with
    // m_vfbSize throughout. An update image of an earlier size cannot be patched and is dropped.
    if (m_vfbSize.x < 1 || m_vfbSize.y < 1) {
        unsigned int* pixels = nullptr;
        IntPair size, origin, extent;
        if (LayerStack* stack = PaintCore.GetLayerStack(m_background->getLayerStackHandle()))
            stack->GetVirtualFrameBuffer(pixels, size, origin, extent);
        // Without a supplied buffer the stacks draw into one of the display's
        // size.
        if (size.x < 1 || size.y < 1)
            PntHost::GetDisplaySize(size.x, size.y);
        m_vfbSize = size;
        m_vfbOrigin = origin;
        m_updateImage.reset();
    }
    // The damage is read before the view images are made, because making them can switch stacks
    // for a moment, and -2 means whichever stack is current.
    ilTile box = updateRegionBox();
    LayerStack* current = PaintCore.GetLayerStack(-2);
    if (current && current->InProxy()) {
        const ilTile last = m_proxyRegion;
        // In proxy mode the region of the previous call is painted again along with the new one.
        // The box is stored before the union, so the regions do not pile up: after calls with A, B
        // and C, the third repaints B and C but not A.
        m_proxyRegion = box;
        if (!last.isEmpty())
            box = box.isEmpty() ? last : ilTile(ilTileUnion(box, last));
    } else {
        m_proxyRegion = ilTile(0, 0, 0, 0, 0, 1);
    }

    qo::vector<qo::Reference<ilZUZImage>> images;
    // This has to come before the comparison below, because it sets the two live flags and may
    // replace the cached views.
    createVFBImages(images);

    // A view image made anew (another frame, onion skins, playback) changes
    // the whole canvas, whatever the current stack's damage says.
    std::vector<qo::Reference<ilZUZImage>> sources;
    for (const qo::Reference<ilZUZImage>& image : images) {
        const bool live = (image == m_backgroundVFB.m_image && m_backgroundLive) ||
                          (image == m_foregroundVFB.m_image && m_foregroundLive);
        sources.push_back(live ? nullptr : image);
    }
    // The lists are compared by image and by position, and absent views are left out of them.
    // Turning onion skins on thus changes the length and forces a full recomposition.
    const bool sameSources = sources == m_composedFrom;
    // Holding references keeps the old images alive, so a new image cannot turn up at the address
    // of a freed one and pass for it in the next comparison.
    m_composedFrom = sources;

    if (m_updateImage) {
        const ilTile whole(0, 0, 0, m_updateImage->getWidth(), m_updateImage->getHeight(), 1);
        box = sameSources ? ilTile(ilTileIntersection(box, whole)) : whole;
    } else {
        m_updateImage = memoryImage(m_vfbSize.x, m_vfbSize.y);
        box = ilTile(0, 0, 0, m_vfbSize.x, m_vfbSize.y, 1);
    }
    if (!box.isEmpty()) {
        const std::uint32_t clear = 0;
        // The region is cleared first because normal blending adds to what is there; translucent
        // pixels would otherwise grow denser with each update.
        m_updateImage->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, &clear, nullptr, nullptr);
        std::shared_ptr<npc::GenericBlender> normal = npc::createGenericBlender(npc::eBlendNormal);
        normal->setOutputImage(m_updateImage.get(), 0, 0);
        // The order of the list is the stacking order, the first image lying lowest. The
        // background is appended without a test, so an entry is checked for null here.
        for (const qo::Reference<ilZUZImage>& image : images) {
            if (!image)
                continue;
            const ilTile part = ilTileIntersection(LayerImages::bounds(image.get()), box);
            if (part.isEmpty())
                continue;
            normal->setInputImage(image.get(), 0, 0, false);
            normal->blend(part);
        }
    }
    return m_updateImage;
}

void AnimFrames::createVFBImages(qo::vector<qo::Reference<ilZUZImage>>& images)
{
    createBackgroundVFBImg();
    if (m_showGhosts && (m_ghostBefore || m_ghostAfter))
        createGhostVFBImg();
    createForegroundVFBImg();
    // The scratch image is shared by the createVFBImg calls of one pass and dropped here, so a
    // buffer as large as a composite is not kept between updates.
    m_scratchImage.reset();
    images.append(m_backgroundVFB.m_image);
    // This tests the cached image and not the before and after flags, so code that turns onion
    // skins off must also clear m_ghostVFB, as setGhostStatus does.
    if (m_showGhosts && m_ghostVFB.m_image)
        images.append(m_ghostVFB.m_image);
    if (m_foregroundVFB.m_image)
        images.append(m_foregroundVFB.m_image);
}

qo::Reference<ilVQMemoryImg> AnimFrames::createVFBImg(ilSmartImage* image, const PaintColor& colour,
                                                      const LayerStackTransform& transform, int first, int second)
{
    const std::uint32_t packed = colour.GetABGR();
    qo::Reference<ilVQMemoryImg> coloured = memoryImage(m_vfbSize.x, m_vfbSize.y);
    if (packed != 0)
        fillWith(coloured.get(), packed);
    // A frame without a composite gives the plain backing, fully transparent for kTransparent.
    if (!image)
        return coloured;
    const ilTile box = LayerImages::bounds(image);
    // The scratch image reaches from 0, 0 to the far edge of the content, so pixels keep their own
    // coordinates: content at x 100 that is 50 wide needs a width of 150. Empty content still gets
    // a 1 by 1 image.
    const int width = std::max(box.x + box.nx, 1), height = std::max(box.y + box.ny, 1);
    if (!m_scratchImage || m_scratchImage->getWidth() != width || m_scratchImage->getHeight() != height)
        m_scratchImage = memoryImage(width, height);
    // A reused scratch image still holds the previous frame, and the copy below covers only the
    // box of the new content.
    fillWith(m_scratchImage.get(), 0);
    if (!box.isEmpty())
        m_scratchImage->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, image, box.x, box.y, 0, nullptr, 1);
    m_scratchImage->SetFilterModes(first, second);
    m_scratchImage->SetScaleAndRotation(transform.m_scaleX, transform.m_scaleY, 0, transform.m_centreX,
                                        transform.m_centreY);
    // The buffer origin is added to the stack's offset, which is why view images have to be remade
    // when the origin moves.
    m_scratchImage->SetDestOrigin(transform.m_offsetX + float(m_vfbOrigin.x), transform.m_offsetY + float(m_vfbOrigin.y));
    qo::Reference<ilVQMemoryImg> view = memoryImage(m_vfbSize.x, m_vfbSize.y);
    if (!box.isEmpty() && view->getWidth() > 0 && view->getHeight() > 0)
        m_scratchImage->getScaleTile(float(box.x), float(box.y), float(box.nx), float(box.ny), view->getData(),
                                     view->getWidth(), view->getHeight());
    m_scratchImage->SetDestOrigin(0, 0);
    if (packed == 0)
        return view;
    qo::Reference<PaintOps> painter(new PaintOps(coloured.get(), 1));
    // These factors suit colour already multiplied by alpha: 128 with alpha 128 over an opaque 255
    // gives 128 + 255 x 127 / 255 = 255, so half-covered white over white stays white.
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    painter->SetPSDBlendMode(kPSDBlendNormal);
    painter->rect_copy(0, 0, view->getWidth(), view->getHeight(), view.get(), 0, 0, nullptr, 1, 1);
    return coloured;
}

void AnimFrames::createBackgroundVFBImg()
{
    // m_background must be set. getUpdateImage returns early without one; any other caller has to
    // check for itself.
    const int stack = getBackgroundLayerStackHandle();
    int first = 0, second = 0;
    filterPair(stack, first, second);
    const LayerStackTransform transform = transformOf(stack);
    // Reset first, so that every path but the live one leaves it false; getUpdateImage relies on
    // it to tell live images from cached ones.
    m_backgroundLive = false;
    if (stack != -1 && m_useLiveImage && stack == PaintCore.GetCurrentLayerStack()) {
        if (ilVQMemoryImg* live = liveImage(stack)) {
            m_backgroundVFB.setImage(live, first, second, false);
            m_backgroundLive = true;
            return;
        }
    }
    // The composite is refreshed before the cache test, since the view image is resampled from it.
    if (m_background->isCompositeStale())
        updateFrameCompositeImage(m_background.get());
    if (!m_backgroundVFB.m_image || !m_backgroundVFB.matches(first, second)) {
        const qo::Reference<ilVQMemoryImg> view =
            createVFBImg(m_background->m_image.get(), kTransparent, transform, first, second);
        m_backgroundVFB.setImage(view.get(), first, second, false);
    }
}

void AnimFrames::createForegroundVFBImg()
{
    AnimFrame* key = getCurrentKeyFrame();
    m_foregroundLive = false;
    // Before the first key frame there is nothing in the foreground, and the background shows
    // alone.
    if (!key) {
        m_foregroundVFB.clear();
        return;
    }
    const int stack = key->getLayerStackHandle();
    int first = 0, second = 0;
    filterPair(stack, first, second);
    const LayerStackTransform transform = transformOf(stack);
    if (stack != -1 && m_useLiveImage && stack == PaintCore.GetCurrentLayerStack()) {
        if (ilVQMemoryImg* live = liveImage(stack)) {
            m_foregroundVFB.setImage(live, first, second, false);
            m_foregroundLive = true;
            return;
        }
    }
    if (key->isCompositeStale())
        updateFrameCompositeImage(key);
    // Only the filter pair is tested, not the key frame the image came from. Whatever changes the
    // current key frame or its composite therefore has to clear m_foregroundVFB, or the former
    // picture stays on the canvas.
    if (m_foregroundVFB.m_image && m_foregroundVFB.matches(first, second))
        return;
    // The view image kept by the key frame is reused when it is still valid, so coming back to a
    // frame costs no resampling. A newly made one is stored in both places.
    if (key->isVFBImageValid(first, second)) {
        m_foregroundVFB.setImage(key->m_vfbImage.m_image.get());
    } else {
        const qo::Reference<ilVQMemoryImg> view = createVFBImg(key->m_image.get(), kTransparent, transform, first, second);
        m_foregroundVFB.setImage(view.get());
        key->m_vfbImage.setImage(view.get(), first, second, true);
    }
    // Both paths record the filter pair here, for the test above to compare on the next call.
    m_foregroundVFB.m_first = first;
    m_foregroundVFB.m_second = second;
}

void AnimFrames::updateFrameVFBImage(AnimFrame* frame)
{
    // This works from the composite as it stands and does not refresh a stale one.
    if (!frame)
        return;
    const int stack = frame->getLayerStackHandle();
    int first = 0, second = 0;
    filterPair(stack, first, second);
    const qo::Reference<ilVQMemoryImg> view =
        createVFBImg(frame->m_image.get(), kTransparent, transformOf(stack), first, second);
    frame->m_vfbImage.setImage(view.get(), first, second, false);
    // The onion skin was faded from the old view image, so it goes too; createGhostVFBImg then
    // finds it missing and makes it again.
    frame->m_ghostImage.reset();
}

// Onion skins show whole key frames: the ones before the current key frame
// take the last opacities (the nearest the last), those after it the first.
void AnimFrames::createGhostVFBImg()
{
    const qo::vector<qo::Reference<AnimFrame>>& keys = m_frames.m_keyFrames;
    // p counts the key frames up to the current one, which therefore sits at position p - 1, with
    // the following ones from p on.
    const int p = coveringCount(m_frames.m_currentFrame);
    qo::vector<int> beforeKeys, afterKeys;
    qo::vector<float> beforeAlphas, afterAlphas;
    const int n = m_ghostBeforeOpacities.size();
    if (m_ghostBefore && n >= 1) {
        // With before opacities 0.1, 0.3 and 0.5 and the third key frame current, n is 3, p is 3
        // and c is 2: position 0 takes 0.3 and position 1 takes 0.5. The outer max covers p being
        // 0, where p - 1 is negative.
        const int c = std::max(0, std::min(n, p - 1));
        for (int k = 0; k < c; ++k) {
            beforeKeys.append(p - 1 - c + k);
            beforeAlphas.append(m_ghostBeforeOpacities[n - c + k]);
        }
    }
    const int m = m_ghostAfterOpacities.size();
    if (m_ghostAfter && m >= 1) {
        // With five key frames, p at 3 and three after opacities, d is 2: positions 3 and 4 take
        // the first two opacities and the third is unused.
        const int d = std::max(0, std::min(m, keys.size() - p));
        for (int k = 0; k < d; ++k) {
            afterKeys.append(p + k);
            afterAlphas.append(m_ghostAfterOpacities[k]);
        }
    }
    // Cleared, not just skipped, because createVFBImages appends whatever image it finds here.
    if (beforeKeys.empty() && afterKeys.empty()) {
        m_ghostVFB.clear();
        return;
    }
    int first = 0, second = 0;
    filterPair(PaintCore.GetCurrentLayerStack(), first, second);

    // The cache test and the drawing walk the same sequence. It is also the painting order: the
    // farthest earlier frame first, the nearest later, and then the following frames, the farthest
    // on top.
    const auto listed = [&](const auto& visit) {
        for (int k = 0; k < beforeKeys.size(); ++k)
            visit(keys[beforeKeys[k]].get(), beforeAlphas[k]);
        for (int k = 0; k < afterKeys.size(); ++k)
            visit(keys[afterKeys[k]].get(), afterAlphas[k]);
    };
    const auto sameList = [](const qo::vector<int>& a, const qo::vector<int>& b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
    };
    if (m_ghostVFB.m_image && m_ghostVFB.matches(first, second) && sameList(beforeKeys, m_ghostBeforeKeys) &&
        sameList(afterKeys, m_ghostAfterKeys)) {
        // Matching lists are not enough: a frame may have lost its view image or onion skin since,
        // or its opacity may have changed. One such frame makes the whole onion-skin image be
        // drawn again.
        bool current = true;
        listed([&](AnimFrame* frame, float opacity) {
            int own1 = 0, own2 = 0;
            filterPair(frame->getLayerStackHandle(), own1, own2);
            current = current && frame->isVFBImageValid(own1, own2) && frame->m_ghostImage &&
                      frame->m_ghostAlpha == alphaOf(opacity);
        });
        if (current)
            return;
    }

    qo::Reference<ilVQMemoryImg> ghosts = memoryImage(m_vfbSize.x, m_vfbSize.y);
    qo::Reference<PaintOps> painter(new PaintOps(ghosts.get(), 1));
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    painter->SetPSDBlendMode(kPSDBlendNormal);
    listed([&](AnimFrame* frame, float opacity) {
        int own1 = 0, own2 = 0;
        filterPair(frame->getLayerStackHandle(), own1, own2);
        // The view image comes before the onion skin: remaking it drops the frame's onion skin,
        // and the next test then sees that one is needed.
        if (!frame->isVFBImageValid(own1, own2))
            updateFrameVFBImage(frame);
        const std::uint8_t alpha = alphaOf(opacity);
        if (!frame->m_ghostImage || frame->m_ghostAlpha != alpha)
            upadteFrameGhostImage(frame, alpha);
        if (ilImage* ghost = frame->m_ghostImage.get()) {
            const ilTile box = LayerImages::bounds(ghost);
            if (!box.isEmpty())
                painter->rect_copy(box.x, box.y, box.nx, box.ny, ghost, box.x, box.y, nullptr, 1, 1);
        }
    });
    // Remembered so that the next call can tell whether the same key frames are still shown.
    m_ghostBeforeKeys = beforeKeys;
    m_ghostAfterKeys = afterKeys;
    m_ghostVFB.setImage(ghosts.get(), first, second, false);
}

void AnimFrames::upadteFrameGhostImage(AnimFrame* frame, unsigned char alpha)
{
    // Without a view image there is nothing to fade; the caller tests for a missing onion skin
    // before it draws.
    if (!frame || !frame->m_vfbImage.m_image)
        return;
    ilZUZImage* view = frame->m_vfbImage.m_image.get();
    qo::Reference<ilSmartImage> ghost(new ilSmartImage(ilPixel(ilUChar, 4)));
    const ilTile box = LayerImages::bounds(view);
    if (!box.isEmpty()) {
        ghost->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, view, box.x, box.y, 0, nullptr, 1);
        // Destination times source alpha: every channel scaled by alpha / 255.
        qo::Reference<PaintOps> fader(new PaintOps(ghost.get(), 1));
        // Colour and alpha shrink together, so the result can still be blended as colour
        // multiplied by alpha. With alpha 128, a channel of 200 becomes about 100.
        fader->blend_func(kBlendZero, kBlendSrcAlpha);
        std::uint8_t pixel[4] = {alpha, alpha, alpha, alpha};
        fader->rect_fill(box.x, box.y, box.nx, box.ny, pixel, nullptr);
    }
    // Stored even when the view was empty, so a blank frame counts as done and is not faded again
    // on each pass.
    frame->m_ghostImage = ghost.get();
    frame->m_ghostAlpha = alpha;
}

// A frame's composite is refreshed by showing its stack for a moment, but
// only when its stack is not trusted as it is.
void AnimFrames::updateFrameCompositeImage(AnimFrame* frame)
{
    if (!frame)
        return;
    const int current = PaintCore.GetCurrentLayerStack();
    // A frame that already has an image keeps it when the current stack is not the foreground one
    // or a transient operation runs. Recording the stack's present dirty count accepts that image
    // as up to date, and no stack is switched.
    if (frame->m_image && (current != getForegroundLayerStackHandle() || m_inTransientOperation)) {
        if (LayerStack* own = PaintCore.GetLayerStack(frame->getLayerStackHandle()))
            frame->m_imageDirtyCount = own->GetDirtyCount();
        return;
    }
    // Stacks are not switched in the middle of a paint operation. The frame is then left as it
    // was, perhaps with no image at all, so callers still have to test m_image.
    if (PaintCore.InOperation() || !PaintCore.GetLayerStack(frame->getLayerStackHandle()))
        return;
    // The current frame and the pending damage are noted before the switch and given back at the
    // end; otherwise the next getUpdateImage could miss areas that still wait to be repainted.
    const unsigned int rememberedFrame = m_frames.m_currentFrame;
    ilTile region(0, 0, 0, 0, 0, 1);
    if (const ilPageTileManager* regions = PaintCore.GetUpdateRegions(-2))
        region = regions->getUnionTile();
    const ilTile viewRegion = PaintCore.GetUpdateVFBRegion(-2);
    // Both moves run without undo and without signals, so this visit to another stack leaves no
    // undo record and listeners are not told of it. The composite has to be cached between them,
    // while the frame's stack is current.
    gotoFrame(frame->getFrameIndex(), false, false, false, frame->getLayerStackHandle(), -2, false, false);
    cacheCurrentLayerStackImages(true, false, true);
    if (PaintCore.GetCurrentLayerStack() != current)
        frame->m_vfbImage.clear();
    gotoFrame(rememberedFrame, false, false, false, current, -2, false, false);
    if (!region.isEmpty())
        PaintCore.DamageRegion(region, current);
    if (!viewRegion.isEmpty())
        PaintCore.DamageVFBRegion(viewRegion, current);
}

// ---- frames for writers and the timeline -------------------------------------------------

qo::Reference<ilSmartImage> AnimFrames::getFrameImage(AnimFrame* frame, bool transparentBackground)
{
    if (!frame)
        return nullptr;
    if (frame->isCompositeStale())
        updateFrameCompositeImage(frame);
    if (m_background && m_background->isCompositeStale())
        updateFrameCompositeImage(m_background.get());
    // Here the frame's own composite is returned, not a copy, so the caller must not paint into
    // it.
    if (!m_background || !m_background->m_image)
        return frame->m_image;
    if (!frame->m_image)
        return nullptr;
    ilImage* base = m_background->m_image.get();
    if (transparentBackground && isBackgroundColorOn()) {
        // The background without its colour is composited once and kept. Should that fail, the
        // ordinary composite serves as the base.
        if (!m_background->m_noColorImage) {
            const qo::Reference<ilSmartImage> plain =
                PaintCore.CompositeAllLayers(m_background->getLayerStackHandle(), 0xffffffffu & ~0x8000u);
            m_background->m_noColorImage = plain.get();
        }
        if (m_background->m_noColorImage)
            base = m_background->m_noColorImage.get();
    }
    qo::Reference<ilSmartImage> result(new ilSmartImage(base, 0, 0, 0, -1));
    // The background is not drawn over itself, which would thicken its translucent pixels: alpha
    // 128 over alpha 128 gives about 192.
    if (frame != m_background.get()) {
        const ilTile box = LayerImages::bounds(frame->m_image.get());
        if (!box.isEmpty()) {
            qo::Reference<PaintOps> painter(new PaintOps(result.get(), 1));
            painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
            painter->rect_copy(box.x, box.y, box.nx, box.ny, frame->m_image.get(), box.x, box.y, nullptr, 1, 1);
        }
    }
    return result;
}

qo::Reference<ilImage> AnimFrames::getFrameThumbnail(unsigned int frame, int width, int height)
{
    // A held frame shows its covering key frame: with key frames at 1 and 5, frame 3 gets the
    // picture of frame 1. A frame before the first key frame gets null.
    AnimFrame* key = getKeyFrame(frame);
    if (!key)
        return nullptr;
    if (key->isCompositeStale())
        updateFrameCompositeImage(key);
    return key->getThumbnail(width, height);
}

// ---- caches dropped ------------------------------------------------------------------------

void AnimFrames::clearVFBImages()
{
    // Everything that depends on the view goes, while the composites stay, as they are in stack
    // pixels. The views can then be remade by resampling alone.
    m_backgroundVFB.clear();
    m_foregroundVFB.clear();
    m_ghostVFB.clear();
    m_updateImage.reset();
    // With the update image gone, the next getUpdateImage makes a new one and composes it in full.
    m_composedFrom.clear();
    if (m_background)
        m_background->m_vfbImage.clear();
    clearGhostVFBImage();
    for (const qo::Reference<AnimFrame>& frame : m_frames.m_keyFrames)
        frame->m_vfbImage.clear();
}

void AnimFrames::clearGhostVFBImage()
{
    // The frames keep their view images, so only the fading and the drawing have to be done again.
    m_ghostBeforeKeys.clear();
    m_ghostAfterKeys.clear();
    m_ghostVFB.clear();
    for (const qo::Reference<AnimFrame>& frame : m_frames.m_keyFrames)
        frame->m_ghostImage.reset();
}

void AnimFrames::setGhostOpacities(const qo::vector<float>& before, const qo::vector<float>& after)
{
    m_ghostBeforeOpacities = before;
    m_ghostAfterOpacities = after;
    // The length of each list is the number of key frames shown on that side, and an empty list
    // shows none. The caches are dropped even while onion skins are off, but a redraw is asked for
    // only when one side is on.
    clearGhostVFBImage();
    if (m_ghostBefore || m_ghostAfter)
        m_updateImageChanged.send(true);
}

void AnimFrames::getGhostOpacities(qo::vector<float>& before, qo::vector<float>& after) const
{
    before = m_ghostBeforeOpacities;
    after = m_ghostAfterOpacities;
}

void AnimFrames::setGhostStatus(bool before, bool after)
{
    if (before == m_ghostBefore && after == m_ghostAfter)
        return;
    m_ghostBefore = before;
    m_ghostAfter = after;
    clearGhostVFBImage();
    m_updateImageChanged.send(true);
}

void AnimFrames::getGhostStatus(bool& before, bool& after)
{
    before = m_ghostBefore;
    after = m_ghostAfter;
}

// ---- background colour ------------------------------------------------------------------------

bool AnimFrames::isBackgroundColorOn()
{
    // Without a background stack the colour counts as on.
    const int stack = getBackgroundLayerStackHandle();
    return stack == -1 || !PaintCore.GetLayerStack(stack) ? true : PaintCore.IsBackgroundColorOn(stack);
}

const PaintColor& AnimFrames::getBackgroundColor()
{
    // The reference returned is to one colour shared by all flipbooks and overwritten by later
    // calls, so a caller that needs the value for longer must copy it.
    static PaintColor colour(0, 0, 0, 0);
    if (const PaintColor* own = PaintCore.GetBackgroundColor(getBackgroundLayerStackHandle()))
        colour = *own;
    return colour;
}

void AnimFrames::setBackgroundColor(const PaintColor& colour, bool on, bool notify)
{
    const int stack = getBackgroundLayerStackHandle();
    const PaintColor* current = PaintCore.GetBackgroundColor(stack);
    if (!current)
        return;
    // Colours are compared as packed 8-bit channels, so a difference too small to change a byte
    // counts as no change.
    if (colour.GetABGR() == current->GetABGR() && on == PaintCore.IsBackgroundColorOn(stack))
        return;
    const unsigned int packed = colour.GetABGR();
    const auto channel = [](unsigned int byte) {
        // The colour is rebuilt from its bytes, so that the stored value is the one 8 bits can
        // show: byte 128 becomes about 0.502. Only bytes 0 and 255 reach the two limits, as 1 /
        // 255 is about 0.004, and they give exactly 0 and 1.
        const float value = float(byte & 0xffu) / 255.0f;
        return value < 0.0001f ? 0.0f : value > 0.9999f ? 1.0f : value;
    };
    const PaintColor exact(channel(packed), channel(packed >> 8), channel(packed >> 16), channel(packed >> 24));
    handleBackgroundColorChanged(exact, on, notify);
}

void AnimFrames::setBackgroundColorOn(bool on, bool notify)
{
    const int stack = getBackgroundLayerStackHandle();
    const PaintColor* current = PaintCore.GetBackgroundColor(stack);
    if (!current || PaintCore.IsBackgroundColorOn(stack) == on)
        return;
    // Copied first, because the pointer leads to the paint manager's own colour, which the call
    // below is about to change.
    const PaintColor colour = *current;
    handleBackgroundColorChanged(colour, on, notify);
}

void AnimFrames::handleBackgroundColorChanged(const PaintColor& colour, bool on, bool notify)
{
    const int stack = getBackgroundLayerStackHandle();
    if (!PaintCore.GetLayerStack(stack))
        return;
    const int was = PaintCore.GetCurrentLayerStack();
    // Display updates are held off while the image is brought up to date, so the steps between are
    // not shown.
    const auto show = [](int shown) {
        PaintCore.SetDisplayUpdate(shown, false, true);
        PaintCore.UpdateImagePlaneBits(true, true, -2, true);
        PaintCore.SetDisplayUpdate(shown, true, true);
    };
    // The background stack has to be current here, since the update below addresses the current
    // stack through -2.
    PaintCore.SetCurrentLayerStack(stack);
    PaintCore.SetDisplayUpdate(stack, false, true);
    PaintCore.SetBackgroundColor(colour, on, stack, true);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    PaintCore.SetDisplayUpdate(stack, true, true);
    if (was != stack && PaintCore.GetLayerStack(was)) {
        // The cache call works on the current stack, so it must run before the switch back; it
        // renews the background composite in the new colour.
        cacheCurrentLayerStackImages(true, true, true);
        PaintCore.SetCurrentLayerStack(was);
        show(was);
        // The old views were made before the change. The new background view is a different image,
        // which makes getUpdateImage recompose the whole canvas, not just the damage.
        m_backgroundVFB.clear();
        m_background->m_vfbImage.clear();
        m_foregroundVFB.clear();
    }
    if (notify)
        m_updateImageChanged.send(true);
}

// ---- view transform and frame buffer ----------------------------------------------------------

void AnimFrames::setLayerStackTransform(const LayerStackTransform& transform)
{
    // Each stack holds a transform of its own, so the background and all key frames get the same
    // one; otherwise the picture would jump when the user moves between frames.
    if (getBackgroundLayerStackHandle() != -1)
        PaintCore.SetLayerStackTransform(transform, getBackgroundLayerStackHandle());
    for (const qo::Reference<AnimFrame>& frame : m_frames.m_keyFrames) {
        frame->m_vfbImage.clear();
        PaintCore.SetLayerStackTransform(transform, frame->getLayerStackHandle());
    }
    // The cached views are tested by filter pair and not by transform, so a mere shift of the view
    // could go unnoticed if they were kept.
    clearVFBImages();
}

void AnimFrames::setVirtualFrameBuffer(unsigned int* buffer, int width, int height)
{
    // Compared before the new size is stored. A different buffer of the same size keeps the
    // caches, since they hold no pixels of the buffer itself.
    if (m_vfbSize != IntPair(width, height))
        clearVFBImages();
    m_vfbSize = IntPair(width, height);
    m_vfbOrigin = IntPair(0, 0);
    if (getBackgroundLayerStackHandle() != -1)
        PaintCore.SetVirtualFrameBuffer(buffer, width, height, getBackgroundLayerStackHandle());
    for (const qo::Reference<AnimFrame>& frame : m_frames.m_keyFrames)
        PaintCore.SetVirtualFrameBuffer(buffer, width, height, frame->getLayerStackHandle());
}

void AnimFrames::setVirtualFrameBuffer(unsigned int* buffer, const IntPair& size, const IntPair& origin,
                                       const IntPair& third)
{
    // The origin is part of the offset used by createVFBImg, so moving it spoils the view images
    // even when the size stays the same.
    if (m_vfbSize != size || m_vfbOrigin != origin)
        clearVFBImages();
    m_vfbSize = size;
    m_vfbOrigin = origin;
    // Only the size and origin are kept in this object; the buffer and the third pair are just
    // passed on to each stack.
    if (getBackgroundLayerStackHandle() != -1)
        PaintCore.SetVirtualFrameBuffer(buffer, size, origin, third, getBackgroundLayerStackHandle());
    for (const qo::Reference<AnimFrame>& frame : m_frames.m_keyFrames)
        PaintCore.SetVirtualFrameBuffer(buffer, size, origin, third, frame->getLayerStackHandle());
}
