#pragma once

#include "TpDrawImage.h"
#include "TpPanImageItemRep.h"
#include "qoUIColor.h"
#include "qoUIImage.h"

namespace qoUI {
class WindowLayoutItem;
}

// The rep of a text item: the text drawn into an image of its item's size
// in pixels (twice the points, and twice the font size, at high density),
// centred vertically, aligned left, centred or right, and shortened with
// "..." when it is wider than the item.  Every state shows the same text.
// An empty text, an item of no width or height, or no item draws nothing.
class TpPanTextItemRep : public TpPanImageItemRep
{
public:
    enum TextAlignment : int { kAlignLeft = 0, kAlignCentre = 1, kAlignRight = 2 };

    // The item's size is the image's; not owned.
    TpPanTextItemRep(const qoString::CString& name, qoUI::WindowLayoutItem* item);
    ~TpPanTextItemRep() override;

    static TpPanTextItemRep* asMe(qoUI::WindowLayoutItemRep* rep);
    static const wchar_t* const kDefaultFont;

    // Each keeps the values; the item resets the rep, which this does not.
    // The first keeps the colour and takes the default font.
    void setText(const qoString::IString& text, float size, int alignment);
    // A null colour keeps the current one.
    void setText(const qoString::IString& text, float size, const qoString::IString& font, qoUI::Color* colour,
                 int alignment);
    void setTextWithTraits(const qoString::IString& text, float size, const qoString::IString& font,
                           qoUI::Color* colour, int alignment, bool bold, bool italic, bool strikethrough,
                           bool underline, float traitValue);

    qo::Reference<qoUI::Image> stateImage(EState state) override;
    using TpPanImageItemRep::stateImage;
    // The state's image drawn afresh; null without an item.
    qo::Reference<qoUI::Image> getImage(EState state);
    // The text drawn into an image of width x height pixels.
    qo::Reference<qoUI::Image> getTextNameImage(const qoString::IString& text, int width, int height, float size,
                                                const qoString::IString& font);
    // The text as drawn into width pixels: whole when it fits, else cut and
    // ended with "...", at the least "..." alone.
    qoString::IString fitText(const qoString::IString& text, int width, float size, const qoString::IString& font);

    // The text's box, measured on a small drawing image.
    static TpDrawImage::Rect getTextRect(const qoString::IString& text, float size, const qoString::IString& font);
    static int getTextHeight(const qoString::IString& text, float size, const qoString::IString& font);

    const qoString::IString& text() const { return imageName(kNormal); }
    const qoString::IString& fontName() const { return m_fontName; }
    float fontSize() const { return m_fontSize; }
    int alignment() const { return m_alignment; }
    qoUI::Color* color() const { return m_color.get(); }
    bool traitsSet() const { return m_traitsSet; }

private:
    void setAll(const qoString::IString& text, float size, int alignment);
    TpDrawImage::Rect measure(TpDrawImage& image, const qoString::IString& text, float size,
                              const qoString::IString& font, const PaintColor& colour, int alignment);
    void draw(TpDrawImage& image, const qoString::IString& text, float x, float y, float size,
              const qoString::IString& font, const PaintColor& colour, int alignment);
    PaintColor paintColor() const;

    qoUI::WindowLayoutItem* m_item; // not owned
    qoString::IString m_fontName;
    float m_fontSize = 10;
    int m_alignment = kAlignLeft;
    qo::Reference<qoUI::Color> m_color;
    bool m_traitsSet = false;
    bool m_bold = false;
    bool m_italic = false;
    bool m_strikethrough = false;
    bool m_underline = false;
    float m_traitValue = 0;
};
