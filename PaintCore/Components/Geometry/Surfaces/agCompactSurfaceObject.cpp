#include "agCompactSurfaceObject.h"

#include "agBox.h"
#include "agCompactSurface.h"
#include "agCompactSurfaceEval.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agMemory.h"
#include "agStream.h"
#include "agSurface.h"
#include "agSurfaceEval.h"

#include <algorithm>
#include <cstdio>

static_assert(sizeof(ag_compact_surface) == 24, "the compact surface record of the class table");

namespace {

using qoAG::agCompactSurface;

ag_compact_surface* asCompact(ag_ob* ob)
{
    return static_cast<ag_compact_surface*>(ob);
}

agCompactSurface* compactOf(ag_ob* ob)
{
    return ob->id == AG_COMPACT_SURFACE_ID ? asCompact(ob)->compact : nullptr;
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

ag_ob* copy(ag_ob* ob)
{
    ag_ob* result = ag_create(AG_COMPACT_SURFACE_ID);
    if (result && compactOf(ob))
        asCompact(result)->compact = new agCompactSurface(*compactOf(ob));
    return result;
}

int deleteCompact(ag_ob** ob)
{
    ag_compact_surface* c = asCompact(*ob);
    if (c->box)
        ag_db_mmbox(&c->box, c->compact ? c->compact->dim : 0);
    delete c->compact;
    c->compact = nullptr;
    void* memory = c;
    ag_dal_mem(&memory, sizeof(ag_compact_surface));
    *ob = nullptr;
    return 0;
}

int print(ag_ob* ob, int)
{
    if (const agCompactSurface* cs = compactOf(ob))
        cs->print(stdout);
    return 0;
}

// The flag, then the full surface.  A failing write of either, or a surface
// that cannot be made, fails the whole.
int write(ag_ob* ob, void* stream)
{
    const agCompactSurface* cs = compactOf(ob);
    const int flag = cs ? 1 : 0;
    if (ag_fwrite_ints(&flag, 1, stream) != 1)
        return -1;
    if (!cs)
        return 0;
    ag_surface* full = cs->toAG();
    if (!full)
        return -1;
    const int result = ag_write(full, stream);
    ag_delete(&full);
    return result == 0 ? 0 : -1;
}

// The nested object must be a surface of a shape the compact form holds:
// anything else is refused (and deleted) rather than taken for one.
int read(void* stream, ag_ob* ob)
{
    ag_compact_surface* c = asCompact(ob);
    int flag = 0;
    if (ag_fread_ints(&flag, 1, stream) != 1)
        return -1;
    if (flag == 0)
        return 0;
    ag_ob* nested = ag_read(stream);
    if (!nested)
        return -1;
    agCompactSurface* cs =
        nested->id == AG_SURFACE_ID ? new agCompactSurface(static_cast<ag_surface*>(nested)) : nullptr;
    ag_delete(&nested);
    if (!cs || cs->empty()) {
        delete cs;
        return -1;
    }
    delete c->compact;
    c->compact = cs;
    return 0;
}

int size(ag_ob* ob)
{
    const agCompactSurface* cs = compactOf(ob);
    if (!cs)
        return int(sizeof(ag_compact_surface));
    const long long knots = (cs->nu + 2 * cs->mu) + (cs->nv + 2 * cs->mv);
    const long long values = (long long)(cs->nu + cs->mu) * (cs->nv + cs->mv) * cs->dimh;
    const long long bytes = 216 + ag_box_size(asCompact(ob)->box, cs->dim) + 8 * (knots + values);
    return int(std::min<long long>(bytes, 0x7fffffff));
}

int display(ag_ob* ob)
{
    const agCompactSurface* cs = compactOf(ob);
    if (!cs)
        return 0;
    ag_surface* full = cs->toAG();
    if (!full)
        return -1;
    const int result = ag_display_srf(full);
    ag_delete(&full);
    return result;
}

ag_mmbox* box(ag_ob* ob, int)
{
    const agCompactSurface* cs = compactOf(ob);
    if (!cs)
        return nullptr;
    ag_compact_surface* c = asCompact(ob);
    if (!c->box && !(c->box = ag_bld_mmbox(cs->dim)))
        return nullptr;
    cs->getBoundingBox(c->box->min, c->box->max);
    return c->box;
}

int boxdel(ag_ob* ob, int)
{
    if (agCompactSurface* cs = compactOf(ob))
        cs->modified();
    return 0;
}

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
    const agCompactSurface* cs = compactOf(ob);
    return cs ? cs->dim : 0;
}

// Answers a query on a surface made from the object's compact surface; 0 for
// an empty object, -1 when the surface cannot be made.
template <typename Query>
int onSurface(ag_ob* ob, Query query)
{
    const agCompactSurface* cs = compactOf(ob);
    if (!cs)
        return 0;
    ag_surface* full = cs->toAG();
    if (!full)
        return -1;
    const int result = query(full);
    ag_delete(&full);
    return result;
}

int closePoint(ag_ob* ob, const double* P, double* uv)
{
    return onSurface(ob, [&](ag_surface* srf) { return ag_close_point(srf, P, uv); });
}

int pointOn(ag_ob* ob, const double* P, double* uv, double tol)
{
    return onSurface(ob, [&](ag_surface* srf) { return ag_point_on(srf, P, uv, tol); });
}

int domain(ag_ob* ob, double* range)
{
    range[0] = range[1] = range[2] = range[3] = 0.0;
    if (const agCompactSurface* cs = compactOf(ob)) {
        cs->getUDomain(range[0], range[2]);
        cs->getVDomain(range[1], range[3]);
    }
    return 0;
}

// The quadrant says from which side of a knot line each parameter is taken;
// another quadrant evaluates nothing.  An empty object, or an order the
// workspace does not hold, fails with the outputs left.
int eval(ag_ob* ob, int quadrant, int nd, double** out, double u, double v)
{
    const agCompactSurface* cs = compactOf(ob);
    if (!cs || nd > qoAG::agCompactSurfaceEval::kMaxOrder)
        return -1;
    switch (quadrant) {
    case AG_SIDE_RIGHT_UPPER: cs->eval_n(u, v, true, true, out, nd); break;
    case AG_SIDE_LEFT_UPPER: cs->eval_n(u, v, false, true, out, nd); break;
    case AG_SIDE_LEFT_LOWER: cs->eval_n(u, v, false, false, out, nd); break;
    case AG_SIDE_RIGHT_LOWER: cs->eval_n(u, v, true, false, out, nd); break;
    default: break;
    }
    return 0;
}

int noSpanVectors(ag_ob*, double*, double*)
{
    return 0;
}

ag_class_record makeRecord()
{
    ag_class_record r =
        ag_abstract_record(AG_POB2_ID, "AG_COMPACT_SURFACE", int(sizeof(ag_compact_surface)), nullptr);
    r.check = noFault;
    r.check_print = noFaultPrint;
    r.compare = compare;
    r.copy = copy;
    r.del = deleteCompact;
    r.print = print;
    r.read = read;
    r.write = write;
    r.size_of = size;
    r.display = display;
    r.box = box;
    r.boxdel = boxdel;
    r.box_get = boxGet;
    r.dim = dimension;
    r.close_point = closePoint;
    r.domain = domain;
    r.point_on = pointOn;
    r.eval2 = eval;
    r.span2_vector = noSpanVectors;
    return r;
}

} // namespace

void ag__register_COMPACT_SURFACE_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_COMPACT_SURFACE_ID, AG_POB2_ID, &record);
}
