/*
 * Intersects the 3-D curve of a trimming edge with that of each boundary trimming edge of a face
 * that has one, and returns the meeting points as a single ring ordered along the trimming edge.
 * For each boundary edge the curve-curve points are first cleaned of duplicates and of points
 * inside a shared stretch; Meeting then refines them and fills in surface parameters and tangency
 * codes. Points owns the results until the ring is linked at the end, so an early return after a
 * failure frees them. Sorting and merging come last, because one vertex can be found on two
 * neighbouring boundary edges.
 */
#include "agTedgeBoundaryIntersection.h"

#include "agBuild.h"
#include "agCurve.h"
#include "agCurveCurve.h"
#include "agFaceTangency.h"
#include "agHooks.h"
#include "agIntersectionRecords.h"
#include "agLinks.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agSurfaceNormal.h"
#include "agTangentsNormals.h"
#include "agTedgeEval.h"
#include "agTedgeIterations.h"
#include "agTopologyMethods.h"
#include "agTolerance.h"
#include "agTopologyRecords.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int kRoutine = 4347;
constexpr int kGroup = 904;
constexpr int kLevel = 2;
// Passed to the builders for fields that a later evaluation fills; without an owning face or a
// twin some of those evaluations do not take place.
constexpr double kUnset = 1e11;
constexpr int kUnsetTangency = 11111;

// Failure locations reported through ag_error.
enum Location
{
    NoFaceNormal = 1,
    NoOwnNormal = 2,
    NoTwinNormal = 3,
    MeetFailed = 4,
    EdgeEvalFailed = 5,
    BoundaryEvalFailed = 6,
    MemoryRefused = 7,
};

// Null when the trimming edge hangs in no boundary, and also when its boundary has no owner.
ag_face* faceOf(const ag_tedge* te)
{
    return te && te->owner ? te->owner->owner : nullptr;
}

bool straightSegment(ag_curve* crv)
{
    return crv && crv->nbs == 1 && crv->bs0 && crv->bs0->degree == 1 && ag_n_sp_in_bs(crv->bs0) == 1;
}

// A snapshot of the ring, so that callers can delete points while going through it.
std::vector<ag_ccxd*> ccPoints(ag_ccxd* head)
{
    std::vector<ag_ccxd*> out;
    AGI_visit_ring(head, [&](ag_ccxd* d) { out.push_back(d); });
    return out;
}

// The parameter ranges of both curves: s runs along the trimming edge, t along the boundary edge.
// A parameter counts as an end when it lies within AG_tol_knot of a range limit, on either side of
// it.
struct Ends
{
    double sA, eA, sB, eB;
    static bool near(double x, double end) { return std::fabs(x - end) <= AG_tol_knot; }
    bool sEnd(const ag_ccxd* d) const { return near(d->s, sA) || near(d->s, eA); }
    bool tEnd(const ag_ccxd* d) const { return near(d->t, sB) || near(d->t, eB); }
    bool anyEnd(const ag_ccxd* d) const { return sEnd(d) || tEnd(d); }
    bool bothEnds(const ag_ccxd* d) const { return sEnd(d) && tEnd(d); }
};

void deletePoint(ag_xcc_header* h, ag_ccxd* d)
{
    // The head has to move on before the point is freed. A point that is its own neighbour was the
    // last one, and the ring becomes null.
    if (h->ccxd0 == d)
        h->ccxd0 = d->next != d ? d->next : nullptr;
    ag_db_ccxd_eps(&d);
}

// Two straight segments meet at most once, or run together between two
// points: ends settle which of their points stand.  True when that decided.
bool cleanSegments(ag_xcc_header* h, const Ends& e)
{
    if (!straightSegment(h->crvA) || !straightSegment(h->crvB))
        return false;
    std::vector<ag_ccxd*> p = ccPoints(h->ccxd0);
    if (p.size() == 2) {
        // A shared stretch of two straight segments stops only where one of them ends, so a point
        // at no end cannot bound it and goes when the other point is at an end. With both or
        // neither at an end, both stay.
        const bool f = e.anyEnd(p[0]), l = e.anyEnd(p[1]);
        if (f != l)
            deletePoint(h, f ? p[1] : p[0]);
        return true;
    }
    // The outer two bound the shared stretch and the middle one adds nothing. Any other
    // arrangement is left to the general cleaning.
    if (p.size() == 3 && e.anyEnd(p[0]) && e.anyEnd(p[2])) {
        deletePoint(h, p[1]);
        return true;
    }
    return false;
}

void mergeNeighbours(ag_xcc_header* h, const Ends& e)
{
    ag_ccxd* z = h->ccxd0;
    while (z && z->next != h->ccxd0 && z->next != z) {
        ag_ccxd* n = z->next;
        // With s running from 0 to 5 and t from 0 to 2, neighbours must differ by less than 0.05
        // in s and 0.02 in t, besides being close in space. The parameter tests keep apart two
        // passes of a curve through the same place.
        if (!(ag_v_dist2(z->A, n->A, 3) < AG_tol_dist2 && std::fabs(z->t - n->t) < 0.01 * std::fabs(e.eB - e.sB) &&
              std::fabs(z->s - n->s) < 0.01 * std::fabs(e.eA - e.sA))) {
            z = n;
            continue;
        }
        // Nonzero flags carry over whichever of the two positions is kept.
        for (auto flag : {&ag_ccxd::at_s_knot, &ag_ccxd::at_t_knot, &ag_ccxd::md_A_to_B, &ag_ccxd::md_B_to_A,
                          &ag_ccxd::parallel})
            if (n->*flag)
                z->*flag = n->*flag;
        const bool zEnd = e.anyEnd(z), nEnd = e.anyEnd(n);
        // A point at ends of both curves wins first, and n wins if both points are such. Next
        // comes a point at any end, and between points of equal standing the smaller dist decides.
        const bool take = e.bothEnds(n) || (!e.bothEnds(z) && nEnd && (!zEnd || z->dist > n->dist)) ||
                          (!zEnd && !nEnd && z->dist > n->dist);
        if (take) {
            z->s = n->s;
            z->t = n->t;
            z->dist = n->dist;
            ag_V_copy(n->A, z->A, 3);
            ag_V_copy(n->B, z->B, 3);
        }
        // The merged point looks back from z and forward from n, so z keeps its from and takes n's
        // to. z does not advance, which lets a third duplicate be compared with it next. The loop
        // stops before coming round to the head, so the head is not deleted here.
        z->to = n->to;
        deletePoint(h, n);
    }
}

// Codes at the ends of either edge: -1 where the trimming edge ends, or where
// the boundary edge ends on the side where the two no longer run together.
void endCodes(ag_xcc_header* h, const Ends& e)
{
    const double tol = AG_tol_machsqrt;
    AGI_visit_ring(h->ccxd0, [&](ag_ccxd* d) {
        if (std::fabs(d->s - e.sA) <= tol)
            d->from = -1;
        else if (std::fabs(d->s - e.eA) <= tol)
            d->to = -1;
        const bool a = std::fabs(d->t - e.sB) <= tol, b = std::fabs(d->t - e.eB) <= tol;
        if ((d->from == 0 || d->to == 0) && (a || b)) {
            // At a corner of the trimming edge its tangent on the side of the
            // shared stretch counts: before the point for `from`, after it for `to`.
            double TB[3] = {};
            ag_eval1_t(h->crvB, TB, d->t);
            auto same = [&](bool before) {
                double TA[3] = {};
                (before ? ag_evalb1_t : ag_eval1_t)(h->crvA, TA, d->s);
                return ag_v_dot(TA, TB, 3) > 0;
            };
            // Take a boundary edge with t from 0 to 1, met at t = 0. If the tangents agree, the
            // stretch before the point would need t below 0, so from becomes -1. If they are
            // opposed, the same holds after the point and to becomes -1.
            if (d->from == 0 && a == same(true))
                d->from = -1;
            if (d->to == 0 && b == same(false))
                d->to = -1;
        }
    });
}

// A point with the edges running together on both sides lies inside one longer stretch. The first
// and last points stay whatever their codes are.
void dropInnerRunPoints(ag_xcc_header* h)
{
    std::vector<ag_ccxd*> p = ccPoints(h->ccxd0);
    for (std::size_t i = 1; i + 1 < p.size(); ++i)
        if (p[i]->from == 0 && p[i]->to == 0)
            deletePoint(h, p[i]);
}

void clean(ag_xcc_header* h, const Ends& e)
{
    if (ccPoints(h->ccxd0).size() < 2 || cleanSegments(h, e))
        return;
    // The order matters: endCodes replaces zeros by -1 where a stretch stops, and without that
    // dropInnerRunPoints could delete the very point that bounds it.
    mergeNeighbours(h, e);
    endCodes(h, e);
    dropInnerRunPoints(h);
}

// The meeting points made so far, each a ring of one until the answer is
// linked; freed unless handed over.
struct Points
{
    std::vector<ag_tefxdp*> items;
    ~Points()
    {
        for (ag_tefxdp*& p : items)
            ag_db_tefxdpl(&p);
    }
};

// Turns the curve-curve points of one boundary edge after another into meeting points of m_te with
// m_face. Without m_own, neither surface parameters of the trimming edge nor tangency codes are
// computed; without m_twin only tan_tw is left out.
class Meeting
{
public:
    Meeting(ag_tedge* te, ag_face* face, int* status, int* err) : m_te(te), m_face(face), m_status(status), m_err(err)
    {
        m_own = faceOf(te);
        m_twin = te->twin ? faceOf(te->twin) : nullptr;
    }

    // The points of one boundary edge; false after a failure, reported.
    bool meet(ag_xcc_header* h, ag_tedge* b, Points* out)
    {
        Ends e{};
        double range[2];
        ag_domain_crv(h->crvA, range);
        e.sA = range[0];
        e.eA = range[1];
        ag_domain_crv(h->crvB, range);
        e.sB = range[0];
        e.eB = range[1];
        clean(h, e);
        for (ag_ccxd* d : ccPoints(h->ccxd0))
            if (!point(d, b, e, out))
                return false;
        return true;
    }

    // Returns false so that a caller can report the failure and give up in one statement.
    bool fail(int location)
    {
        *m_status = 2;
        ag_error(kRoutine, location, kGroup, kLevel, m_err);
        return false;
    }

private:
    // True means carry on, even when the candidate proved to be no meeting; false follows a
    // reported failure.
    bool point(ag_ccxd* d, ag_tedge* b, const Ends& e, Points* out)
    {
        double s = d->s, t = d->t, A[3], B[3];
        ag_V_copy(d->A, A, 3);
        ag_V_copy(d->B, B, 3);
        const bool asFound = d->dist < AG_tol_dist && (e.sEnd(d) || Ends::near(d->t, e.sB));
        if (!asFound) {
            // The iteration starts from the found parameters and updates s, t, A and B, so the
            // steps below take positions from these locals and not from d.
            ag_md_te_te_it(m_te, b, &s, &t, A, B, m_err);
            if (*m_err)
                return fail(MeetFailed);
        }
        // Still farther apart than AG_tol_dist: a near miss, dropped without an error.
        if (ag_v_dist2(A, B, 3) > AG_tol_dist2)
            return true;
        const double unset2[2] = {kUnset, kUnset}, unset4[4] = {kUnset, kUnset, kUnset, kUnset};
        ag_tefxdp* p = ag_bld_tefxdp(nullptr, 1, A, unset4, nullptr, nullptr, s, kUnset, kUnset);
        if (!p)
            return fail(MemoryRefused);
        // Handed over at once, so that a failure further down leaves this point to be freed with
        // the others.
        out->items.push_back(p);
        p->sing_pt = nullptr;
        if (m_own && !evalTe(m_te, s, p->uv_te, p->uv_tw, &p->t_pe, &p->t_tw, EdgeEvalFailed))
            return false;
        const int tan[2] = {kUnsetTangency, kUnsetTangency};
        // Zero becomes 4 and anything else, including the -1 from endCodes, becomes 100: from 0
        // and to -1 give 4 and 100.
        const int codes[2] = {d->from != 0 ? 100 : 4, d->to != 0 ? 100 : 4};
        ag_tefxd* x = ag_bld_tefxd(nullptr, m_face, unset2, tan, codes, b, t);
        if (!x)
            return fail(MemoryRefused);
        p->fxd0 = x;
        x->dist = 0;
        double t1 = 0, t2 = 0;
        if (!evalTe(b, t, x->uv, nullptr, &t1, &t2, BoundaryEvalFailed))
            return false;
        if (m_own)
            return tangency(p, x);
        return true;
    }

    // Status 3 counts as a failure even when no error was set. It stays in a local, and the
    // caller's status gets the 2 written by fail.
    bool evalTe(ag_tedge* te, double t, double* uv1, double* uv2, double* t1, double* t2, int location)
    {
        int status = 0;
        ag_eval_te(0, te, 0, nullptr, uv1, uv2, t, t1, t2, &status, m_err);
        if (*m_err || status == 3)
            return fail(location);
        return true;
    }

    // Each surface is evaluated at its own parameters of the same point, so evalTe must have
    // filled p and x before this runs. S only takes the evaluated points, which are not used.
    bool tangency(ag_tefxdp* p, ag_tefxd* x)
    {
        double S[3], N[3], Nown[3], Ntw[3];
        if (!m_face->srf || ag_eval_srf_0_n(m_face->srf, S, N, x->uv[0], x->uv[1]) < 0)
            return fail(NoFaceNormal);
        if (!m_own->srf || ag_eval_srf_0_n(m_own->srf, S, Nown, p->uv_te[0], p->uv_te[1]) < 0)
            return fail(NoOwnNormal);
        x->tan_te = ag_ff_tan(m_face, x->uv, N, m_own, p->uv_te, Nown);
        if (!m_twin)
            return true;
        if (!m_twin->srf || ag_eval_srf_0_n(m_twin->srf, S, Ntw, p->uv_tw[0], p->uv_tw[1]) < 0)
            return fail(NoTwinNormal);
        x->tan_tw = ag_ff_tan(m_face, x->uv, N, m_twin, p->uv_tw, Ntw);
        return true;
    }

    ag_tedge* m_te;
    ag_face* m_face;
    ag_face* m_own = nullptr;
    ag_face* m_twin = nullptr;
    int* m_status;
    int* m_err;
};

double sumAbs(const double* a, const double* b, int n)
{
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += std::fabs(a[i] - b[i]);
    return s;
}

// Sorts the points by t, puts a point that starts a shared stretch after its
// twin found on the neighbouring boundary edge, and merges the points found
// twice, keeping the codes of both.
void order(std::vector<ag_tefxdp*>& p)
{
    // Stable, so points with equal t keep the order in which the boundary edges were visited.
    std::stable_sort(p.begin(), p.end(), [](const ag_tefxdp* a, const ag_tefxdp* b) { return a->t < b->t; });
    const std::size_t n = p.size();
    if (n < 2)
        return;
    auto close = [](const ag_tefxdp* a, const ag_tefxdp* b) {
        return ag_v_dist(a->P, b->P, 3) <= AG_tol_dist && std::fabs(a->t - b->t) <= 10 * AG_tol_knot;
    };
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (close(p[i], p[i + 1]) && (p[i]->fxd0->to == 4 || p[i + 1]->fxd0->from == 4))
            std::swap(p[i], p[i + 1]);
    for (std::size_t k = 0; k < n; ++k) {
        ag_tefxdp* O = p[k];
        // Finds the next point not yet merged away, going round from the last to the first; j
        // comes back to k when no other is left.
        std::size_t j = (k + 1) % n;
        while (j != k && !p[j])
            j = (j + 1) % n;
        if (!O || j == k)
            continue;
        ag_tefxdp* Q = p[j];
        ag_tefxd* o = O->fxd0;
        ag_tefxd* q = Q->fxd0;
        // Even where O runs along one boundary edge before the point and Q
        // along the next one after it, they are one point at the vertex.
        if (!(sumAbs(O->P, Q->P, 3) <= AG_tol_dist && std::fabs(O->t - Q->t) <= 10 * AG_tol_knot &&
              sumAbs(o->uv, q->uv, 2) <= 10 * AG_tol_knot))
            continue;
        // If O has codes 4 and 100 and Q has 100 and 4, Q ends with 4 on both sides and names O's
        // boundary edge: the shared stretch passes through the vertex.
        if (o->from == 4) {
            q->from = 4;
            q->bnd_te = o->bnd_te;
            q->bnd_t = o->bnd_t;
        }
        if (o->to == 4) {
            q->to = 4;
            q->bnd_te = o->bnd_te;
            q->bnd_t = o->bnd_t;
        }
        // The freed slot has to read null, since the search for j and the erase below depend on
        // it.
        ag_db_tefxdpl(&p[k]);
    }
    p.erase(std::remove(p.begin(), p.end(), nullptr), p.end());
}

} // namespace

void ag_x_te_bnd_eps(ag_tedge* te, ag_face* face, ag_tefxdp** list, int* status, int* err, double eps)
{
    int spareStatus = 0, spareErr = 0;
    // Meeting writes through both pointers without testing them, so null ones are replaced by
    // locals first.
    if (!status)
        status = &spareStatus;
    if (!err)
        err = &spareErr;
    *status = 0;
    ag_curve* edge = ag_edge_of_te(te);
    if (!edge)
        return;
    Meeting meeting(te, face, status, err);
    Points points;
    ag_xcc_header h{};
    h.crvA = edge;
    for (ag_boundary* bnd = face ? face->ob : nullptr; bnd;) {
        for (ag_tedge* b = bnd->te0; b;) {
            if (ag_curve* other = ag_edge_of_te(b)) {
                // One header serves all pairs, and its point list must start empty for each.
                h.eps = eps;
                h.crvB = other;
                h.ccxd0 = nullptr;
                int ccErr = 0;
                ag_x_crv_crv_eps(&h, &ccErr);
                const bool ok = ccErr ? meeting.fail(MeetFailed) : meeting.meet(&h, b, &points);
                // Freed before the result is looked at, so the failure path releases the list too.
                ag_db_ccxdl_eps(&h.ccxd0);
                if (!ok)
                    return;
            }
            b = b->next != bnd->te0 ? b->next : nullptr;
        }
        bnd = bnd->next != face->ob ? bnd->next : nullptr;
    }
    order(points.items);
    ag_tefxdp* head = nullptr;
    for (ag_tefxdp* p : points.items) {
        // Each point was built as a ring of its own and leaves it before joining the common one.
        // They arrive in order of t, and the first becomes the head.
        AGI_unlink(p);
        AGI_ring_insert(p, head, static_cast<ag_tefxdp*>(nullptr));
        if (!head)
            head = p;
    }
    // The ring now belongs to head; if the pointers stayed here, the destructor of Points would
    // free it as well.
    points.items.clear();
    if (list)
        *list = head;
    else
        ag_db_tefxdpl(&head);
}
