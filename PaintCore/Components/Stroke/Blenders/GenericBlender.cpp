#include "GenericBlender.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "AlphaLock.h"

namespace npc {

namespace {

constexpr uint32_t kOpaqueBlack = 0xFF000000u;

} // namespace

GenericBlender::GenericBlender()
{
    init();
}

GenericBlender::~GenericBlender() = default;

void GenericBlender::init()
{
    m_images.resize(kSlotCount);
    m_images[kOutput].written = true;
    m_defaultInput.fill(kOpaqueBlack);
    m_constantMask.fill(255);
    // Called from the constructor, these are the base's own: the defaults.
    GenericBlender::setOpacity(1.0f);
    GenericBlender::useSIMDBlend(true);
}

void GenericBlender::reset()
{
    Blender::reset();
    m_images.resize(kSlotCount);
    setOpacity(1.0f);
    m_hasInputImage = 0;
    m_hasMaskImage = 0;
    m_defaultInput.fill(kOpaqueBlack);
    m_constantMask.fill(255);
}

void GenericBlender::setOutputLowerBitImage(qo::Reference<ilImage> image, int x, int y)
{
    setImage(kOutputLow, std::move(image), x, y, true);
}

void GenericBlender::setInputImage(qo::Reference<ilImage> image, int x, int y, bool written)
{
    m_hasInputImage = image ? 1 : 0;
    setImage(kInput, std::move(image), x, y, written);
}

void GenericBlender::setInputLowerBitImage(qo::Reference<ilImage> image, int x, int y, bool written)
{
    setImage(kInputLow, std::move(image), x, y, written);
}

void GenericBlender::setMaskImage(qo::Reference<ilImage> image, int x, int y, bool written)
{
    m_hasMaskImage = image ? 1 : 0;
    setImage(kMask, std::move(image), x, y, written);
}

void GenericBlender::setOpacity(float opacity)
{
    // Opacity comes from documents: a NaN must not reach the conversion.
    if (std::isnan(opacity))
        opacity = 0.0f;
    opacity = opacity < 0.0f ? 0.0f : opacity > 1.0f ? 1.0f : opacity;
    setRealValue(0, opacity);
    m_opacity16 = static_cast<int32_t>(opacity * 65535.0f);
}

void GenericBlender::useSIMDBlend(bool)
{
    installKernels(defaultKernels());
}

void GenericBlender::setDefaultInputColor(unsigned int word)
{
    m_defaultInput.fill(word);
}

void GenericBlender::installKernels(const BlendKernelSet& k)
{
    m_blend_8 = k.blend_8;
    m_blend_8_m = k.blend_8_m;
    m_blend_16 = k.blend_16;
    m_blend_16_m = k.blend_16_m;
    m_blend_chunk_8 = k.blend_chunk_8;
    m_blend_chunk_8_m = k.blend_chunk_8_m;
    m_blend_chunk_16 = k.blend_chunk_16;
    m_blend_chunk_16_m = k.blend_chunk_16_m;
}

BlendKernelSet GenericBlender::kernels() const
{
    return {m_blend_8,       m_blend_8_m,       m_blend_16,       m_blend_16_m,
            m_blend_chunk_8, m_blend_chunk_8_m, m_blend_chunk_16, m_blend_chunk_16_m};
}

void GenericBlender::blend_8_default(GenericBlender*, unsigned int*, unsigned int*, unsigned long) {}

void GenericBlender::blend_8_m_default(GenericBlender*, unsigned int*, unsigned int*, unsigned char*, unsigned long) {}

void GenericBlender::blend_16_default(GenericBlender* b, unsigned int* out, unsigned int*, unsigned int* in,
                                      unsigned int*, unsigned long count)
{
    b->m_blend_8(b, out, in, count);
}

void GenericBlender::blend_16_m_default(GenericBlender* b, unsigned int* out, unsigned int*, unsigned int* in,
                                        unsigned int*, unsigned char* mask, unsigned long count)
{
    b->m_blend_8_m(b, out, in, mask, count);
}

void GenericBlender::blend_chunk_8_default(GenericBlender* b, unsigned int* out, unsigned int* in,
                                           unsigned long count)
{
    b->m_blend_8(b, out, in, count);
}

void GenericBlender::blend_chunk_8_m_default(GenericBlender* b, unsigned int* out, unsigned int* in,
                                             unsigned char* mask, unsigned long count)
{
    b->m_blend_8_m(b, out, in, mask, count);
}

void GenericBlender::blend_chunk_16_default(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                            unsigned int* in, unsigned int* inLow, unsigned long count)
{
    b->m_blend_16(b, out, outLow, in, inLow, count);
}

void GenericBlender::blend_chunk_16_m_default(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                              unsigned int* in, unsigned int* inLow, unsigned char* mask,
                                              unsigned long count)
{
    b->m_blend_16_m(b, out, outLow, in, inLow, mask, count);
}

const BlendKernelSet& GenericBlender::defaultKernels()
{
    static const BlendKernelSet set = {blend_8_default,       blend_8_m_default,       blend_16_default,
                                       blend_16_m_default,    blend_chunk_8_default,   blend_chunk_8_m_default,
                                       blend_chunk_16_default, blend_chunk_16_m_default};
    return set;
}

void GenericBlender::blend_piece(int piece)
{
    const BlendPiece& p = getPiece(piece);
    const unsigned long width = static_cast<unsigned long>(p.width);
    const unsigned long height = static_cast<unsigned long>(p.height);

    unsigned int* out = reinterpret_cast<unsigned int*>(getBuffer(piece, kOutput));
    uint64_t outStride = getStride(piece, kOutput);
    unsigned int* outLow = reinterpret_cast<unsigned int*>(getBuffer(piece, kOutputLow));
    uint64_t outLowStride = getStride(piece, kOutputLow);
    unsigned int* in = reinterpret_cast<unsigned int*>(getBuffer(piece, kInput));
    uint64_t inStride = getStride(piece, kInput);
    unsigned int* inLow = reinterpret_cast<unsigned int*>(getBuffer(piece, kInputLow));
    uint64_t inLowStride = getStride(piece, kInputLow);
    unsigned char* mask = getBuffer(piece, kMask);
    uint64_t maskStride = getStride(piece, kMask);

    // Pixels that are absent (a page without valid data) are not blended:
    // the kernels would step through them.
    if (!out || (m_hasInputImage && !in) || (m_hasMaskImage && !mask))
        return;
    if (!m_hasInputImage) {
        in = m_defaultInput.data();
        inStride = 0;
        inLow = nullptr;
        inLowStride = 0;
    }
    if (!m_hasMaskImage) {
        mask = m_opacity16 != 65535 ? m_constantMask.data() : nullptr;
        maskStride = 0;
    }
    if (m_skipWhenIneffective && (m_opacity16 == 0 || (!m_hasInputImage && m_defaultInput[0] == 0)))
        return;

    // Rows of pages as wide as the piece are one long row; a constant input
    // or mask does not step, so it never stands in the way.
    unsigned long rowLength = width, rows = height;
    const bool merge = outStride == width && (!m_hasInputImage || inStride == width) &&
                       (!outLow || (outLowStride == width && (!inLow || inLowStride == width))) &&
                       (!m_hasMaskImage || maskStride == width);
    if (merge) {
        rowLength = width * height;
        rows = 1;
    }

    std::vector<uint8_t> saved, savedLow;
    if (m_alphaLock) {
        saved.resize(rowLength);
        if (outLow)
            savedLow.resize(rowLength);
    }
    for (unsigned long r = 0; r < rows; ++r) {
        blendRow(out, outLow, in, inLow, mask, rowLength, saved.empty() ? nullptr : saved.data(),
                 savedLow.empty() ? nullptr : savedLow.data());
        out += outStride;
        if (outLow)
            outLow += outLowStride;
        if (m_hasInputImage) {
            in += inStride;
            if (inLow)
                inLow += inLowStride;
        }
        if (m_hasMaskImage)
            mask += maskStride;
    }
}

void GenericBlender::blendRow(unsigned int* out, unsigned int* outLow, unsigned int* in, unsigned int* inLow,
                              unsigned char* mask, unsigned long width, uint8_t* saved, uint8_t* savedLow)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(out);
    const unsigned long head = ((16 - (address & 15)) & 15) / 4;
    unsigned long middle = 0, tail = 0;
    if (head < width) {
        tail = (address / 4 + width) % 4;
        middle = width - head - tail;
    }
    const unsigned long lengths[3] = {head < width ? head : width, middle, tail};
    for (int segment = 0; segment < 3; ++segment) {
        const unsigned long n = lengths[segment];
        if (n == 0)
            continue;
        blendSegment(segment == 1, out, outLow, in, inLow, mask, n, saved, savedLow);
        out += n;
        if (outLow)
            outLow += n;
        if (m_hasInputImage) {
            in += n;
            if (inLow)
                inLow += n;
        }
        if (m_hasMaskImage)
            mask += n;
        if (saved)
            saved += n;
        if (savedLow)
            savedLow += n;
    }
}

void GenericBlender::blendSegment(bool chunk, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                  unsigned int* inLow, unsigned char* mask, unsigned long count, uint8_t* saved,
                                  uint8_t* savedLow)
{
    const AlphaLockKernels& alpha = alphaLockKernels();
    if (saved) {
        if (chunk)
            alpha.extractAlphaChunk(out, saved, count);
        else
            alpha.extractAlpha(out, saved, count);
        if (outLow)
            alpha.extractAlpha(outLow, savedLow, count);
    }

    if (outLow) {
        if (mask)
            (chunk ? m_blend_chunk_16_m : m_blend_16_m)(this, out, outLow, in, inLow, mask, count);
        else
            (chunk ? m_blend_chunk_16 : m_blend_16)(this, out, outLow, in, inLow, count);
    } else if (mask) {
        (chunk ? m_blend_chunk_8_m : m_blend_8_m)(this, out, in, mask, count);
    } else {
        (chunk ? m_blend_chunk_8 : m_blend_8)(this, out, in, count);
    }

    if (saved) {
        if (outLow)
            replaceAlpha_16(out, outLow, saved, savedLow, count);
        else if (chunk)
            alpha.replaceAlphaChunk(out, saved, count);
        else
            alpha.replaceAlpha(out, saved, count);
    }
}

} // namespace npc
