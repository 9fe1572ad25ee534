#pragma once

#include "qoReference.h"
#include "qoUIColor.h"
#include "qoUIImage.h"
#include "qoUIRectangle.h"

class ImageBlender;
class ilVQMemoryImg;

// The drawing primitives of the panes: colour fills, image copies and tiles,
// composited in copy mode (replace) or over mode.  Rectangles become pixels
// by adding one half to each value and rounding down.  Every fill, copy and tile is cut
// to the target image and reads only inside its source, whatever rectangle it
// is given; an empty source draws nothing.  The answer is false only when
// there is nothing to draw into or no colour to draw.
namespace qoUIImageUtil {

// A w x h image of scale 1 over new blank pixels, or over the caller's pixels
// (rows of 4 w bytes, bottom row first), which stay the caller's.  Null for a
// negative size.
qo::Reference<qoUI::Image> create(int w, int h, void* pixels = nullptr);

bool fillColor(qoUI::Image* image, qoUI::Color* color, const qoUI::Rectangle& rect, bool replace);
// In the blender's current mode.
bool fillColor(ImageBlender* blender, qoUI::Color* color, const qoUI::Rectangle& rect);
// The whole image.
bool fillColor(qoUI::Image* image, qoUI::Color* color, bool replace);

// The whole source over the target with its lower-left corner at (x, y).
bool drawImage(qoUI::Image* target, qoUI::Image* source, int x, int y);
// The whole source at (x, y) in the blender's mode.
bool drawImage(ImageBlender* blender, ilVQMemoryImg* source, int x, int y);
// Only part of the source (truncated to whole pixels), placed at
// (x + part.x, y + part.y).
bool drawImage(ImageBlender* blender, ilVQMemoryImg* source, int x, int y, const qoUI::Rectangle& part);

// Tiles the source over the rectangle: every tile reads from (srcX, srcY),
// partial tiles are cut at the right and top edges.
bool fillImage(qoUI::Image* target, qoUI::Image* source, const qoUI::Rectangle& rect, int srcX, int srcY,
               bool replace);
bool fillImage(ImageBlender* blender, const qoUI::Rectangle& rect, ilVQMemoryImg* source, int srcX, int srcY);
bool fillImage(ilVQMemoryImg* target, ilVQMemoryImg* source, const qoUI::Rectangle& rect, int srcX, int srcY,
               bool replace);
// Tiles the part of the source (truncated to whole pixels) over the area,
// each tile starting at the part's lower-left corner.
bool fillImage(ilVQMemoryImg* target, ilVQMemoryImg* source, const qoUI::Rectangle& area,
               const qoUI::Rectangle& part, bool replace);

} // namespace qoUIImageUtil
