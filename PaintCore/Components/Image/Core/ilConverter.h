#pragma once

#include <cstddef>
#include <cstdint>

#include "ilPixel.h"
#include "ilTile.h"
#include "ilTypes.h"

// One side of a pixel transfer: a block of memory laid out as a box of pixels
// in image coordinates (element (i, j, k) is pixel (box.x + i, box.y + j,
// box.z + k)), or a constant pixel repeated everywhere.  Strides count elements
// (bits for ilBit).
//
// Callers may set clipBox with clip, mirrorX, mirrorY, transposed and exclude
// directly, then call resetStrides().  Assigning one converter to another
// converts the source's pixels into the destination over their common part:
//
//     ilConverter dst(buf, ilFloat, ilInterleaved, 4, nullptr, nx, ny, 1, x, y, 0, 0);
//     ilConverter src(img, ilUChar, ilInterleaved, 4, nullptr, w, h, 1, 0, 0, 0, 0);
//     dst = src;
struct ilConverter {
    void* data;     // buffer memory; for a constant source, the ilPixel (never written)
    ilTile box;     // extent of the buffer in image coordinates
    int32_t xStride, yStride, zStride;
    int32_t chanOffset; // image channel of buffer channel 0 without a list
    int32_t chanStride;
    int32_t nchans;
    ilTile clipBox; // limits the transfer on this side when clip is set
    ilType type;
    ilOrder order;  // ilSeparate whenever nchans < 2
    const int* chanList; // buffer channel k holds image channel chanList[k]; negative: none
    int32_t clip, mirrorX, mirrorY, transposed;
    ilTile exclude; // for a source: the part of the transfer to leave out (empty: none)
    int32_t constant;

    // A buffer side.
    ilConverter(const void* data, ilType type, ilOrder order, int nchans, const int* chanList,
                int nx, int ny, int nz, int x, int y, int z, int chanOffset);
    // A constant source of the pixel's type and channel count; exclude may be null.
    ilConverter(const ilPixel& pixel, const ilTile* exclude, const int* chanList, int chanOffset);

    ilConverter(const ilConverter&) = delete;
    // Converts source into this destination (see above); source is unchanged.
    ilConverter& operator=(const ilConverter& source);

    // Recomputes the strides after order, flags or box changed.
    void resetStrides();

    // Image channel held by buffer channel k (negative: none).
    int imageChannel(int k) const { return chanList ? chanList[k] : chanOffset + k; }
    // Buffer channel holding image channel j, or -1.
    int bufferChannel(int j) const;
    // Element position of pixel (px, py, pz), channel k.
    ptrdiff_t position(int px, int py, int pz, int k) const;
    const ilPixel& pixel() const { return *static_cast<const ilPixel*>(data); }
};

// Converts one box between two converters: the walk behind ilConverter's
// assignment.  Element values are a plain numeric cast: no scaling between
// value ranges and no clamping; floating values truncate toward zero.
class ilConvIter {
public:
    ilConvIter(const ilConverter& destination, const ilConverter& source);

    // Converts box, which must lie inside both sides' boxes.
    void convert(const ilTile& box);

private:
    bool reset(const ilTile& box);
    // Moves to the next destination channel that has a source channel.
    bool nextChan();
    bool fastCopy();
    void rowCopy();
    void blockCopy(ptrdiff_t dstPos, ptrdiff_t srcPos, int64_t count);
    void elementLoops();

    // The typed element loops, one per destination type.
    void BitSwitch();
    void uCharSwitch();
    void charSwitch();
    void uShortSwitch();
    void shortSwitch();
    void uLongSwitch();
    void longSwitch();
    void floatSwitch();
    void doubleSwitch();
    template <class D>
    void typedSwitch();
    template <class D, class S>
    void typedLoop();

    const ilConverter& m_dst;
    const ilConverter& m_src;
    const uint8_t* m_srcData;
    ilTile m_box;
    ptrdiff_t m_dstBase = 0, m_srcBase = 0;
    int m_dstChan = -1, m_srcChan = -1; // current matched pair of buffer channels
    ptrdiff_t m_dstStart = 0, m_srcStart = 0; // positions of the current channel's first element
    ptrdiff_t m_dstStep = 0, m_srcStep = 0;   // steps between elements of a run
    int64_t m_count = 0;                // elements per run
    bool m_wholeRow = false;            // one run covers all channels of a row
};
