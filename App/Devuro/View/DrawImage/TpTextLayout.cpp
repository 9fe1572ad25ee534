/*
 * Cuts a text object's runs into lines of pieces and measures them with a drawing image. measure
 * calls split, passes the pieces to measurePiece and gathers the widths, heights and descents into
 * lines and layout. Pieces only point to their styles, so a layout may be used no longer than the
 * styles of its text object last.
 */
#include "TpTextLayout.h"

#include <algorithm>

#include "LayerTextObj.h"
#include "TpDrawImage.h"

namespace {

bool isRealText(const std::string& piece)
{
    return !piece.empty() && piece != "\n";
}

} // namespace

qoString::IString TpTextLayout::wide(const std::string& utf8)
{
    return qoString::IString(utf8.c_str(), qoString::UTF8);
}

std::vector<TpTextLayout::Line> TpTextLayout::split(const LayerTextObj& text)
{
    // Static because pieces keep its address after split has returned.
    static const TxtStyle kDefaultStyle;
    // Starting with one line keeps lines.back() valid, and a text without runs still yields one
    // line.
    std::vector<Line> lines(1);
    for (int run = 0; run < text.getCount(); ++run) {
        const char* string = text.getTextString(run);
        const TxtStyle* style = text.getTextStyle(run);
        std::string rest = string ? string : "";
        for (;;) {
            const size_t newline = rest.find('\n');
            // A run "ab\ncd" puts "ab\n" on the current line and "cd" on a new one, where the next
            // run carries on.
            const std::string piece = rest.substr(0, newline == std::string::npos ? rest.size() : newline + 1);
            lines.back().pieces.push_back({piece, style ? style : &kDefaultStyle});
            if (newline == std::string::npos)
                break;
            lines.emplace_back();
            rest.erase(0, newline + 1);
        }
    }
    return lines;
}

float TpTextLayout::measurePiece(TpDrawImage& image, const std::string& text, const TxtStyle& style, float factor,
                                 float* height, float* descent)
{
    const PaintColor colour(style.red, style.green, style.blue, style.alpha);
    const qoString::IString font = wide(style.fontName);
    TpDrawImage::Rect rect;
    // Passing rect asks for the box only, so measuring leaves no ink in the image.
    image.TextWithTraits(wide(text), 0, 0, style.size * factor, &colour, TpDrawImage::kAlignLeft, &font, &rect,
                         style.bold != 0, style.italic != 0, style.underline != 0, style.strikethrough != 0, 0);
    if (height)
        *height = rect.height;
    if (descent) {
        float first = 0;
        image.GetFontInformation(first, *descent, &font, style.size * factor, style.bold != 0, style.italic != 0,
                                 style.underline != 0, style.strikethrough != 0);
    }
    return rect.width;
}

TpTextLayout TpTextLayout::measure(const LayerTextObj& text, float factor, TpDrawImage& scratch)
{
    TpTextLayout layout;
    layout.lines = split(text);
    for (Line& line : layout.lines) {
        float tallest = 0, deepest = 0;
        bool measured = false;
        for (size_t i = 0; i < line.pieces.size(); ++i) {
            const Piece& piece = line.pieces[i];
            std::string shown = piece.text;
            if (!isRealText(piece.text)) {
                const bool textFollows = std::any_of(line.pieces.begin() + long(i) + 1, line.pieces.end(),
                                                     [](const Piece& p) { return isRealText(p.text); });
                if (textFollows)
                    continue;
                shown = kStandIn;
            }
            float height = 0, descent = 0;
            line.width += measurePiece(scratch, shown, *piece.style, factor, &height, &descent);
            tallest = std::max(tallest, height + 10);
            deepest = std::max(deepest, descent);
            measured = true;
        }
        // A tallest piece of 23 gives 23 + 10 + 10 = 43.
        line.height = (measured ? tallest : 0) + 10;
        line.descent = deepest;
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
    }
    return layout;
}
