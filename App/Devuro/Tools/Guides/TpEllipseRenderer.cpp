#include "TpEllipseRenderer.h"

#include <algorithm>

#include "TpEllipseDefinition.h"
#include "ilVQMemoryImg.h"

qo::Reference<ilVQMemoryImg> TpEllipseRenderer::render()
{
    int w = 0, h = 0;
    m_definition.getEllipseSize(w, h);
    TpGuideOutline::Points points;
    m_definition.getDescriptionPoints(points);
    if (points.empty() || w <= 0 || h <= 0)
        return nullptr;
    qo::Reference<ilVQMemoryImg> image = TpGuideOutline::newPicture(w, h);
    if (!TpGuideOutline::drawPoints(image.get(), points, points, true, true))
        return nullptr;
    if (!m_fastMode) {
        m_outlineImage = TpGuideOutline::newPicture(w, h);
        std::copy_n(image->getData(), size_t(w) * size_t(h) * 4, m_outlineImage->getData());
    }
    return image;
}
