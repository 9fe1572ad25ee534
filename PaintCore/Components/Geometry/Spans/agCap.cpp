/*
 * Builds and queries capsules, each an axis segment with a radius around it, that enclose pieces
 * of a Bezier span. ag_Bez_caps hands a curve with a precision form to that form's own routine;
 * otherwise it cuts the control polygon at the given parameters and passes each piece's real
 * points to capOf. A Bezier curve lies in the convex hull of its control points, so a capsule
 * around the points holds the curve too. The remaining functions allocate, free and copy capsules
 * and measure against them.
 */
#include "agCap.h"

#include "agCurveRecords.h"
#include "agDistance.h"
#include "agHooks.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agPrecisionForm.h"
#include "agPrecisionQueries.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cmath>
#include <new>

static_assert(sizeof(ag_cap) == 9 * sizeof(double), "a precision form's caps routine fills the capsule's nine values");

namespace {

constexpr int kErrorCaps = 5010;
constexpr int kErrorLocation = 904;
constexpr int kErrorSeverity = 2;

// Points of one piece, homogeneous (dim coordinates times the weight, then the
// weight) when rational.
struct Polygon
{
    int degree;
    int size;  // doubles per point
    // Room for the highest degree with three coordinates and a weight per point.
    double points[(AG_MAX_DEGREE + 1) * 4];

    double* at(int i) { return points + i * size; }
    const double* at(int i) const { return points + i * size; }
};

// De Casteljau at x: `left` receives [0, x] of the polygon, the polygon keeps
// [x, 1].
void split(Polygon& p, double x, Polygon* left)
{
    const int m = p.degree, size = p.size;
    if (left) {
        left->degree = m;
        left->size = size;
        std::copy(p.at(0), p.at(0) + size, left->at(0));
    }
    for (int r = 1; r <= m; ++r) {
        // Rising i allows the work to be done in place, since point i + 1 still holds the previous
        // round's value. Points 0 and 4 cut at 0.25 give left 0, 1 and leave 1, 4.
        for (int i = 0; i <= m - r; ++i)
            for (int k = 0; k < size; ++k)
                p.at(i)[k] = (1.0 - x) * p.at(i)[k] + x * p.at(i + 1)[k];
        // The first point of round r is the left part's point r.
        if (left)
            std::copy(p.at(0), p.at(0) + size, left->at(r));
    }
}

// The capsule of the polygon's real points (dim values each).
void capOf(const double* const* P, int degree, int dim, ag_cap* cap)
{
    const double tol = AG_tol_mach10;
    const double* P0 = P[0];
    const double* Pp = P[degree];
    double d[3] = {0.0, 0.0, 0.0};
    ag_V_AmB(Pp, P0, d, dim);
    double length = ag_v_len(d, dim);
    // Clears all three places, so coordinates beyond dim are 0.
    std::fill(cap->origin, cap->origin + 3, 0.0);
    std::fill(cap->direction, cap->direction + 3, 0.0);
    ag_V_copy(P0, cap->origin, dim);
    // Ends that nearly coincide give no direction, and dividing by the length would blow up; the
    // first axis serves instead.
    if (length < tol) {
        length = 0.0;
        cap->direction[0] = 1.0;
    } else {
        ag_V_aA(d, cap->direction, dim, 1.0 / length);
    }
    cap->length = length;
    cap->radius = 0.0;
    cap->cone_measure = 0.0;
    // A straight piece is its own axis, so the radius stays 0.
    if (degree < 2)
        return;

    // The axis runs through the centroid moved into the plane through P0 across
    // the axis; the radius is the largest distance of a point from that line.
    const double* D = cap->direction;
    double c[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i <= degree; ++i)
        ag_V_peq(P[i], c, dim, 1.0 / (degree + 1));
    // For (0,0), (1,3), (2,0) the centroid (1,1) moves back along the axis to (0,1). The farthest
    // point from the line y = 1 is then (1,3), and the radius is 2.
    ag_V_meq(D, c, dim, ag_v_difdot(c, P0, D, dim));
    ag_V_copy(c, cap->origin, dim);
    // The loop starts at 1, so the first point's distance enters here.
    double w = ag_v_dist2(P0, c, dim);
    double lo = 0.0, hi = length, previous = 0.0, cmin = 1.0;
    bool monotone = true;
    for (int i = 1; i <= degree; ++i) {
        double X[3];
        ag_V_AmB(P[i], c, X, dim);
        const double a = ag_v_dot(X, D, dim);
        // The last point is exempt: its position equals length up to rounding, which must not
        // count as leaving the segment.
        if (i < degree && (a > hi || a < lo)) {
            hi = std::max(hi, a);
            lo = std::min(lo, a);
            monotone = false;
        }
        if (monotone) {
            // The smallest squared cosine between a polygon leg and the axis. In the example both
            // legs give 1 / 10, so cone_measure becomes 0.9. Legs shorter than tol are passed
            // over, as they have no usable direction.
            const double leg2 = ag_v_dist2(P[i], P[i - 1], dim);
            if (a <= previous - tol)
                monotone = false;
            else if (leg2 > tol * tol)
                cmin = std::min(cmin, (a - previous) * (a - previous) / leg2);
        }
        previous = a;
        w = std::max(w, ag_v_len2(X, dim) - a * a);
    }
    if (monotone) {
        cap->cone_measure = 1.0 - cmin;
    } else {
        // Lies outside the 0 to 1 that a monotone polygon gives, so the two cases stay
        // distinguishable.
        cap->cone_measure = 3.0;
        cap->length = hi - lo;
        // lo is at most 0, so the origin moves back to the rearmost point: positions from -1 to 5
        // give a length of 6.
        ag_V_peq(D, cap->origin, dim, lo);
    }
    cap->radius = std::sqrt(std::max(w, 0.0));
}

} // namespace

ag_cap* ag_bld_cap()
{
    void* memory = ag_al_mem(sizeof(ag_cap));
    return memory ? new (memory) ag_cap : nullptr;
}

void ag_db_cap(ag_cap** cap)
{
    if (!cap || !*cap)
        return;
    void* memory = *cap;
    // The size must match the one ag_bld_cap asked for.
    ag_dal_mem(&memory, sizeof(ag_cap));
    *cap = nullptr;
}

// A null target is replaced by a new capsule, which the caller then owns. Coordinates beyond dim
// are not written.
ag_cap* ag_cap_copy(const ag_cap* from, ag_cap* to, int dim)
{
    if (!from || !(to || (to = ag_bld_cap())))
        return nullptr;
    dim = std::clamp(dim, 0, 3);
    std::copy(from->origin, from->origin + dim, to->origin);
    std::copy(from->direction, from->direction + dim, to->direction);
    to->length = from->length;
    to->radius = from->radius;
    to->cone_measure = from->cone_measure;
    return to;
}

int ag_q_pt_on_cap(const ag_cap* cap, const double* P, int dim, double tol)
{
    if (!cap || !P || dim < 1 || dim > 3)
        return 0;
    const double t = ag_v_difdot(P, cap->origin, cap->direction, dim);
    double nearest[3];
    // Clamping to the segment gives the round ends: with length 2, a point at 3.5 along the axis
    // is measured from the end at 2.
    ag_V_ApbB(cap->origin, cap->direction, nearest, dim, std::clamp(t, 0.0, cap->length));
    return ag_q_dist(P, nearest, dim, tol + cap->radius);
}

double ag_d_cap2(const ag_cap* a, const ag_cap* b, int dim)
{
    if (!a || !b || dim < 1 || dim > 3)
        return 0.0;
    double s, t, sb, tb;
    int parallel, unique;
    const double d2 = ag_d2_linlin(a->origin, a->direction, b->origin, b->direction, &s, &t, a->length, b->length,
                                   &sb, &tb, &parallel, &unique, dim);
    // Axes 5 apart with radii 2 and 1 leave a gap of 2; overlapping capsules give 0 and not a
    // negative value.
    return std::max(std::sqrt(d2) - (a->radius + b->radius), 0.0);
}

// t holds n + 1 rising parameters, and caps[k] receives the piece from t[k] to t[k + 1]. The
// status is -1 for unusable input, 1 when the precision form's routine fails, 2 for a weight that
// is too small, else 0.
void ag_Bez_caps(ag_spline* bez, int n, const double* t, ag_cap** caps, int* status)
{
    if (!status)
        return;
    *status = -1;
    if (!bez || !t || !caps || n < 1 || bez->dim < 1 || bez->dim > 3 || bez->degree < 1 ||
        bez->degree > AG_MAX_DEGREE || !bez->node0 || !bez->noden || !bez->node0->t || !bez->noden->t)
        return;
    for (int i = 0; i < n; ++i)
        if (!caps[i])
            return;
    *status = 0;

    if (ag_q_bs_prc(bez)) {
        for (int i = 0; i < n; ++i)
            if (ag_Bez_caps_prc(bez, reinterpret_cast<double*>(caps[i]), nullptr, t[i], t[i + 1]) != 0) {
                ag_error(kErrorCaps, 1, kErrorLocation, kErrorSeverity, status);
                *status = 1;
                // Capsules of earlier pieces are already filled at this point.
                return;
            }
        return;
    }

    const int dim = bez->dim, m = bez->degree;
    const bool rational = bez->rat != 0;
    const double k0 = *bez->node0->t, k1 = *bez->noden->t;
    // Maps a parameter to 0..1 over the span: with knots 2 and 6, 3 becomes 0.25. Equal knots
    // would divide by zero, so x then passes unchanged.
    auto local = [&](double x) { return bez->ctype == AG_BEZIER01 || k1 == k0 ? x : (x - k0) / (k1 - k0); };

    Polygon rest;
    rest.degree = m;
    rest.size = dim + (rational ? 1 : 0);
    const ag_cnode* node = bez->node0;
    for (int i = 0; i <= m; ++i, node = node->next) {
        if (!node || !node->Pw) {
            *status = -1;
            return;
        }
        double* Q = rest.at(i);
        std::copy(node->Pw, node->Pw + rest.size, Q);
        // Rational type 1 stores plain coordinates. Subdivision is linear only in homogeneous
        // ones, so the weight is multiplied in.
        if (bez->rat == 1)
            ag_V_aA(Q, Q, dim, Q[dim]);
    }

    double f = local(t[0]);
    if (f > 0.0)
        split(rest, std::min(f, 1.0), nullptr);
    for (int k = 0; k < n; ++k) {
        const double h = local(t[k + 1]);
        Polygon piece;
        if (h < 1.0 && f < 1.0) {
            // rest covers [f, 1] by now, so h is rescaled to it: f = 0.25 and h = 0.5 cut at 1/3.
            // A negative f counts as 0, because nothing was cut off at the front.
            split(rest, std::max(h - std::max(f, 0.0), 0.0) / (1.0 - std::max(f, 0.0)), &piece);
            f = h;
        } else {
            piece = rest;
        }

        double real[(AG_MAX_DEGREE + 1) * 3];
        const double* P[AG_MAX_DEGREE + 1];
        for (int i = 0; i <= m; ++i) {
            // The stride is 3 whatever dim is, matching the size of real.
            double* X = real + 3 * i;
            const double* Q = piece.at(i);
            if (rational) {
                // The division below needs a weight well above 0; the negated form catches NaN
                // too.
                if (!(Q[dim] >= AG_tol_mach10)) {
                    ag_error(kErrorCaps, 2, kErrorLocation, kErrorSeverity, status);
                    *status = 2;
                    return;
                }
                ag_V_aA(Q, X, dim, 1.0 / Q[dim]);
            } else {
                ag_V_copy(Q, X, dim);
            }
            P[i] = X;
        }
        capOf(P, m, dim, caps[k]);
    }
}
