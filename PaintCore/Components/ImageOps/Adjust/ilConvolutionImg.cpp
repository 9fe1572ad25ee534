/*
 * Filters a flat 8-bit image of one or four channels by a kernel. Convolve chooses the stacked-box
 * blur, the fixed-point convolution or the one by plain weights, and runs it from the image's
 * pixels into a new buffer. That buffer then becomes the image's own memory, or is copied back
 * when the memory is the caller's; in the first case, pointers to the pixels taken before the call
 * no longer hold.
 */
#include "ilConvolutionImg.h"

#include <cstring>

#include "ConvolveImage.h"
#include "FastBlur.h"
#include "ilPage.h"
#include "qoMemAllocator.h"

ilConvolutionImg::ilConvolutionImg(const ilSize& size, ilType type, ilOrder order) : ilVQMemoryImg(size, type, order)
{
}

const char* ilConvolutionImg::getDefaultDescription() const
{
    return "Convolution Image";
}

const ilClassList* ilConvolutionImg::getClassId() const
{
    return &classList;
}

void ilConvolutionImg::Convolve(const ConvolutionKernel& kernel)
{
    if (resetCheck() != ilOKAY || m_type != ilUChar || (m_size.c != 4 && m_size.c != 1))
        return;
    uint8_t* pixels = getData();
    const int width = m_size.x, height = m_size.y, n = kernel.size();
    if (!pixels || width <= 0 || height <= 0 || n < 1)
        return;
    const bool four = m_size.c == 4;
    const size_t bytes = size_t(width) * size_t(height) * size_t(m_size.c);
    // The filters read neighbours whose results may already be written, so they need a separate
    // output. If it cannot be had, the image stays unchanged.
    uint8_t* result = static_cast<uint8_t*>(qoMemAllocator::alloc(bytes));
    if (!result)
        return;

    const unsigned w = unsigned(width), h = unsigned(height);
    if (kernel.amount() == -1) {
        if (four)
            FastBlurImage4(reinterpret_cast<unsigned*>(result), reinterpret_cast<const unsigned*>(pixels), n, width,
                           height, 0);
        else
            FastBlurImage1(result, pixels, n, width, height, 0);
    } else if (n > 2 && (n & 1) && kernel.fixedWeights()) {
        if (four)
            ConvolveImage4_(reinterpret_cast<unsigned*>(result), reinterpret_cast<const unsigned*>(pixels),
                            kernel.fixedWeights(), n, w, h);
        else
            ConvolveImage1_(result, pixels, kernel.fixedWeights(), n, w, h);
    } else if (kernel.weights()) {
        if (four)
            ConvolveImage4(reinterpret_cast<unsigned*>(result), reinterpret_cast<const unsigned*>(pixels),
                           kernel.weights(), n, w, h);
        else
            ConvolveImage1(result, pixels, kernel.weights(), n, w, h);
    } else {
        // With no weights at all the pixels pass through unchanged, but result must still be
        // filled because it replaces them below.
        std::memcpy(result, pixels, bytes);
    }

    if (m_ownedSize > 0) {
        // The result becomes the image's own block in place of the old one.
        m_page.reset();
        // The block is freed by its recorded size, so m_data and m_ownedSize have to change
        // together.
        qoMemAllocator::free(m_data, size_t(m_ownedSize));
        m_data = result;
        m_ownedSize = int64_t(bytes);
    } else {
        // Memory of the caller's stays the image's memory: the result goes into it.
        std::memcpy(pixels, result, bytes);
        qoMemAllocator::free(result, bytes);
    }
    setAltered(ilAttrContents);
}
