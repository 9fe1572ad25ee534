/*
 * Finds where a curve span meets a surface patch to within eps, leaving the contacts in the
 * request's circular list, ordered by t. Crossings with the four patch edges and span ends lying
 * on the patch go in first, and decide what follows: a span found to run along the patch gets a
 * short search, another a joint subdivision of both bounding trees. New contacts pass through one
 * builder, which snaps and flags them, and one inserter, which merges duplicates. Side codes are
 * assigned last, as they need the complete sorted list, and then the list is cleaned.
 */
#include "agSpanPatch.h"

#include "agAllocate.h"
#include "agBezStore.h"
#include "agBox.h"
#include "agBuild.h"
#include "agCake.h"
#include "agCap.h"
#include "agContactIteration.h"
#include "agContactStart.h"
#include "agCpList.h"
#include "agCurve.h"
#include "agCurveSetters.h"
#include "agCurveSurfaceList.h"
#include "agDispatch.h"
#include "agEvalPower.h"
#include "agEvalSpan.h"
#include "agHooks.h"
#include "agIntersectionRecords.h"
#include "agNormalFoot.h"
#include "agPatchRecord.h"
#include "agPointOnPatch.h"
#include "agPrecisionForm.h"
#include "agSpanAnalytic.h"
#include "agSpanForm.h"
#include "agSpanPatchIteration.h"
#include "agSpanRecord.h"
#include "agSpanSpan.h"
#include "agSplineEdit.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agSurface.h"
#include "agSurfaceClosestPoint.h"
#include "agSurfaceEval.h"
#include "agSurfaceNormal.h"
#include "agSurfaceType.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace {

// A pair that would still be split at this depth is iterated and searched instead, so the
// recursion ends here.
constexpr int kDepthLimit = 16;
constexpr unsigned kAbortPeriod = 500;

// Node visits of the recursion over every call; unsigned, so that it wraps
// instead of overflowing.
unsigned sm_visits = 0;
static_assert(std::is_unsigned<decltype(sm_visits)>::value, "the visit count must wrap, not overflow");

struct Range
{
    double lo, hi;
};

// A span of type AG_BEZIER01 runs over 0 to 1 whatever its nodes say; other types take the range
// from their end nodes.
Range spanRange(const ag_spline* bez)
{
    if (bez->ctype == AG_BEZIER01)
        return {0.0, 1.0};
    return {*bez->node0->t, *bez->noden->t};
}

void patchRange(const ag_surface* patch, Range* u, Range* v)
{
    *u = {*patch->node0->u, *patch->noden->u};
    *v = {*patch->node0->v, *patch->noden->v};
}

bool powPoint(ag_spline* pow, double t, double* P)
{
    // The point record borrows the caller's P as its storage, so the evaluation writes straight
    // into it.
    ag_cpoint c{nullptr, nullptr, P};
    return ag_eval_pow(t, 0, pow, &c) == 0;
}

// The sum of the coordinate differences is never less than the true distance and at most sqrt(3)
// times it: an offset of (1, 1, 1) gives 3, not 1.73. A limit tested against it is therefore
// somewhat stricter than a distance.
double sumAbsDiff(const double* A, const double* B)
{
    return std::fabs(A[0] - B[0]) + std::fabs(A[1] - B[1]) + std::fabs(A[2] - B[2]);
}

// Moves x exactly onto a or b when within AG_tol_knot of it. The exact value matters: endCode
// later compares a record's t with the span's end by ==.
bool snap(double* x, double a, double b)
{
    const double tol = AG_tol_knot;
    if (std::fabs(*x - a) <= tol) {
        *x = a;
        return true;
    }
    if (std::fabs(*x - b) <= tol) {
        *x = b;
        return true;
    }
    return false;
}

// The start estimate of a contact between the two nodes (agContactStart.h).
void startOf(const ag_ss_tr* c, const ag_patch_tr* s, double fraction, double* t, double* u, double* v)
{
    // Repacks the node's capsule as a segment and the patch node's cake as a parallelogram, each
    // with its parameter interval. The interval centres are stored in t, u and v before the
    // estimate is made from the two shapes.
    const ag_cap& cap = *c->cap;
    const ag_cake& cake = *s->cake;
    ag_span_segment seg{c->t0, c->t1, {}, {}, cap.length};
    ag_patch_parallelogram par{s->umin, s->umax, s->vmin, s->vmax, {}, {}, {}, {}, cake.extent1, cake.extent2};
    ag_V_copy(cap.origin, seg.A, 3);
    ag_V_copy(cap.direction, seg.D, 3);
    ag_V_copy(cake.origin, par.O, 3);
    ag_V_copy(cake.axis1, par.U, 3);
    ag_V_copy(cake.axis2, par.V, 3);
    ag_V_copy(cake.normal, par.N, 3);
    *t = 0.5 * (c->t0 + c->t1);
    *u = 0.5 * (s->umin + s->umax);
    *v = 0.5 * (s->vmin + s->vmax);
    ag_sbx_tuv(&seg, &par, t, u, v, fraction);
}

// The nodes' intervals widened by w, as [lo, hi] pairs.
struct Box
{
    double t[2], u[2], v[2];
    Box(const ag_ss_tr* c, const ag_patch_tr* s, double w)
        : t{c->t0 - w, c->t1 + w}, u{s->umin - w, s->umax + w}, v{s->vmin - w, s->vmax + w}
    {
    }
    bool holds(double tt, double uu, double vv) const
    {
        return tt >= t[0] && tt <= t[1] && uu >= u[0] && uu <= u[1] && vv >= v[0] && vv <= v[1];
    }
};

// Records the point (t, u, v) in the request's list; false when the record
// cannot be made.
bool record(ag_ply_biply_pair* req, double t, double u, double v)
{
    // A record taken into the list belongs to the list; one merged into an existing record is
    // freed here. Both count as success, so false means that building failed.
    ag_csxd* x = ag_bld_csxd_ply(req->ply, req->biply, t, u, v);
    if (!x)
        return false;
    if (ag_csxd_ins_pair(x, req) == 0)
        ag_db_csxd_eps(&x);
    return true;
}

// The span against the patch's plane, cylinder, cone, sphere or torus in
// closed form; false when the patch is none of them.
bool analyticPoints(ag_ply_biply_pair* req, ag_spline* span, ag_surface* patch, int* err)
{
    using Kind = void (*)(ag_spline*, ag_xcs_header*, double*, int*, double*, int*, int*);
    Kind kind = nullptr;
    // A plane and a planar quadrilateral share one solver. Any other unlisted type returns before
    // anything is set up, which sends the caller to the tree walk.
    switch (ag_get_srf_type(patch)) {
    case AG_SRF_PLANE:
    case AG_SRF_PLNQUAD: kind = ag_x_Bez_pln_eps; break;
    case AG_SRF_CYLINDER: kind = ag_x_Bez_cyl_eps; break;
    case AG_SRF_CONE: kind = ag_x_Bez_cne_eps; break;
    case AG_SRF_SPHERE: kind = ag_x_Bez_sph_eps; break;
    case AG_SRF_TORUS: kind = ag_x_Bez_tor_eps; break;
    default: return false;
    }
    // The solvers expect a whole curve, so the span is wrapped as a curve of one span. The wrapper
    // lives on the stack and merely points at the span.
    ag_curve crv{};
    crv.id = AG_CURVE_ID;
    crv.dim = span->dim;
    crv.nbs = 1;
    crv.bs0 = crv.bs = span;
    ag_xcs_header local{};
    local.eps = req->eps;
    local.crv = &crv;
    local.srf = patch;
    std::vector<double> roots(std::size_t(ag_analytic_roots(span->degree))), ext(roots.size());
    int nroots = 0, next = 0, e = 0;
    kind(span, &local, roots.data(), &nroots, ext.data(), &next, &e);
    if (e != 0)
        *err = e;
    // Each record is unlinked and made a ring of its own before use, so freeing it cannot touch
    // the rest. It is rebuilt from its parameters to get the same snapping, flags and duplicate
    // merging as other contacts. The loop goes on after a failure so that the remaining records
    // are freed too, and the first error is kept.
    while (ag_csxd* x = local.csxd0) {
        local.csxd0 = x->next != x ? x->next : nullptr;
        x->prev->next = x->next;
        x->next->prev = x->prev;
        x->next = x->prev = x;
        if (!record(req, x->t, x->uv[0], x->uv[1]) && *err == 0)
            *err = 1;
        ag_db_csxd_eps(&x);
    }
    // True even with *err set: the patch type was handled, so the tree walk must not follow.
    return true;
}

// Whether the span runs within the patch between every two consecutive points
// of the list, by two samples between each; *err set when a closest point
// cannot be had.
bool runsWithin(ag_ply_biply_pair* req, ag_spline* span, ag_surface* patch, int* err)
{
    // At least two records are needed, since a single contact says nothing about a stretch of the
    // span.
    ag_csxd* head = req->csxd0;
    if (!head || head->next == head)
        return false;
    const double limit = 2.0 * req->eps;
    ag_csxd* a = head;
    // The list is circular, so the last pair runs from the last record back to the first and
    // samples the whole stretch between them once more.
    do {
        const ag_csxd* b = a->next;
        for (int i = 1; i <= 2; ++i) {
            // The samples lie at one third and two thirds: between t = 0.2 and 0.8 they fall at
            // 0.4 and 0.6.
            const double f = i / 3.0;
            double C[3], S[3], uv[2] = {a->uv[0], a->uv[1]};
            if (ag_eval_span_0(span, C, (1.0 - f) * a->t + f * b->t) < 0) {
                *err = 1;
                return false;
            }
            int e = 0;
            if (ag_cls_pt_srf(patch, C, uv, &e) != 1 || e != 0) {
                *err = 1;
                return false;
            }
            double u = uv[0], v = uv[1];
            // The normal foot is refined from the closest point; when that fails, the patch point
            // at the closest parameters serves instead. An error is reported if neither gives a
            // point.
            if (ag_pt_nrm_srf_it(patch, C, &u, &v, S) < 0 && ag_eval_srf_0(patch, S, uv[0], uv[1]) < 0) {
                *err = 1;
                return false;
            }
            if (sumAbsDiff(C, S) > limit)
                return false;
        }
        a = a->next;
    } while (a != head);
    return true;
}

// The side of P against the patch at (u, v): -1 below, 1 above, 0 on it or
// without a normal (*noNormal then set).
int sideOf(ag_surface* patch, const double* P, double u, double v, bool* noNormal)
{
    double S[3], N[3];
    if (ag_eval_srf_0_n(patch, S, N, u, v) < 0) {
        *noNormal = true;
        return 0;
    }
    // K runs from the patch point to P, so the sign of its product with the normal tells the side.
    double K[3];
    ag_V_AmB(P, S, K, 3);
    const double d = ag_v_dot(K, N, 3);
    return d < 0 ? -1 : d > 0 ? 1 : 0;
}

// The provisional code beyond the group's first record r, at the span's end
// te (before it when backwards).
int endCode(ag_spline* span, ag_spline* pow, ag_surface* patch, const ag_csxd* r, double te, bool backwards)
{
    // The contact sits exactly at the span's end, so no span is left beyond it to sample. This
    // relies on the builder having snapped t.
    if (r->at_t_knot && r->t == te)
        return -4;
    // A parallel contact on the patch's border gets 4, the undecided code, without sampling.
    if ((r->at_u_knot || r->at_v_knot) && r->parallel)
        return 4;
    // Steps 5 percent of the way to the end: from t = 0.4 this is 0.43 towards 1, or 0.38
    // backwards towards 0.
    const double t = backwards ? r->t - 0.05 * (r->t - te) : r->t + 0.05 * (te - r->t);
    double P[3];
    if (!powPoint(pow, t, P) && ag_eval_span_0(span, P, t) < 0)
        return 4;
    Range ur{}, vr{};
    patchRange(patch, &ur, &vr);
    // The closest point may lie up to a fifth of the patch's range outside it, since the span may
    // already have left the patch at the sample.
    const double wu = 0.2 * (ur.hi - ur.lo), wv = 0.2 * (vr.hi - vr.lo);
    const double lo[2] = {ur.lo - wu, vr.lo - wv}, hi[2] = {ur.hi + wu, vr.hi + wv};
    double u = r->uv[0], v = r->uv[1], F[3];
    ag_cls_pt_srf_pbox(patch, P, &u, &v, lo, hi, 0.2 * sumAbsDiff(P, r->C), F);
    bool noNormal = false;
    const int side = sideOf(patch, P, u, v, &noNormal);
    // 3 or -3 gives a decided side beyond the outer contacts, distinct from the 1 and -1 used
    // between contacts; 4 means undecided.
    return noNormal || side == 0 ? 4 : 3 * side;
}

// The side codes of the list's records: every record of a group (records
// within AG_tol_knot in t of its first) shares its codes.
void sideCodes(ag_ply_biply_pair* req, ag_spline* span, ag_surface* patch)
{
    ag_csxd* head = req->csxd0;
    if (!head)
        return;
    ag_spline* pow = ag_pow_ply(req->ply);
    ag_surface* ppow = ag_pow_biply(req->biply);
    const Range tr = spanRange(span);
    std::vector<ag_csxd*> firsts;
    ag_csxd* x = head;
    do {
        // Closeness is measured from the group's first record, not the previous one, so a chain of
        // close records cannot stretch a group beyond AG_tol_knot. This needs the list sorted by
        // t.
        if (firsts.empty() || x->t - firsts.back()->t > AG_tol_knot)
            firsts.push_back(x);
        x = x->next;
    } while (x != head);
    // Writes one code to every record of the group. The test against head keeps the last group
    // from running on round the ring into the first.
    auto setGroup = [&](ag_csxd* first, bool from, int code) {
        ag_csxd* r = first;
        do {
            (from ? r->from : r->to) = code;
            r = r->next;
        } while (r != head && r->t - first->t <= AG_tol_knot);
    };

    setGroup(firsts.front(), true, endCode(span, pow, patch, firsts.front(), tr.lo, true));
    // Each gap between neighbouring groups is judged at its middle, and its code becomes both the
    // outgoing code of the earlier group and the incoming code of the later one.
    for (std::size_t g = 1; g < firsts.size(); ++g) {
        const ag_csxd* A = firsts[g - 1];
        const ag_csxd* B = firsts[g];
        double P[3], uv[2] = {0.5 * (A->uv[0] + B->uv[0]), 0.5 * (A->uv[1] + B->uv[1])}, d2 = 0.0;
        int code = 0;
        if ((pow && powPoint(pow, 0.5 * (A->t + B->t), P)) || ag_eval_span_0(span, P, 0.5 * (A->t + B->t)) >= 0) {
            if (ppow)
                ag_dm_pows_pt_it(ppow, P, 10, uv, &d2, 0.1 * req->eps);
            // d2 is a squared distance, hence eps squared. Code 0 stays when the middle is within
            // eps, meaning the span keeps to the patch across the gap.
            if (!ppow || d2 > req->eps * req->eps) {
                bool noNormal = false;
                const int side = sideOf(patch, P, uv[0], uv[1], &noNormal);
                // A side of 0 is counted as above, because 0 is already taken for running on the
                // patch.
                code = side < 0 ? -1 : 1;
            }
        }
        setGroup(firsts[g - 1], false, code);
        setGroup(firsts[g], true, code);
    }
    setGroup(firsts.back(), false, endCode(span, pow, patch, firsts.back(), tr.hi, false));
}

// Runs the iteration from the start, then from the centres of the box's
// intervals when it does not settle: true with (t, u, v) when it settled.
bool iterate(ag_spline* pow, ag_surface* ppow, const Box& box, const ag_ss_tr* c, const ag_patch_tr* s, double eps,
             double* t, double* u, double* v)
{
    double S[3];
    if (ag_x_sp_sp2_it(pow, ppow, 10, box.t, box.u, box.v, eps, t, u, v, S) == 1)
        return true;
    *t = 0.5 * (c->t0 + c->t1);
    *u = 0.5 * (s->umin + s->umax);
    *v = 0.5 * (s->vmin + s->vmax);
    return ag_x_sp_sp2_it(pow, ppow, 10, box.t, box.u, box.v, eps, t, u, v, S) == 1;
}

// What to do with a node pair: subdivide further, iterate to a single contact, search from several
// starts, or both of the last two.
enum class Course
{
    Split,
    Iterate,
    Search,
    IterateAndSearch
};

Course courseOf(const ag_cap& cap, const ag_cake& cake, int depth)
{
    const double b = cap.cone_measure, f = cake.cone_measure;
    Course course = Course::Split;
    if (b <= 0.2 && f <= 0.2) {
        const double m = ag_v_dot(cake.normal, cap.direction, 3);
        if (m * m > 2.0 * (b + f))
            course = Course::Iterate;
        else if (b < 0.01 && f < 0.01)
            course = Course::Search;
    }
    if (course == Course::Split && depth == kDepthLimit)
        course = Course::IterateAndSearch;
    return course;
}

} // namespace

// Builds an unlinked record of the contact at (t, u, v), owned by the caller, or returns null when
// a form, the memory or an evaluation fails. Parameters are snapped first and the points evaluated
// from the stored values, so C, S and the flags agree with them.
ag_csxd* ag_bld_csxd_ply(ag_ply* ply, ag_biply* biply, double t, double u, double v)
{
    ag_spline* span = ag_Bez_ply(ply);
    ag_surface* patch = ag_Bez_biply(biply);
    if (!span || !patch || !span->node0 || !span->noden || !patch->node0 || !patch->noden)
        return nullptr;
    const Range tr = spanRange(span);
    Range ur{}, vr{};
    patchRange(patch, &ur, &vr);
    auto* x = AGI_alloc_record<ag_csxd>();
    if (!x)
        return nullptr;
    x->at_t_knot = snap(&t, tr.lo, tr.hi) ? 1 : 0;
    x->at_u_knot = snap(&u, ur.lo, ur.hi) ? 1 : 0;
    x->at_v_knot = snap(&v, vr.lo, vr.hi) ? 1 : 0;
    x->t = t;
    x->uv[0] = u;
    x->uv[1] = v;
    ag_srf_sing_uv(patch, x->uv);
    double D1[3] = {}, Su[3] = {}, Sv[3] = {};
    if (ag_eval_span_1(span, x->C, D1, x->t) < 0 || ag_eval_srf_1(patch, x->S, Su, Sv, x->uv[0], x->uv[1]) < 0) {
        ag_db_csxd_eps(&x);
        return nullptr;
    }
    double Nv[3], K[3];
    ag_V_AxB(Su, Sv, Nv);
    ag_V_AmB(x->C, x->S, K, 3);
    x->dist = ag_v_len(K, 3);
    double nlen = ag_v_len(Nv, 3);
    const double tiny = AG_tol_mach10;
    double N[3];
    // Where the partials' cross product vanishes, as at a collapsed edge, the patch's own normal
    // takes its place and its length is taken as 1.
    if (nlen < tiny && ag_eval_srf_0_n(patch, nullptr, N, x->uv[0], x->uv[1]) >= 0) {
        ag_V_copy(N, Nv, 3);
        nlen = 1.0;
        // A vanishing partial on a collapsed edge is rebuilt from the other.
        const double su = ag_v_len(Su, 3), sv = ag_v_len(Sv, 3);
        if (su < tiny && sv >= tiny)
            ag_V_AxB(Sv, Nv, Su);
        else if (sv < tiny && su >= tiny)
            ag_V_AxB(Nv, Su, Sv);
    }
    // The flags below test perpendicularity both absolutely and relative to the vectors' lengths,
    // so long derivatives do not hide it. A flag needs a usable direction on its own side; for
    // parallel that is the normal, so a vanishing span tangent counts as parallel. When C and S
    // coincide, K is zero and the three md flags depend on the lengths alone.
    const double m = AG_tol_machsqrt, clen = ag_v_len(D1, 3);
    const double su = ag_v_len(Su, 3), sv = ag_v_len(Sv, 3);
    const double cn = std::fabs(ag_v_dot(D1, Nv, 3)), kc = std::fabs(ag_v_dot(K, D1, 3));
    const double ku = std::fabs(ag_v_dot(K, Su, 3)), kv = std::fabs(ag_v_dot(K, Sv, 3));
    x->parallel = nlen > tiny && (cn < m || cn < m * clen * nlen) ? 1 : 0;
    x->md_S_to_C = clen > tiny && (kc < m || kc < m * clen) ? 1 : 0;
    x->md_C_to_su = su > tiny && (ku < m || ku < m * su) ? 1 : 0;
    x->md_C_to_sv = sv > tiny && (kv < m || kv < m * sv) ? 1 : 0;
    // 99 marks a code not yet set; the inserter does not copy it over an existing code.
    x->from = x->to = 99;
    x->next = x->prev = x;
    return x;
}

// Returns 1 when rec has joined the list, which then owns it, and 0 when it was merged into a
// record with the same parameters; the caller then still owns rec. The list must already be sorted
// by t.
int ag_csxd_ins_pair(ag_csxd* rec, ag_ply_biply_pair* req)
{
    ag_csxd* head = req->csxd0;
    if (!head) {
        rec->next = rec->prev = rec;
        req->csxd0 = rec;
        return 1;
    }
    const double tol = AG_tol_knot;
    ag_csxd* x = head;
    do {
        // All three parameters must agree, so contacts at the same t but different u or v stay
        // separate. The existing record keeps its parameters and points, and gathers the flags of
        // both.
        if (std::fabs(x->t - rec->t) <= tol && std::fabs(x->uv[0] - rec->uv[0]) <= tol &&
            std::fabs(x->uv[1] - rec->uv[1]) <= tol) {
            for (auto flag : {&ag_csxd::at_t_knot, &ag_csxd::at_u_knot, &ag_csxd::at_v_knot, &ag_csxd::md_S_to_C,
                              &ag_csxd::md_C_to_su, &ag_csxd::md_C_to_sv, &ag_csxd::parallel})
                if (rec->*flag)
                    x->*flag = 1;
            if (rec->from != 99)
                x->from = rec->from;
            if (rec->to != 99)
                x->to = rec->to;
            return 0;
        }
        x = x->next;
    } while (x != head);

    ag_csxd* before = head;  // the record the new one goes in front of
    // Placing it in front of the head of a ring means placing it last, and the head stays.
    // Otherwise the last record's t is larger, so the search stops. In a list 0.2, 0.5, 0.9, a
    // record at 0.95 goes last, one at 0.3 before 0.5, and one at 0.1 becomes the new head.
    if (rec->t >= head->prev->t) {
        before = head;
    } else {
        while (before->t < rec->t)
            before = before->next;
        if (before == head)
            req->csxd0 = rec;
    }
    rec->next = before;
    rec->prev = before->prev;
    before->prev->next = rec;
    before->prev = rec;
    return 1;
}

// Intersects the span with one edge of the patch: side 0 is low v, 1 high u, 2 high v, 3 low u. In
// the resulting records s belongs to the span and t to the edge. The caller owns *list, which may
// hold records even when *err is set.
void ag_x_ply_bnd_eps(ag_ply* ply, ag_biply* biply, int side, ag_ccxd** list, int* err, double eps)
{
    *err = 0;
    *list = nullptr;
    ag_spline* span = ag_Bez_ply(ply);
    ag_surface* patch = ag_Bez_biply(biply);
    if (!span || !patch || side < 0 || side > 3) {
        *err = 1;
        return;
    }
    ag_spline* edge = side == 0 || side == 2 ? ag_bs_Bez_vkn(side == 0 ? 0 : 1, patch, nullptr)
                                             : ag_bs_Bez_ukn(side == 1 ? 1 : 0, patch, nullptr);
    if (!edge) {
        *err = 1;
        return;
    }
    // Gives the borrowed edge back on every way out of the function, including the early returns.
    struct Loan
    {
        ag_spline** bs;
        ~Loan() { ag_Bez_ret(bs); }
    } loan{&edge};

    const ag_mmbox* eb = ag_box(edge);
    const ag_mmbox* sb = ag_box(span);
    if (!eb || !sb) {
        *err = 1;
        return;
    }
    // Boxes farther apart than eps mean no crossing, which is an empty list and not an error.
    if (ag_box_Xover(eb, sb, 3, eps) == 0)
        return;
    double diagonal[3];
    ag_V_AmB(eb->max, eb->min, diagonal, 3);
    if (ag_v_len(diagonal, 3) <= AG_tol_dist)
        return;  // a collapsed edge
    // For a straight polynomial span, cheap tests on the edge's box and control points can rule
    // out a crossing before the full intersection is started.
    if (span->degree == 1 && span->rat == 0 && !ag_q_bs_prc(span)) {
        const double* P0 = span->node0->Pw;
        const double* P1 = span->node0->next->Pw;
        if (!ag_q_box_line(eb, P0, P1, 3, eps))
            return;
        double d[3];
        ag_V_AmB(P1, P0, d, 3);
        const bool long_enough = std::fabs(d[0]) >= AG_tol_dist || std::fabs(d[1]) >= AG_tol_dist ||
                                 std::fabs(d[2]) >= AG_tol_dist;
        if (span->dim == 3 && edge->dim == 3 && !ag_q_bs_prc(edge) && long_enough) {
            // The edge's net projected on the plane across the segment must
            // reach the segment's line.
            double U[3], e1[3], e2[3];
            ag_V_basis_3d(d, U, e1, e2);
            const double r = std::max(AG_tol_dist, eps);
            double lo[2] = {0, 0}, hi[2] = {0, 0};
            bool first = true;
            for (ag_cnode* n = edge->node0; n; n = n->next) {
                double Q[3];
                // With negative rat the control points are stored multiplied by their weight: (2,
                // 4, 6, 2) stands for the point (1, 2, 3).
                const double weight = edge->rat < 0 ? n->Pw[3] : 1.0;
                for (int k = 0; k < 3; ++k)
                    Q[k] = n->Pw[k] / weight - P0[k];
                const double ab[2] = {ag_v_dot(Q, e1, 3), ag_v_dot(Q, e2, 3)};
                for (int k = 0; k < 2; ++k) {
                    lo[k] = first ? ab[k] : std::min(lo[k], ab[k]);
                    hi[k] = first ? ab[k] : std::max(hi[k], ab[k]);
                }
                first = false;
                if (n == edge->noden)
                    break;
            }
            // The segment's line projects to the origin, so an edge whose projected box stays more
            // than r away along either axis cannot reach it.
            if (lo[0] > r || hi[0] < -r || lo[1] > r || hi[1] < -r)
                return;
        }
    }

    ag_ply* plyB = ag_bld_ply(3);
    if (!plyB) {
        *err = 1;
        return;
    }
    plyB->Bez = edge;
    ag_ply_pair req{eps, ply, plyB, nullptr, 0};
    int e = 0;
    ag_x_ply_ply_eps(&req, &e);
    // The edge is on loan: out of both Bezier slots (one object when polynomial).
    if (plyB->Bezh == edge)
        plyB->Bezh = nullptr;
    // Both slots must be emptied before the holder is freed, because the loan still has to return
    // the edge afterwards.
    plyB->Bez = nullptr;
    ag_db_ply(&plyB);
    *list = req.ccxd0;
    if (e != 0)
        *err = e;
}

// Looks for contacts from three starts in the node pair, at fractions 0.5, 0 and 1, so a stretch
// of contact can yield up to three records. Starts that settle on the same point are merged by the
// inserter.
void ag_x_ply_biply_ov(ag_ply_biply_pair* req, ag_ss_tr* c, ag_patch_tr* s)
{
    ag_spline* pow = ag_pow_ply(req->ply);
    ag_surface* ppow = ag_pow_biply(req->biply);
    if (!pow || !ppow || !c->cap || !s->cake)
        return;
    // The iteration may roam a little outside the node pair, but a result is kept only within the
    // second, separately set margin.
    const Box iteration(c, s, 2.0 * AG_tol_dist), accept(c, s, 10.0 * AG_tol_knot);
    for (double fraction : {0.5, 0.0, 1.0}) {
        double t, u, v, S[3];
        startOf(c, s, fraction, &t, &u, &v);
        bool found = false;
        if (fraction == 0.5) {
            // The first attempt works on copies, so its failure leaves the start estimate intact
            // for the ordinary iteration.
            double tt = t, uu = u, vv = v;
            if (ag_ext_crv_srf_it(pow, ppow, 10, iteration.t, iteration.u, iteration.v, req->eps, &tt, &uu, &vv, S) ==
                1) {
                t = tt;
                u = uu;
                v = vv;
                found = true;
            }
        }
        if (!found)
            found = iterate(pow, ppow, iteration, c, s, req->eps, &t, &u, &v);
        if (found && accept.holds(t, u, v))
            record(req, t, u, v);
    }
}

// Walks a pair of tree nodes, adding contacts to the request's list. Returns 1 when some branch
// reached the depth limit, else 0; an error or a stop request in *err ends the whole walk.
int ag_x_ply_biply_tree(ag_ply_biply_pair* req, ag_ss_tr* c, ag_patch_tr* s, int depth, int* err)
{
    if (++sm_visits % kAbortPeriod == 0 && ag_check_abort()) {
        *err = AG_SPAN_PATCH_STOPPED;
        return 0;
    }
    if (depth > kDepthLimit)
        return 1;
    if (!c || !s || !c->cap || !s->cake) {
        *err = 1;
        return 0;
    }
    const int atLimit = depth == kDepthLimit ? 1 : 0;
    const ag_cap& cap = *c->cap;
    const ag_cake& cake = *s->cake;
    // A pair farther apart than eps, or one whose capsule or cake has shrunk below AG_tol_dist, is
    // dropped without error.
    if (ag_d_cap_cake(&cap, &cake) > req->eps || cap.length < AG_tol_dist || cake.extent1 < AG_tol_dist ||
        cake.extent2 < AG_tol_dist)
        return atLimit;

    const Course course = courseOf(cap, cake, depth);
    if (course == Course::Iterate || course == Course::IterateAndSearch) {
        ag_spline* pow = ag_pow_ply(req->ply);
        ag_surface* ppow = ag_pow_biply(req->biply);
        if (!pow || !ppow) {
            *err = 1;
            return 0;
        }
        const Box box(c, s, 10.0 * AG_tol_knot);
        double t, u, v;
        startOf(c, s, 0.5, &t, &u, &v);
        // Failing to settle, or settling outside this pair's intervals, is no error and simply
        // adds nothing; only a contact that cannot be recorded is.
        if (iterate(pow, ppow, box, c, s, req->eps, &t, &u, &v) && box.holds(t, u, v) && !record(req, t, u, v)) {
            *err = 1;
            return 0;
        }
    }
    if (course == Course::Search || course == Course::IterateAndSearch)
        ag_x_ply_biply_ov(req, c, s);
    if (course != Course::Split)
        return atLimit;

    // Split the coarser of the two, or both on a tie.
    const double b = cap.cone_measure, f = cake.cone_measure;
    // Each side gets a vote for exceeding the other eightfold, once in cone measure and once in
    // thickness. With b = 0.9 and f = 0.1 the span gets one vote, as 0.9 > 0.8; a patch more than
    // eight times thicker than the span evens it out, and both are split. No votes at all is also
    // a tie.
    const int spanVotes = (b > 8.0 * f ? 1 : 0) + (cap.radius > 8.0 * cake.half_thickness ? 1 : 0);
    const int patchVotes = (f > 8.0 * b ? 1 : 0) + (cake.half_thickness > 8.0 * cap.radius ? 1 : 0);
    const bool splitSpan = spanVotes >= patchVotes, splitPatch = patchVotes >= spanVotes;
    ag_ss_tr* spans[2] = {c, nullptr};
    ag_patch_tr* patches[4] = {s, nullptr, nullptr, nullptr};
    int ns = 1, np = 1;
    if (splitSpan) {
        int e = 0;
        ag_ss_tr_spl(c, ag_Bez_ply(req->ply), &e);
        if (e != 0 || !c->left || !c->right) {
            *err = 1;
            return 0;
        }
        spans[0] = c->left;
        spans[1] = c->right;
        ns = 2;
    }
    if (splitPatch) {
        ag_sp2_spl(s, ag_Bez_biply(req->biply));
        for (int k = 0; k < 4; ++k) {
            if (!s->child[k] || !s->child[k]->cake) {
                *err = 1;
                return 0;
            }
            patches[k] = s->child[k];
        }
        np = 4;
    }
    // A branch that reached the depth limit ends there alone: its siblings
    // may hold crossings of their own.
    int reached = 0;
    // Pairs every span half with every patch quarter, eight pairs when both were split, and stops
    // at the first error.
    for (int i = 0; i < ns; ++i)
        for (int j = 0; j < np; ++j) {
            reached |= ag_x_ply_biply_tree(req, spans[i], patches[j], depth + 1, err);
            if (*err != 0)
                return reached;
        }
    return reached | atLimit;
}

// Completes the intersection from known edge crossings and end contacts. Null lists, entries or
// ends are skipped. A nonzero analytic tries the closed forms first and falls back to the trees
// for other patch types. On error the contacts found so far stay in the request's list, without
// side codes or cleaning.
void ag_x_ply_biply_eps_ge(ag_ply_biply_pair* req, const ag_pt_sply* start, const ag_pt_sply* end,
                           ag_ccxd* const lists[4], int analytic, int* err)
{
    *err = 0;
    ag_spline* span = ag_Bez_ply(req->ply);
    ag_surface* patch = ag_Bez_biply(req->biply);
    if (!span || !patch) {
        *err = 1;
        return;
    }
    const Range tr = spanRange(span);
    Range ur{}, vr{};
    patchRange(patch, &ur, &vr);

    // Boundary crossings and the span's ends on the patch.
    for (int side = 0; side < 4; ++side) {
        ag_ccxd* head = lists ? lists[side] : nullptr;
        if (!head)
            continue;
        ag_ccxd* x = head;
        do {
            // On each edge one patch parameter is fixed at its bound and the crossing's t supplies
            // the other: on side 1, u is the high end and v is x->t.
            const double u = side == 0 || side == 2 ? x->t : side == 1 ? ur.hi : ur.lo;
            const double v = side == 1 || side == 3 ? x->t : side == 0 ? vr.lo : vr.hi;
            if (!record(req, x->s, u, v)) {
                *err = 1;
                return;
            }
            x = x->next;
        } while (x && x != head);
    }
    for (int k = 0; k < 2; ++k) {
        const ag_pt_sply* p = k == 0 ? start : end;
        // The span's exact end is passed as t, so the record is flagged as lying on the t knot.
        if (p && p->on && !record(req, k == 0 ? tr.lo : tr.hi, p->uv[0], p->uv[1])) {
            *err = 1;
            return;
        }
    }

    if (!(analytic != 0 && analyticPoints(req, span, patch, err))) {
        int e = 0;
        ag_ss_tr* c = ag_tree_ply(req->ply, &e);
        ag_patch_tr* s = c ? ag_tree_biply(req->biply, &e) : nullptr;
        if (!c || !s || !c->cap || !s->cake) {
            ag_db_ss_tr(&c);
            ag_db_sp2_tr(&s);
            *err = 1;
            return;
        }
        if (ag_d_cap_cake(c->cap, s->cake) <= req->eps) {
            // This test reads the edge and end contacts recorded above, so they must come first. A
            // span lying along the patch is nearly perpendicular to its normal, which would keep
            // the tree walk splitting; a search over the root pair replaces it.
            if (runsWithin(req, span, patch, err))
                ag_x_ply_biply_ov(req, c, s);
            else if (*err == 0)
                ag_x_ply_biply_tree(req, c, s, 0, err);
        }
        ag_db_ss_tr(&c);
        ag_db_sp2_tr(&s);
    }
    if (*err != 0)
        return;
    sideCodes(req, span, patch);
    ag_ply_biply_clean(span, patch, &req->csxd0, req->eps);
}

// Entry point for one span and one patch: gathers the edge crossings and end contacts, then runs
// the general case. err may be null. Contacts are added to the request's list, which is not
// cleared here and stays with the caller.
void ag_x_ply_biply_eps(ag_ply_biply_pair* req, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    ag_spline* span = req ? ag_Bez_ply(req->ply) : nullptr;
    ag_surface* patch = req ? ag_Bez_biply(req->biply) : nullptr;
    if (!span || !patch) {
        *err = 1;
        return;
    }
    ag_ccxd* lists[4] = {nullptr, nullptr, nullptr, nullptr};
    auto freeLists = [&lists] {
        for (ag_ccxd*& l : lists)
            ag_db_ccxdl_eps(&l);
    };
    for (int side = 0; side < 4; ++side) {
        ag_x_ply_bnd_eps(req->ply, req->biply, side, &lists[side], err, req->eps);
        if (*err != 0) {
            freeLists();
            return;
        }
    }

    // The span's ends, when they lie on the patch.
    ag_pt_sply ends[2]{};
    bool on[2] = {false, false};
    ag_patch_tr* root = ag_tree_biply(req->biply, err);
    if (!root || !root->cake) {
        ag_db_sp2_tr(&root);
        freeLists();
        *err = 1;
        return;
    }
    // A Bezier span passes through its first and last control points, so its ends are read off
    // directly, after division by the weight where needed.
    const double* P[2] = {span->node0->Pw, ag_cnd_bs_right(span) ? ag_cnd_bs_right(span)->Pw : nullptr};
    for (int k = 0; k < 2 && *err == 0; ++k) {
        double X[3];
        if (!P[k])
            continue;
        const double w = span->rat < 0 ? P[k][span->dim] : 1.0;
        for (int i = 0; i < 3; ++i)
            X[i] = P[k][i] / w;
        // The test against the root cake is a filter that spares the point-on-patch search for
        // ends away from the patch.
        if (ag_q_pt_on_cake(root->cake, X, nullptr, req->eps, nullptr))
            on[k] = ag_pt_on_sply(X, req->biply, &ends[k], err, req->eps) == 1;
    }
    ag_db_sp2_tr(&root);
    // Passes 0 for analytic, so every patch type goes through the trees here.
    if (*err == 0)
        ag_x_ply_biply_eps_ge(req, on[0] ? &ends[0] : nullptr, on[1] ? &ends[1] : nullptr, lists, 0, err);
    // The crossings were rebuilt as new records in the request's list, so the edge lists can go.
    freeLists();
}
