/*
 * Drives a damped iteration over parameters on splines, curves and surfaces, looking for a lower
 * merit as computed by the caller's eval callback. Driver::setUp ties each parameter to the knot
 * span it sits in; run then calls the step callback, reads the proposed values, moves the
 * parameters with apply and evaluates again. A parameter crosses a span boundary only when it
 * already sits at that end; otherwise it first stops on the end knot. Trials that do not lower the
 * merit are undone and repeated at half the length, within limits. The context's arrays are shared
 * by driver and callbacks and are changed in place.
 */
#include "agGenIter.h"

#include "agCurve.h"
#include "agScratch.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agSurfaceRecords.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

enum Where
{
    AtStart = -1,
    Inside = 0,
    AtEnd = 1,
};

enum class Kind
{
    Spline,
    Curve,
    SurfaceU,
    SurfaceV,
};

double knot(const ag_cnode* n)
{
    return *n->t;
}

// One parameter and the span it sits in: a spline's node (for curves, of the
// curve's spline bs), or a surface's patch in one direction.
struct Param
{
    Kind kind;
    // Like proposal, this points into the context's arrays, so a write is what the callbacks see
    // next. The addresses are taken once in setUp, so the arrays must stay in place during a run.
    double* value;
    const double* proposal;
    bool wrap;
    // A Where value. It decides in apply whether a move past the end crosses the boundary or stops
    // on the end knot.
    int where;
    ag_curve* crv;
    ag_spline* bs;
    ag_cnode* node;
    ag_surface* srf;
    ag_snode** patch;  // shared by the pair's two parameters
};

bool onSurface(const Param& p)
{
    return p.kind == Kind::SurfaceU || p.kind == Kind::SurfaceV;
}

int direction(const Param& p)
{
    return p.kind == Kind::SurfaceU ? 0 : 1;
}

// For a surface the span is read through the shared patch pointer, so a patch change made for u is
// seen at once by v, and the other way round.
void span(const Param& p, double* lo, double* hi)
{
    if (onSurface(p)) {
        const ag_snode* n = *p.patch;
        *lo = *AGI_snode_knot(n, direction(p));
        *hi = *AGI_snode_knot(AGI_snode_next(n, direction(p)), direction(p));
        return;
    }
    *lo = knot(p.node);
    *hi = knot(p.node->next);
}

// A curve's domain runs over its whole chain of splines, from the first knot of bs0 to the last
// knot of the last spline, not just over the spline p.bs.
void domain(const Param& p, double* a, double* b)
{
    if (onSurface(p)) {
        *a = *AGI_snode_knot(p.srf->node0, direction(p));
        *b = *AGI_snode_knot(p.srf->noden, direction(p));
    } else if (p.kind == Kind::Curve) {
        *a = knot(p.crv->bs0->node0);
        *b = knot(AGI_crv_last_bs(p.crv)->noden);
    } else {
        *a = knot(p.bs->node0);
        *b = knot(p.bs->noden);
    }
}

// The objects' own search state follows the parameter's span.
void settle(Param& p)
{
    if (onSurface(p)) {
        p.srf->node = *p.patch;
        return;
    }
    // A curve has two levels of search state: its current spline and, below, that spline's current
    // node.
    if (p.kind == Kind::Curve)
        p.crv->bs = p.bs;
    p.bs->node = p.node;
}

// The next non-empty span of the spline after node, or null at its end.
ag_cnode* nextInSpline(const ag_spline* bs, ag_cnode* node)
{
    ag_cnode* n = node->next;
    if (n == bs->noden)
        return nullptr;
    // Nodes of a multiple knot are recognised by sharing one t pointer, not by equal values. With
    // nodes A, B, B, C and node at A, n starts on the first B and stops on the second, whose span
    // B to C is not empty.
    while (n->next && n->next->t == n->t && n->next != bs->noden)
        n = n->next;
    return n->next && n->next->t != n->t ? n : nullptr;
}

// The previous non-empty span of the spline before node, or null at its start.
ag_cnode* prevInSpline(const ag_spline* bs, ag_cnode* node)
{
    // Nodes may exist before node0, so the walk back is stopped by knot value here and not by a
    // null prev.
    if (node == bs->node0 || knot(node) <= knot(bs->node0))
        return nullptr;
    ag_cnode* n = node->prev;
    // Skips the nodes sharing the current knot. The one reached is the last node of the knot
    // before it, so it starts a non-empty span.
    while (n && n->t == node->t)
        n = n->prev;
    return n;
}

// Moves the parameter into the neighbouring span (forward or back); false at
// the end of its domain.
bool neighbour(Param& p, bool forward)
{
    if (onSurface(p)) {
        const int d = direction(p);
        ag_snode* n = *p.patch;
        double a, b;
        domain(p, &a, &b);
        if (forward) {
            ag_snode* m = AGI_snode_next(n, d);
            // A next node already at the domain's last knot starts no span inside the domain.
            if (!m || *AGI_snode_knot(m, d) >= b)
                return false;
            while (AGI_snode_next(m, d) && AGI_snode_knot(AGI_snode_next(m, d), d) == AGI_snode_knot(m, d))
                m = AGI_snode_next(m, d);
            *p.patch = m;
            settle(p);
        } else {
            if (*AGI_snode_knot(n, d) <= a)
                return false;
            ag_snode* m = AGI_snode_prev(n, d);
            while (m && AGI_snode_knot(m, d) == AGI_snode_knot(n, d))
                m = AGI_snode_prev(m, d);
            if (!m)
                return false;
            *p.patch = m;
            settle(p);
        }
        return true;
    }
    ag_cnode* n = forward ? nextInSpline(p.bs, p.node) : prevInSpline(p.bs, p.node);
    if (!n && p.kind == Kind::Curve && p.crv->nbs > 1) {
        // Into the neighbouring spline of the curve, unless the curve ends here.
        ag_spline* other = forward ? p.bs->next : p.bs->prev;
        // Coming forward to bs0, or going back from it, means passing the curve's seam. That is
        // refused here, because only apply knows whether the parameter may wrap.
        const bool ends = forward ? other == p.crv->bs0 : p.bs == p.crv->bs0;
        if (!ends && other) {
            ag_find_cnode(other, forward ? knot(other->node0) : knot(other->noden));
            p.bs = other;
            n = other->node;
        }
    }
    if (!n)
        return false;
    p.node = n;
    settle(p);
    return true;
}

// To the first or last span of the domain.
void toEnd(Param& p, bool last)
{
    // The body is empty because neighbour itself moves and settles the parameter until it reports
    // the end of the domain.
    while (neighbour(p, last)) {
    }
}

// The place of value in the current span.
int classify(const Param& p, double value)
{
    double lo, hi;
    span(p, &lo, &hi);
    // The start is tested first, so in a span no longer than the tolerance its values read as
    // AtStart, even at the far knot.
    if (value - lo <= AG_tol_knot)
        return AtStart;
    if (hi - value <= AG_tol_knot)
        return AtEnd;
    return Inside;
}

// The state saved before a step, to go back to when the step is refused.
struct Saved
{
    double value;
    int where;
    ag_spline* bs;
    ag_cnode* node;
    ag_snode* patch;
};

// One run over one context, which it does not own. The parameters are ordered as splines, curves,
// then u and v of each surface, and m_saved runs parallel to m_params.
class Driver
{
public:
    explicit Driver(ag_gen_iter_ctx* ctx)
        : m_ctx(ctx), m_count(ctx->n_bs + ctx->n_crv + 2 * ctx->n_srf), m_params(std::size_t(std::max(m_count, 1))),
          m_saved(std::size_t(std::max(m_count, 1))), m_patches(std::size_t(std::max(ctx->n_srf, 1)))
    {
    }

    int run();

private:
    bool setUp();
    bool callBack(agIterCallback callback);
    double stepFactor();
    void apply(double lambda);
    void save();
    void restore();

    ag_gen_iter_ctx* m_ctx;
    int m_count;
    agScratch<Param, 16> m_params;
    agScratch<Saved, 16> m_saved;
    // One slot per surface. Both of its parameters keep the slot's address, so the array is sized
    // once in the constructor.
    agScratch<ag_snode*, 8> m_patches;
    double m_savedMerit = 0.0;
};

bool searchable(const ag_spline* bs)
{
    return bs && bs->node0 && bs->node0->t && bs->noden && bs->noden->t && bs->node0 != bs->noden;
}

bool Driver::setUp()
{
    if (!m_params.ok() || !m_saved.ok() || !m_patches.ok())
        return false;
    Param* params = m_params.data();
    int k = 0;
    for (int i = 0; i < m_ctx->n_bs; ++i, ++k) {
        ag_spline* bs = m_ctx->bs[i];
        // The search must come before bs->node is read below, since that node is taken as the span
        // of the starting value.
        if (!searchable(bs) || ag_find_cnode(bs, m_ctx->bs_t[i]) < 0)
            return false;
        params[k] = Param{Kind::Spline, &m_ctx->bs_t[i], &m_ctx->bs_new[i], m_ctx->bs_wrap && m_ctx->bs_wrap[i] != 0,
                          Inside, nullptr, bs, bs->node, nullptr, nullptr};
    }
    for (int i = 0; i < m_ctx->n_crv; ++i, ++k) {
        ag_curve* crv = m_ctx->crv[i];
        if (!crv || ag_find_bs(crv, m_ctx->crv_t[i]) < 0 || !searchable(crv->bs) || !searchable(crv->bs0) ||
            !searchable(AGI_crv_last_bs(crv)) || ag_find_cnode(crv->bs, m_ctx->crv_t[i]) < 0)
            return false;
        params[k] = Param{Kind::Curve, &m_ctx->crv_t[i], &m_ctx->crv_new[i],
                          m_ctx->crv_wrap && m_ctx->crv_wrap[i] != 0, Inside, crv, crv->bs, crv->bs->node, nullptr,
                          nullptr};
    }
    for (int i = 0; i < m_ctx->n_srf; ++i) {
        ag_surface* srf = m_ctx->srf[i];
        if (!srf || ag_find_snode(srf, m_ctx->srf_u[i], m_ctx->srf_v[i]) < 0 || !srf->node)
            return false;
        m_patches.data()[i] = srf->node;
        params[k++] = Param{Kind::SurfaceU, &m_ctx->srf_u[i], &m_ctx->srf_u_new[i],
                            m_ctx->u_wrap && m_ctx->u_wrap[i] != 0, Inside, nullptr, nullptr, nullptr, srf,
                            &m_patches.data()[i]};
        params[k++] = Param{Kind::SurfaceV, &m_ctx->srf_v[i], &m_ctx->srf_v_new[i],
                            m_ctx->v_wrap && m_ctx->v_wrap[i] != 0, Inside, nullptr, nullptr, nullptr, srf,
                            &m_patches.data()[i]};
    }
    // Clamped into the domain, then placed in the span.
    for (k = 0; k < m_count; ++k) {
        Param& p = params[k];
        double a, b;
        domain(p, &a, &b);
        if (*p.value > b) {
            *p.value = b;
            // The negated comparison in the next branch also catches a value that is not a number,
            // which then becomes the domain's start.
            p.where = AtEnd;
        } else if (!(*p.value >= a)) {
            *p.value = a;
            p.where = AtStart;
        } else {
            p.where = classify(p, *p.value);
        }
    }
    return true;
}

bool Driver::callBack(agIterCallback callback)
{
    // A non-zero status set by the callback ends the run with -1; the parameters then stay as they
    // are, without a restore.
    callback(m_ctx);
    return m_ctx->status == 0;
}

// The largest factor of the proposed moves that takes no parameter more than
// 0.001 of its span's length past the span's ends.
double Driver::stepFactor()
{
    double lambda = 1.0;
    for (int k = 0; k < m_count; ++k) {
        const Param& p = m_params.data()[k];
        double lo, hi;
        span(p, &lo, &hi);
        // The margin makes the limiting parameter overshoot slightly, so that apply snaps it onto
        // the knot. For span 0 to 1, value 0.5 and proposal 1.5, lambda is 0.501 and the moved
        // value 1.001, which becomes 1.
        const double margin = 0.001 * (hi - lo);
        const double v = *p.value, proposed = *p.proposal;
        if (proposed > hi)
            lambda = std::min(lambda, (hi - v + margin) / (proposed - v));
        else if (proposed < lo)
            lambda = std::min(lambda, (v - lo + margin) / (v - proposed));
    }
    return std::max(lambda, 0.0);
}

// Moves from the current values towards the proposals, which stay untouched, so after restore the
// same step can be retried with a smaller lambda.
void Driver::apply(double lambda)
{
    for (int k = 0; k < m_count; ++k) {
        Param& p = m_params.data()[k];
        double lo, hi;
        span(p, &lo, &hi);
        const double v = *p.value, proposed = *p.proposal;
        const double moved = v + lambda * (proposed - v);
        const bool forward = proposed > hi;
        if (!forward && !(proposed < lo)) {
            *p.value = moved;
            p.where = classify(p, moved);
            continue;
        }
        // Crossing ignores lambda: the value lands exactly on the shared knot, now seen from the
        // next span. A parameter at the domain's end that does not wrap just stays where it is.
        if (p.where == (forward ? AtEnd : AtStart)) {
            // Sitting at the end it moves past: on into the next span, or round.
            const double shared = forward ? hi : lo;
            if (neighbour(p, forward)) {
                *p.value = shared;
                p.where = forward ? AtStart : AtEnd;
            } else if (p.wrap) {
                double a, b;
                domain(p, &a, &b);
                toEnd(p, !forward);
                *p.value = forward ? a : b;
                p.where = forward ? AtStart : AtEnd;
            }
            continue;
        }
        // Only a value at least the tolerance short of the end is kept as moved; a closer one, or
        // one beyond, is set to the knot itself so that the next step can cross.
        if (forward ? hi - moved >= AG_tol_knot : moved - lo >= AG_tol_knot) {
            *p.value = moved;
            p.where = classify(p, moved);
        } else {
            *p.value = forward ? hi : lo;
            p.where = forward ? AtEnd : AtStart;
        }
    }
}

// Must run before the first apply of a step, as apply changes values, nodes and patches in place.
void Driver::save()
{
    for (int k = 0; k < m_count; ++k) {
        const Param& p = m_params.data()[k];
        m_saved.data()[k] = Saved{*p.value, p.where, p.bs, p.node, p.patch ? *p.patch : nullptr};
    }
    m_savedMerit = m_ctx->merit;
}

void Driver::restore()
{
    for (int k = 0; k < m_count; ++k) {
        Param& p = m_params.data()[k];
        const Saved& s = m_saved.data()[k];
        *p.value = s.value;
        p.where = s.where;
        p.bs = s.bs;
        p.node = s.node;
        if (p.patch)
            *p.patch = s.patch;
        // Comes after the spline, node and patch are put back, because it copies them into the
        // objects the callbacks use.
        settle(p);
    }
    m_ctx->merit = m_savedMerit;
}

int Driver::run()
{
    if (!m_ctx->step || !m_ctx->eval || m_count < 0 || !setUp())
        return -1;
    if (!callBack(m_ctx->eval))
        return -1;
    double f = m_ctx->merit;
    for (;;) {
        // Fixed for the whole step: the refine budget is spent only while the merit at the step's
        // start is below 1. Above that, only steps limits the run.
        const int decrement = f < 1.0 ? 1 : 0;
        // Running out of either budget is the normal end: 0 when the merit is at most 1 in
        // magnitude, otherwise 1.
        if (m_ctx->refine < 1 || m_ctx->steps < 1)
            return std::fabs(m_ctx->merit) > 1.0 ? 1 : 0;
        if (!callBack(m_ctx->step))
            return -1;
        double lambda = stepFactor();
        save();
        --m_ctx->steps;
        bool lowered = false;
        for (;;) {
            apply(lambda);
            if (!callBack(m_ctx->eval))
                return -1;
            if (m_ctx->merit < f) {
                lowered = true;
                break;
            }
            // From lambda 1 the trials use 1, 0.5, 0.25, 0.125 and 0.0625. The last one is not
            // undone, so the next step starts from there although the merit did not fall. A
            // parameter leaving from its span's end makes lambda small, often leaving a single
            // trial.
            if (lambda <= 0.1)
                break;
            restore();
            lambda *= 0.5;
            m_ctx->refine -= decrement;
            // Leaves after the restore, so the values and merit handed back are those from before
            // the step.
            if (m_ctx->refine <= 0)
                break;
        }
        m_ctx->refine -= decrement;
        // A step that did not lower the merit is followed by one from the same merit.
        if (lowered)
            f = m_ctx->merit;
    }
}

} // namespace

int ag_gen_iter(ag_gen_iter_ctx* ctx)
{
    // Negative counts are refused before the Driver is built, since its constructor turns them
    // into array sizes.
    if (!ctx)
        return -1;
    ctx->status = 0;
    if (ctx->n_bs < 0 || ctx->n_crv < 0 || ctx->n_srf < 0)
        return -1;
    Driver driver(ctx);
    return driver.run();
}
