/*
 * Turns positions in points into pixels and composites images, tiles and colours into the target's
 * memory image. A pass starts with beginPass, which fixes the scale, and setTargetImage, which
 * supplies the blender; the drawing calls then share both. Items go through drawItem, which sends
 * a tiled image to fillImage and others to drawImage or the image utility, and then lays the rep's
 * colour on top.
 */
#include "TpPaneImage.h"

#include <cmath>

#include "ImageBlender.h"
#include "TpPane.h"
#include "ilVQMemoryImg.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIImageUtil.h"
#include "qoUIWindowLayoutItem.h"

namespace {

// An image with pixels to draw: a source under one pixel either way is
// never tiled or copied.
ilVQMemoryImg* drawable(qoUI::Image* image)
{
    ilVQMemoryImg* memory = image ? image->memImg() : nullptr;
    if (!memory)
        return nullptr;
    memory->resetCheck();
    // fillImage takes remainders by the width and height, so this check also keeps it from
    // dividing by zero.
    return memory->getWidth() > 0 && memory->getHeight() > 0 ? memory : nullptr;
}

// Rounds to the nearest whole number with halves going up, also below zero: -2.3 gives
// floor(-1.8), which is -2, where a plain cast of -1.8 would give -1.
int pixelOf(double v)
{
    return int(std::floor(v + 0.5));
}

} // namespace

TpPaneImage::TpPaneImage(TpPane* pane, qoUI::Image* image) : m_pane(pane)
{
    beginPass();
    setTargetImage(image);
}

TpPaneImage::~TpPaneImage() = default;

TpPaneImage* TpPaneImage::setTargetImage(qoUI::Image* image)
{
    ilVQMemoryImg* memory = image ? image->memImg() : nullptr;
    if (!memory) {
        m_blender = nullptr;
        m_target = nullptr;
        return this;
    }
    // Compared by memory image, not by qoUI::Image, so another wrapper of the same pixels keeps
    // the blender.
    if (memory == m_target.get())
        return this;
    m_target = memory;
    m_blender = new ImageBlender(memory);
    m_blender->SetBlendFunc(ImageBlender::kOver);
    return this;
}

bool TpPaneImage::sameTargetImage(qoUI::Image* image) const
{
    ilVQMemoryImg* memory = image ? image->memImg() : nullptr;
    return memory == m_target.get();
}

void TpPaneImage::beginPass()
{
    m_scale = m_pane ? m_pane->scaleFactor() : 1.0f;
}

TpPaneImage* TpPaneImage::drawColor(qoUI::Color* color, int x, int y, int w, int h)
{
    if (!color || !m_blender)
        return this;
    // Arguments are whole points and are scaled here, so callers must not pass pixels: x 10 at
    // scale 2 fills from pixel 20.
    const float s = m_scale;
    qoUIImageUtil::fillColor(m_blender.get(), color, qoUI::Rectangle(x * s, y * s, w * s, h * s));
    return this;
}

TpPaneImage* TpPaneImage::drawItem(const qoUI::WindowLayoutItem* item, int x, int y)
{
    qoUI::WindowLayoutItemRep* rep = item ? item->itemRep() : nullptr;
    if (!item || !item->isVisible() || !rep || rep->isHidden())
        return this;
    double w = 0, h = 0;
    item->getSize(w, h);
    qoUI::Image* image = rep->currentImage();
    qoUI::GenericLayoutItemRep* generic = qoUI::GenericLayoutItemRep::asGenericLayoutItemRep(rep);
    if (generic && generic->isTiledImage()) {
        // A part that starts at 0, 0 makes fillImage tile straight into the target, without a
        // scratch image.
        fillImage(image, x, y, qoUI::Rectangle(0, 0, w, h));
    } else if (ilVQMemoryImg* source = drawable(image)) {
        if (m_blender)
            qoUIImageUtil::drawImage(m_blender.get(), source, int(x * m_scale), int(y * m_scale));
    }
    // The colour goes over the image.
    return drawColor(rep->currentColor(), x, y, int(w + 0.5), int(h + 0.5));
}

TpPaneImage* TpPaneImage::drawItem(const qoUI::WindowLayoutItem* item, int x, int y, const qoUI::Rectangle& part)
{
    qoUI::WindowLayoutItemRep* rep = item ? item->itemRep() : nullptr;
    if (!item || !item->isVisible() || !rep || rep->isHidden())
        return this;
    qoUI::Image* image = rep->currentImage();
    qoUI::GenericLayoutItemRep* generic = qoUI::GenericLayoutItemRep::asGenericLayoutItemRep(rep);
    if (generic && generic->isTiledImage())
        fillImage(image, x, y, part);
    else
        drawImage(image, x, y, part);
    // Rounded down from the half, so that an item left of or below the pane
    // keeps its place too.
    return drawColor(rep->currentColor(), pixelOf(part.x() + x), pixelOf(part.y() + y), pixelOf(part.width()),
                     pixelOf(part.height()));
}

TpPaneImage* TpPaneImage::drawImage(qoUI::Image* image, int x, int y, const qoUI::Rectangle& part)
{
    ilVQMemoryImg* source = drawable(image);
    if (!source || !m_blender)
        return this;
    const float s = m_scale;
    // The part's own box of the image, at its place in a whole redraw.
    qoUIImageUtil::drawImage(m_blender.get(), source, int(x * s), int(y * s),
                             qoUI::Rectangle(part.x() * s, part.y() * s, part.width() * s, part.height() * s));
    return this;
}

TpPaneImage* TpPaneImage::fillImage(qoUI::Image* image, int x, int y, const qoUI::Rectangle& part)
{
    ilVQMemoryImg* source = drawable(image);
    if (!source || !m_blender)
        return this;
    const float s = m_scale;
    const int px = int(part.x() * s), py = int(part.y() * s);
    const int pw = int(part.width() * s), ph = int(part.height() * s);
    const int originX = int(x * s), originY = int(y * s);
    // Sizes are cut down to whole pixels, so a part 0.4 points wide at scale 2 is 0.8 pixels,
    // becomes 0 and draws nothing.
    if (pw <= 0 || ph <= 0)
        return this;
    if (int(part.x()) == 0 && int(part.y()) == 0) {
        qoUIImageUtil::fillImage(m_blender.get(), qoUI::Rectangle(originX, originY, pw, ph), source, 0, 0);
        return this;
    }
    // The tiles of a whole redraw start at the item's origin: tile a scratch
    // image from the start of the tile that holds the part's corner, and copy
    // the part out of it.
    const int ox = px % source->getWidth(), oy = py % source->getHeight();
    // Made anew for each partial fill and released on return.
    qo::Reference<qoUI::Image> scratch = qoUIImageUtil::create(pw + ox, ph + oy);
    if (!scratch || !scratch->memImg())
        return this;
    qoUIImageUtil::fillImage(scratch->memImg(), source, qoUI::Rectangle(0, 0, pw + ox, ph + oy), 0, 0, true);
    qoUIImageUtil::drawImage(m_blender.get(), scratch->memImg(), originX + px - ox, originY + py - oy,
                             qoUI::Rectangle(ox, oy, pw, ph));
    return this;
}
