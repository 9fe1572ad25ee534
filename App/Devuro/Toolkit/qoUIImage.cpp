/*
 * Keeps a reference to the memory image and asks it for the size on each call.
 */
#include "qoUIImage.h"

namespace qoUI {

Image::Image(ilVQMemoryImg* memImg, float scaleFactor) : m_memImg(memImg), m_scaleFactor(scaleFactor)
{
}

Image::~Image() = default;

int Image::width() const
{
    return m_memImg ? m_memImg->getWidth() : 0;
}

int Image::height() const
{
    return m_memImg ? m_memImg->getHeight() : 0;
}

} // namespace qoUI
