#pragma once

#include "PaintColor.h"
#include "ilXY.h"
#include "qoVector.h"

class BrushPreset;
class ilVQMemoryImg;

// How the gradient editor draws its lines: straight strokes of the engine's
// built-in presets, on a layer stack made for the drawing whose composite is
// the picture.  The user's engine state (stack, undo, brush and stroke,
// blur and sharpen, symmetry) is put back on every path and nothing enters
// the undo history.  Main thread only.
namespace TpFillLinePicture {

using Point = ilXYobj<ilXYstruct<float>, float>;

// One straight stroke from one end to the other.
struct Pass
{
    const BrushPreset* preset;
    PaintColor colour;
    float spacing;
};

// Clears picture and draws each pass from `from` to `to`, in order.  False,
// leaving the picture as it was, when the engine gives no stack.
bool draw(ilVQMemoryImg* picture, const Point& from, const Point& to, const qo::vector<Pass>& passes);

// The white line with black dots on it, in the pencil preset.
qo::vector<Pass> dottedLine();

} // namespace TpFillLinePicture
