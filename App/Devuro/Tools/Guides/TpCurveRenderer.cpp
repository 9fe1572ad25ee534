#include "TpCurveRenderer.h"

#include <algorithm>
#include <cmath>

#include "PaintManager.h"
#include "TpBSplineCurveDefinition.h"
#include "TpGuideOutline.h"
#include "qoResourceManager.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Lays picture under what image already holds, its top-left corner at (x, y):
// each pixel of image gains picture's share that its own coverage leaves
// (premultiplied channels).
void paintBehind(ilVQMemoryImg* image, ilVQMemoryImg* picture, int x, int y)
{
    const int w = image->getWidth(), h = image->getHeight();
    const int pw = picture->getWidth(), ph = picture->getHeight();
    auto* dst = static_cast<unsigned char*>(image->getData());
    const auto* src = static_cast<const unsigned char*>(picture->getData());
    const int x0 = std::max(0, x), y0 = std::max(0, y);
    const int x1 = std::min(w, x + pw), y1 = std::min(h, y + ph);
    for (int row = y0; row < y1; ++row)
        for (int col = x0; col < x1; ++col) {
            unsigned char* d = dst + (size_t(row) * size_t(w) + size_t(col)) * 4;
            const unsigned char* s = src + (size_t(row - y) * size_t(pw) + size_t(col - x)) * 4;
            const int left = 255 - d[3];
            for (int c = 0; c < 4; ++c)
                d[c] = (unsigned char)(d[c] + (s[c] * left + 127) / 255);
        }
}

} // namespace

void TpCurveRenderer::reloadCurveImage()
{
    m_sourceImage = nullptr;
    m_sourceLoaded = true;
    if (qoResourceManager* resources = qoResourceManager::makeMeTheOne())
        m_sourceImage = resources->loadImage(m_definition.getCurveImageName(), false);
}

void TpCurveRenderer::transformCurveImage()
{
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
    const int w = source->getWidth(), h = source->getHeight();
    source->SetScaleAndRotation(s, s, degrees, float(w) * 0.5f, float(h) * 0.5f);
    int tw = 0, th = 0, ox = 0, oy = 0;
    source->getTargetSizeAndOffset(0, 0, w, h, tw, th, ox, oy);
    if (tw > 0 && th > 0 && PaintCore.isValidSize(tw, th)) {
        qo::Reference<ilVQMemoryImg> image = TpGuideOutline::newPicture(tw, th);
        if (image->getData() &&
            source->getScaleTile(0, 0, float(w), float(h), image->getData(), tw, th) == ilOKAY)
            m_transformedImage = image;
    }
    source->SetScaleAndRotation(1, 1, 0, 0, 0);
}

qo::Reference<ilVQMemoryImg> TpCurveRenderer::render()
{
    TpGuideOutline::Points points;
    m_definition.getDescriptionPoints(points, 0, m_fastMode);
    if (points.empty())
        return nullptr;
    float mx = 0, my = 0;
    for (const TpGuideOutline::Point& p : points) {
        mx = std::max(mx, std::fabs(p.x));
        my = std::max(my, std::fabs(p.y));
    }
    const int w = int(2 * mx + 0.5f), h = int(2 * my + 0.5f);
    const int pw = w + 2 * kMargin, ph = h + 2 * kMargin;
    if (!PaintCore.isValidSize(pw, ph))
        return nullptr;
    qo::Reference<ilVQMemoryImg> image = TpGuideOutline::newPicture(pw, ph);
    const float dx = float(w / 2 + kMargin), dy = float(h / 2 + kMargin);
    for (TpGuideOutline::Point& p : points)
        p = TpGuideOutline::Point(p.x + dx, p.y + dy);
    if (!TpGuideOutline::drawPoints(image.get(), points, points, true, true, true))
        return nullptr;
    if (!m_fastMode) {
        m_outlineImage = image->Replicate();
        transformCurveImage();
        if (m_transformedImage)
            paintBehind(image.get(), m_transformedImage.get(), (pw - m_transformedImage->getWidth()) / 2,
                        (ph - m_transformedImage->getHeight()) / 2);
    }
    return image;
}
