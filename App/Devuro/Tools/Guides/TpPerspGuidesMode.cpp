/*
 * Converts points between screen pixels and the current document's canvas and passes redraw
 * requests to the view, looking up the document and the controller on each call so that neither is
 * held here.
 */
#include "TpPerspGuidesMode.h"

#include "PaintManager.h"
#include "TpDevuroDocument.h"
#include "TpDocumentManager.h"
#include "TpRazereVivaController.h"

TpPerspectiveGuidesMode::~TpPerspectiveGuidesMode() = default;

int TpPerspectiveGuidesMode::layerStackHandle()
{
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    return document ? document->GetLayerStackHandle() : -1;
}

TpPerspectiveGuidesMode::Point TpPerspectiveGuidesMode::screenToCanvasCoord(const Point& p)
{
    const int stack = layerStackHandle();
    if (stack == -1)
        return Point();
    float x = p.x, y = p.y;
    PaintCore.ScreenToLayerStackCoords(x, y, stack);
    return Point(x, y);
}

TpPerspectiveGuidesMode::Point TpPerspectiveGuidesMode::canvasToScreenCoord(const Point& p)
{
    const int stack = layerStackHandle();
    if (stack == -1)
        return Point();
    float x = p.x, y = p.y;
    PaintCore.LayerStackToScreenCoords(x, y, stack);
    return Point(x, y);
}

void TpPerspectiveGuidesMode::updateView(bool whole)
{
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    if (!view)
        return;
    // The dirty tile is taken only once a view is known to exist, so without one the area stays
    // with the mode for a later call.
    ilTile tile = whole ? ilTile(0, 0, 0, view->widthInPixel(), view->heightInPixel(), 0) : takeDirtyTile();
    view->invalidateTile(&tile);
}
