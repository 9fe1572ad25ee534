/*
 * Blends an input, either an image or one constant colour, into an output bitmap by walking rows
 * and handing stretches of pixels to eight replaceable kernels. Setters record the slot images,
 * the opacity and whether an input or mask image exists. For each piece, blend_piece gathers the
 * slot buffers and blendBuffers settles the constants, merges rows where it can and picks one of
 * three routes: gathered small stamps, a direct 8-bit walk, or the general walk through
 * blendSegment. Kernels receive the blender itself, so the flags and opacity set beforehand must
 * still hold while a blend runs.
 */
#include "GenericBlender.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "AlphaLock.h"

namespace npc {

namespace {

// Alpha 255 with zero colour channels. The word is not zero, so the test for an ineffective
// constant colour in blendBuffers does not skip it.
constexpr uint32_t kOpaqueBlack = 0xFF000000u;

// Runs segment(chunk, offset, count) over a row of width words at out cut at
// 16-byte boundaries: the head before the first, the aligned middle in whole
// blocks of four (chunk), the tail after the last.
template <class Segment>
inline void eachSegment(const unsigned int* out, unsigned long width, Segment segment)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(out);
    // Pixels are 4-byte words, so the distance to the boundary is divided by 4. With an address
    // ending in 4 and a width of 10, (16 - 4) / 4 gives a head of 3, then the tail is 7 % 4 = 3
    // and the middle 4. The min keeps a row that ends before the boundary entirely in the head.
    const unsigned long head = std::min<unsigned long>(width, ((16 - (address & 15)) & 15) / 4);
    const unsigned long tail = (width - head) % 4, middle = width - head - tail;
    if (head)
        segment(false, 0, head);
    if (middle)
        segment(true, head, middle);
    if (tail)
        segment(false, head + middle, tail);
}

// Copies fewer than 16 elements in pieces of fixed sizes, which compile to
// plain moves where a call to memmove would cost more than the row.
template <class T>
void copyShort(const T* from, unsigned long count, T* to)
{
    // Each piece is copied when its bit is set in count, and both pointers move past it: 13
    // elements go as 8, 4 and 1. Bits from 16 upwards are never tested, so a larger count would be
    // copied only in part.
    const auto piece = [&](unsigned long n) {
        if (count & n) {
            std::memcpy(to, from, n * sizeof(T));
            from += n;
            to += n;
        }
    };
    piece(8);
    piece(4);
    piece(2);
    piece(1);
}

} // namespace

GenericBlender::GenericBlender()
{
    init();
}

GenericBlender::~GenericBlender() = default;

// The kernel pointers have no initialisers in the class, so this must run before anything can
// blend.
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
    // Unqualified, unlike the call in init, so a derived class's override runs here.
    setOpacity(1.0f);
    m_hasInputImage = 0;
    m_hasMaskImage = 0;
    m_defaultInput.fill(kOpaqueBlack);
    m_constantMask.fill(255);
}

void GenericBlender::setOutputLowerBitImage(qo::Reference<ilImage> image, int x, int y)
{
    // Always marked as written, because a 16-bit blend changes the low-order words together with
    // the main ones.
    setImage(kOutputLow, std::move(image), x, y, true);
}

void GenericBlender::setInputImage(qo::Reference<ilImage> image, int x, int y, bool written)
{
    // The flag is taken before the move on the next line, which may leave image empty. It also
    // becomes the input step: 1 walks an image, 0 stays on the constant colour.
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
    // A NaN fails both comparisons and would pass through this clamp unchanged, hence the separate
    // test before it.
    opacity = opacity < 0.0f ? 0.0f : opacity > 1.0f ? 1.0f : opacity;
    setRealValue(0, opacity);
    // The conversion truncates: 0.5 gives 32767. An opacity of 1 gives exactly 65535, the value
    // blendBuffers compares against to do without a mask.
    m_opacity16 = static_cast<int32_t>(opacity * 65535.0f);
}

void GenericBlender::useSIMDBlend(bool)
{
    // The argument has no effect at this level, since the defaults have no vector form.
    installKernels(defaultKernels());
}

void GenericBlender::setDefaultInputColor(unsigned int word)
{
    // All entries get the same word, so a kernel may load four pixels at once and blendBuffers
    // need only look at the first entry.
    m_defaultInput.fill(word);
}

void GenericBlender::installKernels(const BlendKernelSet& k)
{
    // The pointers are copied one by one, so the set passed in need not outlive the call.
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
    // Goes through the installed pointer, not the default function, so a class that supplies only
    // an 8-bit kernel still has its blend applied to 16-bit output.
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
    // With the defaults in place this takes two hops, from here to blend_16_default and on to the
    // installed 8-bit kernel.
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
    // Initialised by position, so the entries must keep the member order of BlendKernelSet. Being
    // static, the set stays valid for callers that hold the reference.
    static const BlendKernelSet set = {blend_8_default,       blend_8_m_default,       blend_16_default,
                                       blend_16_m_default,    blend_chunk_8_default,   blend_chunk_8_m_default,
                                       blend_chunk_16_default, blend_chunk_16_m_default};
    return set;
}

void GenericBlender::blend_piece(int piece)
{
    const BlendPiece& p = getPiece(piece);
    Buffers buffers;
    for (int k = 0; k < kSlotCount; ++k) {
        buffers.data[size_t(k)] = getBuffer(piece, k);
        buffers.stride[size_t(k)] = getStride(piece, k);
    }
    blendBuffers(buffers, static_cast<unsigned long>(p.width), static_cast<unsigned long>(p.height));
}

void GenericBlender::blendBuffers(const Buffers& buffers, unsigned long width, unsigned long height)
{
    // Strides count elements of the pointer they advance: 32-bit words for the four pixel slots,
    // bytes for the mask.
    unsigned int* out = reinterpret_cast<unsigned int*>(buffers.data[kOutput]);
    uint64_t outStride = buffers.stride[kOutput];
    unsigned int* outLow = reinterpret_cast<unsigned int*>(buffers.data[kOutputLow]);
    uint64_t outLowStride = buffers.stride[kOutputLow];
    unsigned int* in = reinterpret_cast<unsigned int*>(buffers.data[kInput]);
    uint64_t inStride = buffers.stride[kInput];
    unsigned int* inLow = reinterpret_cast<unsigned int*>(buffers.data[kInputLow]);
    uint64_t inLowStride = buffers.stride[kInputLow];
    unsigned char* mask = buffers.data[kMask];
    uint64_t maskStride = buffers.stride[kMask];

    // Pixels that are absent (a page without valid data) are not blended:
    // the kernels would step through them.
    if (!out || (m_hasInputImage && !in) || (m_hasMaskImage && !mask))
        return;
    // The constant colour replaces the input with a stride of 0, so every row rereads it.
    // Low-order input is dropped too, even if that slot has a buffer, because it would not belong
    // to this colour.
    if (!m_hasInputImage) {
        in = m_defaultInput.data();
        inStride = 0;
        inLow = nullptr;
        inLowStride = 0;
    }
    if (!m_hasMaskImage) {
        // Below full opacity a constant mask of 255 stands in, which sends the blend to the masked
        // kernels. The unmasked kernels therefore run only at opacity 65535 and need not apply it.
        mask = m_opacity16 != 65535 ? m_constantMask.data() : nullptr;
        maskStride = 0;
    }
    // Nothing is drawn at zero opacity or with an all-zero constant word, unless a mode has turned
    // the skip off because such input still matters to it.
    if (m_skipWhenIneffective && (m_opacity16 == 0 || (!m_hasInputImage && m_defaultInput[0] == 0)))
        return;

    // Rows of pages as wide as the piece are one long row; a constant input
    // or mask does not step, so it never stands in the way.
    unsigned long rowLength = width, rows = height;
    // For example, a 64 by 64 box whose strides are all 64 becomes one row of 4096 pixels, cut
    // into head, middle and tail once instead of 64 times. Low-order input is checked only with
    // low-order output, as it is read only then.
    const bool merge = outStride == width && (!m_hasInputImage || inStride == width) &&
                       (!outLow || (outLowStride == width && (!inLow || inLowStride == width))) &&
                       (!m_hasMaskImage || maskStride == width);
    if (merge) {
        rowLength = width * height;
        rows = 1;
    }

    // Without alpha lock or low-order bits, the common case of a stamp, the
    // kernels are called straight from the row walk.
    const unsigned long inStep = unsigned(m_hasInputImage), maskStep = unsigned(m_hasMaskImage);
    // A 10 by 20 stamp (200 pixels) qualifies, while 15 by 18 (270) exceeds the gathering buffers.
    // Merged boxes have one row and gain nothing from gathering. An input image rules this route
    // out because blendGathered does not collect input pixels.
    if (!m_alphaLock && !m_hasInputImage && m_hasMaskImage && rows > 1 && rowLength < kShortRow &&
        rowLength * rows <= kGatheredPixels) {
        blendGathered(out, outStride, outLow, outLowStride, in, mask, maskStride, rowLength, rows);
        return;
    }
    if (!m_alphaLock && !outLow) {
        for (unsigned long r = 0; r < rows; ++r, out += outStride, in += inStride) {
            if (mask) {
                eachSegment(out, rowLength, [&](bool chunk, unsigned long at, unsigned long n) {
                    (chunk ? m_blend_chunk_8_m : m_blend_8_m)(this, out + at, in + at * inStep, mask + at * maskStep,
                                                              n);
                });
                mask += maskStride;
            } else {
                eachSegment(out, rowLength, [&](bool chunk, unsigned long at, unsigned long n) {
                    (chunk ? m_blend_chunk_8 : m_blend_8)(this, out + at, in + at * inStep, n);
                });
            }
        }
        return;
    }

    // One row of saved alpha, reused for each row and sized after merging, so it covers the long
    // row. An empty vector tells the loop below to pass null, which turns alpha lock off in
    // blendSegment.
    std::vector<uint8_t> saved, savedLow;
    if (m_alphaLock) {
        saved.resize(rowLength);
        if (outLow)
            savedLow.resize(rowLength);
    }
    for (unsigned long r = 0; r < rows; ++r) {
        eachSegment(out, rowLength, [&](bool chunk, unsigned long at, unsigned long n) {
            blendSegment(chunk, out + at, outLow ? outLow + at : nullptr, in + at * inStep,
                         inLow ? inLow + at * inStep : nullptr, mask ? mask + at * maskStep : nullptr, n,
                         saved.empty() ? nullptr : saved.data() + at, savedLow.empty() ? nullptr : savedLow.data() + at);
        });
        out += outStride;
        if (outLow)
            outLow += outLowStride;
        in += inStride;
        if (inLow)
            inLow += inLowStride;
        if (mask)
            mask += maskStride;
    }
}

// Copies the rows into contiguous buffers, blends them there and writes them back. The caller
// guarantees a mask image, a constant input, no alpha lock, and a size within the limits; nothing
// is checked here.
void GenericBlender::blendGathered(unsigned int* out, uint64_t outStride, unsigned int* outLow, uint64_t outLowStride,
                                   unsigned int* in, unsigned char* mask, uint64_t maskStride, unsigned long width,
                                   unsigned long height)
{
    // Every pixel blends alone, so the rows gathered into one aligned run give
    // what the rows give one by one, where the wide kernel would take only the
    // middle of each short row and one-pixel calls its ends.
    static_assert(kShortRow <= 16, "copyShort copies fewer than 16");
    alignas(16) unsigned int pixels[kGatheredPixels];
    alignas(16) unsigned int lowPixels[kGatheredPixels];
    alignas(16) unsigned char coverage[kGatheredPixels];
    for (unsigned long r = 0; r < height; ++r) {
        copyShort(out + r * outStride, width, pixels + r * width);
        if (outLow)
            copyShort(outLow + r * outLowStride, width, lowPixels + r * width);
        copyShort(mask + r * maskStride, width, coverage + r * width);
    }
    // Rounds down to a multiple of 4, as chunk kernels require. A 5 by 7 stamp has 35 pixels: 32
    // go to the chunk kernel and 3 to the per-pixel one.
    const unsigned long count = width * height, wide = count & ~3ul;
    if (outLow) {
        if (wide)
            m_blend_chunk_16_m(this, pixels, lowPixels, in, nullptr, coverage, wide);
        if (count > wide)
            m_blend_16_m(this, pixels + wide, lowPixels + wide, in, nullptr, coverage + wide, count - wide);
    } else {
        if (wide)
            m_blend_chunk_8_m(this, pixels, in, coverage, wide);
        if (count > wide)
            m_blend_8_m(this, pixels + wide, in, coverage + wide, count - wide);
    }
    for (unsigned long r = 0; r < height; ++r) {
        // Only width pixels per row are written back, so output between the rows stays untouched.
        copyShort(pixels + r * width, width, out + r * outStride);
        if (outLow)
            copyShort(lowPixels + r * width, width, outLow + r * outLowStride);
    }
}

void GenericBlender::blendSegment(bool chunk, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                  unsigned int* inLow, unsigned char* mask, unsigned long count, uint8_t* saved,
                                  uint8_t* savedLow)
{
    // Alpha has to be saved before the kernel runs, since the kernel overwrites it in place.
    if (saved) {
        const AlphaLockKernels& alpha = alphaLockKernels();
        if (chunk)
            alpha.extractAlphaChunk(out, saved, count);
        else
            alpha.extractAlpha(out, saved, count);
        // Uses the plain form even for a chunk: segments are cut by the alignment of out, which
        // says nothing about that of outLow.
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

    // A 16-bit alpha is split over both arrays, so main and low words are restored in one call. A
    // main byte of 128 and a low byte of 64 together mean 128 x 256 + 64 = 32832.
    if (saved) {
        const AlphaLockKernels& alpha = alphaLockKernels();
        if (outLow)
            replaceAlpha_16(out, outLow, saved, savedLow, count);
        else if (chunk)
            alpha.replaceAlphaChunk(out, saved, count);
        else
            alpha.replaceAlpha(out, saved, count);
    }
}

} // namespace npc
