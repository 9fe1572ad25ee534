/*
 * Builds a quadtree whose nodes each own their sub-patch and its slab, so a split needs only the
 * node itself. The root holds a homogeneous copy of the caller's patch, ag_sp2_spl halves it in
 * both directions on demand, and ag_q_pt_on_sp2 tests a point against one node's slab. Freeing
 * starts at a root and takes the whole tree.
 */
#include "agPatchTree.h"

#include "agDispatch.h"
#include "agSurfaceConversions.h"
#include "agSurfaceKnots.h"
#include "agSurfaceQueries.h"
#include "agSurfaceRecords.h"

#include <algorithm>
#include <new>

namespace {

ag_sp2_tree* makeNode(ag_surface* patch, ag_sp2_tree* parent)
{
    ag_sp2_tree* node = new (std::nothrow) ag_sp2_tree{};
    if (!node)
        return nullptr;
    node->patch = patch;
    node->parent = parent;
    double urange[2] = {0, 0}, vrange[2] = {0, 0};
    ag_dom_def_srf(patch, urange, vrange);
    node->umin = urange[0];
    node->umax = urange[1];
    node->vmin = vrange[0];
    node->vmax = vrange[1];
    // On failure only the node is deleted; the patch still belongs to the caller, which must free
    // it.
    if (ag_cake_Bez(patch, &node->cake) != 0) {
        delete node;
        return nullptr;
    }
    return node;
}

void freeTree(ag_sp2_tree* node)
{
    for (ag_sp2_tree* c : node->child)
        if (c)
            freeTree(c);
    ag_delete(&node->patch);
    delete node;
}

} // namespace

ag_sp2_tree* ag_sp2_tr_init(ag_surface* patch)
{
    if (!patch || patch->dim != 3 || !ag_q_biBez(patch) || patch->mu < 1 || patch->mv < 1)
        return nullptr;
    ag_surface* copy = ag_srf_copy(patch, nullptr);
    if (!copy)
        return nullptr;
    // The splits run de Casteljau's steps on the stored values, which split a
    // rational patch only in homogeneous form.
    ag_srf_to_hom(copy);
    ag_sp2_tree* root = makeNode(copy, nullptr);
    if (!root)
        ag_delete(&copy);
    return root;
}

// Returns 0 when the node has four children, whether new or from an earlier call, and -1
// otherwise. A failed split leaves the node a leaf.
int ag_sp2_spl(ag_sp2_tree* node)
{
    if (!node)
        return -1;
    if (node->child[0])
        return 0;
    const double um = (node->umin + node->umax) / 2, vm = (node->vmin + node->vmax) / 2;
    // The copies keep the high parts and the splits receive the low ones.
    ag_surface* part[4] = {};
    bool made = true;
    for (ag_surface*& p : part)
        made = made && (p = ag_srf_copy(node->patch, nullptr)) != nullptr;
    if (made) {
        // After the two u cuts, parts 0 and 2 both hold the lower half and parts 1 and 3 the
        // upper. The v cuts then overwrite 0 and 1 with the low v halves. On [0, 1] x [0, 1],
        // child 1 covers [0.5, 1] x [0, 0.5] and child 2 covers [0, 0.5] x [0.5, 1].
        ag_Bezs_spl_u(part[1], part[0], um);
        ag_Bezs_spl_u(part[3], part[2], um);
        ag_Bezs_spl_v(part[2], part[0], vm);
        ag_Bezs_spl_v(part[3], part[1], vm);
        for (int k = 0; k < 4 && made; ++k) {
            node->child[k] = makeNode(part[k], node);
            made = node->child[k] != nullptr;
            // The child owns the patch now; clearing the entry keeps the clean-up below from
            // freeing it a second time.
            if (made)
                part[k] = nullptr;
        }
    }
    if (made)
        return 0;
    for (int k = 0; k < 4; ++k) {
        ag_delete(&part[k]);
        if (node->child[k])
            freeTree(node->child[k]);
        node->child[k] = nullptr;
    }
    return -1;
}

void ag_db_sp2_tr(ag_sp2_tree** node)
{
    // Only the root's refs is tested; freeTree does not look at those further down, so whoever
    // keeps a lower node must hold the root.
    if (!node || !*node || (*node)->refs > 0 || (*node)->parent)
        return;
    freeTree(*node);
    *node = nullptr;
}

// On 1, a and b are the foot's coordinates along the slab's two axes from its origin, not the
// surface's u and v. On 0 they are left untouched.
int ag_q_pt_on_sp2(const ag_sp2_tree* node, const double* P, double eps, double* a, double* b)
{
    const ag_cake& cake = node->cake;
    double foot[3];
    if (!ag_q_pt_on_cake(&cake, P, foot, eps, nullptr))
        return 0;
    double r1[3], r2[3], d[3];
    ag_cake_reciprocals(cake.axis1, cake.axis2, cake.normal, r1, r2);
    for (int k = 0; k < 3; ++k)
        d[k] = foot[k] - cake.origin[k];
    // Clamping keeps the result within the slab's extent: with extent1 equal to 2, a computed
    // 2.0000001 comes back as 2.
    if (a)
        *a = std::clamp(r1[0] * d[0] + r1[1] * d[1] + r1[2] * d[2], 0.0, cake.extent1);
    if (b)
        *b = std::clamp(r2[0] * d[0] + r2[1] * d[1] + r2[2] * d[2], 0.0, cake.extent2);
    return 1;
}
