/*
 * Keeps the intersection records of one curve and one surface as a ring sorted by curve parameter,
 * headed by the header's csxd0. A new record first exchanges side codes with the listed records at
 * its place, then either improves a duplicate or is linked in, so ag_csxd_mrg_eps can feed it
 * whole lists in any order. The cleaning passes work on lists already in order: one on the results
 * of a single span, the other on the header's list. They compare neighbours and drop a point when
 * another can stand for it. Ownership follows the links: a record that is not linked in must be
 * freed by its holder.
 */
#include "agCurveSurfaceList.h"

#include "agBox.h"
#include "agBuild.h"
#include "agCurve.h"
#include "agCurveSetters.h"
#include "agDispatch.h"
#include "agEval.h"
#include "agEvalEntries.h"
#include "agIntersectionRecords.h"
#include "agLinks.h"
#include "agSpline.h"
#include "agSurface.h"
#include "agSurfaceNormal.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSingularPoint.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The surface's parameter ranges: u from uv[0] to uv[2], v from uv[1] to uv[3].
struct Ranges
{
    // Infinite until the domain is known: every finite parameter difference is then below du and
    // dv, so nearInUv accepts any pair and the curve parameter alone tells records apart.
    double du = kInfinity;  // a hundredth of each range: nearness in (u, v)
    double dv = kInfinity;
    double umin = 0, umax = 0, vmin = 0, vmax = 0;
    bool known = false;
};

Ranges rangesOf(ag_surface* srf)
{
    Ranges r;
    double d[4];
    if (srf && ag_domain(srf, d) == 0) {
        r.umin = d[0];
        r.vmin = d[1];
        r.umax = d[2];
        r.vmax = d[3];
        r.du = 0.01 * (r.umax - r.umin);
        r.dv = 0.01 * (r.vmax - r.vmin);
        r.known = true;
    }
    return r;
}

// The curve's first and last parameters.
bool curveEnds(ag_curve* crv, double* t0, double* t1)
{
    double range[2];
    if (!crv || ag_domain_crv(crv, range) != 0)
        return false;
    *t0 = range[0];
    *t1 = range[1];
    return true;
}

// Two records lie at one place of the surface when their parameters are within
// a hundredth of the ranges, or meet across a seam: at opposite ends of a
// direction, with their surface points one.
bool nearInUv(const ag_csxd* a, const ag_csxd* b, const Ranges& r)
{
    const double du = std::fabs(a->uv[0] - b->uv[0]), dv = std::fabs(a->uv[1] - b->uv[1]);
    // On a u range of 0 to 1, du is 0.01. Values 0.002 and 0.999 differ by 0.997, more than 0.99,
    // so they count as across the seam, and the surface points must then coincide too. Values 0.2
    // and 0.5 are neither near nor across, and fail.
    const bool acrossU = du >= r.du && du > (r.umax - r.umin) - r.du;
    const bool acrossV = dv >= r.dv && dv > (r.vmax - r.vmin) - r.dv;
    if ((du >= r.du && !acrossU) || (dv >= r.dv && !acrossV))
        return false;
    return !(acrossU || acrossV) || ag_v_dist2(a->S, b->S, 3) <= AG_tol_dist2;
}

// The records of a list in order, the next one read before visit runs, so
// that visit may free the record it is given.
template <typename Visit>
void forEach(ag_csxd* first, Visit visit)
{
    for (ag_csxd* x = first; x;) {
        ag_csxd* next = x->next && x->next != first ? x->next : nullptr;
        visit(x);
        x = next;
    }
}

// One side's codes of a listed record (e) and the new one (n) at the same
// place: a definite listed code wins, a listed curve end or provisional code
// gives way, and a domain boundary (2) spreads to both.
void mergeSide(int* e, int* n)
{
    const int e0 = *e, n0 = *n;
    // Of two provisional codes a 3 beats a 4: listed 4 with new 3 leaves both at 3. In the other
    // cases a listed 1 with a new -1 gives 1 to both, and a listed -2 with a new 1 also gives 1 to
    // both. The boundary test reads the values saved on entry.
    if (std::abs(e0) >= 3 && std::abs(n0) >= 3) {
        if (std::abs(n0) == 4)
            *n = e0;
        else if (std::abs(e0) == 4)
            *e = n0;
    }
    if (e0 == 2 || n0 == 2)
        *e = *n = 2;
    else if (std::abs(e0) > 2 || e0 == -2)
        *e = *n;
    else
        *n = *e;
}

// Flags in the order of the dominance tests.
bool dominates(const ag_csxd* p, const ag_csxd* q)
{
    // This is a partial order. Records with equal flags dominate each other, while two that each
    // carry a flag the other lacks dominate neither way. Requiring it before a removal means no
    // flag is lost with the removed record.
    return p->at_t_knot >= q->at_t_knot && p->at_u_knot >= q->at_u_knot && p->at_v_knot >= q->at_v_knot &&
           p->md_S_to_C >= q->md_S_to_C && p->md_C_to_su >= q->md_C_to_su && p->md_C_to_sv >= q->md_C_to_sv &&
           p->parallel >= q->parallel;
}

// Takes x out of the list at *head (moving the head on when x is it) and
// frees it.
void removeRecord(ag_csxd** head, ag_csxd* x)
{
    if (*head == x)
        *head = x->next && x->next != x ? x->next : nullptr;
    ag_db_csxd_eps(&x);
}

// A parameter window of a curve near t: AG_tol_dist over the curve's speed
// there, or the knot tolerance where the curve hardly moves.
double parameterWindow(ag_curve* crv, double t)
{
    double P[3], D[3];
    if (!crv || ag_eval1_1(crv, P, D, t) < 0)
        return AG_tol_knot;
    const double speed = ag_v_len(D, crv->dim);
    // With a tolerance of 0.001 and a speed of 10 the window is 0.0001 in t. The speed test also
    // keeps a vanishing derivative from making the window huge.
    return speed < AG_tol_dist || !std::isfinite(speed) ? AG_tol_knot : AG_tol_dist / speed;
}

void linkAfter(ag_csxd* n, ag_csxd* prev)
{
    AGI_ring_insert(n, prev->next, prev);
}

void linkBefore(ag_csxd* n, ag_csxd* next)
{
    AGI_ring_insert(n, next, next->prev);
}

// The sum of a box's edge lengths.
double boxSize(ag_ob* ob, int dim)
{
    const ag_mmbox* box = ag_box(ob);
    // An invalid box counts as infinitely large, so a minimum taken with another box falls back on
    // that other one.
    if (!ag_q_box_valid(box))
        return kInfinity;
    double size = 0.0;
    for (int i = 0; i < dim; ++i)
        size += box->max[i] - box->min[i];
    return size;
}

bool monotone(double a, double b, double c)
{
    return (a <= b && b <= c) || (a >= b && b >= c);
}

} // namespace

int ag_srf_sing_uv(ag_surface* srf, double* uv)
{
    int flags[4] = {0, 0, 0, 0};
    if (!uv || !ag_q_srf_singular_pt(srf, uv, flags))
        return 0;
    const Ranges r = rangesOf(srf);
    if (!r.known)
        return 0;
    // When both a u flag and a v flag could apply, as at a corner, u is the one centred and v
    // keeps its value.
    if (flags[0] || flags[2])
        uv[0] = 0.5 * (r.umin + r.umax);
    else
        uv[1] = 0.5 * (r.vmin + r.vmax);
    return 1;
}

int ag_csxd_add_data(ag_csxd* n, ag_xcs_header* header)
{
    if (!n || !header)
        return 0;
    // This has to come before any comparison. On a collapsed edge one surface point has many
    // values of the free parameter, and two records of it would look far apart in (u, v).
    ag_srf_sing_uv(header->srf, n->uv);
    if (!header->csxd0) {
        AGI_ring_insert(n, static_cast<ag_csxd*>(nullptr), static_cast<ag_csxd*>(nullptr));
        header->csxd0 = n;
        return 1;
    }
    const Ranges r = rangesOf(header->srf);
    const double tol = AG_tol_knot;
    double t0 = 0.0, t1 = 0.0;
    const bool closed = curveEnds(header->crv, &t0, &t1) && ag_get_form_crv(header->crv) > 0;
    const auto atStart = [&](double t) { return std::fabs(t - t0) < tol; };
    const auto atEnd = [&](double t) { return std::fabs(t - t1) < tol; };

    // Side codes of the points at the same place.
    forEach(header->csxd0, [&](ag_csxd* l) {
        const bool sameT = std::fabs(l->t - n->t) < tol ||
                           (closed && ((atStart(l->t) && atEnd(n->t)) || (atEnd(l->t) && atStart(n->t))));
        // The new record carries its merged codes on to the next listed one, so the order of the
        // list matters. This runs before the search for a duplicate, so the codes reach the listed
        // records even when n is then rejected.
        if (sameT && nearInUv(l, n, r)) {
            mergeSide(&l->from, &n->from);
            mergeSide(&l->to, &n->to);
        }
    });

    // A duplicate takes the better geometry.
    const double ttol = parameterWindow(header->crv, n->t);
    ag_csxd* duplicate = nullptr;
    forEach(header->csxd0, [&](ag_csxd* m) {
        if (duplicate)
            return;
        const double d = std::fabs(m->t - n->t);
        // Distances that differ by more than a factor of 100 suggest a rough and a refined version
        // of one point. Such a pair may be as far apart in t as the curve needs to move
        // AG_tol_dist; other pairs must agree within the knot tolerance.
        const bool unlike = m->dist < 0.01 * n->dist || n->dist < 0.01 * m->dist;
        if (((d < ttol && unlike) || d < tol) && nearInUv(m, n, r))
            duplicate = m;
    });
    if (duplicate) {
        ag_csxd* m = duplicate;
        // The position changes only when the new point is nearer the surface. The flags of both
        // are then joined, except at_t_knot, which belongs to the parameter and is replaced along
        // with it.
        if (m->dist > n->dist) {
            m->t = n->t;
            std::copy(n->uv, n->uv + 2, m->uv);
            std::copy(n->C, n->C + 3, m->C);
            std::copy(n->S, n->S + 3, m->S);
            m->dist = n->dist;
            m->at_t_knot = n->at_t_knot;
            for (auto flag : {&ag_csxd::at_u_knot, &ag_csxd::at_v_knot, &ag_csxd::md_S_to_C, &ag_csxd::md_C_to_su,
                              &ag_csxd::md_C_to_sv, &ag_csxd::parallel})
                if (n->*flag)
                    m->*flag = 1;
            if (m->from == 0 && n->from != 0)
                m->from = n->from;
            if (m->to == 0 && n->to != 0)
                m->to = n->to;
        }
        return 0;
    }

    // Insertion by t.
    ag_csxd* head = header->csxd0;
    ag_csxd* last = head->prev ? head->prev : head;
    if (n->t > last->t) {
        linkAfter(n, last);
        return 1;
    }
    if (n->t < head->t - tol) {
        linkBefore(n, head);
        header->csxd0 = n;
        return 1;
    }
    // Stops at the first record whose t is not below the new one. With records at 0.2, 0.5 and
    // 0.8, a new 0.6 stops at 0.8 and is linked before it.
    ag_csxd* p = head;
    while (p != last && n->t > p->t)
        p = p->next;
    if (n->from == 2) {
        // A point entering across the domain boundary goes after the others at
        // its place, and before those that leave across it.
        const auto close = [&](const ag_csxd* x) { return std::fabs(x->t - n->t) < tol; };
        while (p != last && p->from != 2 && close(p))
            p = p->next;
        if (n->to != 2)
            while (p != last && p->to == 2 && close(p))
                p = p->next;
        // Linking before the head of a ring is the same as linking after its tail, so setting p to
        // head here places n behind the last record.
        if (p == last && close(p) && !(p->from == 2 && n->to == 2))
            p = head;
    }
    // Read before linking, since afterwards the ring has two records. With one listed record,
    // before and after it are the same link, and only the choice of csxd0 below decides which of
    // the two comes first.
    const bool alone = head->next == head;
    linkBefore(n, p);
    if (p == head && std::fabs(n->t - p->t) < tol && !(alone && n->to != 2))
        header->csxd0 = n;
    return 1;
}

void ag_csxd_mrg_eps(ag_xcs_header* header, ag_csxd** list)
{
    if (!header || !list)
        return;
    while (*list) {
        // The list moves on before the record is unlinked, because rec's links are no longer those
        // of this list afterwards.
        ag_csxd* rec = *list;
        *list = rec->next && rec->next != rec ? rec->next : nullptr;
        AGI_unlink(rec);
        if (ag_csxd_add_data(rec, header) == 0)
            ag_db_csxd_eps(&rec);
    }
}

ag_csxd* ag_csxd_set_lr(ag_xcs_header* header)
{
    if (!header)
        return nullptr;
    double t0 = 0.0, t1 = 0.0;
    if (!curveEnds(header->crv, &t0, &t1))
        return header->csxd0;
    // Suited to the end of the collecting: a listed -2 gives way in mergeSide, so a mark set
    // earlier could be overwritten by a record added later at the same place.
    forEach(header->csxd0, [&](ag_csxd* x) {
        if (std::fabs(x->t - t0) < AG_tol_knot)
            x->from = -2;
        if (std::fabs(x->t - t1) < AG_tol_knot)
            x->to = -2;
    });
    return header->csxd0;
}

void ag_ply_biply_clean(ag_spline* span, ag_surface* srf, ag_csxd** list, double eps)
{
    if (!span || !srf || !list || !*list || (*list)->next == *list)
        return;
    double trange[2];
    const Ranges r = rangesOf(srf);
    if (ag_domain_bs(span, trange) != 0 || !r.known)
        return;
    const double dt = trange[1] - trange[0], du = r.umax - r.umin, dv = r.vmax - r.vmin;
    ag_csxd* head = *list;
    const auto within = [&](const ag_csxd* a, const ag_csxd* b, double f) {
        return std::fabs(a->t - b->t) < f * dt && std::fabs(a->uv[0] - b->uv[0]) < f * du &&
               std::fabs(a->uv[1] - b->uv[1]) < f * dv;
    };

    // The inner points of an overlap along which the distance is monotone.
    for (ag_csxd* b = head; b->next && b->next != head;) {
        // The middle one of three successive records is tested, so the first record stays. After a
        // removal b is kept and meets its new neighbour, which lets a long run shrink to its two
        // ends: distances 1, 2, 3, 4 leave 1 and 4 if the flags and spacing agree.
        ag_csxd* rr = b->next;
        ag_csxd* d = rr->next;
        if (b->to == 0 && rr->to == 0 && d && d != head && monotone(b->dist, rr->dist, d->dist) &&
            dominates(b, rr) && dominates(d, rr) && within(b, rr, 0.9) && within(rr, d, 0.9) && within(b, d, 0.9))
            removeRecord(&head, rr);
        else
            b = rr;
    }

    // Of two close points whose midpoint lies on the surface, the farther one.
    if (head->next != head) {
        // Close in space is measured against the smaller of the two shapes, a twentieth of its box
        // size, so a small span does not lose points that are distinct at its own scale.
        const double reach = 0.05 * std::min(boxSize(span, span->dim), boxSize(srf, srf->dim)) + eps;
        for (ag_csxd* h = head; h->next && h->next != head;) {
            ag_csxd* l = h->next;
            bool merged = false;
            if (l->t - h->t < 0.09 * dt && std::fabs(h->uv[0] - l->uv[0]) < 0.09 * du &&
                std::fabs(h->uv[1] - l->uv[1]) < 0.09 * dv && ag_q_dist(h->C, l->C, 3, reach)) {
                double S[3] = {0, 0, 0}, N[3] = {0, 0, 0}, P[3] = {0, 0, 0};
                const double um = 0.5 * (h->uv[0] + l->uv[0]), vm = 0.5 * (h->uv[1] + l->uv[1]);
                if (ag_eval_srf_0_n(srf, S, N, um, vm) >= 0 && ag_eval_bs_0(span, P, 0.5 * (h->t + l->t)) >= 0) {
                    double D[3];
                    ag_V_AmB(P, S, D, 3);
                    // The offset of the curve's midpoint from the surface is taken along the
                    // normal at the middle (u, v). It must be within tolerance and no worse than
                    // the worse of the two points, which shows the curve staying on the surface
                    // between them.
                    const double m = std::fabs(ag_v_dot(D, N, 3));
                    const double hd = std::fabs(h->dist), ld = std::fabs(l->dist);
                    if (m <= AG_tol_dist + eps && m <= std::max(hd, ld)) {
                        // The survivor takes the outer code of the record it replaces: the earlier
                        // point inherits `to`, the later one `from`. Equal distances remove
                        // neither.
                        if (ld > hd && dominates(h, l)) {
                            h->to = l->to;
                            removeRecord(&head, l);
                            merged = true;
                        } else if (hd > ld && dominates(l, h)) {
                            l->from = h->from;
                            removeRecord(&head, h);
                            h = l;
                            merged = true;
                        }
                    }
                }
            }
            if (!merged)
                h = l;
        }
    }
    *list = head;
}

void ag_thin_Hcs(ag_xcs_header* header)
{
    if (!header || !header->csxd0 || header->csxd0->next == header->csxd0)
        return;
    double t0 = 0.0, t1 = 0.0;
    const Ranges r = rangesOf(header->srf);
    if (!curveEnds(header->crv, &t0, &t1) || !r.known)
        return;
    const double dt = 0.01 * (t1 - t0);
    // A reference, so a removal of the first record updates the header at once.
    ag_csxd*& head = header->csxd0;

    // Duplicates at one place.
    for (ag_csxd* a = head; a && a->next && a->next != head;) {
        ag_csxd* dup = nullptr;
        // The scan ends at the first record away from a in space, so duplicates are found only
        // within an unbroken run of coinciding points.
        for (ag_csxd* b = a->next; b && b != head && ag_v_dist2(a->C, b->C, 3) <= AG_tol_dist2; b = b->next)
            if (std::fabs(a->t - b->t) < dt && nearInUv(a, b, r)) {
                dup = b;
                break;
            }
        if (!dup) {
            a = a->next;
            continue;
        }
        ag_csxd* b = dup;
        const auto edge = [](int code) { return code == 2 || code == -2; };
        bool preferB = (b->from == 2 && !edge(a->from)) || (b->to == 2 && !edge(a->to)) ||
                       (b->from == -2 && a->from != -2) || (b->to == -2 && a->to != -2);
        bool preferA = !preferB && ((a->from == 2 && b->from != 2) || (a->to == 2 && b->to != 2) ||
                                    (a->from == -2 && b->from != -2));
        const double tol = AG_tol_dist;
        // The preference for an end or boundary point is dropped when the other point is far more
        // exact: above a thousandth of the tolerance against below a hundred-thousandth. The
        // distances then decide.
        if (preferB && b->dist > 0.001 * tol && a->dist < 0.00001 * tol)
            preferB = false;
        if (preferA && a->dist > 0.001 * tol && b->dist < 0.00001 * tol)
            preferA = false;
        // With equal distances and no preference the earlier record stays. The survivor takes over
        // the removed record's outer code unless that is an end or boundary code, and is then
        // compared again.
        const bool removeA = preferB || (!preferA && a->dist > b->dist);
        if (removeA) {
            if (!edge(a->from))
                b->from = a->from;
            ag_csxd* next = a->next;
            removeRecord(&head, a);
            a = head ? next : nullptr;
        } else {
            if (!edge(b->to))
                a->to = b->to;
            removeRecord(&head, b);
        }
    }
    if (!head)
        return;

    // Inner points of overlaps.
    for (ag_csxd* a = head;;) {
        ag_csxd* b = a->next;
        ag_csxd* d = b ? b->next : nullptr;
        // Three distinct records are needed, so the last one is never removed. A run whose codes
        // are 0 throughout its inside shrinks to its two ends, since a stays in place after each
        // removal.
        if (!d || d == head || a == b || b == d || a == d)
            break;
        if (b->from == 0 && b->to == 0 && a->to == 0)
            removeRecord(&head, b);
        else
            a = b;
    }

    // Seam codes of tangential points on a closed surface.
    if (!header->srf || (header->srf->formu == 0 && header->srf->formv == 0))
        return;
    for (ag_csxd* g = head; g;) {
        ag_csxd* end = g;
        int size = 1;
        bool tangential = g->parallel != 0;
        // A group is measured from its first record, not from neighbour to neighbour, so a chain
        // of tiny steps cannot stretch it.
        while (end->next && end->next != head && std::fabs(end->next->t - g->t) <= AG_tol_machsqrt) {
            end = end->next;
            ++size;
            tangential = tangential || end->parallel != 0;
        }
        ag_csxd* after = end->next && end->next != head ? end->next : nullptr;
        if (size >= 2 && tangential) {
            int F = 0, T = 0;
            for (ag_csxd* x = g;; x = x->next) {
                if (std::abs(x->from) == 1)
                    F = x->from;
                if (std::abs(x->to) == 1)
                    T = x->to;
                if (x == end)
                    break;
            }
            for (ag_csxd* x = g;; x = x->next) {
                // Codes (2, 1) and (1, 2) in one tangential group give F = 1 and T = 1, and both
                // records become (1, 1). A group without a definite code keeps its 2.
                if (x->from == 2 && F != 0)
                    x->from = F;
                if (x->to == 2 && T != 0)
                    x->to = T;
                if (x == end)
                    break;
            }
        }
        g = after;
    }
}
