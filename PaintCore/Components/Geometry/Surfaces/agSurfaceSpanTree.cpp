/*
 * Builds and frees a binary tree over a surface's spans, so that a search can discard large parts
 * of the net by their boxes before it looks at single spans. ag_spa_tr_init makes the root,
 * ag_spa_tr_spl hands back a node's children and makes them when needed, and ag_spa_tr_del takes
 * the tree down from the root. Spans are counted by walking the knots of the net: nodes on one
 * knot share the same double, so knots are compared by address, not by value.
 */
#include "agSurfaceSpanTree.h"

#include "agAllocate.h"
#include "agBox.h"
#include "agDispatch.h"
#include "agNetWalk.h"
#include "agSurfaceQueries.h"
#include "agSurfaceSetters.h"

#include <initializer_list>

namespace {

// For knots a, b, b, c and k = 2 from a, the first span costs one step and the second two, over
// the repeated b, so the result is base + 3. With the degree as base this is the number of control
// points along the range.
int stepsOverSpans(ag_snode* start, int d, int k, int base)
{
    if (!start)
        return 0;
    if (k <= 0)
        return base;
    int steps = 0;
    ag_snode* n = start;
    for (int passed = 0; passed < k; ++passed) {
        // Passing one span: on to the first node whose knot differs.
        const double* t = AGI_snode_knot(n, d);
        while (AGI_snode_next(n, d) && AGI_snode_knot(n, d) == t) {
            n = AGI_snode_next(n, d);
            ++steps;
        }
        if (AGI_snode_knot(n, d) == t)
            break;
    }
    return base + steps;
}

spa_tree* newNode(spa_tree* parent, ag_snode* start, int n_u, int n_v, int dim)
{
    spa_tree* node = AGI_alloc_record<spa_tree>();
    spa_range* range = node ? AGI_alloc_record<spa_range>() : nullptr;
    if (!range) {
        if (node)
            AGI_free_record(&node);
        return nullptr;
    }
    *range = spa_range{start, n_u, n_v, 1};
    *node = spa_tree{range, nullptr, dim, parent, nullptr, nullptr, 0};
    return node;
}

void freeNode(spa_tree** node)
{
    ag_db_mmbox(&(*node)->box, (*node)->dim);
    AGI_free_record(&(*node)->range);
    AGI_free_record(node);
}

// The box of the control points that govern the node's range.
bool rangeBox(ag_surface* srf, spa_tree* node)
{
    const spa_range* r = node->range;
    const int columns = ag_n_snd_in_spu(r->start, r->n_u, srf->mu);
    const int rows = ag_n_snd_in_spv(r->start, r->n_v, srf->mv);
    if (!(node->box = ag_bld_mmbox(srf->dim)))
        return false;
    bool first = true;
    ag_snode* row = r->start;
    for (int j = 0; j < rows; ++j, row = row->vnext) {
        ag_snode* n = row;
        for (int i = 0; i < columns; ++i, n = n->unext) {
            if (!n || !n->Pw)
                return false;
            // The box already holds everything, which is a valid bound, so this counts as success.
            if (!AGI_srf_box_point(srf, n->Pw, node->box, first))
                return true;
            first = false;
        }
        if (j + 1 < rows && !row->vnext)
            return false;
    }
    return !first;
}

} // namespace

int ag_n_snd_in_spu(ag_snode* start, int k, int base)
{
    return stepsOverSpans(start, 0, k, base);
}

int ag_n_snd_in_spv(ag_snode* start, int k, int base)
{
    return stepsOverSpans(start, 1, k, base);
}

spa_tree* ag_spa_tr_init(ag_surface* srf)
{
    if (!srf || !srf->node0)
        return nullptr;
    const ag_mmbox* box = ag_box(srf);
    if (!box)
        return nullptr;
    spa_tree* root = newNode(nullptr, srf->node0, ag_n_spu_in_srf(srf), ag_n_spv_in_srf(srf), srf->dim);
    if (root && !(root->box = ag_bld_mmbox(srf->dim)))
        freeNode(&root);
    if (root)
        ag_box_copy(box, root->box, srf->dim);
    return root;
}

int ag_spa_tr_spl(ag_surface* srf, spa_tree* node, int* count, spa_tree** nodes)
{
    if (!srf || !node || !count || !nodes)
        return -1;
    const spa_range* r = node->range;
    if (r->n_u <= 1 && r->n_v <= 1) {
        *count = 1;
        nodes[0] = node;
        return 1;
    }
    if (!node->child1) {
        const int d = r->n_u < r->n_v ? 1 : 0;
        const int n = d == 0 ? r->n_u : r->n_v;
        // An odd count gives the first child the extra span: 5 spans become 3 and 2.
        const int firstSpans = (n + 1) / 2;
        // The second child starts on the last node of the run sharing the knot
        // that ends the first child's spans: after any empty span there.
        ag_snode* second = AGI_snode_run_last(AGI_snode_step(r->start, d, stepsOverSpans(r->start, d, firstSpans, 0)),
                                              d);
        spa_tree* a = newNode(node, r->start, d == 0 ? firstSpans : r->n_u, d == 1 ? firstSpans : r->n_v, srf->dim);
        spa_tree* b = second ? newNode(node, second, d == 0 ? n - firstSpans : r->n_u,
                                       d == 1 ? n - firstSpans : r->n_v, srf->dim)
                             : nullptr;
        // Children are attached only as a pair with finished boxes, so a later call can take
        // child1 as proof of both, and a failed split can be tried again.
        const bool ok = a && b && rangeBox(srf, a) && rangeBox(srf, b);
        if (!ok) {
            if (a)
                freeNode(&a);
            if (b)
                freeNode(&b);
            return -1;
        }
        node->child1 = a;
        node->child2 = b;
    }
    *count = 2;
    nodes[0] = node->child1;
    nodes[1] = node->child2;
    return 0;
}

void ag_spa_tr_del(spa_tree** node)
{
    if (!node || !*node || (*node)->parent || (*node)->use_count != 0)
        return;
    spa_tree* t = *node;
    for (spa_tree* child : {t->child1, t->child2}) {
        if (!child)
            continue;
        // Clearing the parent lets the recursive call pass its root test; a child in use then
        // returns at once, already detached from the node about to be freed.
        child->parent = nullptr;
        ag_spa_tr_del(&child);
    }
    freeNode(node);
}
