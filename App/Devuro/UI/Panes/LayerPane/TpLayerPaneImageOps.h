#pragma once

#include <cstdint>

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// Compositing of the layer rows' pictures (four 8-bit channels,
// premultiplied, y up).  Every box is clipped to the target, so that a
// deeply nested row or a large source cannot reach outside it; a missing
// image or target, or an empty box, draws nothing.
namespace TpLayerPaneImageOps {

// A transparent picture; none for a size that is not positive.
qo::Reference<ilVQMemoryImg> blank(int width, int height);
// The whole source over the target with its lower-left corner at (x, y).
void drawOver(ilVQMemoryImg* target, ilVQMemoryImg* source, int x, int y);
// The same, the source cut to the box of width by height at (x, y).
void drawInto(ilVQMemoryImg* target, ilVQMemoryImg* source, int x, int y, int width, int height);
// The box set to one colour (memory bytes red, green, blue, alpha).
void fill(ilVQMemoryImg* target, int x, int y, int width, int height, std::uint32_t packed);
// The source repeated from the box's lower-left corner over the box.
void tile(ilVQMemoryImg* target, ilVQMemoryImg* source, int x, int y, int width, int height);

} // namespace TpLayerPaneImageOps
