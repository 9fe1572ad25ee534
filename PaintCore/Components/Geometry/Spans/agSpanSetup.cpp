#include "agSpanSetup.h"

#include "agBox.h"
#include "agDispatch.h"
#include "agSpanForm.h"
#include "agSpanRecord.h"
#include "agSpanTree.h"
#include "agSpline.h"

int ag_pdat_c_init(ag_scv_tree* node, ag_ply** out, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (out)
        *out = nullptr;
    ag_scv_set* set = node ? node->set : nullptr;
    // Only a leaf: the span at its start is not the whole of a longer set, and
    // its box must not shrink to that span's.
    if (!set || !set->bs || !set->node || set->n != 1 || !out) {
        *err = 1;
        return 0;
    }
    ag_spline* bs = set->bs;
    if (!(*out = ag_bld_ply(bs->dim))) {
        *err = 1;
        return 0;
    }
    bs->node = set->node;
    ag_spline* Bez = ag_bs_sp_to_Bez(bs, nullptr);
    if (!Bez) {
        *err = 1;
        return 0;
    }
    // The plain slot holds Cartesian points; the record makes the homogeneous
    // form from it when asked.
    if (Bez->rat < 0)
        ag_bs_to_real(Bez);
    Bez->ctype = AG_BEZIER;
    (*out)->Bez = Bez;
    if (!set->refine || !node->box)
        return 0;
    const ag_mmbox* box = ag_box(Bez);
    if (!ag_q_box_valid(box))
        return 0;
    ag_box_copy(box, node->box, bs->dim);
    set->refine = 0;
    return 1;
}
