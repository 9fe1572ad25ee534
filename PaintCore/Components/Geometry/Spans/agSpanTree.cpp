#include "agSpanTree.h"

#include "agBox.h"
#include "agCurve.h"
#include "agDispatch.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agSearch.h"
#include "agSpline.h"

#include <initializer_list>
#include <new>

namespace {

template <typename T>
T* allocate()
{
    void* memory = ag_al_mem(sizeof(T));
    return memory ? new (memory) T{} : nullptr;
}

template <typename T>
void release(T** p)
{
    void* memory = *p;
    ag_dal_mem(&memory, sizeof(T));
    *p = nullptr;
}

// The start of the span after the one at node: past the group of nodes that
// share the next knot, so that an empty span is never a span of its own.
ag_cnode* nextSpan(const ag_spline* bs, ag_cnode* node)
{
    node = node ? node->next : nullptr;
    while (node && node != bs->noden && node->next && node->t == node->next->t)
        node = node->next;
    return node;
}

// The box of the control points of n spans from node, in Euclidean
// coordinates; false when a control point is missing.
bool spanBox(const ag_spline* bs, ag_cnode* node, int n, ag_mmbox* box)
{
    const int dim = bs->dim;
    const int count = ag_n_node_sp(node, n, bs->degree);
    double X[AG_MAX_DIM];
    for (int i = 0; i < count; ++i, node = node->next) {
        if (!node || !node->Pw)
            return false;
        const double w = bs->rat < 0 ? node->Pw[dim] : 1.0;
        for (int c = 0; c < dim; ++c)
            X[c] = node->Pw[c] / w;
        ag_box_V_join(i == 0 ? nullptr : box, X, box, dim);
    }
    return count > 0;
}

// The box of n splines along the ring from bs.
bool splineBox(ag_spline* bs, int n, ag_mmbox* box)
{
    for (int i = 0; i < n; ++i, bs = bs->next) {
        const ag_mmbox* own = bs ? ag_box(bs) : nullptr;
        if (!own)
            return false;
        if (i == 0)
            ag_box_copy(own, box, bs->dim);
        else
            ag_box_box_join(box, own, box, bs->dim);
    }
    return true;
}

// A set of one spline is the set of its spans.
void oneSplineAsSpans(ag_scv_set* set)
{
    if (!set->node && set->n == 1) {
        set->node = set->bs->node0;
        set->n = ag_n_sp_in_bs(set->bs);
    }
}

// The two halves of the set, or false when it cannot be halved or runs past
// its curve.
bool halves(const ag_scv_set& whole, ag_scv_set* first, ag_scv_set* second)
{
    const int k = (whole.n + 1) / 2;
    *first = {whole.bs, whole.node, k, whole.index};
    *second = {whole.bs, whole.node, whole.n - k, whole.index};
    if (second->n < 1)
        return false;
    if (!whole.node) {
        for (int i = 0; i < k; ++i)
            if (!(second->bs = second->bs->next))
                return false;
        second->index += k;
        oneSplineAsSpans(first);
        oneSplineAsSpans(second);
        return true;
    }
    for (int i = 0; i < k; ++i)
        if (!(second->node = nextSpan(whole.bs, second->node)))
            return false;
    return true;
}

// A new child of parent holding the set, with its box; null when memory is
// refused or a box cannot be had.
ag_scv_tree* child(ag_scv_tree* parent, const ag_scv_set& set, int dim)
{
    ag_scv_tree* node = allocate<ag_scv_tree>();
    if (!node)
        return nullptr;
    node->parent = parent;
    node->set = allocate<ag_scv_set>();
    node->box = ag_bld_mmbox(dim);
    if (node->set && node->box) {
        *node->set = set;
        if (set.node ? spanBox(set.bs, set.node, set.n, node->box) : splineBox(set.bs, set.n, node->box))
            return node;
    }
    node->parent = nullptr;
    ag_scv_tr_del(node, dim);
    return nullptr;
}

} // namespace

ag_scv_tree* ag_scv_tr_init(ag_curve* crv)
{
    if (!crv || !crv->bs0 || crv->nbs < 1)
        return nullptr;
    const ag_mmbox* box = ag_box(crv);
    if (!box)
        return nullptr;
    ag_scv_tree* root = allocate<ag_scv_tree>();
    if (!root)
        return nullptr;
    root->set = allocate<ag_scv_set>();
    root->box = ag_bld_mmbox(crv->dim);
    if (!root->set || !root->box) {
        ag_scv_tr_del(root, crv->dim);
        return nullptr;
    }
    *root->set = {crv->bs0, nullptr, crv->nbs, 1};
    oneSplineAsSpans(root->set);
    ag_box_copy(box, root->box, crv->dim);
    return root;
}

int ag_scv_tr_spl(ag_scv_tree* node, int* status, ag_scv_tree* children[2], int dim)
{
    if (status)
        *status = 0;
    if (!node || !node->set || !node->set->bs || !status || !children)
        return -1;
    const ag_scv_set& set = *node->set;
    if (set.node && set.n <= 1) {
        *status = 1;
        children[0] = node;
        children[1] = nullptr;
        return 1;
    }
    if (!node->child0 || !node->child1) {
        ag_scv_set first{}, second{};
        if (dim != set.bs->dim || !halves(set, &first, &second))
            return -1;
        ag_scv_tree* a = child(node, first, dim);
        ag_scv_tree* b = a ? child(node, second, dim) : nullptr;
        if (!b) {
            if (a)
                a->parent = nullptr;
            ag_scv_tr_del(a, dim);
            return -1;
        }
        node->child0 = a;
        node->child1 = b;
    }
    *status = 2;
    children[0] = node->child0;
    children[1] = node->child1;
    return 0;
}

void ag_scv_tr_del(ag_scv_tree* node, int dim)
{
    if (!node || node->keep || node->parent)
        return;
    for (ag_scv_tree* c : {node->child0, node->child1})
        if (c) {
            c->parent = nullptr;
            ag_scv_tr_del(c, dim);
        }
    if (node->set)
        release(&node->set);
    ag_db_mmbox(&node->box, dim);
    release(&node);
}
