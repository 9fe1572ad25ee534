/*
 * Finds the points where a trimming edge meets a face and hands them back as a ring, each point
 * with its own ring of data on the face. FaceIntersection::run picks one of three paths: the pole
 * branches for an edge without a 3-D curve, a short way for a single straight span against a
 * plane, and the general curve-surface way. The last two turn curve-surface points into working
 * points, refine them against the edge's real definition, classify them against the face's
 * boundary and settle the codes that tell what the edge does before and after each point. Work
 * owns the points until release links them, so an early return frees them. Errors travel through
 * the shared err cell, which is tested after each step because later steps rely on the data the
 * earlier ones filled in.
 */
#include "agTedgeFaceIntersection.h"

#include "agBezStore.h"
#include "agBox.h"
#include "agBuild.h"
#include "agCpList.h"
#include "agCurve.h"
#include "agCurveSetters.h"
#include "agCurveSurface.h"
#include "agCurveSurfaceList.h"
#include "agDispatch.h"
#include "agEval.h"
#include "agFacePoint.h"
#include "agFaceTangency.h"
#include "agHooks.h"
#include "agIntersectionRecords.h"
#include "agLinks.h"
#include "agPoleBranches.h"
#include "agSearch.h"
#include "agShellJoin.h"
#include "agSpanAnalytic.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agEdgeParameterMap.h"
#include "agPointOnSurface.h"
#include "agSurface.h"
#include "agSurfaceClosestPoint.h"
#include "agSurfaceCurvePlane.h"
#include "agSurfaceEval.h"
#include "agSurfaceNormal.h"
#include "agTangentsNormals.h"
#include "agTedgeBoundaryIntersection.h"
#include "agTedgeClass.h"
#include "agTedgeEval.h"
#include "agTedgeIterations.h"
#include "agTolerance.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Stands in parameters and coordinates that no step has computed yet; a side without a face or
// surface keeps it in its (u, v) to the end.
constexpr double kUnset = 1e11;
constexpr int kUnsetTangency = 11111;
// A from or to code still to be settled. The planar path turns what is left of it into 0,
// boundaryPass turns it into 3, and mergeData lets the code of a merged datum replace it.
constexpr int kUndecided = 100;

// Errors raised through ag_error, by location.
constexpr int kRoutine = 7396;
constexpr int kErrorGroup = 904;
constexpr int kErrorLevel = 2;
constexpr int kBadPedge = 1;
constexpr int kMemoryRefused = 2;
constexpr int kNoSurfacePoint = 3;
constexpr int kNoNormal = 4;
constexpr int kNoEdgePoint = 5;

// Marks a datum of a converted curve-surface point until the refinement
// clears it; never followed.
ag_tedge* marker()
{
    static ag_tedge s_marker{};
    return &s_marker;
}

// The working points, each its own ring of one until the answer is linked;
// what is left is freed.
struct Work
{
    // Kept in ascending order of t: the merging steps compare point i with i + 1, and boundaryPass
    // inserts by t. Code that adds points must keep that order.
    std::vector<ag_tefxdp*> pts;
    Work() = default;
    Work(const Work&) = delete;
    Work& operator=(const Work&) = delete;
    ~Work() { clear(); }
    void clear()
    {
        for (ag_tefxdp*& p : pts)
            ag_db_tefxdpl(&p);
        pts.clear();
    }
    void erase(std::size_t i)
    {
        ag_db_tefxdpl(&pts[i]);
        pts.erase(pts.begin() + std::ptrdiff_t(i));
    }
    void eraseIf(bool (*drop)(const ag_tefxdp*))
    {
        // Runs from the back, so an erase shifts only points that have already been looked at.
        for (std::size_t i = pts.size(); i-- > 0;)
            if (drop(pts[i]))
                erase(i);
    }
    void take(ag_tefxdp* ring)
    {
        // The points are gathered first and unlinked afterwards, since unlinking inside the visit
        // would change the links the visit follows. Each then becomes a ring of one, which erase
        // and clear need in order to free a single point. A null ring adds nothing.
        std::vector<ag_tefxdp*> items;
        AGI_visit_ring(ring, [&](ag_tefxdp* p) { items.push_back(p); });
        for (ag_tefxdp* p : items) {
            AGI_unlink(p);
            p->next = p->prev = p;
            pts.push_back(p);
        }
    }
    ag_tefxdp* release()
    {
        // Links the points in list order with the first as head, and empties the list so that the
        // destructor does not free what the caller now owns. An empty list gives null.
        ag_tefxdp* head = nullptr;
        for (ag_tefxdp* p : pts) {
            AGI_unlink(p);
            AGI_ring_insert(p, head, static_cast<ag_tefxdp*>(nullptr));
            if (!head)
                head = p;
        }
        pts.clear();
        return head;
    }
};

// A snapshot of the ring, so a caller may delete or move data while it loops over the result.
std::vector<ag_tefxd*> dataOf(const ag_tefxdp* p)
{
    std::vector<ag_tefxd*> out;
    AGI_visit_ring(p->fxd0, [&](ag_tefxd* d) { out.push_back(d); });
    return out;
}

void deleteDatum(ag_tefxdp* p, ag_tefxd* d)
{
    // The head moves on before the datum is freed, or becomes null when the datum was alone in its
    // ring; otherwise the point would keep a dangling head.
    if (p->fxd0 == d)
        p->fxd0 = d->next != d ? d->next : nullptr;
    ag_db_tefxd(&d);
}

// Joins two rings into one that starts at a. Both last elements are read before any link changes:
// rings a1 a2 and b1 b2 become a1 a2 b1 b2, with b2 linked back to a1. With one ring null the
// other is returned as it is.
ag_tefxd* spliceRings(ag_tefxd* a, ag_tefxd* b)
{
    if (!a)
        return b;
    if (!b)
        return a;
    ag_tefxd* aLast = a->prev;
    ag_tefxd* bLast = b->prev;
    aLast->next = b;
    b->prev = aLast;
    bLast->next = a;
    a->prev = bLast;
    return a;
}

void surfaceDomain(const ag_surface* srf, double* d)
{
    // The order is low u, low v, high u, high v, so d[k] and d[k + 2] bound direction k;
    // degenerate relies on this when it indexes with `along`.
    d[0] = *srf->node0->u;
    d[1] = *srf->node0->v;
    d[2] = *srf->noden->u;
    d[3] = *srf->noden->v;
}

bool curveDomain(ag_curve* crv, double* range)
{
    return crv && ag_domain_crv(crv, range) == 0;
}

// Restores a trimming edge's e_tol when the scope ends, on every path.
class TolerancePin
{
public:
    // Writes into the shared edge record itself, so while the scope lasts every reader of this
    // edge sees the replaced tolerance.
    TolerancePin(ag_tedge* te, double value) : m_te(te), m_saved(te->e_tol) { te->e_tol = value; }
    ~TolerancePin() { m_te->e_tol = m_saved; }
    TolerancePin(const TolerancePin&) = delete;
    TolerancePin& operator=(const TolerancePin&) = delete;

private:
    ag_tedge* m_te;
    double m_saved;
};

// A curve-surface header on the stack; its list is freed with it.
struct CsHeader
{
    ag_xcs_header h{};
    CsHeader(double eps, ag_curve* crv, ag_surface* srf)
    {
        h.eps = eps;
        h.crv = crv;
        h.srf = srf;
    }
    ~CsHeader() { ag_db_csxdl_eps(&h.csxd0); }
    CsHeader(const CsHeader&) = delete;
    CsHeader& operator=(const CsHeader&) = delete;
};

std::vector<ag_csxd*> csPoints(ag_csxd* head)
{
    std::vector<ag_csxd*> out;
    AGI_visit_ring(head, [&](ag_csxd* x) { out.push_back(x); });
    return out;
}

// One intersection of one edge with one face. The object borrows the edge, the face and the two
// result cells, and the steps communicate through those cells and the Work list passed along.
class FaceIntersection
{
public:
    FaceIntersection(ag_tedge* te, ag_face* face, int* status, int* err, double eps)
        : m_te(te), m_face(face), m_status(status), m_err(err), m_eps(std::max(eps, AG_tol_dist))
    {
        m_edge = ag_edge_of_te(te);
        // The side of the edge whose e_tol counts: te itself when it carries the edge record or
        // has no twin, otherwise the twin.
        m_owner = te->edge || !te->twin ? te : te->twin;
        m_own = ag_face_of_te(te);
        m_twinFace = te->twin ? ag_face_of_te(te->twin) : nullptr;
    }

    ag_tefxdp* run()
    {
        if (!m_edge)
            return degenerate();
        if (straight(m_edge) && m_face->srf &&
            (m_face->srf->stype == AG_SRF_PLANE || m_face->srf->stype == AG_SRF_PLNQUAD)) {
            // giveUp is set when no Bezier span could be made or the boundary pass failed. The
            // error is then cleared and the general path starts from nothing; an error without
            // giveUp ends the call with that error.
            bool giveUp = false;
            ag_tefxdp* answer = planar(&giveUp);
            if (!giveUp)
                return answer;
            *m_err = 0;
        }
        return general();
    }

private:
    // One straight span: a polyline of several spans goes the general way,
    // since the planar path looks at the first span only.
    static bool straight(ag_curve* crv)
    {
        return crv->nbs == 1 && crv->bs0 && crv->bs0->degree == 1 && ag_n_sp_in_bs(crv->bs0) == 1;
    }

    bool failed() const { return *m_err != 0; }

    // Raises the routine's error at the location; false, for the caller to
    // end its step.
    bool raise(int location)
    {
        ag_error(kRoutine, location, kErrorGroup, kErrorLevel, m_err);
        return false;
    }

    // ---- the degenerate edge: the branches at the pole its surface collapses to
    ag_tefxdp* degenerate()
    {
        // Q is the pole and s the collapsed side, 1 to 4, with 0 for none. The pole must lie on
        // the face's surface within m_eps and in or on the face before any branch is computed.
        // Status 91 tells of a face without a surface, 92 of a closest point or classification
        // that failed, 93 of branches that could not be had.
        double Q[3];
        const int s = ag_q_te_sing(m_te, 1, Q);
        if (s == 0)
            return nullptr;
        ag_surface* srf = m_face->srf;
        if (!srf) {
            *m_status = 91;
            return nullptr;
        }
        double uv[2] = {0, 0};
        int clsErr = 0;
        if (!ag_cls_pt_srf(srf, Q, uv, &clsErr)) {
            if (clsErr)
                *m_status = 92;
            return nullptr;
        }
        srf->node = srf->node0;
        double S[3];
        // Compares squared lengths, so m_eps is squared too.
        if (ag_eval_srf_0(srf, S, uv[0], uv[1]) < 0 || ag_v_dist2(Q, S, 3) >= m_eps * m_eps)
            return nullptr;
        int c = 0, warn = 0;
        ag_tedge* b = nullptr;
        double point[3], tb = kUnset, tp = 0, d = 0;
        ag_act_pt_face(m_face, uv, &c, point, &b, &tb, m_eps, &tp, &d, &warn, m_status);
        if (*m_status != 0 || c == 0 || c >= 4 || c <= -5) {
            *m_status = 92;
            return nullptr;
        }
        // Codes 1 to 3 go on whatever the distance, while -1 and -2 go on only when d is within
        // m_eps. Below, 3 is the one remaining code that counts as interior: it gets no boundary
        // edge and a distance of 1.
        if (c < -2 || (c <= 0 && d > m_eps))
            return nullptr;

        // The pedge runs along the collapsed side: one straight polynomial span.
        ag_curve* pe = m_te->pedge;
        ag_spline* bs = pe && pe->nbs == 1 ? pe->bs0 : nullptr;
        // The direction in which the collapsed side runs: index 0 (u) for sides 1 and 3, index 1
        // (v) for sides 2 and 4.
        const int along = s == 1 || s == 3 ? 0 : 1;
        double range[2];
        if (!bs || bs->rat != 0 || ag_n_sp_in_bs(bs) != 1 || ag_domain_bs(bs, range) != 0 || !bs->node0 ||
            !bs->node0->Pw) {
            raise(kBadPedge);
            return nullptr;
        }
        const double* first = bs->node0->Pw;
        const double* last = ag_Pw_bsk(bs);
        // On sides 3 and 4 the pedge runs against the surface coordinate, so its ends are
        // exchanged to give a as the low and bEnd as the high value.
        if (s >= 3)
            std::swap(first, last);
        const double a = first[along], bEnd = last[along];
        // The pedge's end coordinates must agree with its own parameter range. The conversion from
        // a branch's coordinate to a pedge parameter below is a copy or a mirror, and holds only
        // under this condition.
        if (!(std::fabs(a - range[0]) <= AG_tol_knot && std::fabs(bEnd - range[1]) <= AG_tol_knot)) {
            raise(kBadPedge);
            return nullptr;
        }
        ag_surface* own = m_own ? m_own->srf : nullptr;
        if (!own) {
            raise(kBadPedge);
            return nullptr;
        }
        double dom[4];
        surfaceDomain(own, dom);
        const double lo = dom[along], hi = dom[along + 2], delta = (hi - lo) * AG_tol_knot;

        int singErr = 0;
        ag_xss_sing_pt* branches = ag_xss_at_singA(own, s - 1, srf, &singErr, uv[0], uv[1]);
        if (singErr) {
            ag_db_xss_sing_pt_lst(&branches);
            *m_status = 93;
            return nullptr;
        }
        std::vector<ag_xss_sing_pt*> records;
        for (ag_xss_sing_pt* r = branches; r; r = r->next)
            records.push_back(r);
        // Brings the records into the pedge's direction for the sides where it runs backwards,
        // matching the mirrored parameter cp.
        if (s >= 3)
            std::reverse(records.begin(), records.end());
        Work work;
        std::vector<ag_xss_sing_pt*> used;
        for (ag_xss_sing_pt* r : records) {
            const double x = r->uvA[along];
            // A branch counts from a little outside the pedge, by delta, but never from outside
            // the surface's domain, and only with status 1.
            if (x < std::max(a - delta, lo) || x > std::min(bEnd + delta, hi) || r->status != 1)
                continue;
            // Mirrors the coordinate within the pedge on sides 3 and 4: with a = 0, bEnd = 2 and x
            // = 0.5, cp is 1.5. On sides 1 and 2 the parameter is the coordinate itself.
            const double cp = s >= 3 ? a + bEnd - x : x;
            // At an end of the pedge the branch may belong to the neighbouring edge's side of the
            // corner, so it is kept only when it turns into the face there. A branch turned away
            // is marked with status 2.
            if ((cp < a + delta && !turnsIn(m_te->prev, true, r)) || (cp > bEnd - delta && !turnsIn(m_te->next, false, r))) {
                r->status = 2;
                continue;
            }
            // Without a 3-D curve the pedge parameter cp serves both as t and as t_pe; the twin's
            // parameter stays unset.
            ag_tefxdp* p = ag_bld_tefxdp(nullptr, 0, Q, nullptr, nullptr, nullptr, cp, cp, kUnset);
            if (!p) {
                raise(kMemoryRefused);
                break;
            }
            work.pts.push_back(p);
            p->uv_te[0] = r->uvA[0];
            p->uv_te[1] = r->uvA[1];
            p->uv_tw[0] = p->uv_tw[1] = kUnset;
            ag_V_copy(r->tan, p->vec1, 3);
            // A contact of order 2 or higher doubles the side codes: side_after = -1 with order 3
            // gives -2, with order 1 it stays -1.
            const int order = r->order >= 2 ? 2 : 1;
            // The record's codes in its field order (after, before) for sides 3
            // and 4, exchanged for sides 1 and 2.
            int codes[2] = {r->side_after * order, r->side_before * order};
            if (s <= 2)
                std::swap(codes[0], codes[1]);
            const int tan[2] = {0, 0};
            const bool onBoundary = c <= 2;
            ag_tefxd* x0 = ag_bld_tefxd(nullptr, m_face, uv, tan, codes, onBoundary ? b : nullptr,
                                        onBoundary ? tb : kUnset);
            if (!x0) {
                raise(kMemoryRefused);
                break;
            }
            p->fxd0 = x0;
            x0->dist = onBoundary ? d : 1.0;
            ag_V_copy(r->nrmB, x0->vec, 3);
            // The record is handed to the point only after everything that can fail, so that each
            // record has one owner: the point, or the clean-up loop below.
            p->sing_pt = r;
            used.push_back(r);
        }
        // Records that made no point are freed; the points own the others.
        for (ag_xss_sing_pt* r : records)
            if (std::find(used.begin(), used.end(), r) == used.end()) {
                ag_xss_sing_pt* x = r;
                ag_db_xss_sing_pt(&x);
            }
        // The kept records stop being a list of their own, so that freeing one point cannot reach
        // the record of another through next or prev.
        for (ag_xss_sing_pt* r : used)
            r->next = r->prev = nullptr;
        return work.release();
    }

    // Whether the branch leaves the pole into the face past the neighbouring
    // trimming edge's pedge end (previous) or start (next).
    static bool turnsIn(ag_tedge* neighbour, bool previous, const ag_xss_sing_pt* r)
    {
        if (!neighbour || !neighbour->pedge)
            return true;
        // Takes the neighbour's (u, v) tangent at the corner, the end of the previous pedge or the
        // start of the next, and crosses it with the branch direction. With T = (1, 0) a branch
        // (0, 1) gives 1 and turns in, while (0, -1) gives -1 and does not; a parallel branch
        // counts as turning in. Without a neighbour, or when its pedge cannot be evaluated, the
        // branch is kept.
        double range[2], P[3], T[3];
        if (ag_domain_crv(neighbour->pedge, range) != 0 ||
            ag_eval_crv_1(neighbour->pedge, P, T, previous ? range[1] : range[0]) < 0)
            return true;
        return T[0] * r->duvA[1] - T[1] * r->duvA[0] >= 0;
    }

    // ---- the straight edge against a plane face
    ag_tefxdp* planar(bool* giveUp)
    {
        // First takes what ag_Bez_srf_ends_eps finds, then adds the crossings of the face's
        // boundary, and only when both leave nothing looks for the crossing with the plane inside
        // the edge. The codes are set at the end, from the finished list.
        ag_spline* line = m_edge->bs0;
        // The conversion to Bezier form works from the spline's current node, which is put on the
        // first span here.
        line->node = line->node0;
        ag_spline* bez = ag_Bez_get(1, line->rat, 0, line->dim);
        if (!bez || !ag_bs_sp_to_Bez(line, bez)) {
            ag_Bez_ret(&bez);
            *giveUp = true;
            return nullptr;
        }
        // Gives the Bezier span back on every return from here on; the failed conversion above
        // returns before this guard exists and does it by hand.
        struct Return
        {
            ag_spline** bez;
            ~Return() { ag_Bez_ret(bez); }
        } returned{&bez};
        CsHeader cs(AG_tol_dist, m_edge, m_face->srf);
        Work work;
        // When the two boxes stay apart by more than the tolerance the list stays empty, and the
        // following steps run on no points.
        ag_mmbox* srfBox = ag_box(m_face->srf);
        ag_mmbox* spanBox = ag_box(bez);
        if (srfBox && spanBox && ag_box_Xover(srfBox, spanBox, 3, AG_tol_dist))
            ag_Bez_srf_ends_eps(bez, &cs.h, m_err);
        if (failed())
            return nullptr;
        convert(cs.h.csxd0, &work);
        // The header is filled a second time further down, so its list is emptied once the points
        // have been converted.
        ag_db_csxdl_eps(&cs.h.csxd0);
        if (failed())
            return nullptr;
        {
            // The extra block ends the pin straight after the refinement, so the edge has its own
            // tolerance back before the boundary pass.
            TolerancePin exact(m_owner, 0.0);
            refine(&work);
        }
        if (failed())
            return nullptr;
        classify(&work, AG_tol_dist);
        // Points on the boundary are dropped because boundaryPass finds them itself, with the
        // parameter on the boundary edge that goes with them. Keeping both would leave two records
        // of one crossing.
        work.eraseIf([](const ag_tefxdp* p) { return p->fxd0 && p->fxd0->bnd_te != nullptr; });
        work.eraseIf([](const ag_tefxdp* p) { return p->kind <= -6; });
        boundaryPass(&work, AG_tol_dist);
        if (failed()) {
            *giveUp = true;
            return nullptr;
        }
        double range[2];
        curveDomain(m_edge, range);
        if (work.pts.empty()) {
            double roots[16], ext[16];  // room for a line's candidates
            int nroots = 0, next = 0;
            ag_x_Bez_pln_eps(bez, &cs.h, roots, &nroots, ext, &next, m_err);
            if (failed())
                return nullptr;
            std::vector<ag_csxd*> x = csPoints(cs.h.csxd0);
            // Points at either end of the edge's range are passed over, and of the others the one
            // with the smallest distance is kept, since a line that is not in the plane crosses it
            // once. With range 0 to 1 and points at 0 and 0.4, from becomes 1 and the point at 0.4
            // is chosen.
            std::size_t from = 0, to = x.size();
            if (to > 0 && std::fabs(x[0]->t - range[0]) <= AG_tol_knot)
                ++from;
            if (to > from && std::fabs(x[to - 1]->t - range[1]) <= AG_tol_knot)
                --to;
            ag_csxd* best = nullptr;
            for (std::size_t i = from; i < to; ++i)
                if (!best || x[i]->dist < best->dist)
                    best = x[i];
            for (ag_csxd* r : x)
                if (r != best) {
                    // The header's head must leave the record before it is freed, because convert
                    // reads the list from that head.
                    if (cs.h.csxd0 == r)
                        cs.h.csxd0 = r->next != r ? r->next : nullptr;
                    ag_db_csxd_eps(&r);
                }
            convert(cs.h.csxd0, &work);
            if (failed())
                return nullptr;
            refine(&work);
            if (failed())
                return nullptr;
            classify(&work, AG_tol_dist);
            work.eraseIf([](const ag_tefxdp* p) { return p->kind <= -6; });
        }
        planarCodes(&work, bez, range);
        for (ag_tefxdp* p : work.pts)
            p->kind = 0;
        return work.release();
    }

    void planarCodes(Work* work, ag_spline* bez, const double* range)
    {
        // Two or more points mean that the line runs in the plane, so each gap between neighbours
        // is either inside the face (3) or outside it (0), as its midpoint tells. A single point
        // is a true crossing whose codes come from the line's direction against the normal.
        auto& pts = work->pts;
        if (pts.size() > 1) {
            for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
                ag_tefxd* a = pts[i]->fxd0;
                ag_tefxd* b = pts[i + 1]->fxd0;
                // A gap marked 4 from both ends is already decided by the boundary pass and is not
                // tested again.
                if (a->to == 4 && b->from == 4)
                    continue;
                // The search for the midpoint on the surface starts from the (u, v) of the gap's
                // first point.
                double P[3], uv[2] = {a->uv[0], a->uv[1]};
                int code = 0, e = 0, doubt = 0;
                if (ag_eval_crv_0(m_edge, P, 0.5 * (pts[i]->t + pts[i + 1]->t)) >= 0 &&
                    ag_pt_on_srf(m_face->srf, P, &uv[0], &uv[1], &e, 2 * AG_tol_dist) &&
                    ag_q_f_uv_act(m_face, &doubt, uv[0], uv[1]) == 1)
                    code = 3;
                a->to = b->from = code;
            }
        } else if (pts.size() == 1) {
            double N[3] = {0, 0, 0}, D[3];
            double dom[4];
            surfaceDomain(m_face->srf, dom);
            // A plane has the same normal everywhere, so the middle of the domain will do;
            // flipnorm then turns it into the face's normal.
            ag_eval2_normal(m_face->srf, 1, N, 0.5 * (dom[0] + dom[2]), 0.5 * (dom[1] + dom[3]));
            if (m_face->flipnorm)
                ag_V_neg(N, N, 3);
            ag_V_AmB(ag_Pw_bsk(bez), bez->node0->Pw, D, 3);
            const double dn = ag_v_dot(D, N, 3);
            ag_tefxd* x = pts[0]->fxd0;
            // The codes name the side of the face's normal: with N = (0, 0, 1) and D = (0, 0, -2),
            // dn is -2, so from is 1 and to is -1, the edge coming from the normal's side and
            // leaving on the other. A dn within AG_tol_mach gives 0 for both.
            x->from = dn < -AG_tol_mach ? 1 : dn > AG_tol_mach ? -1 : 0;
            x->to = -x->from;
        }
        if (pts.empty())
            return;
        snapToEnd(pts.front(), range[0]);
        snapToEnd(pts.back(), range[1]);
        ag_tefxd* first = pts.front()->fxd0;
        ag_tefxd* last = pts.back()->fxd0;
        // Nothing of the edge lies before its start or after its end, so the code facing outwards
        // is 0 there. This needs the snap above, which puts t exactly on the range's end.
        if (std::fabs(pts.front()->t - range[0]) <= AG_tol_knot)
            first->from = 0;
        if (std::fabs(pts.back()->t - range[1]) <= AG_tol_knot)
            last->to = 0;
        for (ag_tefxdp* p : pts)
            for (ag_tefxd* x : dataOf(p)) {
                if (x->from == kUndecided)
                    x->from = 0;
                if (x->to == kUndecided)
                    x->to = 0;
            }
        // Before the first point and after the last one only a plain crossing code, 1 or -1, may
        // remain; any other value becomes 0.
        if (std::abs(first->from) != 1)
            first->from = 0;
        if (std::abs(last->to) != 1)
            last->to = 0;
    }

    // The planar path's snap of an end point onto the edge's end.
    void snapToEnd(ag_tefxdp* p, double te)
    {
        double E[3];
        if (ag_eval_crv_0(m_edge, E, te) < 0 || ag_v_dist2(E, p->P, 3) > AG_tol_dist2)
            return;
        ag_V_copy(E, p->P, 3);
        p->t = te;
        // The pedge's parameter is the edge's with its sign turned when revedge is set, and the
        // twin runs the other way: te = 2 with revedge 1 gives t_pe = -2 and t_tw = 2.
        p->t_pe = m_te->revedge ? -te : te;
        p->t_tw = m_te->twin ? -p->t_pe : 0;
    }

    // ---- any other edge and face
    ag_tefxdp* general()
    {
        ag_surface* srf = m_face->srf;
        if (!srf)
            return nullptr;
        // The edge's own tolerance is added to the caller's, so that an edge which is only
        // approximate still finds its points; refine and classify then narrow the result.
        CsHeader cs(m_owner->e_tol + m_eps, m_edge, srf);
        int csStatus = 0;
        ag_x_crv_srf_eps(&cs.h, &csStatus);
        if (csStatus != 0 && !failed())
            *m_err = csStatus;
        if (failed() || !cs.h.csxd0)
            return nullptr;
        // A curve-surface code of 0 means that the edge runs on the surface there. It may then
        // enter or leave the face across the boundary, between the points found so far, and that
        // is why the boundary pass is needed. The flag is read before the list is thinned.
        bool overlap = false;
        AGI_visit_ring(cs.h.csxd0, [&](ag_csxd* x) { overlap = overlap || x->from == 0 || x->to == 0; });
        ag_thin_Hcs(&cs.h);
        Work work;
        convert(cs.h.csxd0, &work);
        if (failed() || !onSurface(&work))
            return nullptr;
        if (failed())
            return nullptr;
        refine(&work);
        if (failed())
            return nullptr;
        // The order counts: snapping and deduplicating leaves one point for each repeated find,
        // merging gathers the data of points that coincide, mergeData joins equal data inside one
        // point, and classify then sees the final data.
        snapAndDeduplicate(&work);
        mergeCoincident(&work);
        mergeData(&work);
        classify(&work, m_eps);
        if (overlap) {
            boundaryPass(&work, m_eps);
            if (failed())
                return nullptr;
        }
        work.eraseIf([](const ag_tefxdp* p) { return p->kind <= -6; });
        finalCodes(&work);
        // kind serves only the steps in here; a returned point carries 0.
        for (ag_tefxdp* p : work.pts)
            p->kind = 0;
        return work.release();
    }

    // Points whose curve-surface codes are all 0, 3 or 4 are moved onto the
    // edge and measured against the surface: false when every one lies off it
    // by more than the tolerance on one side (no intersection at all).
    bool onSurface(Work* work)
    {
        auto& pts = work->pts;
        for (ag_tefxdp* p : pts) {
            // One point with a real crossing code, 1 or 2 of either sign, proves an intersection,
            // and the whole list then goes on unchanged.
            const int f = p->fxd0->from, t = p->fxd0->to;
            if (!(f == 0 || f == 3 || f == 4) || !(t == 0 || t == 3 || t == 4))
                return true;
        }
        double range[2];
        curveDomain(m_edge, range);
        int side = 0;
        bool allOff = !pts.empty();
        const std::size_t n = pts.size();
        for (std::size_t i = 0; i < n; ++i) {
            ag_tefxdp* p = pts[i];
            ag_tefxd* x = p->fxd0;
            double Q[3];
            ag_md_pt_te_it(p->P, m_te, 10, range, &p->t, Q, m_err);
            if (failed())
                return false;
            ag_V_copy(Q, p->P, 3);
            double F[3];
            int e = 0;
            double H = ag_dm_pt_srf_uv(m_face->srf, p->P, F, &x->uv[0], &x->uv[1], &e, AG_tol_dist);
            // The distance is signed by the surface's normal, so a flipped face turns the sign and
            // H counts along the face's own normal.
            if (m_face->flipnorm)
                H = -H;
            x->dist = H;
            const int J = H > 0 ? 1 : H < 0 ? -1 : 0;
            ag_tefxd* prev = pts[(i + n - 1) % n]->fxd0;
            ag_tefxd* next = pts[(i + 1) % n]->fxd0;
            // A point on the surface within tolerance gives its neighbours code 3 towards it; one
            // farther off gives 2 with the sign of its side, so H = -0.5 gives -2. Codes of this
            // point that are 0 leave the neighbour on that side alone. Neighbours are counted
            // round the list, so a single point is its own.
            if (std::fabs(H) <= AG_tol_dist && J != 0) {
                if (x->from != 0)
                    prev->to = 3;
                if (x->to != 0)
                    next->from = 3;
            } else if (std::fabs(H) > AG_tol_dist) {
                if (x->from != 0)
                    prev->to = 2 * J;
                if (x->to != 0)
                    next->from = 2 * J;
            }
            // The list is emptied only when every point is off the surface on the same side:
            // distances 0.2 and 0.3 clear it, while 0.2 and -0.3 keep it, because the edge passes
            // from one side to the other.
            if (std::fabs(H) <= AG_tol_dist || (side != 0 && J != side))
                allOff = false;
            side = J;
        }
        if (allOff) {
            work->clear();
            return false;
        }
        return true;
    }

    void finalCodes(Work* work)
    {
        auto& pts = work->pts;
        if (pts.empty())
            return;
        double range[2];
        curveDomain(m_edge, range);
        // Clears the outward code of the first or last point when the point is at the edge's end,
        // when the code is still undecided, or when a code of 3 or more in size comes with a
        // boundary edge. The member pointer lets one body serve both from and to.
        auto clear = [](ag_tefxdp* p, bool atEnd, int ag_tefxd::*code) {
            for (ag_tefxd* x : dataOf(p))
                if (atEnd || x->*code == kUndecided || (std::abs(x->*code) >= 3 && x->bnd_te))
                    x->*code = 0;
        };
        clear(pts.front(), std::fabs(pts.front()->t - range[0]) <= AG_tol_knot, &ag_tefxd::from);
        clear(pts.back(), std::fabs(pts.back()->t - range[1]) <= AG_tol_knot, &ag_tefxd::to);
        for (ag_tefxdp* p : pts)
            for (ag_tefxd* x : dataOf(p))
                if (std::abs(x->tan_te) == 1 || std::abs(x->tan_tw) == 1) {
                    // Where the face met is tangent to the own or the twin's face, a crossing code
                    // 1 or -1 becomes 2 or -2, the same doubling that convert applies to a
                    // parallel contact.
                    if (std::abs(x->from) == 1)
                        x->from *= 2;
                    if (std::abs(x->to) == 1)
                        x->to *= 2;
                }
    }

    // ---- steps the paths share
    void convert(ag_csxd* head, Work* work)
    {
        const int flip = m_face->flipnorm ? -1 : 1;
        // Translates a curve-surface code: 1 and -1 keep their side, doubled for a parallel
        // contact and turned for a flipped face, so -1, parallel, on a flipped face gives 2. Code
        // 0, the edge on the surface, becomes 3; any other value becomes 0.
        auto code = [&](int c, int parallel) {
            if (c == 1 || c == -1)
                return c * (parallel ? 2 : 1) * flip;
            return c == 0 ? 3 : 0;
        };
        const int tan[2] = {kUnsetTangency, kUnsetTangency};
        for (ag_csxd* x : csPoints(head)) {
            const double unset4[4] = {kUnset, kUnset, kUnset, kUnset};
            ag_tefxdp* p = ag_bld_tefxdp(nullptr, -999, x->C, unset4, nullptr, nullptr, x->t, kUnset, kUnset);
            if (!p) {
                raise(kMemoryRefused);
                return;
            }
            // The point enters the list before its datum is built, so that it is freed with the
            // list if memory for the datum is refused.
            work->pts.push_back(p);
            const int codes[2] = {code(x->from, x->parallel), code(x->to, x->parallel)};
            p->fxd0 = ag_bld_tefxd(nullptr, m_face, x->uv, tan, codes, marker(), kUnset);
            if (!p->fxd0) {
                raise(kMemoryRefused);
                return;
            }
        }
    }

    void refine(Work* work)
    {
        // Mode 1 means that the 3-D curve itself defines the edge, so the curve-surface parameters
        // already hold. For the other definitions the real edge can lie slightly off that curve,
        // and the parameters are iterated again.
        const int mode = ag_def_tedge(m_te);
        ag_surface* srf = m_face->srf;
        double tr[2] = {0, 0}, dom[4];
        curveDomain(m_edge, tr);
        surfaceDomain(srf, dom);
        const double ur[2] = {dom[0], dom[2]}, vr[2] = {dom[1], dom[3]};
        for (ag_tefxdp* p : work->pts) {
            ag_tefxd* x = p->fxd0;
            double t = p->t, u = x->uv[0], v = x->uv[1];
            if (mode != 1 && !refineParameters(srf, tr, ur, vr, p, &t, &u, &v))
                return;
            p->t = t;
            x->uv[0] = u;
            x->uv[1] = v;
            // The point, the pedge parameters and the tangencies are worked out only for an edge
            // that belongs to a boundary; a free edge gets the unset values instead.
            if (m_te->owner) {
                if (!boundaryData(p, x))
                    return;
            } else {
                p->uv_te[0] = p->uv_te[1] = p->uv_tw[0] = p->uv_tw[1] = kUnset;
                p->t_pe = p->t_tw = kUnset;
                x->tan_te = x->tan_tw = kUnsetTangency;
            }
            p->data = nullptr;
            for (ag_tefxd* d : dataOf(p))
                d->bnd_te = nullptr;
        }
    }

    bool edgeDerivative(double t, double* Q, double* T)
    {
        // ag_set_cpn lays the two nodes over D, so D[0] receives the point and D[1] the derivative
        // by t. Kind 0 lets ag_eval_te choose the edge's own definition, with t still a parameter
        // of the 3-D curve.
        double D[2][3] = {};
        ag_cpoint nodes[2];
        ag_cpoint* chain = ag_set_cpn(nodes, &D[0][0], 1, 3);
        int status = 0;
        ag_eval_te(1, m_te, 0, chain, nullptr, nullptr, t, nullptr, nullptr, &status, m_err);
        ag_V_copy(D[0], Q, 3);
        ag_V_copy(D[1], T, 3);
        return !failed() && status != 3;
    }

    bool refineParameters(ag_surface* srf, const double* tr, const double* ur, const double* vr, ag_tefxdp* p,
                          double* t, double* u, double* v)
    {
        // Moves t, u and v from the 3-D curve's intersection to that of the edge as defined. A
        // crossing is refined by the least distance alone; a tangent contact is ill-conditioned
        // and tries two iterations. When no iteration succeeds the starting values stay and the
        // point is still accepted.
        double Q[3], T[3], S[3], Su[3], Sv[3], N[3];
        if (!edgeDerivative(*t, Q, T))
            return false;
        if (ag_eval_srf_1(srf, S, Su, Sv, *u, *v) < 0)
            return raise(kNoSurfacePoint);
        ag_V_AxB(Su, Sv, N);
        // Neither vector is normalised, so both lengths stand on the left: the test asks whether
        // the sine of the angle between the edge and the tangent plane is below AG_tol_dist. The
        // comparison is strict, so a zero T or N does not count as tangent.
        const bool tangent = ag_v_len(T, 3) * ag_v_len(N, 3) * AG_tol_dist > std::fabs(ag_v_dot(T, N, 3));
        if (tangent) {
            double te = *t, ue = *u, ve = *v, tm = *t, um = *u, vm = *v, Qe[3], Se[3], Qm[3], Sm[3];
            const int re = ag_ext_te_srf_it(m_te, srf, 10, tr, ur, vr, &te, &ue, &ve, Qe, Se, m_err);
            if (failed())
                return false;
            const int rm = ag_md_te_srf_it(m_te, srf, 10, tr, ur, vr, &tm, &um, &vm, Qm, Sm, m_err);
            if (failed())
                return false;
            const bool ext = re != 0 && ag_v_dist(Qe, Se, 3) <= AG_tol_dist;
            const bool md = rm != 0 && ag_v_dist(Qm, Sm, 3) <= AG_tol_dist;
            // Of the two results, those whose edge and surface points lie within tolerance of each
            // other are usable. If both are, the one nearer to the point found before wins, and
            // the second iteration wins a tie.
            const bool takeExt = ext && (!md || ag_v_dist2(Se, p->P, 3) < ag_v_dist2(Sm, p->P, 3));
            if (takeExt) {
                *t = te;
                *u = ue;
                *v = ve;
            } else if (md) {
                *t = tm;
                *u = um;
                *v = vm;
            }
            return true;
        }
        const bool atEnd = std::fabs(*t - tr[0]) <= 10 * AG_tol_knot || std::fabs(*t - tr[1]) <= 10 * AG_tol_knot;
        double E[3];
        // A point at the edge's end that the surface already meets within tolerance is left alone,
        // since iterating could pull it off the end.
        if (atEnd && ag_eval_crv_0(m_edge, E, *t) >= 0 && ag_v_dist(E, S, 3) <= AG_tol_dist)
            return true;
        double tm = *t, um = *u, vm = *v, Qm[3], Sm[3];
        const int rm = ag_md_te_srf_it(m_te, srf, 10, tr, ur, vr, &tm, &um, &vm, Qm, Sm, m_err);
        if (failed())
            return false;
        if (rm != 0) {
            *t = tm;
            *u = um;
            *v = vm;
        }
        return true;
    }

    // The own and twin sides of a point of an edge in a boundary: parameters,
    // (u, v) on each face and the tangency of each face with the face met.
    bool boundaryData(ag_tefxdp* p, ag_tefxd* x)
    {
        ag_surface* srf = m_face->srf;
        // The point is taken anew from the surface at the refined (u, v), so P and uv agree from
        // here on.
        if (ag_eval_srf_0(srf, p->P, x->uv[0], x->uv[1]) < 0)
            return raise(kNoSurfacePoint);
        double E[3], D1[3], Tu[3];
        ag_eval_crv_1(m_edge, E, D1, p->t);
        ag_V_unit(D1, Tu, 3, nullptr);
        double tpe = 0, ttw = 0;
        // One call gives both pedge parameters for the same edge parameter. When it fails, or the
        // edge has no pedge, side finds each parameter or (u, v) by itself.
        const bool mapped = m_te->pedge && rma_pedge_t_at_edge_t(m_te, &tpe, m_te->twin ? &ttw : nullptr, p->t) == 0;
        side(m_te, m_own, mapped, tpe, p->t, Tu, p->P, &p->t_pe, p->uv_te);
        if (m_te->twin)
            side(m_te->twin, m_twinFace, mapped, ttw, p->t, Tu, p->P, &p->t_tw, p->uv_tw);
        // A normal that cannot be had leaves the tangency unknown, which the
        // callers would read as a clean crossing: the point fails instead.
        double S[3], N[3], Nown[3], Ntw[3];
        if (ag_eval_srf_0_n(srf, S, N, x->uv[0], x->uv[1]) < 0)
            return raise(kNoNormal);
        if (m_own && m_own->srf) {
            if (ag_eval_srf_0_n(m_own->srf, S, Nown, p->uv_te[0], p->uv_te[1]) < 0)
                return raise(kNoNormal);
            // Set only when the own face has a surface; otherwise the unset tangency from convert
            // stays. The twin's is handled in the same way.
            x->tan_te = ag_ff_tan(m_face, x->uv, N, m_own, p->uv_te, Nown);
        }
        if (m_twinFace && m_twinFace->srf) {
            if (ag_eval_srf_0_n(m_twinFace->srf, S, Ntw, p->uv_tw[0], p->uv_tw[1]) < 0)
                return raise(kNoNormal);
            x->tan_tw = ag_ff_tan(m_face, x->uv, N, m_twinFace, p->uv_tw, Ntw);
        }
        return true;
    }

    static void side(ag_tedge* te, ag_face* f, bool mapped, double tMapped, double t, const double* Tu,
                     const double* P, double* tOut, double* uv)
    {
        // Fills one side's pedge parameter and (u, v). A side without a surface returns at once
        // and leaves the caller's values as they were; a side without a pedge gets only the (u,
        // v), by a closest-point search.
        ag_surface* srf = f ? f->srf : nullptr;
        if (!srf)
            return;
        if (te->pedge) {
            double X[3] = {0, 0, 0};
            if (mapped) {
                *tOut = tMapped;
                if (ag_eval_crv_0(te->pedge, X, tMapped) >= 0) {
                    uv[0] = X[0];
                    uv[1] = X[1];
                }
                return;
            }
            *tOut = te->revedge ? -t : t;
            double S[3];
            // Iterates along the pedge until its surface point lies on the plane through P normal
            // to the edge, starting from the edge parameter with the sign that revedge asks for.
            ag_x_pecrv_pln_it(srf, te->pedge, tOut, P, Tu, uv, AG_tol_dist, S);
            // A pedge with a tolerance only approximates the edge, so the (u, v) is then moved to
            // the surface point nearest to P.
            if (te->pe_tol != 0) {
                double F[3];
                int e = 0;
                ag_dm_pt_srf_uv(srf, P, F, &uv[0], &uv[1], &e, 0);
            }
            return;
        }
        int e = 0;
        ag_cls_pt_srf(srf, P, uv, &e);
    }

    void snapAndDeduplicate(Work* work)
    {
        auto& pts = work->pts;
        if (pts.empty())
            return;
        double tr[2];
        if (!curveDomain(m_edge, tr))
            return;
        for (ag_tefxdp* p : pts) {
            const bool at0 = snapNear(p, tr[0]);
            const bool at1 = snapNear(p, tr[1]);
            if (at0 || at1)
                continue;
            ag_tefxd* x = p->fxd0;
            if (!x || !x->bnd_te)
                continue;
            // Puts a point on the exact end of the boundary edge it was found on, so that
            // atBoundaryEnd can later recognise it by parameter. This concerns the points of
            // boundaryPass, since refine clears bnd_te on the others.
            double br[2], B[3];
            ag_curve* bc = ag_edge_of_te(x->bnd_te);
            if (!curveDomain(bc, br))
                continue;
            for (double end : {br[0], br[1]})
                if (std::fabs(x->bnd_t - end) <= 1000 * AG_tol_knot) {
                    if (ag_eval_crv_0(bc, B, end) >= 0 && ag_v_dist(B, p->P, 3) <= AG_tol_dist) {
                        ag_V_copy(B, p->P, 3);
                        x->bnd_t = end;
                    }
                    break;
                }
        }
        ag_surface* srf = pts.front()->fxd0 && pts.front()->fxd0->face ? pts.front()->fxd0->face->srf : nullptr;
        if (!srf)
            return;
        double dom[4];
        surfaceDomain(srf, dom);
        // Walks the neighbours and lastly the pair of last and first point. Duplicates must agree
        // in space, in t and, to within a fifth of the domain, in (u, v); points on the two sides
        // of a surface seam, say u = 0.05 and 0.98 on a domain 0 to 1, are therefore both kept.
        std::size_t i = 0;
        while (pts.size() > 1 && i < pts.size()) {
            const bool wrap = i + 1 == pts.size();
            const std::size_t j = wrap ? 0 : i + 1;
            ag_tefxdp* A = pts[i];
            ag_tefxdp* B = pts[j];
            const ag_tefxd* a = A->fxd0;
            const ag_tefxd* b = B->fxd0;
            if (!(ag_v_dist(A->P, B->P, 3) <= AG_tol_dist && std::fabs(A->t - B->t) < AG_tol_dist &&
                  std::fabs(a->uv[0] - b->uv[0]) < 0.2 * std::fabs(dom[2] - dom[0]) &&
                  std::fabs(a->uv[1] - b->uv[1]) < 0.2 * std::fabs(dom[3] - dom[1]))) {
                ++i;
                continue;
            }
            const double mA = offEdge2(A), mB = offEdge2(B);
            const bool onA = mA <= AG_tol_dist2, onB = mB <= AG_tol_dist2;
            const bool hA = a->bnd_te != nullptr, hB = b->bnd_te != nullptr;
            bool keepA;
            // A point on the edge beats one off it. If both are on the edge the one with a
            // boundary edge wins, if both are off it the one without; when that does not decide,
            // the one nearer to the edge stays, and A on a tie.
            if (onA != onB)
                keepA = onA;
            else if (onA && hA != hB)
                keepA = hA;
            else if (!onA && hA != hB)
                keepA = !hA;
            else
                keepA = mA <= mB;
            // The survivor takes the outer code of the one deleted; the walk
            // goes on from the survivor.
            if (keepA) {
                if (b->to != 0)
                    A->fxd0->to = b->to;
                work->erase(j);
            } else {
                if (a->from != 0)
                    B->fxd0->from = a->from;
                work->erase(i);
            }
            if (wrap)
                break;
        }
    }

    bool snapNear(ag_tefxdp* p, double end)
    {
        double E[3];
        // The point must be near the end both in parameter and in space; parameter nearness alone
        // could move it by more than the tolerance on a fast curve.
        if (std::fabs(p->t - end) >= 1000 * AG_tol_knot || ag_eval_crv_0(m_edge, E, end) < 0 ||
            ag_v_dist(E, p->P, 3) > AG_tol_dist)
            return false;
        ag_V_copy(E, p->P, 3);
        p->t = end;
        const double own = m_te->revedge ? -end : end;
        p->t_pe = own;
        if (m_te->twin)
            p->t_tw = -own;
        return true;
    }

    double offEdge2(const ag_tefxdp* p)
    {
        double E[3];
        // A failed evaluation counts as very far off, so such a point loses against one that could
        // be measured.
        return ag_eval_crv_0(m_edge, E, p->t) >= 0 ? ag_v_dist2(E, p->P, 3) : 1e300;
    }

    static bool atBoundaryEnd(const ag_tefxd* x)
    {
        double r[2];
        ag_curve* bc = x->bnd_te ? ag_edge_of_te(x->bnd_te) : nullptr;
        return bc && ag_domain_crv(bc, r) == 0 &&
               (std::fabs(x->bnd_t - r[0]) <= AG_tol_knot || std::fabs(x->bnd_t - r[1]) <= AG_tol_knot);
    }

    static void mergeCoincident(Work* work)
    {
        auto& pts = work->pts;
        // Unlike the deduplication, this loses no data: the two data rings are joined and only the
        // point record goes, so points with different (u, v) on the face may share one record. The
        // index stays on A after a merge, to compare it with the next point.
        for (std::size_t i = 0; i + 1 < pts.size();) {
            ag_tefxdp* A = pts[i];
            ag_tefxdp* B = pts[i + 1];
            if (!(ag_v_dist2(A->P, B->P, 3) <= AG_tol_dist2 && std::fabs(A->t - B->t) < AG_tol_dist)) {
                ++i;
                continue;
            }
            A->kind = std::max(A->kind, B->kind);
            // When both points lie on boundary edges and B is at the end of its edge, a corner of
            // the face, B's position and parameters are the better ones and A takes them.
            if (A->fxd0 && B->fxd0 && A->fxd0->bnd_te && B->fxd0->bnd_te && atBoundaryEnd(B->fxd0)) {
                ag_V_copy(B->P, A->P, 3);
                ag_V_copy(B->vec0, A->vec0, 3);
                A->t = B->t;
                A->t_pe = B->t_pe;
                A->t_tw = B->t_tw;
            }
            A->fxd0 = spliceRings(A->fxd0, B->fxd0);
            // B must let go of its data before it is erased, or the data now in A's ring would be
            // freed with it.
            B->fxd0 = nullptr;
            work->erase(i + 1);
        }
    }

    static void mergeData(Work* work)
    {
        for (ag_tefxdp* p : work->pts) {
            std::vector<ag_tefxd*> d = dataOf(p);
            for (std::size_t i = 0; i < d.size(); ++i)
                for (std::size_t j = i + 1; d[i] && j < d.size(); ++j) {
                    ag_tefxd* r = d[i];
                    ag_tefxd* s = d[j];
                    if (!s || ag_v_dist2(r->uv, s->uv, 2) > AG_tol_dist2)
                        continue;
                    if (!r->bnd_te) {
                        r->bnd_te = s->bnd_te;
                        r->bnd_t = s->bnd_t;
                    }
                    // Code 4 is never replaced. Otherwise s's code is taken when r's is undecided
                    // or s's is 3 or 4: 1 with 3 gives 3, while 4 with 3 stays 4. A 4 brings its
                    // boundary edge and parameter along, since the two belong together.
                    for (int ag_tefxd::*code : {&ag_tefxd::from, &ag_tefxd::to})
                        if (r->*code != 4 && (r->*code == kUndecided || s->*code == 3 || s->*code == 4)) {
                            r->*code = s->*code;
                            if (r->*code == 4) {
                                r->bnd_te = s->bnd_te;
                                r->bnd_t = s->bnd_t;
                            }
                        }
                    deleteDatum(p, s);
                    d[j] = nullptr;
                }
        }
    }

    void classify(Work* work, double tol)
    {
        for (ag_tefxdp* p : work->pts) {
            int kind = -999;
            bool anyBoundary = false;
            std::vector<ag_tefxd*> data = dataOf(p);
            for (ag_tefxd* x : data) {
                int c = 0, warn = 0, localErr = 0;
                ag_tedge* b = nullptr;
                double point[3], bt = kUnset, tp = 0, dist = 0;
                ag_act_pt_face(m_face, x->uv, &c, point, &b, &bt, tol, &tp, &dist, &warn, &localErr);
                x->dist = dist;
                // Codes 1 and -1 are those that bind a datum to a boundary edge; any other code
                // clears the edge, including one from an earlier step.
                if (c == 1 || c == -1) {
                    x->bnd_te = b;
                    x->bnd_t = bt;
                    anyBoundary = true;
                } else {
                    x->bnd_te = nullptr;
                }
                // The point's kind is that of its best datum, the code less 4: -1 gives -5 and -2
                // gives -6. The callers' test for kind <= -6 thus drops a point only when all its
                // data have code -2 or lower.
                kind = std::max(kind, c - 4);
            }
            p->kind = kind;
            // Once one datum lies on the boundary, the data that do not are removed. At least one
            // remains, so the point never loses its whole ring here.
            if (data.size() > 1 && anyBoundary)
                for (ag_tefxd* x : data)
                    if (!x->bnd_te)
                        deleteDatum(p, x);
        }
    }

    // Merges into the list the points where the edge meets the face's
    // boundary edges.
    void boundaryPass(Work* work, double tol)
    {
        ag_tefxdp* found = nullptr;
        int status = 0;
        ag_x_te_bnd_eps(m_te, m_face, &found, &status, m_err, tol);
        Work second;
        // Takes the ring over before the error is tested, so that points made before a failure are
        // freed as well.
        second.take(found);
        if (failed())
            return;
        if (status != 0) {
            *m_status = status;
            return;
        }
        snapAndDeduplicate(&second);
        if (second.pts.empty())
            return;
        // With nothing found before, the boundary points are the answer as they stand, and the
        // matching and gap tests below are skipped.
        if (work->pts.empty()) {
            std::swap(work->pts, second.pts);
            mergeCoincident(work);
            return;
        }
        // A single boundary point with code 4 on both sides replaces the whole list found so far.
        if (second.pts.size() == 1 && second.pts[0]->fxd0->from == 4 && second.pts[0]->fxd0->to == 4) {
            work->clear();
            std::swap(work->pts, second.pts);
            return;
        }
        auto& pts = work->pts;
        double dom[4];
        surfaceDomain(pts.front()->fxd0->face->srf, dom);
        std::vector<ag_tefxdp*> unmatched;
        for (ag_tefxdp*& r : second.pts) {
            ag_tefxd* rd = r->fxd0;
            bool matched = false;
            // Looks for a point already known with the same t, then for its datum within a
            // hundredth of the domain in u and v. The boundary's datum replaces that one, because
            // it names the boundary edge, but inherits its codes unless its own are 4.
            for (ag_tefxdp* p : pts) {
                if (std::fabs(p->t - r->t) > AG_tol_dist)
                    continue;
                for (ag_tefxd* f : dataOf(p)) {
                    if (std::fabs(f->uv[0] - rd->uv[0]) > 0.01 * std::fabs(dom[2] - dom[0]) ||
                        std::fabs(f->uv[1] - rd->uv[1]) > 0.01 * std::fabs(dom[3] - dom[1]))
                        continue;
                    // Marks the point as confirmed by the boundary, which exempts it from the
                    // clearing of distant boundary edges below; the mark is lowered to 1 after the
                    // merging.
                    p->kind = 2;
                    if (rd->from != 4)
                        rd->from = f->from;
                    if (rd->to != 4)
                        rd->to = f->to;
                    // r's datum takes f's place in p's ring.
                    r->fxd0 = rd->next != rd ? rd->next : nullptr;
                    AGI_unlink(rd);
                    AGI_ring_insert(rd, f, static_cast<ag_tefxd*>(nullptr));
                    if (p->fxd0 == f)
                        p->fxd0 = rd;
                    deleteDatum(p, f);
                    matched = true;
                    break;
                }
                break;
            }
            if (matched)
                ag_db_tefxdpl(&r);
            else
                unmatched.push_back(r);
            // r refers to the slot in second's list. A matched point has been freed and an
            // unmatched one is held elsewhere, so the slot must not keep the pointer.
            r = nullptr;
        }
        second.pts.clear();
        for (ag_tefxdp* r : unmatched) {
            // Inserts before the first point whose t is not smaller, which keeps the list
            // ascending: 0.4 goes between 0.2 and 0.6.
            auto at = std::find_if(pts.begin(), pts.end(), [&](const ag_tefxdp* p) { return !(p->t < r->t); });
            pts.insert(at, r);
        }
        for (ag_tefxdp* p : pts)
            if (p->kind < 1)
                for (ag_tefxd* x : dataOf(p))
                    if (x->bnd_te && std::fabs(x->dist) > AG_tol_dist) {
                        x->bnd_te = nullptr;
                        x->bnd_t = kUnset;
                    }
        mergeCoincident(work);
        mergeData(work);
        for (ag_tefxdp* p : pts)
            for (ag_tefxd* x : dataOf(p)) {
                if (x->from == kUndecided)
                    x->from = 3;
                if (x->to == kUndecided)
                    x->to = 3;
            }
        double tr[2] = {0, 0};
        curveDomain(m_edge, tr);
        for (std::size_t i = 0; i + 1 < pts.size();) {
            ag_tefxdp* A = pts[i];
            ag_tefxdp* B = pts[i + 1];
            // Joins neighbours that agree in space but may differ in t by a tenth of the edge's
            // range, 0.5 on a range 0 to 5, which mergeCoincident does not accept.
            if (!(ag_v_dist(A->P, B->P, 3) <= AG_tol_dist && std::fabs(A->t - B->t) <= 0.1 * (tr[1] - tr[0]))) {
                ++i;
                continue;
            }
            const bool hA = A->fxd0->bnd_te != nullptr, hB = B->fxd0->bnd_te != nullptr;
            // A point on a boundary edge beats one without; if both or neither have one, the
            // higher kind wins, and B on a tie. The survivor takes the outward code of the one
            // erased, so the chain of codes along the edge stays unbroken.
            const bool keepA = (!hB && (hA || B->kind < A->kind)) || (hA && hB && B->kind < A->kind);
            if (keepA) {
                A->fxd0->to = B->fxd0->to;
                work->erase(i + 1);
            } else {
                B->fxd0->from = A->fxd0->from;
                work->erase(i);
            }
        }
        for (ag_tefxdp* p : pts)
            if (p->kind == 2)
                p->kind = 1;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            ag_tefxdp* a = pts[i];
            ag_tefxdp* b = pts[(i + 1) % pts.size()];
            // Code 3 claims that the edge stays in the face up to the next point. The claim is
            // checked at the middle of the gap, and where that point is outside, both codes facing
            // the gap become 0. A lone point has no gap.
            if (a->fxd0->to != 3 || a == b)
                continue;
            double E[3], uv[2] = {0.5 * (a->fxd0->uv[0] + b->fxd0->uv[0]), 0.5 * (a->fxd0->uv[1] + b->fxd0->uv[1])};
            double D[3][3];
            ag_cpoint nodes[1];
            ag_cpoint* chain = ag_set_cpn(nodes, &D[0][0], 0, 3);
            int st = 0;
            ag_eval_te(0, m_te, 0, chain, nullptr, nullptr, 0.5 * (a->t + b->t), nullptr, nullptr, &st, m_err);
            // raise returns false, so a status of 3 raises the error and leaves the pass within
            // this one condition.
            if (failed() || (st == 3 && !raise(kNoEdgePoint)))
                return;
            ag_V_copy(D[0], E, 3);
            double F[3];
            if (ag_cls_pt_srf_uv(m_face->srf, E, &uv[0], &uv[1], F, AG_tol_dist)) {
                int c = 0, warn = 0, localErr = 0;
                ag_tedge* be = nullptr;
                double point[3], bt = 0, tp = 0, dist = 0;
                ag_act_pt_face(m_face, uv, &c, point, &be, &bt, tol, &tp, &dist, &warn, &localErr);
                if (c < -1) {
                    for (ag_tefxd* x : dataOf(a))
                        x->to = 0;
                    for (ag_tefxd* x : dataOf(b))
                        x->from = 0;
                }
            }
        }
        // For a curve of form 0 the codes facing out beyond the range's ends are cleared; for
        // other forms they stay.
        if (ag_get_form_crv(m_edge) == 0 && !pts.empty()) {
            for (ag_tefxdp* p : pts) {
                if (std::fabs(p->t - tr[0]) <= AG_tol_knot)
                    p->fxd0->from = 0;
                else if (std::fabs(p->t - tr[1]) <= AG_tol_knot)
                    p->fxd0->to = 0;
            }
        }
    }

    ag_tedge* m_te;
    ag_face* m_face;
    // Never null: ag_x_te_face_eps puts a local cell in place of one the caller left out, and the
    // steps write through both without testing.
    int* m_status;
    int* m_err;
    // The caller's tolerance, raised to AG_tol_dist if it was smaller.
    double m_eps;
    ag_curve* m_edge = nullptr;
    ag_tedge* m_owner = nullptr;
    ag_face* m_own = nullptr;
    ag_face* m_twinFace = nullptr;
};

} // namespace

// Both cells are reset and the list is emptied before anything else, so a caller sees no old
// values on any return. A null edge or face gives status 1 and no error.
void ag_x_te_face_eps(ag_tedge* te, ag_face* face, ag_tefxdp** list, int* status, int* err, double eps)
{
    int spareStatus = 0, spareErr = 0;
    if (!status)
        status = &spareStatus;
    if (!err)
        err = &spareErr;
    *status = 0;
    if (list)
        *list = nullptr;
    if (!te || !face) {
        *status = 1;
        return;
    }
    FaceIntersection x(te, face, status, err, eps);
    ag_tefxdp* answer = x.run();
    // The steps can stop with an error when some points are already linked, as when degenerate
    // runs out of memory part way; such a partial ring is freed.
    if (*err)
        ag_db_tefxdpl(&answer);
    // The caller owns the ring from here on. Without a place for it the work is done for the
    // status and error alone, and the ring is freed.
    if (list)
        *list = answer;
    else
        ag_db_tefxdpl(&answer);
}
