/*
 * Draws the gradient's line into a picture as large as the view and shows that picture as an
 * overlay of the viewer. New points or a new highlight are merely stored until update() renders
 * them. The first update with a viewer adds the overlay, and later ones swap its image. Hit
 * testing uses the stored points alone and works without a picture.
 */
#include "TpGradientFillColorBar.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "BrushPreset.h"
#include "PolygonClipper.h"
#include "TpFillLinePicture.h"
#include "TpFillManipulator.h"
#include "TpGuideOutline.h"
#include "TpLSVBase.h"
#include "TpRazereVivaController.h"

namespace {

// How far from the line a press still takes the bar.
constexpr float kHitDistance = 10.0f;

} // namespace

TpGradientFillColorBar::~TpGradientFillColorBar()
{
    // The overlay is held by the viewer, so it has to be taken off there. With no viewer there is
    // nothing to remove it from.
    if (m_overlay)
        if (TpLSVBase* v = TpFillManipulator::viewer())
            v->removeManipOverlay(m_overlay, true, true);
}

void TpGradientFillColorBar::setPoints(float startX, float startY, float endX, float endY)
{
    m_start[0] = startX, m_start[1] = startY;
    m_end[0] = endX, m_end[1] = endY;
}

void TpGradientFillColorBar::render()
{
    TpRazereVivaController* view = TpRazereVivaController::currentRazereVivaController();
    if (!view)
        return;
    int x = 0, y = 0, w = 0, h = 0;
    view->getClientRectangle(x, y, w, h);
    if (w <= 0 || h <= 0)
        return;
    // A picture of the right size is reused, but its four bytes per pixel are zeroed first, or the
    // previous line would stay visible.
    if (!m_image || m_image->getWidth() != w || m_image->getHeight() != h)
        m_image = TpGuideOutline::newPicture(w, h);
    else
        std::fill_n(static_cast<unsigned char*>(m_image->getData()), size_t(w) * size_t(h) * 4, 0);
    // The segment within the picture: a clipped degenerate polygon keeps
    // the part of the line inside.
    using Point = TpFillLinePicture::Point;
    const PCore::PolygonClipper clipper(0, 0, float(w), float(h));
    PCore::PolygonClipper::Polygon clipped;
    clipper.Clip({Point(m_start[0], m_start[1]), Point(m_end[0], m_end[1])}, clipped);
    // Fewer than two points means that no part of the line lies in the view, and the picture stays
    // blank.
    if (clipped.size() < 2)
        return;
    const qo::vector<TpFillLinePicture::Pass> passes =
        m_highlight == kNormal
            ? TpFillLinePicture::dottedLine()
            : qo::vector<TpFillLinePicture::Pass>{{&BrushPreset::s_PEN_SMALL(), PaintColor(0.4f, 0.6f, 0.6f, 1), 0}};
    TpFillLinePicture::draw(m_image.get(), clipped.front(), clipped.back(), passes);
}

void TpGradientFillColorBar::update(bool redraw)
{
    render();
    TpLSVBase* v = TpFillManipulator::viewer();
    if (!v || !m_image)
        return;
    if (m_overlay) {
        // The box spans both ends plus a margin that grows with the resolution factor. With factor
        // 1 and ends (100,50) and (200,80) it runs from (79,29) to (242,122), a tile of 163 by 93.
        const int k = TpGuideOutline::resolutionFactor();
        const int x0 = int(std::lround(std::min(m_start[0], m_end[0]) - 21.0f * k));
        const int y0 = int(std::lround(std::min(m_start[1], m_end[1]) - 21.0f * k));
        const int x1 = int(std::lround(std::max(m_start[0], m_end[0]) + 42.0f * k));
        const int y1 = int(std::lround(std::max(m_start[1], m_end[1]) + 42.0f * k));
        v->swapManipOverlayImages(m_overlay, m_image.get(), false);
        v->setManipOverlayOverrideBounds(m_overlay, ilTile(x0, y0, 0, x1 - x0, y1 - y0, 1), redraw);
    } else {
        // The handle is kept, so the next update swaps the image instead of adding a second
        // overlay.
        m_overlay = v->addManipOverlay(m_image.get(), TpLSVBase::Offset(0, 0), redraw, 1.0f, true);
    }
}

bool TpGradientFillColorBar::hitTest(float x, float y) const
{
    const double dx = double(m_end[0]) - m_start[0], dy = double(m_end[1]) - m_start[1];
    const double length2 = dx * dx + dy * dy;
    // A line of almost no length has no direction, and the divisions below would fail.
    if (length2 <= double(std::numeric_limits<float>::epsilon()))
        return false;
    const double px = double(x) - m_start[0], py = double(y) - m_start[1];
    // The cross product over the length is the distance from the line, and the dot product below
    // gives the place along it. For a line from (0,0) to (100,0), a press at (30,8) has distance 8
    // and t 0.3 and hits, while (100,8) has t 1 and misses.
    const double distance = std::fabs(px * dy - py * dx) / std::sqrt(length2);
    if (distance > kHitDistance)
        return false;
    const double t = (px * dx + py * dy) / length2;
    return t > 0 && t < 1;
}
