/*
 * Turns points on the picker into angles, hues and saturation-lightness pairs and back, and works
 * out the pane's layout, window frame and fade from plain numbers. No state is kept here, so the
 * caller carries the picker cell and tick count between calls. A layout runs through a key of
 * bits, which then selects the cells and the place of each part inside its cell.
 */
#include "TpColorPaletteGeometry.h"

#include <cmath>

#include "qoColorUtil.h"

namespace TpColorPaletteGeometry {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kVertexSnapDegrees = 5;
// Every library has the cell's size.
constexpr double kLibraryWidth = kCellWidth, kLibraryHeight = kCellHeight;

double squared(Offset p)
{
    return p.dx * p.dx + p.dy * p.dy;
}

double taxicab(Offset p)
{
    return std::fabs(p.dx) + std::fabs(p.dy);
}

// How far a cell lies right of and above cell 0.
Offset cellOffset(int cell)
{
    return {cell == 1 || cell == 3 ? kLibraryWidth : 0, cell >= 2 ? kLibraryHeight : 0};
}

} // namespace

Gesture gestureAt(Offset p)
{
    const double d2 = squared(p);
    if (kRingInnerSquared <= d2 && d2 <= kRingOuterSquared)
        return Gesture::kRing;
    // The taxicab distance makes the hit area a diamond. Between it and the ring lies a dead gap:
    // (0, 35) has square 1225, below 1369, and sum 35, above 34, so it starts nothing.
    if (taxicab(p) <= kDiamondHalf)
        return Gesture::kDiamond;
    return Gesture::kNone;
}

std::optional<double> ringAngle(Offset p)
{
    // Checked first because atan2(0, 0) gives 0, which would pass for a real direction.
    if (p.dx == 0 && p.dy == 0)
        return std::nullopt;
    double a = std::atan2(p.dy, p.dx);
    if (a < 0)
        a += 2 * kPi;
    return a;
}

std::optional<double> ringHue(Offset p)
{
    const std::optional<double> a = ringAngle(p);
    if (!a)
        return std::nullopt;
    return qoColorUtil::getHueFromAngle(*a);
}

Offset ringMarker(double hue)
{
    const double a = qoColorUtil::getAngleFromHue(hue);
    return {std::cos(a) * kMarkerRadius, std::sin(a) * kMarkerRadius};
}

SatLight diamondSatLight(Offset p)
{
    const double l = p.dy / (2 * kDiamondHalf) + 0.5;
    // The row's width at this height: 68 in the middle, 0 at the vertices. For (8.5, 17), l is
    // 0.75, the width 34 and s 0.75. Nothing is clamped, so a point outside the diamond gives
    // values outside 0 to 1.
    const double w = (0.5 - std::fabs(l - 0.5)) * 4 * kDiamondHalf;
    return {w != 0 ? p.dx / w + 0.5 : 0.5, l};
}

Offset diamondMarker(SatLight sl)
{
    const double d = (sl.l - 0.5) * 2 * kDiamondHalf;
    return {(sl.s - 0.5) * (kDiamondHalf - std::fabs(d)) * 2, d};
}

Offset fixPointIntoDiamond(Offset p)
{
    const double sum = taxicab(p);
    if (sum <= kDiamondHalf)
        return p;
    // Only points beyond the circle through the vertices can snap. (33, 2) is outside the edge but
    // within the circle, so it slides along its ray to about (32.1, 1.9).
    if (squared(p) > kDiamondHalf * kDiamondHalf) {
        const double degrees = *ringAngle(p) * 180 / kPi;
        // Just below a full turn this gives 4, not 0: 357 degrees is compared with 360 and snaps
        // to the right-hand vertex.
        const int vertex = int((degrees + kVertexSnapDegrees) / 90);
        if (std::fabs(degrees - vertex * 90) <= kVertexSnapDegrees) {
            const double a = vertex * kPi / 2;
            return {std::cos(a) * kDiamondHalf, std::sin(a) * kDiamondHalf};
        }
    }
    return {p.dx * kDiamondHalf / sum, p.dy * kDiamondHalf / sum};
}

int arrangementKey(bool flatShown, bool roomBelow, bool gradientShown, bool roomRight)
{
    int key = kPicker;
    if (flatShown)
        key |= kFlatLibrary | (roomBelow ? kBelow : kAbove);
    if (gradientShown)
        key |= kGradientLibrary | (roomRight ? kRight : kLeft);
    return key;
}

// The flat library shares the picker's column and the gradient library its row. A gradient library
// without the flat one has no case and falls to the default.
Arrangement arrangementFor(int key)
{
    constexpr int P = kPicker, F = kFlatLibrary, G = kGradientLibrary, _ = kNoPart;
    switch (key) {
    case P | F | kAbove: return {{{P, _, F, _}}, 0};
    case P | F | kBelow: return {{{F, _, P, _}}, 2};
    case P | F | kAbove | G | kRight: return {{{P, G, F, _}}, 0};
    case P | F | kBelow | G | kRight: return {{{F, _, P, G}}, 2};
    case P | F | kAbove | G | kLeft: return {{{G, P, _, F}}, 1};
    case P | F | kBelow | G | kLeft: return {{{_, F, G, P}}, 3};
    default: return {};
    }
}

Offset partPlace(int part, int key)
{
    if (part == kFlatLibrary)
        return (key & kBelow) ? Offset{16, 10} : Offset{16, -12};
    if (part == kGradientLibrary)
        return (key & kRight) ? Offset{5, 7} : Offset{26, 7};
    return {};
}

Offset pickerOrigin(double x, double y, const Frame& a)
{
    double ox = std::trunc(x - kCellWidth / 2), oy = std::trunc(y - kCellHeight / 2);
    if (a.x > ox)
        ox = a.x;
    else if (ox + kCellWidth > a.x + a.width)
        ox = a.x + a.width - kCellWidth;
    if (a.y > oy)
        oy = a.y;
    else if (oy + kCellHeight > a.y + a.height)
        oy = a.y + a.height - kCellHeight;
    return {ox, oy};
}

Frame arrangedFrame(Offset corner, int oldPickerCell, int newPickerCell, bool flatShown, bool gradientShown,
                    bool fromSwitch)
{
    Frame f{corner.dx, corner.dy, kCellWidth, kCellHeight};
    if (flatShown && gradientShown)
        f.width += kLibraryWidth;
    if (flatShown)
        f.height += kLibraryHeight;
    Offset move;
    // From cell 0 to cell 2 the window drops by 175, so the picker, now 175 up inside it, stays
    // put; switching back raises it by 175.
    if (newPickerCell == oldPickerCell || newPickerCell != 0) {
        const Offset o = cellOffset(newPickerCell);
        move = {-o.dx, -o.dy};
    } else if (fromSwitch) {
        move = cellOffset(oldPickerCell);
    }
    f.x += move.dx;
    f.y += move.dy;
    return f;
}

FadeStep fadeAfter(int ticks)
{
    const int fading = ticks - kFadeWaitTicks;
    if (fading <= 0)
        return {};
    // The last step before closing, tick 39, still has opacity 1/15; tick 40 closes.
    if (fading >= kFadeTicks)
        return {1, true};
    return {double(kFadeTicks - fading) / kFadeTicks, false};
}

} // namespace TpColorPaletteGeometry
