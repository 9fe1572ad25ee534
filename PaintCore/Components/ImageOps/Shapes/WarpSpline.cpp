/*
 * Fits a lattice of mapped positions to point pairs, refines and sums such lattices, and resamples
 * an image through the result. The x and y positions live in two parallel float arrays indexed row
 * x columns + column; fitting, refine() and add() rewrite them, and doWarp_c(), float_eval() and
 * node() read them. For an image, setGrid() first caches weights and cells per pixel column and
 * row, and doWarp_c() combines the two at each pixel. A failed allocation leaves null arrays and
 * zero sizes, hence no interior.
 */
#include "WarpSpline.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "PixelInterp.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr float kSixth = 0.16666667f;

// The uniform cubic B-spline basis of a fraction in [0, 1].
void basis(float u, float (&w)[4])
{
    // The four weights sum to 1 up to rounding and reproduce straight lines, so a lattice of
    // undisplaced nodes maps a point to itself. A fraction of 0 gives 1/6, 4/6, 1/6, 0 and 0.5
    // gives 1/48, 23/48, 23/48, 1/48.
    const float u2 = u * u, u3 = u2 * u, v = 1 - u;
    w[0] = v * v * v * kSixth;
    w[1] = (3 * u3 - 6 * u2 + 4) * kSixth;
    w[2] = (-3 * u3 + 3 * u2 + 3 * u + 1) * kSixth;
    w[3] = u3 * kSixth;
}

// The weights of an old node's neighbours -1, 0, +1 in a node of the refined
// lattice: its old position is a node (odd index) or halfway between two
// (even index, the neighbours 0 and +1).
struct Subdivision
{
    int first;     // the old node of weight[0]
    float weight[3];
};

// Refined node m lies at old position (m + 1) / 2. Index 3 gives old nodes 1, 2, 3 with weights
// 1/8, 3/4, 1/8; index 2 gives nodes 1 and 2 with half each, for position 1.5.
Subdivision subdivision(int index)
{
    if (index % 2)
        return {(index + 1) / 2 - 1, {0.125f, 0.75f, 0.125f}};
    // The caller has to skip the zero third weight: the last refined index of n old nodes, 2n - 4,
    // starts at node n - 2, and a third node would be n, past the lattice.
    return {index / 2, {0.5f, 0.5f, 0}};
}

} // namespace

WarpSpline::WarpSpline(float spacing, int columns, int rows, TessPt origin, const TessPt* values,
                       const TessPt* locations, int count)
    : m_spacing(spacing),
      m_inverseSpacing(spacing > 0 ? 1 / spacing : 0),
      m_columns(std::max(columns, 0)),
      m_rows(std::max(rows, 0)),
      m_origin(origin)
{
    if (spacing > 0 && std::isfinite(spacing)) {
        m_latticeX = allocateLattice(m_columns, m_rows);
        m_latticeY = allocateLattice(m_columns, m_rows);
    }
    // IsValid() looks at the x lattice alone, so both arrays are dropped when either is missing.
    if (!m_latticeX || !m_latticeY) {
        m_latticeX.reset();
        m_latticeY.reset();
        m_columns = m_rows = 0;
        return;
    }
    warpToFeatures(values, locations, count);
}

WarpSpline::~WarpSpline() = default;

WarpSpline::Lattice WarpSpline::allocateLattice(int columns, int rows)
{
    // Spare floats let vector code read a whole last group.
    constexpr size_t kSpare = 15;
    const size_t nodes = size_t(columns) * size_t(rows);
    // Keeps the byte count below from overflowing; the 4 extra floats cover the 15 bytes added for
    // rounding.
    if (nodes > (std::numeric_limits<size_t>::max() / sizeof(float)) - kSpare - 4)
        return Lattice();
    // aligned_alloc wants a multiple of the alignment: 10 nodes and 15 spares take 100 bytes,
    // rounded up to 112. A lattice without nodes still gets 64 bytes.
    const size_t bytes = ((nodes + kSpare) * sizeof(float) + 15) / 16 * 16;
    float* data = static_cast<float*>(std::aligned_alloc(16, bytes));
    if (data)
        std::memset(data, 0, bytes);
    return Lattice(data);
}

bool WarpSpline::interiorCell(float s, int size, int& cell, float& fraction)
{
    // Compared as floats first, so that no far or undefined coordinate is
    // converted to an integer.
    if (!(s >= 1 && s < float(size - 2)))
        return false;
    // Here cell lies between 1 and size - 3, so nodes cell - 1 to cell + 2 exist. With size 6, s =
    // 3.25 gives cell 3 and fraction 0.25, using nodes 2 to 5, while s = 4 is refused. A size
    // below 4 has no interior.
    cell = int(std::floor(s));
    fraction = s - float(cell);
    return true;
}

void WarpSpline::warpToFeatures(const TessPt* values, const TessPt* locations, int count)
{
    if (!IsValid())
        return;
    const size_t nodes = size_t(m_columns) * size_t(m_rows);
    // Until the last loop the lattices hold sums of weighted displacements, not positions, so a
    // refit starts from zero and discards the earlier field.
    std::fill(m_latticeX.get(), m_latticeX.get() + nodes, 0.0f);
    std::fill(m_latticeY.get(), m_latticeY.get() + nodes, 0.0f);
    std::vector<float> denominator(nodes, 0.0f);

    for (int i = 0; i < count; ++i) {
        int c, r;
        float u, v;
        if (!interiorCell((locations[i].x - m_origin.x) * m_inverseSpacing, m_columns, c, u) ||
            !interiorCell((locations[i].y - m_origin.y) * m_inverseSpacing, m_rows, r, v))
            continue;
        float wx[4], wy[4];
        basis(u, wx);
        basis(v, wy);
        // The 16 weights add up to 1, so the sum of their squares is at least about 1/16 and the
        // divisions below cannot meet a zero.
        float sum = 0;
        for (int l = 0; l < 4; ++l)
            for (int k = 0; k < 4; ++k) {
                const float w = wx[k] * wy[l];
                sum += w * w;
            }
        const float dx = values[i].x - locations[i].x, dy = values[i].y - locations[i].y;
        // Taken alone, the pair would displace each node by w x d / sum, which the spline adds up
        // to d at the location. Where pairs share a node, their proposals are averaged with weight
        // w squared, so the nearer pair counts for more.
        for (int l = 0; l < 4; ++l)
            for (int k = 0; k < 4; ++k) {
                const size_t at = size_t(r - 1 + l) * size_t(m_columns) + size_t(c - 1 + k);
                const float w = wx[k] * wy[l], w2 = w * w;
                denominator[at] += w2;
                m_latticeX[at] += w2 * (w * dx / sum);
                m_latticeY[at] += w2 * (w * dy / sum);
            }
    }

    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_columns; ++c) {
            const size_t at = size_t(r) * size_t(m_columns) + size_t(c);
            // A node that no pair touched keeps displacement 0; dividing would give 0 / 0.
            if (denominator[at] != 0) {
                m_latticeX[at] /= denominator[at];
                m_latticeY[at] /= denominator[at];
            }
            m_latticeX[at] += float(c) * m_spacing + m_origin.x;
            m_latticeY[at] += float(r) * m_spacing + m_origin.y;
        }
}

bool WarpSpline::refine()
{
    constexpr int kLargest = std::numeric_limits<int>::max() / 2;
    if (!IsValid() || m_columns < 3 || m_rows < 3 || m_columns > kLargest || m_rows > kLargest)
        return false;
    const int columns = 2 * m_columns - 3, rows = 2 * m_rows - 3;
    // Both new lattices are made before any member changes, so a failure leaves the spline as it
    // was.
    Lattice x = allocateLattice(columns, rows), y = allocateLattice(columns, rows);
    if (!x || !y)
        return false;

    for (int n = 0; n < rows; ++n) {
        const Subdivision down = subdivision(n);
        for (int m = 0; m < columns; ++m) {
            const Subdivision across = subdivision(m);
            float sx = 0, sy = 0;
            for (int l = 0; l < 3; ++l) {
                // Skipping a zero weight also keeps the index in range, since the last refined row
                // has no third old row to read; the same holds for columns.
                if (down.weight[l] == 0)
                    continue;
                for (int k = 0; k < 3; ++k) {
                    const float w = down.weight[l] * across.weight[k];
                    if (w == 0)
                        continue;
                    const size_t at = size_t(down.first + l) * size_t(m_columns) + size_t(across.first + k);
                    sx += w * m_latticeX[at];
                    sy += w * m_latticeY[at];
                }
            }
            const size_t at = size_t(n) * size_t(columns) + size_t(m);
            x[at] = sx;
            y[at] = sy;
        }
    }

    m_latticeX = std::move(x);
    m_latticeY = std::move(y);
    m_columns = columns;
    m_rows = rows;
    // The origin moves by the halved spacing, so the spacing is halved first. Five nodes from 0 to
    // 32 at spacing 8 become seven nodes from 4 to 28 at spacing 4. Weights cached by an earlier
    // setGrid() still belong to the old lattice.
    m_spacing /= 2;
    m_inverseSpacing *= 2;
    m_origin.x += m_spacing;
    m_origin.y += m_spacing;
    return true;
}

void WarpSpline::add(const WarpSpline* other)
{
    if (!other || !IsValid() || !other->IsValid())
        return;
    const int columns = std::min(m_columns, other->m_columns), rows = std::min(m_rows, other->m_rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const size_t mine = size_t(r) * size_t(m_columns) + size_t(c);
            const size_t theirs = size_t(r) * size_t(other->m_columns) + size_t(c);
            // Both nodes hold absolute positions, so the rest position is taken off once. At rest
            // position 12, 13 here and 10 there give 13 + 10 - 12 = 11: displacements +1 and -2
            // sum to -1.
            m_latticeX[mine] += other->m_latticeX[theirs] - (float(c) * m_spacing + m_origin.x);
            m_latticeY[mine] += other->m_latticeY[theirs] - (float(r) * m_spacing + m_origin.y);
        }
}

void WarpSpline::setGrid(const ilTile& box)
{
    m_gridBox = box;
    const int nx = std::max(box.nx, 0), ny = std::max(box.ny, 0);
    // A box laid over the interior starts and ends on its border; the float
    // rounding of (border - origin) / spacing must not push those pixels out
    // of it, so coordinates this close to the border count as on it.
    constexpr float kBorder = 1.0f / 1024;
    const auto axis = [this](int first, float origin, int size, int count, std::vector<Weights>& weights,
                                      std::vector<int>& index) {
        weights.assign(size_t(count), Weights{});
        index.assign(size_t(count), -1);
        const float last = float(size - 2);
        for (int j = 0; j < count; ++j) {
            float s = (float(first + j) - origin) * m_inverseSpacing;
            // The negated test leaves out NaN too; skipped entries keep index -1.
            if (!(s > 1 - kBorder && s < last + kBorder) || size < 4)
                continue;
            s = std::min(std::max(s, 1.0f), last);
            // On the far border the floor would give size - 2, whose last node is missing, so the
            // cell before it is used with fraction 1. With size 6, s = 4 becomes cell 3 with
            // weights 0, 1/6, 4/6, 1/6 on nodes 2 to 5.
            const int cell = std::min(int(std::floor(s)), size - 3);
            basis(std::min(s - float(cell), 1.0f), weights[size_t(j)].w);
            index[size_t(j)] = cell;
        }
    };
    axis(box.x, m_origin.x, m_columns, nx, m_columnWeights, m_columnIndex);
    axis(box.y, m_origin.y, m_rows, ny, m_rowWeights, m_rowIndex);
}

bool WarpSpline::doWarp_c(ilVQMemoryImg* source, ilVQMemoryImg* target, const ilTile& box, PaintOps*)
{
    if (!source || !target || source->getNumChans() != 4 || target->getNumChans() != 4)
        return false;
    const int width = source->getWidth(), height = source->getHeight();
    // Cut to the target, which also keeps the loops within the caches that setGrid() sizes from
    // the box.
    const int nx = std::min(box.nx, target->getWidth()), ny = std::min(box.ny, target->getHeight());
    auto* in = reinterpret_cast<unsigned int*>(source->getData());
    auto* out = reinterpret_cast<unsigned int*>(target->getData());
    if (!in || !out || nx <= 0 || ny <= 0)
        return false;
    const int stride = target->getWidth();
    setGrid(box);

    // A mapped position this close outside the source still reads its border
    // pixel: the bilinear fraction would round to nothing anyway.
    constexpr float kEdge = 1.0f / 512;
    BeginInterp();
    for (int i = 0; i < ny; ++i) {
        unsigned int* row = out + size_t(i) * size_t(stride);
        const int r = m_rowIndex[size_t(i)];
        if (r < 0) {
            std::fill(row, row + nx, 0u);
            continue;
        }
        const float* wy = m_rowWeights[size_t(i)].w;
        for (int j = 0; j < nx; ++j) {
            const int c = m_columnIndex[size_t(j)];
            if (c < 0) {
                row[j] = 0;
                continue;
            }
            const float* wx = m_columnWeights[size_t(j)].w;
            float X = 0, Y = 0;
            for (int l = 0; l < 4; ++l) {
                const size_t at = size_t(r - 1 + l) * size_t(m_columns) + size_t(c - 1);
                const float* lx = m_latticeX.get() + at;
                const float* ly = m_latticeY.get() + at;
                X += wy[l] * (wx[0] * lx[0] + wx[1] * lx[1] + wx[2] * lx[2] + wx[3] * lx[3]);
                Y += wy[l] * (wx[0] * ly[0] + wx[1] * ly[1] + wx[2] * ly[2] + wx[3] * ly[3]);
            }
            // The negated test sends NaN to the zero branch as well, before the conversions to int
            // below.
            if (!(X > -kEdge && X < float(width - 1) + kEdge && Y > -kEdge && Y < float(height - 1) + kEdge)) {
                row[j] = 0;
                continue;
            }
            const int ix = std::min(int(std::max(X, 0.0f)), width - 1);
            const int iy = std::min(int(std::max(Y, 0.0f)), height - 1);
            // Rounds to a weight in 0 to 255: 0.25 becomes 64, and an overshoot below 1/512
            // becomes 0.
            const auto fraction = [](float f) {
                return static_cast<unsigned char>(std::min(std::max(int(f * 255 + 0.5f), 0), 255));
            };
            const unsigned char fx = fraction(X - float(ix)), fy = fraction(Y - float(iy));
            // The right neighbour of the last column (and the one above the
            // top row) is the pixel itself: its weight is 0 there.
            const int ix1 = std::min(ix + 1, width - 1), iy1 = std::min(iy + 1, height - 1);
            unsigned int top[2] = {in[size_t(iy) * size_t(width) + size_t(ix)],
                                   in[size_t(iy) * size_t(width) + size_t(ix1)]};
            unsigned int bottom[2] = {in[size_t(iy1) * size_t(width) + size_t(ix)],
                                      in[size_t(iy1) * size_t(width) + size_t(ix1)]};
            BilinearInterp(top, bottom, fx, fy, &row[j]);
        }
    }
    EndInterp();
    return true;
}

// Computes the same 16-node sum as doWarp_c(), but finds cell and weights from the point itself,
// so it needs no setGrid() call.
TessPt WarpSpline::float_eval(float x, float y) const
{
    int c, r;
    float u, v;
    if (!IsValid() || !interiorCell((x - m_origin.x) * m_inverseSpacing, m_columns, c, u) ||
        !interiorCell((y - m_origin.y) * m_inverseSpacing, m_rows, r, v))
        return {x, y};
    float wx[4], wy[4];
    basis(u, wx);
    basis(v, wy);
    TessPt mapped{0, 0};
    for (int l = 0; l < 4; ++l)
        for (int k = 0; k < 4; ++k) {
            const size_t at = size_t(r - 1 + l) * size_t(m_columns) + size_t(c - 1 + k);
            const float w = wx[k] * wy[l];
            mapped.x += w * m_latticeX[at];
            mapped.y += w * m_latticeY[at];
        }
    return mapped;
}

TessPt WarpSpline::node(int column, int row) const
{
    if (!IsValid() || column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return {};
    const size_t at = size_t(row) * size_t(m_columns) + size_t(column);
    return {m_latticeX[at], m_latticeY[at]};
}
