/*
 * Cuts pedges into splines on which neither u nor v turns back, after making consecutive pedges of
 * a run meet. The joining pass comes first because it moves control points, which can shift the
 * turning points the cutting pass then asks AGI_bs_first_turn for. The outcome is kept in each
 * edge's mono field, and ag_set_face_mono uses it to pick the edges still to be done, handing them
 * over singly and so without joining. Control points are edited in place, so the boxes that depend
 * on them are deleted after a change.
 */
#include "agTessellationBoundary.h"

#include "agBezStore.h"
#include "agBezierPower.h"
#include "agBox.h"
#include "agBuild.h"
#include "agConic.h"
#include "agControlPoint.h"
#include "agCurve.h"
#include "agCurveQueries.h"
#include "agCurveSetters.h"
#include "agDispatch.h"
#include "agHooks.h"
#include "agLimits.h"
#include "agPolyZero.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSplineEdit.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSingularPoint.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kErrorClass = 904;
constexpr int kSeverity = 2;
constexpr int kTurnRoutine = 6077;
constexpr int kRunFailed = 1;     // a missing pedge in a run, a failed cut
constexpr int kSearchFailed = 2;  // the turning-point search failed

int fail(int location, int* err)
{
    ag_error(AG_ERR_TES_PRE_BND, location, kErrorClass, kSeverity, err);
    return 1;
}

// The control nodes of a spline, first to last.
ag_cnode* lastControlNode(ag_spline* bs)
{
    // The node of the end knot need not hold the last control point, so the walk goes on while the
    // next node has one. The result can be null or lack a Pw, which callers test.
    ag_cnode* n = bs->noden;
    while (n && n->next && n->next->Pw)
        n = n->next;
    return n;
}

double coordinate(const ag_spline* bs, const ag_cnode* n, int c)
{
    double P[2];
    ag_cp_cartesian(n->Pw, 2, bs->rat, P);
    return P[c];
}

void setCoordinate(const ag_spline* bs, ag_cnode* n, int c, double x)
{
    // With rat -1 the stored value is already multiplied by the weight: 0.5 at weight 2 is stored
    // as 1.0. The weight itself stays as it is.
    n->Pw[c] = bs->rat == -1 ? x * n->Pw[2] : x;
}

// A leg within AG_tol_mach10 of an axis is made to run exactly along it: the
// inner point takes the end point's u, else its v.  True when a point moved.
bool straightenLeg(ag_spline* bs, ag_cnode* end, ag_cnode* inner)
{
    if (!end || !inner || !end->Pw || !inner->Pw || end == inner)
        return false;
    // At most one coordinate is changed. A leg whose u values are already equal returns without a
    // look at v, so a very short leg is not pulled together in both directions.
    for (int c = 0; c < 2; ++c) {
        const double e = coordinate(bs, end, c), i = coordinate(bs, inner, c);
        if (std::fabs(i - e) < AG_tol_mach10) {
            if (i == e)
                return false;
            setCoordinate(bs, inner, c, e);
            return true;
        }
    }
    return false;
}

void straightenFirstLeg(ag_spline* bs)
{
    // At degree 1 the next control point lies on the curve itself, so only higher degrees are
    // straightened.
    if (bs->degree > 1 && straightenLeg(bs, bs->node0, bs->node0->next))
        ag_boxdel(bs);
}

void straightenLastLeg(ag_spline* bs)
{
    ag_cnode* last = lastControlNode(bs);
    if (bs->degree > 1 && last && straightenLeg(bs, last, last->prev))
        ag_boxdel(bs);
}

// The sign of p at x, 0 when it is lost in the rounding of its coefficients.
int signAt(const double* p, int deg, double x)
{
    // The sum of absolute coefficients bounds the value for x in [0, 1], which makes the threshold
    // relative. For 1 - 2x the sum is 3, and the value 0.5 at x = 0.25 gives 1.
    double size = 0.0;
    for (int i = 0; i <= deg; ++i)
        size += std::fabs(p[i]);
    const double y = ag_horner1(p, deg, x);
    if (std::fabs(y) <= 1e3 * AG_tol_mach * size)
        return 0;
    return y > 0.0 ? 1 : -1;
}

// Of coordinate c on a Bezier span over [0, 1]: the derivative's numerator
// X'W - XW' in power form (degree written to *deg), so that its sign is the
// coordinate's direction.
bool directionPolynomial(const ag_spline* bez, int c, double* d, int* deg)
{
    const int m = bez->degree;
    double bx[AG_MAX_DEGREE + 1], bw[AG_MAX_DEGREE + 1];
    const ag_cnode* n = bez->node0;
    for (int i = 0; i <= m; ++i, n = n->next) {
        if (!n || !n->Pw)
            return false;
        // Both polynomials need homogeneous values: rat 1 stores plain coordinates beside the
        // weight and is multiplied here, rat -1 is stored multiplied, and rat 0 counts as weight
        // 1.
        const double w = bez->rat != 0 ? n->Pw[2] : 1.0;
        bx[i] = bez->rat == 1 ? w * n->Pw[c] : n->Pw[c];
        bw[i] = w;
    }
    double X[AG_MAX_DEGREE + 1], W[AG_MAX_DEGREE + 1];
    AGI_bez_to_power(bx, m, X);
    AGI_bez_to_power(bw, m, W);
    if (bez->rat == 0) {
        for (int i = 1; i <= m; ++i)
            d[i - 1] = i * X[i];
        *deg = m - 1;
        return true;
    }
    *deg = 2 * m - 2;
    // The products reach index 2m - 1, so 2m entries are cleared, but that top term cancels (i = j
    // = m) and the degree is 2m - 2. For m = 2, d[3] receives 2·X2·W2 - 2·W2·X2 = 0.
    std::fill(d, d + 2 * m, 0.0);
    for (int i = 1; i <= m; ++i)
        for (int j = 0; j <= m; ++j) {
            d[i - 1 + j] += i * X[i] * W[j];
            d[i - 1 + j] -= i * W[i] * X[j];
        }
    return true;
}

// The direction of one coordinate over a span: at its start and end, and the
// first interior place (within [10 tau, 1 - 10 tau]) where it turns, or -1.
struct SpanDirection
{
    // Signs are 1 for rising, -1 for falling and 0 for constant or undecided.
    int start = 0;
    int end = 0;
    double turn = -1.0;
};

SpanDirection directionOf(const double* d, int deg)
{
    SpanDirection out;
    double zeros[2 * AG_MAX_DEGREE + 2];
    int nz = deg < 0 ? -1 : ag_ply_zero(d, deg, 0, 0, zeros, 0.0, 1.0);
    if (nz < 0)
        return out;   // constant in this coordinate
    double prev = 0.0;
    int before = 0;
    // nz zeros bound nz + 1 intervals, and one sample in the middle of each gives its sign. For 1
    // - 2x the zero 0.5 leads to samples at 0.25 and 0.75, so start is 1, end is -1 and turn is
    // 0.5. A zero where the sign stays the same is no turn.
    for (int k = 0; k <= nz; ++k) {
        const double next = k < nz ? zeros[k] : 1.0;
        const int s = signAt(d, deg, 0.5 * (prev + next));
        if (k == 0)
            out.start = s;
        if (s != 0) {
            // A change too close to the span's ends is not recorded as a turn, but it still
            // reaches end through before, so the next span can be compared with it.
            if (before != 0 && s != before && out.turn < 0.0 && prev > 10 * AG_tol_knot &&
                prev < 1.0 - 10 * AG_tol_knot)
                out.turn = prev;
            before = s;
        }
        prev = next;
    }
    out.end = before;
    return out;
}

} // namespace

int AGI_bs_first_turn(ag_spline* bs, double* t)
{
    if (!bs || !t || !bs->node0 || !bs->noden || !bs->noden->t)
        return 0;
    *t = *bs->noden->t;
    if (bs->degree < 2)
        return 1;
    // The last known direction of u and v, carried from span to span so that a constant stretch
    // between a rise and a fall does not hide the turn.
    int reference[2] = {0, 0};
    // The span to convert is chosen through bs->node, so the caller's value is kept and put back
    // on the way out, after a failure too.
    ag_cnode* kept = bs->node;
    int ok = 1;
    for (ag_cnode* n = bs->node0; n != bs->noden && n->next; n = n->next) {
        const double t0 = *n->t, t1 = *n->next->t;
        // Repeated knots give spans of no length, which have no direction.
        if (!(t1 > t0))
            continue;
        bs->node = n;
        // The local arrays are sized by AG_MAX_DEGREE, so a higher degree counts as a failed
        // conversion.
        ag_spline* bez = bs->degree <= AG_MAX_DEGREE ? ag_bs_sp_to_Bez(bs, nullptr) : nullptr;
        SpanDirection dir[2];
        bool made = bez != nullptr;
        for (int c = 0; made && c < 2; ++c) {
            double d[2 * AG_MAX_DEGREE];
            int deg = 0;
            made = directionPolynomial(bez, c, d, &deg);
            if (made)
                dir[c] = directionOf(d, deg);
        }
        ag_Bez_ret(&bez);
        if (!made) {
            int cell = 0;
            ag_error(kTurnRoutine, 1, kErrorClass, kSeverity, &cell);
            ok = 0;
            break;
        }
        // A corner at the span's start where a coordinate turns back.
        bool turnsAtStart = false;
        for (int c = 0; c < 2; ++c)
            turnsAtStart = turnsAtStart || (reference[c] != 0 && dir[c].start != 0 && dir[c].start != reference[c]);
        if (turnsAtStart && t0 > *bs->node0->t) {
            *t = t0;
            break;
        }
        // 2.0 stands for no turn, since turns found lie inside (0, 1).
        double w = 2.0;
        for (int c = 0; c < 2; ++c)
            if (dir[c].turn >= 0.0)
                w = std::min(w, dir[c].turn);
        // The earlier turn of u and v is mapped to the span: 0.25 on [2, 4] gives 2.5. Very near
        // an end the knot itself is returned; in the first span this can be the spline's start,
        // which cutPedge takes as no progress.
        if (w <= 1.0) {
            *t = w < 1e-6 ? t0 : w > 0.999999 ? t1 : t0 + w * (t1 - t0);
            break;
        }
        for (int c = 0; c < 2; ++c)
            if (dir[c].end != 0)
                reference[c] = dir[c].end;
    }
    bs->node = kept;
    return ok;
}

namespace {

bool near(const double* A, const double* B)
{
    return ag_v_dist2(A, B, 2) <= AG_tol_dist * AG_tol_dist;
}

// Closes a gap between P (A's end) and R (B's start) that lies on a singular
// side of the surface with a degenerate trimming edge: true when one was put
// between A and B.
bool closeSingularGap(ag_tedge* A, ag_tedge* B, ag_surface* srf, const double* P, const double* R)
{
    if (!srf || near(P, R))
        return false;
    // Both points must lie on the same singular side; otherwise the ordinary joining moves them
    // together.
    int fp[4] = {}, fr[4] = {};
    if (!ag_q_srf_singular_pt(srf, P, fp) || !ag_q_srf_singular_pt(srf, R, fr))
        return false;
    for (int side = 0; side < 4; ++side) {
        if (!fp[side] || !fr[side])
            continue;
        // Sides 0 and 2 run in u, sides 1 and 3 in v.
        const int along = side % 2 == 0 ? 0 : 1;
        const double e = P[along], f = R[along];
        if (std::fabs(f - e) < AG_tol_knot)
            return false;
        // The range is put in increasing order even when the gap runs backwards: from 0.8 to 0.2
        // it is [0.2, 0.8].
        ag_curve* line = ag_crv_line_t2pt(P, R, 2, std::min(e, f), std::max(e, f));
        if (!line)
            return false;
        ag_tedge* made = ag_bld_te(B, A, A->owner, nullptr, 0, -1, 0.0, std::max(A->pe_tol, B->pe_tol), 1, line,
                                   nullptr);
        // The line passes to the new edge; when none was made it is deleted here.
        if (!made) {
            ag_db_crv(&line);
            return false;
        }
        return true;
    }
    return false;
}

// Makes A's pedge end exactly where B's begins.
void joinPedges(ag_tedge* A, ag_tedge* B, ag_surface* srf)
{
    // The splines form a ring, so the one before the first is the last.
    ag_spline* a = A->pedge->bs0->prev;
    ag_spline* b = B->pedge->bs0;
    ag_cnode* pn = lastControlNode(a);
    ag_cnode* qn = pn ? pn->prev : nullptr;
    ag_cnode* rn = b->node0;
    ag_cnode* sn = rn ? rn->next : nullptr;
    if (!pn || !qn || !rn || !sn || !pn->Pw || !qn->Pw || !rn->Pw || !sn->Pw)
        return;
    double P[2], R[2];
    ag_cp_cartesian(pn->Pw, 2, a->rat, P);
    ag_cp_cartesian(rn->Pw, 2, b->rat, R);
    if (closeSingularGap(A, B, srf, P, R))
        return;
    for (int c = 0; c < 2; ++c) {
        // Values next to zero become exactly zero before the exact comparisons below.
        const auto snap = [&](ag_spline* bs, ag_cnode* n) {
            if (std::fabs(coordinate(bs, n, c)) < AG_tol_mach10)
                setCoordinate(bs, n, c, 0.0);
        };
        snap(a, qn);
        snap(a, pn);
        snap(b, rn);
        snap(b, sn);
        const double q = coordinate(a, qn, c), p = coordinate(a, pn, c);
        const double r = coordinate(b, rn, c), s = coordinate(b, sn, c);
        if (p == r)
            continue;
        // A leg constant in this coordinate keeps its value and the other pedge's end moves to it.
        // When neither leg is constant both ends meet halfway: 1.0 and 1.5 become 1.25.
        if (q == p) {
            setCoordinate(b, rn, c, p);
        } else if (r == s) {
            setCoordinate(b, sn, c, r);
            setCoordinate(a, pn, c, r);
        } else {
            setCoordinate(a, pn, c, 0.5 * (p + r));
            setCoordinate(b, rn, c, 0.5 * (p + r));
        }
    }
    // Moving the ends can leave a leg slightly off its axis, so both legs at the joint are
    // straightened again.
    straightenLastLeg(a);
    straightenFirstLeg(b);
    ag_boxdel(a);
    ag_boxdel(b);
    ag_boxdel(A->pedge);
    ag_boxdel(B->pedge);
}

// Cuts one trimming edge's pedge at its turning points; false on failure
// with *err set.  *stalled when a cut made no progress.
bool cutPedge(ag_tedge* te, bool* stalled, int* err)
{
    ag_curve* pedge = te->pedge;
    bool changed = false;
    // The count and each following spline are read before cutting, because cuts raise nbs and put
    // new pieces into the ring.
    const int count = pedge->nbs;
    ag_spline* s = pedge->bs0;
    for (int k = 0; k < count && s; ++k) {
        ag_spline* following = s->next;
        if (!ag_q_bs_mek(s))
            ag_bs_end_trim(s, *s->node0->t, *s->noden->t);
        straightenFirstLeg(s);
        straightenLastLeg(s);
        const double ts = *s->node0->t, tend = *s->noden->t;
        double f = tend;
        if (!AGI_bs_first_turn(s, &f)) {
            fail(kSearchFailed, err);
            return false;
        }
        // A cut at the very start would split off an empty piece, so the spline stays whole and
        // the edge is reported as stalled.
        if (f <= ts + AG_tol_knot) {
            *stalled = true;
        } else {
            // Each cut splits off the front as piece while s keeps the rest, where the search goes
            // on. With turns at 1 and 3 on [0, 4] the pieces are [0, 1] and [1, 3], s ends as [3,
            // 4], and nbs grows by 2.
            while (f < tend - AG_tol_knot) {
                ag_spline* piece = ag_bs_div(s, f);
                if (!piece || piece == s) {
                    fail(kRunFailed, err);
                    return false;
                }
                straightenFirstLeg(s);
                straightenLastLeg(piece);
                // The piece now comes before s, so it must become the curve's first spline if s
                // was.
                if (pedge->bs0 == s)
                    pedge->bs0 = piece;
                ++pedge->nbs;
                changed = true;
                double next = tend;
                if (!AGI_bs_first_turn(s, &next)) {
                    fail(kSearchFailed, err);
                    return false;
                }
                // Finding the same place again would repeat the cut without end.
                if (next <= f + AG_tol_knot) {
                    *stalled = true;
                    break;
                }
                f = next;
            }
        }
        s = following;
    }
    if (changed) {
        ag_set_form_crv_invalid(pedge);
        ag_boxdel(pedge);
    }
    return true;
}

bool hasPedge(const ag_tedge* te)
{
    return te && te->pedge && te->pedge->bs0;
}

} // namespace

int ag_tes_pre_bnd(ag_tedge* first, ag_tedge* last, ag_surface* srf, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (!first || !last)
        return fail(kRunFailed, err);
    if (first != last) {
        for (ag_tedge* A = first; A != last && A->next; A = A->next) {
            // B is read before the joining, which may link a new edge between A and B.
            ag_tedge* B = A->next;
            if (!hasPedge(A) || !hasPedge(B))
                return fail(kRunFailed, err);
            joinPedges(A, B, srf);
            // A degenerate edge put between them is already finished.
            if (A->next != B)
                A = A->next;
        }
    }
    for (ag_tedge* T = first;; T = T->next) {
        if (!hasPedge(T)) {
            // Without a pedge there is nothing to cut; in the joining pass the same lack is an
            // error.
            T->mono = 1;
        } else {
            bool stalled = false;
            if (!cutPedge(T, &stalled, err))
                return 1;
            // A stalled edge keeps its old mono, so one with 0 is taken up again by a later
            // ag_set_face_mono.
            if (!stalled)
                T->mono = 1;
        }
        if (T == last || !T->next || T->next == first)
            break;
    }
    return 0;
}

int ag_set_face_mono(ag_face* face, int* status)
{
    int local = 0;
    if (!status)
        status = &local;
    // 0 is returned here, on failure and when no edge needed work. *status is written only when an
    // edge is prepared, so it should be cleared beforehand to tell these apart.
    if (!face || !face->ob)
        return 0;
    int prepared = 0;
    ag_boundary* boundary = face->ob;
    do {
        bool treated = false;
        ag_tedge* te = boundary->te0;
        do {
            if (!te)
                break;
            if (te->mono == 0) {
                ag_tes_pre_bnd(te, te, face->srf, status);
                if (*status != 0)
                    return 0;
                treated = true;
                ++prepared;
            }
            te = te->next;
        } while (te != boundary->te0);
        if (treated && boundary->box) {
            // A minimum above the maximum marks the box as invalid.
            boundary->box->min[0] = 1.0;
            boundary->box->max[0] = -1.0;
        }
        boundary = boundary->next;
    } while (boundary && boundary != face->ob);
    return prepared;
}
