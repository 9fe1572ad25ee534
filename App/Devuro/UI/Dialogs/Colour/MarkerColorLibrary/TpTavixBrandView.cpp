/*
 * Paints a banner picture, loaded at the first drawing and then kept until init() drops it, with a
 * line at the bottom edge.
 */
#include "TpTavixBrandView.h"

#include "TpTabletDrawing.h"

TpTavixBrandView::TpTavixBrandView(int index, int x, int y, int width, int height, const qoString::IString& imageName)
    : TpBrushTablet(index, x, y, width, height, 1, 1, 0, kArrowRightNameLeft), m_imageName(imageName)
{
    setAllowEdit(false);
}

void TpTavixBrandView::render(int, int y, ImageBlender* blender, ilVQMemoryImg* target)
{
    if (!blender || !target)
        return;
    if (!m_image)
        m_image = loadImage(m_imageName, m_viewScale);
    if (!m_image)
        return;
    const int s = m_viewScale;
    // y is the band's top edge and grows upwards, so the picture's lower edge lies one cell height
    // below it.
    tpDrawPicture(*blender, target, 0, (y - m_cellHeight) * s, m_image.get());
    tpFillRow(*blender, target, (y - contentHeight()) * s, PaintColor(110 / 255.0f, 110 / 255.0f, 110 / 255.0f, 1));
}
