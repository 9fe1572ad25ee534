/*
 * Makes the forms of one patch from one another on request and cuts its parameter rectangle into a
 * quadtree of slab-bounded nodes. A record is filled through one of its slots; the getters then
 * derive the others, going from power form through the homogeneous one to the plain one, or back,
 * and keep each result in its slot. The tree's root takes its slab from the plain form, and a
 * split recomputes sub-patches from the whole surface, since nodes store ranges and slabs but no
 * patch. Counts and parent links decide when a node may be freed.
 */
#include "agPatchRecord.h"

#include "agBezStore.h"
#include "agCake.h"
#include "agMemory.h"
#include "agSurfaceConversions.h"
#include "agSurfaceKnots.h"
#include "agSurfaceRecords.h"

#include <algorithm>
#include <new>
#include <utility>

namespace {

// A rational form in one direction is enough to make the plain and homogeneous patches differ, so
// that they need separate objects.
bool rational(const ag_surface* srf)
{
    return srf->ratu != 0 || srf->ratv != 0;
}

// Converts a duplicate because the source stays in its own slot of the record and must keep its
// form.
ag_surface* convertedCopy(ag_surface* from, void (*convert)(ag_surface*))
{
    ag_surface* copy = ag_srf_copy(from, nullptr);
    if (copy)
        convert(copy);
    return copy;
}

ag_patch_tr* newNode(ag_patch_tr* parent, double umin, double umax, double vmin, double vmax)
{
    // The slab is made first, so a refusal of either allocation leaves at most the slab to give
    // back and no half-built node.
    ag_cake* cake = ag_bld_cake();
    if (!cake)
        return nullptr;
    void* memory = ag_al_mem(sizeof(ag_patch_tr));
    if (!memory) {
        ag_db_cake(&cake);
        return nullptr;
    }
    return new (memory) ag_patch_tr{umin, umax, vmin, vmax, 0, parent, {nullptr, nullptr, nullptr, nullptr}, cake};
}

} // namespace

ag_biply* ag_bld_biply()
{
    void* memory = ag_al_mem(sizeof(ag_biply));
    return memory ? new (memory) ag_biply{nullptr, nullptr, nullptr, nullptr, 1} : nullptr;
}

void ag_db_biply(ag_biply** handle)
{
    if (!handle || !*handle)
        return;
    ag_biply* biply = *handle;
    // A polynomial patch sits in both slots as one object; clearing one slot keeps it from being
    // given back twice.
    if (biply->Bez == biply->Bezh)
        biply->Bezh = nullptr;
    ag_ret_bi_Bez(&biply->Bez);
    ag_ret_bi_Bez(&biply->Bezh);
    ag_ret_bi_Bez(&biply->pow);
    if (biply->tree) {
        // Only the record's own references are dropped. With hold 1 and count 3 the count becomes
        // 2, the release below does nothing, and the tree lives on for its other holders.
        biply->tree->count = std::max(biply->tree->count - biply->hold, 0);
        ag_db_sp2_tr(&biply->tree);
    }
    void* memory = biply;
    ag_dal_mem(&memory, sizeof(ag_biply));
    *handle = nullptr;
}

ag_surface* ag_Bez_biply(ag_biply* biply)
{
    if (!biply)
        return nullptr;
    if (biply->Bez)
        return biply->Bez;
    if (!biply->Bezh && biply->pow) {
        ag_surface* copy = ag_srf_copy(biply->pow, nullptr);
        // Here a nonzero result means failure, whereas ag_srf_Bez_to_pow in ag_pow_biply reports
        // failure with zero. A failed copy is given back and the slot stays null, so a later call
        // tries again.
        if (copy && ag_srf_pow_to_Bez(copy) != 0)
            ag_ret_bi_Bez(&copy);
        biply->Bezh = copy;
    }
    if (!biply->Bezh)
        return nullptr;
    biply->Bez = rational(biply->Bezh) ? convertedCopy(biply->Bezh, ag_srf_to_real) : biply->Bezh;
    return biply->Bez;
}

ag_surface* ag_Bezh_biply(ag_biply* biply)
{
    if (!biply)
        return nullptr;
    if (!biply->Bezh && biply->Bez)
        biply->Bezh = rational(biply->Bez) ? convertedCopy(biply->Bez, ag_srf_to_hom) : biply->Bez;
    return biply->Bezh;
}

ag_surface* ag_pow_biply(ag_biply* biply)
{
    if (!biply)
        return nullptr;
    if (biply->pow)
        return biply->pow;
    // The power form is derived from the homogeneous patch, so that one is made first if only the
    // plain patch is present.
    if (!biply->Bezh)
        ag_Bezh_biply(biply);
    if (!biply->Bezh)
        return nullptr;
    ag_surface* copy = ag_srf_copy(biply->Bezh, nullptr);
    if (copy && !ag_srf_Bez_to_pow(copy))
        ag_ret_bi_Bez(&copy);
    biply->pow = copy;
    return biply->pow;
}

ag_patch_tr* ag_sub_pat_init(ag_surface* bez)
{
    if (!bez || !bez->node0 || !bez->noden)
        return newNode(nullptr, 0.0, 1.0, 0.0, 1.0);
    ag_patch_tr* node = newNode(nullptr, *bez->node0->u, *bez->noden->u, *bez->node0->v, *bez->noden->v);
    if (node)
        ag_cake_Bez(bez, node->cake);
    return node;
}

ag_patch_tr* ag_tree_biply(ag_biply* biply, int*)
{
    if (!biply)
        return nullptr;
    if (biply->tree) {
        ag_patch_tr* root = biply->tree;
        // With no hold the record lets go of the root, so freeing the record later cannot touch a
        // tree that now belongs to the caller.
        if (biply->hold == 0)
            biply->tree = nullptr;
        return root;
    }
    ag_patch_tr* root = ag_sub_pat_init(ag_Bez_biply(biply));
    if (root && biply->hold != 0) {
        // The count is set to the record's hold, so a caller's ag_db_sp2_tr on the cached root
        // does nothing until ag_db_biply has taken the hold off.
        root->count = biply->hold;
        biply->tree = root;
    }
    return root;
}

// srf must be the patch over the whole tree's rectangle or at least over the node's, as it is
// trimmed to the node here. A node whose first child exists counts as split.
void ag_sp2_spl(ag_patch_tr* node, ag_surface* srf)
{
    if (!node || !srf || !srf->node0 || !srf->noden || node->child[0])
        return;
    const double um = 0.5 * (node->umin + node->umax), vm = 0.5 * (node->vmin + node->vmax);
    const double u[3] = {node->umin, um, node->umax}, v[3] = {node->vmin, vm, node->vmax};
    static const int quadrant[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};  // (u half, v half) of each child
    for (int k = 0; k < 4; ++k) {
        node->child[k] = newNode(node, u[quadrant[k][0]], u[quadrant[k][0] + 1], v[quadrant[k][1]],
                                 v[quadrant[k][1] + 1]);
        if (!node->child[k])
            return;
    }

    // The patch cut to the node's rectangle, in homogeneous form, then into
    // its quadrants (a split keeps the part above in its first patch).
    ag_surface* part[4] = {ag_srf_copy(srf, nullptr), nullptr, nullptr, nullptr};
    // The other three parts are receivers with srf's degrees and rational flags; their contents
    // come from the splits.
    for (int k = 1; k < 4; ++k)
        part[k] = part[0] ? ag_get_bi_Bez(srf->mu, srf->mv, srf->ratu, srf->ratv, srf->dim) : nullptr;
    if (part[0] && part[1] && part[2] && part[3]) {
        ag_surface *A = part[0], *B = part[1], *C = part[2], *D = part[3];
        ag_srf_to_hom(A);
        if (*srf->node0->u < node->umin)
            ag_Bezs_spl_u(A, B, node->umin);
        // A cut at the upper bound leaves the wanted piece in B, hence the swap. For srf on [0, 1]
        // and a node on [0.25, 0.5], the cut at 0.25 leaves A on [0.25, 1], the cut at 0.5 puts
        // [0.25, 0.5] into B, and the swap makes that A again.
        if (*srf->noden->u > node->umax) {
            ag_Bezs_spl_u(A, B, node->umax);
            std::swap(A, B);
        }
        if (*srf->node0->v < node->vmin)
            ag_Bezs_spl_v(A, B, node->vmin);
        if (*srf->noden->v > node->vmax) {
            ag_Bezs_spl_v(A, B, node->vmax);
            std::swap(A, B);
        }
        ag_Bezs_spl_u(A, B, um);  // A upper u, B lower u
        ag_Bezs_spl_v(B, C, vm);  // B [umin, um] x [vm, vmax], C [umin, um] x [vmin, vm]
        ag_Bezs_spl_v(A, D, vm);  // A [um, umax] x [vm, vmax], D [um, umax] x [vmin, vm]
        // Listed in the order of the quadrant table, so that each slab lands in the child with the
        // same rectangle.
        ag_surface* quadrants[4] = {C, D, A, B};
        for (int k = 0; k < 4; ++k) {
            // The cuts ran on homogeneous values, so a rational piece goes back to plain points
            // before its slab is computed.
            if (rational(srf))
                ag_srf_to_real(quadrants[k]);
            ag_cake_Bez(quadrants[k], node->child[k]->cake);
        }
    }
    // Goes through part rather than A to D, as the swaps only exchanged the local pointers.
    for (ag_surface*& p : part)
        if (p)
            ag_ret_bi_Bez(&p);
}

void ag_db_sp2_tr(ag_patch_tr** handle)
{
    if (!handle || !*handle || (*handle)->count != 0 || (*handle)->parent)
        return;
    ag_patch_tr* node = *handle;
    for (ag_patch_tr*& child : node->child) {
        if (!child)
            continue;
        // Without a parent the child passes the test above and can be freed in turn. One with a
        // nonzero count stays behind as an orphan root, to be released by its holder.
        child->parent = nullptr;
        ag_patch_tr* c = child;
        ag_db_sp2_tr(&c);
    }
    ag_db_cake(&node->cake);
    void* memory = node;
    ag_dal_mem(&memory, sizeof(ag_patch_tr));
    *handle = nullptr;
}
