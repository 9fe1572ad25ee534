/*
 * Collects the points of a lasso stroke and, afterwards, cuts the selected pixels out of the
 * current layer. Each pen point is converted to layer-stack coordinates, clipped and smoothed into
 * m_points, while m_region grows to enclose the stroke. An empty m_region later means there is
 * nothing to cut out, and a successful cut replaces it with the bounds of the pixels found.
 */
#include "TpLassoSelect.h"

#include "LayerStack.h"
#include "PaintManager.h"
#include "TpCoords.h"
#include "TpRazereVivaController.h"
#include "TpSelectActions.h"
#include "ilPixel.h"
#include "qoBusyCursor.h"

namespace {

// The last point handed to the smoother, for every lasso tool: a repeat of
// it adds nothing.
LassoPt sLastPoint{-65536, -65536};

} // namespace

TpLassoSelect::~TpLassoSelect()
{
    TpSelectToolLink::install(kToolId, nullptr);
}

void TpLassoSelect::resetLastPoint() { sLastPoint = {-65536, -65536}; }

TpSelectActionBase* TpLassoSelect::createAction() { return new TpLassoAction(true); }

// Widens the region to take in a point while the opposite edge stays put. With x = 10 and nx = 5
// (10 to 14), a point at 7.5 gives x = 7 and nx = 8, still ending at 14; one at 20 gives nx = 11.
void TpLassoSelect::growRegion(float x, float y)
{
    if (x < float(m_region.x)) {
        m_region.nx += m_region.x - int(x);
        m_region.x = int(x);
    } else if (x > float(m_region.x + m_region.nx - 1)) {
        m_region.nx = int(x) - m_region.x + 1;
    }
    if (y < float(m_region.y)) {
        m_region.ny += m_region.y - int(y);
        m_region.y = int(y);
    } else if (y > float(m_region.y + m_region.ny - 1)) {
        m_region.ny = int(y) - m_region.y + 1;
    }
}

void TpLassoSelect::AddPoint(float screenX, float screenY)
{
    float x = screenX, y = screenY;
    TpCoords::convertToLayerStackCoords(x, y);
    clipCoords(x, y);
    if (m_count > kMaxLassoPoints - 1)
        return;
    if (m_count > 0 && x == sLastPoint.x && y == sLastPoint.y)
        return;
    sLastPoint = {x, y};
    qo::vector<TpTool::Point> smoothed;
    PaintCore.SmoothPoints(TpTool::Point(x, y), smoothed);
    for (const TpTool::Point& p : smoothed) {
        if (m_count >= kMaxLassoPoints)
            break;
        // Smoothing makes new points, so they are clipped again.
        float px = p.x, py = p.y;
        clipCoords(px, py);
        m_points[m_count++] = {px, py};
    }
    growRegion(x, y);
}

// Returns an empty image, never null, when nothing is selected.
qo::Reference<ilSmartImage> TpLassoSelect::getCurrentLayerSelectedImg(int& x, int& y)
{
    const qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    LayerStack* stack = PaintCore.GetLayerStack(-2);
    if (m_region.nx <= 0 || m_region.ny <= 0 || !stack)
        return image;
    const qo::Reference<ilSmartImage> selected =
        stack->GetLayerImage(x, y, PaintCore.GetLayerHandle(-2, -2, true), false, true, false);
    if (!selected)
        return image;
    const ilTile bounds = selected->getBounds();
    if (bounds.nx > 0 && bounds.ny > 0 && bounds.nz > 0) {
        image->copyTile3D(bounds.x, bounds.y, 0, bounds.nx, bounds.ny, 1, selected.get(), bounds.x, bounds.y, 0,
                          nullptr, 1);
        // The bounds are relative to the image, so its offset is added.
        m_region = ilTile(bounds.x + x, bounds.y + y, 0, bounds.nx, bounds.ny, 1);
    }
    return image;
}

void TpLassoSelect::getMoveSelectionImage(qo::Reference<ilSmartImage>& image, int& x, int& y)
{
    qoBusyCursor busy;
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    const bool was = view && view->blockRedraw(true);
    // The earlier state is kept and put back, so a block set by a caller survives.
    initSelMaskImg();
    initOrigLayerImg();
    image = getCurrentLayerSelectedImg(x, y);
    if (view)
        view->blockRedraw(was);
}
