/*
 * Draws a text into an image that is then cached like a loaded one. The text takes the place of
 * the base class's image names, and a request for an uncached state draws it at the item's current
 * size. On the way it is shortened with an ellipsis until it fits the width, and centred
 * vertically. Measuring and drawing share the same font, colour, alignment and traits, so the fit
 * holds for what is drawn.
 */
#include "TpPanTextItemRep.h"

#include <algorithm>

#include "TpPaneResources.h"
#include "qoUIWindowLayoutItem.h"

const wchar_t* const TpPanTextItemRep::kDefaultFont = L"Microsoft Sans Serif";

namespace {

const wchar_t* const kEllipsis = L"...";
constexpr unsigned kEllipsisLength = 3;

// Keeps the first characters and adds the dots: "Timeline" with 4 kept becomes "Time...".
qoString::IString shortened(const qoString::IString& text, unsigned keep)
{
    qoString::IString cut = text.substr(0, keep);
    cut.append(kEllipsis);
    return cut;
}

} // namespace

TpPanTextItemRep::TpPanTextItemRep(const qoString::CString& name, qoUI::WindowLayoutItem* item)
    : TpPanImageItemRep(name), m_item(item), m_fontName(kDefaultFont), m_color(qoUI::Color::fromRGBA(0, 0, 0, 255))
{
}

TpPanTextItemRep::~TpPanTextItemRep() = default;

TpPanTextItemRep* TpPanTextItemRep::asMe(qoUI::WindowLayoutItemRep* rep)
{
    return dynamic_cast<TpPanTextItemRep*>(rep);
}

void TpPanTextItemRep::setAll(const qoString::IString& text, float size, int alignment)
{
    // The text is stored as the name of all four states, so imageName returns the text to draw.
    setImages(text, text, text, text);
    m_fontSize = size;
    m_alignment = alignment;
}

void TpPanTextItemRep::setText(const qoString::IString& text, float size, int alignment)
{
    setAll(text, size, alignment);
    m_fontName = kDefaultFont;
}

void TpPanTextItemRep::setText(const qoString::IString& text, float size, const qoString::IString& font,
                               qoUI::Color* colour, int alignment)
{
    setAll(text, size, alignment);
    m_fontName = font;
    if (colour)
        m_color = colour;
}

void TpPanTextItemRep::setTextWithTraits(const qoString::IString& text, float size, const qoString::IString& font,
                                         qoUI::Color* colour, int alignment, bool bold, bool italic,
                                         bool strikethrough, bool underline, float traitValue)
{
    setText(text, size, font, colour, alignment);
    m_traitsSet = true;
    m_bold = bold;
    m_italic = italic;
    m_strikethrough = strikethrough;
    m_underline = underline;
    m_traitValue = traitValue;
}

qo::Reference<qoUI::Image> TpPanTextItemRep::stateImage(EState state)
{
    if (qoUI::Image* cached = cachedImage(state))
        return cached;
    // An empty text has no image, and nothing is cached for it.
    if (imageName(state).isEmpty())
        return nullptr;
    qo::Reference<qoUI::Image> image = getImage(state);
    if (image)
        cacheImage(state, image.get());
    return image;
}

qo::Reference<qoUI::Image> TpPanTextItemRep::getImage(EState state)
{
    if (!m_item)
        return nullptr;
    int w = 0, h = 0;
    m_item->getSize(w, h);
    float size = m_fontSize;
    // Box and font grow together, so the layout keeps its proportions: 60 by 20 at size 12 is
    // drawn as 120 by 40 at size 24.
    if (TpPaneResources::isHDMode()) {
        w *= 2;
        h *= 2;
        size *= 2;
    }
    return getTextNameImage(imageName(state), w, h, size, m_fontName);
}

// The colour as the drawing's: packed red first, the channels exchanged as
// the engine's pixel order has them, and read back into a paint colour.
PaintColor TpPanTextItemRep::paintColor() const
{
    int c[4] = {0, 0, 0, 255};
    if (m_color)
        m_color->values().toInts(c, 1.0);
    auto byte = [](int v) { return unsigned(std::clamp(v, 0, 255)); };
    // Clamping keeps a channel from spilling into its neighbour. Red 255, green 128, blue 0, alpha
    // 255 packs to 0xff0080ff, and exchanging red and blue makes it 0xffff8000.
    unsigned int packed = byte(c[0]) | byte(c[1]) << 8 | byte(c[2]) << 16 | byte(c[3]) << 24;
    if (PaintColor::IsColorSwizle())
        packed = (packed & 0xff00ff00u) | (packed & 0xffu) << 16 | (packed >> 16 & 0xffu);
    PaintColor colour;
    colour.SetABGR(packed);
    return colour;
}

TpDrawImage::Rect TpPanTextItemRep::measure(TpDrawImage& image, const qoString::IString& text, float size,
                                            const qoString::IString& font, const PaintColor& colour, int alignment)
{
    TpDrawImage::Rect box;
    const auto align = TpDrawImage::TextAlignment(alignment);
    // Underline is passed before strikethrough, the reverse of the order in setTextWithTraits;
    // both are bools, so a swap would compile unnoticed. draw must take the same branch, or the
    // measured width would not match the drawn one.
    if (m_traitsSet)
        image.TextWithTraits(text, 0, 0, size, &colour, align, &font, &box, m_bold, m_italic, m_underline,
                             m_strikethrough, m_traitValue);
    else
        image.Text(text, 0, 0, size, &colour, align, &font, &box);
    return box;
}

void TpPanTextItemRep::draw(TpDrawImage& image, const qoString::IString& text, float x, float y, float size,
                            const qoString::IString& font, const PaintColor& colour, int alignment)
{
    const auto align = TpDrawImage::TextAlignment(alignment);
    if (m_traitsSet)
        image.TextWithTraits(text, x, y, size, &colour, align, &font, nullptr, m_bold, m_italic, m_underline,
                             m_strikethrough, m_traitValue);
    else
        image.Text(text, x, y, size, &colour, align, &font, nullptr);
}

qoString::IString TpPanTextItemRep::fitText(const qoString::IString& text, int width, float size,
                                            const qoString::IString& font)
{
    // Used only for measuring; if it cannot be made, the text is returned uncut.
    qo::Reference<TpDrawImage> scratch = TpDrawImage::Create(10, 10);
    if (!scratch || text.isEmpty())
        return text;
    const PaintColor colour = paintColor();
    const int alignment = m_alignment >= kAlignLeft && m_alignment <= kAlignRight ? m_alignment : kAlignLeft;
    TpDrawImage::Rect box = measure(*scratch, text, size, font, colour, alignment);
    // Past this test the measured width is greater than the width allowed, which getTextNameImage
    // has checked to be positive, so the division below is never by zero.
    if (box.width <= width)
        return text;
    // One cut in proportion to the width, then a character at a time.
    const int keep = std::max(0, int(text.length() * width / box.width) - 1);
    // With 20 characters measuring 200 and a width of 100, the proportion gives 10, less one is 9,
    // and the dots make 12 characters.
    qoString::IString fitted = shortened(text, unsigned(keep));
    box = measure(*scratch, fitted, size, font, colour, alignment);
    while (box.width > width && fitted.length() > kEllipsisLength) {
        // The old dots and one more character come off before new dots go on: 12 characters keep
        // 8. The loop stops at the bare dots even if they are still too wide.
        fitted = shortened(fitted, fitted.length() - kEllipsisLength - 1);
        box = measure(*scratch, fitted, size, font, colour, alignment);
    }
    return fitted;
}

qo::Reference<qoUI::Image> TpPanTextItemRep::getTextNameImage(const qoString::IString& text, int width, int height,
                                                              float size, const qoString::IString& font)
{
    // An item without a size yet gets no image; stateImage caches nothing then, so a later request
    // draws it.
    if (text.isEmpty() || width <= 0 || height <= 0)
        return nullptr;
    // An alignment out of range falls back to left, as in fitText.
    const int alignment = m_alignment >= kAlignLeft && m_alignment <= kAlignRight ? m_alignment : kAlignLeft;
    qo::Reference<TpDrawImage> image = TpDrawImage::Create(width, height);
    if (!image)
        return nullptr;
    const PaintColor colour = paintColor();
    const qoString::IString fitted = fitText(text, width, size, font);
    image->BeginDrawing();
    const float measuredHeight = measure(*image, fitted, size, font, colour, alignment).height;
    // Text 24 high in an image 40 high starts at 8; text taller than the image starts at the top.
    const float offset = measuredHeight < height ? (height - measuredHeight) / 2 : 0;
    draw(*image, fitted, 0, offset, size, font, colour, alignment);
    image->EndDrawing();
    return qo::Reference<qoUI::Image>(new qoUI::Image(image.get(), 1.0f));
}

// Measures plain text without the traits, and returns a default rectangle if no scratch image can
// be made.
TpDrawImage::Rect TpPanTextItemRep::getTextRect(const qoString::IString& text, float size,
                                                const qoString::IString& font)
{
    qo::Reference<TpDrawImage> scratch = TpDrawImage::Create(10, 10);
    TpDrawImage::Rect box;
    if (scratch)
        scratch->Text(text, 0, 0, size, nullptr, TpDrawImage::kAlignLeft, &font, &box);
    return box;
}

int TpPanTextItemRep::getTextHeight(const qoString::IString& text, float size, const qoString::IString& font)
{
    // The fraction is dropped, so a height of 21.8 gives 21.
    return int(getTextRect(text, size, font).height);
}
