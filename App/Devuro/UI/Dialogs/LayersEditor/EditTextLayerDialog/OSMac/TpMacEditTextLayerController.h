#pragma once

#include <memory>

#include "qoReference.h"

class LayerTextObj;
class QTextDocument;

// The text of a text layer as rich text the editor shows, and back: one
// fragment of characters per run, with its font family, size, bold, italic,
// underline, strike-through and colour; a line feed between blocks.
class TpMacEditTextLayerController
{
public:
    // A document of the runs; for no text, one space in the default family
    // at 36 points, black.
    static std::unique_ptr<QTextDocument> getAttributedStringFromTextObject(LayerTextObj* text);
    // The document's runs (none for an empty document), scales 1, rotation 0,
    // pivot (0, 0).  Colour components within 0.0001 of 0 or 1 are made so.
    static qo::Reference<LayerTextObj> getTextObjectFromAttributedString(const QTextDocument& text);
};
