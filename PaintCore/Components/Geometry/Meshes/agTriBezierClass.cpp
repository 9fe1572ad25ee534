/*
 * Supplies the functions that the object dispatcher calls for a triangular patch and gathers them
 * in one class record. The control net is a single flat array of doubles whose length is derived
 * from degree, dim and rat wherever it is needed, so these fields must be set before P is
 * allocated and must not change until it is freed. The bounding box lives in the patch's own min
 * and max, is computed on the first query and is marked as not computed by an inverted first
 * coordinate. Evaluation and iso-parameter curves are passed on to the functions of agTriBezier.h.
 */
#include "agTriBezierClass.h"

#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agMemory.h"
#include "agMeshRecords.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agSpline.h"
#include "agStream.h"
#include "agTriBezier.h"
#include "agTriangleDomain.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <new>

namespace {

// The text at index n belongs to the code n that check returns; entry 0 carries the count of
// codes, so adding a message means raising that number too.
const char* const kCheck[] = {
    "0: 1 (number of valid AG_TRIBEZIER ag_check() messages)",
    "1: The AG_TRIBEZIER class record has been corrupted.",
};
const char* const kCompare[] = {
    "0: 5 (number of valid AG_TRIBEZIER ag_compare() messages)",
    "1: Different ->degree values",
    "2: Different ->dim values",
    "3: Different ->rat values",
    "4: Different ->type values",
    "5: Different control point values",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_tribezier));

ag_tribezier* asPatch(ag_ob* ob)
{
    return static_cast<ag_tribezier*>(ob);
}

// Doubles per control point: a rational patch of dim 3 stores 4, the weight last.
int pointSize(const ag_tribezier* t)
{
    return int(t->dim) + int(t->rat);
}

// The rows hold 1, 2, ..., degree + 1 points, so degree 3 gives 4 * 5 / 2 = 10.
int pointCount(const ag_tribezier* t)
{
    return (int(t->degree) + 1) * (int(t->degree) + 2) / 2;
}

// Length of the whole net in doubles: degree 3, dim 3 and rational give 10 * 4 = 40. Allocation,
// release and stream transfer all rely on this one figure.
int values(const ag_tribezier* t)
{
    return pointCount(t) * pointSize(t);
}

// Only the first coordinate is inverted, because that is the one boxGet tests; computeBox
// overwrites the other coordinates it uses.
void unset(ag_tribezier* t)
{
    t->min[0] = 1.0;
    t->max[0] = -1.0;
}

// The class record is all that is tested; the net is not looked at.
int check(ag_ob* ob)
{
    return ag_check_class_rec(ob->id, AG_POB2_ID, "AG_TRIBEZIER", kSize) != 0 ? 1 : 0;
}

// Gives 0 when nothing was found, and 100 once the message has been printed.
int checkPrint(ag_ob* ob, int indent)
{
    if (check(ob) == 0)
        return 0;
    ag_print_message(ob, 1, indent);
    return 100;
}

// The returned code is the index into kCompare. Degree, dim and rat have to be compared before the
// points, since only then do both nets have the same length and point size.
int compare(ag_ob* a, ag_ob* b)
{
    const ag_tribezier* ta = asPatch(a);
    const ag_tribezier* tb = asPatch(b);
    if (ta->degree != tb->degree)
        return 1;
    if (ta->dim != tb->dim)
        return 2;
    if (ta->rat != tb->rat)
        return 3;
    if (ta->type != tb->type)
        return 4;
    // Two patches without a net count as equal here; a net on one side only is a difference in
    // points.
    if (!ta->P || !tb->P)
        return ta->P == tb->P ? 0 : 5;
    // The stored homogeneous coordinates are compared, weight included, not the points they stand
    // for.
    const int ps = pointSize(ta);
    for (int k = 0; k < pointCount(ta); ++k)
        if (!ag_q_V_equal(ta->P + k * ps, tb->P + k * ps, ps))
            return 5;
    return 0;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_tribezier));
    if (!memory)
        return nullptr;
    // The memory arrives raw, so the record is constructed in place before any field is used.
    ag_tribezier* t = new (memory) ag_tribezier();
    t->id = AG_TRIBEZIER_ID;
    unset(t);
    return t;
}

// The net has to go first, because its length is computed from fields of the record that is freed
// next.
int deletePatch(ag_ob** ob)
{
    ag_tribezier* t = asPatch(*ob);
    if (t->P)
        ag_dal_dbl(&t->P, values(t));
    void* memory = t;
    ag_dal_mem(&memory, sizeof(ag_tribezier));
    *ob = nullptr;
    return 0;
}

ag_ob* copy(ag_ob* ob)
{
    const ag_tribezier* source = asPatch(ob);
    ag_ob* result = create(AG_TRIBEZIER_ID);
    if (!result)
        return nullptr;
    ag_tribezier* t = asPatch(result);
    t->degree = source->degree;
    t->dim = source->dim;
    t->rat = source->rat;
    t->type = source->type;
    // The box is carried over as it stands, so a computed box need not be computed again and an
    // unset one stays unset.
    std::copy(source->min, source->min + 3, t->min);
    std::copy(source->max, source->max + 3, t->max);
    if (source->P && values(source) > 0) {
        t->P = ag_al_dbl(values(source));
        // P is still null here, so deletePatch releases the record alone.
        if (!t->P) {
            t->degree = t->dim = 0;
            deletePatch(&result);
            return nullptr;
        }
        std::copy(source->P, source->P + values(source), t->P);
    }
    return t;
}

// One row of the net to a line; each number goes out as a piece of its own, so
// that no row is cut however long it is.
int print(ag_ob* ob, int level)
{
    if (level == 0)
        return 0;
    const ag_tribezier* t = asPatch(ob);
    AGI_printf("triangle pointer: %p\n", static_cast<const void*>(t));
    AGI_printf("->dim             %d\n", int(t->dim));
    AGI_printf("->type            %d\n", int(t->type));
    AGI_printf("->degree          %d\n", int(t->degree));
    AGI_printf("->rat             %d%s", int(t->rat), t->rat ? "  (homogeneous rational)\n" : "  (not rational)\n");
    AGI_printf("->P              %p\n", static_cast<const void*>(t->P));
    if (level == 1 || !t->P)
        return 0;
    const int ps = pointSize(t);
    const double* point = t->P;
    // The net is stored row by row and the pointer simply runs on across the rows: P[r, c] is
    // point r * (r + 1) / 2 + c, so P[2, 1] is point 4.
    for (int r = 0; r <= int(t->degree); ++r) {
        for (int c = 0; c <= r; ++c, point += ps) {
            ag_prstr("[");
            for (int i = 0; i < ps; ++i)
                AGI_printf(" %g", point[i]);
            ag_prstr(" ]");
        }
        ag_prstr("\n");
    }
    return 0;
}

// Takes the fields in the order in which write puts them. P is replaced without being released, so
// the patch must come in without a net, as create leaves it.
int read(void* stream, ag_ob* ob)
{
    ag_tribezier* t = asPatch(ob);
    int header[4];
    if (ag_fread_ints(header, 4, stream) != 4)
        return -1;
    // Each field keeps the low bits that it holds.
    t->dim = unsigned(header[0]) & 0xfu;
    t->degree = unsigned(header[1]) & 0xffu;
    t->rat = unsigned(header[2]) & 1u;
    t->type = unsigned(header[3]) & 0xffu;
    // There is at least one point for any degree, so this happens only when dim and rat are both
    // 0; the patch then stays without a net and the read succeeds.
    if (values(t) == 0)
        return 0;
    t->P = AGI_fread_double_array(values(t), stream);
    return t->P ? 0 : -1;
}

int write(ag_ob* ob, void* stream)
{
    const ag_tribezier* t = asPatch(ob);
    // Tested before anything goes out, so a patch refused here leaves the stream untouched.
    if (t->dim == 0 || t->degree == 0 || !t->P)
        return -1;
    const int header[4] = {int(t->dim), int(t->degree), int(t->rat), int(t->type)};
    return ag_fwrite_ints(header, 4, stream) == 4 && ag_fwrite_doubles(t->P, values(t), stream) == values(t) ? 0
                                                                                                            : -1;
}

ag_ob* none(ag_ob*) { return nullptr; }
ag_ob* noIndex(ag_ob*, int) { return nullptr; }
int zero(ag_ob*) { return 0; }

int size(ag_ob* ob)
{
    const ag_tribezier* t = asPatch(ob);
    return kSize + (t->P ? values(t) * int(sizeof(double)) : 0);
}

// The three edges, then display density lines of each family between them.
int display(ag_ob* ob)
{
    const ag_tribezier* t = asPatch(ob);
    // The first call of show creates this curve and the later ones overwrite it, so a single
    // ag_delete at the end is enough.
    ag_spline* curve = nullptr;
    int result = 0;
    // A curve that fails sets the result to -1, but the remaining ones are still drawn.
    auto show = [&](int direction, double x) {
        ag_spline* bs = ag_bs_tri(t, direction, &curve, x);
        if (!bs || ag_display(bs) != 0)
            result = -1;
    };
    // At x = 0 direction 2 is the edge v = 0, direction 1 the edge u = 0 and direction 0 the edge
    // u + v = 1.
    for (int direction : {2, 1, 0})
        show(direction, 0.0);
    const int k = ag_display_density_get();
    // A density of 3 gives x = 1/4, 1/2 and 3/4; x never reaches 1, where the line would shrink to
    // a corner.
    for (int j = 1; j <= k; ++j)
        for (int direction : {2, 1, 0})
            show(direction, double(j) / double(k + 1));
    ag_delete(&curve);
    return result;
}

// The box is kept as plain arrays in the patch, not as an ag_mmbox; box_get is the way to read it.
ag_mmbox* noBox(ag_ob*, int) { return nullptr; }

int boxdel(ag_ob* ob, int)
{
    unset(asPatch(ob));
    return 0;
}

// The box of the control points, each divided by its weight (a weight of 0
// counting as 1), kept until boxdel.
void computeBox(ag_tribezier* t)
{
    // At most three coordinates are boxed, the number that min and max hold.
    const int n = std::min(int(t->dim), 3);
    const int ps = pointSize(t);
    if (!t->P || n == 0)
        return;
    for (int k = 0; k < pointCount(t); ++k) {
        const double* point = t->P + k * ps;
        // The homogeneous point (2, 4, 6) with weight 2 enters the box as (1, 2, 3).
        const double weight = t->rat && point[t->dim] != 0.0 ? point[t->dim] : 1.0;
        for (int i = 0; i < n; ++i) {
            const double x = point[i] / weight;
            t->min[i] = k == 0 ? x : std::min(t->min[i], x);
            t->max[i] = k == 0 ? x : std::max(t->max[i], x);
        }
    }
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    ag_tribezier* t = asPatch(ob);
    // A box stored through boxSet with min[0] <= max[0] is returned as given, without consulting
    // the control points.
    if (t->min[0] > t->max[0])
        computeBox(t);
    const int n = std::min(int(t->dim), 3);
    if (min)
        std::copy(t->min, t->min + n, min);
    if (max)
        std::copy(t->max, t->max + n, max);
    return 0;
}

// A null argument leaves that side of the box as it was.
int boxSet(ag_ob* ob, const double* min, const double* max)
{
    ag_tribezier* t = asPatch(ob);
    const int n = std::min(int(t->dim), 3);
    if (min)
        std::copy(min, min + n, t->min);
    if (max)
        std::copy(max, max + n, t->max);
    return 0;
}

int dimension(ag_ob* ob)
{
    return int(asPatch(ob)->dim);
}

// Not supported: the patch stays as it was, and the caller learns so.
int noMirror(ag_ob*, const double*, const double*) { return -1; }
int noScale(ag_ob*, const double*, double) { return -1; }
int noTransform(ag_ob*, const double* const*) { return -1; }
int noTranslate(ag_ob*, const double*) { return -1; }
int noClosePoint(ag_ob*, const double*, double*) { return -1; }
int noPointOn(ag_ob*, const double*, double*, double) { return -1; }

// The square around the parameter triangle, as u and v minimum, then u and v maximum; location
// decides what lies in the triangle itself.
int domain(ag_ob*, double* range)
{
    range[0] = range[1] = 0.0;
    range[2] = range[3] = 1.0;
    return 0;
}

int location(ag_ob*, double u, double v)
{
    return AGI_triangle_location(u, v);
}

int evaluate(ag_ob* ob, int, int nd, double** out, double u, double v)
{
    return AGI_eval_tribezier(asPatch(ob), nd, out, u, v);
}

// The patch is one polynomial piece, hence one span each way; spanVector gives the matching two
// knots 0 and 1.
int spanCount(ag_ob*, int* nu, int* nv)
{
    if (nu)
        *nu = 1;
    if (nv)
        *nv = 1;
    return 0;
}

int spanVector(ag_ob*, double* U, double* V)
{
    for (double* T : {U, V})
        if (T) {
            T[0] = 0.0;
            T[1] = 1.0;
        }
    return 0;
}

// No curve is offered for reuse, so each successful call makes a new one that the caller owns.
ag_ob* isoCurve(ag_ob* ob, int direction, double x)
{
    return ag_bs_tri(asPatch(ob), direction, nullptr, x);
}

// Entries not assigned here keep what ag_abstract_record put there.
ag_class_record makeRecord()
{
    ag_class_record r = ag_abstract_record(AG_POB2_ID, "AG_TRIBEZIER", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deletePatch;
    r.print = print;
    r.read = read;
    r.write = write;
    r.next = none;
    r.prev = none;
    r.owner = none;
    r.index = noIndex;
    r.count = zero;
    r.size_of = size;
    r.display = display;
    r.box = noBox;
    r.boxdel = boxdel;
    r.box_get = boxGet;
    r.box_set = boxSet;
    r.dim = dimension;
    r.mirror = noMirror;
    r.scale = noScale;
    r.transform = noTransform;
    r.translate = noTranslate;
    r.close_point = noClosePoint;
    r.domain = domain;
    r.point_on = noPointOn;
    r.par_pos2 = location;
    r.eval2 = evaluate;
    r.span2_count = spanCount;
    r.span2_vector = spanVector;
    r.onetwo = isoCurve;
    return r;
}

} // namespace

void ag__register_TRIANGLE_ID(ag_class_record** table)
{
    // Static, so that the address handed to the table stays valid after this function returns.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_TRIBEZIER_ID, AG_POB2_ID, &record);
}
