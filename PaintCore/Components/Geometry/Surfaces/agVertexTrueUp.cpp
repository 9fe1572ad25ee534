#include "agVertexTrueUp.h"

#include "agBox.h"
#include "agClosestPointDriver.h"
#include "agCurve.h"
#include "agCurveEdit.h"
#include "agCurveSetters.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kMaxEnds = 64;
constexpr double kWeightShare = 0.001;
constexpr double kShareGrowth = 0.525;
constexpr double kOwnGrowth = 1.0625;
constexpr int kLocalSteps = 8;

// One end of a trimming edge: 0 its start, 1 its end.
struct End
{
    ag_tedge* te;
    int end;
    bool operator==(const End& o) const { return te == o.te && end == o.end; }
};

bool reversed(const ag_tedge* te)
{
    return te->revedge == 1;
}

// Edges with neither a twin nor a curve (at a collapsed side) are passed over.
bool counts(ag_tedge* te)
{
    return te->twin || ag_edge_of_te(te);
}

// The neighbouring edge of the boundary at that end, with its end there.
bool neighbour(const End& x, End* out)
{
    ag_tedge* n = x.te;
    do
        n = x.end == 0 ? n->prev : n->next;
    while (n && n != x.te && !counts(n));
    if (!n || !counts(n))
        return false;
    *out = {n, 1 - x.end};
    return true;
}

// The twin's end at the same point.  Twins share one curve, so the point is
// the same end of that curve: the twin's end follows from both directions.
// -1 for twins that are not each other's or do not hold one curve between
// them; 0 without a twin.
int twinEnd(const End& x, End* out)
{
    ag_tedge* t = x.te->twin;
    if (!t)
        return 0;
    if (t->twin != x.te || (x.te->edge != nullptr) == (t->edge != nullptr))
        return -1;
    const int curveEnd = x.end ^ int(reversed(x.te));
    *out = {t, curveEnd ^ int(reversed(t))};
    return 1;
}

// The curve end of an edge end: 0 the curve's start, 1 its end.
int curveEnd(const End& x)
{
    return x.end ^ int(reversed(x.te));
}

bool endPoint(ag_curve* crv, int end, double* P)
{
    double range[2];
    return crv && ag_domain(crv, range) == 0 && ag_eval1_0(crv, P, range[end]) >= 0;
}

// The ends around the vertex in fan order; false when they cannot be had.
bool gather(const End& start, std::vector<End>& ends)
{
    // Back around the vertex to where the fan begins: an end without twin, or
    // the start again when the fan closes.
    End first = start, cur = start;
    for (int k = 0;; ++k) {
        End t{}, n{};
        const int has = twinEnd(cur, &t);
        if (has < 0 || k > kMaxEnds)
            return false;
        if (has == 0) {
            first = cur;
            break;
        }
        if (!neighbour(t, &n))
            return false;
        if (n == start)
            break;
        cur = n;
    }
    ends.assign(1, first);
    cur = first;
    for (;;) {
        End n{}, t{};
        if (!neighbour(cur, &n))
            return false;
        if (n == first)
            break;
        ends.push_back(n);
        const int has = twinEnd(n, &t);
        if (has < 0)
            return false;
        if (has == 0 || t == first)
            break;
        ends.push_back(t);
        if (int(ends.size()) > kMaxEnds)
            return false;
        cur = t;
    }
    return int(ends.size()) >= 2 && int(ends.size()) <= kMaxEnds;
}

// Puts the curve's end (0 start, 1 end) on V: the curve is cut where it
// passes nearest to V and the part beyond dropped, the rest given the old
// domain, and its end control point set to V.
void moveEnd(ag_curve** slot, int end, const double* V)
{
    ag_curve* crv = *slot;
    double range[2];
    if (ag_domain(crv, range) != 0)
        return;
    double t = range[end];
    const double knot = std::max(1.0, range[1] - range[0]) * AG_tol_knot;
    if (rma_clspt_crv(crv, V, kLocalSteps, &t) >= 0 && t > range[0] + knot && t < range[1] - knot) {
        ag_curve* before = ag_crv_div(crv, t);
        if (before && before != crv) {
            ag_curve* drop = end == 1 ? crv : before;
            crv = end == 1 ? before : crv;
            ag_delete(&drop);
            ag_crv_chv_ln(crv, range[0], range[1]);
            *slot = crv;
        }
    }
    const bool closed = ag_get_form_crv(crv) > 0;
    // The first control point of the first spline, the last of the last.
    auto setPoint = [&](ag_spline* bs, bool atEnd) {
        ag_cnode* n = bs->node0;
        if (atEnd)
            while (n->next && n->next->Pw)
                n = n->next;
        const double w = bs->rat != 0 ? n->Pw[bs->dim] : 1.0;
        const double f = bs->rat == -1 ? w : 1.0;
        for (int k = 0; k < bs->dim; ++k)
            n->Pw[k] = V[k] * f;
        ag_set_form_bs_invalid(bs);
        ag_sub_str_clr(&bs->sub);
        ag_boxdel(bs);
    };
    if (end == 0 || closed)
        setPoint(crv->bs0, false);
    if (end == 1 || closed)
        setPoint(crv->bs0->prev, true);
    ag_set_form_crv_invalid(crv);
    ag_boxdel(crv);
}

// Grows the tolerances of x when its pedge's end, on its face's surface,
// misses its curve's end.
void grow(const End& x)
{
    ag_tedge* te = x.te;
    ag_curve* crv = ag_edge_of_te(te);
    ag_face* face = te->owner ? te->owner->owner : nullptr;
    ag_surface* srf = face ? face->srf : nullptr;
    double range[2], Q[2], S[3], E[3];
    if (!srf || !te->pedge || !crv || ag_domain(te->pedge, range) != 0 ||
        ag_eval1_0(te->pedge, Q, range[x.end]) < 0 || ag_eval2_0(srf, S, Q[0], Q[1]) < 0 ||
        !endPoint(crv, curveEnd(x), E))
        return;
    double J2 = 0.0;
    for (int k = 0; k < 3; ++k)
        J2 += (S[k] - E[k]) * (S[k] - E[k]);
    const double J = std::sqrt(J2);
    const double L = te->e_tol + te->pe_tol;
    const bool miss = L <= AG_tol_mach ? J > 0.0 : J > L * (1 - AG_tol_mach);
    if (!miss)
        return;
    if (te->e_tol <= te->pe_tol) {
        te->e_tol = std::max(te->e_tol, std::max(AG_tol_dist, kShareGrowth * J));
        te->pe_tol = std::max(te->pe_tol, te->e_tol);
    } else {
        te->e_tol = std::max(AG_tol_dist, kOwnGrowth * J);
    }
}

} // namespace

int rma_true_up_vertex(ag_tedge* te, int side)
{
    if (!te || (side != -1 && side != 1))
        return -1;
    End start{te, 0};
    if (side == 1 && !neighbour(End{te, 1}, &start))
        return -1;
    std::vector<End> ends;
    if (!gather(start, ends))
        return -1;

    const std::size_t n = ends.size();
    std::vector<double> points(3 * n), tols(n);
    for (std::size_t i = 0; i < n; ++i) {
        ag_tedge* e = ends[i].te;
        ag_curve* crv = ag_edge_of_te(e);
        if (!crv || ag_dim(crv) != 3 || !endPoint(crv, curveEnd(ends[i]), &points[3 * i]))
            return -1;
        tols[i] = e->twin ? std::min(e->e_tol, e->twin->e_tol) : e->e_tol;
    }

    // Ends of no tolerance that agree fix the vertex; else the mean, each end
    // weighted down by how far its tolerance exceeds the limit.
    double V[3] = {0, 0, 0};
    const double* fixed = nullptr;
    bool agree = true;
    for (std::size_t i = 0; i < n; ++i)
        if (tols[i] == 0.0) {
            if (!fixed)
                fixed = &points[3 * i];
            else if (!ag_q_V_equal(fixed, &points[3 * i], 3))
                agree = false;
        }
    if (fixed && agree) {
        std::copy(fixed, fixed + 3, V);
    } else {
        const double gmax = *std::max_element(tols.begin(), tols.end());
        const double gmin = *std::min_element(tols.begin(), tols.end());
        const double W = std::max({AG_tol_dist, kWeightShare * gmax, gmin});
        double total = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            const double w = tols[i] <= W ? 1.0 : W / tols[i];
            total += w;
            for (int k = 0; k < 3; ++k)
                V[k] += w * points[3 * i + std::size_t(k)];
        }
        for (double& c : V)
            c /= total;
    }

    for (std::size_t i = 0; i < n; ++i) {
        ag_tedge* e = ends[i].te;
        if (points[3 * i] != V[0] || points[3 * i + 1] != V[1] || points[3 * i + 2] != V[2]) {
            // A twin's end on the same curve moved it already.
            double P[3];
            ag_curve** slot = e->edge ? &e->edge : &e->twin->edge;
            if (endPoint(*slot, curveEnd(ends[i]), P) && (P[0] != V[0] || P[1] != V[1] || P[2] != V[2]))
                moveEnd(slot, curveEnd(ends[i]), V);
        }
        grow(ends[i]);
        End t{};
        if (twinEnd(ends[i], &t) > 0)
            grow(t);
    }
    return int(n);
}
