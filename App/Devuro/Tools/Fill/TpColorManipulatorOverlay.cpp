/*
 * Composes a stop's picture from its colour, a mask and one of two rings. init loads the pictures,
 * GetImage builds a new image from them and the packed background colour at each call, and pack
 * sets that colour's byte layout. GetImage takes the bytes apart again by shifts, so the two must
 * agree on the layout.
 */
#include "TpColorManipulatorOverlay.h"

#include <algorithm>

#include "HDImageUtil.h"
#include "ImageBlender.h"
#include "qoResourceManager.h"

namespace {

// Without a mask the stop's picture is this wide and high.
constexpr int kDefaultSide = 42;

unsigned int byteOf(float component)
{
    // Clamping keeps an out-of-range component from spilling into the next byte of the packed
    // pixel; adding 0.5 rounds, so 0.5 gives 128.
    return unsigned(std::clamp(component, 0.0f, 1.0f) * 255.0f + 0.5f);
}

} // namespace

unsigned int TpColorManipulatorOverlay::pack(const PaintColor& colour)
{
    return byteOf(colour.r) | byteOf(colour.g) << 8 | byteOf(colour.b) << 16 | byteOf(colour.a) << 24;
}

void TpColorManipulatorOverlay::init(const qoString::IString& normal, const qoString::IString& rollOver,
                                     const qoString::IString&, const qoString::IString& mask)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    if (!resources)
        return;
    // The mode belongs to the shared resource manager, so it is put back after the three loads.
    const EHDMode before = resources->mode();
    resources->setHDMode(HDImageUtil::currentRazereVivaMode());
    SetNormalImage(resources->loadImage(normal, false).get());
    SetRollOverImage(resources->loadImage(rollOver, false).get());
    SetMask(resources->loadImage(mask, false).get());
    resources->setHDMode(before);
}

qo::Reference<ilVQMemoryImg> TpColorManipulatorOverlay::GetImage()
{
    const int w = m_mask ? m_mask->getWidth() : kDefaultSide, h = m_mask ? m_mask->getHeight() : kDefaultSide;
    m_current = qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved));
    qo::Reference<ImageBlender> blender(new ImageBlender(m_current.get()));
    blender->SetBlendFunc(ImageBlender::kCopy);
    // Pictures hold premultiplied pixels: the colour is scaled by its alpha,
    // so that a stop of alpha 0 shows only its ring.
    const unsigned int a = m_backgroundColor >> 24;
    // Adding 127 rounds to the nearest: 255 at alpha 128 gives 32767 / 255 = 128.
    const auto scaled = [a](unsigned int c) { return (c * a + 127) / 255; };
    unsigned int colour = scaled(m_backgroundColor & 0xff) | scaled(m_backgroundColor >> 8 & 0xff) << 8 |
                          scaled(m_backgroundColor >> 16 & 0xff) << 16 | a << 24;
    blender->fillTile(0, 0, w, h, &colour);
    ApplyMaskToCurrent();
    const bool highlighted = m_state == kRolledOver || m_state == kPressed;
    // Drawn after the mask is applied, so that the mask cuts the disc and not the ring.
    if (ilVQMemoryImg* ring = (highlighted ? m_rollOverImage : m_normalImage).get()) {
        blender->SetBlendFunc(ImageBlender::kOver);
        drawInside(*blender, m_current->getSize(), 0, 0, ring);
    }
    m_imageDirty = false;
    return m_current;
}
