/*
 * Moves a B-spline surface between its linked net and one flat block of doubles, and evaluates it
 * from the block. initialize lays out the block and fromAG fills it, clearing the object again if
 * the net proves broken. For an evaluation, loadWorkspace finds the span in each direction, copies
 * that span's knots and control points into a workspace, and the workspace does the arithmetic.
 * The bounding box, the edge flags and the last spans found are caches written by const methods;
 * modified() must follow any direct change to knots or points, or the box and edge flags go stale.
 */
#include "agCompactSurface.h"

#include "agBuild.h"
#include "agCompactSplineEval.h"
#include "agCompactSurfaceEval.h"
#include "agDispatch.h"
#include "agKnotShare.h"
#include "agMemory.h"
#include "agSurfaceKnots.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace qoAG {

namespace {

// The knots of one direction from the net: the line of nodes through `start`
// walked back to its first node, then count knots from index 1 - m on; the
// outermost two repeat their neighbours' intervals (none for degree 1).
// false when the net runs short or a node lacks its knot.
bool readKnots(const ag_snode* start, int direction, int m, int n, double* knots)
{
    const ag_snode* node = start;
    while (AGI_snode_prev(node, direction))
        node = AGI_snode_prev(node, direction);
    // The net supplies n + 2m - 1 knots, and the array has one more at each end. For m = 3 and n =
    // 2 the net fills indices -2 to 4, and -3 and 5 are made up below.
    for (int i = 1 - m; i <= n + m - 1; ++i, node = AGI_snode_next(node, direction)) {
        const double* t = node ? AGI_snode_knot(node, direction) : nullptr;
        if (!t)
            return false;
        knots[i] = *t;
    }
    // Repeating the neighbouring interval keeps the knots in order: net knots starting -1, 0 give
    // -2 in front, while a repeated end knot gives an interval of 0 and is simply repeated once
    // more.
    const double d0 = m != 1 ? knots[2 - m] - knots[1 - m] : 0.0;
    const double d1 = m != 1 ? knots[n + m - 1] - knots[n + m - 2] : 0.0;
    knots[-m] = knots[1 - m] - d0;
    knots[n + m] = knots[n + m - 1] + d1;
    return true;
}

// The span holding x among n spans of the knots, searched from `start`: the
// span that begins at a knot, or with fromAbove false the one that ends there.
// A direction of form above 0 wraps x (written back) and, from below at its
// start, moves x on by a period into the last span.
int findSpan(double& x, bool fromAbove, int n, int form, const double* knots, int start)
{
    const double x0 = knots[0], x1 = knots[n];
    if (form > 0)
        periodicWrap(x, x0, x1);
    // The start is only a hint: it is clamped, then the search walks up and back down as needed,
    // so a stale value costs steps but does not change the result. A parameter outside an open
    // domain ends in the first or last span.
    int i = std::clamp(start, 0, n - 1);
    while (x >= knots[i] && i < n - 1)
        ++i;
    int j = i;
    while (knots[j] > x && j > 0)
        --j;
    // The walk stops at the last of several equal knots, so the span before it may be empty, and
    // the inner loop steps back over such spans. With knots 0, 1, 1, 2 and x = 1, from above gives
    // span 2 (1 to 2) and from below span 0 (0 to 1).
    if (!fromAbove && std::fabs(knots[j] - x) < AG_tol_knot * (x1 - x0)) {
        if (j > 0) {
            int k = j - 1;
            while (k > 0 && knots[k] == knots[k + 1])
                --k;
            j = k;
        } else if (form > 0) {
            x += x1 - x0;
            j = n - 1;
        }
    }
    return j;
}

// The knots of span j into the workspace: in order, or mirrored about the
// span, so that the scheme works from the end nearer to x.
void loadKnots(const double* knots, int j, int m, bool forward, double* work)
{
    // Work index 0 is the near end of the span and index 1 the far end. For m = 2 the mirrored
    // form runs from knots[j + 3] down to knots[j - 2]. In the first and last spans this reaches
    // the outermost knots, which is why readKnots makes them up.
    if (forward)
        for (int i = -m; i <= m + 1; ++i)
            work[i] = knots[j + i];
    else
        for (int i = 0; i <= 2 * m + 1; ++i)
            work[-m + i] = knots[j + m + 1 - i];
}

// The line callback is a plain function pointer without a context argument, so print(FILE*) passes
// its destination to printToFile through this variable.
FILE* sm_printFile = nullptr;

void printToFile(const char* text)
{
    std::fprintf(sm_printFile, "%s\n", text);
}

} // namespace

agCompactSurface::agCompactSurface(const ag_surface* srf)
{
    fromAG(srf);
}

// The base is built afresh rather than copied, so the new object does not take over the reference
// count of the other. The default member values make it a valid empty object before the assignment
// clears it.
agCompactSurface::agCompactSurface(const agCompactSurface& other) : qo::ReferenceCount()
{
    *this = other;
}

agCompactSurface& agCompactSurface::operator=(const agCompactSurface& other)
{
    if (this == &other)
        return *this;
    clear();
    if (!other.storage)
        return *this;
    // This sets every size and pointer from the same shape, so the knot and point ranges copied
    // below match in length. It also resets the search hints to 0, which are not copied.
    initialize(other.nu, other.nv, other.mu, other.mv, other.formu, other.formv, other.dim, other.inputRational);
    reallyRational = other.reallyRational;
    poleu = other.poleu;
    polev = other.polev;
    singularitiesKnown = other.singularitiesKnown;
    edge3Singular = other.edge3Singular;
    edge1Singular = other.edge1Singular;
    edge0Singular = other.edge0Singular;
    edge2Singular = other.edge2Singular;
    boxValid = other.boxValid;
    std::copy(other.boxMin, other.boxMin + 4, boxMin);
    std::copy(other.boxMax, other.boxMax + 4, boxMax);
    std::copy(other.uKnots + uFirstKnot, other.uKnots + uLastKnot + 1, uKnots + uFirstKnot);
    std::copy(other.vKnots + vFirstKnot, other.vKnots + vLastKnot + 1, vKnots + vFirstKnot);
    std::copy(other.points, other.points + std::size_t(rowStride) * std::size_t(vPointCount), points);
    return *this;
}

agCompactSurface::~agCompactSurface() = default;

bool agCompactSurface::supported(int pointDim, bool rational)
{
    return pointDim == 3 || (pointDim == 4 && !rational);
}

void agCompactSurface::clear()
{
    // uKnots, vKnots and points refer into this block, so they have to be nulled together with it.
    storage.reset();
    nu = nv = mu = mv = formu = formv = dim = dimh = 0;
    inputRational = reallyRational = false;
    poleu = polev = 0;
    singularitiesKnown = edge3Singular = edge1Singular = edge0Singular = edge2Singular = false;
    boxValid = false;
    std::fill(boxMin, boxMin + 4, 0.0);
    std::fill(boxMax, boxMax + 4, 0.0);
    uPointCount = vPointCount = rowStride = uOrder = vOrder = 0;
    uFirstKnot = uLastKnot = vFirstKnot = vLastKnot = 0;
    lastUInterval = lastVInterval = 0;
    uKnots = vKnots = points = nullptr;
}

void agCompactSurface::initialize(int newNu, int newNv, int newMu, int newMv, int newFormu, int newFormv,
                                  int newDim, bool rational)
{
    clear();
    if (newNu < 1 || newNv < 1 || newMu < 1 || newMv < 1 || !supported(newDim, rational))
        return;
    nu = newNu;
    nv = newNv;
    mu = newMu;
    mv = newMv;
    formu = newFormu;
    formv = newFormv;
    dim = newDim;
    inputRational = reallyRational = rational;
    dimh = dim + (rational ? 1 : 0);
    uPointCount = nu + mu;
    vPointCount = nv + mv;
    rowStride = dimh * uPointCount;
    uOrder = mu + 1;
    vOrder = mv + 1;
    uFirstKnot = -mu;
    uLastKnot = nu + mu;
    vFirstKnot = -mv;
    vLastKnot = nv + mv;
    // With nu = 2, mu = 3, nv = 1, mv = 1 and dimh = 3 there are 9 u knots, 4 v knots and 5 x 2
    // points of 3 values, 43 doubles in all. The knot pointers are set mu and mv places into their
    // parts so that negative indices reach the first knots; here vKnots starts at offset 10 and
    // points at 13.
    const std::size_t uCount = std::size_t(nu + 2 * mu + 1), vCount = std::size_t(nv + 2 * mv + 1);
    storage.reset(new double[uCount + vCount + std::size_t(rowStride) * std::size_t(vPointCount)]);
    uKnots = storage.get() + mu;
    vKnots = storage.get() + uCount + mv;
    points = storage.get() + uCount + vCount;
}

void agCompactSurface::fromAG(const ag_surface* srf)
{
    if (!srf || !srf->node0) {
        clear();
        return;
    }
    const bool rational = srf->ratu == 1 || srf->ratv == 1;
    // A homogeneous surface's weighted coordinates and weight are taken as plain
    // coordinates of a non-rational one.
    const bool homogeneous = !rational && (srf->ratu < 0 || srf->ratv < 0);
    initialize(srf->nu, srf->nv, srf->mu, srf->mv, srf->formu, srf->formv, homogeneous ? srf->dim + 1 : srf->dim,
               rational);
    if (!storage)
        return;
    poleu = srf->poleu;
    polev = srf->polev;
    // The knot arrays exist only once initialize has succeeded. A failure from here on clears the
    // object, so a partly filled grid is never left behind.
    if (!readKnots(srf->node0, 0, mu, nu, uKnots) || !readKnots(srf->node0, 1, mv, nv, vKnots)) {
        clear();
        return;
    }
    // The grid starts at node0 itself, whereas readKnots first walked back to the beginning of the
    // line. The net is read column by column but stored row by row, u running fastest.
    const ag_snode* column = srf->node0;
    for (int i = 0; i < uPointCount; ++i, column = column->unext) {
        const ag_snode* node = column;
        for (int j = 0; j < vPointCount; ++j, node = node->vnext) {
            if (!node || !node->Pw) {
                clear();
                return;
            }
            std::copy(node->Pw, node->Pw + dimh, points + i * dimh + j * rowStride);
        }
        if (!column->unext && i + 1 < uPointCount) {
            clear();
            return;
        }
    }
}

ag_surface* agCompactSurface::toAG() const
{
    if (!storage)
        return nullptr;
    // A surface that came in as homogeneous was stored as a plain one of dim + 1 coordinates, and
    // it goes out in that form, not with its former rational flags.
    const int rat = inputRational ? 1 : 0;
    ag_surface* srf = ag_bld_srf(dim, 0, mu, mv, nu, nv, rat, rat, formu, formv);
    if (!srf || !srf->node0) {
        ag_delete(&srf);
        return nullptr;
    }
    // The poles are worked out from the present points before they are handed on, so values
    // carried over by fromAG are replaced.
    determineSingularities();
    srf->poleu = poleu;
    srf->polev = polev;
    // One double a column (row), shared down the column (along the row); the
    // sharing of equal knots is worked out below.
    for (int d = 0; d < 2; ++d) {
        const double* knots = d == 0 ? uKnots : vKnots;
        const int m = d == 0 ? mu : mv, n = d == 0 ? nu : nv;
        ag_snode* line = AGI_getFirstSurfaceNode(srf);
        // The loop covers only the knots that the net holds; the two made-up outermost ones are
        // not written back.
        for (int i = 1 - m; i <= n + m - 1 && line; ++i, line = AGI_snode_next(line, d)) {
            double* t = ag_al_dbl(1);
            if (!t) {
                ag_delete(&srf);
                return nullptr;
            }
            *t = knots[i];
            for (ag_snode* node = line; node; node = AGI_snode_next(node, 1 - d))
                (d == 0 ? node->u : node->v) = t;
        }
    }
    ag_snode* row = srf->node0;
    for (int j = 0; j < vPointCount && row; ++j, row = row->vnext) {
        ag_snode* node = row;
        for (int i = 0; i < uPointCount && node; ++i, node = node->unext)
            ag_V_copy(point(i, j), node->Pw, dimh);
    }
    // These work on the finished net, so knots and points must all be in place before them.
    AGI_joinKnotPointersInU(srf);
    AGI_joinKnotPointersInV(srf);
    AGI_removeOverMultipleKnotsInU(srf);
    AGI_removeOverMultipleKnotsInV(srf);
    return srf;
}

void agCompactSurface::modified()
{
    // The span hints may stay as they are, since findSpan corrects them.
    reallyRational = inputRational;
    poleu = polev = 0;
    singularitiesKnown = false;
    boxValid = false;
}

void agCompactSurface::getBoundingBox(double* min, double* max) const
{
    if (!storage)
        return;
    if (!boxValid) {
        // Starting from an inverted box lets the first point set both limits. Only dim values are
        // covered, so the weight of a rational surface stays out of the box, while the fourth
        // coordinate of a plain four-value surface is included.
        std::fill(boxMin, boxMin + dim, 1e200);
        std::fill(boxMax, boxMax + dim, -1e200);
        for (int j = 0; j < vPointCount; ++j)
            for (int i = 0; i < uPointCount; ++i) {
                const double* P = point(i, j);
                for (int c = 0; c < dim; ++c) {
                    boxMin[c] = std::min(boxMin[c], P[c]);
                    boxMax[c] = std::max(boxMax[c], P[c]);
                }
            }
        boxValid = true;
    }
    if (min)
        std::copy(boxMin, boxMin + dim, min);
    if (max)
        std::copy(boxMax, boxMax + dim, max);
}

void agCompactSurface::getUDomain(double& umin, double& umax) const
{
    umin = storage ? uKnots[0] : 0.0;
    umax = storage ? uKnots[nu] : 0.0;
}

void agCompactSurface::getVDomain(double& vmin, double& vmax) const
{
    vmin = storage ? vKnots[0] : 0.0;
    vmax = storage ? vKnots[nv] : 0.0;
}

void agCompactSurface::loadWorkspace(double u, double v, bool uFromAbove, bool vFromAbove,
                                     agCompactSurfaceEval* ws) const
{
    // findSpan takes the parameter by reference, so from here on u and v are the wrapped values,
    // and these are what the workspace receives as paramU and paramV. The spans left in the
    // workspace serve as the starting hints.
    const int ju = findSpan(u, uFromAbove, nu, formu, uKnots, ws->uInterval);
    const int jv = findSpan(v, vFromAbove, nv, formv, vKnots, ws->vInterval);
    // Strictly nearer the lower end: a parameter at a span's middle is loaded
    // mirrored.
    const bool forwardU = uKnots[ju + 1] - u > u - uKnots[ju];
    const bool forwardV = v - vKnots[jv] < vKnots[jv + 1] - v;
    loadKnots(uKnots, ju, mu, forwardU, ws->uKnotWork);
    loadKnots(vKnots, jv, mv, forwardV, ws->vKnotWork);
    for (int r = 0; r <= mu; ++r)
        for (int s = 0; s <= mv; ++s) {
            // The points have to be mirrored in step with the knots. Span 1 of degree 3 uses
            // columns 1 to 4, loaded as 1, 2, 3, 4 forward and as 4, 3, 2, 1 mirrored.
            const double* P = point(forwardU ? ju + r : ju + mu - r, forwardV ? jv + s : jv + mv - s);
            double* G = ws->point(r, s);
            // Stored rational points are not multiplied by their weight, but the scheme blends
            // homogeneous ones: (2, 0, 1) with weight 0.5 is loaded as (1, 0, 0.5, 0.5).
            if (reallyRational) {
                const double w = P[3];
                G[0] = P[0] * w;
                G[1] = P[1] * w;
                G[2] = P[2] * w;
                G[3] = w;
            } else if (inputRational || dimh == 3) {
                std::copy(P, P + 3, G);
            } else {
                std::copy(P, P + 4, G);
            }
        }
    ws->uInterval = ju;
    ws->vInterval = jv;
    ws->paramU = u;
    ws->paramV = v;
    ws->forwardU = forwardU;
    ws->forwardV = forwardV;
}

bool agCompactSurface::eval_n(agCompactSurfaceEval* ws, double u, double v, bool uFromAbove, bool vFromAbove,
                              double** out, int nd) const
{
    if (!storage || !ws || !out || nd < 0 || nd > agCompactSurfaceEval::kMaxOrder)
        return false;
    // The workspace takes this surface's shape, whatever it held before.
    ws->resize(std::max({mu, mv, nd}) + 1);
    ws->mu = mu;
    ws->mv = mv;
    ws->dim = dim;
    ws->dimh = dimh;
    ws->rational = dim < dimh;
    // The workspace must have been resized first, because this writes (mu + 1) by (mv + 1) points
    // into it. Its size also allows for nd, which may exceed both degrees.
    loadWorkspace(u, v, uFromAbove, vFromAbove, ws);
    ws->doEvaluation(nd, out);
    return true;
}

bool agCompactSurface::eval_n(double u, double v, bool uFromAbove, bool vFromAbove, double** out, int nd) const
{
    if (!storage || !out || nd < 0 || nd > agCompactSurfaceEval::kMaxOrder)
        return false;
    // A pooled workspace may last have served another surface, so the hints are kept in this
    // object, lent to the workspace for the call and read back before it returns to the pool. The
    // arguments are tested before this point, so a refused call takes no workspace.
    agCompactSurfaceEval* ws = getSurfaceEvalCtx(mu, mv, dim, dimh);
    ws->uInterval = lastUInterval;
    ws->vInterval = lastVInterval;
    eval_n(ws, u, v, uFromAbove, vFromAbove, out, nd);
    lastUInterval = ws->uInterval;
    lastVInterval = ws->vInterval;
    returnSurfaceEvalCtx(ws);
    return true;
}

void agCompactSurface::projected(int i, int j, double* out) const
{
    const double* P = point(i, j);
    std::copy(P, P + dim, out);
    // The divisor is read from the stored point, not from out, so it stays fixed while the fourth
    // value itself becomes 1: (2, 4, 6, 2) gives (1, 2, 3, 1).
    if (dim == 4 && !inputRational && P[3] != 0.0)
        for (int c = 0; c < 4; ++c)
            out[c] /= P[3];
}

bool agCompactSurface::edgeIsSingular(int edge) const
{
    // Known flags are returned without a new test, so determineSingularities has to drop
    // singularitiesKnown before it asks.
    if (singularitiesKnown) {
        switch (edge) {
        case 0: return edge0Singular;
        case 1: return edge1Singular;
        case 2: return edge2Singular;
        case 3: return edge3Singular;
        default: return false;
        }
    }
    if (!storage || edge < 0 || edge > 3)
        return false;
    // The edge's knot must have the full multiplicity of the crossing degree.
    const bool alongU = edge == 0 || edge == 2;
    const double* knots = alongU ? vKnots : uKnots;
    const int m = alongU ? mv : mu, n = alongU ? nv : nu;
    const bool atStart = edge == 0 || edge == 3;
    // The knot at the end counts itself, so m equal knots in a row are required, the made-up
    // outermost one not among them. With that multiplicity the edge curve depends on its own row
    // or column of points alone, so the test below can decide from those.
    int count = 0;
    for (int k = 0; k < m; ++k)
        if (atStart ? knots[-k] == knots[0] : knots[n + k] == knots[n])
            ++count;
    if (count < m)
        return false;

    // The starting corner is column 0 or the last one, row 0 or the last one. Edge 2 keeps the
    // last row and runs over the columns; edge 1 keeps the last column and runs over the rows.
    const int i0 = edge == 1 ? uPointCount - 1 : 0, j0 = edge == 2 ? vPointCount - 1 : 0;
    double first[4], other[4], min[4], max[4];
    projected(i0, j0, first);
    getBoundingBox(min, max);
    // Both sides are squared distances, so the diagonal is scaled by the machine tolerance itself
    // and no root is needed.
    const double tol2 = ag_v_dist2(min, max, dim) * AG_tol_mach;
    // This local count hides the member of the same name; point() still reads the control grid.
    const int points = alongU ? uPointCount : vPointCount;
    for (int k = 1; k < points; ++k) {
        projected(alongU ? k : i0, alongU ? j0 : k, other);
        if (ag_v_dist2(first, other, dim) > tol2)
            return false;
    }
    return true;
}

void agCompactSurface::determineSingularities() const
{
    singularitiesKnown = false;
    edge0Singular = edgeIsSingular(0);
    edge2Singular = edgeIsSingular(2);
    edge3Singular = edgeIsSingular(3);
    edge1Singular = edgeIsSingular(1);
    // Edges 3 and 1 are the ends of the u direction and edges 0 and 2 those of v, the start
    // counting 1 and the end 2. On an empty object each edge tests false and both values become 0.
    poleu = (edge3Singular ? 1 : 0) + (edge1Singular ? 2 : 0);
    polev = (edge0Singular ? 1 : 0) + (edge2Singular ? 2 : 0);
    singularitiesKnown = true;
}

void agCompactSurface::print(void (*line)(const char*)) const
{
    // The buffer is reused for each formatted line, so a callback that keeps the text has to copy
    // it. Longer lines are cut to fit by snprintf.
    char text[160];
    auto say = [&](const char* format, auto... values) {
        std::snprintf(text, sizeof text, format, values...);
        line(text);
    };
    line("--------------------");
    say("agCompactSurface: mu mv: %d %d", mu, mv);
    say("                  nu nv: %d %d", nu, nv);
    say("                  formu, formv: %d %d", formu, formv);
    say("                  poleu, polev: %d %d", poleu, polev);
    say("                  dim dimh: %d %d", dim, dimh);
    say("                  input rat: %d really rat: %d", int(inputRational), int(reallyRational));
    line("U-knots: ");
    // The storage test keeps an empty object from reading null arrays; it then prints the headings
    // alone.
    for (int i = uFirstKnot; storage && i <= uLastKnot; ++i)
        say("       : %f", uKnots[i]);
    line("V-knots: ");
    for (int i = vFirstKnot; storage && i <= vLastKnot; ++i)
        say("       : %f", vKnots[i]);
    line("CVs:");
    for (int i = 0; storage && i < uPointCount; ++i)
        for (int j = 0; j < vPointCount; ++j) {
            const double* P = point(i, j);
            if (dimh == 4)
                say("  cv %3d %3d: %f %f %f %f", i, j, P[0], P[1], P[2], P[3]);
            else
                say("  cv %3d %3d: %f %f %f", i, j, P[0], P[1], P[2]);
        }
}

void agCompactSurface::print(FILE* file) const
{
    // The former destination is put back afterwards, so a print started from within another one
    // leaves the outer one's file in place.
    FILE* saved = sm_printFile;
    sm_printFile = file;
    print(printToFile);
    sm_printFile = saved;
}

} // namespace qoAG
