// The general kernels of the software painter, one pair of forms (rectangle
// and span) per pair of formats: colour source into colour target, coverage
// source into colour target, and either into an 8-bit target.  Each reads the
// painter's factor pair and the dither, settles what the whole call does for
// one constant source, and hands rows to its kernel family's chosen table.

#include <cstdint>

#include "BlendDither.h"
#include "ByteTargetBlend.h"
#include "ColourSourceBlend.h"
#include "CoverageSourceBlend.h"
#include "SoftPaintOps.h"

namespace {

template <class T>
T* rowAt(T* base, int stride, int x, int y)
{
    return base + int64_t(y) * stride + x;
}

// Whether one constant source with weight alpha a makes the whole call a no-op
// (the pixels that weight leaves alone are all of them).
bool constantDoesNothing(ColourBlendPath path, int dstFactor, uint32_t a)
{
    switch (path) {
    case kColourOver:
    case kColourBlend:
    case kColourErase: return a == 0;
    case kColourMaskIn: return a == 255;
    case kColourGeneral: return dstFactor == kBlendOneMinusSrcAlpha && a == 0;
    default: return false;
    }
}

// The dither of the 32-bit-target kernels: v published for the layer-mode
// loops; returned as t, its top six bits.
uint32_t publishDither(ColourBlendPath path)
{
    const uint32_t v = BlendDitherValue();
    s_ditherPair = v * 0x00010001u;
    if (path == kColourBlend)
        s_blendDitherUsed = 1;
    return v >> 2;
}

// An 8-bit target has one channel, the write mask's top byte.
bool byteTargetWritable(unsigned int channelMask)
{
    return (channelMask >> 24) == 0xFF;
}

constexpr int kChunk = 256;

// The span walk shared by every kernel: from (col, row) to (lastCol, lastRow),
// rows whose mapped source row lies in the buffer, and in each the columns from
// col on whose mapped column does, in runs of at most kChunk pixels handed to
// run(targetRow, sourceRow, firstColumn, count).  On return row is the first
// row not blended and col one past the last column blended in the last row.
template <class Run>
void walkSpan(int& col, int& row, int lastCol, int lastRow, int srcStride, int srcRows, const int* colMap,
              const int* rowMap, Run run)
{
    // A scaled source is never one colour: with a stride below 1 no column of
    // the map lies in the source.
    if (row > lastRow || srcStride < 1)
        return;
    const auto inside = [](int v, int limit) { return unsigned(v) < unsigned(limit); };
    const int start = col;
    int pending = start;
    for (;;) {
        if (!inside(rowMap[row], srcRows))
            break;
        int c = start;
        while (c <= lastCol && inside(colMap[c], srcStride)) {
            const int first = c;
            int n = 0;
            for (; n < kChunk && c <= lastCol && inside(colMap[c], srcStride); ++n, ++c) {
            }
            run(row, rowMap[row], first, n);
        }
        pending = c;
        const int finished = row++;
        if (finished == lastRow)
            break;
    }
    col = pending;
}

// What a source format brings to the kernels into a 32-bit target: its row
// record, its kernel table and the weight of one constant source pixel.
template <class Source>
struct WordTarget;

template <>
struct WordTarget<unsigned int>
{
    using Row = ColourBlendRow;
    static auto kernel(ColourBlendPath path) { return colourSourceBlendKernels().blend[path]; }
    static uint32_t weight(unsigned int pixel) { return pixel >> 24; }
};

template <>
struct WordTarget<unsigned char>
{
    using Row = CoverageBlendRow;
    static auto kernel(ColourBlendPath path) { return coverageSourceBlendKernels().blend[path]; }
    static uint32_t weight(unsigned char value) { return value; }
};

} // namespace

template <class Source>
void SoftPaintOps::blendIntoWords(int x, int y, int w, int h, unsigned int* dst, int dstStride,
                                  unsigned int channelMask, const Source* src, int srcStride, int srcX, int srcY,
                                  const unsigned char* alpha, int alphaStride, int alphaX, int alphaY)
{
    const ColourBlendPath path = colourBlendPath(m_srcFactor, m_dstFactor);
    const uint32_t t = publishDither(path);
    if (w <= 0 || h <= 0)
        return;
    const bool constant = srcStride < 1;
    if (constant && constantDoesNothing(path, m_dstFactor, alpha ? alpha[0] : WordTarget<Source>::weight(src[0])))
        return;
    typename WordTarget<Source>::Row row{};
    row.srcStep = constant ? 0 : 1;
    row.alphaStep = constant ? 0 : 1;
    row.count = w;
    row.mask = channelMask;
    row.dither = t;
    row.srcFactor = m_srcFactor;
    row.dstFactor = m_dstFactor;
    const auto blendRow = WordTarget<Source>::kernel(path);
    for (int j = 0; j < h; ++j) {
        row.dst = rowAt(dst, dstStride, x, y + j);
        row.src = constant ? src : rowAt(src, srcStride, srcX, srcY + j);
        row.alpha = !alpha ? nullptr : constant ? alpha : rowAt(alpha, alphaStride, alphaX, alphaY + j);
        blendRow(row);
    }
}

template <class Source>
void SoftPaintOps::spanIntoWords(int& col, int& row, int lastCol, int lastRow, unsigned int* dst, int dstStride,
                                 unsigned int channelMask, const Source* src, int srcStride, int srcRows,
                                 const int* colMap, const int* rowMap, const unsigned char* alpha, int alphaStride,
                                 int alphaX, int alphaY)
{
    const ColourBlendPath path = colourBlendPath(m_srcFactor, m_dstFactor);
    Source gathered[kChunk];
    uint8_t weights[kChunk];
    typename WordTarget<Source>::Row run{};
    run.src = gathered;
    run.srcStep = 1;
    run.alpha = alpha ? weights : nullptr;
    run.alphaStep = 1;
    run.mask = channelMask;
    run.dither = publishDither(path);
    run.srcFactor = m_srcFactor;
    run.dstFactor = m_dstFactor;
    const auto blendRow = WordTarget<Source>::kernel(path);
    walkSpan(col, row, lastCol, lastRow, srcStride, srcRows, colMap, rowMap, [&](int r, int v, int first, int n) {
        const Source* in = src + int64_t(v) * srcStride;
        const unsigned char* plane = alpha ? alpha + int64_t(alphaY + v) * alphaStride + alphaX : nullptr;
        for (int k = 0; k < n; ++k) {
            gathered[k] = in[colMap[first + k]];
            if (plane)
                weights[k] = plane[colMap[first + k]];
        }
        run.dst = rowAt(dst, dstStride, first, r);
        run.count = n;
        blendRow(run);
    });
}

// The dispatch (another file) calls both source formats.
template void SoftPaintOps::blendIntoWords(int, int, int, int, unsigned int*, int, unsigned int, const unsigned int*,
                                           int, int, int, const unsigned char*, int, int, int);
template void SoftPaintOps::blendIntoWords(int, int, int, int, unsigned int*, int, unsigned int, const unsigned char*,
                                           int, int, int, const unsigned char*, int, int, int);
template void SoftPaintOps::spanIntoWords(int&, int&, int, int, unsigned int*, int, unsigned int, const unsigned int*,
                                          int, int, const int*, const int*, const unsigned char*, int, int, int);
template void SoftPaintOps::spanIntoWords(int&, int&, int, int, unsigned int*, int, unsigned int, const unsigned char*,
                                          int, int, const int*, const int*, const unsigned char*, int, int, int);

void SoftPaintOps::blend_it_(int x, int y, int w, int h, unsigned char* dst, int dstStride, unsigned int channelMask,
                             const unsigned int* src, int srcStride, int srcX, int srcY, const unsigned char* alpha,
                             int alphaStride, int alphaX, int alphaY)
{
    // A 32-bit source is its alpha bytes, every fourth byte from byte 3.
    const unsigned char* values = reinterpret_cast<const unsigned char*>(srcStride < 1 ? src : src + srcX) + 3;
    blendIntoBytes(x, y, w, h, dst, dstStride, channelMask, values, 4, srcStride * 4, srcStride < 1 ? 0 : srcY,
                   alpha, alphaStride, alphaX, alphaY);
}

void SoftPaintOps::blend_it_(int x, int y, int w, int h, unsigned char* dst, int dstStride, unsigned int channelMask,
                             const unsigned char* src, int srcStride, int srcX, int srcY, const unsigned char* alpha,
                             int alphaStride, int alphaX, int alphaY)
{
    blendIntoBytes(x, y, w, h, dst, dstStride, channelMask, srcStride < 1 ? src : src + srcX, 1, srcStride,
                   srcStride < 1 ? 0 : srcY, alpha, alphaStride, alphaX, alphaY);
}

void SoftPaintOps::blendIntoBytes(int x, int y, int w, int h, unsigned char* dst, int dstStride,
                                  unsigned int channelMask, const unsigned char* values, int valueStep,
                                  int rowBytes, int srcY, const unsigned char* alpha, int alphaStride, int alphaX,
                                  int alphaY)
{
    if (!byteTargetWritable(channelMask))
        return;
    const ColourBlendPath path = colourBlendPath(m_srcFactor, m_dstFactor);
    if (path == kColourBlend)
        s_blendDitherUsed = 1;
    if (w <= 0 || h <= 0)
        return;
    const bool constant = rowBytes < 1;
    if (constant && constantDoesNothing(path, m_dstFactor, alpha ? alpha[0] : values[0]))
        return;
    ByteBlendRow row{};
    row.srcStep = constant ? 0 : valueStep;
    row.alphaStep = constant ? 0 : 1;
    row.count = w;
    row.dither = BlendDitherValue();
    row.srcFactor = m_srcFactor;
    row.dstFactor = m_dstFactor;
    const auto blendRow = byteTargetBlendKernels().blend[path];
    for (int j = 0; j < h; ++j) {
        row.dst = rowAt(dst, dstStride, x, y + j);
        row.src = constant ? values : values + int64_t(srcY + j) * rowBytes;
        row.alpha = !alpha ? nullptr : constant ? alpha : rowAt(alpha, alphaStride, alphaX, alphaY + j);
        blendRow(row);
    }
}

void SoftPaintOps::blend_it_(int& col, int& row, int lastCol, int lastRow, unsigned char* dst, int dstStride,
                             unsigned int channelMask, const unsigned int* src, int srcStride, int srcRows,
                             const int* colMap, const int* rowMap, const unsigned char* alpha, int alphaStride,
                             int alphaX, int alphaY)
{
    spanIntoBytes(col, row, lastCol, lastRow, dst, dstStride, channelMask,
                  reinterpret_cast<const unsigned char*>(src) + 3, 4, srcStride, srcRows, colMap, rowMap, alpha,
                  alphaStride, alphaX, alphaY);
}

void SoftPaintOps::blend_it_(int& col, int& row, int lastCol, int lastRow, unsigned char* dst, int dstStride,
                             unsigned int channelMask, const unsigned char* src, int srcStride, int srcRows,
                             const int* colMap, const int* rowMap, const unsigned char* alpha, int alphaStride,
                             int alphaX, int alphaY)
{
    spanIntoBytes(col, row, lastCol, lastRow, dst, dstStride, channelMask, src, 1, srcStride, srcRows, colMap,
                  rowMap, alpha, alphaStride, alphaX, alphaY);
}

void SoftPaintOps::spanIntoBytes(int& col, int& row, int lastCol, int lastRow, unsigned char* dst, int dstStride,
                                 unsigned int channelMask, const unsigned char* values, int valueStep, int srcStride,
                                 int srcRows, const int* colMap, const int* rowMap, const unsigned char* alpha,
                                 int alphaStride, int alphaX, int alphaY)
{
    if (!byteTargetWritable(channelMask))
        return;
    const ColourBlendPath path = colourBlendPath(m_srcFactor, m_dstFactor);
    if (path == kColourBlend)
        s_blendDitherUsed = 1;
    uint8_t gathered[kChunk];
    uint8_t weights[kChunk];
    ByteBlendRow run{};
    run.src = gathered;
    run.srcStep = 1;
    run.alpha = alpha ? weights : nullptr;
    run.alphaStep = 1;
    run.dither = BlendDitherValue();
    run.srcFactor = m_srcFactor;
    run.dstFactor = m_dstFactor;
    const auto blendRow = byteTargetBlendKernels().blend[path];
    const int64_t rowBytes = int64_t(srcStride) * valueStep;
    walkSpan(col, row, lastCol, lastRow, srcStride, srcRows, colMap, rowMap, [&](int r, int v, int first, int n) {
        const unsigned char* in = values + v * rowBytes;
        const unsigned char* plane = alpha ? alpha + int64_t(alphaY + v) * alphaStride + alphaX : nullptr;
        for (int k = 0; k < n; ++k) {
            gathered[k] = in[int64_t(colMap[first + k]) * valueStep];
            if (plane)
                weights[k] = plane[colMap[first + k]];
        }
        run.dst = rowAt(dst, dstStride, first, r);
        run.count = n;
        blendRow(run);
    });
}
