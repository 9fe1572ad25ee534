#pragma once

#include "PaintColor.h"

class ImageBlender;
class ilVQMemoryImg;

// The drawing steps the tablets share, in the target's pixels and clipped
// to it.  A null picture draws nothing.
void tpDrawPicture(ImageBlender& blender, ilVQMemoryImg* target, int x, int y, ilVQMemoryImg* picture);
void tpFillBox(ImageBlender& blender, ilVQMemoryImg* target, int x, int y, int width, int height,
               const PaintColor& colour);
// One pixel row across the whole target.
void tpFillRow(ImageBlender& blender, ilVQMemoryImg* target, int y, const PaintColor& colour);
