// The blend dispatch of the software painter: for each piece of a page walk,
// mask blend, marker, a fast path for a common factor pair and pair of
// formats, the layer blend mode, or the general kernel of the formats.

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "BlendDither.h"
#include "BlendRows.h"
#include "ColourSourceBlendPixel.h"
#include "MaskMixRows.h"
#include "PixelFill.h"
#include "PixelLerp.h"
#include "ScaleAndOffset.h"
#include "SoftPaintOps.h"
#include "ilVQMemoryImg.h"

namespace {

// A write mask holds eight bits per channel, and this value lets every bit of a pixel word
// through. Comparing a mask with it is how the dispatch decides whether a fast path may run.
constexpr unsigned int kAllChannels = 0xFFFFFFFFu;

template <class T>
T* rowAt(T* base, int stride, int x, int y)
{
    // Strides count elements of T, not bytes, so a word page and a byte page of equal width share
    // one stride. The row product is formed in 64 bits because a tall, wide page could overflow an
    // int.
    return base + int64_t(y) * stride + x;
}

// The source row of a rectangle piece: a stride of 0 is one element for all.
template <class T>
const T* sourceRow(const T* src, int srcStride, int srcX, int srcY, int j)
{
    // With a stride of 0 the offsets srcX, srcY and j are ignored, so the caller must keep reading
    // element 0 instead of stepping along the row.
    return srcStride ? src + int64_t(srcY + j) * srcStride + srcX : src;
}

// Each channel (c * w) >> 8.
inline uint32_t scaleWord(uint32_t p, uint32_t w)
{
    // A weight of 256 is the exact identity, while 255 is not: (255 * 255) >> 8 is 254. Callers
    // therefore add 1 to an 8-bit weight or treat 255 as a case of its own.
    return ColourSourceBlendPixel::scale(p, w);
}

} // namespace

// Rectangle form. The tests run from the most restrictive state to the most common: mask blend,
// partial write mask, marker, then factor pairs by format. A path that has handled the piece
// returns at once; a break or a false result reaches the general kernel at the bottom, so a helper
// may report false only while the target is still untouched.
void SoftPaintOps::blend_it_switch_(int x, int y, int w, int h, void* dst, int dstStride, int dstChannels,
                                    unsigned int channelMask, const void* src, int srcStride, int srcChannels,
                                    int srcX, int srcY, const unsigned char* alpha, int alphaStride, int alphaX,
                                    int alphaY, void* lowBits, void* dstCopy)
{
    const int k = m_srcFactor, l = m_dstFactor;
    const auto general = [&] {
        kernel(x, y, w, h, dst, dstStride, dstChannels, channelMask, src, srcStride, srcChannels, srcX, srcY, alpha,
               alphaStride, alphaX, alphaY);
    };
    // The special paths find each target row through the stride, and with 0 every row would land
    // on the same pixels.
    if (dstStride == 0) {
        general();
        return;
    }
    // The mask blend mixes the target with its own earlier copy, whatever the
    // write mask: blended as a coverage source instead, the mask would be
    // painted into the target.
    if (m_maskBlend) {
        if (maskBlend_blend_it(x, y, w, h, dst, dstStride, dstChannels, channelMask, src, srcStride, srcChannels,
                               srcX, srcY, alpha, alphaStride, alphaX, alphaY, lowBits, dstCopy))
            return;
        std::printf("ZUZ:Invalid parms for mask blend\n");
        std::fflush(stdout);
        general();
        return;
    }
    // Only a full write mask admits anything but the general kernels.
    if (channelMask != kAllChannels) {
        general();
        return;
    }

    if (dstChannels == 4 && srcChannels == 4) {
        unsigned int* d = static_cast<unsigned int*>(dst);
        const unsigned int* s = static_cast<const unsigned int*>(src);
        // The marker test comes before the factor switch, so a marker never reaches the paths
        // chosen by factor pair. Its row loop needs both the low-order page and a coverage page;
        // when either is null no row runs, and the piece still counts as handled.
        if (IsMarkerBlend() && m_srcAlpha) {
            // The pre pass has to run before the first write, since it copies the rows that the
            // post pass later takes the alpha from.
            ChannelLockPrePass(x, y, w, h, dst, lowBits, dstStride, dstChannels);
            m_srcAlpha->resetCheck();
            s_blendDitherUsed = 1;
            unsigned int* low = static_cast<unsigned int*>(lowBits);
            for (int j = 0; low && alpha && j < h; ++j)
                BlendMarker_Dry(rowAt(d, dstStride, x, y + j), rowAt(low, dstStride, x, y + j),
                                sourceRow(s, srcStride, srcX, srcY, j), rowAt(alpha, alphaStride, alphaX, alphaY + j),
                                m_markerWetness, w);
            ChannelLockPostPass(x, y, w, h, dst, lowBits, dstStride, dstChannels);
            return;
        }
        // Coverage together with a source alpha factor is settled entirely in this block: the pair
        // with one minus source alpha gets the weighted rows, and other target factors go to the
        // general kernel.
        if (alpha && k == kBlendSrcAlpha) {
            if (l != kBlendOneMinusSrcAlpha) {
                general();
                return;
            }
            ChannelLockPrePass(x, y, w, h, dst, lowBits, dstStride, dstChannels);
            s_blendDitherUsed = 1;
            // With m_noDither set no pixel is blended here, yet the lock passes still run as a
            // pair, so the saved copies are released either way.
            if (!m_noDither)
                weighted_blend_it(x, y, w, h, d, dstStride, s, srcStride, srcX, srcY, alpha, alphaStride, alphaX,
                                  alphaY);
            ChannelLockPostPass(x, y, w, h, dst, lowBits, dstStride, dstChannels);
            return;
        }
        switch (k) {
        case kBlendZero:
            // A false result means a constant opaque source, for which the helper has written
            // nothing; the break then leads to the general kernel.
            if (l == kBlendSrcAlpha && zero_srcA_blend_it(x, y, w, h, d, dstStride, s, srcStride, srcX, srcY))
                return;
            break;
        case kBlendOne:
            // The plain copy needs a real source row, because it moves w elements from memory. A
            // constant colour fails this test, and coverage leaves through the break; both end in
            // the general kernel.
            if (l == kBlendZero && srcStride != 0) {
                if (alpha)
                    break;
                s_blendDitherUsed = 1;
                if (!m_noDither)
                    one_zero_blend_it(x, y, w, h, d, dstStride, s, srcStride, srcX, srcY);
                return;
            }
            if (l == kBlendOneMinusSrcAlpha) {
                // The channel lock holds for whichever kernel blends.
                ChannelLockPrePass(x, y, w, h, dst, lowBits, dstStride, dstChannels);
                // The short circuit keeps the special kernel out when there is coverage, which it
                // is not given. When it is skipped or returns false, the general kernel blends
                // between the same two lock passes.
                const bool done = !alpha && one_1MinusSrcA_blend_it(x, y, w, h, dst, dstStride, dstChannels,
                                                                    kAllChannels, src, srcStride, srcChannels, srcX,
                                                                    srcY, nullptr, 0, 0, 0, nullptr, nullptr);
                if (!done)
                    general();
                ChannelLockPostPass(x, y, w, h, dst, lowBits, dstStride, dstChannels);
                return;
            }
            break;
        case kBlendDstAlpha:
            // Only a single colour without coverage fits this kernel, which takes the colour by
            // value. A source with rows goes on to the general kernel.
            if (l == kBlendZero && srcStride == 0 && !alpha) {
                dstA_zero_one_blend_it(x, y, w, h, d, dstStride, *s);
                return;
            }
            break;
        case kBlendOneMinusDstAlpha:
            if (l == kBlendOne && !alpha) {
                oneMinusDstA_one_blend_it(x, y, w, h, d, dstStride, s, srcStride, srcX, srcY);
                return;
            }
            break;
        default:
            break;
        }
    } else if (dstChannels == 4 && srcChannels == 1 && k == kBlendZero) {
        unsigned int* d = static_cast<unsigned int*>(dst);
        const unsigned char* s = static_cast<const unsigned char*>(src);
        // A one-channel source has no colour to add, and with a source factor of zero none is
        // needed: the byte serves as the source alpha that scales the target words.
        if (l == kBlendSrcAlpha) {
            zero_1c_srcA_4c_blend_it(x, y, w, h, d, dstStride, s, srcStride, srcX, srcY);
            return;
        }
        if (l == kBlendOneMinusSrcAlpha) {
            zero_1MinusSrcA_blend_it(x, y, w, h, d, dstStride, s, srcStride, srcX, srcY);
            return;
        }
    } else if (dstChannels == 1 && srcChannels == 4 && k == kBlendSrcAlpha && l == kBlendOneMinusSrcAlpha && alpha) {
        // As with word targets, m_noDither suppresses this coverage blend. Otherwise the chain
        // ends here and the general kernel paints the bytes.
        if (m_noDither)
            return;
    } else if (dstChannels == 1 && srcChannels == 1) {
        if (blendBytes(x, y, w, h, static_cast<unsigned char*>(dst), dstStride,
                       static_cast<const unsigned char*>(src), srcStride, srcX, srcY))
            return;
    }
    general();
}

// Mapped form: colMap and rowMap give the source column and row for each target column and row,
// and lastCol and lastRow are inclusive. In the copy path col and row are also results, telling
// the caller where the walk stopped.
void SoftPaintOps::blend_it_switch_(int& col, int& row, int lastCol, int lastRow, void* dst, int dstStride,
                                    int dstChannels, unsigned int channelMask, const void* src, int srcStride,
                                    int srcRows, int srcChannels, const int* colMap, const int* rowMap,
                                    const unsigned char* alpha, int alphaStride, int alphaX, int alphaY, void*,
                                    void*)
{
    // Source and target need the same pixel size and every channel must be writable, since the
    // copy path stores whole elements without reading the target. The source sizes must be
    // non-zero because they are the bounds for the map entries.
    const bool copy = m_srcFactor == kBlendOne && m_dstFactor == kBlendZero && channelMask == kAllChannels &&
                      srcStride != 0 && srcRows != 0 && dstChannels == srcChannels &&
                      (dstChannels == 4 || dstChannels == 1);
    if (copy) {
        // Nearest samples; colour rows then take the scale and offset.
        if (row > lastRow)
            return;
        // Every row begins again at the entry column. The column reached is kept apart in pending
        // and stored in col only at the end, so col does not move between rows.
        const int start = col;
        int pending = start;
        for (;;) {
            // The unsigned comparison catches both ends of the range: a map entry of -1 becomes
            // 4294967295, which is beyond any row count. The walk then stops with row still naming
            // the line that could not be copied.
            if (unsigned(rowMap[row]) >= unsigned(srcRows))
                break;
            int c = start;
            if (dstChannels == 4) {
                unsigned int* out = rowAt(static_cast<unsigned int*>(dst), dstStride, 0, row);
                const unsigned int* in = static_cast<const unsigned int*>(src) + int64_t(rowMap[row]) * srcStride;
                // The row ends at the first column whose source lies outside, not merely skipping
                // it, so the pixels written always form one run from start to c - 1.
                for (; c <= lastCol && unsigned(colMap[c]) < unsigned(srcStride); ++c)
                    out[c] = in[colMap[c]];
                // Only the run just written is scaled. Passing the full width would also change
                // target pixels that this row never copied.
                ApplyScaleAndOffset(out + start, c - start, m_scaleWord, m_offsetWord);
            } else {
                unsigned char* out = rowAt(static_cast<unsigned char*>(dst), dstStride, 0, row);
                const unsigned char* in = static_cast<const unsigned char*>(src) + int64_t(rowMap[row]) * srcStride;
                for (; c <= lastCol && unsigned(colMap[c]) < unsigned(srcStride); ++c)
                    out[c] = in[colMap[c]];
            }
            pending = c;
            // The row advances before the test for the last one, so a completed walk leaves row
            // one past the end: with lastRow 9 it returns 10, whereas a walk cut short returns a
            // row of at most 9.
            const int finished = row++;
            if (finished == lastRow)
                break;
        }
        col = pending;
        return;
    }
    // Anything but the plain copy goes to a span kernel chosen by the two formats. Channel counts
    // other than 4 and 1 match no branch and leave the target, col and row as they were.
    if (dstChannels == 4 && srcChannels == 4)
        spanIntoWords(col, row, lastCol, lastRow, static_cast<unsigned int*>(dst), dstStride, channelMask,
                      static_cast<const unsigned int*>(src), srcStride, srcRows, colMap, rowMap, alpha, alphaStride,
                      alphaX, alphaY);
    else if (dstChannels == 4 && srcChannels == 1)
        spanIntoWords(col, row, lastCol, lastRow, static_cast<unsigned int*>(dst), dstStride, channelMask,
                      static_cast<const unsigned char*>(src), srcStride, srcRows, colMap, rowMap, alpha, alphaStride,
                      alphaX, alphaY);
    else if (dstChannels == 1 && srcChannels == 4)
        blend_it_(col, row, lastCol, lastRow, static_cast<unsigned char*>(dst), dstStride, channelMask,
                  static_cast<const unsigned int*>(src), srcStride, srcRows, colMap, rowMap, alpha, alphaStride,
                  alphaX, alphaY);
    else if (dstChannels == 1 && srcChannels == 1)
        blend_it_(col, row, lastCol, lastRow, static_cast<unsigned char*>(dst), dstStride, channelMask,
                  static_cast<const unsigned char*>(src), srcStride, srcRows, colMap, rowMap, alpha, alphaStride,
                  alphaX, alphaY);
}

// The pages arrive as void pointers, so the casts here fix the element type and with it the kernel
// overload. The channel counts must describe the memory truthfully; a pair outside 4 and 1 draws
// nothing.
void SoftPaintOps::kernel(int x, int y, int w, int h, void* dst, int dstStride, int dstChannels,
                          unsigned int channelMask, const void* src, int srcStride, int srcChannels, int srcX,
                          int srcY, const unsigned char* alpha, int alphaStride, int alphaX, int alphaY)
{
    if (dstChannels == 4 && srcChannels == 4)
        blendIntoWords(x, y, w, h, static_cast<unsigned int*>(dst), dstStride, channelMask,
                       static_cast<const unsigned int*>(src), srcStride, srcX, srcY, alpha, alphaStride, alphaX, alphaY);
    else if (dstChannels == 4 && srcChannels == 1)
        blendIntoWords(x, y, w, h, static_cast<unsigned int*>(dst), dstStride, channelMask,
                       static_cast<const unsigned char*>(src), srcStride, srcX, srcY, alpha, alphaStride, alphaX, alphaY);
    else if (dstChannels == 1 && srcChannels == 4)
        blend_it_(x, y, w, h, static_cast<unsigned char*>(dst), dstStride, channelMask,
                  static_cast<const unsigned int*>(src), srcStride, srcX, srcY, alpha, alphaStride, alphaX, alphaY);
    else if (dstChannels == 1 && srcChannels == 1)
        blend_it_(x, y, w, h, static_cast<unsigned char*>(dst), dstStride, channelMask,
                  static_cast<const unsigned char*>(src), srcStride, srcX, srcY, alpha, alphaStride, alphaX, alphaY);
}

// Moves each target pixel towards dstCopy by the mask: 0 keeps what has been painted, 255 brings
// the earlier pixel back. True means the piece is settled, even if locked channels left nothing to
// write; false is returned before any write, so the caller can still use another kernel.
bool SoftPaintOps::maskBlend_blend_it(int x, int y, int w, int h, void* dst, int dstStride, int dstChannels,
                                      unsigned int channelMask, const void* src, int srcStride, int srcChannels,
                                      int srcX, int srcY, const unsigned char*, int, int, int, void*, void* dstCopy)
{
    if (!dstCopy || srcChannels != 1)
        return false;
    if (dstChannels != 4 && dstChannels != 1)
        return false;
    // Locked channels keep what they hold; an 8-bit target's one channel is
    // the mask's top byte.
    if (dstChannels == 1 && (channelMask >> 24) != 0xFF)
        return true;
    const unsigned char* mask = static_cast<const unsigned char*>(src);
    for (int j = 0; j < h; ++j) {
        const unsigned char* m = srcStride ? rowAt(mask, srcStride, srcX, srcY + j) : mask + srcX;
        if (dstChannels == 4) {
            unsigned int* out = rowAt(static_cast<unsigned int*>(dst), dstStride, x, y + j);
            const unsigned int* copy = rowAt(static_cast<const unsigned int*>(dstCopy), dstStride, x, y + j);
            // A constant mask at either end needs no arithmetic. At 0 the painted row stays and
            // the loop moves on; at 255 the row is replaced, by a block copy if all channels are
            // writable and otherwise by merging only the bits in channelMask.
            if (!srcStride && (m[0] == 0 || m[0] == 255)) {
                if (m[0] == 255 && channelMask == kAllChannels)
                    std::memcpy(out, copy, size_t(w) * sizeof(unsigned int));
                else if (m[0] == 255)
                    for (int i = 0; i < w; ++i)
                        out[i] = (out[i] & ~channelMask) | (copy[i] & channelMask);
                continue;
            }
            if (srcStride) {
                // A mask that varies along the row goes to the row kernel, which is handed
                // channelMask. The loop below serves only a constant mask between 1 and 254.
                maskMixRowsKernels().mixRow(out, copy, m, channelMask, unsigned(w));
                continue;
            }
            for (int i = 0; i < w; ++i) {
                const uint32_t mixed = PixelLerp::lerp(out[i], copy[i], m[0]);
                out[i] = (out[i] & ~channelMask) | (mixed & channelMask);
            }
        } else {
            unsigned char* out = rowAt(static_cast<unsigned char*>(dst), dstStride, x, y + j);
            const unsigned char* copy = rowAt(static_cast<const unsigned char*>(dstCopy), dstStride, x, y + j);
            if (!srcStride && (m[0] == 0 || m[0] == 255)) {
                if (m[0] == 255)
                    std::memcpy(out, copy, size_t(w));
                continue;
            }
            for (int i = 0; i < w; ++i) {
                // Raising 255 to 256 makes the target's share exactly zero. Left at 255, a copy
                // value of 255 over 0 would come back as 254.
                const unsigned int m8 = srcStride ? m[i] : m[0];
                // A fully protected pixel gets its old value back exactly.
                const unsigned int f = m8 == 255 ? 256 : m8;
                // The two weights add up to 256, so the result cannot leave the byte range. Target
                // 200, copy 100 and mask 128 give (200 * 128 + 100 * 128) >> 8 = 150.
                out[i] = static_cast<unsigned char>((out[i] * (256 - f) + copy[i] * f) >> 8);
            }
        }
    }
    return true;
}

// Keeps the target rows, and their low-order bytes if there are any, for ChannelLockPostPass. The
// saved target doubles as the signal between the two: if the lock is off or the save fails, none
// is set here and the post pass has nothing to restore from.
void SoftPaintOps::ChannelLockPrePass(int, int y, int w, int h, void* dst, void* lowBits, int dstStride,
                                      int dstChannels)
{
    if (dstChannels != 4 || m_channelLock != 1 || w <= 0 || h <= 0 || !dst)
        return;
    // The rows of the rectangle at full page width: a flat page may be taller
    // than it is wide, so the copy follows the rectangle, not the page.
    const auto save = [&](void* page) {
        // The image is dstStride pixels wide and h rows high with four bytes per pixel, exactly
        // the size of the block copied below. The reference owns it, so the early return on a
        // missing buffer releases it.
        qo::Reference<ilVQMemoryImg> copy(new ilVQMemoryImg(ilSize(dstStride, h, 1, 4), ilUChar, ilInterleaved));
        uint8_t* pixels = copy->getData();
        if (!pixels)
            return qo::Reference<ilVQMemoryImg>();
        // The copy starts at column 0 of row y, so saved pixels are found by the page's own x but
        // by a row counted from the top of the rectangle.
        std::memcpy(pixels, rowAt(static_cast<unsigned int*>(page), dstStride, 0, y),
                    size_t(dstStride) * size_t(h) * sizeof(unsigned int));
        return copy;
    };
    m_savedTarget = save(dst);
    m_savedLowBits = lowBits ? save(lowBits) : nullptr;
    // The two copies are only usable together. With the low-order copy missing, the post pass
    // would read its bytes as 0 and write a truncated alpha back, so the target copy is dropped
    // and the restore does not happen.
    if (lowBits && !m_savedLowBits)
        m_savedTarget = nullptr;
}

namespace {

// Gives every pixel of the rectangle its saved alpha and rescales its colour
// by saved alpha / current alpha, in 16-bit values (main byte high, low-order
// byte low).  saved rows start at the rectangle's first row.
void ChannelLockPostPassWorker(int x, int y, int w, int h, int savedStride, int dstStride, unsigned int* dst,
                               unsigned int* lowBits, const unsigned int* savedTarget,
                               const unsigned int* savedLowBits)
{
    for (int j = 0; j < h; ++j) {
        unsigned int* out = rowAt(dst, dstStride, x, y + j);
        unsigned int* low = lowBits ? rowAt(lowBits, dstStride, x, y + j) : nullptr;
        // Page rows are indexed with y + j but saved rows with j alone, because the copy begins at
        // the rectangle's first row.
        const unsigned int* saved = rowAt(savedTarget, savedStride, x, j);
        const unsigned int* savedLow = savedLowBits ? rowAt(savedLowBits, savedStride, x, j) : nullptr;
        for (int i = 0; i < w; ++i) {
            const uint32_t d = out[i], lo = low ? low[i] : 0;
            const uint32_t s = saved[i], sLo = savedLow ? savedLow[i] : 0;
            // The main byte supplies the upper half and the low-order byte the lower: 0x80 and
            // 0x40 make 0x8040. Without a low-order page the lower half is 0.
            const uint32_t a16 = (d >> 24) << 8 | lo >> 24;
            if (a16 == 0) {
                // Blended away entirely: the lock keeps the pixel as it was.
                out[i] = s;
                if (low)
                    low[i] = sLo;
                continue;
            }
            const uint64_t saved16 = (s >> 24) << 8 | sLo >> 24;
            // The ratio is fixed point with 16 fraction bits. Saved alpha 0x8000 over current
            // 0xC000 gives 43690, which takes a colour of 0x6000 to 0x3FFF. Equal alphas give
            // exactly 65536, so a pixel the blend did not touch comes through unchanged. With a
            // tiny current alpha the ratio nearly fills 32 bits, so the product below needs 64.
            const uint64_t q = (saved16 << 16) / a16;
            // Both alpha bytes are taken straight from the saved pixel, not recomputed, so
            // rounding cannot make the locked alpha drift. The loop then fills in the three colour
            // channels beneath them.
            uint32_t high = s & 0xFF000000u, lowOut = sLo & 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8) {
                const uint64_t c16 = ((d >> shift) & 0xFF) << 8 | ((lo >> shift) & 0xFF);
                // Colour above alpha (input that is not premultiplied) saturates.
                const uint32_t scaled = uint32_t(std::min<uint64_t>((q * c16) >> 16, 0xFFFF));
                // The 16-bit result is split again, upper byte to the main page and lower byte to
                // the low-order page; 0x3FFF becomes 0x3F and 0xFF.
                high |= (scaled >> 8) << shift;
                lowOut |= (scaled & 0xFF) << shift;
            }
            out[i] = high;
            if (low)
                low[i] = lowOut;
        }
    }
}

} // namespace

// Must follow ChannelLockPrePass with the same rectangle and pages, since the saved rows carry no
// position of their own. Without a saved target it returns and leaves the blended pixels alone.
void SoftPaintOps::ChannelLockPostPass(int x, int y, int w, int h, void* dst, void* lowBits, int dstStride,
                                       int)
{
    if (!m_savedTarget)
        return;
    const auto words = [](const qo::Reference<ilVQMemoryImg>& image) {
        return image ? reinterpret_cast<const unsigned int*>(image->getData()) : nullptr;
    };
    // The saved image's width is passed as its stride; it was created as wide as the page stride,
    // so x is valid in both.
    ChannelLockPostPassWorker(x, y, w, h, m_savedTarget->getWidth(), dstStride, static_cast<unsigned int*>(dst),
                              static_cast<unsigned int*>(lowBits), words(m_savedTarget), words(m_savedLowBits));
    // Dropping the references frees the copies and also disarms the pass: a later call without a
    // new save cannot restore stale pixels.
    m_savedTarget = nullptr;
    m_savedLowBits = nullptr;
}

void SoftPaintOps::scaleAndOffsetRows(int x, int y, int w, int h, unsigned int* dst, int dstStride) const
{
    // All ones for the scale and 0 for the offset change nothing, so the usual case avoids a
    // second trip over the rows. The adjustment works on finished pixels, which is why the kernels
    // call this after their blend loop.
    if (m_scaleWord == 0xFFFFFFFFu && m_offsetWord == 0)
        return;
    for (int j = 0; j < h; ++j)
        ApplyScaleAndOffset(rowAt(dst, dstStride, x, y + j), w, m_scaleWord, m_offsetWord);
}

void SoftPaintOps::oneMinusDstA_one_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                             const unsigned int* src, int srcStride, int srcX, int srcY)
{
    // A constant source of 0 adds nothing and the target factor is one, so the target would stay
    // as it is.
    if (w <= 0 || (!srcStride && *src == 0))
        return;
    for (int j = 0; j < h; ++j) {
        unsigned int* out = rowAt(dst, dstStride, x, y + j);
        if (srcStride)
            Blend1MinDstA_1(out, sourceRow(src, srcStride, srcX, srcY, j), unsigned(w));
        else
            Blend1MinDstA_1(out, *src, unsigned(w));
    }
    scaleAndOffsetRows(x, y, w, h, dst, dstStride);
}

void SoftPaintOps::dstA_zero_one_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                          unsigned int colour)
{
    if (w <= 0)
        return;
    for (int j = 0; j < h; ++j) {
        unsigned int* out = rowAt(dst, dstStride, x, y + j);
        for (int i = 0; i < w; ++i) {
            const uint32_t a = out[i] >> 24;
            // The colour is weighted by the target's alpha, which the write itself replaces, so it
            // is read first. Alpha 255 stores the colour whole, as a weight of 255 in 256 would
            // darken it; alpha 128 turns a channel of 200 into 100.
            out[i] = out[i] == 0 ? 0 : a == 0xFF ? colour : scaleWord(colour, a);
        }
    }
    scaleAndOffsetRows(x, y, w, h, dst, dstStride);
}

bool SoftPaintOps::zero_srcA_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                      const unsigned int* src, int srcStride, int srcX, int srcY)
{
    if (!srcStride) {
        const uint32_t a = *src >> 24;
        // Reported before any row is written, so the caller can hand the untouched rectangle to
        // the general kernel.
        if (a == 0xFF)
            return false;
        for (int j = 0; j < h && w > 0; ++j) {
            unsigned int* out = rowAt(dst, dstStride, x, y + j);
            // Alpha 0 clears the row by a fill. From 1 to 254 the weight is alpha + 1, so alpha
            // 127 halves a channel exactly: (200 * 128) >> 8 = 100.
            if (a == 0)
                SetBigPix(out, 0, unsigned(w));
            else
                for (int i = 0; i < w; ++i)
                    out[i] = scaleWord(out[i], a + 1);
        }
    } else {
        for (int j = 0; j < h && w > 0; ++j) {
            unsigned int* out = rowAt(dst, dstStride, x, y + j);
            const unsigned int* in = sourceRow(src, srcStride, srcX, srcY, j);
            for (int i = 0; i < w; ++i)
                out[i] = scaleWord(out[i], in[i] >> 24);
        }
    }
    if (w > 0)
        scaleAndOffsetRows(x, y, w, h, dst, dstStride);
    return true;
}

void SoftPaintOps::zero_1MinusSrcA_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                            const unsigned char* src, int srcStride, int srcX, int srcY)
{
    // A constant 0 keeps the target whole, since one minus zero is one; the function returns
    // before touching a row.
    if (w <= 0 || (!srcStride && *src == 0))
        return;
    for (int j = 0; j < h; ++j) {
        unsigned int* out = rowAt(dst, dstStride, x, y + j);
        if (srcStride)
            Blend0_1MinSrcA(out, sourceRow(src, srcStride, srcX, srcY, j), unsigned(w));
        else if (*src == 0xFF)
            SetBigPix(out, 0, unsigned(w));
        else
            Blend0_1MinSrcA(out, *src, unsigned(w));
    }
    scaleAndOffsetRows(x, y, w, h, dst, dstStride);
}

void SoftPaintOps::zero_1c_srcA_4c_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                            const unsigned char* src, int srcStride, int srcX, int srcY)
{
    // A constant 0xFF multiplies the target by one, so there is nothing to do. This is the mirror
    // of the early return in the one-minus form above, where 0 is the neutral byte.
    if (w <= 0 || (!srcStride && *src == 0xFF))
        return;
    for (int j = 0; j < h; ++j) {
        unsigned int* out = rowAt(dst, dstStride, x, y + j);
        const unsigned char* in = sourceRow(src, srcStride, srcX, srcY, j);
        if (!srcStride && *src == 0) {
            SetBigPix(out, 0, unsigned(w));
            continue;
        }
        // Adding 1 makes both ends exact: 255 becomes a weight of 256 and keeps the pixel, while 0
        // becomes 1, and (255 * 1) >> 8 is still 0. The constant-zero fill above therefore gives
        // the same result as this loop would.
        for (int i = 0; i < w; ++i)
            out[i] = scaleWord(out[i], uint32_t(in[srcStride ? i : 0]) + 1);
    }
    scaleAndOffsetRows(x, y, w, h, dst, dstStride);
}

void SoftPaintOps::one_1c_oneMinusSrcA_1c_blent_it(int x, int y, int w, int h, unsigned char* dst, int dstStride,
                                                   const unsigned char* src, int srcStride, int srcX, int srcY)
{
    if (w <= 0 || (!srcStride && *src == 0))
        return;
    for (int j = 0; j < h; ++j) {
        unsigned char* out = rowAt(dst, dstStride, x, y + j);
        const unsigned char* in = sourceRow(src, srcStride, srcX, srcY, j);
        for (int i = 0; i < w; ++i) {
            const unsigned int s = in[srcStride ? i : 0], d = out[i];
            // The sum cannot pass 255: with d at 255 and s at 1 it is 1 + 254. Source 100 over
            // target 200 gives 100 + ((200 * 156) >> 8) = 221. The cases for 255 and 0 return what
            // the formula would, without the multiplication.
            out[i] = static_cast<unsigned char>(s == 255 ? 255 : d == 0 ? s : s + ((d * (256 - s)) >> 8));
        }
    }
}

void SoftPaintOps::one_zero_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                     const unsigned int* src, int srcStride, int srcX, int srcY)
{
    if (w <= 0)
        return;
    // memmove allows a row's source and target to overlap, as when both lie in the same page. The
    // source stride must not be 0 here, because w elements are read from the row; the dispatch
    // checks that before calling.
    for (int j = 0; j < h; ++j)
        std::memmove(rowAt(dst, dstStride, x, y + j), sourceRow(src, srcStride, srcX, srcY, j),
                     size_t(w) * sizeof(unsigned int));
    scaleAndOffsetRows(x, y, w, h, dst, dstStride);
}

void SoftPaintOps::weighted_blend_it(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                     const unsigned int* src, int srcStride, int srcX, int srcY,
                                     const unsigned char* alpha, int alphaStride, int alphaX, int alphaY)
{
    if (w <= 0)
        return;
    const auto blendRow = colourSourceBlendKernels().blend[kColourWeighted];
    ColourBlendRow row{};
    // A step of 0 makes the row kernel reuse one source colour for the whole row. The coverage
    // step is fixed at 1, so alpha must point to real rows, which the dispatch ensures by testing
    // it first.
    row.srcStep = srcStride ? 1 : 0;
    row.alphaStep = 1;
    row.count = w;
    row.mask = kAllChannels;
    // The dither value is read once before the loop, so all rows of this piece start from the same
    // setting.
    row.dither = BlendDitherValue() >> 2;
    for (int j = 0; j < h; ++j) {
        row.dst = rowAt(dst, dstStride, x, y + j);
        row.src = sourceRow(src, srcStride, srcX, srcY, j);
        row.alpha = rowAt(alpha, alphaStride, alphaX, alphaY + j);
        blendRow(row);
    }
}

// Handles the byte-to-byte factor pairs that have a short form, with each byte acting as its own
// alpha. False means that no pair matched and nothing was written, and the caller goes on to the
// general kernel.
bool SoftPaintOps::blendBytes(int x, int y, int w, int h, unsigned char* dst, int dstStride,
                              const unsigned char* src, int srcStride, int srcX, int srcY)
{
    const int k = m_srcFactor, l = m_dstFactor;
    // The functor receives target then source, widened to unsigned int so that products of two
    // bytes fit; its result must already be within 0 to 255. A constant source is read from
    // element 0 for every pixel.
    const auto eachByte = [&](auto f) {
        for (int j = 0; j < h; ++j) {
            unsigned char* out = rowAt(dst, dstStride, x, y + j);
            const unsigned char* in = sourceRow(src, srcStride, srcX, srcY, j);
            for (int i = 0; i < w; ++i)
                out[i] = static_cast<unsigned char>(f(out[i], in[srcStride ? i : 0]));
        }
    };
    const auto clearRows = [&] {
        for (int j = 0; j < h && w > 0; ++j)
            std::memset(rowAt(dst, dstStride, x, y + j), 0, size_t(w));
    };
    if (k == kBlendZero && l == kBlendSrcAlpha && !srcStride && *src == 0) {
        clearRows();
        return true;
    }
    if (k == kBlendOne && l == kBlendOneMinusSrcAlpha) {
        one_1c_oneMinusSrcA_1c_blent_it(x, y, w, h, dst, dstStride, src, srcStride, srcX, srcY);
        return true;
    }
    if (k == kBlendOneMinusDstAlpha && l == kBlendZero) {
        // A source of 0 gives 0 whatever the target holds, so the rows are cleared. Otherwise an
        // empty target takes the source exactly, as its weight is 256, and a target of 128 turns a
        // source of 200 into (200 * 128) >> 8 = 100.
        if (!srcStride && *src == 0)
            clearRows();
        else
            eachByte([](unsigned int d, unsigned int s) { return d == 255 ? 0 : (s * (256 - d)) >> 8; });
        return true;
    }
    // Only a source with rows is taken here; a constant one falls through to the general kernel. A
    // source of 0 keeps the target exactly, and a source of 64 turns 200 into (192 * 200) >> 8 =
    // 150.
    if (k == kBlendZero && l == kBlendOneMinusSrcAlpha && srcStride) {
        eachByte([](unsigned int d, unsigned int s) { return s == 255 ? 0 : ((256 - s) * d) >> 8; });
        return true;
    }
    return false;
}
