/*
 * Holds the state, place and source pictures that the ring's overlays share, and passes each
 * change on to the owning image. A new state or centre only marks the owner dirty; a new picture,
 * mask or colour goes through pictureChanged() and also sets m_imageDirty. The pictures are copied
 * when set, so later changes to the caller's pixels do not show.
 */
#include "TpZaveduOverlay.h"

#include <algorithm>
#include <cstring>

#include "ImageBlender.h"
#include "TpZaveduImage.h"

TpZaveduOverlay::TpZaveduOverlay(int x, int y) : m_centerX(x), m_centerY(y) {}

TpZaveduOverlay::~TpZaveduOverlay() = default;

void TpZaveduOverlay::NotifyOwner()
{
    // An overlay that is not yet added has nobody to tell; AddOverlay() marks the image dirty
    // itself.
    if (m_owner)
        m_owner->MarkDirty();
}

void TpZaveduOverlay::SetState(OOState state)
{
    m_state = state;
    NotifyOwner();
}

void TpZaveduOverlay::SetCenter(int x, int y)
{
    m_centerX = x;
    m_centerY = y;
    NotifyOwner();
}

void TpZaveduOverlay::SetBackgroundColor(unsigned int colour)
{
    m_backgroundColor = colour;
    pictureChanged();
}

void TpZaveduOverlay::pictureChanged()
{
    m_imageDirty = true;
    NotifyOwner();
}

qo::Reference<ilVQMemoryImg> TpZaveduOverlay::copyOf(ilVQMemoryImg* picture)
{
    const ilSize size = picture->getSize();
    qo::Reference<ilVQMemoryImg> copy(
        new ilVQMemoryImg(ilSize(size.x, size.y, 1, picture->getNumChans()), ilUChar, ilInterleaved));
    // The byte count assumes one byte per channel and a single layer, so the source must be of
    // that kind. It must not be null either; the setters test that first.
    std::memcpy(copy->getData(), picture->getData(), size_t(size.x) * size_t(size.y) * size_t(picture->getNumChans()));
    return copy;
}

void TpZaveduOverlay::SetNormalImage(ilVQMemoryImg* picture)
{
    if (!picture)
        return;
    m_normalImage = copyOf(picture);
    pictureChanged();
}

void TpZaveduOverlay::SetRollOverImage(ilVQMemoryImg* picture)
{
    if (!picture)
        return;
    m_rollOverImage = copyOf(picture);
    pictureChanged();
}

void TpZaveduOverlay::SetMask(ilVQMemoryImg* picture)
{
    if (!picture)
        return;
    const ilSize size = picture->getSize();
    const size_t pixels = size_t(size.x) * size_t(size.y);
    m_mask = qo::Reference<ilVQMemoryImg>(new ilVQMemoryImg(ilSize(size.x, size.y, 1, 1), ilUChar, ilInterleaved));
    const unsigned char* from = picture->getData();
    unsigned char* to = m_mask->getData();
    // Alpha is the fourth byte of a pixel: mask pixel 2 comes from byte 4 * 2 + 3 = 11.
    if (picture->getNumChans() == 1)
        std::memcpy(to, from, pixels);
    else if (picture->getNumChans() == 4)
        for (size_t k = 0; k < pixels; ++k)
            to[k] = from[4 * k + 3];
    pictureChanged();
}

void TpZaveduOverlay::ApplyMaskToCurrent()
{
    if (!m_mask || !m_current)
        return;
    qo::Reference<ImageBlender> blender(new ImageBlender(m_current.get()));
    blender->SetBlendFunc(ImageBlender::kMaskIn);
    drawInside(*blender, m_current->getSize(), 0, 0, m_mask.get());
}

void TpZaveduOverlay::drawInside(ImageBlender& blender, const ilSize& target, int x, int y, ilVQMemoryImg* picture)
{
    const ilSize p = picture->getSize();
    // A 4 by 4 picture at (-2, -2) in a 40 by 30 target gives left 0 and right 2, so 2 by 2 pixels
    // are drawn, read from (2, 2) of the picture. One wholly outside gives right <= left or top <=
    // bottom and draws nothing.
    const int left = std::max(x, 0), bottom = std::max(y, 0);
    const int right = std::min(x + p.x, target.x), top = std::min(y + p.y, target.y);
    if (right > left && top > bottom)
        blender.copyTile(left, bottom, right - left, top - bottom, picture, left - x, bottom - y, nullptr);
}
