#pragma once

namespace Warp {

// What the pen is over or drags in a warp: a handle, an edge or a region.
// 5, 8, 9 and 14 are not used.
enum EManipType : int {
    kManipNone = -1,
    kManipLeftBottom = 0,
    kManipLeftTop = 1,
    kManipRightBottom = 2,
    kManipRightTop = 3,
    kManipBias = 4,       // warp mode only
    kManipApply = 6,      // the optional buttons
    kManipCancel = 7,
    kManipLeftEdge = 10,  // corners 0 and 1
    kManipTopEdge = 11,   // corners 1 and 3
    kManipRightEdge = 12, // corners 3 and 2
    kManipBottomEdge = 13, // corners 0 and 2
    kManipBoundary = 15,  // the boundary as a whole, as the view knows it
    kManipCenter = 16,    // the rotation-centre marker, as the view knows it
    kManipMove = 17,      // inside the boundary
    kManipRotate = 18,    // outside the boundary
};

} // namespace Warp

// The manipulator's modes and handle states, apart from the manipulator so
// that its view interface can name them.
struct WarpManipTypes
{
    // Crop: corners and edges resize about the opposite side, no bias handle.
    // Warp: corners move freely, an edge moves both its corners, bias shown.
    enum EMode : int { kModeCrop = 0, kModeWarp = 1 };
    enum EState : int { kStateNormal = 0, kStateHovered = 1, kStatePressed = 2 };
};
