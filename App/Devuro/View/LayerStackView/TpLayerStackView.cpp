/*
 * Stores the interface images of a viewer and passes them on when another document's viewer takes
 * over. Only the free overlay image asks for redraws; the puck and pad setters just replace what
 * is held.
 */
#include "TpLayerStackView.h"

namespace {

ilTile areaOf(ilVQMemoryImg* image, const TpLSVBase::Offset& position)
{
    if (!image)
        return ilTile(position.x, position.y, 0, 0, 0, 0);
    ilTile tile = image->getBounds();
    tile.x += position.x;
    tile.y += position.y;
    return tile;
}

} // namespace

void TpLayerStackView::setUIOverlay(ilVQMemoryImg* image, const Offset& position)
{
    // The old area must be worked out before the image and position are replaced below.
    invalidateTile(areaOf(m_uiOverlay.get(), m_uiOverlayPosition), false);
    m_uiOverlayPosition = position;
    m_uiOverlay = image;
    invalidateTile(areaOf(m_uiOverlay.get(), m_uiOverlayPosition), true);
}

void TpLayerStackView::handOverControlsTo(TpLayerStackView& viewer)
{
    // Moving the members onto themselves is avoided, and the free overlay would otherwise be
    // cleared.
    if (&viewer == this)
        return;
    moveManipOverlaysTo(viewer);
    // Goes through the setter so that the receiver redraws both its former overlay's area and the
    // new one.
    viewer.setUIOverlay(m_uiOverlay.get(), m_uiOverlayPosition);
    // Cleared directly, so this viewer asks for no redraw of its own.
    m_uiOverlay = nullptr;
    viewer.m_puck = std::move(m_puck);
    viewer.m_puckOutline = std::move(m_puckOutline);
    viewer.m_puckPosition = m_puckPosition;
    viewer.m_brushResizePad = std::move(m_brushResizePad);
    viewer.m_colorPad = std::move(m_colorPad);
}

void TpLayerStackView::SetPuckImg(ilVQMemoryImg* image)
{
    m_puck = image;
}

void TpLayerStackView::SetPuckOutlineImg(ilVQMemoryImg* image)
{
    m_puckOutline = image;
}

void TpLayerStackView::SetBrushResizePadImage(ilVQMemoryImg* image)
{
    m_brushResizePad = image;
}

void TpLayerStackView::SetColorPadImage(ilVQMemoryImg* image)
{
    m_colorPad = image;
}

void TpLayerStackView::SetPuckPosition(int x, int y)
{
    m_puckPosition = Offset(x, y);
}

void TpLayerStackView::blockRedraw(bool block)
{
    m_redrawBlocked = block;
}

bool TpLayerStackView::isRedrawBlocked() const
{
    return m_redrawBlocked;
}
