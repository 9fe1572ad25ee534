#pragma once

// Conversions of points between screen coordinates (backing pixels of the
// canvas view) and layer-stack coordinates (the canvas's own pixels), in
// place, through the engine's current layer stack.  Without a current stack
// the point is left as it is.  Main thread only.
class TpCoords
{
public:
    // Layer stack to screen: the stack's offset, then its view transform.
    static void convertToScreenCoords(float& x, float& y);
    // Screen to layer stack; the inverse of convertToScreenCoords.
    static void convertToLayerStackCoords(float& x, float& y);
};
