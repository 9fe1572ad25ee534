/*
 * Implements two classes of the object table: a curve, which is a ring of splines, and a list of
 * curves. The generic entries reach the static functions through the two class records, and these
 * functions in turn call the generic entries on the splines or curves they hold. Both containers
 * own their elements and delete them. Since a ring has no null end, walks are bounded by the
 * stored count, while deletion first cuts the ring and then runs to null.
 */
#include "agCurve.h"

#include "agAllocate.h"
#include "agBox.h"
#include "agDispatch.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agCurveSetters.h"
#include "agSpline.h"

#include <algorithm>
#include <new>

static_assert(sizeof(ag_curve) == 40, "the curve record of the class table");
static_assert(sizeof(ag_crvs_list) == 24, "the curve-list record of the class table");

namespace {

ag_curve* asCurve(ag_ob* ob)
{
    return static_cast<ag_curve*>(ob);
}

ag_crvs_list* asList(ag_ob* ob)
{
    return static_cast<ag_crvs_list*>(ob);
}

ag_ob* none(ag_ob*)
{
    return nullptr;
}

ag_ob* createCurve(int)
{
    // The memory comes from ag_al_mem and is returned through ag_dal_mem with the same size, so
    // the object is built by placement new and must not be released with delete.
    void* memory = ag_al_mem(sizeof(ag_curve));
    if (!memory)
        return nullptr;
    ag_curve* crv = new (memory) ag_curve();
    crv->id = AG_CURVE_ID;
    crv->form = -2;
    return crv;
}

int deleteCurve(ag_ob** ob)
{
    ag_curve* crv = asCurve(*ob);
    ag_db_mmbox(&crv->box, crv->dim);
    int result = 0;
    ag_spline* bs = crv->bs0;
    if (bs && bs->prev)
        bs->prev->next = nullptr;  // cut the ring before the first
    while (bs) {
        // The successor has to be read before the links are overwritten and the spline is deleted.
        ag_spline* after = bs->next;
        // Linking the spline to itself detaches it, so that its deletion does not meet neighbours
        // that are already gone.
        bs->next = bs->prev = bs;
        ag_delete(&bs);
        // A pointer that is still set after ag_delete counts as a failure. The loop goes on, so
        // the remaining splines are still deleted.
        if (bs)
            result = -1;
        bs = after;
    }
    crv->id = 0;
    void* memory = crv;
    ag_dal_mem(&memory, sizeof(ag_curve));
    *ob = nullptr;
    return result;
}

// The steps follow the ring without reducing i, so the index wraps: in a ring of 3, index 4 gives
// the second spline and -1 the last.
ag_ob* curveIndex(ag_ob* ob, int i)
{
    ag_spline* bs = asCurve(ob)->bs0;
    for (; bs && i > 0; --i)
        bs = bs->next;
    for (; bs && i < 0; ++i)
        bs = bs->prev;
    return bs;
}

int curveCount(ag_ob* ob)
{
    return asCurve(ob)->nbs;
}

// Calls visit(spline) for the nbs splines of the ring from bs0, stopping where
// the ring is broken.
template <typename Visit>
void forEachSpline(const ag_curve* crv, Visit visit)
{
    ag_spline* bs = crv->bs0;
    for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next)
        visit(bs);
}

int curveSize(ag_ob* ob)
{
    const ag_curve* crv = asCurve(ob);
    int bytes = int(sizeof(ag_curve));
    forEachSpline(crv, [&](ag_spline* bs) { bytes += ag_size(bs); });
    return bytes + ag_box_size(crv->box, crv->dim);
}

int curveDisplay(ag_ob* ob)
{
    int result = 0;
    // A failing spline does not stop the others from being displayed; it only turns the result to
    // -1.
    forEachSpline(asCurve(ob), [&](ag_spline* bs) {
        if (ag_display(bs) < 0)
            result = -1;
    });
    return result;
}

int curveDim(ag_ob* ob)
{
    return asCurve(ob)->dim;
}

int curveDomain(ag_ob* ob, double* range)
{
    return ag_domain_crv(asCurve(ob), range);
}

int curveParamTest(ag_ob* ob, double t)
{
    return ag_param_test_crv(asCurve(ob), t);
}

int curveSpanCount(ag_ob* ob)
{
    return ag_span_count_crv(asCurve(ob));
}

int curveSpanVector(ag_ob* ob, double* T)
{
    return ag_span_vector_crv(asCurve(ob), T);
}

ag_class_record makeCurveRecord()
{
    ag_class_record r = ag_abstract_record(AG_POB1_ID, "AG_CURVE", int(sizeof(ag_curve)), nullptr);
    r.create = createCurve;
    r.del = deleteCurve;
    r.next = none;
    r.prev = none;
    r.owner = none;
    r.index = curveIndex;
    r.count = curveCount;
    r.size_of = curveSize;
    r.display = curveDisplay;
    r.dim = curveDim;
    r.domain = curveDomain;
    r.domain_dim = 1;
    r.param_test = curveParamTest;
    r.span_count = curveSpanCount;
    r.span_vector = curveSpanVector;
    return r;
}

ag_ob* createList(int)
{
    void* memory = ag_al_mem(sizeof(ag_crvs_list));
    if (!memory)
        return nullptr;
    ag_crvs_list* list = new (memory) ag_crvs_list();
    list->id = AG_CRVS_LIST_ID;
    return list;
}

int deleteList(ag_ob** ob)
{
    ag_crvs_list* list = asList(*ob);
    ag_crvs* node = list->crvs0;
    if (node && node->prev)
        node->prev->next = nullptr;  // a ring is cut before the first
    while (node) {
        // Saved first, because the node is freed before the loop moves on.
        ag_crvs* after = node->next;
        // The list owns its curves, so each one is deleted along with its node.
        ag_delete(&node->crv);
        AGI_free_record(&node);
        node = after;
    }
    list->id = 0;
    void* memory = list;
    ag_dal_mem(&memory, sizeof(ag_crvs_list));
    *ob = nullptr;
    return 0;
}

template <typename Visit>
void forEachCurve(const ag_crvs_list* list, Visit visit)
{
    ag_crvs* node = list->crvs0;
    for (int i = 0; i < list->n && node; ++i, node = node->next)
        visit(node);
}

ag_ob* listIndex(ag_ob* ob, int i)
{
    const ag_crvs_list* list = asList(ob);
    // An empty list has no element to return, and leaving here also avoids a remainder by zero.
    if (list->n <= 0)
        return nullptr;
    // The remainder keeps the sign of i, hence the correction: with n = 3, -1 stays -1 and becomes
    // 2, the last curve, while 7 becomes 1.
    i %= list->n;
    if (i < 0)
        i += list->n;
    ag_crvs* node = list->crvs0;
    for (; node && i > 0; --i)
        node = node->next;
    return node ? node->crv : nullptr;
}

int listCount(ag_ob* ob)
{
    return asList(ob)->n;
}

int listSize(ag_ob* ob)
{
    int bytes = int(sizeof(ag_crvs_list));
    // Each node is counted as one pointer on top of its curve's size.
    forEachCurve(asList(ob), [&](ag_crvs* node) { bytes += ag_size(node->crv) + int(sizeof(void*)); });
    return bytes;
}

int listDisplay(ag_ob* ob)
{
    int result = 0;
    forEachCurve(asList(ob), [&](ag_crvs* node) {
        if (ag_display(node->crv) < 0)
            result = -1;
    });
    return result;
}

// The curves may differ in dimension, so the largest is reported; an empty list gives 0.
int listDim(ag_ob* ob)
{
    int dim = 0;
    forEachCurve(asList(ob), [&](ag_crvs* node) { dim = std::max(dim, node->crv ? node->crv->dim : 0); });
    return dim;
}

ag_mmbox* noBox(ag_ob*, int)
{
    return nullptr;
}

int noBoxdel(ag_ob*, int)
{
    return -1;
}

int noBoxSet(ag_ob*, const double*, const double*)
{
    return -1;
}

ag_class_record makeListRecord()
{
    ag_class_record r = ag_abstract_record(AG_GOB_ID, "AG_CRVS_LIST", int(sizeof(ag_crvs_list)), nullptr);
    r.create = createList;
    r.del = deleteList;
    r.next = none;
    r.prev = none;
    r.owner = none;
    r.index = listIndex;
    r.count = listCount;
    r.size_of = listSize;
    r.display = listDisplay;
    r.box = noBox;
    r.boxdel = noBoxdel;
    r.box_set = noBoxSet;
    r.dim = listDim;
    return r;
}

} // namespace

// The dimension must lie in 1 .. AG_MAX_DIM. Null is returned for any other value and when the
// creation fails.
ag_curve* ag_bld_crv(int dim)
{
    if (dim < 1 || dim > AG_MAX_DIM)
        return nullptr;
    auto* crv = static_cast<ag_curve*>(ag_create(AG_CURVE_ID));
    if (crv)
        crv->dim = dim;
    return crv;
}

int ag_db_crv(ag_curve** crv)
{
    ag_delete(crv);
    return 0;
}

// In an intact ring the spline before the first is the last, which saves the walk. Without that
// back link it takes nbs - 1 steps forward, and the result is null if the chain ends early.
ag_spline* AGI_crv_last_bs(const ag_curve* crv)
{
    ag_spline* bs = crv->bs0;
    if (!bs || crv->nbs <= 1)
        return bs;
    if (bs->prev)
        return bs->prev;
    for (int i = 1; i < crv->nbs && bs; ++i)
        bs = bs->next;
    return bs;
}

// The domain runs from the first knot of the first spline to the last knot of the last one. A
// refusal by the first test leaves range untouched; a missing knot found later leaves it at [0,
// 0].
int ag_domain_crv(ag_curve* crv, double range[2])
{
    if (crv->nbs <= 0 || !crv->bs0 || ag_get_form_crv(crv) < 0)
        return -1;
    // A single spline answers for itself, so its back link is not tested here.
    if (crv->nbs == 1)
        return ag_domain_bs(crv->bs0, range);
    range[0] = range[1] = 0.0;
    const ag_spline* first = crv->bs0;
    const ag_spline* last = AGI_crv_last_bs(crv);
    if (!first->node0 || !first->node0->t || !last || !last->noden || !last->noden->t)
        return -1;
    range[0] = *first->node0->t;
    range[1] = *last->noden->t;
    // A ring without its back link is broken, whatever the walk found.
    return first->prev ? 0 : -1;
}

int ag_param_test_crv(ag_curve* crv, double t)
{
    // A curve with a form above 0 accepts every parameter, so its domain is not consulted.
    if (ag_get_form_crv(crv) > 0)
        return 1;
    double range[2];
    if (ag_domain_crv(crv, range) != 0)
        return 0;
    return AGI_param_test(range[0], range[1], t);
}

int ag_span_count_crv(const ag_curve* crv)
{
    int count = 0;
    forEachSpline(crv, [&](ag_spline* bs) { count += ag_span_count_bs(bs); });
    return count;
}

// T receives the break points of all the splines as one sequence, each shared one stored once. The
// result is their number, 0 for a curve without splines, or -1 on failure, when T may already be
// partly written.
int ag_span_vector_crv(const ag_curve* crv, double* T)
{
    int total = 0;
    bool failed = false;
    forEachSpline(crv, [&](ag_spline* bs) {
        // The walk cannot be stopped from inside the visit, so later splines are passed over.
        if (failed)
            return;
        // Each spline's first break point lands on the previous one's last.
        const int start = total > 0 ? total - 1 : 0;
        const int count = ag_span_vector_bs(bs, T + start);
        if (count <= 0)
            failed = true;
        // With break points 0, 1, 2 and then 2, 3, the first spline leaves total at 3; the second
        // starts at T[2], rewrites the 2 and ends with total 4.
        total = start + count;
    });
    return failed ? -1 : total;
}

void ag__register_CURVE_ID(ag_class_record** table)
{
    // The record is built on the first call and reused after that; being static, it stays valid
    // for the table.
    static ag_class_record record = makeCurveRecord();
    ag__register_record(table, AG_CURVE_ID, AG_POB1_ID, &record);
}

void ag__register_CRVS_LIST_ID(ag_class_record** table)
{
    static ag_class_record record = makeListRecord();
    ag__register_record(table, AG_CRVS_LIST_ID, AG_GOB_ID, &record);
}
