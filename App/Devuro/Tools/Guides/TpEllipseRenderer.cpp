/*
 * Renders the ellipse guide from its definition: the outline first, then, outside fast mode, the
 * decorative picture fitted behind it. render() also updates the picture size stored in the
 * definition, so a caller must recompute the ellipse offset afterwards. The decorative picture is
 * loaded once and transformed afresh for each full render.
 */
#include "TpEllipseRenderer.h"

#include <cmath>
#include <vector>

#include "TpEllipseDefinition.h"
#include "ilTile.h"
#include "ilVQMemoryImg.h"
#include "qoResourceManager.h"

void TpEllipseRenderer::reloadEllipseImage()
{
    m_sourceImage = nullptr;
    // Marks the attempt rather than its success, so a missing picture is not looked up on each
    // full render.
    m_sourceLoaded = true;
    if (qoResourceManager* resources = qoResourceManager::makeMeTheOne())
        m_sourceImage = resources->loadImage(qoString::IString(m_definition.getEllipseImageName(), qoString::UTF8), false);
}

void TpEllipseRenderer::transformEllipseImage()
{
    if (!m_sourceLoaded)
        reloadEllipseImage();
    const TpEllipseDefinition::Point& c = m_definition.getCenter();
    // Each axis has its own scale: semi-axes 300 and 100 give 600 / 1300 and 200 / 1300, about
    // 0.46 and 0.15.
    const float sx = std::fabs(c.x - m_definition.getLeftPoint().x) * 2 / kPictureSpan;
    const float sy = std::fabs(c.y - m_definition.getBottomPoint().y) * 2 / kPictureSpan;
    m_transformedImage = TpGuideOutline::transformed(m_sourceImage.get(), sx, sy, -m_definition.getRotation());
}

qo::Reference<ilVQMemoryImg> TpEllipseRenderer::render()
{
    int w = 0, h = 0;
    // Must precede getDescriptionPoints(), which centres the outline in the size stored here.
    m_definition.getEllipseSize(w, h);
    TpGuideOutline::Points points;
    m_definition.getDescriptionPoints(points);
    if (points.empty() || w <= 0 || h <= 0)
        return nullptr;
    if (!m_fastMode)
        TpGuideOutline::reserveForTurns(w, h);
    qo::Reference<ilVQMemoryImg> image = TpGuideOutline::newPicture(w, h);
    // The new picture is transparent: only where the strokes went is copied.
    std::vector<ilTile> painted;
    if (!TpGuideOutline::drawPoints(image.get(), points, points, true, true, false, nullptr, &painted))
        return nullptr;
    if (!m_fastMode) {
        // Copied before the decoration is painted in, since strokes show the bare outline.
        m_outlineImage = image->Replicate();
        transformEllipseImage();
        if (m_transformedImage)
            TpGuideOutline::paintBehind(image.get(), m_transformedImage.get(), (w - m_transformedImage->getWidth()) / 2,
                                        (h - m_transformedImage->getHeight()) / 2);
    }
    return image;
}
