/*
 * Draws the French-curve guide into a new picture on each render and, outside fast mode, lays the
 * template's own picture behind the outline. render() takes the outline from the definition, sizes
 * a picture symmetric about the template's origin and has the outline drawn into it. The bare
 * outline is copied before the template picture goes in, so those two steps must stay in that
 * order. The template picture is loaded on first need and then kept until reloadCurveImage() runs
 * again.
 */
#include "TpCurveRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "PaintManager.h"
#include "TpBSplineCurveDefinition.h"
#include "TpGuideOutline.h"
#include "ilTile.h"
#include "qoResourceManager.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

} // namespace

void TpCurveRenderer::reloadCurveImage()
{
    m_sourceImage = nullptr;
    // Set before the load is tried, so a missing picture is looked up once and not again on each
    // render.
    m_sourceLoaded = true;
    if (qoResourceManager* resources = qoResourceManager::makeMeTheOne())
        m_sourceImage = resources->loadImage(m_definition.getCurveImageName(), false);
}

void TpCurveRenderer::transformCurveImage()
{
    // Cleared first, so that each early return below leaves render() no picture from an earlier
    // scale or turn to paint.
    m_transformedImage = nullptr;
    if (!m_sourceLoaded)
        reloadCurveImage();
    if (!m_sourceImage || !m_sourceImage->getData() || m_sourceImage->getNumChans() != 4 ||
        m_definition.getDefaultScale() <= 0)
        return;
    const float s = m_definition.getScale() / m_definition.getDefaultScale();
    const float degrees = float(m_definition.getRotate() * 180 / kPi);
    qo::Reference<ilVQMemoryImg> source = m_sourceImage;
    // The loaded picture itself is never flipped.
    if (m_definition.mirrored()) {
        source = m_sourceImage->Replicate();
        if (!source)
            return;
        source->HorizontalFlip();
    }
    m_transformedImage = TpGuideOutline::transformed(source.get(), s, s, degrees);
}

qo::Reference<ilVQMemoryImg> TpCurveRenderer::render()
{
    TpGuideOutline::Points points;
    m_definition.getDescriptionPoints(points, 0, m_fastMode);
    if (points.empty())
        return nullptr;
    // The half-extents are measured from the origin, not between the outline's ends: x from -120
    // to 200 gives mx 200, w 400, pw 456 and a shift dx of 228, the middle of the picture.
    float mx = 0, my = 0;
    for (const TpGuideOutline::Point& p : points) {
        mx = std::max(mx, std::fabs(p.x));
        my = std::max(my, std::fabs(p.y));
    }
    const int w = int(2 * mx + 0.5f), h = int(2 * my + 0.5f);
    const int pw = w + 2 * kMargin, ph = h + 2 * kMargin;
    if (!PaintCore.isValidSize(pw, ph))
        return nullptr;
    if (!m_fastMode)
        TpGuideOutline::reserveForTurns(pw, ph);
    qo::Reference<ilVQMemoryImg> image = TpGuideOutline::newPicture(pw, ph);
    const float dx = float(w / 2 + kMargin), dy = float(h / 2 + kMargin);
    for (TpGuideOutline::Point& p : points)
        p = TpGuideOutline::Point(p.x + dx, p.y + dy);
    // The new picture is transparent: only where the strokes went is copied.
    std::vector<ilTile> painted;
    if (!TpGuideOutline::drawPoints(image.get(), points, points, true, true, true, nullptr, &painted))
        return nullptr;
    if (!m_fastMode) {
        m_outlineImage = image->Replicate();
        transformCurveImage();
        if (m_transformedImage)
            TpGuideOutline::paintBehind(image.get(), m_transformedImage.get(), (pw - m_transformedImage->getWidth()) / 2,
                        (ph - m_transformedImage->getHeight()) / 2);
    }
    return image;
}
