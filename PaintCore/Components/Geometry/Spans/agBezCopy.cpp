/*
 * Copies a one-span spline either into a record from the span store or into a target the caller
 * supplies. It checks shapes and points first, then writes the fields, knots, points and box, and
 * copies the precision form last. A record taken here goes back to the store on failure, while a
 * supplied target stays the caller's.
 */
#include "agBezCopy.h"

#include "agBezStore.h"
#include "agBox.h"
#include "agCurveSetters.h"
#include "agPrecisionForm.h"
#include "agSpline.h"
#include "agSubStructure.h"

#include <algorithm>

namespace {

bool oneSpan(const ag_spline* bs)
{
    return bs->node0 && bs->noden && bs->node0->t && bs->noden->t;
}

} // namespace

ag_spline* ag_Bez_copy(ag_spline* bez, ag_spline* target)
{
    if (!bez || !oneSpan(bez))
        return nullptr;
    // Shapes are compared in doubles per point, the weight included: a rational target of
    // dimension 2 fits a polynomial source of dimension 3, as both hold three.
    const int size = AGI_bs_point_size(bez);
    const bool taken = !target;
    if (taken) {
        if (!(target = ag_Bez_get(bez->degree, bez->rat, bez->ctype, bez->dim)))
            return nullptr;
        if (!bez->box)
            ag_ret_box(&target->box, bez->dim);
    } else if (target->degree != bez->degree || target->dim + (target->rat != 0 ? 1 : 0) != size ||
               !oneSpan(target)) {
        return nullptr;
    }
    // Every point is there before anything is written.
    const ag_cnode* from = bez->node0;
    ag_cnode* to = target->node0;
    for (int i = 0; i <= bez->degree; ++i, from = from->next, to = to->next) {
        // oneSpan looks at the end nodes alone, so this walk finds a chain with fewer than degree
        // + 1 nodes or a node without its point.
        if (!from || !to || !from->Pw || !to->Pw) {
            if (taken)
                ag_Bez_ret(&target);
            return nullptr;
        }
    }
    target->ctype = bez->ctype;
    target->rat = bez->rat;
    target->dim = bez->dim;
    if (!taken)
        ag_sub_str_clr(&target->sub);
    target->form = ag_get_form_bs(bez);
    target->node = target->node0;
    *target->node0->t = *bez->node0->t;
    *target->noden->t = *bez->noden->t;
    from = bez->node0;
    to = target->node0;
    for (int i = 0; i <= bez->degree; ++i, from = from->next, to = to->next)
        std::copy(from->Pw, from->Pw + size, to->Pw);
    if (bez->box && target->box) {
        std::copy(bez->box->min, bez->box->min + bez->dim, target->box->min);
        std::copy(bez->box->max, bez->box->max + bez->dim, target->box->max);
    }
    // A span of an exactly known curve stays one: it keeps evaluating the curve.
    if (ag_bs_copy_prc(bez, target, 0) < 0) {
        if (taken)
            ag_Bez_ret(&target);
        return nullptr;
    }
    return target;
}
