/*
 * Builds the rectangle outline from pen points and takes the pixels inside it from the current
 * layer. The first point becomes the fixed corner and later points move the opposite one, while
 * the integer region follows along for the copy in getCurrentLayerSelectedImg().
 */
#include "TpRectSelect.h"

#include <cmath>

#include "PaintManager.h"
#include "TpCoords.h"
#include "TpRazereVivaController.h"
#include "TpSelectActions.h"
#include "ilPixel.h"

TpRectSelect::~TpRectSelect()
{
    TpSelectToolLink::install(kToolId, nullptr);
}

TpSelectActionBase* TpRectSelect::createAction() { return new TpSelectAction(true); }

void TpRectSelect::AddPoint(float screenX, float screenY)
{
    float x = screenX, y = screenY;
    TpCoords::convertToLayerStackCoords(x, y);
    clipCoords(x, y);
    // The first point fills all four corners, so the outline is complete, though without area,
    // before the pen moves.
    if (m_count == 0) {
        for (int i = 0; i < 4; ++i)
            m_points[i] = {x, y};
        m_count = 4;
        return;
    }
    const float x0 = m_points[0].x, y0 = m_points[0].y;
    m_points[1] = {x, y0};
    m_points[2] = {x, y};
    m_points[3] = {x0, y};
    m_region.x = int(std::fmin(x0, x));
    // Both values are cut to integers separately: corners at 10.8 and 20.2 give x 10 and width 9.
    m_region.nx = int(std::fabs(x - x0));
    m_region.y = int(std::fmin(y0, y));
    m_region.ny = int(std::fabs(y - y0));
    m_originX = float(m_region.x);
    m_originY = float(m_region.y);
}

qo::Reference<ilSmartImage> TpRectSelect::getCurrentLayerSelectedImg()
{
    const qo::Reference<ilSmartImage> image(new ilSmartImage(ilPixel(ilUChar, 4)));
    if (m_region.nx <= 0 || m_region.ny <= 0)
        return image;
    int ox = 0, oy = 0;
    // Subtracting the layer's offset turns canvas coordinates into the layer's own.
    if (ilSmartImage* layer = PaintCore.GetRawLayerImage(ox, oy, PaintCore.GetLayerHandle(-2, -2, true), -2))
        image->copyTile3D(0, 0, 0, m_region.nx, m_region.ny, 1, layer, m_region.x - ox, m_region.y - oy, 0, nullptr,
                          1);
    return image;
}

void TpRectSelect::getMoveSelectionImage(qo::Reference<ilSmartImage>& image, int& x, int& y)
{
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    // The earlier block state is put back at the end, so a block set by the caller survives.
    const bool was = view && view->blockRedraw(true);
    initSelMaskImg();
    initOrigLayerImg();
    image = getCurrentLayerSelectedImg();
    x = m_region.x;
    y = m_region.y;
    if (view)
        view->blockRedraw(was);
}
