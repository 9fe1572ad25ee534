/*
 * Builds the picture of a chip from layers loaded by name and caches one result per state. Setting
 * names or resetting loads the layers, a new chip colour empties the cache, and stateImage
 * composes what is missing when it is asked for.
 */
#include "TpColorChipItemRep.h"

#include "TpImageUtil.h"
#include "TpPaletteImages.h"
#include "ilVQMemoryImg.h"
#include "qoUIImage.h"

namespace {

// over composed over under, or over alone when there is nothing under it.
qo::Reference<ilVQMemoryImg> composed(const qo::Reference<ilVQMemoryImg>& under,
                                      const qo::Reference<ilVQMemoryImg>& over)
{
    if (!under)
        return over;
    if (!over)
        return under;
    // If composing fails the lower layer is still shown, so a chip loses one layer and not its
    // whole picture.
    qo::Reference<ilVQMemoryImg> result = TpImageUtil::applyBackgroundToImage(under.get(), over.get());
    return result ? result : under;
}

} // namespace

TpColorChipItemRep::TpColorChipItemRep(const qoString::CString& name) : qoUI::GenericLayoutItemRep(name) {}

TpColorChipItemRep::~TpColorChipItemRep() = default;

void TpColorChipItemRep::setImageNames(const qoString::IString& background, const qoString::IString& highlight,
                                       const qoString::IString& mask, const qoString::IString& shadow)
{
    m_backgroundName = background;
    m_highlightName = highlight;
    m_maskName = mask;
    m_shadowName = shadow;
    loadImages();
}

void TpColorChipItemRep::loadImages()
{
    m_background = TpPaletteImages::load(m_backgroundName);
    m_highlight = TpPaletteImages::load(m_highlightName);
    m_shadow = TpPaletteImages::load(m_shadowName);
    const qo::Reference<ilVQMemoryImg> mask = TpPaletteImages::load(m_maskName);
    m_mask = mask ? TpImageUtil::createMask(mask.get()) : nullptr;
}

void TpColorChipItemRep::reset()
{
    qoUI::GenericLayoutItemRep::reset();
    loadImages();
}

void TpColorChipItemRep::refreshStateImages(const qo::Reference<ilVQMemoryImg>& chip)
{
    markDirty();
    m_chip = chip;
    // An empty entry makes stateImage compose that state again with the new colour.
    for (EState s : {kNormal, kOver, kPressed, kDisabled})
        cacheImage(s, nullptr);
}

qoUI::Image* TpColorChipItemRep::stateImage()
{
    if (qoUI::Image* cached = cachedImage(state()))
        return cached;
    // The over and disabled states take the shadow too, so they look like the normal one.
    const qo::Reference<ilVQMemoryImg> top = state() == kPressed ? m_highlight : m_shadow;
    // The colour goes over the background first, so its transparent parts let the background
    // through. Without a colour the other layers are still drawn.
    qo::Reference<ilVQMemoryImg> picture = composed(composed(m_background, m_chip), top);
    if (!picture)
        return nullptr;
    // The masking works in place: never on a loaded picture itself.
    if (picture == m_background || picture == m_chip || picture == top)
        picture = picture->Replicate();
    TpImageUtil::applyMaskToImage(m_mask.get(), picture.get());
    qo::Reference<qoUI::Image> image(new qoUI::Image(picture.get(), 1));
    cacheImage(state(), image.get());
    // The local reference ends here, so the pointer handed out relies on the cache holding the
    // image.
    return image.get();
}
