/*
 * Finds where two one-span curves meet, A with parameter s and B with parameter t, and keeps the
 * results as a circular record list in the request. ag_x_ply_ply_eps tries the cheap answers
 * first: a shared end where a plane parts the spans, two coincident spans, boxes that stay apart.
 * Otherwise it tests the four span ends and hands the answers to ag_x_ply_ply_ge, which uses a
 * closed form for a line or circle, or lets the end records decide between stopping, one approach
 * iteration and subdividing both span trees. finalPass then classifies the gaps between
 * neighbours, so it relies on the list order. A record belongs to the list once inserted; one that
 * merges into a listed record is freed by the code that built it.
 */
#include "agSpanSpan.h"

#include "agBox.h"
#include "agBuild.h"
#include "agClosestPoint.h"
#include "agConic.h"
#include "agControlPoint.h"
#include "agCpList.h"
#include "agCurve.h"
#include "agCurveCurveList.h"
#include "agCurveQueries.h"
#include "agCurveSetters.h"
#include "agDispatch.h"
#include "agEval.h"
#include "agEvalEntries.h"
#include "agEvalPower.h"
#include "agIntersectionRecords.h"
#include "agLimits.h"
#include "agLinks.h"
#include "agPointOn.h"
#include "agPrecisionForm.h"
#include "agPrecisionQueries.h"
#include "agSpanMeet.h"
#include "agSpanPairs.h"
#include "agSpanRecord.h"
#include "agSpline.h"
#include "agTangentsNormals.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// The Cartesian control points of a one-span spline, first to last.
std::vector<std::array<double, 3>> controlPoints(const ag_spline* bs)
{
    std::vector<std::array<double, 3>> out;
    const ag_cnode* n = bs->node0;
    // A missing node or control point ends the loop early, so the result can be shorter than
    // degree + 1; endTangent checks the size before it indexes.
    for (int i = 0; i <= bs->degree && n && n->Pw; ++i, n = n->next) {
        std::array<double, 3> P{0, 0, 0};
        ag_cp_cartesian(n->Pw, bs->dim, bs->rat, P.data());
        out.push_back(P);
    }
    return out;
}

double firstKnot(const ag_spline* bs)
{
    return *bs->node0->t;
}

double lastKnot(const ag_spline* bs)
{
    return *bs->noden->t;
}

// The unit direction from the span's end point into the span: toward the
// nearest control point that differs from it.
bool endTangent(const ag_spline* bs, int atEnd, double tol, double* T)
{
    // At the far end the direction runs backward into the span, against the growing parameter.
    const auto Q = controlPoints(bs);
    if (Q.size() < 2)
        return false;
    const int n = int(Q.size()) - 1;
    const auto& E = atEnd ? Q[std::size_t(n)] : Q[0];
    // Coincident control points are stepped over: with (0,0), (0,0), (1,0) from the start, k = 1
    // gives a zero difference and k = 2 gives the direction (1,0).
    for (int k = 1; k <= n; ++k) {
        const auto& R = atEnd ? Q[std::size_t(n - k)] : Q[std::size_t(k)];
        double D[3];
        ag_V_AmB(R.data(), E.data(), D, bs->dim);
        if (ag_V_unit_eps(D, T, bs->dim, tol))
            return true;
    }
    return false;
}

ag_ccxd* nextOf(ag_ccxd* x, const ag_ccxd* head)
{
    // Turns the ring into a plain sequence: the record before the head has no next here, so loops
    // end instead of wrapping.
    return x && x->next != head ? x->next : nullptr;
}

// Takes x out of the request's list, passing a `to` of 1 to its predecessor
// and a `from` of 1 to its successor, and frees it.
void dropRecord(ag_ply_pair* req, ag_ccxd* x)
{
    ag_ccxd* head = req->ccxd0;
    ag_ccxd* prev = x->prev;
    ag_ccxd* next = x->next;
    // In the ring the head's prev is the last record and the last one's next is the head; neither
    // is a neighbour along A, so no code is passed across that seam.
    if (x != head && prev && x->to == 1)
        prev->to = 1;
    if (next && next != head && x->from == 1)
        next->from = 1;
    // The head has to move on before x is freed. In a ring of one, next is x itself and the list
    // becomes empty.
    if (x == head)
        req->ccxd0 = next && next != x ? next : nullptr;
    ag_db_ccxd_eps(&x);
}

bool powPoint(ag_spline* pow, double t, double* P)
{
    ag_cpoint c{nullptr, nullptr, P};
    return ag_eval_pow(t, 0, pow, &c) == 0;
}

// B's nearest point to A(s), through the power forms: false when none.
bool footOnB(ag_spline* powA, ag_spline* powB, double s, double* PA, double* PB, double* t)
{
    // The order matters: PA must be set before the closest point is sought, and t before B is
    // evaluated at it. After a false return the outputs may be partly written.
    return powPoint(powA, s, PA) && ag_cls_pt_powab(powB, PA, t) == 1 && powPoint(powB, *t, PB);
}

// The end answers as records: an end of A at (x, t1) and (x, t2), of B at
// (t1, x) and (t2, x).
bool intake(ag_ply_pair* req, const ag_ply_end_on* e, bool ofA, double x)
{
    if (!e)
        return true;
    const double params[2] = {e->t1, e->t2};
    const bool wanted[2] = {e->found1 != 0, e->found2 != 0 && e->t2 != e->t1};
    for (int i = 0; i < 2; ++i) {
        if (!wanted[i])
            continue;
        int err = 0;
        ag_ccxd* rec = ofA ? ag_st_to_ply_plyd(req, &err, x, params[i]) : ag_st_to_ply_plyd(req, &err, params[i], x);
        if (!rec)
            return false;
        // A result of 0 means that the end is already listed and its flags were merged, so this
        // copy is still ours to free.
        if (ag_ply_pair_ins(req, rec, AG_tol_knot, AG_tol_knot) == 0)
            ag_db_ccxd_eps(&rec);
    }
    return true;
}

bool intakeAll(ag_ply_pair* req, ag_spline* A, ag_spline* B, const ag_ply_end_on* const ends[4])
{
    // The answers come in the fixed order A's start, A's end, B's start, B's end; the first
    // failure stops the rest, and records already inserted stay in the list.
    return intake(req, ends[0], true, firstKnot(A)) && intake(req, ends[1], true, lastKnot(A)) &&
           intake(req, ends[2], false, firstKnot(B)) && intake(req, ends[3], false, lastKnot(B));
}

// Subdivide walks both span trees, Approach runs one iteration from the shared end place, and Done
// accepts the end records as the whole answer.
enum class Course { Subdivide, Approach, Done };

bool isFoot(const ag_ccxd* x)
{
    // For records at a span end the flags mean that the vector between the two points is
    // perpendicular to a tangent. Coincident points make that vector zero, so both flags hold
    // there.
    return x->md_A_to_B || x->md_B_to_A;
}

// Which way the general intersection goes from the end records found.
Course tangency(ag_ply_pair* req, ag_spline* A, ag_spline* B, ag_spline* powA, ag_spline* powB)
{
    ag_ccxd* head = req->ccxd0;
    ag_ccxd* r1 = nullptr;
    for (ag_ccxd* x = head; x; x = nextOf(x, head)) {
        // A foot farther away than eps is no meeting, yet a nearer place may exist inside the
        // spans, so only the subdivision can decide.
        if (isFoot(x) && x->dist > req->eps)
            return Course::Subdivide;
        if (!r1 && isFoot(x))
            r1 = x;
    }
    if (!r1)
        return Course::Subdivide;
    const int dim = A->dim;
    for (ag_ccxd* r2 = nextOf(r1, head); r2; r2 = nextOf(r2, head)) {
        if (!isFoot(r2) || (r2->s == r1->s && r2->t == r1->t))
            continue;
        // Two feet apart: the spans run together between them when a sample
        // between them lies on B with a parallel tangent.
        int n = ag_q_bs_prc(A) || ag_q_bs_prc(B) ? 10 : A->degree * B->degree - 2;
        // Two lines give 1 * 1 - 2 = -1. Both feet are already within eps, and the distance
        // between two straight stretches cannot exceed the larger of its end values, so no sample
        // is needed.
        if (n < 0)
            return Course::Done;
        // A line and a conic give 1 * 2 - 2 = 0, which is raised to one sample; two cubics give 7.
        n = std::max(n, 1);
        for (int k = 1; k <= n; ++k) {
            // The samples divide the stretch evenly and leave out both feet: with n = 1 the only
            // one is the middle, with n = 3 they lie at 1/4, 1/2 and 3/4.
            const double s = r1->s + k * (r2->s - r1->s) / (n + 1);
            double PA[3] = {0, 0, 0}, PB[3] = {0, 0, 0}, DA[3] = {0, 0, 0}, DB[3] = {0, 0, 0}, t = 0.0;
            if (!footOnB(powA, powB, s, PA, PB, &t) || ag_eval_pow_dP(powA, DA, s) != 0 ||
                ag_eval_pow_dP(powB, DB, t) != 0)
                continue;
            double cross2 = 0.0;
            if (dim == 2) {
                const double c = DA[0] * DB[1] - DA[1] * DB[0];
                cross2 = c * c;
            } else {
                double C[3];
                ag_V_AxB(DA, DB, C);
                cross2 = ag_v_len2(C, 3);
            }
            // cross2 is the product of the squared derivative lengths times the squared sine of
            // the angle, so 0.0001 allows a sine of 0.01, about 0.57 degrees, without dividing by
            // a length that might be zero.
            if (ag_v_dist2(PA, PB, dim) <= req->eps * req->eps &&
                cross2 <= 0.0001 * ag_v_len2(DA, dim) * ag_v_len2(DB, dim))
                return Course::Done;
        }
        // Only the first foot at a place other than r1's is examined; if no sample agrees, later
        // feet are not tried.
        return Course::Subdivide;
    }
    // Every foot at one place: the spans leave it on opposite sides of the
    // plane between their end tangents, or they need the subdivision.
    const int eA = ag_q_bs_endknot(A, r1->s), eB = ag_q_bs_endknot(B, r1->t);
    // Past this point both records sit at a span end; 1 is taken as the last end, and the code is
    // passed on as the side for ag_q_bs_pl.
    if (eA == 0 || eB == 0 || eA == -2 || eB == -2)
        return Course::Subdivide;
    double TA[3] = {0, 0, 0}, TB[3] = {0, 0, 0};
    if (!endTangent(A, eA == 1, AG_tol_dist, TA) || !endTangent(B, eB == 1, AG_tol_dist, TB))
        return Course::Subdivide;
    double D[3];
    ag_V_AmB(TA, TB, D, dim);
    const double l1 = ag_v_len1(D, dim);
    // Nearly equal inward tangents leave together, and their difference gives no dependable plane
    // normal.
    if (l1 <= AG_tol_dist)
        return Course::Subdivide;
    double N[3] = {0, 0, 0};
    for (int i = 0; i < dim; ++i)
        N[i] = D[i] / l1;
    const auto Q = controlPoints(A);
    // Q cannot be empty here, because endTangent needed at least two control points of A to
    // succeed.
    const double* P = eA == 1 ? Q.back().data() : Q.front().data();
    const int sA = ag_q_bs_pl(P, N, A, eA);
    if (sA == 0)
        return Course::Subdivide;
    const int sB = ag_q_bs_pl(P, N, B, eB);
    // Sides 1 and -1 add up to 0: the spans leave the common place on opposite sides. An equal or
    // undecided side of B makes the sum nonzero.
    return sA + sB == 0 ? Course::Approach : Course::Subdivide;
}

// Whether two points of the final pass's duplicates lie together.
bool nearPoints(const double* a, const double* b)
{
    return ag_q_dist(a, b, 3, 4.0 * AG_tol_dist);
}

void finalPass(ag_ply_pair* req, ag_spline* A, ag_spline* powA, ag_spline* powB)
{
    // In from and to, 0 means that the spans run together on that side, 1 that they are apart, and
    // -1 that A ends there.
    ag_ccxd* head = req->ccxd0;
    if (!head)
        return;
    const double eps = req->eps;
    const int dim = A->dim;
    head->from = head->at_s_knot && head->s == firstKnot(A) ? -1 : 1;
    for (ag_ccxd* p = head; nextOf(p, head); p = p->next) {
        ag_ccxd* n = p->next;
        // A record beyond eps is about to be removed, so its good neighbour is marked as apart on
        // that side without sampling the gap.
        if (p->dist > eps || n->dist > eps) {
            n->from = p->dist > eps ? 1 : 0;
            p->to = n->dist > eps ? 1 : 0;
            continue;
        }
        double PA[3] = {0, 0, 0}, PB[3] = {0, 0, 0}, t = 0.0;
        // The gap is judged at the middle of its s range: records at s = 0.2 and 0.6 are sampled
        // at 0.4. A middle with no foot on B counts as apart.
        const bool apart = !footOnB(powA, powB, 0.5 * (p->s + n->s), PA, PB, &t) ||
                           ag_v_dist2(PA, PB, dim) > eps * eps;
        p->to = n->from = apart ? 1 : 0;
    }
    ag_ccxd* last = head->prev ? head->prev : head;
    last->to = last->at_s_knot && last->s == lastKnot(A) ? -1 : 1;

    // Records too far apart go.
    for (ag_ccxd* x = req->ccxd0; x;) {
        // The successor is read before the drop, since dropRecord frees x.
        ag_ccxd* next = nextOf(x, req->ccxd0);
        if (x->dist > eps)
            dropRecord(req, x);
        x = req->ccxd0 ? next : nullptr;
    }

    // Duplicates at one touching place.
    const auto candidate = [](const ag_ccxd* r, const ag_ccxd* n) {
        // Both records must be mutual feet with parallel tangents, near each other on both curves
        // and almost equally distant; ordinary crossings that happen to lie close together are
        // therefore kept.
        return r->md_A_to_B && r->md_B_to_A && r->parallel && n->md_A_to_B && n->md_B_to_A && n->parallel &&
               nearPoints(r->A, n->A) && nearPoints(r->B, n->B) && std::fabs(r->dist) < AG_tol_dist &&
               std::fabs(r->dist - n->dist) < 0.001 * AG_tol_dist;
    };
    for (ag_ccxd* r = req->ccxd0; r && r->next && r->next != req->ccxd0;) {
        ag_ccxd* n = r->next;
        if (!candidate(r, n)) {
            r = n;
            continue;
        }
        bool dropR = false, dropN = false;
        // With equal knot status the farther record goes; on equal distances it is r.
        if (r->at_s_knot == n->at_s_knot && r->at_t_knot == n->at_t_knot) {
            (n->dist > r->dist ? dropN : dropR) = true;
        } else if (r->at_s_knot >= n->at_s_knot && r->at_t_knot >= n->at_t_knot) {
            // r lies on every knot that n lies on and on at least one more, so it carries the
            // fuller information and n goes.
            dropN = true;
        } else if (r->at_s_knot <= n->at_s_knot && r->at_t_knot <= n->at_t_knot) {
            dropR = true;
        } else {
            // One at a knot of A, the other at a knot of B: both go when a
            // record beside them at that place has both knots and is parallel.
            const double s0 = r->at_s_knot ? r->s : n->s;
            const auto full = [](const ag_ccxd* x) { return x->at_s_knot && x->at_t_knot && x->parallel; };
            bool found = false;
            // The list runs in s order, so the search can stop at the first record more than 2 *
            // AG_tol_knot away, and it must not step past the head to the last record.
            for (ag_ccxd* x = r; x != req->ccxd0 && x->prev && !found;) {
                x = x->prev;
                if (std::fabs(x->s - s0) > 2.0 * AG_tol_knot)
                    break;
                found = full(x);
                if (x == req->ccxd0)
                    break;
            }
            for (ag_ccxd* x = n->next; !found && x && x != req->ccxd0 && std::fabs(x->s - s0) <= 2.0 * AG_tol_knot;
                 x = x->next)
                found = full(x);
            // Without such a record neither is dropped, as each holds a knot that the other lacks.
            dropR = dropN = found;
        }
        if (!dropR && !dropN) {
            r = n;
            continue;
        }
        // Read before the drops free n. When one record survives, the loop stays on it and
        // compares it with its new neighbour, so a run of three duplicates shrinks to one.
        ag_ccxd* after = n->next;
        if (dropN)
            dropRecord(req, n);
        if (dropR)
            dropRecord(req, r);
        if (!req->ccxd0)
            break;
        // On from the survivor, or from N's successor when both went (the
        // head when that successor was one of them).
        r = dropR && dropN ? (after != n && after != r ? after : req->ccxd0) : dropN ? r : n;
    }
}

struct TempCurve
{
    // Wraps a span as a curve for the routines that take an ag_xcc_header. Only the pointer is
    // stored, so the span must outlive the wrapper; the other fields are already zero from the
    // member initializer.
    explicit TempCurve(ag_spline* bs)
    {
        crv.id = AG_CURVE_ID;
        crv.dim = bs->dim;
        crv.nbs = 1;
        crv.bs0 = crv.bs = bs;
    }
    ag_curve crv{};
};

// Records at the parameters c of K where X = K(c) has a foot inside L.  A
// crossing is both a zero of the distance and a stationary point of it: a
// parameter within AG_tol_knot of one taken is taken once.
void recordFeet(ag_spline* K, ag_spline* L, ag_xcc_header* header, int swap, const double* given, int n)
{
    const int dim = K->dim;
    std::vector<double> params(given, given + std::max(n, 0));
    std::sort(params.begin(), params.end());
    // Each value is compared with the last one kept, not with its direct neighbour: offsets of 0,
    // 0.6 and 1.2 tolerances keep the first and third. Sorting first is what brings close values
    // together.
    params.erase(std::unique(params.begin(), params.end(),
                             [](double a, double b) { return std::fabs(a - b) < AG_tol_knot; }),
                 params.end());
    n = int(params.size());
    for (int i = 0; i < n; ++i) {
        double X[3] = {0, 0, 0};
        if (ag_eval_bs_0(K, X, params[i]) < 0)
            continue;
        ag_cls_pt foot{};
        // A root of the line or circle equation can belong to a point of K that has no foot on L;
        // it is dropped here.
        if (!ag_cls_pt_on_Bez_eps(X, L, &foot) || !foot.foot.valid)
            continue;
        ag_ccxd* head = header->ccxd0;
        // Linking between the last record and the head appends, so the list follows K's growing
        // parameter. With swap 1, K is the B of the pair.
        ag_ccxd* rec = ag_bld_ccxd_eps(head, head ? head->prev : nullptr, X, foot.foot.P, swap, dim, params[i],
                                       foot.foot.t, foot.foot.dist);
        if (rec && !head)
            header->ccxd0 = rec;
    }
}

} // namespace

int ag_ply_span_type(ag_spline* bs)
{
    if (!bs)
        return 0;
    // A polynomial span of degree 1 counts as a line whatever its stored type says; every other
    // span keeps that type, of which 3 leads to the circle form.
    if (bs->degree == 1 && bs->rat == 0 && !ag_q_bs_prc(bs))
        return 1;
    return bs->ctype;
}

int ag_q_bs_pl(const double* P, const double* N, ag_spline* bs, int side)
{
    if (!P || !N || !bs)
        return -2;
    if (ag_q_bs_prc(bs))
        return ag_q_prc_bs_pl(P, N, bs, side);
    if (side != -1 && side != 1)
        return -2;
    const auto Q = controlPoints(bs);
    int result = -2;
    // The control point at the plane's own end is left out, since it lies on the plane but for
    // rounding. With four points, side -1 tests indices 1 to 3 and side 1 tests 0 to 2.
    const std::size_t first = side == -1 ? 1 : 0;
    const std::size_t end = side == -1 ? Q.size() : Q.size() - 1;
    for (std::size_t i = first; i < end; ++i) {
        double D[3];
        ag_V_AmB(Q[i].data(), P, D, bs->dim);
        const double d = ag_v_dot(D, N, bs->dim);
        // The comparison is exact, so a result of 0 covers mixed signs as well as points lying on
        // the plane. With positive weights a curve stays in the hull of its control points, so a
        // result of 1 or -1 holds for the whole span.
        const int sign = d > 0 ? 1 : d < 0 ? -1 : 0;
        if (result == -2)
            result = sign;
        else if (sign != result)
            return 0;
    }
    return result;
}

ag_ccxd* ag_st_to_ply_plyd(ag_ply_pair* req, int* err, double s, double t)
{
    if (err)
        *err = 0;
    ag_spline* A = req ? ag_Bez_ply(req->plyA) : nullptr;
    ag_spline* B = req ? ag_Bez_ply(req->plyB) : nullptr;
    // A null return leaves *err at 0, so callers must test the record and not the code.
    if (!A || !B)
        return nullptr;
    const double tol = AG_tol_knot;
    int sideA = 0, sideB = 0, atS = 0, atT = 0;
    const auto snap = [tol](ag_spline* bs, double* x, int* side, int* atKnot) {
        const double a0 = firstKnot(bs), a1 = lastKnot(bs);
        // Snapping puts the exact knot value into the record, so later tests such as head->s ==
        // firstKnot(A) can compare without a tolerance.
        if (*x <= a0 + tol) {
            *x = a0;
            *atKnot = 1;
            *side = 0;
        } else if (*x >= a1 - tol) {
            *x = a1;
            *atKnot = 1;
            *side = -1;  // from below: the span that ends there
        }
    };
    snap(A, &s, &sideA, &atS);
    snap(B, &t, &sideB, &atT);
    const int dim = A->dim;
    double PA[3] = {0, 0, 0}, TA[3] = {0, 0, 0}, PB[3] = {0, 0, 0}, TB[3] = {0, 0, 0};
    if (ag_eval1_0tk(A, sideA, PA, TA, nullptr, s) < 0 || ag_eval1_0tk(B, sideB, PB, TB, nullptr, t) < 0)
        return nullptr;
    const double dist = ag_v_dist(PA, PB, dim);
    ag_ccxd* rec = ag_bld_ccxd_eps(nullptr, nullptr, PA, PB, 0, dim, s, t, dist);
    if (!rec)
        return nullptr;
    rec->at_s_knot = atS;
    rec->at_t_knot = atT;
    const double c = ag_v_dot(TA, TB, dim);
    const double k = 0.01 * AG_tol_machsqrt;
    // The test treats c as the cosine between unit tangents: 1 for the same direction, -1 for
    // opposite ones, which also counts as true in later flag tests. As 1 - cos is about half the
    // squared angle, a k of 1e-10 would admit about 1.4e-5 radians.
    rec->parallel = c > 1.0 - k ? 1 : c < k - 1.0 ? -1 : 0;
    // At a span end the nearest point need not be a perpendicular foot, so each direction is
    // tested. Away from all ends the pair is taken as a mutual foot.
    if (atS || atT) {
        double D[3];
        ag_V_AmB(PA, PB, D, dim);
        rec->md_A_to_B = std::fabs(ag_v_dot(D, TB, dim)) < AG_tol_machsqrt ? 1 : 0;
        rec->md_B_to_A = std::fabs(ag_v_dot(D, TA, dim)) < AG_tol_machsqrt ? 1 : 0;
    } else {
        rec->md_A_to_B = rec->md_B_to_A = 1;
    }
    return rec;
}

int ag_ply_pair_ins(ag_ply_pair* req, ag_ccxd* rec, double ts, double tt)
{
    ag_ccxd* head = req->ccxd0;
    if (!head) {
        AGI_ring_insert(rec, static_cast<ag_ccxd*>(nullptr), static_cast<ag_ccxd*>(nullptr));
        req->ccxd0 = rec;
        return 1;
    }
    // Both parameters must be close: a curve that passes through the same s match at another t
    // keeps its own record. The comparison is strict, so a zero tolerance never merges.
    for (ag_ccxd* p = head; p; p = nextOf(p, head))
        if (std::fabs(p->s - rec->s) < ts && std::fabs(p->t - rec->t) < tt) {
            for (auto flag : {&ag_ccxd::at_s_knot, &ag_ccxd::at_t_knot, &ag_ccxd::md_A_to_B, &ag_ccxd::md_B_to_A})
                if (rec->*flag)
                    p->*flag = 1;
            // A code of -1 carries no news here and must not overwrite one already set.
            if (rec->from != -1)
                p->from = rec->from;
            if (rec->to != -1)
                p->to = rec->to;
            return 0;
        }
    const auto after = [](const ag_ccxd* a, const ag_ccxd* b) { return a->s > b->s || (a->s == b->s && a->t > b->t); };
    ag_ccxd* last = head->prev ? head->prev : head;
    if (after(rec, last)) {
        AGI_ring_insert(rec, head, last);
        return 1;
    }
    ag_ccxd* r = head;
    // Stops at the first record that sorts after the new one, equal s being ordered by t: with s
    // values 0.1 and 0.5, a record at 0.3 goes before 0.5.
    while (r && !after(r, rec))
        r = nextOf(r, head);
    if (!r)
        r = head;
    AGI_ring_insert(rec, r, r->prev);
    // A record placed before the head becomes the head, so the list still starts at the smallest
    // s.
    if (r == head)
        req->ccxd0 = rec;
    return 1;
}

int ag_x_ply_ply_end_on(ag_ply_pair* req, int* err)
{
    *err = 0;
    // Returns 1 when the spans meet only at a shared end, -1 when they share an end but the plane
    // test cannot part them, and 0 when no end is shared or *err is set.
    ag_spline* A = ag_Bez_ply(req->plyA);
    ag_spline* B = ag_Bez_ply(req->plyB);
    if (!A || !B)
        return 0;
    const double tau = 0.01 * AG_tol_dist;
    const int pairs[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    const int* pair = nullptr;
    // Only the first matching pair of ends is used, even when the spans also share their other
    // ends.
    for (const auto& p : pairs)
        if (ag_q_Bez_eq_end(A, B, p[0], p[1], tau)) {
            pair = p;
            break;
        }
    if (!pair)
        return 0;
    const int dim = A->dim;
    double TA[3] = {0, 0, 0}, TB[3] = {0, 0, 0};
    if (!endTangent(A, pair[0], AG_tol_mach10, TA) || !endTangent(B, pair[1], AG_tol_mach10, TB)) {
        *err = 1;
        return 0;
    }
    const auto QA = controlPoints(A);
    const auto QB = controlPoints(B);
    const double* EA = pair[0] ? QA.back().data() : QA.front().data();
    const double* EB = pair[1] ? QB.back().data() : QB.front().data();
    double M[3] = {0, 0, 0}, N[3] = {0, 0, 0};
    for (int i = 0; i < dim; ++i)
        M[i] = 0.5 * (EA[i] + EB[i]);
    const double c = ag_v_dot(TA, TB, dim);
    if (c > AG_tol_machsqrt)
        ag_V_ApB(TA, TB, N, dim);
    else if (c < 0)
        ag_V_AmB(TA, TB, N, dim);
    else
        return -1;
    // For opposed inward tangents such as TA = (1,0) and TB = (-1,0), N is (2,0): A lies ahead of
    // the plane and B behind, the product of the sides is -1, and the shared end is the only
    // meeting.
    const int sideA = ag_q_bs_pl(M, N, A, pair[0] ? 1 : -1);
    const int sideB = ag_q_bs_pl(M, N, B, pair[1] ? 1 : -1);
    if (sideA * sideB >= 0)
        return -1;
    int e = 0;
    ag_ccxd* rec = ag_st_to_ply_plyd(req, &e, pair[0] ? lastKnot(A) : firstKnot(A),
                                     pair[1] ? lastKnot(B) : firstKnot(B));
    if (!rec) {
        *err = 2;
        return 0;
    }
    // At A's last end A arrives from outside B and stops, giving from 1 and to -1; at its first
    // end the two are exchanged.
    rec->from = pair[0] ? 1 : -1;
    rec->to = pair[0] ? -1 : 1;
    // The old list is discarded only now that the complete answer exists; the earlier returns
    // leave it untouched.
    ag_db_ccxdl_eps(&req->ccxd0);
    req->ccxd0 = rec;
    return 1;
}

int ag_x_ply_ply_q_same(ag_ply_pair* req, int* err)
{
    *err = 0;
    ag_spline* A = ag_Bez_ply(req->plyA);
    ag_spline* B = ag_Bez_ply(req->plyB);
    const ag_mmbox* box = A ? ag_box(A) : nullptr;
    if (!A || !B || !ag_q_box_valid(box))
        return 0;
    const int dim = A->dim;
    // The tolerance grows with the distance from the origin, where coordinates lose absolute
    // precision: corner sizes that add up to 10000 double it.
    const double tol = AG_tol_dist * (1.0 + (ag_v_len1(box->min, dim) + ag_v_len1(box->max, dim)) / 10000.0);
    double s[2] = {firstKnot(A), lastKnot(A)}, t[2];
    if (ag_q_Bez_eq_dir(A, B, 1, tol)) {
        t[0] = firstKnot(B);
        t[1] = lastKnot(B);
    } else if (ag_q_Bez_eq_dir(A, B, -1, tol)) {
        // B runs against A, so A's first knot pairs with B's last.
        t[0] = lastKnot(B);
        t[1] = firstKnot(B);
    } else {
        return 0;
    }
    int e = 0;
    ag_ccxd* first = ag_st_to_ply_plyd(req, &e, s[0], t[0]);
    ag_ccxd* second = first ? ag_st_to_ply_plyd(req, &e, s[1], t[1]) : nullptr;
    if (!second) {
        ag_db_ccxd_eps(&first);
        *err = 1;
        return 0;
    }
    // The outer codes are -1 because A ends there, the inner ones 0 because the spans coincide
    // between the two records.
    first->from = -1;
    first->to = 0;
    second->from = 0;
    second->to = -1;
    AGI_ring_insert(second, first, first);
    ag_db_ccxdl_eps(&req->ccxd0);
    req->ccxd0 = first;
    return 1;
}

void ag_x_ply_ply_eps(ag_ply_pair* req, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    // Written as a negation so that a NaN tolerance is turned away too; *err stays 0.
    if (!req || !(req->eps >= 0.0))
        return;
    int e = 0;
    const int rc = ag_x_ply_ply_end_on(req, &e);
    if (e != 0) {
        *err = 1;
        return;
    }
    if (rc == 1)
        return;
    // Coincident spans share their ends, so the sameness test is worth running only after a shared
    // end was found.
    if (rc == -1) {
        const int same = ag_x_ply_ply_q_same(req, &e);
        if (e != 0) {
            *err = 2;
            return;
        }
        if (same)
            return;
    }
    ag_spline* A = ag_Bez_ply(req->plyA);
    ag_spline* B = ag_Bez_ply(req->plyB);
    if (!A || !B || A->dim != B->dim)
        return;
    const int dim = A->dim;
    if (ag_box_Xover(ag_box(A), ag_box(B), dim, 1.42 * req->eps) == 0)
        return;
    // Keeps the end tests usable when the request's eps is zero or very small.
    const double tol = std::max(req->eps, AG_tol_dist);
    ag_ply_end_on ends[4];
    const ag_ply_end_on* given[4] = {nullptr, nullptr, nullptr, nullptr};
    // Entries 0 and 1 project A's start and end onto B, 2 and 3 B's start and end onto A; i % 2
    // selects the end, in the order that intakeAll expects.
    ag_spline* const onto[4] = {B, B, A, A};
    ag_spline* const from[4] = {A, A, B, B};
    for (int i = 0; i < 4; ++i) {
        double P[3] = {0, 0, 0};
        if (ag_set_pt_soe_bs(from[i], i % 2, P) != 0)
            continue;
        ag_pt_on_eps_res res{};
        ag_pt_on_Bez_eps(P, onto[i], &res, tol);
        if (res.end_on || (res.in_on && res.in_dist <= tol)) {
            ends[i] = {res.end_on, res.end_t, res.in_on, res.in_t};
            given[i] = &ends[i];
        }
    }
    ag_x_ply_ply_ge(req, given[0], given[1], given[2], given[3], &e);
    if (e != 0)
        *err = 3;
}

void ag_x_ply_ply_ge(ag_ply_pair* req, const ag_ply_end_on* eA0, const ag_ply_end_on* eA1, const ag_ply_end_on* eB0,
                     const ag_ply_end_on* eB1, int* err)
{
    *err = 0;
    ag_spline* A = ag_Bez_ply(req->plyA);
    ag_spline* B = ag_Bez_ply(req->plyB);
    ag_spline* powA = ag_pow_ply(req->plyA);
    ag_spline* powB = ag_pow_ply(req->plyB);
    if (!A || !B || !powA || !powB) {
        *err = 3;
        return;
    }
    const ag_ply_end_on* const ends[4] = {eA0, eA1, eB0, eB1};
    const int typeA = ag_ply_span_type(A), typeB = ag_ply_span_type(B);
    if (typeA == 1 || typeA == 3 || typeB == 1 || typeB == 3) {
        ag_ccxd* list = nullptr;
        int e = 0;
        const int handled = ag_x_Bez_Bez_spec_eps_noend(A, B, typeA, typeB, &list, &e, req->eps);
        if (e != 0) {
            ag_db_ccxdl_eps(&list);
            *err = 1;
            return;
        }
        if (handled) {
            // The closed form replaces whatever the request held. The end answers are inserted
            // afterwards because that form leaves the span ends out, and inserting them merges any
            // that it did find.
            ag_db_ccxdl_eps(&req->ccxd0);
            req->ccxd0 = list;
            if (!intakeAll(req, A, B, ends)) {
                *err = 2;
                return;
            }
            finalPass(req, A, powA, powB);
            return;
        }
    }
    if (!intakeAll(req, A, B, ends)) {
        *err = 2;
        return;
    }
    const Course course = tangency(req, A, B, powA, powB);
    if (course == Course::Approach) {
        double s = req->ccxd0->s, t = req->ccxd0->t, tolS = 0.0, tolT = 0.0;
        int e = 0;
        const int converged = ag_ply_ply_approach(powA, powB, &s, &t, &tolS, &tolT, firstKnot(A), lastKnot(A),
                                                  firstKnot(B), lastKnot(B), s, t, &e);
        if (e != 0) {
            *err = 4;
            return;
        }
        if (converged) {
            ag_ccxd* rec = ag_st_to_ply_plyd(req, &e, s, t);
            if (!rec)
                *err = 5;
            else if (ag_ply_pair_ins(req, rec, tolS, tolT) == 0)
                ag_db_ccxd_eps(&rec);
        }
    } else if (course == Course::Subdivide) {
        int e = 0;
        ag_ss_tr* rootA = ag_tree_ply(req->plyA, &e);
        ag_ss_tr* rootB = e == 0 ? ag_tree_ply(req->plyB, &e) : nullptr;
        int walk = 0;
        if (rootA && rootB)
            ag_x_ply_ply_pairs(req, rootA, rootB, &walk);
        // Both trees are released before the error test, so the failing return does not leak them.
        ag_db_ss_tr(&rootA);
        ag_db_ss_tr(&rootB);
        if (e != 0 || walk != 0 || !rootA || !rootB) {
            // A pair the recursion could not finish, or the host's stop.
            *err = 3;
            // Records found so far stay in the list, but without finalPass their side codes are
            // not settled and far ones are not removed.
            return;
        }
    }
    finalPass(req, A, powA, powB);
}

int ag_x_Bez_Bez_spec_eps_noend(ag_spline* A, ag_spline* B, int typeA, int typeB, ag_ccxd** out, int* err,
                                double eps)
{
    *out = nullptr;
    *err = 0;
    TempCurve ca(A), cb(B);
    ag_xcc_header header{};
    header.eps = eps;
    header.crvA = &ca.crv;
    header.crvB = &cb.crv;
    int rc = -1;
    // The special span goes in as the second argument and the other one is solved against it; swap
    // 1 says that the order was reversed. Lines are tried before circles, so a line with a circle
    // uses the line form.
    if (typeA == 1)
        rc = ag_x_Bez_line_eps_noend(B, A, &header, 1);
    else if (typeB == 1)
        rc = ag_x_Bez_line_eps_noend(A, B, &header, 0);
    else if (typeA == 3)
        rc = ag_x_Bez_carc_eps_noend(B, A, &header, 1);
    else if (typeB == 3)
        rc = ag_x_Bez_carc_eps_noend(A, B, &header, 0);
    // A refusal is not an error: 0 sends the caller on to the general method with an empty list.
    if (rc != 0) {
        ag_db_ccxdl_eps(&header.ccxd0);
        return 0;
    }
    int e = 0;
    ag_ccxd_prop(&header, &e);
    // The list is handed over even on this failure, and the caller frees it when it sees the code.
    if (e != 0)
        *err = 1;
    *out = header.ccxd0;
    return 1;
}

int ag_x_Bez_line_eps_noend(ag_spline* K, ag_spline* L, ag_xcc_header* header, int swap)
{
    if (!K || !L || K->dim != L->dim)
        return 1;
    const auto Q = controlPoints(L);
    if (Q.size() < 2)
        return 1;
    const int dim = K->dim;
    double P[3] = {0, 0, 0}, D[3] = {0, 0, 0};
    for (int i = 0; i < dim; ++i) {
        P[i] = Q.front()[std::size_t(i)];
        D[i] = Q.back()[std::size_t(i)] - P[i];
    }
    // The buffer is sized by the root count for K's degree, since the solver receives no capacity.
    std::vector<double> params(std::size_t(ag_meet_line_roots(K->degree)));
    const int n = ag_x_Bez_line_eps1(K, P, D, params.data());
    recordFeet(K, L, header, swap, params.data(), n);
    return 0;
}

int ag_x_Bez_carc_eps_noend(ag_spline* K, ag_spline* R, ag_xcc_header* header, int swap)
{
    if (!K || !R || K->dim != R->dim)
        return 1;
    double C[3] = {0, 0, 0}, N[3] = {0, 0, 0}, r = 0.0;
    ag_conic_props pro{};
    // A span typed as circular but not recognised as a circle is refused here and goes to the
    // general method.
    if (!ag_pro_cir(R, &pro, C, &r, N))
        return 2;
    if (K->dim == 2)
        C[2] = 0.0;
    std::vector<double> params(std::size_t(ag_meet_circle_roots(K->degree)));
    int n = ag_x_Bez_carc_eps1(K, C, N, params.data(), r);
    const double k0 = firstKnot(K), k1 = lastKnot(K);
    int kept = 0;
    for (int i = 0; i < n; ++i) {
        double t = params[std::size_t(i)];
        // The correction can push a root past the span's ends, so the range test has to follow it.
        // Kept values move to the front in place; kept never exceeds i, so no unread root is
        // overwritten.
        ag_x_Bez_carc_corr(&t, K, C, N, 6, r, AG_tol_machsqrt);
        if (t >= k0 && t <= k1)
            params[std::size_t(kept++)] = t;
    }
    recordFeet(K, R, header, swap, params.data(), kept);
    return 0;
}
