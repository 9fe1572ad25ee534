/*
 * Builds, finds, copies and frees the record through which a spline is evaluated as an exact
 * curve. Related forms point at one count and one data pointer, while each owns its table of
 * routines. Building a form takes a share and ag_bs_db_prc gives it back, so a form that was built
 * must end there, attached or not.
 */
#include "agPrecisionForm.h"

#include "agDispatch.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agSpline.h"
#include "agSubStructure.h"

#include <new>

namespace {

void release(void* memory, std::size_t bytes)
{
    ag_dal_mem(&memory, bytes);
}

} // namespace

ag_prc_bs* ag_get_bs_prc(ag_spline* bs)
{
    return bs ? static_cast<ag_prc_bs*>(ag_sub_str_get(&bs->sub, AG_SUB_SPLINE_PRECISE)) : nullptr;
}

int ag_q_bs_prc(ag_spline* bs)
{
    return ag_get_bs_prc(bs) ? 1 : 0;
}

int ag_eval_bs_prc(int nd, ag_spline* bs, double** P, double t)
{
    ag_prc_bs* form = ag_get_bs_prc(bs);
    if (!form || !form->routines || !form->routines->evaluate)
        return 2;
    return form->routines->evaluate(nd, bs, P, t);
}

ag_prc_bs* ag_prc_bs_bld(ag_spline* bs, int ident, ag_prc_bs* origin, void* data, ag_prc_eval_fn evaluate,
                         ag_prc_delete_fn destroy, double value)
{
    if (!evaluate || (origin && !origin->shares))
        return nullptr;
    void* record = ag_al_mem(sizeof(ag_prc_bs));
    void* table = record ? ag_al_mem(sizeof(ag_prc_routines)) : nullptr;
    void* count = table && !origin ? ag_al_mem(sizeof(int)) : nullptr;
    if (!record || !table || (!origin && !count)) {
        release(count, sizeof(int));
        release(table, sizeof(ag_prc_routines));
        release(record, sizeof(ag_prc_bs));
        return nullptr;
    }
    auto* routines = new (table) ag_prc_routines{evaluate, nullptr, nullptr, nullptr, nullptr, nullptr, destroy};
    auto* form = new (record) ag_prc_bs{bs, value, ident, origin, data, routines, nullptr};
    if (origin) {
        form->shares = origin->shares;
    } else {
        form->origin = form;
        // Starts at 0 because the increment below serves both cases: the first form makes it 1, a
        // copy 2.
        form->shares = new (count) int(0);
    }
    ++*form->shares;
    return form;
}

int ag_bs_copy_prc(ag_spline* source, ag_spline* target, int flag)
{
    ag_prc_bs* from = ag_get_bs_prc(source);
    if (!from || !from->routines)
        return 1;
    // This comes before the target is tested, so a copy routine must deal with a null target or
    // the source itself.
    if (from->routines->copy)
        return from->routines->copy(source, target, flag);
    if (!target || target == source)
        return -1;
    // The builder fills in only evaluate and destroy, so the whole table is copied over afterwards
    // to bring the optional overrides along.
    ag_prc_bs* form = ag_prc_bs_bld(target, from->ident, from, from->data, from->routines->evaluate,
                                    from->routines->destroy, from->value);
    if (!form)
        return -1;
    *form->routines = *from->routines;
    if (ag_sub_str_add(&target->sub, form, AG_SUB_SPLINE_PRECISE, sizeof(ag_prc_bs), 2) != 1) {
        void* orphan = form;
        // Freeing it this way also returns the share just taken; the source still holds one, so
        // the data stays.
        ag_bs_db_prc(&orphan);
        return -1;
    }
    return 0;
}

int ag_bs_db_prc(void** p)
{
    if (!p || !*p)
        return 0;
    auto* form = static_cast<ag_prc_bs*>(*p);
    // With an origin and one copy, the first release takes the count from 2 to 1 and leaves the
    // data alone, and the second reaches 0. destroy receives the form, so it must run before the
    // table and record go.
    if (form->shares && --*form->shares == 0) {
        if (form->routines && form->routines->destroy)
            form->routines->destroy(form);
        release(form->shares, sizeof(int));
    }
    release(form->routines, sizeof(ag_prc_routines));
    form->~ag_prc_bs();
    ag_dal_mem(p, sizeof(ag_prc_bs));
    return 0;
}

int ag_bs_prc_lin(ag_spline* bs)
{
    if (!ag_q_bs_prc(bs))
        return 1;
    const int dim = bs->dim;
    if (dim < 1 || dim > AG_MAX_DIM)
        return -1;
    double X[AG_MAX_DIM];
    double* P[1] = {X};
    const int points = bs->degree + bs->span_count;
    ag_cnode* n = bs->node0;
    for (int i = 0; i < points && n; ++i, n = n->next) {
        if (!n->t || !n->Pw || ag_eval_bs_prc(0, bs, P, *n->t) != 0)
            return -1;
        // Rational points keep their weight; homogeneous ones carry it in the coordinates.
        const double w = bs->rat == -1 ? n->Pw[dim] : 1.0;
        // With weight 2 an exact coordinate of 3 is stored as 6.
        for (int k = 0; k < dim; ++k)
            n->Pw[k] = X[k] * w;
    }
    // Whatever was kept from the old points, box and span forms, no longer fits them.
    ag_boxdel(bs);
    return 0;
}
