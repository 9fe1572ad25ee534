#pragma once

#include <array>
#include <optional>

// The palette pane's geometry as plain functions: where a press lands on the
// picker (the hue ring, the saturation-lightness diamond or neither), what
// colour a point stands for, how the four cells of the pane are arranged
// around the picker for the room the screen leaves, where the pane's window
// goes, and how it fades.  Picker points are offsets (dx, dy) from the
// centre of the ring, y upward like the toolkit's coordinates.
namespace TpColorPaletteGeometry {

// The picker cell's size in points and its ring's centre in it.
constexpr double kCellWidth = 150, kCellHeight = 175;
constexpr double kCentreX = 75, kCentreY = 87;
// The ring's hit band as squared distances (radius 37 to 56), the diamond's
// half diagonal, and the radius on which the hue marker sits.
constexpr double kRingInnerSquared = 1369, kRingOuterSquared = 3136;
constexpr double kDiamondHalf = 34;
constexpr double kMarkerRadius = 46;

struct Offset
{
    double dx = 0, dy = 0;
};

enum class Gesture { kNone, kRing, kDiamond };

// What a press at the offset starts; the ring wins on their common edge.
Gesture gestureAt(Offset p);

// The counter-clockwise angle of the offset from +x, in [0, 2π); none at the
// centre itself, where no direction and so no hue exists.
std::optional<double> ringAngle(Offset p);
// The hue in degrees the ring shows at the offset's angle; none at the centre.
std::optional<double> ringHue(Offset p);
// Where the hue marker of a hue sits on the ring.
Offset ringMarker(double hue);

struct SatLight
{
    double s = 0, l = 0;
};

// Lightness up the diamond (0 at its lowest vertex, 1 at its highest),
// saturation across the row (0 at the left edge, 1 at the right; 0.5 on the
// two vertices where the row has no width).
SatLight diamondSatLight(Offset p);
// The inverse: where the diamond's marker of s and l sits.
Offset diamondMarker(SatLight sl);
// A drag point brought into the diamond: inside it stays; outside within
// 5 degrees of a vertex's direction it goes to that vertex; else it moves
// along its ray onto the edge.
Offset fixPointIntoDiamond(Offset p);

// ---- the pane's arrangement ----------------------------------------------
// Part bits of a cell, and the key bits that say where a library goes.
enum Part { kNoPart = 0, kPicker = 1, kFlatLibrary = 2, kGradientLibrary = 4 };
enum Placement { kLeft = 16, kAbove = 32, kRight = 64, kBelow = 128 };

// The key of the arrangement for the libraries shown and the room the screen
// leaves below the pane and right of it.
int arrangementKey(bool flatShown, bool roomBelow, bool gradientShown, bool roomRight);

// Cells 0 lower left, 1 lower right, 2 upper left, 3 upper right.
struct Arrangement
{
    std::array<int, 4> cells{{kPicker, kNoPart, kNoPart, kNoPart}};
    int pickerCell = 0;
};
// An unknown key arranges the picker alone.
Arrangement arrangementFor(int key);
// Where a part sits inside its cell for a key.
Offset partPlace(int part, int key);

struct Frame
{
    double x = 0, y = 0, width = 0, height = 0;
};

// The bottom-left corner of the picker centred on a point of the screen,
// truncated to whole points, and then pulled back onto the work screen.
Offset pickerOrigin(double x, double y, const Frame& workScreen);

// The window after a rearrangement: its frame from its bottom-left corner
// before, the picker cell before and after, and the libraries shown.  The
// picker keeps its place on the screen; switching the libraries off
// (fromSwitch) brings the window back to the picker's own place.
Frame arrangedFrame(Offset corner, int oldPickerCell, int newPickerCell, bool flatShown, bool gradientShown,
                    bool fromSwitch);

// ---- the fade after the pointer left ----------------------------------------
// The fade counts whole ticks of 10 ms, so that its end does not hang on
// sums of 0.01: 25 ticks of waiting, then 15 of fading.
constexpr double kFadeTickSeconds = 0.01;
constexpr int kFadeWaitTicks = 25, kFadeTicks = 15;
struct FadeStep
{
    double opacity = 1;
    bool close = false;
};
// The window's opacity the ticks after the pointer left; close at the end,
// when the window is back at full opacity for its next showing.
FadeStep fadeAfter(int ticks);

} // namespace TpColorPaletteGeometry
