/*
 * Finds which stretches of two trimming edges coincide in space and pairs them up.
 * rma_get_te_overlap lands the ends of each edge on the other, cuts both edges at the landings
 * that fall inside, and pairs the pieces whose ends meet and whose inner probes agree in both
 * directions. Each probe goes through rma_te_pt_match, which carries a point from one pedge
 * through space onto the other, with rma_pcrv_clspt_seam settling which parameter pair to use at a
 * seam. Results go only into the caller's table and gap.
 */
#include "agEdgeOverlap.h"

#include "agClosestPoint.h"
#include "agCurve.h"
#include "agBox.h"
#include "agClosestPointDriver.h"
#include "agDispatch.h"
#include "agEdgeParameterMap.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"
#include "agEvalEntries.h"
#include "agSurfaceClosestPoint.h"
#include "agSurfaceKnots.h"
#include "agSurfaceRecords.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Points of an edge curve this near count as one.
constexpr double kPointGap2 = 1e-5 * 1e-5;
// A uv this far from a direction's end may have a twin there; surface points
// this near (squared) are the same point.
constexpr double kSeamParameter = 1e-6;
constexpr double kSeamGap2 = 1e-10;

double dist2(const double* a, const double* b, int n)
{
    double d = 0.0;
    for (int k = 0; k < n; ++k)
        d += (a[k] - b[k]) * (a[k] - b[k]);
    return d;
}

// The nearest parameter of pcrv to uv and the squared distance in the plane.
bool nearest(ag_curve* pcrv, const double* uv, double* t, double* gap2)
{
    int err = 0;
    double Q[2];
    if (ag_cls_pt_crv(pcrv, uv, t, &err) != 1 || err || ag_eval1_0(pcrv, Q, *t) < 0)
        return false;
    *gap2 = dist2(Q, uv, 2);
    return true;
}

// The nearest point of srf to X (the global closest point); its squared gap.
bool nearestOnSurface(ag_surface* srf, const double* X, double* uv, double* gap2)
{
    int error = 0;
    double S[3];
    if (ag_cls_pt_srf(srf, X, uv, &error) != 1 || error || ag_eval2_0(srf, S, uv[0], uv[1]) < 0)
        return false;
    *gap2 = dist2(S, X, 3);
    return true;
}

ag_surface* surfaceOf(const ag_tedge* te)
{
    const ag_boundary* boundary = te->owner;
    const ag_face* face = boundary ? boundary->owner : nullptr;
    return face ? face->srf : nullptr;
}

// Reduced to 0 or 1 whatever the flag's nonzero value, so that two results can be combined with
// exclusive or.
int flipOf(const ag_tedge* te)
{
    const ag_boundary* boundary = te->owner;
    const ag_face* face = boundary ? boundary->owner : nullptr;
    return face && face->flipnorm != 0 ? 1 : 0;
}

// Where an end of one edge lands on another: 0 nowhere, 1 inside, 2 on its
// start, 3 on its end, 4 on either end of a closed edge.
struct Landing
{
    int kind = 0;
    double t = 0.0;
};

// The start and end points follow the curve's own parameter, lo to hi, not the direction of the
// trimming edge; revedge is dealt with later, when the edge is cut.
struct EdgeEnds
{
    ag_curve* crv;
    double lo, hi;
    double start[3], end[3];
    bool closed;
};

bool edgeEnds(ag_curve* crv, double tEnd, EdgeEnds* e)
{
    double range[2];
    if (!crv || ag_dim(crv) != 3 || ag_domain(crv, range) != 0 || ag_eval1_0(crv, e->start, range[0]) < 0 ||
        ag_eval1_0(crv, e->end, range[1]) < 0)
        return false;
    e->crv = crv;
    e->lo = range[0];
    e->hi = range[1];
    e->closed = dist2(e->start, e->end, 3) <= tEnd * tEnd;
    return true;
}

// The ends are tried before the inside and with the tighter tEnd, so a point near a vertex gets
// the exact end parameter. With tEnd 0.001 and T 0.005, a point 0.003 from the end still lands,
// but as kind 1. A failed projection counts as landing nowhere.
Landing land(const double* P, EdgeEnds& onto, double tEnd, double T)
{
    Landing l;
    if (dist2(P, onto.start, 3) <= tEnd * tEnd) {
        l.kind = onto.closed ? 4 : 2;
        l.t = onto.lo;
        return l;
    }
    if (dist2(P, onto.end, 3) <= tEnd * tEnd) {
        l.kind = onto.closed ? 4 : 3;
        l.t = onto.hi;
        return l;
    }
    double t = onto.lo, Q[3];
    if (rma_clspt_crv(onto.crv, P, 0, &t) < 0 || ag_eval1_0(onto.crv, Q, t) < 0 || dist2(P, Q, 3) > T * T)
        return l;
    l.kind = 1;
    l.t = t;
    return l;
}

// The pedge parameter at an end of the edge curve's domain: the pedge runs
// with the trimming edge, which runs against the curve when revedge is set.
double pedgeAtEnd(const ag_tedge* te, bool atHigh)
{
    double range[2] = {0, 0};
    ag_domain(te->pedge, range);
    return (atHigh != (te->revedge == 1)) ? range[1] : range[0];
}

} // namespace

int rma_crv_is_point(ag_curve* crv)
{
    double range[2];
    if (!crv || ag_domain(crv, range) != 0)
        return -1;
    const int dim = ag_dim(crv);
    if (dim < 1 || dim > 16)
        return -1;
    double P[3][16];
    // The middle tells a closed curve from a point: a circle's ends coincide, but its middle lies
    // across from them. All three pairs are compared because nearness does not carry over: points
    // at 0, 0.8e-5 and 1.6e-5 on a line pass as neighbours but fail end to end.
    const double at[3] = {range[0], (range[0] + range[1]) / 2, range[1]};
    for (int k = 0; k < 3; ++k)
        if (ag_eval1_0(crv, P[k], at[k]) < 0)
            return -1;
    return dist2(P[0], P[1], dim) <= kPointGap2 && dist2(P[1], P[2], dim) <= kPointGap2 &&
                   dist2(P[0], P[2], dim) <= kPointGap2
               ? 1
               : 0;
}

double rma_pcrv_clspt_seam(ag_surface* srf, ag_curve* pcrv, const double* uv, int* err)
{
    double t = 0.0, gap2 = 0.0;
    double range[2][2] = {{0, 0}, {0, 0}};
    if (srf)
        ag_dom_def_srf(srf, range[0], range[1]);
    double S[3];
    if (!srf || !pcrv || !uv || srf->dim != 3 || ag_dim(pcrv) != 2 || !nearest(pcrv, uv, &t, &gap2) ||
        ag_eval2_0(srf, S, uv[0], uv[1]) < 0) {
        if (err)
            *err = -1;
        return 0.0;
    }
    // The best pair so far carries over from u to v, so a corner where both directions have a twin
    // can be reached by changing both. For u in [0, 1], uv = (0, 0.5) and a pcrv along u = 1, the
    // trial (1, 0.5) cuts the squared gap from 1 to 0 and wins; a tie keeps the earlier pair.
    double best[2] = {uv[0], uv[1]};
    for (int d = 0; d < 2; ++d)
        for (double end : range[d]) {
            if (std::fabs(best[d] - end) <= kSeamParameter)
                continue;
            double alt[2] = {best[0], best[1]}, A[3];
            alt[d] = end;
            if (ag_eval2_0(srf, A, alt[0], alt[1]) < 0 || dist2(A, S, 3) >= kSeamGap2)
                continue;
            double tAlt = 0.0, altGap2 = 0.0;
            if (nearest(pcrv, alt, &tAlt, &altGap2) && altGap2 < gap2) {
                best[0] = alt[0];
                best[1] = alt[1];
                t = tAlt;
                gap2 = altGap2;
            }
        }
    return t;
}

int rma_te_pt_match(ag_curve* pcrvA, ag_curve* pcrvB, double* tB, ag_surface* srfA, ag_surface* srfB, double tA,
                    double tol, ag_curve* edgeB, double* dist)
{
    if (!pcrvA || !pcrvB || !tB || !srfA || !srfB || !edgeB)
        return 0;
    double Q[2], X[3], E[3];
    if (ag_eval1_0(pcrvA, Q, tA) < 0 || ag_eval2_0(srfA, X, Q[0], Q[1]) < 0)
        return -1;
    double tE = 0.0, uv[2] = {0, 0}, gap2 = 0.0;
    int err = 0;
    if (ag_cls_pt_crv(edgeB, X, &tE, &err) != 1 || err || ag_eval1_0(edgeB, E, tE) < 0 ||
        !nearestOnSurface(srfB, E, uv, &gap2))
        return -2;
    // The seam search writes err only when it fails, so it has to be 0 beforehand.
    err = 0;
    const double t = rma_pcrv_clspt_seam(srfB, pcrvB, uv, &err);
    double R[2], S[3];
    if (err || ag_eval1_0(pcrvB, R, t) < 0 || ag_eval2_0(srfB, S, R[0], R[1]) < 0)
        return -1;
    // Measured from the starting point X to the place finally reached on pcrvB, not from the edge
    // point E, so the drift of every projection counts. The parameter and gap are handed out even
    // when the gap exceeds tol.
    const double gap = std::sqrt(dist2(X, S, 3));
    *tB = t;
    if (dist)
        *dist = gap;
    return gap <= tol ? 1 : -2;
}

int rma_te_piece_overlap(ag_tedge* teA, ag_tedge* teB, int sense, ag_surface* srfA, double a0, double a1,
                         double tol, ag_surface* srfB, int closedA, int closedB, double* max_gap)
{
    ag_curve* edgeA = teA ? ag_edge_of_te(teA) : nullptr;
    ag_curve* edgeB = teB ? ag_edge_of_te(teB) : nullptr;
    if (!edgeA || !edgeB || (rma_crv_is_point(edgeA) == 1 && rma_crv_is_point(edgeB) == 1))
        return 0;
    // The middle comes first and the quarters take slots 1 and 2, which the direction test below
    // reads by index; reordering the shares would break it. The ends are not probed, so the caller
    // has to compare them.
    const double shares[] = {0.5, 0.25, 0.75, 0.125, 0.375, 0.625, 0.875};
    double matched[7], largest = 0.0;
    for (int k = 0; k < 7; ++k) {
        double gap = 0.0;
        if (rma_te_pt_match(teA->pedge, teB->pedge, &matched[k], srfA, srfB, a0 + shares[k] * (a1 - a0), tol, edgeB,
                            &gap) != 1)
            return 0;
        largest = std::max(largest, gap);
    }
    // On a closed edge the meeting of ends does not settle the direction, so the order of the
    // matches at 0.25 and 0.75 does. Matches at 0.7 and 0.2 give a rise of -0.5, which suits sense
    // 0 and rejects sense 1.
    if (closedA || closedB) {
        const double rise = matched[2] - matched[1];
        if ((sense == 0 && rise > AG_tol_knot) || (sense == 1 && rise < -AG_tol_knot))
            return 0;
    }
    if (max_gap && largest > *max_gap)
        *max_gap = largest;
    return 1;
}

// The table has meaning only when the result is positive: a return of 0 after the cutting has
// begun can leave piece boundaries, and even pairs, behind in it.
int rma_get_te_overlap(ag_tedge* te1, ag_tedge* te2, rma_te_overlap* table, double tol_edge, double tol_pt,
                       ag_surface* srf1, ag_surface* srf2, double* max_gap)
{
    if (!te1 || !te2 || !table || te1 == te2)
        return 0;
    *table = rma_te_overlap{};
    ag_tedge* te[2] = {te1, te2};
    ag_surface* srf[2] = {srf1 ? srf1 : surfaceOf(te1), srf2 ? srf2 : surfaceOf(te2)};
    for (int k = 0; k < 2; ++k)
        if (te[k]->twin || !te[k]->edge || !te[k]->pedge || !srf[k])
            return 0;
    // Equal flip flags give 0, where the two edges must run against each other; differing flags
    // give 1, where they must run the same way.
    const int sense = flipOf(te1) ^ flipOf(te2);
    // Each edge contributes the larger of its two tolerances. With 0.002 and 0.003 and a tol_edge
    // of 0.004, T is 0.005, provided AG_tol_dist is no larger.
    const double T = std::max(std::max(te1->pe_tol, te1->e_tol) + std::max(te2->pe_tol, te2->e_tol),
                              std::max(AG_tol_dist, tol_edge));
    // Capped at T, so a point accepted at a vertex is also within the tolerance used along the
    // edge.
    const double tEnd = std::min(T, std::max(AG_tol_dist, tol_pt));
    const ag_mmbox* b1 = ag_box(te1->edge);
    const ag_mmbox* b2 = ag_box(te2->edge);
    if (!b1 || !b2 || !ag_box_Xover(b1, b2, 3, T))
        return 0;
    EdgeEnds e[2];
    if (!edgeEnds(te1->edge, tEnd, &e[0]) || !edgeEnds(te2->edge, tEnd, &e[1]))
        return 0;

    // land[k][s]: where end s (0 start, 1 end) of edge k lands on the other.
    Landing landing[2][2];
    for (int k = 0; k < 2; ++k) {
        landing[k][0] = land(e[k].start, e[1 - k], tEnd, T);
        landing[k][1] = land(e[k].end, e[1 - k], tEnd, T);
        // Both ends of a closed edge are one point within tEnd, so they have to land in the same
        // manner.
        if (e[k].closed && landing[k][0].kind != landing[k][1].kind)
            return 0;
    }
    // along[k] means that both ends of the other edge land on edge k, as when that edge covers a
    // part or the whole of edge k.
    const bool along[2] = {landing[1][0].kind && landing[1][1].kind, landing[0][0].kind && landing[0][1].kind};
    // Otherwise the edges can only overlap partly, and each needs an end on the other. An end that
    // lands on the start or end of an open edge is mere contact at a vertex.
    if (!along[0] && !along[1]) {
        for (int k = 0; k < 2; ++k) {
            if (!landing[k][0].kind && !landing[k][1].kind)
                return 0;
            for (const Landing& l : landing[k])
                if (l.kind == 2 || l.kind == 3)
                    return 0;
        }
    }

    // Each edge is cut where the other's ends landed inside it.
    for (int k = 0; k < 2; ++k) {
        std::vector<std::pair<double, double>> breaks;   // (pedge, edge) parameters
        const Landing* from = landing[1 - k];
        // A closed edge has one point for both ends, and a second break there would leave a piece
        // of no length.
        const int n = e[1 - k].closed ? 1 : 2;
        for (int s = 0; s < n; ++s) {
            if (from[s].kind != 1)
                continue;
            double tp = 0.0;
            if (rma_pedge_t_at_edge_t(te[k], &tp, nullptr, from[s].t) != 0)
                return 0;
            breaks.emplace_back(tp, from[s].t);
        }
        // Sorted by pedge parameter, the pieces follow the trimming edge. The pedge values rise
        // from its domain start to its end, while the edge values fall when revedge is set.
        std::sort(breaks.begin(), breaks.end());
        double* ep = table->edge_par[k];
        double* pp = table->pcrv_par[k];
        const bool reversed = te[k]->revedge == 1;
        ep[0] = reversed ? e[k].hi : e[k].lo;
        pp[0] = pedgeAtEnd(te[k], reversed);
        int count = 1;
        for (const auto& b : breaks) {
            ep[count] = b.second;
            pp[count] = b.first;
            ++count;
        }
        ep[count] = reversed ? e[k].lo : e[k].hi;
        pp[count] = pedgeAtEnd(te[k], !reversed);
        for (int i = count + 1; i < 4; ++i) {
            ep[i] = ep[count];
            pp[i] = pp[count];
        }
        // A break on an end of the edge, or two breaks together, makes a piece too short to use,
        // and the whole search gives up. The absolute value is needed because edge parameters fall
        // on a reversed edge.
        for (int i = 0; i < count; ++i)
            if (std::fabs(ep[i + 1] - ep[i]) < AG_tol_knot || std::fabs(pp[i + 1] - pp[i]) < AG_tol_knot)
                return 0;
        table->counts[k] = count;
    }

    // Pieces whose ends meet, and that lie on each other both ways, pair up.
    int pairs = 0;
    // For edges over 0 to 10 and 6 to 15 of one line, running the same way with sense 1, the cuts
    // are at 6 and 10. Piece 2 of the first then meets piece 1 of the second, giving pairs[0][1] =
    // 1 and pairs[1][0] = 2.
    for (int i = 0; i < table->counts[0]; ++i) {
        double s1[3], f1[3];
        if (ag_eval1_0(te1->edge, s1, table->edge_par[0][i]) < 0 ||
            ag_eval1_0(te1->edge, f1, table->edge_par[0][i + 1]) < 0)
            return 0;
        for (int j = 0; j < table->counts[1]; ++j) {
            // Zero marks a free piece, which is why partners are numbered from 1; each piece is
            // paired at most once.
            if (table->pairs[1][j])
                continue;
            double s2[3], f2[3];
            if (ag_eval1_0(te2->edge, s2, table->edge_par[1][j]) < 0 ||
                ag_eval1_0(te2->edge, f2, table->edge_par[1][j + 1]) < 0)
                return 0;
            // With sense 0 the start of one piece has to meet the end of the other.
            const double* a = sense == 0 ? f2 : s2;
            const double* b = sense == 0 ? s2 : f2;
            if (dist2(s1, a, 3) > T * T || dist2(f1, b, 3) > T * T)
                continue;
            double gap1 = 0.0, gap2 = 0.0;
            // Probes are matched against the other edge's whole pedge, not just the piece at hand,
            // so the test is repeated with the roles swapped. The gaps stay local until both
            // succeed, so a rejected pair leaves max_gap alone.
            if (rma_te_piece_overlap(te1, te2, sense, srf[0], table->pcrv_par[0][i], table->pcrv_par[0][i + 1], T,
                                     srf[1], e[0].closed, e[1].closed, &gap1) != 1 ||
                rma_te_piece_overlap(te2, te1, sense, srf[1], table->pcrv_par[1][j], table->pcrv_par[1][j + 1], T,
                                     srf[0], e[1].closed, e[0].closed, &gap2) != 1)
                continue;
            table->pairs[0][i] = j + 1;
            table->pairs[1][j] = i + 1;
            ++pairs;
            if (max_gap)
                *max_gap = std::max(*max_gap, std::max(gap1, gap2));
            break;
        }
    }
    return pairs;
}
