/*
 * Draws a colour disc with a frame into one buffer that is kept between calls. The constructor
 * loads the pictures by name, and GetImage fills the buffer with the background colour, applies
 * the mask and then blends in the picture for the current state. A colour of zero takes a separate
 * transparency picture in place of the frame.
 */
#include "TpColorIndicatorZaveduOverlay.h"

#include "ImageBlender.h"
#include "qoResourceManager.h"

namespace {

// Without a mask the disc is this wide and high.
constexpr int kDefaultSide = 24;

} // namespace

TpColorIndicatorZaveduOverlay::TpColorIndicatorZaveduOverlay(int x, int y, const qoString::IString& normal,
                                                             const qoString::IString& rollOver,
                                                             const qoString::IString& mask,
                                                             const qoString::IString& transparency,
                                                             const qoString::IString& transparencyRollOver)
    : TpZaveduOverlay(x, y)
{
    qoResourceManager* resources = qoResourceManager::makeMeTheOne();
    const auto load = [resources](const qoString::IString& name) {
        // Without a resource manager every name gives an empty reference.
        return resources ? resources->loadImage(name, false) : qo::Reference<ilVQMemoryImg>();
    };
    SetNormalImage(load(normal).get());
    SetRollOverImage(load(rollOver).get());
    SetTransparencyNormalImage(load(transparency).get());
    SetTransparencyRollOverImage(load(transparencyRollOver).get());
    SetMask(load(mask).get());
    // The buffer is left to GetImage, which takes its size from the mask.
    m_current = nullptr;
    m_imageDirty = true;
}

void TpColorIndicatorZaveduOverlay::SetTransparencyNormalImage(ilVQMemoryImg* picture)
{
    // Null keeps the picture already set.
    if (!picture)
        return;
    m_transparencyNormal = copyOf(picture);
    pictureChanged();
}

void TpColorIndicatorZaveduOverlay::SetTransparencyRollOverImage(ilVQMemoryImg* picture)
{
    if (!picture)
        return;
    m_transparencyRollOver = copyOf(picture);
    pictureChanged();
}

// The caller shares the buffer, so a later call redraws the picture returned earlier unless the
// size has changed.
qo::Reference<ilVQMemoryImg> TpColorIndicatorZaveduOverlay::GetImage()
{
    if (m_state == kHidden)
        return qo::Reference<ilVQMemoryImg>();
    // A buffer of another size than the mask is dropped: 24x24 gives way to 32x32 when such a mask
    // is set.
    if (m_mask && m_current &&
        (m_mask->getSize().x != m_current->getSize().x || m_mask->getSize().y != m_current->getSize().y))
        m_current = nullptr;
    if (!m_current) {
        const int w = m_mask ? m_mask->getSize().x : kDefaultSide, h = m_mask ? m_mask->getSize().y : kDefaultSide;
        m_current = qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(w, h, 1, 4), ilUChar, ilInterleaved));
    }
    const ilSize size = m_current->getSize();
    qo::Reference<ImageBlender> blender(new ImageBlender(m_current.get()));
    // Copying overwrites what the last call left in the buffer, and has to come before the mask,
    // which it would otherwise wipe out.
    blender->SetBlendFunc(ImageBlender::kCopy);
    unsigned int colour = m_backgroundColor;
    blender->fillTile(0, 0, size.x, size.y, &colour);
    ApplyMaskToCurrent();
    // Pressed has no picture of its own and shares the rolled-over one.
    const bool highlighted = m_state == kRolledOver || m_state == kPressed;
    if (m_backgroundColor != 0) {
        // The frame shows only where the masked disc is not opaque.
        ilVQMemoryImg* frame = (highlighted ? m_rollOverImage : m_normalImage).get();
        if (frame) {
            blender->SetBlendFunc(ImageBlender::kBehind);
            drawInside(*blender, size, 0, 0, frame);
        }
    } else if (ilVQMemoryImg* transparent = (highlighted ? m_transparencyRollOver : m_transparencyNormal).get()) {
        blender->SetBlendFunc(ImageBlender::kOver);
        drawInside(*blender, size, 0, 0, transparent);
    }
    m_imageDirty = false;
    return m_current;
}
