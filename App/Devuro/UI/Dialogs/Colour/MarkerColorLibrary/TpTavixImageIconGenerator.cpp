/*
 * Builds each marker swatch as a fresh four-channel image: a base picture is copied, a packed
 * colour is laid behind its translucent pixels through the mask's alpha, and a number label is
 * blended on top. The three getters differ only in the base they pick; each calls load() first and
 * then shares swatch(). Pictures known by name are cached until the scale changes, and painting on
 * a copy keeps those cached bases uncoloured for the next request.
 */
#include "TpTavixImageIconGenerator.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "ImageBlender.h"
#include "TpBrushTablet.h"
#include "TpZaveduOverlay.h"

namespace {
// These values index both m_names and m_images, so their order has to match the initialiser lists
// of both constructors.
enum Picture { kMask, kNormal, kRolledOver, kPressed };
}

TpTavixImageIconGenerator::TpTavixImageIconGenerator(const qoString::IString& mask, const qoString::IString& normal,
                                                     const qoString::IString& rolledOver,
                                                     const qoString::IString& pressed, int scale)
    : m_names{mask, normal, rolledOver, pressed}, m_scale(scale)
{
}

TpTavixImageIconGenerator::TpTavixImageIconGenerator(ilVQMemoryImg* mask, ilVQMemoryImg* normal,
                                                     ilVQMemoryImg* rolledOver, ilVQMemoryImg* pressed, int scale)
    : m_images{qo::Reference<ilVQMemoryImg>(mask), qo::Reference<ilVQMemoryImg>(normal),
               qo::Reference<ilVQMemoryImg>(rolledOver), qo::Reference<ilVQMemoryImg>(pressed)},
      m_scale(scale)
{
}

void TpTavixImageIconGenerator::load()
{
    // The mask stands for the whole set: once it is held, nothing is loaded again. Pictures that
    // were given have empty names and stop here even when their mask is null.
    if (m_images[kMask] || m_names[kMask].isEmpty())
        return;
    for (int i = 0; i < 4; ++i)
        m_images[i] = TpBrushTablet::loadImage(m_names[i], m_scale);
}

void TpTavixImageIconGenerator::setViewScale(int scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    // Only named pictures can be loaded again, so only they are dropped; the next getter fetches
    // them at the new scale.
    if (!m_names[kMask].isEmpty())
        for (auto& image : m_images)
            image = nullptr;
}

qo::Reference<ilVQMemoryImg> TpTavixImageIconGenerator::getNormalImage(unsigned int colour,
                                                                       const qoString::IString& number)
{
    load();
    return swatch(m_images[kNormal].get(), colour, number);
}

qo::Reference<ilVQMemoryImg> TpTavixImageIconGenerator::getRolledOverImage(unsigned int colour,
                                                                           const qoString::IString& number)
{
    load();
    return swatch(m_images[kRolledOver].get(), colour, number);
}

qo::Reference<ilVQMemoryImg> TpTavixImageIconGenerator::getPressedImage(unsigned int colour,
                                                                        const qoString::IString& number)
{
    load();
    return swatch(m_images[kPressed].get(), colour, number);
}

bool TpTavixImageIconGenerator::layColourBehind(ilVQMemoryImg& picture, ilVQMemoryImg& mask,
                                                unsigned int colour)
{
    const ilSize size = picture.getSize(), maskSize = mask.getSize();
    // After a fallback from a missing "@2x" picture the mask can be the other size.
    if (size.x != maskSize.x || size.y != maskSize.y || size.c != 4 || maskSize.c != 4)
        return false;
    unsigned char* pixels = picture.getData();
    const unsigned char* coverage = mask.getData();
    for (int i = 0; i < size.x * size.y; ++i) {
        // Byte 3 of each pixel is its alpha; the mask's own colour bytes are not used.
        const unsigned int m = coverage[i * 4 + 3];
        if (m == 0)
            continue;
        unsigned char* p = pixels + i * 4;
        const unsigned int a = p[3];
        // g = m (255 - a) / 255, kept exact until each byte is truncated.
        const unsigned int g255 = m * (255 - a);
        for (int k = 0; k < 3; ++k) {
            const unsigned int byte = (colour >> (8 * k)) & 0xFF;
            p[k] = static_cast<unsigned char>(std::min(255u, byte * g255 / (255 * 255) + p[k]));
        }
        p[3] = static_cast<unsigned char>(std::min(255u, a + g255 / 255));
    }
    return true;
}

bool TpTavixImageIconGenerator::isLabelNumber(const qoString::IString& number)
{
    if (number.isEmpty())
        return false;
    // iswalnum may accept letters beyond ASCII depending on the locale, hence the extra limit of
    // 128. Dots and path separators are refused as well.
    for (const wchar_t* c = number.asWChar(); *c; ++c)
        if (!(std::iswalnum(static_cast<wint_t>(*c)) && *c < 128) && *c != L'_' && *c != L'-')
            return false;
    return true;
}

qo::Reference<ilVQMemoryImg> TpTavixImageIconGenerator::swatch(ilVQMemoryImg* base, unsigned int colour,
                                                               const qoString::IString& number)
{
    if (!base || base->getSize().c != 4)
        return nullptr;
    const ilSize size = base->getSize();
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(size.x, size.y, 1, 4), ilUChar, ilInterleaved));
    std::memcpy(image->getData(), base->getData(), static_cast<size_t>(size.x) * size.y * 4);
    // Without a mask, or with one of another size, the swatch goes on with the base's own pixels
    // and no colour; the result is not checked.
    if (ilVQMemoryImg* mask = m_images[kMask].get())
        layColourBehind(*image, *mask, colour);
    // The number comes from the user's file for a custom colour: it may only
    // name a label picture of the resources.
    if (!isLabelNumber(number))
        return image;
    // A mask 46 units wide, so 92 pixels at scale 2, selects the large label: number "B12" gives
    // "tavix_color_B12_large.png". Any other width, or no mask, gives "tavix_color_B12.png".
    const bool large = m_images[kMask] && m_images[kMask]->getSize().x == 46 * m_scale;
    const qoString::IString name = qoString::plus(
        qoString::plus(qoString::IString(L"tavix_color_"), number),
        qoString::IString(large ? L"_large.png" : L".png"));
    // A label that cannot be loaded leaves the coloured swatch without a number.
    if (qo::Reference<ilVQMemoryImg> label = TpBrushTablet::loadImage(name, m_scale)) {
        qo::Reference<ImageBlender> blender(new ImageBlender(image.get()));
        blender->SetBlendFunc(ImageBlender::kOver);
        TpZaveduOverlay::drawInside(*blender, image->getSize(), 0, 0, label.get());
    }
    return image;
}
