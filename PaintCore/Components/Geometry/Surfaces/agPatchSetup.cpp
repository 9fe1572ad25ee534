/*
 * Turns one leaf of a surface's span tree into a Bezier patch held by a new record, and uses that
 * patch once to tighten the leaf's box. The return value tells only whether the box changed, so
 * failure has to be read from *err.
 */
#include "agPatchSetup.h"

#include "agBox.h"
#include "agPatchRecord.h"
#include "agSpline.h"
#include "agSurfaceConversions.h"
#include "agSurfaceRecords.h"
#include "agSurfaceSetters.h"
#include "agSurfaceSpanTree.h"

int ag_pdat_s_init(spa_tree* node, ag_surface* srf, ag_biply** biply, int* err)
{
    int local = 0;
    if (!err)
        err = &local;
    *err = 0;
    if (biply)
        *biply = nullptr;
    if (!node || !node->range || !node->range->start || !srf || !biply) {
        *err = 1;
        return 0;
    }
    *biply = ag_bld_biply();
    if (!*biply) {
        *err = 1;
        return 0;
    }
    // The conversion below works on the surface's current node, so the leaf's start is set first.
    srf->node = node->range->start;
    int error = 0;
    ag_surface* patch = ag_srf_sp_to_Bez(srf, nullptr, &error);
    if (!patch) {
        // A leaf always stands for a non-empty span: no patch is a failure.
        *err = error != 0 ? error : 1;
        return 0;
    }
    patch->stype = AG_BEZIER;
    (*biply)->Bez = patch;
    // The refine flag is cleared only after a valid box has been copied, so a later set-up tries
    // again if this one had none.
    if (!node->range->refine || !node->box)
        return 0;
    ag_set_box_srf(patch);
    if (!ag_q_box_valid(patch->box))
        return 0;
    ag_box_copy(patch->box, node->box, node->dim);
    node->range->refine = 0;
    return 1;
}
