/*
 * Turns a polygon into a one-byte coverage mask and lays a texture through it. Each scan line is
 * intersected with the segments, the sorted crossings are paired into spans, and the spans are
 * summed over five sub-lines per pixel. The horizontal pass writes the buffer and the vertical
 * pass then corrects it in place, so their order is fixed. For a shape, RenderShapeMask runs this
 * only while the mask is dirty, and RenderShape paints with whatever mask is there.
 */
#include "ShapeFillRenderer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <cmath>

#include "PntHostGeometry.h"
#include "Shape.h"
#include "ShapeImageParms.h"
#include "agBox.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoMemAllocator.h"

namespace {

// Crossings of one scan line; the list grows past this when a line crosses more.
const size_t kCrossingsReserve = 4096;
// Spans shorter than 1/255 of a pixel cover nothing.
const float kShortestSpan = 0.003921569f;
// A sub-line sum (five sub-lines of 0..255) times this, shifted by 16, is a fifth of it.
const unsigned kFifth = 13108;

// Zeroed scratch memory from the engine's allocator, freed on leaving scope.
template <typename T> class Scratch
{
public:
    explicit Scratch(size_t count) : m_bytes(count * sizeof(T))
    {
        // A count of zero still asks for one byte, so a null result means that the allocation
        // failed. Callers must test get() before they use clear(), which does not check.
        m_data = static_cast<T*>(qoMemAllocator::alloc(m_bytes ? m_bytes : 1));
        if (m_data)
            std::memset(m_data, 0, m_bytes);
    }
    ~Scratch()
    {
        if (m_data)
            qoMemAllocator::free(m_data, m_bytes ? m_bytes : 1);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    T* get() const { return m_data; }
    void clear() { std::memset(m_data, 0, m_bytes); }

private:
    size_t m_bytes;
    T* m_data = nullptr;
};

// True when one neighbour is fully covered and the other empty, meaning the pixel between them
// lies on an edge.
bool isEdge(unsigned char a, unsigned char b)
{
    return (a == 255 && b == 0) || (a == 0 && b == 255);
}

// Removes one-pixel bumps in the edge ramps of a row, left to right in place.
void cleanRow(unsigned char* row, int width)
{
    // Two neighbours are read on each side, so a row narrower than five pixels stays as it is. The
    // left neighbours have already been cleaned.
    for (int x = 2; x < width - 2; ++x) {
        const unsigned char c = row[x];
        if (c == 0 || c == 255)
            continue;
        const unsigned char LL = row[x - 2], L = row[x - 1], R = row[x + 1], RR = row[x + 2];
        // A ramp should rise steadily from 0: in 0, 0, 90, 60, 200 the 90 is higher than the next
        // pixel and becomes 60. The last two cases do the same for ramps that fall from 255.
        if (L == 0 && R > 0 && R < c && R <= RR)
            row[x] = R;
        else if (R == 0 && L > 0 && L < c && L <= LL)
            row[x] = L;
        else if (L == 255 && R > c && R < 255 && RR <= R)
            row[x] = R;
        else if (R == 255 && L > c && L < 255 && LL <= L)
            row[x] = L;
    }
}

// Below this fill opacity the coverage is scaled.
const float kOpaqueFill = 0.997f;
const std::uint8_t kEmpty = 0;

} // namespace

void ShapeFillRenderer::setSegments(std::unique_ptr<LineSeg[]> segments, int count)
{
    // Takes over the array; a null array counts as no segments, whatever count says.
    m_segments = std::move(segments);
    m_count = m_segments ? std::max(count, 0) : 0;
    m_inverseSlopes.reset();
    if (m_count > 0) {
        m_inverseSlopes.reset(new float[size_t(m_count) * 2]);
        for (int i = 0; i < m_count; ++i) {
            // A zero dx or dy gives an infinite inverse here, which is not used because the scan
            // skips segments with no extent across the line.
            m_inverseSlopes[size_t(i) * 2] = 1.0f / m_segments[size_t(i)].dx;
            m_inverseSlopes[size_t(i) * 2 + 1] = 1.0f / m_segments[size_t(i)].dy;
        }
    }
}

ShapeFillRenderer::ShapeFillRenderer(std::unique_ptr<LineSeg[]> segments, int count, ilTile& box)
{
    setSegments(std::move(segments), count);
    const size_t width = size_t(std::max(box.nx, 0)), height = size_t(std::max(box.ny, 0));
    Scratch<unsigned char> buffer(width * height);
    if (!buffer.get())
        return;
    SetShapeMask(new ilSmartImage(ilPixel(ilUChar, 1, &kEmpty)));
    if (width == 0 || height == 0)
        return;
    // A failed pass drops the mask again, so that null tells the caller that nothing was made.
    if (!HorizontalScan(box, buffer.get())) {
        m_mask = nullptr;
        return;
    }
    VerticalScan(box, buffer.get());
    m_mask->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, buffer.get(), box.x, box.y, 0, box.nx, box.ny, 1,
                         nullptr);
}

ShapeFillRenderer::ShapeFillRenderer(ShapeFillRenderer* other)
{
    Init(other);
}

// Crossings beyond lo or hi are moved to the limit rather than dropped, which keeps their number
// even and the pairing into spans intact.
bool ShapeFillRenderer::ApplyScanLineToLineSegments(float x0, float y0, float /*x1*/, float y1, float lo, float hi,
                                                    std::vector<float>& crossings) const
{
    crossings.clear();
    if (m_count == 0 || !m_inverseSlopes)
        return false;
    const bool horizontal = y0 == y1;
    for (int i = 0; i < m_count; ++i) {
        const LineSeg& s = m_segments[size_t(i)];
        // Along the line, across it, and the inverse slope across.
        const float start = horizontal ? s.y : s.x;
        const float delta = horizontal ? s.dy : s.dx;
        const float at = horizontal ? y0 : x0;
        // A segment parallel to the line has no single crossing; its neighbours supply the
        // crossings at its ends.
        if (delta == 0)
            continue;
        const float end = start + delta;
        // Both ends are included, so a line through a shared vertex meets two segments there.
        // evenCrossings deals with the odd counts this can cause.
        if (at < std::min(start, end) || at > std::max(start, end))
            continue;
        const float inverse = m_inverseSlopes[size_t(i) * 2 + (horizontal ? 1 : 0)];
        // For a segment from (2, 0) with dx 4 and dy 8, the line y = 2 gives 2 + 4 * (2 * 0.125) =
        // 3, less x0.
        const float c = horizontal ? s.x + s.dx * ((at - s.y) * inverse) - x0
                                   : s.y + s.dy * ((at - s.x) * inverse) - y0;
        // Written so that a crossing that is not a number lands on lo.
        crossings.push_back(c >= lo ? std::min(c, hi) : lo);
    }
    return true;
}

void ShapeFillRenderer::FillScanLine(const std::vector<float>& crossings, int length, unsigned short* accumulator,
                                     unsigned char* line)
{
    // A span may end on the far border of the line, which is no pixel.
    auto add = [&](int pixel, int amount) {
        if (pixel >= length)
            return;
        accumulator[pixel] = (unsigned short)(accumulator[pixel] + amount);
        line[pixel] = (unsigned char)std::min(255, line[pixel] + amount);
    };
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
        const float a = crossings[k], b = crossings[k + 1];
        if (b - a < kShortestSpan)
            continue;
        // Crossings are not negative, so the cast rounds down to the pixel that holds the
        // crossing.
        const int i = int(a), j = int(b);
        if (i == j) {
            add(i, int((b - a) * 255));
            continue;
        }
        // A span from 1.25 to 3.5 adds 191 to pixel 1, 255 to pixel 2 and 127 to pixel 3.
        add(i, int((1 - (a - float(i))) * 255));
        add(j, int((b - float(j)) * 255));
        for (int p = i + 1; p < j; ++p)
            add(p, 255);
    }
}

bool ShapeFillRenderer::evenCrossings(float x0, float y0, float x1, float y1, float lo, float hi,
                                      std::vector<float>& crossings) const
{
    const bool horizontal = y0 == y1;
    if (!ApplyScanLineToLineSegments(x0, y0, x1, y1, lo, hi, crossings))
        return false;
    // A vertex on the line counts for both its edges: move the line off it,
    // 0.010 back and then forward in steps of 0.001, 19 positions in all.
    for (int retry = 0; crossings.size() % 2 != 0 && retry < 19; ++retry) {
        // Each shift is measured from the original line and runs from -0.010 to 0.008, far less
        // than the 0.25 between sub-lines. Only the line moves; positions along it keep the same
        // origin.
        const float shift = -0.010f + 0.001f * float(retry);
        if (horizontal)
            ApplyScanLineToLineSegments(x0, y0 + shift, x1, y1 + shift, lo, hi, crossings);
        else
            ApplyScanLineToLineSegments(x0 + shift, y0, x1 + shift, y1, lo, hi, crossings);
    }
    if (crossings.size() % 2 != 0) {
        if (horizontal)
            std::printf("Odd number of Horizontal intersection points! %f, %d\n", double(y0), int(crossings.size()));
        else
            std::printf("Odd number of Vertical intersection points! %f, %d, \n", double(x0), int(crossings.size()));
        // The caller has cleared its line buffer beforehand, so a sub-line given up here adds no
        // coverage.
        return false;
    }
    // Even-odd filling pairs neighbours in the list, which is only right in ascending order.
    std::sort(crossings.begin(), crossings.end());
    return true;
}

bool ShapeFillRenderer::HorizontalScan(ilTile box, unsigned char* out) const
{
    const int width = box.nx, height = box.ny;
    Scratch<unsigned char> line{size_t(width)};
    Scratch<unsigned short> accumulator{size_t(width)};
    if (!line.get() || !accumulator.get())
        return false;
    std::vector<float> crossings;
    crossings.reserve(kCrossingsReserve);
    float y = float(box.y);
    for (int k = 0; k <= 4 * height; ++k, y += 0.25f) {
        line.clear();
        if (evenCrossings(float(box.x), y, 0, y, 0, float(width), crossings))
            FillScanLine(crossings, width, accumulator.get(), line.get());
        if (k == 0 || k % 4 != 0)
            continue;
        // A fully covered pixel sums to 1275, and 1275 * 13108 >> 16 is 255; a factor of 13107
        // would give 254.
        unsigned char* row = out + size_t(k / 4 - 1) * size_t(width);
        for (int x = 0; x < width; ++x)
            row[x] = (unsigned char)((unsigned(accumulator.get()[x]) * kFifth) >> 16);
        // The sub-line on the row boundary also counts for the next row.
        for (int x = 0; x < width; ++x)
            accumulator.get()[x] = line.get()[x];
    }
    return true;
}

// Expects the result of HorizontalScan in out. It measures each column along y but changes only
// pixels on edges that run mostly sideways, where coverage along x is a poor measure.
bool ShapeFillRenderer::VerticalScan(ilTile box, unsigned char* out) const
{
    const int width = box.nx, height = box.ny;
    Scratch<unsigned char> line{size_t(height)};
    Scratch<unsigned short> accumulator{size_t(height)};
    if (!line.get() || !accumulator.get())
        return false;
    // The output pixel at (x, y), 0 beyond the box's columns.
    auto pixel = [&](int x, int y) -> unsigned char {
        return x < 0 || x >= width ? 0 : out[size_t(y) * size_t(width) + size_t(x)];
    };
    std::vector<float> crossings;
    crossings.reserve(kCrossingsReserve);
    float x = float(box.x);
    // Any y1 other than y0 makes the line vertical, also in a box one row high.
    const float below = float(box.y + height);
    for (int k = 0; k <= 4 * width; ++k, x += 0.25f) {
        line.clear();
        if (evenCrossings(x, float(box.y), x, below, 0, float(height), crossings))
            FillScanLine(crossings, height, accumulator.get(), line.get());
        if (k == 0 || k % 4 != 0)
            continue;
        const int c = k / 4 - 1;
        // The first and last rows are left out because the pixels above and below are read without
        // a range check.
        for (int y = 1; y < height - 1; ++y) {
            const unsigned s = accumulator.get()[y];
            // Sums outside 15 to 1264 mean almost empty or almost full; the rest give a v from 3
            // to 252.
            if (s < 15 || s > 1264)
                continue;
            const unsigned v = (s * kFifth) >> 16;
            const bool across = isEdge(pixel(c - 1, y), pixel(c + 1, y));
            bool along = isEdge(pixel(c, y - 1), pixel(c, y + 1));
            // On a shallow edge the full and empty pixels may lie above and below a neighbouring
            // column instead, so both are tried.
            if (!across && !along)
                along = isEdge(pixel(c - 1, y - 1), pixel(c - 1, y + 1)) ||
                        isEdge(pixel(c + 1, y - 1), pixel(c + 1, y + 1));
            unsigned char& o = out[size_t(y) * size_t(width) + size_t(c)];
            // At a corner or slanted edge both measures count, so 100 and 140 become 120. With
            // only across set, the horizontal value stands.
            if (across && along)
                o = (unsigned char)((o + v) >> 1);
            else if (along)
                o = (unsigned char)v;
        }
        for (int y = 0; y < height; ++y)
            accumulator.get()[y] = line.get()[y];
    }
    // Cleaning waits until all columns are corrected, since it compares pixels across columns.
    for (int y = 0; y < height; ++y)
        cleanRow(out + size_t(y) * size_t(width), width);
    return true;
}

ilTile ShapeFillRenderer::GetCrvBounds(Shape* shape)
{
    ag_mmbox* box = shape ? PntHost::AgBox(shape->GetOutlineCurve()) : nullptr;
    if (!ag_q_box_valid(box))
        return ilTile(0, 0, 0, 0, 0, 0);
    const float minX = float(box->min[0]), minY = float(box->min[1]);
    const float maxX = float(box->max[0]), maxY = float(box->max[1]);
    // A box from 10.5 to 20.2 gives x = 8 and a far pixel of 23, so nx is 16. The cast rounds
    // towards zero, so a negative minimum keeps a margin of at least one pixel.
    const int x = int(minX - 2), y = int(minY - 2);
    return ilTile(x, y, 0, int(maxX + 3) - x + 1, int(maxY + 3) - y + 1, 1);
}

void ShapeFillRenderer::CreateLinesFromCurve(ag_curve* curve, ilTile& box)
{
    int count = 0;
    std::unique_ptr<LineSeg[]> lines(PntHost::AgCurveLines(curve, box, count));
    // The array from the host becomes this renderer's own and replaces the previous segments.
    setSegments(std::move(lines), count);
}

void ShapeFillRenderer::RenderShapeMask(Shape* shape)
{
    ShapeImageParms* parms = shape ? shape->GetShapeParms() : nullptr;
    if (!m_maskDirty || !parms || !shape->GetOutlineCurve())
        return;
    ilTile box = GetCrvBounds(shape);
    CreateLinesFromCurve(shape->GetOutlineCurve(), box);
    // A new image is made instead of clearing the old one, which a copied renderer may still
    // share.
    SetShapeMask(new ilSmartImage(ilPixel(ilUChar, 1, &kEmpty)));
    if (parms->IsFillEnabled()) {
        Scratch<unsigned char> buffer(size_t(std::max(box.nx, 0)) * size_t(std::max(box.ny, 0)));
        if (!buffer.get())
            return;
        if (!box.isEmpty()) {
            // Leaving here keeps m_maskDirty set, so the next call tries again.
            if (!HorizontalScan(box, buffer.get()) || !VerticalScan(box, buffer.get()))
                return;
            FillShapeMask(parms, box, buffer.get());
        }
        // This also runs for an empty box, because an inverse shape without area still covers its
        // image bound.
        parms->PostProcessShapeMask(m_mask.get(), true);
    }
    m_maskDirty = false;
}

void ShapeFillRenderer::FillShapeMask(ShapeImageParms* parms, ilTile box, unsigned char* buffer)
{
    if (!parms || !buffer || !m_mask || box.isEmpty())
        return;
    const size_t count = size_t(box.nx) * size_t(box.ny);
    if (parms->GetFillOpacity() < kOpaqueFill) {
        // Rounded half away from zero; a negative opacity covers nothing.
        const unsigned a = unsigned(std::max(0L, std::lround(parms->GetFillOpacity() * 256)));
        // At opacity 0.5, a is 128 and full coverage of 255 becomes 127. The caller's buffer is
        // changed in place.
        for (size_t i = 0; i < count; ++i)
            buffer[i] = (unsigned char)((a * buffer[i]) >> 8);
    }
    m_mask->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, buffer, box.x, box.y, 0, box.nx, box.ny, 1, nullptr);
}

void ShapeFillRenderer::RenderShape(PaintOps* painter, Shape* shape)
{
    ShapeImageParms* parms = shape ? shape->GetShapeParms() : nullptr;
    if (m_mask && parms) {
        m_mask->ForceShrinkAttempt(false);
        // Read after the shrink attempt, since the texture is made in the size of these bounds.
        const ilTile bounds = m_mask->getBounds();
        // A shape clipped to the stack paints nowhere else, inverted ones included.
        const ilTile* clip = parms->IsUseImageBnd() ? &parms->GetImageBnd() : nullptr;
        ApplyMaskToImage(m_mask.get(), parms->GetFillTexture(bounds.nx, bounds.ny), painter, clip);
    }
    // Cleared even when there was no mask or no parameters to draw with.
    m_renderNeeded = false;
}
