/*
 * Meets trimming loops in the parameter plane with straight lines along u or v. ag_x_bnd_ray
 * counts how often one pedge crosses the upward half-line from a point, through splineRay; the
 * calls for whole lines go through lineAgainstBoundaries, which walks the boundaries and puts the
 * other coordinate of each meeting into one of two lists. Both ways solve the inside of a spline
 * with crossing, which takes the spline as monotone and so looks for one meeting. Meetings at a
 * joint are handled apart, at the spline that ends there, so that the joint is not counted for
 * both neighbours. An index a of 0 stands for u and 1 for v, and 1 - a is the other coordinate.
 */
#include "agBoundaryRay.h"

#include "agBezStore.h"
#include "agBezierPower.h"
#include "agControlPoint.h"
#include "agCpList.h"
#include "agCurve.h"
#include "agCurveQueries.h"
#include "agEvalSpan.h"
#include "agHooks.h"
#include "agLimits.h"
#include "agPolyZero.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kRayRoutine = 6004;
constexpr int kRayClass = 910;
constexpr int kLineRoutine = 7770;
constexpr int kLineClass = 904;
constexpr int kSeverity = 2;
// The value left in *doubt or *flag for a crossing that could not be solved; lineAgainstBoundaries
// reports it to its own caller as 1.
constexpr int kNotSolved = 2;

// The spline's first and last control points in plain coordinates.
bool endsOf(const ag_spline* bs, double* S, double* E)
{
    // The end control points stand for the ends of the curve, which is right where the end knots
    // are repeated. A spline that is not planar or lacks its nodes gives false, and the callers
    // then pass over it.
    if (!bs || bs->dim != 2 || !bs->node0 || !bs->node0->Pw || !bs->noden)
        return false;
    const ag_cnode* last = bs->noden;
    // Nodes after noden can still carry control points, so the walk goes on to the last one that
    // has a Pw.
    while (last->next && last->next->Pw)
        last = last->next;
    if (!last->Pw)
        return false;
    ag_cp_cartesian(bs->node0->Pw, 2, bs->rat, S);
    ag_cp_cartesian(last->Pw, 2, bs->rat, E);
    return true;
}

// A spline of the boundary ring with its trimming edge; advancing passes from
// a pedge's last spline to the next trimming edge's first.
struct Cursor
{
    ag_tedge* te;
    ag_spline* bs;

    bool advance()
    {
        // The splines of a pedge form a ring, so a next equal to bs0 means that the pedge is
        // finished.
        if (bs->next && bs->next != te->pedge->bs0) {
            bs = bs->next;
            return true;
        }
        // The tedges form a ring too, so advancing does not end by itself; a caller must stop when
        // it is back at its starting spline.
        ag_tedge* next = te->next;
        if (!next || !next->pedge || !next->pedge->bs0)
            return false;
        te = next;
        bs = next->pedge->bs0;
        return true;
    }
};

// The numerator of the span's coordinate a minus x, Bezier points to power
// coefficients.
bool powerOfOffset(const ag_spline* bez, int a, double x, double* c)
{
    const int m = bez->degree;
    double b[AG_MAX_DEGREE + 1];
    const ag_cnode* n = bez->node0;
    for (int i = 0; i <= m; ++i, n = n->next) {
        if (!n || !n->Pw)
            return false;
        const double* P = n->Pw;
        // The offset is multiplied by the weight, which keeps the polynomial's zeros where the
        // coordinate equals x, for weights that are not 0. With rat -1 the stored coordinate
        // already contains the weight, with rat 1 it does not. For x = 2, coordinate 3 and weight
        // 0.5, the first stores 1.5 and gives 1.5 - 2 * 0.5 = 0.5, the second gives 0.5 * (3 - 2)
        // = 0.5.
        b[i] = bez->rat == -1 ? P[a] - x * P[2] : bez->rat == 1 ? P[2] * (P[a] - x) : P[a] - x;
    }
    AGI_bez_to_power(b, m, c);
    return true;
}

// The one crossing of coordinate a = x inside the spline's current span
// [t0, t1]: its other coordinate and parameter.
bool solveSpan(ag_spline* bs, int a, double x, double t0, double t1, double* w, double* t)
{
    // The local arrays, and the one in powerOfOffset, are sized for AG_MAX_DEGREE.
    if (bs->degree > AG_MAX_DEGREE)
        return false;
    ag_spline* bez = ag_bs_sp_to_Bez(bs, nullptr);
    if (!bez)
        return false;
    double c[AG_MAX_DEGREE + 1], roots[AG_MAX_DEGREE + 2];
    // Exactly one root in [0, 1] is accepted; none or several count as not solved.
    const bool ok = powerOfOffset(bez, a, x, c) && ag_ply_zero(c, bez->degree, 1, 1, roots, 0.0, 1.0) == 1;
    // The Bezier piece is given back before the result is looked at, so the failing path returns
    // it as well.
    ag_Bez_ret(&bez);
    double P[3];
    // The root is local to the span and is mapped to the spline's parameter: 0.25 in the span from
    // 2 to 4 becomes 2.5. The point is then evaluated on the spline itself.
    if (!ok || ag_eval_span_0(bs, P, t0 + roots[0] * (t1 - t0)) != 0)
        return false;
    *t = t0 + roots[0] * (t1 - t0);
    *w = P[1 - a];
    return true;
}

// Where the monotone spline meets the line of coordinate a = x, within tol:
// 1 with the other coordinate and the parameter, 0 for none; *failed when the
// crossing cannot be solved.
int crossing(ag_spline* bs, int a, double x, double tol, double* w, double* t, bool* failed)
{
    *failed = false;
    const int b = 1 - a;
    double S[2], E[2];
    if (!endsOf(bs, S, E))
        return 0;
    // A spline of degree 1 is its control polygon, so the meeting comes from the first control
    // point at or past x. The start point itself is not tested: x is expected between the ends, as
    // splineRay and lineAgainstBoundaries see to before they call.
    if (bs->degree == 1) {
        const bool increasing = E[a] > S[a];
        double prev[2] = {S[0], S[1]};
        for (ag_cnode* n = bs->node0->next; n && n->Pw && n->t; n = n->next) {
            double P[2];
            ag_cp_cartesian(n->Pw, 2, bs->rat, P);
            if (increasing ? P[a] >= x : P[a] <= x) {
                if (std::fabs(x - P[a]) < tol) {
                    *w = P[b];
                    *t = *n->t;
                    return 1;
                }
                const double d = P[a] - prev[a];
                // A segment that hardly moves in coordinate a would make the division below
                // meaningless, so it is reported as failed.
                if (std::fabs(d) < tol || !n->prev->t) {
                    *failed = true;
                    return 0;
                }
                // From (0, 0) at parameter 0 to (4, 2) at parameter 1, the line u = 1 gives s =
                // 0.25, hence v = 0.5 and parameter 0.25.
                const double s = (x - prev[a]) / d;
                *w = prev[b] + s * (P[b] - prev[b]);
                *t = *n->prev->t + s * (*n->t - *n->prev->t);
                return 1;
            }
            std::copy(P, P + 2, prev);
        }
        return 0;
    }
    // The evaluation and the Bezier extraction work on the span that bs->node marks. The loop
    // moves it, so the old node is put back at the end, and every way out of the loop is a break
    // for that reason.
    ag_cnode* kept = bs->node;
    int found = 0;
    for (ag_cnode* n = bs->node0; n && n != bs->noden && n->next && n->t && n->next->t; n = n->next) {
        const double t0 = *n->t, t1 = *n->next->t;
        // Repeated knots make spans of no length, which hold no meeting.
        if (!(t1 > t0))
            continue;
        bs->node = n;
        double P0[3], P1[3];
        if (ag_eval_span_0(bs, P0, t0) != 0 || ag_eval_span_0(bs, P1, t1) != 0) {
            *failed = true;
            break;
        }
        // A meeting at the end of a span is taken as that end, since a root so close to 0 or 1
        // could fall just outside the range searched.
        if (std::fabs(x - P0[a]) < tol || std::fabs(x - P1[a]) < tol) {
            const bool atStart = std::fabs(x - P0[a]) < tol;
            *w = atStart ? P0[b] : P1[b];
            *t = atStart ? t0 : t1;
            found = 1;
            break;
        }
        // Offsets of the same sign at both ends mean that a monotone spline does not reach x in
        // this span. The first span with a change of sign is the only one solved.
        if ((x - P0[a]) * (x - P1[a]) > 0.0)
            continue;
        found = solveSpan(bs, a, x, t0, t1, w, t) ? 1 : 0;
        *failed = !found;
        break;
    }
    bs->node = kept;
    return found;
}

bool between(double x, double p, double q)
{
    return std::min(p, q) <= x && x <= std::max(p, q);
}

// The upward half-line from (u, v) against one spline of te's pedge: 1, 0, or
// -1 when (u, v) lies on it; *flag 2 when its crossing cannot be solved.
int splineRay(ag_tedge* te, ag_spline* bs, double u, double v, int* flag)
{
    double S[2], E[2];
    if (!endsOf(bs, S, E))
        return 0;
    // For a monotone spline the box of its two ends holds the whole curve, so these four values
    // are enough to reject it or to count it.
    const double umin = std::min(S[0], E[0]), umax = std::max(S[0], E[0]);
    const double vmin = std::min(S[1], E[1]), vmax = std::max(S[1], E[1]);
    if (vmax < v)
        return 0;
    // The tolerance grows with the size and place of the spline: u from 0 to 4 gives 2 + 4 = 6
    // times AG_tol_knot, and small values keep AG_tol_knot itself.
    const double d = AG_tol_knot * std::max(1.0, std::fabs(umin + umax) / 2.0 + (umax - umin));
    if (umin + d <= u && u <= umax - d) {
        // Wholly above the point and across its u, a monotone spline is met once, with no need to
        // solve.
        if (vmin > v)
            return 1;
        double w = 0.0, t = 0.0;
        bool failed = false;
        if (!crossing(bs, 0, u, AG_tol_knot, &w, &t, &failed)) {
            if (failed) {
                int cell = 0;
                // An unsolved crossing adds nothing to the count, so the caller must look at *flag
                // before it trusts the total.
                ag_error(kRayRoutine, 2, kRayClass, kSeverity, &cell);
                *flag = kNotSolved;
            }
            return 0;
        }
        if (std::fabs(w - v) < AG_tol_knot)
            return -1;
        return w > v ? 1 : 0;
    }
    // Only the end point can meet the line here: its start is the previous
    // spline's end.
    if (std::fabs(u - E[0]) >= d)
        return 0;
    // Both ends at u means that the spline runs along the half-line. The point is either on it or
    // the spline adds nothing; passing through is judged at the spline that led up to it.
    if (std::fabs(u - S[0]) < d)
        return between(v, S[1], E[1]) ? -1 : 0;
    Cursor c{te, bs};
    double D[2], N[2];
    // Skips splines that run along the line until one leaves it, from D to N. Coming back to bs
    // means that none does.
    do {
        if (!c.advance() || c.bs == bs || !endsOf(c.bs, D, N))
            return 0;
    } while (std::fabs(N[0] - u) < d);
    // From E to D the loop ran along the line, so a point between them lies on the boundary.
    if (between(v, E[1], D[1]))
        return -1;
    if (E[1] <= v)
        return 0;
    // The joint counts only if the loop goes on in the same direction of u. Arriving from 0 to 1
    // and leaving from 1 to 2 gives 1; leaving from 1 back to 0.5 only touches the line and gives
    // 0.
    return (E[0] > S[0]) == (N[0] > E[0]) ? 1 : 0;
}

// What the line of coordinate a = x records where it passes through the end
// of bs, with b the other coordinate.
int endOnLine(ag_spline* bs, ag_tedge* te, int a, ag_cp_list** crossings, ag_cp_list** edges, double x, double eps,
              double stop)
{
    const int b = 1 - a;
    const double tol = AG_tol_knot;
    double S[2], E[2];
    // Only a spline whose end lies on the line records anything, so a joint is not recorded again
    // by the spline that starts there.
    if (!te || !te->pedge || !endsOf(bs, S, E) || std::fabs(x - E[a]) >= tol)
        return 0;
    bool hit = false;
    const auto record = [&](ag_cp_list** list, double value) {
        if (!list)
            return;
        ag_cpl_bld_ins(list, value);
        // A value within eps of stop makes the result 1, which ends the caller's search. A value
        // whose list is null is neither stored nor compared.
        hit = hit || std::fabs(value - stop) < eps;
    };
    const auto both = [&](ag_cp_list** list, const double* D) {
        record(list, E[b]);
        record(list, D[b]);
    };
    // The spline lies along the line, so its two ends bound a stretch of edge and not a crossing.
    if (std::fabs(x - S[a]) < tol) {
        record(edges, S[b]);
        record(edges, E[b]);
        return hit ? 1 : 0;
    }
    Cursor c{te, bs};
    double D[2], N[2];
    do {
        if (!c.advance() || c.bs == bs || !endsOf(c.bs, D, N))
            return 0;
    } while (std::fabs(N[a] - x) < tol);
    const bool arrivesDecreasing = E[a] <= S[a];
    const bool leavesIncreasing = N[a] > E[a];
    // The loop passes to the other side, which is one crossing even if it first ran along the
    // line. Arriving with a decreasing, at b = 1, and leaving from b = 3 records 1; with a
    // increasing it would record 3.
    if (arrivesDecreasing != leavesIncreasing) {
        record(crossings, arrivesDecreasing ? std::min(E[b], D[b]) : std::max(E[b], D[b]));
        return hit ? 1 : 0;
    }
    // The loop turns back to the side it came from. Arriving with a decreasing, at 1, and leaving
    // from 3 makes apart 2, and both values go into crossings. With 3 and 1 it is -2 and nothing
    // is recorded here; the splines along the line record that stretch as edges themselves.
    const double apart = arrivesDecreasing ? D[b] - E[b] : E[b] - D[b];
    if (apart > tol) {
        both(crossings, D);
    } else if (apart >= -tol) {
        // The loop only touches the line in one point, and E and D cannot tell which list it
        // belongs to. The result of ag_turn_at_V decides: -1 means crossings, another value but 0
        // means edges, and at 0 the sign of T1[b] is set against the direction of arrival.
        double T1[3] = {}, T2[3] = {};
        int err = 0;
        const int turn = ag_turn_at_V(nullptr, 0, te->pedge, 0, c.te->pedge, T1, *bs->noden->t, *c.bs->node0->t, T2,
                                      &err);
        if (turn == -1)
            both(crossings, D);
        else if (turn != 0)
            both(edges, D);
        else if ((T1[b] <= tol) == arrivesDecreasing)
            both(edges, D);
        else
            both(crossings, D);
    }
    return hit ? 1 : 0;
}

void clampAll(ag_cp_list* list, double lo, double hi)
{
    if (!list)
        return;
    // The walk ends at cpn, the last point in use, whatever its next leads to.
    for (ag_cpoint* p = list->cp1; p; p = p == list->cpn ? nullptr : p->next)
        if (p->point)
            p->point[0] = std::min(std::max(p->point[0], lo), hi);
}

int lineAgainstBoundaries(ag_boundary* bnd, int a, ag_cp_list** crossings, ag_cp_list** edges, int* doubt, double x,
                          double eps, double stop)
{
    int local = 0;
    if (!doubt)
        doubt = &local;
    *doubt = 0;
    // The tolerance is relative to x but at least AG_tol_mach10, so lines far from 0 are not held
    // to a finer test than their rounding allows.
    const double tol = AG_tol_mach10 * std::max(1.0, std::fabs(x));
    ag_boundary* b = bnd;
    while (b) {
        ag_tedge* te = b->te0;
        while (te) {
            bool marked = false;
            ag_spline* first = te->pedge ? te->pedge->bs0 : nullptr;
            ag_spline* bs = first;
            while (bs) {
                double S[2], E[2];
                if (endsOf(bs, S, E)) {
                    const double lo = std::min(S[a], E[a]), hi = std::max(S[a], E[a]);
                    int stopped = 0;
                    // Well inside the range of the spline there is one crossing to solve; within
                    // tol of an end the meeting is left to endOnLine, with x moved onto that end.
                    if (x - lo >= tol && hi - x >= tol) {
                        if (crossings) {
                            double w = 0.0, t = 0.0;
                            int flag = 0;
                            const int found =
                                a == 0 ? ag_x_bs_rayu_v(bs, &w, &t, &flag, x) : ag_x_bs_rayv_u(bs, &w, &t, &flag, x);
                            if (found) {
                                // A crossing that the list does not take, like one that could not
                                // be solved, puts the result in doubt, but the search goes on.
                                marked = marked || !ag_cpl_bld_ins(crossings, w);
                                stopped = std::fabs(w - stop) < eps;
                            }
                            marked = marked || flag != 0;
                        }
                    } else if (std::fabs(x - lo) < tol || std::fabs(hi - x) < tol) {
                        const double end = std::fabs(x - lo) < tol ? lo : hi;
                        stopped = endOnLine(bs, te, a, crossings, edges, end, eps, stop);
                    }
                    // An early stop leaves the lists with what has been found so far, before the
                    // clamping below.
                    if (stopped)
                        return 1;
                }
                bs = bs->next != first ? bs->next : nullptr;
            }
            if (marked)
                *doubt = 1;
            te = te->next != b->te0 ? te->next : nullptr;
        }
        b = b->next != bnd ? b->next : nullptr;
    }
    const ag_surface* srf = bnd && bnd->owner ? bnd->owner->srf : nullptr;
    if (srf && srf->node0 && srf->noden) {
        // On a line of constant u the recorded values are v, so they are held to the v range of
        // the surface, and the other way round. A value of 1.0000001 on a range from 0 to 1
        // becomes 1.
        const double* lo = a == 0 ? srf->node0->v : srf->node0->u;
        const double* hi = a == 0 ? srf->noden->v : srf->noden->u;
        if (lo && hi) {
            clampAll(crossings ? *crossings : nullptr, *lo, *hi);
            clampAll(edges ? *edges : nullptr, *lo, *hi);
        }
    }
    return 0;
}

int splineLine(ag_spline* bs, int a, double* w, double* t, int* doubt, double x, bool report)
{
    int local = 0;
    if (!doubt)
        doubt = &local;
    *doubt = 0;
    if (!bs || !w || !t)
        return 0;
    bool failed = false;
    const double tol = AG_tol_mach10 * std::max(1.0, std::fabs(x));
    if (crossing(bs, a, x, tol, w, t, &failed))
        return 1;
    // A result of 0 has two meanings: with *doubt 0 the line does not meet the spline, with *doubt
    // 2 the crossing was not found. The 2 is set after ag_error, which is given doubt as well.
    if (failed) {
        if (report)
            ag_error(kLineRoutine, 2, kLineClass, kSeverity, doubt);
        *doubt = kNotSolved;
    }
    return 0;
}

} // namespace

// Counts for the one pedge of te. Summed over the tedges of a closed boundary, an odd total puts
// the point inside; -1 ends the count at once because the point is on the curve. A doubt raised by
// one spline is not cleared by the later ones.
int ag_x_bnd_ray(ag_tedge* te, int* doubt, double u, double v)
{
    int local = 0;
    if (!doubt)
        doubt = &local;
    *doubt = 0;
    if (!te || !te->pedge || !te->pedge->bs0)
        return 0;
    int count = 0;
    ag_spline* bs = te->pedge->bs0;
    do {
        int flag = 0;
        const int c = splineRay(te, bs, u, v, &flag);
        if (flag)
            *doubt = flag;
        if (c < 0)
            return -1;
        count += c;
        bs = bs->next;
    } while (bs && bs != te->pedge->bs0);
    return count;
}

int ag_x_bnd_rayu(ag_boundary* bnd, ag_cp_list** crossings, ag_cp_list** edges, int* doubt, double u)
{
    // No distance is below an eps of 0, so this form does not stop early and collects all the
    // meetings.
    return ag_x_bnd_rayu_eps(bnd, crossings, edges, doubt, u, 0.0, 1e10);
}

int ag_x_bnd_rayu_eps(ag_boundary* bnd, ag_cp_list** crossings, ag_cp_list** edges, int* doubt, double u,
                      double eps, double stop)
{
    return lineAgainstBoundaries(bnd, 0, crossings, edges, doubt, u, eps, stop);
}

int ag_x_bnd_rayv(ag_boundary* bnd, ag_cp_list** crossings, ag_cp_list** edges, int* doubt, double v)
{
    return ag_x_bnd_rayv_eps(bnd, crossings, edges, doubt, v, 0.0, 1e10);
}

int ag_x_bnd_rayv_eps(ag_boundary* bnd, ag_cp_list** crossings, ag_cp_list** edges, int* doubt, double v,
                      double eps, double stop)
{
    return lineAgainstBoundaries(bnd, 1, crossings, edges, doubt, v, eps, stop);
}

int ag_x_bs_rayu_v(ag_spline* bs, double* v, double* t, int* doubt, double u)
{
    // A crossing that cannot be solved is reported through ag_error here, while ag_x_bs_rayv_u
    // only sets *doubt.
    return splineLine(bs, 0, v, t, doubt, u, true);
}

int ag_x_bs_rayv_u(ag_spline* bs, double* u, double* t, int* doubt, double v)
{
    return splineLine(bs, 1, u, t, doubt, v, false);
}

int ag_x_bs_rayu_e(ag_spline* bs, ag_tedge* te, ag_cp_list** crossings, ag_cp_list** edges, double a, double eps,
                   double stop)
{
    // Here a is the value of the line, not the index that endOnLine calls a; the 0 picks the line
    // of constant u.
    return endOnLine(bs, te, 0, crossings, edges, a, eps, stop);
}

int ag_x_bs_rayv_e(ag_spline* bs, ag_tedge* te, ag_cp_list** crossings, ag_cp_list** edges, double a, double eps,
                   double stop)
{
    return endOnLine(bs, te, 1, crossings, edges, a, eps, stop);
}
