/*
 * Turns a boundary of four edges into a vertex mesh and converts between canvas positions and
 * texture coordinates through it. A rebuild samples the edges, blends the interior, replaces the
 * texture coordinates by perspective ones where the shape allows it, and bends them by the bias
 * last. Two coordinate arrays are kept, with and without the bias, so the bias can change without
 * a new mesh. setBias and getBiasPosition first rebuild a dirty mesh; the const lookups read the
 * arrays as they stand, so they answer for the last mesh built.
 */
#include "WarpEngine.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include "CornerWarpSolver.h"
#include "PaintUndoRecords.h"
#include "ilQOTiledImage.h"
#include "PerspectiveWarpSolver.h"
#include "qoLinearTolerance.h"
#include "qoStopWatch.h"

namespace {

using qoLinear::Point2;
using qoLinear::Point2Flt;
using qoLinear::PointFlt;
using PointArray = qo::vector<Point2Flt>;

// Indices into m_boundary; kEdgeCount is also the size the boundary must have before a mesh is
// made.
enum { kLeftEdge = 0, kBottomEdge = 1, kRightEdge = 2, kTopEdge = 3, kEdgeCount = 4 };

// Positive when b is turned counterclockwise from a with y pointing up: (1, 0) and (0, 1) give 1.
// The side and convexity tests rest on this sign.
double cross2(double ax, double ay, double bx, double by)
{
    return ax * by - ay * bx;
}

double cross2(const Point2& a, const Point2& b)
{
    return cross2(a.x, a.y, b.x, b.y);
}

Point2 toPoint2(const Point2Flt& p)
{
    return Point2(p.x, p.y);
}

// Samples the edge at k / segments and gives each sample its share of the
// cumulative chord length.  An edge of no length has no chord parameter: its
// samples are spaced evenly in parameter instead.
void sampleEdge(const qoLinear::ParamLine2& edge, int segments, Point2Flt* points, float* params)
{
    // segments must be at least 1, since it divides the parameter; points and params must each
    // have room for segments + 1 entries.
    double total = 0.0;
    Point2 previous = edge.eval(0.0);
    qo::vector<double> lengths(segments + 1);
    for (int k = 0; k <= segments; ++k) {
        const Point2 p = edge.eval(double(k) / segments);
        points[k] = Point2Flt(p);
        total += qoLinear::distance(previous, p);
        lengths[k] = total;
        previous = p;
    }
    // Cumulative lengths of 0, 1 and 4 give the parameters 0, 0.25 and 1. A total that is zero,
    // infinite or NaN falls back to even spacing, so no division by it takes place.
    const bool chordUsable = total > 0.0 && std::isfinite(total);
    for (int k = 0; k <= segments; ++k)
        params[k] = static_cast<float>(chordUsable ? lengths[k] / total : double(k) / segments);
    params[0] = 0.0f;
    params[segments] = 1.0f;
}

// The bilinear image of (s, t) on the corners a (0, 0), b (1, 0), c (1, 1), d (0, 1).
Point2Flt bilinear(const Point2Flt& a, const Point2Flt& b, const Point2Flt& c, const Point2Flt& d, float s, float t)
{
    const float w00 = (1 - s) * (1 - t), w10 = s * (1 - t), w11 = s * t, w01 = (1 - s) * t;
    return Point2Flt(w00 * a.x + w10 * b.x + w11 * c.x + w01 * d.x, w00 * a.y + w10 * b.y + w11 * c.y + w01 * d.y);
}

// NaN comes out as 0, because std::max keeps its first argument when the comparison fails.
float clampUnit(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

// Raises one texture axis to the power curve that maps bias to 0.5; a bias
// of 0.5 or outside (0, 1) leaves the unbiased coordinate.
float biased(float unbiased, float bias)
{
    // A bias of 0.25 gives the exponent log 0.5 / log 0.25 = 0.5, and 0.25 to the power 0.5 is
    // 0.5. The ends 0 and 1 stay where they are.
    if (bias > 0.0f && bias < 0.5f)
        return powf(unbiased, log10f(0.5f) / log10f(bias));
    // The same curve mirrored about the middle: a bias of 0.75 also gives the exponent 0.5, and 1
    // - 0.25^0.5 is 0.5.
    if (bias > 0.5f && bias < 1.0f)
        return 1.0f - powf(1.0f - unbiased, log10f(0.5f) / log10f(1.0f - bias));
    return unbiased;
}

} // namespace

WarpEngine::WarpEngine() = default;

WarpEngine::~WarpEngine() = default;

int WarpEngine::segmentsFor(double length) const
{
    // Written as a negation so that a NaN length also ends here with one segment.
    if (!(length > 0.0))
        return 1;
    // The cap keeps the conversions to int in range even for an infinite length. It is the length
    // at which one segment per 128 pixels reaches kMaxSegments.
    const double capped = std::min(length, double(kMaxSegments) * 128.0);
    int segments;
    if (m_inInteraction) {
        // A coarser mesh while interacting: one segment per 128 pixels but at least 50, and never
        // finer than one per 4 pixels. A length of 1000 gives min(50, 250) = 50 here against 250
        // outside interaction; a length of 100 gives 25 in both cases.
        const int perBlock = std::max(50, int(std::trunc(capped * 0.0078125 + 0.5)));
        segments = std::min(perBlock, int(std::trunc(capped / 4.0)));
    } else {
        segments = int(std::trunc(capped / kPixelStep));
    }
    return std::min(kMaxSegments, std::max(1, segments));
}

void WarpEngine::generateGrid(int columnSegments, int rowSegments)
{
    // Without exactly four edges the mesh is emptied, and the zero counts make the point and
    // texture lookups return false.
    if (m_boundary.size() != kEdgeCount) {
        m_positions.clear();
        m_uvs.clear();
        m_unbiasedUVs.clear();
        m_cols = m_rows = 0;
        return;
    }
    tessellateEdges(columnSegments, rowSegments);

    float minX = FLT_MAX, minY = FLT_MAX, maxX = -FLT_MAX, maxY = -FLT_MAX;
    for (const Point2Flt& p : m_positions) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Rounds outwards so that the tile covers each vertex: x from 10.3 to 20.2 gives x = 10 and nx
    // = 21 - 10 = 11.
    m_boundTile.x = int32_t(std::floor(minX));
    m_boundTile.y = int32_t(std::floor(minY));
    m_boundTile.nx = int32_t(std::ceil(maxX)) - m_boundTile.x;
    m_boundTile.ny = int32_t(std::ceil(maxY)) - m_boundTile.y;

    // Needs m_boundTile, set just above, as its origin and size. The bias has to follow, because
    // the perspective step overwrites both coordinate arrays.
    if (isPerspectiveTransform())
        applyPerspective();
    applyBias();
}

void WarpEngine::tessellateEdges(int columnSegments, int rowSegments)
{
    const auto edgeLength = [this](int edge) {
        return qoLinear::distance(m_boundary[edge].eval(0.0), m_boundary[edge].eval(1.0));
    };
    // Opposite edges must have equally many samples to be joined into rows and columns, so the
    // longer one of each pair sets the count for both.
    if (columnSegments <= 0)
        columnSegments = segmentsFor(std::max(edgeLength(kBottomEdge), edgeLength(kTopEdge)));
    if (rowSegments <= 0)
        rowSegments = segmentsFor(std::max(edgeLength(kLeftEdge), edgeLength(kRightEdge)));
    const int n = columnSegments, m = rowSegments;
    m_cols = n + 1;
    m_rows = m + 1;
    m_positions.resize(m_rows * m_cols);
    m_uvs.resize(m_rows * m_cols);
    m_unbiasedUVs.resize(m_rows * m_cols);

    PointArray bottom(m_cols), top(m_cols), left(m_rows), right(m_rows);
    qo::vector<float> bottomU(m_cols), topU(m_cols), leftV(m_rows), rightV(m_rows);
    sampleEdge(m_boundary[kBottomEdge], n, bottom.data(), bottomU.data());
    sampleEdge(m_boundary[kTopEdge], n, top.data(), topU.data());
    sampleEdge(m_boundary[kLeftEdge], m, left.data(), leftV.data());
    sampleEdge(m_boundary[kRightEdge], m, right.data(), rightV.data());

    // The corners are shared: the bottom and top edges place them.
    left[0] = bottom[0];
    right[0] = bottom[n];
    left[m] = top[0];
    right[m] = top[n];

    const float invN = 1.0f / n, invM = 1.0f / m, invNM = 1.0f / (float(n) * float(m));
    const Point2Flt p00 = bottom[0], p0n = bottom[n], pm0 = top[0], pmn = top[n];
    for (int r = 0; r <= m; ++r) {
        const float fr = float(r), gr = float(m - r);
        for (int c = 0; c <= n; ++c) {
            const float fc = float(c), gc = float(n - c);
            Point2Flt& p = m_positions[r * m_cols + c];
            // Transfinite blend: left to right plus bottom to top, less the bilinear blend of the
            // corners, which both sums contain. On row 0 the first and last terms cancel and leave
            // bottom[c], so the border follows the edges. This holds only because the side samples
            // were made to share the corners above.
            p.x = (gc * left[r].x + fc * right[r].x) * invN + (gr * bottom[c].x + fr * top[c].x) * invM -
                  (gc * gr * p00.x + fc * gr * p0n.x + gc * fr * pm0.x + fr * fc * pmn.x) * invNM;
            p.y = (gc * left[r].y + fc * right[r].y) * invN + (gr * bottom[c].y + fr * top[c].y) * invM -
                  (gc * gr * p00.y + fc * gr * p0n.y + gc * fr * pm0.y + fr * fc * pmn.y) * invNM;
            // The same blend for the texture: the left and right edges carry
            // u = 0 and 1, so their term cancels the corner term c / n (v likewise).
            const float u = (gr * bottomU[c] + fr * topU[c]) * invM;
            const float v = (gc * leftV[r] + fc * rightV[r]) * invN;
            m_uvs[r * m_cols + c] = m_unbiasedUVs[r * m_cols + c] = Point2Flt(u, v);
        }
    }
    // Set exactly, since multiplying by the rounded 1 / n and 1 / m may leave the corners slightly
    // off 0 or 1.
    m_uvs[0] = m_unbiasedUVs[0] = Point2Flt(0.0f, 0.0f);
    m_uvs[n] = m_unbiasedUVs[n] = Point2Flt(1.0f, 0.0f);
    m_uvs[m * m_cols] = m_unbiasedUVs[m * m_cols] = Point2Flt(0.0f, 1.0f);
    m_uvs[m * m_cols + n] = m_unbiasedUVs[m * m_cols + n] = Point2Flt(1.0f, 1.0f);
}

// Decides from the corners alone whether the perspective mapping applies; when it does not, the
// blended texture coordinates stay.
bool WarpEngine::isPerspectiveTransform() const
{
    PointFlt lt, lb, rb, rt;
    if (!getBoundaryPoints(lt, lb, rb, rt))
        return false;
    const auto sub = [](const PointFlt& a, const PointFlt& b) { return Point2(double(a.x) - b.x, double(a.y) - b.y); };
    const Point2 w1 = sub(lb, lt), w2 = sub(rb, lb), w3 = sub(rt, rb), w4 = sub(lt, rt);
    const Point2 k1 = sub(rb, lt), k2 = sub(rt, lb);
    const double a = cross2(w1, w2), b = cross2(w2, w4);
    // Both products vanish together when the corners lie on one line or the bottom edge has no
    // length. A parallelogram has only b at zero and passes.
    if (a * a < qoLinear::epsilonTol && b * b < qoLinear::epsilonTol)
        return false;
    // The corners off each diagonal must lie strictly on opposite sides of it. For a unit square
    // the two cross products are 1 and -1, so the product is negative; a corner on the diagonal
    // gives 0 and is refused, as is a concave or crossed shape.
    if (cross2(w1, k1) * cross2(w3, k1) >= 0.0)
        return false;
    return cross2(w2, k2) * cross2(w4, k2) < 0.0;
}

void WarpEngine::applyPerspective()
{
    const int m = m_rows - 1, n = m_cols - 1;
    // The corners are taken relative to the bound tile, whose width and height the solver also
    // receives; the points passed in the loop are relative to it too.
    const float ox = float(m_boundTile.x), oy = float(m_boundTile.y);
    const auto corner = [&](int r, int c) {
        const Point2Flt& p = m_positions[r * m_cols + c];
        return Point2Flt(p.x - ox, p.y - oy);
    };
    const Point2Flt q0 = corner(0, 0), q1 = corner(m, 0), q2 = corner(m, n), q3 = corner(0, n);
    const float quad[8] = {q0.x, q0.y, q1.x, q1.y, q2.x, q2.y, q3.x, q3.y};
    PerspectiveWarpSolver solver(quad, float(m_boundTile.nx), float(m_boundTile.ny), 1.0, 1.0);
    solver.init();
    for (int i = 0; i < m_uvs.size(); ++i) {
        // The point that the bilinear mapping of the corners gives this
        // texture coordinate (where the lines of constant u and v meet).
        Point2Flt p = bilinear(q0, q3, q2, q1, m_uvs[i].x, m_uvs[i].y);
        solver.getUnitUVForXY(p.x, p.y);
        // Stored in both arrays, so the perspective result becomes the new unbiased base for
        // applyBias.
        m_uvs[i] = m_unbiasedUVs[i] = Point2Flt(clampUnit(p.x), clampUnit(p.y));
    }
}

// Reads the unbiased array and writes the other, so repeated calls do not compound and a new bias
// needs no new mesh.
void WarpEngine::applyBias()
{
    for (int i = 0; i < m_uvs.size(); ++i) {
        m_uvs[i].x = biased(m_unbiasedUVs[i].x, m_biasU);
        m_uvs[i].y = biased(m_unbiasedUVs[i].y, m_biasV);
    }
}

// The result tells setBias that the mesh changed and a redraw is due. The flag is cleared even if
// the boundary gave an empty mesh, so that is not retried until the grid is marked dirty again.
bool WarpEngine::rebuildDirtyGrid()
{
    if (!m_gridDirty)
        return false;
    qoOS::StopWatch watch;
    watch.start();
    generateGrid(0, 0);
    printf("generateGrip time cost: %f. \n", watch.stop());
    m_gridDirty = false;
    return true;
}

// Opposite edges are walked in opposite directions, so between them both side values have the same
// sign, whichever way the cell winds. Zero counts as inside. The vertices at row + 1 and col + 1
// must exist.
bool WarpEngine::isInVertexCell(const PointArray& points, int row, int col, const Point2& q) const
{
    const Point2 p00 = toPoint2(points[row * m_cols + col]), p01 = toPoint2(points[row * m_cols + col + 1]);
    const Point2 p10 = toPoint2(points[(row + 1) * m_cols + col]);
    const Point2 p11 = toPoint2(points[(row + 1) * m_cols + col + 1]);
    const auto side = [&q](const Point2& from, const Point2& to) {
        return cross2(to.x - from.x, to.y - from.y, q.x - from.x, q.y - from.y);
    };
    // Between the left and right edges, and between the bottom and top edges.
    return side(p10, p00) * side(p01, p11) >= 0.0 && side(p00, p01) * side(p11, p10) >= 0.0;
}

bool WarpEngine::getUVFromPoint(const Point2& point, float& u, float& v, bool unbiased) const
{
    if (m_positions.empty() || m_cols < 2 || m_rows < 2)
        return false;
    // Linear scan from row 0. A point on an edge shared by two cells matches both, and the first
    // one found answers.
    for (int r = 0; r + 1 < m_rows; ++r) {
        for (int c = 0; c + 1 < m_cols; ++c) {
            if (isInVertexCell(m_positions, r, c, point)) {
                computeUV(r, c, point, unbiased ? m_unbiasedUVs : m_uvs, u, v);
                return true;
            }
        }
    }
    return false;
}

void WarpEngine::computeUV(int row, int col, const Point2& point, const PointArray& uvs, float& u, float& v) const
{
    const int i00 = row * m_cols + col, i01 = i00 + 1, i10 = i00 + m_cols, i11 = i10 + 1;
    const Point2Flt &p00 = m_positions[i00], &p01 = m_positions[i01];
    const Point2Flt &p10 = m_positions[i10], &p11 = m_positions[i11];
    // The solver gets the cell's corners counterclockwise. In a mirrored cell the two columns are
    // swapped, so s then runs from p01 towards p00 and is turned back below: 0.25 becomes 0.75. t
    // is unaffected.
    const bool counterClockwise =
        cross2(double(p01.x) - p00.x, double(p01.y) - p00.y, double(p10.x) - p00.x, double(p10.y) - p00.y) > 0.0;
    CornerWarpSolver solver;
    const Point2Flt order[4] = {counterClockwise ? p00 : p01, counterClockwise ? p01 : p00,
                                counterClockwise ? p11 : p10, counterClockwise ? p10 : p11};
    solver.m_p0 = {order[0].x, order[0].y};
    solver.m_p1 = {order[1].x, order[1].y};
    solver.m_p2 = {order[2].x, order[2].y};
    solver.m_p3 = {order[3].x, order[3].y};
    float s = float(point.x), t = float(point.y);
    if (solver.getUnitUVForXY(s, t)) {
        if (!counterClockwise)
            s = 1.0f - s;
    } else {
        // The point lies in this cell, so its middle is the nearer guess.
        s = t = 0.5f;
    }
    // s and t are the place within the cell; blending the corners' texture coordinates there gives
    // the place in the whole texture.
    const Point2Flt uv = bilinear(uvs[i00], uvs[i01], uvs[i11], uvs[i10], s, t);
    u = clampUnit(uv.x);
    v = clampUnit(uv.y);
}

// The containment test of isInVertexCell, carried out in texture space. The caller must ensure at
// least one cell, since row and col fall back to 0.
void WarpEngine::clostestMeshGrid(float u, float v, const PointArray& uvs, int& row, int& col) const
{
    const auto side = [u, v](const Point2Flt& from, const Point2Flt& to) {
        return (to.x - from.x) * (v - from.y) - (to.y - from.y) * (u - from.x);
    };
    float best = FLT_MAX;
    row = col = 0;
    for (int r = 0; r + 1 < m_rows; ++r) {
        for (int c = 0; c + 1 < m_cols; ++c) {
            const int i00 = r * m_cols + c;
            const Point2Flt &p00 = uvs[i00], &p01 = uvs[i00 + 1];
            const Point2Flt &p10 = uvs[i00 + m_cols], &p11 = uvs[i00 + m_cols + 1];
            if (side(p10, p00) * side(p01, p11) >= 0.0f && side(p00, p01) * side(p11, p10) >= 0.0f) {
                row = r;
                col = c;
                return;
            }
            // Nearness is the sum of the horizontal and vertical distances to the four corners.
            // With two cells side by side, split at u = 0.5, the point (1.2, 0.25) scores 5.8 for
            // the first and 3.8 for the second, which wins. On a tie the earlier cell stays.
            float distance = 0.0f;
            for (const Point2Flt* p : {&p00, &p01, &p10, &p11})
                distance += std::fabs(u - p->x) + std::fabs(v - p->y);
            if (distance < best) {
                best = distance;
                row = r;
                col = c;
            }
        }
    }
}

// The reverse of computeUV: the solver works on the cell's texture corners and the blend on its
// positions. No swap for winding is made here, as u grows with the column and v with the row.
void WarpEngine::computePoint(int row, int col, float u, float v, const PointArray& uvs, Point2Flt& point) const
{
    const int i00 = row * m_cols + col, i01 = i00 + 1, i10 = i00 + m_cols, i11 = i10 + 1;
    CornerWarpSolver solver;
    solver.m_p0 = {uvs[i00].x, uvs[i00].y};
    solver.m_p1 = {uvs[i01].x, uvs[i01].y};
    solver.m_p2 = {uvs[i11].x, uvs[i11].y};
    solver.m_p3 = {uvs[i10].x, uvs[i10].y};
    float s = u, t = v;
    if (!solver.getUnitUVForXY(s, t)) {
        // The solver takes s and t by reference, so they are set afresh. With u and v from 0 to 1
        // the blended point stays among the cell's corners.
        s = u;
        t = v;
    }
    point = bilinear(m_positions[i00], m_positions[i01], m_positions[i11], m_positions[i10], s, t);
}

bool WarpEngine::getPointFromUV(float u, float v, Point2Flt& point, bool unbiased) const
{
    if (m_positions.empty() || m_cols < 2 || m_rows < 2)
        return false;
    const PointArray& uvs = unbiased ? m_unbiasedUVs : m_uvs;
    int row = 0, col = 0;
    clostestMeshGrid(u, v, uvs, row, col);
    computePoint(row, col, u, v, uvs, point);
    return true;
}

// Puts the texture's centre under position. The lookup is unbiased because the bias is itself an
// unbiased coordinate: where it reads 0.25, the curve for a bias of 0.25 yields 0.5. Outside the
// mesh u and v return as 0 and the bias is kept.
bool WarpEngine::setBias(const PointFlt& position, float& u, float& v, bool apply)
{
    if (rebuildDirtyGrid())
        m_redrawNeeded = true;
    u = v = 0.0f;
    if (!getUVFromPoint(Point2(position.x, position.y), u, v, true))
        return false;
    if (std::fabs(u - m_biasU) < qoLinear::epsilonTolFlt && std::fabs(v - m_biasV) < qoLinear::epsilonTolFlt)
        return true;
    m_biasU = u;
    m_biasV = v;
    m_redrawNeeded = true;
    // The positions and the unbiased coordinates do not depend on the bias, so bending again is
    // enough. Without apply the whole mesh is rebuilt at its next use instead.
    if (apply)
        applyBias();
    else
        m_gridDirty = true;
    return true;
}

// The inverse of setBias, looked up in the unbiased coordinates for the same reason. position is
// written only on success, with z = 0.
bool WarpEngine::getBiasPosition(PointFlt& position)
{
    rebuildDirtyGrid();
    Point2Flt point;
    if (!getPointFromUV(m_biasU, m_biasV, point, true))
        return false;
    position = PointFlt(point.x, point.y, 0.0f);
    return true;
}

void WarpEngine::setResampleFilter(EResampleFilterType type, int width, int height)
{
    // With the type unchanged the filter object is kept and only resized, and no redraw is
    // requested.
    if (m_filter && type == m_filterType) {
        m_filter->setFilterSize(width, height);
        return;
    }
    m_filter.reset();
    // Remembered before creation, so _ensureCreateResampleFilter can try the same type again if no
    // filter came back.
    m_filterType = type;
    m_filter = createResampleFilter(type, ResampleFilter::kClampToEdge);
    if (m_filter)
        m_filter->setFilterSize(width, height);
    m_redrawNeeded = true;
}

qo::Reference<ResampleFilter> WarpEngine::_ensureCreateResampleFilter()
{
    if (!m_filter)
        m_filter = createResampleFilter(m_filterType, ResampleFilter::kClampToEdge);
    return m_filter;
}

// Not a pure read: getBiasPosition rebuilds a dirty mesh, which replaces the arrays and clears the
// flag.
void WarpEngine::dump()
{
    puts("===== warpEngine parameters BEGIN====== ");
    PointFlt lt, lb, rb, rt;
    if (getBoundaryPoints(lt, lb, rb, rt))
        printf("leftTop: (%.f, %.f), leftBottom: (%.f, %.f), rightBottom: (%.f, %.f), rightTop: (%.f, %.f) \n", lt.x,
               lt.y, lb.x, lb.y, rb.x, rb.y, rt.x, rt.y);
    else
        puts("ERROR: invalid boundary points ");
    PointFlt bias;
    if (getBiasPosition(bias))
        printf("Bias: (%.f, %.f) \n", bias.x, bias.y);
    else
        puts("ERROR: invalid Bias Position ");
    puts("===== warpEngine parameters END====== ");
}
