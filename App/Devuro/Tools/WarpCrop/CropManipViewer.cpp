/*
 * Gives the crop manipulator its coordinate conversions through PaintCore and its redraws through
 * the current canvas view. The manipulator updates that would draw something only report an empty
 * drawn tile.
 */
#include "CropManipViewer.h"

#include "PaintManager.h"
#include "TpRazereVivaController.h"

void CropManipViewer::layerStackToViewCoords(float& x, float& y) { PaintCore.LayerStackToScreenCoords(x, y, -2); }

void CropManipViewer::viewToLayerStackCoords(float& x, float& y) { PaintCore.ScreenToLayerStackCoords(x, y, -2); }

void CropManipViewer::invalidateTile(ilTile const&, bool)
{
    // With no current view there is nothing to redraw, and the call does nothing.
    if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController())
        view->redrawAll();
}

void CropManipViewer::getWindowRectangle(int& x, int& y, int& width, int& height)
{
    // Zeroed first, so that without a current view the caller reads an empty rectangle rather than
    // unset values.
    x = y = width = height = 0;
    if (TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController())
        view->getWindowRectangle(x, y, width, height);
}

void CropManipViewer::updateButtonManip(Warp::EManipType, WarpManipTypes::EState,
                                        ilXYobj<ilXYstruct<int>, int> const&, bool, bool, bool, ilTile& drawn)
{
    // The out parameter is always set, here to an empty tile, because nothing was drawn.
    drawn = ilTile(0, 0, 0, 0, 0, 1);
}

void CropManipViewer::updateRectManip(Warp::EManipType, int (&)[4], qoLinear::PointFlt, qoLinear::PointFlt,
                                      qoLinear::PointFlt, qoLinear::PointFlt, bool, bool, ilTile const&,
                                      ilTile& drawn)
{
    drawn = ilTile(0, 0, 0, 0, 0, 1);
}
