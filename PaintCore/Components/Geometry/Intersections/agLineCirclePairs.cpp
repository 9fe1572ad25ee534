/*
 * Intersects two splines of which at least one is a line or a circle, without subdividing the
 * pair. The entry function picks the road by type, and the other spline is walked span by span.
 * Each span pair gathers candidate points from roots, end points and closest points, and measures
 * the distance at each. All distances go into a table along the first curve, while those within
 * the tolerance also become records; the table then yields the records' side codes before they
 * move into the request's list. The swap flag, passed through every level, keeps each record in
 * the request's order of curves.
 */
#include "agLineCirclePairs.h"

#include "agBezStore.h"
#include "agBox.h"
#include "agBuild.h"
#include "agConic.h"
#include "agControlPoint.h"
#include "agCurve.h"
#include "agCurveCurve.h"
#include "agCurveCurveList.h"
#include "agCurveEdit.h"
#include "agCurveQueries.h"
#include "agDispatch.h"
#include "agEval.h"
#include "agIntersectionRecords.h"
#include "agLinks.h"
#include "agSpanForm.h"
#include "agSpanMeet.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Distances sampled along the first curve, in ascending parameter, one entry
// per place (AG_tol_knot): the side codes of the records come from them.  It
// grows with the roots of the span pair, whatever their number.
class Samples
{
public:
    void add(double key, double dist)
    {
        // Keys stay ascending and the two vectors stay parallel. Several distances at one place
        // collapse to the smallest: an end point that is 1 from one end of the other curve but 0
        // from its inside counts as 0.
        for (std::size_t i = 0; i < m_keys.size(); ++i) {
            if (std::fabs(m_keys[i] - key) <= AG_tol_knot) {
                m_dists[i] = std::min(m_dists[i], dist);
                return;
            }
            if (m_keys[i] > key) {
                m_keys.insert(m_keys.begin() + long(i), key);
                m_dists.insert(m_dists.begin() + long(i), dist);
                return;
            }
        }
        m_keys.push_back(key);
        m_dists.push_back(dist);
    }

    // Sets from and to of each record from its neighbours in the table; a
    // record without an entry ends the pass, it and those after keeping 0.
    void setCodes(ag_ccxd* first, double lim) const
    {
        // The neighbour's distance tells whether the curves stay together: 1 when it is beyond
        // lim, 0 when within it, and -1 when there is no neighbour on that side. Distances 0.5, 0,
        // 0, 0.5 with lim 0.001 give the second sample (1, 0) and the third (0, 1). The -1 refers
        // to the samples of this span pair, not to the ends of the whole curve.
        const std::size_t n = m_keys.size();
        for (ag_ccxd* x = first; x; x = x->next != first ? x->next : nullptr) {
            std::size_t i = 0;
            while (i < n && std::fabs(m_keys[i] - x->s) > AG_tol_knot)
                ++i;
            if (i == n || n < 2)
                return;
            x->from = i == 0 ? -1 : m_dists[i - 1] > lim ? 1 : 0;
            x->to = i == n - 1 ? -1 : m_dists[i + 1] > lim ? 1 : 0;
        }
    }

private:
    std::vector<double> m_keys;
    std::vector<double> m_dists;
};

// The records of one span pair, built in a private list and delivered.
class PairRecords
{
public:
    PairRecords(ag_xcc_header* request, int swap, int dim) : m_request(request), m_swap(swap), m_dim(dim) {}
    // Frees what was not delivered; deliver leaves m_first null.
    ~PairRecords() { ag_db_ccxdl_eps(&m_first); }

    // A sample at (a on the first spline, b on the second) and, within lim, a
    // record; lim compares with d (a squared distance in the line-line case).
    void take(const double* PA, const double* PB, double a, double b, double d, double lim, double dist)
    {
        // The key is the parameter on the request's first curve whichever way round the pair is
        // worked. Misses are sampled too, because setCodes needs them to see where the curves
        // part.
        m_samples.add(m_swap ? b : a, d);
        if (d < lim) {
            // Passing the head and its predecessor links the new record at the tail of the ring;
            // the first one becomes the head.
            ag_ccxd* rec = ag_bld_ccxd_eps(m_first, m_first ? m_first->prev : nullptr, PA, PB, m_swap, m_dim, a, b, dist);
            if (rec && !m_first)
                m_first = rec;
        }
    }

    // The property pass, the side codes, and each record into the request's
    // list; false when the property pass failed.
    bool deliver(double lim)
    {
        // A header of its own limits the property pass to this pair's records and leaves those
        // already in the request untouched.
        ag_xcc_header local{};
        local.eps = m_request->eps;
        local.crvA = m_request->crvA;
        local.crvB = m_request->crvB;
        local.ccxd0 = m_first;
        int err = 0;
        ag_ccxd_prop(&local, &err);
        // Must run while the private list is whole, since the loop below takes it apart. lim has
        // to be in the same measure as the sampled distances, squared for two lines.
        m_samples.setCodes(m_first, lim);
        ag_ccxd* cursor = m_request->ccxd0;
        while (m_first) {
            ag_ccxd* rec = m_first;
            // The head moves on before the record is unlinked and made a ring of one. Records are
            // delivered even when the property pass failed.
            m_first = rec->next && rec->next != rec ? rec->next : nullptr;
            AGI_unlink(rec);
            rec->next = rec->prev = rec;
            ag_ccxd_ins_eps(m_request, &cursor, &rec);
        }
        return err == 0;
    }

private:
    ag_xcc_header* m_request;
    int m_swap;
    int m_dim;
    ag_ccxd* m_first = nullptr;
    Samples m_samples;
};

struct Point
{
    double v[3] = {0, 0, 0};
};

// The Cartesian end control points of a spline.
Point endPoint(const ag_spline* bs, int atEnd)
{
    Point P;
    const ag_cnode* n = bs->node0;
    // A cubic of one span has four control points, so three steps reach the last. The result is
    // the curve's end only for a clamped spline. Coordinates that a planar spline lacks stay 0.
    if (atEnd)
        for (int i = 0; i < bs->degree + bs->span_count - 1 && n && n->next; ++i)
            n = n->next;
    if (n && n->Pw)
        ag_cp_cartesian(n->Pw, bs->dim, bs->rat, P.v);
    return P;
}

double firstKnot(const ag_spline* bs)
{
    return *bs->node0->t;
}

double lastKnot(const ag_spline* bs)
{
    return *bs->noden->t;
}

bool boxesMeet(ag_spline* a, ag_spline* b, double eps)
{
    // The old boxes are dropped first because SpanWalk refills one buffer for successive spans,
    // and a box kept from an earlier span would test the wrong piece.
    ag_boxdel(a);
    ag_boxdel(b);
    return ag_box_Xover(ag_box(a), ag_box(b), a->dim, eps) != 0;
}

// A segment: end points and end parameters.
struct Segment
{
    Point P, Q;
    double a, b;
};

Segment segmentOf(const ag_spline* bs)
{
    return {endPoint(bs, 0), endPoint(bs, 1), firstKnot(bs), lastKnot(bs)};
}

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// x snapped to [x0, x1] within AG_tol_knot, with the matching fraction.
double snap(double x, double x0, double x1, double f, double* fOut)
{
    *fOut = f;
    // An end within tolerance is taken exactly, parameter and fraction together, so that lerp
    // returns the end point itself and the range test that follows cannot lose it to rounding.
    if (std::fabs(x - x0) < AG_tol_knot) {
        x = x0;
        *fOut = 0.0;
    }
    if (std::fabs(x - x1) < AG_tol_knot) {
        x = x1;
        *fOut = 1.0;
    }
    return x;
}

Point lerp(const Point& P, const Point& Q, double f)
{
    Point R;
    for (int i = 0; i < 3; ++i)
        R.v[i] = (1 - f) * P.v[i] + f * Q.v[i];
    return R;
}

double dist2(const Point& A, const Point& B)
{
    double d = 0.0;
    for (int i = 0; i < 3; ++i)
        d += (A.v[i] - B.v[i]) * (A.v[i] - B.v[i]);
    return std::max(d, 0.0);
}

// Two segments: their crossing, their end pairs and the projections of each
// end onto the other; parallel segments meet only through the last two.
bool lineLine(const Segment& F, const Segment& G, ag_xcc_header* request, int swap, int dim)
{
    const double eps = request->eps, eps2 = eps * eps;
    PairRecords out(request, swap, dim);
    double u[3], v[3], w[3], x[3], y[3];
    for (int i = 0; i < 3; ++i) {
        u[i] = F.Q.v[i] - F.P.v[i];
        v[i] = G.Q.v[i] - G.P.v[i];
        w[i] = F.P.v[i] - G.P.v[i];
        x[i] = F.P.v[i] - G.Q.v[i];
        y[i] = F.Q.v[i] - G.P.v[i];
    }
    // These are the dot products of the equations for the closest points of two infinite lines.
    // Dividing by the shorter squared length h makes the parallel test independent of scale; h is
    // 0 when a segment has shrunk to a point, and the crossing is skipped.
    const double a = dot(u, u), b = dot(u, v), c = dot(v, v), h = std::min(a, c);
    if (h > 0) {
        const double det = (b / h) * (b / h) - (a / h) * (c / h);
        if (std::fabs(det) > AG_tol_mach10) {
            const double d1 = dot(u, w) / h, d2 = dot(v, w) / h;
            // For F from (0,0) to (2,0) and G from (1,-1) to (1,1), a = c = h = 4, b = 0, det =
            // -1, d1 = -0.5 and d2 = 0.5. Both f and g come out as 0.5, the point (1,0). Skew
            // lines give their closest points, and the distance test decides.
            const double f = ((c / h) * d1 - (b / h) * d2) / det;
            const double g = ((b / h) * d1 - (a / h) * d2) / det;
            double fs = 0, gs = 0;
            const double s = snap(F.a + f * (F.b - F.a), F.a, F.b, f, &fs);
            const double t = snap(G.a + g * (G.b - G.a), G.a, G.b, g, &gs);
            if (s >= F.a && s <= F.b && t >= G.a && t <= G.b) {
                const Point PA = lerp(F.P, F.Q, fs), PB = lerp(G.P, G.Q, gs);
                const double d2 = dist2(PA, PB);
                out.take(PA.v, PB.v, s, t, d2, eps2, std::sqrt(d2));
            }
        }
    }
    const struct
    {
        const Point* A;
        const Point* B;
        double s, t;
    } ends[] = {{&F.P, &G.P, F.a, G.a}, {&F.P, &G.Q, F.a, G.b}, {&F.Q, &G.P, F.b, G.a}, {&F.Q, &G.Q, F.b, G.b}};
    // All four end pairs are sampled, near or not. This puts both ends of the first curve into the
    // table, so its outermost samples are its true ends.
    for (const auto& e : ends) {
        const double d2 = dist2(*e.A, *e.B);
        out.take(e.A->v, e.B->v, e.s, e.t, d2, eps2, std::sqrt(d2));
    }
    // Projecting onto a segment divides by its squared length, hence the guard. Feet beyond the
    // segment are dropped, as the end pairs already cover them.
    if (a > AG_tol_dist2) {
        const struct
        {
            const Point* R;
            double num;
            double t;
        } feet[] = {{&G.P, -dot(w, u), G.a}, {&G.Q, -dot(x, u), G.b}};
        for (const auto& foot : feet) {
            const double f = foot.num / a;
            double fs = 0;
            const double s = snap(F.a + f * (F.b - F.a), F.a, F.b, f, &fs);
            if (s >= F.a && s <= F.b) {
                const Point PA = lerp(F.P, F.Q, fs);
                const double d2 = dist2(PA, *foot.R);
                out.take(PA.v, foot.R->v, s, foot.t, d2, eps2, std::sqrt(d2));
            }
        }
    }
    if (c > AG_tol_dist2) {
        const struct
        {
            const Point* R;
            double num;
            double s;
        } feet[] = {{&F.P, dot(w, v), F.a}, {&F.Q, dot(y, v), F.b}};
        // Overlaps come from these feet. With parameters equal to positions, F from 0 to 4 and G
        // from 1 to 6 on one line give squared distances 1, 0, 0 at 0, 1 and 4. The records at 1
        // and 4 get the codes (1, 0) and (0, -1).
        for (const auto& foot : feet) {
            const double g = foot.num / c;
            double gs = 0;
            const double t = snap(G.a + g * (G.b - G.a), G.a, G.b, g, &gs);
            if (t >= G.a && t <= G.b) {
                const Point PB = lerp(G.P, G.Q, gs);
                const double d2 = dist2(*foot.R, PB);
                out.take(foot.R->v, PB.v, foot.s, t, d2, eps2, std::sqrt(d2));
            }
        }
    }
    return out.deliver(eps2);
}

// Samples and records of span Z (the first spline's) against span W: Z's
// roots, Z's ends on W, then W's ends on Z.
void meetings(ag_spline* Z, ag_spline* W, const std::vector<double>& roots, PairRecords& out, double eps)
{
    // Puts the point on Z first and the point on W second, whichever of the two was projected.
    // Distances here are plain, so they are compared with eps and not its square.
    const auto takeEntry = [&](const ag_cls_pt_entry& e, const double* X, double xParam, bool onW) {
        if (!e.valid)
            return;
        if (onW)
            out.take(X, e.P, xParam, e.t, e.dist, eps, e.dist);
        else
            out.take(e.P, X, e.t, xParam, e.dist, eps, e.dist);
    };
    // A root belongs to the infinite line or the full circle. Projecting its point onto W measures
    // the distance to the actual segment or arc, so a root beyond W's ends gives a miss.
    for (double r : roots) {
        double X[3] = {0, 0, 0};
        ag_cls_pt res{};
        if (ag_eval_bs_0(Z, X, r) < 0 || !ag_cls_pt_on_Bez_eps(X, W, &res))
            continue;
        takeEntry(res.foot, X, r, true);
    }
    // The ends are needed besides the roots: a curve may stop just short of the other within eps,
    // or run along it, without a root there. They also supply the outer samples for the side
    // codes.
    for (int end = 0; end < 2; ++end) {
        const Point X = endPoint(Z, end);
        ag_cls_pt res{};
        if (!ag_cls_pt_on_Bez_eps(X.v, W, &res))
            continue;
        const double param = end ? lastKnot(Z) : firstKnot(Z);
        takeEntry(res.foot, X.v, param, true);
        takeEntry(res.end, X.v, param, true);
    }
    for (int end = 0; end < 2; ++end) {
        const Point X = endPoint(W, end);
        ag_cls_pt res{};
        if (!ag_cls_pt_on_Bez_eps(X.v, Z, &res))
            continue;
        const double param = end ? lastKnot(W) : firstKnot(W);
        takeEntry(res.foot, X.v, param, false);
        takeEntry(res.end, X.v, param, false);
    }
}

// The spans of a spline one after the other as Bezier spans: the spline itself
// when it is one clamped span, else a buffer of the store converted span by
// span; the spline's current node is put back at the end.
class SpanWalk
{
public:
    explicit SpanWalk(ag_spline* bs) : m_bs(bs), m_saved(bs->node)
    {
        // A single clamped span is handed out as the caller's own spline, not a copy, so changes
        // made to it must be undone.
        m_single = bs->span_count == 1 && ag_q_bs_mek(bs);
        if (!m_single)
            m_buffer = ag_Bez_get(bs->degree, bs->rat, AG_BEZIER, bs->dim);
        m_next = bs->node0;
    }
    ~SpanWalk()
    {
        m_bs->node = m_saved;
        if (m_buffer)
            ag_Bez_ret(&m_buffer);
    }
    // A copy would return the buffer and put back the node a second time.
    SpanWalk(const SpanWalk&) = delete;
    SpanWalk& operator=(const SpanWalk&) = delete;

    // The next span, with the spline's ctype; null after the last.
    ag_spline* next()
    {
        if (m_single) {
            if (m_done)
                return nullptr;
            m_done = true;
            return m_bs;
        }
        while (m_next && m_next != m_bs->noden) {
            // Repeated knots make spans of no length, which are passed over: knots 0, 0, 0, 1, 1,
            // 2 yield only 0 to 1 and 1 to 2.
            ag_cnode* n = m_next;
            m_next = n->next;
            if (!n->t || !n->next || !n->next->t || !(*n->t < *n->next->t))
                continue;
            // The conversion works on the spline's current span, so the node is set first. The
            // buffer is overwritten by the next call, and a span must be finished with before
            // asking for another.
            m_bs->node = n;
            if (!m_buffer || !ag_bs_sp_to_Bez(m_bs, m_buffer))
                continue;
            m_buffer->ctype = m_bs->ctype;
            return m_buffer;
        }
        return nullptr;
    }

private:
    ag_spline* m_bs;
    ag_cnode* m_saved;
    ag_spline* m_buffer = nullptr;
    ag_cnode* m_next = nullptr;
    bool m_single = false;
    bool m_done = false;
};

// A line L against any spline C (C belongs to crvA when swap is 0).
bool lineCurve(ag_spline* C, ag_spline* L, ag_xcc_header* request, int swap)
{
    const double eps = request->eps;
    // Boxes apart mean there is nothing to find, which is a success.
    if (!boxesMeet(C, L, eps))
        return true;
    bool ok = true;
    SpanWalk spans(C);
    const Segment line = segmentOf(L);
    while (ag_spline* Z = spans.next()) {
        if (!boxesMeet(Z, L, eps))
            continue;
        if (Z->degree == 1 && Z->rat == 0) {
            // The call stands before ok, so an earlier failure does not keep the later spans from
            // being worked. The same order is used wherever results are joined below.
            ok = lineLine(segmentOf(Z), line, request, swap, Z->dim) && ok;
            continue;
        }
        if (Z->dim != L->dim) {
            ok = false;
            continue;
        }
        double dir[3];
        for (int i = 0; i < 3; ++i)
            dir[i] = line.Q.v[i] - line.P.v[i];
        // The root finder writes straight into the vector, which is therefore sized first for the
        // most roots a span of this degree can give, then cut to those found; a negative count
        // leaves none.
        std::vector<double> roots(std::size_t(ag_meet_line_roots(Z->degree)));
        const int n = ag_x_Bez_line_eps1(Z, line.P.v, dir, roots.data());
        roots.resize(std::size_t(std::max(n, 0)));
        PairRecords out(request, swap, Z->dim);
        meetings(Z, L, roots, out, eps);
        ok = out.deliver(eps) && ok;
    }
    return ok;
}

bool arcCurve(ag_spline* C, ag_spline* K, ag_xcc_header* request, int swap);

// The general way for a span pair whose arc is not a circle after all: both
// spans as plain one-span curves through the curve-curve intersection.
bool generalPair(ag_spline* Cz, ag_spline* Kz, ag_xcc_header* request, int swap)
{
    const int ctypes[2] = {Cz->ctype, Kz->ctype};
    ag_spline* links[2][2] = {{Cz->next, Cz->prev}, {Kz->next, Kz->prev}};
    // ag_bs_spec_type reads ctype, so clearing it keeps this pair from being sent down the circle
    // road again. The links are closed on each span because it may sit in its own curve's ring,
    // while the wrapper must see a single spline.
    Cz->ctype = Kz->ctype = 0;
    Cz->next = Cz->prev = Cz;
    Kz->next = Kz->prev = Kz;
    ag_curve* cc = ag_crv_bs(Cz);
    ag_curve* ck = cc ? ag_crv_bs(Kz) : nullptr;
    bool ok = cc && ck;
    if (ok) {
        ag_xcc_header temp{};
        temp.eps = request->eps;
        // The wrappers go in the request's order, so the records need no exchange afterwards.
        temp.crvA = swap ? ck : cc;
        temp.crvB = swap ? cc : ck;
        int err = 0;
        ag_x_crv_crv_eps(&temp, &err);
        ok = err == 0;
        if (!request->ccxd0) {
            request->ccxd0 = temp.ccxd0;
        } else {
            ag_ccxd* cursor = request->ccxd0;
            while (temp.ccxd0) {
                ag_ccxd* rec = temp.ccxd0;
                temp.ccxd0 = rec->next && rec->next != rec ? rec->next : nullptr;
                AGI_unlink(rec);
                rec->next = rec->prev = rec;
                ag_ccxd_ins_eps(request, &cursor, &rec);
            }
        }
    }
    // The wrappers only borrow the spans. Their spline pointers are cleared before they are freed,
    // or the spans would go with them. This also covers the case where only one wrapper was built.
    for (ag_curve** crv : {&cc, &ck})
        if (*crv) {
            (*crv)->bs0 = (*crv)->bs = nullptr;
            (*crv)->nbs = 0;
            ag_db_crv(crv);
        }
    // Reached after failure as well as success, because a span may be the caller's own spline.
    Cz->ctype = ctypes[0];
    Kz->ctype = ctypes[1];
    Cz->next = links[0][0];
    Cz->prev = links[0][1];
    Kz->next = links[1][0];
    Kz->prev = links[1][1];
    return ok;
}

// A circle or circular arc K against any spline C.
bool arcCurve(ag_spline* C, ag_spline* K, ag_xcc_header* request, int swap)
{
    const double eps = request->eps;
    if (!boxesMeet(C, K, eps))
        return true;
    bool ok = true;
    SpanWalk arcs(K);
    while (ag_spline* Kz = arcs.next()) {
        if (!boxesMeet(C, Kz, eps))
            continue;
        // A walk runs once, so each arc starts a new one over C.
        SpanWalk spans(C);
        while (ag_spline* Cz = spans.next()) {
            if (!boxesMeet(Cz, Kz, eps))
                continue;
            if (Cz->dim != Kz->dim) {
                ok = false;
                continue;
            }
            double centre[3] = {0, 0, 0}, normal[3] = {0, 0, 0}, r = 0.0;
            ag_conic_props pro{};
            // The circle is taken from the span's own geometry and not from its ctype; a span that
            // fails the test goes the general way.
            if (!ag_pro_cir(Kz, &pro, centre, &r, normal)) {
                ok = generalPair(Cz, Kz, request, swap) && ok;
                continue;
            }
            if (Cz->dim == 2)
                centre[2] = 0.0;
            std::vector<double> roots(std::size_t(ag_meet_circle_roots(Cz->degree)));
            const int n = ag_x_Bez_carc_eps1(Cz, centre, normal, roots.data(), r);
            std::vector<double> kept;
            for (int i = 0; i < n; ++i) {
                double t = roots[std::size_t(i)];
                // The correction moves the root, so the range is tested afterwards. Roots pushed
                // past an end are dropped, and the end itself is still covered by meetings.
                ag_x_Bez_carc_corr(&t, Cz, centre, normal, 6, r, AG_tol_machsqrt);
                if (t >= firstKnot(Cz) && t <= lastKnot(Cz))
                    kept.push_back(t);
            }
            PairRecords out(request, swap, Cz->dim);
            meetings(Cz, Kz, kept, out, eps);
            ok = out.deliver(eps) && ok;
        }
    }
    return ok;
}

} // namespace

int ag_bs_spec_type(const ag_spline* bs)
{
    if (!bs)
        return 0;
    // One straight polynomial span counts as a line whatever its ctype says; a rational or longer
    // one goes by its ctype.
    return bs->degree == 1 && bs->span_count == 1 && bs->rat == 0 ? 1 : bs->ctype;
}

int ag_x_bs_bs_spec_eps(ag_xcc_header* header, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    ag_spline* A = header && header->crvA ? header->crvA->bs : nullptr;
    ag_spline* B = header && header->crvB ? header->crvB->bs : nullptr;
    if (!A || !B)
        return 0;
    // Lines are tested before circles, so a line and a circle take the line road. When the special
    // spline is the first curve, the arguments are exchanged and swap is 1: a line A with a circle
    // B runs as lineCurve(B, A, header, 1).
    const int typeA = ag_bs_spec_type(A), typeB = ag_bs_spec_type(B);
    bool ok = true;
    if (typeA == 1 && typeB == 1)
        ok = A->dim == B->dim && lineLine(segmentOf(A), segmentOf(B), header, 0, A->dim);
    else if (typeA == 1)
        ok = lineCurve(B, A, header, 1);
    else if (typeB == 1)
        ok = lineCurve(A, B, header, 0);
    else if (typeA == AG_BS_CIRCLE)
        ok = arcCurve(B, A, header, 1);
    else if (typeB == AG_BS_CIRCLE)
        ok = arcCurve(A, B, header, 0);
    else
        return 0;
    // The return value says whether the pair was of a kind handled here, and err whether the work
    // succeeded. A failed pair therefore returns 1 with err 1, and the records it did find stay in
    // the list.
    if (!ok)
        *err = 1;
    return 1;
}
