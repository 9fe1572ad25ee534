#pragma once

#include <array>
#include <cstdint>

#include "Blender.h"

namespace npc {

class GenericBlender;

// Kernels over one stretch of a row: count output words, the input advancing
// by inputStep() words and the mask by maskStep() bytes per pixel, so that a
// constant colour or mask is read from its first element.  Low-order arrays
// hold the low byte of each channel of a 16-bit pixel (main byte x 256 + low
// byte); the input's may be null.  Chunk kernels are called only with an
// output aligned to 16 bytes and a count that is a multiple of 4, and may read
// input and mask four pixels at a time.
using Blend8Kernel = void (*)(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count);
using Blend8MaskedKernel = void (*)(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                    unsigned long count);
using Blend16Kernel = void (*)(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                               unsigned int* inLow, unsigned long count);
using Blend16MaskedKernel = void (*)(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                     unsigned int* inLow, unsigned char* mask, unsigned long count);

// The same as function types, to declare kernels with.
using Blend8Function = void(GenericBlender*, unsigned int*, unsigned int*, unsigned long);
using Blend8MaskedFunction = void(GenericBlender*, unsigned int*, unsigned int*, unsigned char*, unsigned long);
using Blend16MaskedFunction = void(GenericBlender*, unsigned int*, unsigned int*, unsigned int*, unsigned int*,
                                   unsigned char*, unsigned long);

// The eight kernels a blender runs.
struct BlendKernelSet
{
    Blend8Kernel blend_8;
    Blend8MaskedKernel blend_8_m;
    Blend16Kernel blend_16;
    Blend16MaskedKernel blend_16_m;
    Blend8Kernel blend_chunk_8;
    Blend8MaskedKernel blend_chunk_8_m;
    Blend16Kernel blend_chunk_16;
    Blend16MaskedKernel blend_chunk_16_m;
};

// The pixel engine behind every blend mode: composites an input (an image or
// one constant colour) into the output, through an optional mask and at an
// opacity, optionally keeping the output's alpha, with the kernels its mode
// class installs.  Pixels are 32-bit words, red in bits 0-7, green 8-15, blue
// 16-23, alpha 24-31, the colours premultiplied by alpha.
//
// Slots: 0 output, 1 output low-order bits, 2 input, 3 input low-order bits,
// 4 mask (one byte per pixel).  The opacity as a float is real value 0.
class GenericBlender : public Blender
{
public:
    enum Slot : int { kOutput = 0, kOutputLow = 1, kInput = 2, kInputLow = 3, kMask = 4, kSlotCount = 5 };

    GenericBlender();
    ~GenericBlender() override;

    // Back to the output slot only (the image kept), opacity 1, no input or
    // mask, opaque black as the constant colour.  Alpha lock, the skip
    // setting and the kernels stay.
    void reset() override;

    virtual void setOutputLowerBitImage(qo::Reference<ilImage> image, int x, int y);
    virtual void setInputImage(qo::Reference<ilImage> image, int x, int y, bool written);
    virtual void setInputLowerBitImage(qo::Reference<ilImage> image, int x, int y, bool written);
    virtual void setMaskImage(qo::Reference<ilImage> image, int x, int y, bool written);
    // Clamped to [0, 1]; NaN counts as 0.
    virtual void setOpacity(float opacity);
    // The base installs the eight default kernels; a mode class then its
    // portable kernels and, when use is true and the processor has SSE2,
    // its vector kernels.
    virtual void useSIMDBlend(bool use);

    float getOpacity() const { return getRealValue(0); }
    void useAlphaLock(bool on) { m_alphaLock = on; }
    bool alphaLock() const { return m_alphaLock; }
    // The input colour where no input image is set.
    void setDefaultInputColor(unsigned int word);
    bool skipsWhenIneffective() const { return m_skipWhenIneffective; }

    // What the kernels read.
    int opacity16() const { return m_opacity16; }
    int inputStep() const { return m_hasInputImage; }
    int maskStep() const { return m_hasMaskImage; }
    // The installed kernels.
    BlendKernelSet kernels() const;

    // The five slots' buffers over one box, as getBuffer and getStride give
    // them for a piece (null and 0 where a slot has none).
    struct Buffers
    {
        std::array<uint8_t*, kSlotCount> data{};
        std::array<uint64_t, kSlotCount> stride{};
    };
    // Blends a box through buffers exactly as a piece is blended, for a
    // caller that locked the pages itself: a brush stamp of a few pixels
    // inside one page costs less than the walk that would find its pieces.
    void blendBuffers(const Buffers& buffers, unsigned long width, unsigned long height);

    // Defaults: the 8-bit ones do nothing, the 16-bit ones blend the main
    // bytes through the 8-bit kernel and leave the low-order arrays alone,
    // the chunk ones call the per-pixel kernel of their kind.
    static void blend_8_default(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count);
    static void blend_8_m_default(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                  unsigned long count);
    static void blend_16_default(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                 unsigned int* inLow, unsigned long count);
    static void blend_16_m_default(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                   unsigned int* inLow, unsigned char* mask, unsigned long count);
    static void blend_chunk_8_default(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count);
    static void blend_chunk_8_m_default(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                        unsigned long count);
    static void blend_chunk_16_default(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                       unsigned int* inLow, unsigned long count);
    static void blend_chunk_16_m_default(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                         unsigned int* in, unsigned int* inLow, unsigned char* mask,
                                         unsigned long count);
    static const BlendKernelSet& defaultKernels();

    // Alpha lock: the blended words get their saved alpha back, the colours
    // scaled with it.  Nothing happens without a saved array.  replaceAlpha
    // takes the vector form where the processor has SSE2; the chunk forms
    // want words aligned to 16 bytes and a count that is a multiple of 4.
    static void replaceAlpha(unsigned int* words, const unsigned char* saved, unsigned long count);
    static void replaceAlpha_sse2(unsigned int* words, const unsigned char* saved, unsigned long count);
    static void replaceAlpha_chunk_sse2(unsigned int* words, const unsigned char* saved, unsigned long count);
    static void extractAlpha_chunk_sse2(const unsigned int* words, unsigned char* saved, unsigned long count);
    // The same over 16-bit pixels split into main and low-order words.
    static void replaceAlpha_16(unsigned int* main, unsigned int* low, const unsigned char* savedMain,
                                const unsigned char* savedLow, unsigned long count);

protected:
    // Final: blendBuffers must blend exactly what a piece would.
    void blend_piece(int piece) final;
    // Five slots, the constant colour and mask filled, opacity 1 and the
    // default kernels.
    void init();
    void installKernels(const BlendKernelSet& kernels);

    Blend8Kernel m_blend_8;
    Blend8MaskedKernel m_blend_8_m;
    Blend16Kernel m_blend_16;
    Blend16MaskedKernel m_blend_16_m;
    Blend8Kernel m_blend_chunk_8;
    Blend8MaskedKernel m_blend_chunk_8_m;
    Blend16Kernel m_blend_chunk_16;
    Blend16MaskedKernel m_blend_chunk_16_m;
    int32_t m_opacity16 = 65535;
    // Eight entries, so that the chunk kernels load them like image data.
    alignas(16) std::array<uint32_t, 8> m_defaultInput;
    alignas(16) std::array<uint8_t, 8> m_constantMask;
    int32_t m_hasInputImage = 0;
    int32_t m_hasMaskImage = 0;
    bool m_skipWhenIneffective = true;
    bool m_alphaLock = false;

private:
    // Boxes of short rows without an input image (a small stamp in the brush
    // colour) that blendBuffers blends as one run of gathered pixels, their
    // low-order bits too where the output has them.
    static constexpr unsigned long kShortRow = 16, kGatheredPixels = 256;
    void blendGathered(unsigned int* out, uint64_t outStride, unsigned int* outLow, uint64_t outLowStride,
                       unsigned int* in, unsigned char* mask, uint64_t maskStride, unsigned long width,
                       unsigned long height);

    // One stretch of a row (each row is cut at 16-byte boundaries of the
    // output into head, middle and tail) under alpha lock when it is on.
    void blendSegment(bool chunk, unsigned int* out, unsigned int* outLow, unsigned int* in, unsigned int* inLow,
                      unsigned char* mask, unsigned long count, uint8_t* savedAlpha, uint8_t* savedLowAlpha);
};

} // namespace npc
