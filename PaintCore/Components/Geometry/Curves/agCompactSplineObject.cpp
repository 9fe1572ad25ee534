/*
 * Fills the class table's slots for an object that wraps one compact spline. Nearly all slots
 * reach the spline through compactOf, whose null result stands for an empty object, and then
 * forward to its methods. Streaming goes through a temporary full spline in both directions. The
 * record owns its compact spline and its box, and the box memory is refilled from the spline's own
 * cache at each request.
 */
#include "agCompactSplineObject.h"

#include "agBox.h"
#include "agCompactSpline.h"
#include "agDispatch.h"
#include "agMemory.h"
#include "agSpline.h"
#include "agStream.h"

#include <cstdio>

static_assert(sizeof(ag_compact_spline) == 24, "the compact spline record of the class table");

namespace {

using qoAG::agCompactSpline;

ag_compact_spline* asCompact(ag_ob* ob)
{
    return static_cast<ag_compact_spline*>(ob);
}

// The id is checked before the cast, so an object of another class is treated like an empty one.
agCompactSpline* compactOf(ag_ob* ob)
{
    return ob->id == AG_COMPACT_SPLINE_ID ? asCompact(ob)->compact : nullptr;
}

int noFault(ag_ob*)
{
    return 0;
}

int noFaultPrint(ag_ob*, int)
{
    return 0;
}

int compare(ag_ob*, ag_ob*)
{
    return -5;
}

// The compact spline is duplicated into storage of its own. The box is not carried over, and an
// empty source leaves the result as ag_create made it.
ag_ob* copy(ag_ob* ob)
{
    ag_ob* result = ag_create(AG_COMPACT_SPLINE_ID);
    if (result && compactOf(ob))
        asCompact(result)->compact = new agCompactSpline(*compactOf(ob));
    return result;
}

int deleteCompact(ag_ob** ob)
{
    ag_compact_spline* c = asCompact(*ob);
    // The box goes first because its dimension is read from the compact spline, which is deleted
    // next.
    if (c->box)
        ag_db_mmbox(&c->box, c->compact ? c->compact->dim : 0);
    delete c->compact;
    c->compact = nullptr;
    void* memory = c;
    ag_dal_mem(&memory, sizeof(ag_compact_spline));
    *ob = nullptr;
    return 0;
}

int print(ag_ob* ob, int)
{
    if (const agCompactSpline* cs = compactOf(ob))
        cs->print(stdout);
    return 0;
}

// The flag, then the full spline.  A failing write of either, or a spline that
// cannot be made, fails the whole.
int write(ag_ob* ob, void* stream)
{
    const agCompactSpline* cs = compactOf(ob);
    const int flag = cs ? 1 : 0;
    if (ag_fwrite_ints(&flag, 1, stream) != 1)
        return -1;
    if (!cs)
        return 0;
    ag_spline* full = cs->toAG();
    if (!full)
        return -1;
    const int result = ag_write(full, stream);
    // The temporary is deleted before the result is looked at, so it is released whether or not
    // the write succeeded.
    ag_delete(&full);
    return result == 0 ? 0 : -1;
}

// The nested object must be a spline that converts: anything else is refused
// (and deleted) rather than taken for one.
int read(void* stream, ag_ob* ob)
{
    ag_compact_spline* c = asCompact(ob);
    int flag = 0;
    if (ag_fread_ints(&flag, 1, stream) != 1)
        return -1;
    if (flag == 0)
        return 0;
    ag_ob* nested = ag_read(stream);
    if (!nested)
        return -1;
    agCompactSpline* cs = nested->id == AG_SPLINE_ID ? new agCompactSpline(static_cast<ag_spline*>(nested)) : nullptr;
    // The conversion copied the values, so the nested object can go at once, whichever class it
    // was.
    ag_delete(&nested);
    // Missing storage means that fromAG refused the spline, for example for a degree below 1.
    if (!cs || !cs->storage) {
        delete cs;
        return -1;
    }
    // The old contents are replaced only now, so a failed read leaves them in place.
    delete c->compact;
    c->compact = cs;
    return 0;
}

int size(ag_ob* ob)
{
    const agCompactSpline* cs = compactOf(ob);
    if (!cs)
        return int(sizeof(ag_compact_spline));
    const int n = cs->spanCount, m = cs->degree;
    // For 2 spans of degree 3 with 3 values per point this gives 120 + 64 + 120 = 304 bytes plus
    // the box.
    return 120 + ag_box_size(asCompact(ob)->box, cs->dim) + 8 * (n + 2 * m) + 8 * (n + m) * cs->dimh;
}

ag_mmbox* box(ag_ob* ob, int)
{
    const agCompactSpline* cs = compactOf(ob);
    if (!cs)
        return nullptr;
    ag_compact_spline* c = asCompact(ob);
    if (!c->box && !(c->box = ag_bld_mmbox(cs->dim)))
        return nullptr;
    cs->getBoundingBox(c->box->min, c->box->max);
    return c->box;
}

// Only the spline's cached box is invalidated; the record keeps its box memory, and the next box
// request refills it.
int boxdel(ag_ob* ob, int)
{
    if (agCompactSpline* cs = compactOf(ob))
        cs->modified();
    return 0;
}

// Either output may be null, and is then skipped.
int boxGet(ag_ob* ob, double* min, double* max)
{
    const ag_mmbox* b = ag_box(ob);
    if (!b)
        return -1;
    const int dim = ag_dim(ob);
    for (int i = 0; i < dim; ++i) {
        if (min)
            min[i] = b->min[i];
        if (max)
            max[i] = b->max[i];
    }
    return 0;
}

int dimension(ag_ob* ob)
{
    const agCompactSpline* cs = compactOf(ob);
    return cs ? cs->dim : 0;
}

int domain(ag_ob* ob, double* range)
{
    range[0] = range[1] = 0.0;
    if (const agCompactSpline* cs = compactOf(ob))
        cs->getDomain(range[0], range[1]);
    return 0;
}

// An empty object has nothing to evaluate: a failure, with the outputs left.
int eval(ag_ob* ob, int side, int nder, double** P, double t)
{
    const agCompactSpline* cs = compactOf(ob);
    if (!cs)
        return -1;
    // Side 0 counts as from above, so on an interior knot it selects the span that begins there.
    cs->eval_n(t, side >= 0, P, nder);
    return 0;
}

ag_class_record makeRecord()
{
    // Slots not assigned below keep what the abstract record supplies.
    ag_class_record r =
        ag_abstract_record(AG_POB1_ID, "AG_COMPACT_SPLINE", int(sizeof(ag_compact_spline)), nullptr);
    r.check = noFault;
    r.check_print = noFaultPrint;
    r.compare = compare;
    r.copy = copy;
    r.del = deleteCompact;
    r.print = print;
    r.read = read;
    r.write = write;
    r.size_of = size;
    r.box = box;
    r.boxdel = boxdel;
    r.box_get = boxGet;
    r.dim = dimension;
    r.domain = domain;
    r.eval = eval;
    return r;
}

} // namespace

void ag__register_COMPACT_SPLINE_ID(ag_class_record** table)
{
    // Static, so that the address handed to the table outlives this call.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_COMPACT_SPLINE_ID, AG_POB1_ID, &record);
}
