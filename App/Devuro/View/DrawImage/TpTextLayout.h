#pragma once

#include <string>
#include <vector>

#include "qoIString.h"

class LayerTextObj;
class TpDrawImage;
struct TxtStyle;

// How a text layer's runs fall into lines: each run is cut after every
// newline (a run that ends in one also gives an empty piece after it), and a
// line ends with a piece that ends in a newline.  Each line is measured at
// the text's size times a factor; a piece that is empty or only a newline is
// measured as "Mj|(" unless real text follows it in its line, so that empty
// lines keep a height.
struct TpTextLayout
{
    // The text that stands in for a piece without text of its own.
    static constexpr const char* kStandIn = "Mj|(";

    struct Piece
    {
        std::string text; // UTF-8, with its trailing newline
        const TxtStyle* style = nullptr;
    };
    struct Line
    {
        std::vector<Piece> pieces;
        float width = 0;
        float height = 10; // the tallest measured piece plus 20; 10 when none
        float descent = 0;
    };

    std::vector<Line> lines;
    float width = 0;  // the widest line
    float height = 0; // the lines' heights added

    static std::vector<Line> split(const LayerTextObj& text);
    // Splits and measures at factor in the scratch image, between its begin
    // and end of drawing.
    static TpTextLayout measure(const LayerTextObj& text, float factor, TpDrawImage& scratch);
    // The piece's text as the drawing image takes it.
    static qoString::IString wide(const std::string& utf8);
    // Measures one piece (its text as given) at size x factor: the width of
    // its box, and its height and descent.
    static float measurePiece(TpDrawImage& image, const std::string& text, const TxtStyle& style, float factor,
                              float* height, float* descent);
};
