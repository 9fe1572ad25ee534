/*
 * Keeps a composite and a dirty flag: changes of mode, hand or overlay list set the flag, and
 * GetImage() rebuilds in one pass when it finds it set. Overlays reach the same flag through the
 * owner pointer that AddOverlay() gives them. A rebuild paints in place; only
 * AllocateCompositedImage() replaces the composite and ends the life of a pointer handed out
 * before.
 */
#include "TpZaveduImage.h"

#include <algorithm>

#include "ImageBlender.h"
#include "TpZaveduOverlay.h"

TpZaveduImage::TpZaveduImage(ilVQMemoryImg* ring, ilVQMemoryImg* ringLeft, ilVQMemoryImg* nub, ilVQMemoryImg* nubLeft,
                             unsigned int backgroundColor, void* pixelBuffer)
    : m_ringImageLeft(ringLeft), m_ringImage(ring), m_nubImageLeft(nubLeft), m_nubImage(nub),
      m_pixelBuffer(pixelBuffer), m_backgroundColor(backgroundColor)
{
    AllocateCompositedImage();
}

TpZaveduImage::~TpZaveduImage() = default;

void TpZaveduImage::SetHandedness(bool leftHanded)
{
    if (leftHanded == m_leftHanded)
        return;
    // Stored before the allocation, which reads the hand through basePicture() to find the new
    // size.
    m_leftHanded = leftHanded;
    // The two ring pictures share one size; the nubs need not.
    if (m_isNub)
        AllocateCompositedImage();
    MarkDirty();
}

void TpZaveduImage::SetAsNub()
{
    if (m_isNub)
        return;
    m_isNub = true;
    AllocateCompositedImage();
    MarkDirty();
}

void TpZaveduImage::SetAsZavedu()
{
    if (!m_isNub)
        return;
    m_isNub = false;
    AllocateCompositedImage();
    MarkDirty();
}

ilVQMemoryImg* TpZaveduImage::basePicture() const
{
    if (m_isNub)
        return (m_leftHanded ? m_nubImageLeft : m_nubImage).get();
    return (m_leftHanded ? m_ringImageLeft : m_ringImage).get();
}

ilVQMemoryImg* TpZaveduImage::GetImage()
{
    if (m_dirty)
        GenerateCompositedImg();
    return m_composite.get();
}

int TpZaveduImage::AddOverlay(TpZaveduOverlay* overlay)
{
    // A null entry is kept and takes an index; an overlay added twice is drawn twice. The new
    // entry's index is the returned count less one.
    m_overlays.push_back(overlay);
    if (overlay)
        overlay->SetOwner__(this);
    MarkDirty();
    return int(m_overlays.size());
}

bool TpZaveduImage::RemoveOverlay(TpZaveduOverlay* overlay)
{
    const auto found = std::find(m_overlays.begin(), m_overlays.end(), overlay);
    if (found == m_overlays.end())
        return false;
    m_overlays.erase(found);
    MarkDirty();
    return true;
}

bool TpZaveduImage::ReplaceOverlay(TpZaveduOverlay* old, TpZaveduOverlay* replacement)
{
    const auto found = std::find(m_overlays.begin(), m_overlays.end(), old);
    if (found == m_overlays.end())
        return false;
    *found = replacement;
    MarkDirty();
    return true;
}

// The size and layout of the mode's base picture: in ring mode always the
// left-handed ring's.
void TpZaveduImage::AllocateCompositedImage()
{
    // Without a model picture the composite stays null, and GetImage() then returns null.
    m_composite = nullptr;
    ilVQMemoryImg* model = m_isNub ? basePicture() : m_ringImageLeft.get();
    if (!model)
        return;
    const ilSize size = model->getSize();
    const ilSize shape(size.x, size.y, 1, model->getNumChans());
    // A given buffer serves ring and nub alike, so it must hold the largest of them: width times
    // height times channels in bytes.
    m_composite = qo::Reference<ilVQMemoryImg>(
        m_pixelBuffer ? new ilVQMemoryImg(m_pixelBuffer, shape, ilUChar, ilInterleaved)
                      : new ilVQMemoryImg(shape, ilUChar, ilInterleaved));
}

void TpZaveduImage::GenerateCompositedImg()
{
    ++m_composites;
    // Cleared before the overlays are asked, so that one which marks the image dirty while making
    // its picture still gets a rebuild at the next request.
    m_dirty = false;
    if (!m_composite)
        return;
    const ilSize size = m_composite->getSize();
    qo::Reference<ImageBlender> blender(new ImageBlender(m_composite.get()));
    blender->SetBlendFunc(ImageBlender::kCopy);
    unsigned int fill = m_backgroundColor;
    // The copying fill overwrites every pixel, so nothing of the last composite remains where an
    // overlay has moved or been hidden.
    blender->fillTile(0, 0, size.x, size.y, &fill);
    blender->SetBlendFunc(ImageBlender::kOver);
    if (ilVQMemoryImg* base = basePicture()) {
        TpZaveduOverlay::drawInside(*blender, size, 0, 0, base);
    }
    for (TpZaveduOverlay* overlay : m_overlays) {
        if (!overlay)
            continue;
        const qo::Reference<ilVQMemoryImg> picture = overlay->GetImage();
        if (!picture)
            continue;
        const ilSize p = picture->getSize();
        // A picture 5 wide centred on 20 starts at 20 - 2 = 18 and covers 18 to 22; an even width
        // has its extra pixel on the low side.
        TpZaveduOverlay::drawInside(*blender, size, overlay->centerX() - p.x / 2, overlay->centerY() - p.y / 2,
                                    picture.get());
    }
}
