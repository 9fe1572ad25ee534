#include "ImagePaintObj.h"

#include <algorithm>

#include "ilVQMemoryImg.h"

namespace {

// Images above this on their shorter side are used only at full size.
constexpr int kLargestReduced = 1024;

qo::Reference<ilImage> scaled(ilImage* image, float xScale, float yScale)
{
    return qo::Reference<ilImage>(ScaleImageBilinear(image, xScale, yScale).get());
}

// Appends the copies squished vertically to 0.7071 and 0.5 of image, that
// pair repeated times times.
void appendSquished(qo::vector<qo::Reference<ilImage>>& list, ilImage* image, int times)
{
    if (times <= 0)
        return;
    const qo::Reference<ilImage> tall = scaled(image, 1.0f, 0.7071f);
    const qo::Reference<ilImage> flat = scaled(image, 1.0f, 0.5f);
    for (int i = 0; i < times; ++i) {
        if (tall)
            list.append(tall);
        if (flat)
            list.append(flat);
    }
}

} // namespace

ImagePaintObj::ImagePaintObj(ilImage* image, bool reduced)
{
    if (reduced) {
        set_image(image);
        return;
    }
    if (image)
        m_images.append(qo::Reference<ilImage>(image));
    notify();
}

qo::Reference<ilImage> ImagePaintObj::image(int w, int h) const
{
    if (m_images.empty())
        return nullptr;
    if (w == 0 && h == 0)
        return m_images[0];
    for (int i = m_images.size() - 1; i >= 0; --i)
        if (m_images[i]->getWidth() >= w && m_images[i]->getHeight() >= h)
            return m_images[i];
    return m_images[0];
}

void ImagePaintObj::set_image(ilImage* image)
{
    if ((!m_images.empty() && m_images[0].get() == image) || (!image && m_images.empty()))
        return;
    // The image may be held only by the list that is about to be cleared.
    const qo::Reference<ilImage> keep(image);
    m_images.clear();
    if (!image)
        return;

    const int w = image->getWidth(), h = image->getHeight();
    int shorter = std::min(w, h);
    if (shorter > kLargestReduced || std::max(w, h) < 2) {
        m_images.append(keep);
        notify();
        return;
    }
    // Levels of halving until the shorter side is at most 3 pixels.
    int levels = 0;
    do {
        shorter >>= 1;
        ++levels;
    } while (shorter > 3);

    qo::Reference<ilImage> level = keep;
    for (int j = 0; j < levels && level; ++j) {
        const int rest = levels - j;
        m_images.append(level);
        appendSquished(m_images, level.get(), rest - 1);
        const qo::Reference<ilImage> diagonal = scaled(level.get(), 0.7071f, 0.7071f);
        if (diagonal) {
            m_images.append(diagonal);
            appendSquished(m_images, diagonal.get(), rest - 1);
        }
        if (j + 1 < levels)
            level = scaled(level.get(), 0.5f, 0.5f);
    }
    notify();
}

void ImagePaintObj::set_singleImage(ilImage* image)
{
    const qo::Reference<ilImage> keep(image);
    m_images.clear();
    if (!image)
        return;
    m_images.append(keep);
    notify();
}
