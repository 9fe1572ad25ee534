#include "agFaceIso.h"

#include "agBoundaryRay.h"
#include "agCpList.h"
#include "agCurve.h"
#include "agDispatch.h"
#include "agIsoCurves.h"
#include "agLimits.h"
#include "agLinks.h"
#include "agMemory.h"
#include "agSplineEdit.h"
#include "agScratch.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// One direction of the surface's net: the fixed parameter's (across) or the
// curve's (along).
struct Direction
{
    int index;  // 0 u, 1 v
    ag_snode* next(const ag_snode* n) const { return AGI_snode_next(n, index); }
    ag_snode* prev(const ag_snode* n) const { return AGI_snode_prev(n, index); }
    double* knotOf(const ag_snode* n) const { return AGI_snode_knot(n, index); }
    double knot(const ag_snode* n) const { return *AGI_snode_knot(n, index); }
    // The last node of the run of nodes sharing n's knot.
    ag_snode* runEnd(ag_snode* n) const
    {
        while (next(n) && knotOf(next(n)) == knotOf(n))
            n = next(n);
        return n;
    }
    int multiplicity(ag_snode* n) const
    {
        int count = 1;
        for (const ag_snode* m = prev(n); m && knotOf(m) == knotOf(n); m = prev(m))
            ++count;
        for (const ag_snode* m = next(n); m && knotOf(m) == knotOf(n); m = next(m))
            ++count;
        return count;
    }
};

struct IsoLine
{
    ag_surface* srf;
    Direction across, along;
    int degreeAcross, degreeAlong, spansAlong;
    int pointSize, rat;
    double x;                 // the fixed parameter
    bool columnInterpolates;  // x is a knot of full multiplicity: take the column as it is
    ag_snode* column;         // a node of the column the points come from
};

// Moves *value onto a knot of the column within AG_tol_knot of it; the knot's
// full multiplicity is reported.
bool snapToKnot(const IsoLine& line, ag_snode* first, ag_snode* last, double* value)
{
    for (ag_snode* n = first;; n = line.along.next(n)) {
        if (std::fabs(line.along.knot(n) - *value) <= AG_tol_knot) {
            *value = line.along.knot(n);
            return line.along.multiplicity(n) >= line.degreeAlong;
        }
        if (n == last || !line.along.next(n))
            return false;
    }
}

// The piece of the line over [a, b]: a spline of the along degree whose knots
// copy the column's (sharing where it shares) and whose points are the column's
// points, or their blends across at x.
ag_spline* buildPiece(const IsoLine& line, double a, double b)
{
    const Direction& along = line.along;
    const int m = line.degreeAlong;
    ag_snode* bottom = line.column;
    while (along.prev(bottom))
        bottom = along.prev(bottom);
    ag_snode* first = bottom;  // the column's node in node0's row
    for (int k = 1; k < m && first; ++k)
        first = along.next(first);
    ag_snode* last = first;  // and in noden's row
    for (int k = 0; k < line.spansAlong && last; ++k)
        last = along.next(last);
    if (!first || !last)
        return nullptr;
    const bool startOnFullKnot = snapToKnot(line, first, last, &a);
    const bool endOnFullKnot = snapToKnot(line, first, last, &b);

    ag_snode* s = first;
    while (s != last && along.next(s) && along.knot(along.next(s)) <= a)
        s = along.next(s);
    ag_snode* e = along.next(s);
    int spans = 1;
    for (; e && e != last && along.knot(e) < b; e = along.next(e))
        ++spans;
    if (!e)
        return nullptr;

    ag_spline* bs = ag_bld_bs(line.srf->dim, nullptr, nullptr, 0, m, spans, line.rat, 0);
    if (!bs)
        return nullptr;
    ag_snode* from = s;
    for (int k = 1; k < m; ++k)
        from = along.prev(from);
    // The points across come in stride-4 arrays: rational ones in homogeneous
    // form with the weight fourth, homogeneous ones as stored, weight included.
    const int p = line.degreeAcross;
    const bool homogeneous = line.srf->ratu == -1 || line.srf->ratv == -1;
    const int rational = line.pointSize > line.srf->dim && !homogeneous ? 1 : 0;
    const int dimension = homogeneous ? line.pointSize : line.srf->dim;
    agScratch<double, 4 * 33> coef(std::size_t(4 * (p + 1)));
    bool ok = coef.ok() && p <= AG_MAX_DEGREE;
    const ag_snode* previous = nullptr;
    ag_cnode* previousNode = nullptr;
    for (ag_cnode* node = AGI_getFirstSplineNode(bs); ok && node; node = node->next, from = along.next(from)) {
        if (!from || !along.knotOf(from)) {
            ok = false;
            break;
        }
        if (previous && along.knotOf(previous) == along.knotOf(from)) {
            node->t = previousNode->t;
        } else if ((node->t = ag_al_dbl(1))) {
            *node->t = along.knot(from);
        } else {
            ok = false;
        }
        if (ok && node->Pw) {
            if (line.columnInterpolates) {
                ok = from->Pw != nullptr;
                if (ok)
                    std::copy(from->Pw, from->Pw + line.pointSize, node->Pw);
            } else {
                double knots[2 * AG_MAX_DEGREE];
                const ag_snode* k = from;
                for (int i = 0; k && i < p - 1; ++i)
                    k = line.across.prev(k);
                for (int i = 0; ok && i < 2 * p; ++i, k = k ? line.across.next(k) : nullptr) {
                    ok = k && line.across.knotOf(k);
                    if (ok)
                        knots[i] = line.across.knot(k);
                }
                ok = ok &&
                     ag_ld_uv_coef(p, from, 1, rational, line.across.index == 0, coef.data(), dimension) == 0 &&
                     ag_eval_sp_ary(0, knots + (p - 1), coef.data(), p, rational, node->Pw, line.x, dimension) == 0;
            }
        }
        previous = from;
        previousNode = node;
    }
    if (!ok) {
        ag_delete(&bs);
        return nullptr;
    }
    if (!(startOnFullKnot && endOnFullKnot))
        ag_bs_end_trim(bs, a, b);
    bs->form = -2;
    return bs;
}

ag_curve* isoCurve(ag_surface* srf, ag_face* face, int* error, double x, int acrossIndex)
{
    int local = 0;
    if (!error)
        error = &local;
    *error = 0;
    if (!srf || !face || !srf->node0 || !srf->noden || !srf->node0->u || !srf->node0->v)
        return nullptr;
    IsoLine line;
    line.srf = srf;
    line.across = Direction{acrossIndex};
    line.along = Direction{1 - acrossIndex};
    line.degreeAcross = acrossIndex == 0 ? srf->mu : srf->mv;
    line.degreeAlong = acrossIndex == 0 ? srf->mv : srf->mu;
    line.spansAlong = acrossIndex == 0 ? srf->nv : srf->nu;
    line.pointSize = srf->dim + (srf->ratu != 0 || srf->ratv != 0 ? 1 : 0);
    const int alongRat = acrossIndex == 0 ? srf->ratv : srf->ratu;
    const int acrossRat = acrossIndex == 0 ? srf->ratu : srf->ratv;
    line.rat = alongRat != 0 ? alongRat : acrossRat;
    const double alongLo = line.along.knot(srf->node0), alongHi = line.along.knot(srf->noden);

    // The patch at the line's start, and x moved onto one of its knots when near.
    const int found = acrossIndex == 0 ? ag_find_snode(srf, x, alongLo) : ag_find_snode(srf, alongLo, x);
    if (found != 1)
        return nullptr;
    ag_snode* patch = srf->node;
    ag_snode* onKnot = nullptr;
    if (std::fabs(x - line.across.knot(patch)) <= AG_tol_knot)
        onKnot = patch;
    else if (line.across.next(patch) && std::fabs(x - line.across.knot(line.across.next(patch))) <= AG_tol_knot)
        onKnot = line.across.runEnd(line.across.next(patch));
    if (onKnot)
        x = line.across.knot(onKnot);
    line.x = x;
    line.columnInterpolates = onKnot && line.across.multiplicity(onKnot) >= line.degreeAcross;
    line.column = line.columnInterpolates ? onKnot : patch;

    // The rays walk every boundary of the ring from the outer one.
    ag_cp_list* crossings = nullptr;
    if (acrossIndex == 0)
        ag_x_bnd_rayu(face->ob, &crossings, nullptr, error, x);
    else
        ag_x_bnd_rayv(face->ob, &crossings, nullptr, error, x);
    if (*error != 0 || !crossings || crossings->n < 2) {
        ag_delete(&crossings);
        return nullptr;
    }

    ag_curve* crv = ag_bld_crv(srf->dim);
    bool failed = !crv;
    const ag_cpoint* p = crossings->cp1;
    for (int k = 0; !failed && k + 1 < crossings->n && p && p->next; k += 2, p = p->next->next) {
        if (!p->point || !p->next->point)
            break;
        const double a = std::min(std::max(p->point[0], alongLo), alongHi);
        const double b = std::min(std::max(p->next->point[0], alongLo), alongHi);
        if (b - a < AG_tol_knot)
            continue;
        ag_spline* piece = buildPiece(line, a, b);
        if (!piece) {
            failed = true;
            break;
        }
        if (crv->bs0)
            AGI_ring_insert(piece, crv->bs0, crv->bs0->prev);
        else
            crv->bs0 = crv->bs = piece;
        ++crv->nbs;
    }
    ag_delete(&crossings);
    if (failed || crv->nbs == 0) {
        ag_delete(&crv);
        return nullptr;
    }
    crv->form = -2;
    return crv;
}

} // namespace

ag_curve* ag_crv_uface(ag_surface* srf, ag_face* face, int* error, double u)
{
    return isoCurve(srf, face, error, u, 0);
}

ag_curve* ag_crv_vface(ag_surface* srf, ag_face* face, int* error, double v)
{
    return isoCurve(srf, face, error, v, 1);
}
