#pragma once

#include "PaintColor.h"
#include "qoIString.h"
#include "qoReference.h"
#include "qoUIImage.h"
#include "qoUIRectangle.h"

// Where a dragged key frame lands, relative to the cell it is over, and the
// drawing helpers the frame cells share.
namespace Timeline {

enum DropMode : int {
    DropBefore = 0, // inserted before the cell's frame
    DropAfter = 1,  // inserted after it
    DropOnto = 2,   // moved onto it
};

// Keeps the image when it is already w x h, else makes a new RGBA image of
// that size (its pixels not cleared).
void createImage(qo::Reference<qoUI::Image>& image, int width, int height);

// The text centred in the rectangle's box, over what the target holds; a
// label wider than the box is cut at its edges.
void drawText(qoUI::Image* target, const qoString::IString& text, const qoUI::Rectangle& rect,
              const PaintColor& colour);

} // namespace Timeline
