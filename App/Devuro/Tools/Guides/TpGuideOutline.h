#pragma once

#include <functional>
#include <vector>

#include "ilXY.h"
#include "qoReference.h"
#include "qoVector.h"

class ilVQMemoryImg;
struct ilTile;

// How the guides draw their outlines: with the paint engine itself, a thin
// white stroke and a wider black one over it along the guide's points, on a
// layer stack of its own whose composite is the picture, so that the line
// shows on light and dark paintings alike.  The user's engine state is put
// back on every path and nothing enters the undo history.  Positions are
// screen points.  Main thread only.
namespace TpGuideOutline {

using Point = ilXYobj<ilXYstruct<float>, float>;
using Points = qo::vector<Point>;

// The resolution factor of the current view: 1, or 2 on a high-resolution
// one.
int resolutionFactor();

// A transparent picture of four 8-bit channels.
qo::Reference<ilVQMemoryImg> newPicture(int width, int height);

// source scaled by (sx, sy) and turned by degrees about its centre, in a
// picture of the turned box's size; null when it cannot be made or is not
// a valid canvas size.
qo::Reference<ilVQMemoryImg> transformed(ilVQMemoryImg* source, float sx, float sy, float degrees);

// Lays picture (its top-left corner at (x, y)) under what image holds: the
// part of each pixel image leaves uncovered shows picture (both four 8-bit
// channels, premultiplied).
void paintBehind(ilVQMemoryImg* image, ilVQMemoryImg* picture, int x, int y);

// Runs strokes on a transparent layer stack of picture's size and makes
// picture what they painted, transparent elsewhere, with the user's engine
// state put back afterwards.  The stack is kept for the next drawing of
// that size.  False, leaving the picture as it was, when the engine gives
// no stack.  The current stack's proxy ends first unless kept (an open
// gradient previews in it).  With painted, the boxes of picture outside
// which it is transparent, only those are cleared, and they become the boxes
// the strokes went to: a picture drawn again at every step of a drag then
// costs its outline rather than its size.
bool drawOnPicture(ilVQMemoryImg* picture, const std::function<void()>& strokes, bool keepProxy = false,
                   std::vector<ilTile>* painted = nullptr);

// Makes the kept stack hold a width x height picture turned any way about
// its centre, so that the drawings of a turning drag never make one (making
// a stack costs more than a drawing): the guides call it when they draw in
// full, before a drag.  Nothing happens when the engine gives no stack of
// that size; the drawing makes the one it needs.
void reserveForTurns(int width, int height);

// Draws the white pass along points and the black one along points2 into
// picture; closed adds the first point again to each pass.  Straight
// segments join the points, or with smooth a smooth curve.  The pen's
// lightest flow, or with fullFlow its heaviest.  False, leaving the picture
// as it was, when the engine gives no temporary stack.
// With dots, each of its points gets a round white dot of radius 4 with a
// black one of radius 3 on it, over the passes.  painted is as for
// drawOnPicture: an empty list for a new picture clears nothing of it again.
bool drawPoints(ilVQMemoryImg* picture, const Points& points, const Points& points2, bool closed, bool smooth,
                bool fullFlow = false, const Points* dots = nullptr, std::vector<ilTile>* painted = nullptr);

} // namespace TpGuideOutline

// Everything of the engine a guide drawing changes, saved at construction
// and put back at destruction: the current stack and its display-update
// flag, undo suspension, brush and stroke parameters (guide curve included),
// the blur and sharpen brushes and the three symmetry switches, which it
// turns off.
class TpGuideEngineState
{
public:
    TpGuideEngineState();
    ~TpGuideEngineState();
    TpGuideEngineState(const TpGuideEngineState&) = delete;
    TpGuideEngineState& operator=(const TpGuideEngineState&) = delete;

private:
    struct Saved;
    Saved* m_saved;
};
