/*
 * Makes the missing forms of a span by converting copies of whichever is present, and decides
 * whether a point lies on the span by descending a tree of capsules. ag_pt_on_ply rejects on the
 * box, then takes the root from ag_tree_ply, and Search goes down depth first, lower half first,
 * splitting nodes as it enters them. Each exit of Search::node offers its node to ag_db_ss_tr, so
 * a cached tree keeps its splits for the next query while an uncached one disappears behind the
 * search.
 */
#include "agSpanRecord.h"

#include "agBezCopy.h"
#include "agBezStore.h"
#include "agBox.h"
#include "agCap.h"
#include "agCpList.h"
#include "agCurveSetters.h"
#include "agDispatch.h"
#include "agEvalPower.h"
#include "agMemory.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A copy of the span from the store in the other storage of its weights.
ag_spline* convertedCopy(ag_spline* from, void (*convert)(ag_spline*))
{
    ag_spline* copy = ag_Bez_copy(from, nullptr);
    if (copy)
        convert(copy);
    return copy;
}

bool fromPower(ag_ply* ply)
{
    ag_spline* copy = ag_Bez_copy(ply->pow, nullptr);
    if (!copy)
        return false;
    if (!ag_bs_pow_to_Bez(copy)) {
        ag_Bez_ret(&copy);
        return false;
    }
    ply->Bezh = copy;
    return true;
}

} // namespace

ag_ply* ag_bld_ply(int dim)
{
    void* memory = ag_al_mem(sizeof(ag_ply));
    if (!memory)
        return nullptr;
    return new (memory) ag_ply{dim, nullptr, nullptr, nullptr, nullptr, 1};
}

void ag_db_ply(ag_ply** handle)
{
    if (!handle || !*handle)
        return;
    // A polynomial span has one object in both Bezier slots, so one slot is cleared before the
    // returns below; otherwise the same spline would go back to the store twice.
    ag_ply* ply = *handle;
    // The forms go back whatever the dimension says: a record of dimension 0
    // owns its forms as much as any other.
    if (ply->Bez == ply->Bezh)
        ply->Bezh = nullptr;
    ag_Bez_ret(&ply->Bez);
    ag_Bez_ret(&ply->Bezh);
    ag_Bez_ret(&ply->pow);
    if (ply->tree) {
        // Drops just the record's share: count 1 with hold 1 gives 0 and the root goes, while
        // count 2 leaves 1 and it stays for its other holder.
        ply->tree->count = std::max(ply->tree->count - ply->hold, 0);
        ag_db_ss_tr(&ply->tree);
    }
    void* memory = ply;
    ag_dal_mem(&memory, sizeof(ag_ply));
    *handle = nullptr;
}

ag_spline* ag_Bez_ply(ag_ply* ply)
{
    if (!ply)
        return nullptr;
    if (ply->Bez)
        return ply->Bez;
    if (!ply->Bezh && !(ply->pow && fromPower(ply)))
        return nullptr;
    ply->Bez = ply->Bezh->rat != 0 ? convertedCopy(ply->Bezh, ag_bs_to_real) : ply->Bezh;
    return ply->Bez;
}

ag_spline* ag_Bezh_ply(ag_ply* ply)
{
    if (!ply)
        return nullptr;
    if (ply->Bezh)
        return ply->Bezh;
    if (!ply->Bez) {
        // The result is ignored because fromPower has already filled Bezh even when the later
        // change to plain weights fails.
        ag_Bez_ply(ply);  // from the power form, which makes Bezh on the way
        return ply->Bezh;
    }
    ply->Bezh = ply->Bez->rat != 0 ? convertedCopy(ply->Bez, ag_bs_to_hom) : ply->Bez;
    return ply->Bezh;
}

ag_spline* ag_pow_ply(ag_ply* ply)
{
    if (!ply)
        return nullptr;
    if (ply->pow)
        return ply->pow;
    ag_spline* from = ag_Bezh_ply(ply);
    if (!from)
        return nullptr;
    // The conversion works in place, so it gets a copy and the homogeneous form stays usable.
    ag_spline* copy = ag_Bez_copy(from, nullptr);
    if (copy && !ag_bs_Bez_to_pow(copy))
        ag_Bez_ret(&copy);
    ply->pow = copy;
    return ply->pow;
}

ag_ss_tr* ag_bld_ss_tr(int count, ag_ss_tr* parent, const ag_cap* src, int dim, double t0, double t1)
{
    ag_cap* cap = src ? ag_cap_copy(src, nullptr, dim) : ag_bld_cap();
    if (!cap)
        return nullptr;
    void* memory = ag_al_mem(sizeof(ag_ss_tr));
    if (!memory) {
        ag_db_cap(&cap);
        return nullptr;
    }
    return new (memory) ag_ss_tr{t0, t1, count, parent, nullptr, nullptr, cap};
}

void ag_db_ss_tr(ag_ss_tr** handle)
{
    if (!handle || !*handle || (*handle)->count != 0 || (*handle)->parent)
        return;
    ag_ss_tr* node = *handle;
    // Each child is cut loose before it is offered, because a node with a parent is not freed. A
    // child with count 0 goes with its free descendants; one still counted survives with a null
    // parent instead of a pointer to freed memory.
    for (ag_ss_tr* child : {node->left, node->right}) {
        if (!child)
            continue;
        child->parent = nullptr;
        ag_db_ss_tr(&child);
    }
    ag_db_cap(&node->cap);
    void* memory = node;
    ag_dal_mem(&memory, sizeof(ag_ss_tr));
    *handle = nullptr;
}

void ag_ss_tr_spl(ag_ss_tr* node, ag_spline* bez, int* err)
{
    if (err)
        *err = 0;
    if (!node || node->left || node->right)
        return;
    const double tm = 0.5 * (node->t0 + node->t1);
    const int dim = bez ? bez->dim : 3;
    node->left = ag_bld_ss_tr(0, node, nullptr, dim, node->t0, tm);
    node->right = ag_bld_ss_tr(0, node, nullptr, dim, tm, node->t1);
    if (!node->left || !node->right || !bez) {
        if (err)
            *err = 1;
        return;
    }
    const double t[3] = {node->t0, tm, node->t1};
    ag_cap* caps[2] = {node->left->cap, node->right->cap};
    int status = 0;
    ag_Bez_caps(bez, 2, t, caps, &status);
    if (status != 0 && err)
        *err = 1;
}

ag_ss_tr* ag_tree_ply(ag_ply* ply, int* err)
{
    if (err)
        *err = 0;
    if (!ply)
        return nullptr;
    if (ply->tree) {
        ag_ss_tr* root = ply->tree;
        if (ply->hold == 0)
            ply->tree = nullptr;
        return root;
    }
    ag_spline* bezh = ag_Bezh_ply(ply);
    if (!bezh || !bezh->node0 || !bezh->noden) {
        if (err)
            *err = 1;
        return nullptr;
    }
    double t0 = 0.0, t1 = 1.0;
    if (bezh->ctype != AG_BEZIER01) {
        t0 = *bezh->node0->t;
        t1 = *bezh->noden->t;
    }
    ag_ss_tr* root = ag_bld_ss_tr(0, nullptr, nullptr, ply->dim, t0, t1);
    int status = root ? 0 : 1;
    if (root) {
        // An interval reaching past both ends takes the whole span at once.
        const double t[2] = {t0 - 1.0, t1 + 1.0};
        ag_Bez_caps(bezh, 1, t, &root->cap, &status);
    }
    if (status != 0) {
        ag_db_ss_tr(&root);
        if (err)
            *err = 1;
        return nullptr;
    }
    // With hold 0 nothing is cached and the root leaves with count 0, so the first ag_db_ss_tr on
    // it frees it.
    if (ply->hold != 0) {
        root->count = ply->hold;
        ply->tree = root;
    }
    return root;
}

namespace {

struct Search
{
    ag_ply* ply;
    ag_spline* bez;
    ag_spline* pow;
    const double* P;
    int dim;
    double* t;
    bool splitFailed = false;

    // Newton steps on |X(t) - P|^2 within the node, from the projection of P
    // on the capsule's axis.
    int newton(const ag_ss_tr* node)
    {
        const ag_cap* cap = node->cap;
        // The division relies on node() having dealt with capsules shorter than the tolerance
        // first. The clamp keeps a projection beyond the axis at its end: 5 along a length of 4
        // gives sigma 1 and tau = t1.
        const double sigma = std::clamp(ag_v_difdot(P, cap->origin, cap->direction, dim) / cap->length, 0.0, 1.0);
        const double t0 = node->t0, t1 = node->t1;
        double tau = (1.0 - sigma) * t0 + sigma * t1;
        *t = tau;
        if (!pow)
            return 0;
        double R[3] = {}, R1[3] = {}, R2[3] = {}, V[3] = {};
        ag_cpoint c[3];
        ag_cpoint* chain = ag_set_cp2(&c[0], &c[1], &c[2], R, R1, R2);
        double d2 = 0.0;
        int settled = 0;
        for (int it = 0; it < 10; ++it) {
            if (ag_eval_pow(tau, 2, pow, chain) != 0)
                return 0;
            ag_V_AmB(R, P, V, dim);
            d2 = ag_v_len2(V, dim);
            // f is half the first derivative of the squared distance; g starts as half the second
            // without its curvature term h.
            const double f = ag_v_dot(R1, V, dim);
            double g = ag_v_dot(R1, R1, dim);
            const double h = ag_v_dot(V, R2, dim);
            if (std::fabs(h) < 0.3 * std::fabs(g))
                g += h;  // the full second derivative only where it cannot turn the step
            double step;
            // A Newton step longer than the node is cut to the node's width, against the sign of f
            // while g is positive: f = 3 and g = 4 over a width of 0.5 compares 3 with 2 and steps
            // by -0.5.
            if (std::fabs(f) > std::fabs(g) * (t1 - t0)) {
                const double sign = f > 0.0 ? 1.0 : f < 0.0 ? -1.0 : 0.0;
                step = (t1 - t0) * (g > 0.0 ? -sign : sign);
            } else {
                step = -f / g;
            }
            // With f and g both zero, as where X' vanishes, the step is 0/0 and the loop ends on
            // the d2 just measured.
            if (!std::isfinite(step))
                break;
            const double next = std::clamp(tau + step, t0, t1);
            // d2 belongs to the parameter before this step, so a first settled pass is followed by
            // another, if iterations remain, that measures at the moved parameter.
            const bool converged = d2 < AG_tol_dist2 || std::fabs(next - tau) < AG_tol_knot;
            tau = next;
            *t = tau;
            if (converged && ++settled == 2)
                break;
        }
        return d2 < AG_tol_dist2 ? 1 : 0;
    }

    int node(ag_ss_tr* node)
    {
        const double tol = AG_tol_dist;
        const ag_cap* cap = node->cap;
        if (!ag_q_pt_on_cap(cap, P, dim, tol)) {
            ag_db_ss_tr(&node);
            return 0;
        }
        if (cap->length < tol) {
            double centre[3];
            ag_V_ApbB(cap->origin, cap->direction, centre, dim, 0.5 * cap->length);
            // A capsule this short is treated as its midpoint, and the squared bound means within
            // 2 tol: with tol 0.001, a centre up to 0.002 away counts.
            const int on = ag_v_dist2(centre, P, dim) <= 4.0 * tol * tol ? 1 : 0;
            if (on)
                *t = 0.5 * (node->t0 + node->t1);
            ag_db_ss_tr(&node);
            return on;
        }
        if (cap->cone_measure < 0.1) {
            const int on = newton(node);
            ag_db_ss_tr(&node);
            return on;
        }
        int err = 0;
        ag_ss_tr_spl(node, bez, &err);
        if (err) {
            splitFailed = true;
            ag_db_ss_tr(&node);
            return 0;
        }
        ag_ss_tr* children[2] = {node->left, node->right};
        // These references let the children outlive the release of their parent; without them,
        // freeing an uncached node would take both away before they are searched.
        for (ag_ss_tr* child : children)
            ++child->count;
        ag_db_ss_tr(&node);  // goes only when nothing holds it; the children then stand alone
        int found = 0;
        for (ag_ss_tr* child : children) {
            // The reference is dropped before the descent so that an orphaned child can be freed
            // at its own exit. A child under a cached node still has its parent set, so it stays
            // for later queries.
            --child->count;
            if (!found && !splitFailed)
                found = this->node(child);
            else
                ag_db_ss_tr(&child);
        }
        return splitFailed ? 0 : found;
    }
};

bool finitePoint(const double* P, int dim)
{
    for (int k = 0; k < dim; ++k)
        if (!std::isfinite(P[k]))
            return false;
    return true;
}

} // namespace

int ag_pt_on_ply(ag_ply* ply, const double* P, double* t, int* err)
{
    if (err)
        *err = 0;
    // The upper limit of 3 matches the three-value arrays that Search evaluates into.
    if (!ply || !P || !t || ply->dim < 1 || ply->dim > 3 || !finitePoint(P, ply->dim))
        return 0;
    ag_spline* bez = ag_Bez_ply(ply);
    if (!bez)
        return 0;
    const ag_mmbox* box = ag_box(bez);
    if (!box || !ag_box_pt_eps2(box, P, ply->dim, AG_tol_dist2))
        return 0;
    int treeErr = 0;
    ag_ss_tr* root = ag_tree_ply(ply, &treeErr);
    if (!root) {
        if (err)
            *err = 1;
        return 0;
    }
    Search search{ply, bez, ag_pow_ply(ply), P, ply->dim, t};
    // With hold 0 the descent frees the root on its way, so root must not be used after this call.
    const int on = search.node(root);
    if (search.splitFailed) {
        if (err)
            *err = 2;
        return 0;
    }
    return on;
}
