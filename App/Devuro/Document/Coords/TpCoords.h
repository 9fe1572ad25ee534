#pragma once

#include "ilTile.h"
#include "ilXY.h"

class TpDevuroDocument;

// Conversions of points, distances and boxes between the canvas's spaces, in
// place, through the engine's current layer stack:
// - screen: backing pixels of the canvas view (a pen event's view point times
//   its view scale);
// - layer stack: the canvas's own pixels;
// - image plane: layer-stack coordinates plus the stack's integer offset,
//   which the view transform maps to the screen.
// Without a current stack points are left as they are.  Main thread only.
class TpCoords
{
public:
    using Point = ilXYobj<ilXYstruct<float>, float>;

    // Layer stack to screen: the stack's offset, then its view transform.
    static void convertToScreenCoords(float& x, float& y);
    // Converted as floats, then truncated toward zero.
    static void convertToScreenCoords(int& x, int& y);
    static void convertToScreenCoordsSkipRotate(float& x, float& y);
    // The screen box that covers every screen pixel the layer-stack box
    // touches.
    static void convertToScreenCoords(ilTile& tile);
    // Screen to layer stack; the inverse of convertToScreenCoords.
    static void convertToLayerStackCoords(float& x, float& y);
    static void convertToScreenDistance(float& distance);
    // Turns the point about the centre.
    static void rotatePoint(Point& point, float degrees, Point centre);
    static void convertLayerStackToImagePlaneCoords(float& x, float& y);
    static void convertImagePlaneToLayerStackCoords(float& x, float& y);
    // Screen to the document's image coordinates (a flipbook's frame
    // buffer); false, the point unchanged, for a null document.
    static bool screenToImageCoords(TpDevuroDocument* document, float& x, float& y);
};
