#pragma once

struct ilTile;

// The native canvas view as the viewer of its layer stack sees it: the view
// that shows the canvas, sized in backing pixels, which redraws the areas it
// is asked to.  The canvas view implements it and puts itself, as this type,
// into the viewer parameters as their native view.
class TpNativeCanvasView
{
public:
    virtual ~TpNativeCanvasView();

    // Marks tile (backing pixels, y up from the bottom) for redraw; with now
    // it is drawn at once, else at the view's next display.
    virtual void damageRegion(const ilTile& tile, bool now) = 0;
    virtual int widthInPixel() const = 0;
    virtual int heightInPixel() const = 0;
};
