/*
 * Builds, measures and destroys spline records and registers their operations in the class table.
 * A spline of degree m with n spans owns a chain of n + 2m - 1 nodes: m - 1 that carry only a
 * knot, then m + n control nodes, with node0 the first of these and noden n steps later. Equal
 * knots share one record, and the code that allocates, measures or frees knots depends on that
 * sharing. The builders create a bare record, attach nodes, fill in knots and link the result into
 * a ring last, so a failed build leaves the caller's ring untouched.
 */
#include "agSpline.h"

#include "agBox.h"
#include "agBuild.h"
#include "agDispatch.h"
#include "agLimits.h"
#include "agLinks.h"
#include "agMemory.h"
#include "agCurveSetters.h"
#include "agSubStructure.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>
#include <new>

static_assert(sizeof(ag_spline) == 88, "the spline record of the class table");

namespace {

ag_spline* asSpline(ag_ob* ob)
{
    return static_cast<ag_spline*>(ob);
}

// A rational spline stores its weight as one more coordinate, so the weight counts against
// AG_MAX_DIM.
bool withinCeilings(int dim, int degree, int span_count, int rat)
{
    return degree >= 1 && degree <= AG_MAX_DEGREE && span_count >= 1 && span_count <= AG_MAX_COUNT && dim >= 1 &&
           dim + (rat != 0 ? 1 : 0) <= AG_MAX_DIM;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_spline));
    if (!memory)
        return nullptr;
    ag_spline* bs = new (memory) ag_spline();
    bs->id = AG_SPLINE_ID;
    // A new spline is a ring of one, so the ring operations find valid neighbours.
    bs->next = bs;
    bs->prev = bs;
    bs->form = -2;
    return bs;
}

int deleteSpline(ag_ob** ob)
{
    ag_spline* bs = asSpline(*ob);
    ag_db_mmbox(&bs->box, bs->dim);
    ag_sub_str_clr(&bs->sub);
    AGI_unlink(bs);
    // Either end of the domain will do as a handle on the chain. The point size comes from the
    // record, so the nodes have to go before it does.
    ag_cnode* any = bs->node0 ? bs->node0 : bs->noden;
    ag_db_cnd_l(&any, AGI_bs_point_size(bs));
    bs->id = 0;
    void* memory = bs;
    ag_dal_mem(&memory, sizeof(ag_spline));
    *ob = nullptr;
    return 0;
}

ag_ob* next(ag_ob* ob)
{
    return asSpline(ob)->next;
}

ag_ob* prev(ag_ob* ob)
{
    return asSpline(ob)->prev;
}

int count(ag_ob* ob)
{
    // The number of control nodes, not of all nodes: the degree - 1 knot-only nodes are left out.
    return asSpline(ob)->degree + asSpline(ob)->span_count;
}

int size(ag_ob* ob)
{
    const ag_spline* bs = asSpline(ob);
    int bytes = int(sizeof(ag_spline));
    const int point = AGI_bs_point_size(bs) * int(sizeof(double));
    const ag_cnode* previous = nullptr;
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n; previous = n, n = n->next) {
        bytes += int(sizeof(ag_cnode));
        // A knot shared with the node before is counted once.
        if (n->t && (!previous || previous->t != n->t))
            bytes += int(sizeof(double));
        if (n->Pw)
            bytes += point;
    }
    return bytes + ag_box_size(bs->box, bs->dim);
}

int dimension(ag_ob* ob)
{
    return asSpline(ob)->dim;
}

int domain(ag_ob* ob, double* range)
{
    return ag_domain_bs(asSpline(ob), range);
}

int paramTest(ag_ob* ob, double t)
{
    return ag_param_test_bs(asSpline(ob), t);
}

int spanCount(ag_ob* ob)
{
    return ag_span_count_bs(asSpline(ob));
}

int spanVector(ag_ob* ob, double* T)
{
    return ag_span_vector_bs(asSpline(ob), T);
}

ag_class_record makeRecord()
{
    ag_class_record r = ag_abstract_record(AG_POB1_ID, "AG_SPLINE", int(sizeof(ag_spline)), nullptr);
    r.create = create;
    r.del = deleteSpline;
    r.next = next;
    r.prev = prev;
    r.count = count;
    r.size_of = size;
    r.dim = dimension;
    r.domain = domain;
    r.domain_dim = 1;
    r.param_test = paramTest;
    r.span_count = spanCount;
    r.span_vector = spanVector;
    return r;
}

// Builds the record: stored values, no nodes, standing alone.
ag_spline* bareRecord(int dim, int ctype, int degree, int span_count, int rat, int form)
{
    auto* bs = static_cast<ag_spline*>(ag_create(AG_SPLINE_ID));
    if (!bs)
        return nullptr;
    bs->ctype = ctype;
    bs->dim = dim;
    bs->degree = degree;
    bs->span_count = span_count;
    bs->rat = rat;
    bs->form = form;
    return bs;
}

double* newKnot(double value)
{
    double* t = ag_al_dbl(1);
    if (t)
        *t = value;
    return t;
}

// Gives up on a spline under construction, with every node built so far.
ag_spline* abandon(ag_spline* bs, ag_cnode* anyNode)
{
    // The chain is freed through the node passed in, because node0 and noden may not be set yet.
    // They are then nulled so that ag_delete does not free the same nodes again.
    ag_db_cnd_l(&anyNode, AGI_bs_point_size(bs));
    bs->node0 = bs->noden = bs->node = nullptr;
    ag_delete(&bs);
    return nullptr;
}

void linkInto(ag_spline* bs, ag_spline* next, ag_spline* prev)
{
    // Without neighbours the spline stays the ring of one it was created as.
    if (next || prev)
        AGI_ring_insert(bs, next, prev);
}

} // namespace

const char* AGI_bs_type_name(int ctype)
{
    switch (ctype) {
    case AG_BS_GENERAL: return "nothing special";
    case AG_BS_LINE: return "LINE";
    case AG_BS_PARABOLA: return "PARABOLA";
    case AG_BS_CIRCLE: return "CIRCLE";
    case AG_BS_ELLIPSE: return "ELLIPSE";
    case AG_BS_HYPERBOLA: return "HYPERBOLA";
    case AG_BS_C2_CUBIC: return "C2_CUBIC";
    case AG_POWER: return "POWER";
    case AG_POWER01: return "POWER01";
    case AG_BEZIER: return "BEZIER";
    case AG_BEZIER01: return "BEZIER01";
    case AG_POWER_STD: return "POWER_STD";
    default: return "?UNKNOWN?";
    }
}

ag_spline* ag_bld_bs_kn(int dim, ag_spline* next, ag_spline* prev, int ctype, int degree, int span_count,
                        int rat, int form, int make_knots)
{
    if (!withinCeilings(dim, degree, span_count, rat))
        return nullptr;
    ag_spline* bs = bareRecord(dim, ctype, degree, span_count, rat, form);
    if (!bs)
        return nullptr;
    const int m = degree, n = span_count;
    const int point = AGI_bs_point_size(bs);

    // The control nodes, node k carrying the knot k for k = 0 .. n when asked.
    ag_cnode* last = nullptr;
    // For degree 3 and 2 spans this makes five nodes with knots 0, 1, 2, 2, 2, the last three
    // sharing one record. With form 2 the knots run on as 0, 1, 2, 3, 4, each with its own record.
    for (int k = 0; k < m + n; ++k) {
        double* Pw = ag_al_dbl(point);
        double* t = nullptr;
        if (make_knots) {
            const bool own = k <= n || form == 2;
            t = own ? newKnot(double(k)) : last->t;
        }
        ag_cnode* node = Pw && (!make_knots || t) ? ag_bld_cnd(nullptr, last, Pw, t) : nullptr;
        if (!node) {
            ag_dal_dbl(&Pw, point);
            // A knot borrowed from the previous node still belongs to the chain, which abandon
            // frees; only one allocated in this pass is released here.
            if (t && (!last || t != last->t))
                ag_dal_dbl(&t, 1);
            return abandon(bs, last);
        }
        std::fill(Pw, Pw + point, 0.0);
        if (k == 0)
            bs->node0 = node;
        if (k == n)
            bs->noden = node;
        last = node;
    }

    // The knot-only nodes before node0.
    ag_cnode* first = bs->node0;
    for (int k = 1; k < m; ++k) {
        double* t = nullptr;
        // Mirrors the far end: the leading nodes share node0's knot, or with form 2 continue
        // downwards as -1, -2 and so on.
        if (make_knots)
            t = form == 2 ? newKnot(-double(k)) : first->t;
        ag_cnode* node = !make_knots || t ? ag_bld_cnd(first, nullptr, nullptr, t) : nullptr;
        if (!node) {
            if (t && t != first->t)
                ag_dal_dbl(&t, 1);
            return abandon(bs, first);
        }
        first = node;
    }
    bs->node = bs->node0;
    linkInto(bs, next, prev);
    return bs;
}

ag_spline* ag_bld_bs(int dim, ag_spline* next, ag_spline* prev, int ctype, int degree, int span_count, int rat,
                     int form)
{
    return ag_bld_bs_kn(dim, next, prev, ctype, degree, span_count, rat, form, 0);
}

// Makes the record and its ring links but no nodes, so node0 and noden have to be set before the
// spline has a domain, unless its ctype fixes one.
ag_spline* ag_bld_bs_won(int dim, ag_spline* next, ag_spline* prev, int ctype, int degree, int span_count,
                         int rat, int form)
{
    if (!withinCeilings(dim, degree, span_count, rat))
        return nullptr;
    ag_spline* bs = bareRecord(dim, ctype, degree, span_count, rat, form);
    if (bs)
        linkInto(bs, next, prev);
    return bs;
}

ag_spline* ag_bld_bskn(const ag_spline* source, int dim, ag_spline* next, ag_spline* prev, int ctype, int rat,
                       double tol, int form)
{
    if (!source)
        return nullptr;
    // Built without neighbours, so that deleting it on a later failure cannot disturb the caller's
    // ring. Taking degree and span count from the source gives both chains the same length, and
    // they are walked in step.
    ag_spline* bs =
        ag_bld_bs_kn(dim, nullptr, nullptr, ctype, source->degree, source->span_count, rat, form, 0);
    if (!bs)
        return nullptr;
    const ag_cnode* from = AGI_getFirstSplineNode(source);
    ag_cnode* to = AGI_getFirstSplineNode(bs);
    ag_cnode* previous = nullptr;
    for (; to; previous = to, to = to->next, from = from->next) {
        if (!from || !from->t) {
            ag_delete(&bs);
            return nullptr;
        }
        // The comparison is with the value kept for the run, not with the source's previous knot,
        // so small steps cannot add up. With tol 0.1, knots 0, 0.06, 0.12 become 0, 0, 0.12.
        if (previous && std::fabs(*from->t - *previous->t) <= tol) {
            to->t = previous->t;
            continue;
        }
        if (!(to->t = newKnot(*from->t))) {
            ag_delete(&bs);
            return nullptr;
        }
    }
    bs->node = bs->node0;
    linkInto(bs, next, prev);
    return bs;
}

namespace {

bool finite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!std::isfinite(v[i]))
            return false;
    return true;
}

// The knot tolerance of an array's knots, or a refusal code (-3, -4).
int checkKnots(const double* knots, int m, int n, double* tol)
{
    const int count = n + 2 * m - 1;
    if (!finite(knots, count))
        return -4;
    // The domain runs from knot m - 1 to knot m + n - 1 and must have positive length.
    const double length = knots[m + n - 1] - knots[m - 1];
    if (!(length > AG_tol_knot))
        return -3;
    *tol = length > 1.0 ? AG_tol_knot * length : AG_tol_knot;
    // A run gathers the knots within tol of its first one and may hold at most m of them. For
    // degree 3 the knots 0, 0, 0, 1, 2, 2, 2 pass, while a fourth 0 gives -3. A knot may fall
    // below the run's start by up to tol.
    double runStart = knots[0];
    int run = 1;
    for (int k = 1; k < count; ++k) {
        if (knots[k] < runStart - *tol)
            return -3;
        if (knots[k] - runStart <= *tol) {
            if (++run > m)
                return -3;
            continue;
        }
        runStart = knots[k];
        run = 1;
    }
    return 0;
}

int checkPoints(const double* points, int stride, int count, int dim, int rational)
{
    const int point = dim + (rational ? 1 : 0);
    for (int k = 0; k < count; ++k) {
        // The offset is computed in size_t because the product of two ints could overflow.
        const double* P = points + std::size_t(k) * std::size_t(stride);
        // Written as a negated comparison, though finite has already refused a NaN weight.
        if (!finite(P, point) || (rational && !(P[dim] > 0.0)))
            return -4;
    }
    return 0;
}

} // namespace

// Checks everything before allocating, so a refused array costs no cleanup. The code in *error is
// -1 for the degree, -2 for the span count, -3 for the order or multiplicity of knots or too short
// a domain, and -4 for the dimension, a value that is not finite, a weight that is not positive,
// or lack of memory.
ag_spline* ag_bs_array(int degree, int span_count, const double* knots, int stride, const double* points,
                       int dim, int rational, int* error)
{
    int local = 0;
    if (!error)
        error = &local;
    *error = 0;
    const int m = degree, n = span_count;
    if (m < 1 || m > AG_MAX_DEGREE) {
        *error = -1;
        return nullptr;
    }
    if (n < 1 || n > AG_MAX_COUNT) {
        *error = -2;
        return nullptr;
    }
    const int point = dim + (rational ? 1 : 0);
    if (dim < 1 || point > AG_MAX_DIM) {
        *error = -4;
        return nullptr;
    }
    // A stride of zero or less means tightly packed points.
    if (stride <= 0)
        stride = point;
    double tol = AG_tol_knot;
    if (knots && (*error = checkKnots(knots, m, n, &tol)) != 0)
        return nullptr;
    if (points && (*error = checkPoints(points, stride, m + n, dim, rational)) != 0)
        return nullptr;

    // A nonzero rat makes the builder count the weight as a coordinate; it becomes 1 once the
    // weights are stored.
    ag_spline* bs = ag_bld_bs_kn(dim, nullptr, nullptr, 0, m, n, rational ? -1 : 0, 0, 0);
    if (!bs) {
        *error = -4;
        return nullptr;
    }
    // Knots from the first node; without an array, clamped uniform over [0, n].
    int k = 0;
    ag_cnode* previous = nullptr;
    for (ag_cnode* node = AGI_getFirstSplineNode(bs); node; previous = node, node = node->next, ++k) {
        // For degree 3 and 2 spans, k - 2 runs from -2 to 4 and is clamped to 0, 0, 0, 1, 2, 2, 2.
        const double value = knots ? knots[k] : double(std::min(std::max(k - (m - 1), 0), n));
        // The same tolerance and run start as in checkKnots, so the runs merged here are the ones
        // whose length was checked there.
        if (previous && !(value - *previous->t > tol)) {
            node->t = previous->t;
            continue;
        }
        if (!(node->t = newKnot(value))) {
            ag_delete(&bs);
            *error = -4;
            return nullptr;
        }
    }
    k = 0;
    for (ag_cnode* node = bs->node0; node; node = node->next, ++k) {
        if (points) {
            std::copy(points + std::size_t(k) * std::size_t(stride),
                      points + std::size_t(k) * std::size_t(stride) + point, node->Pw);
        } else {
            // Default points lie along the first coordinate at 0, 1, 2 and so on, with weight 1.
            std::fill(node->Pw, node->Pw + point, 0.0);
            node->Pw[0] = double(k);
            if (rational)
                node->Pw[dim] = 1.0;
        }
    }
    if (rational)
        bs->rat = 1;
    bs->node = bs->node0;
    return bs;
}

int ag_db_bs(ag_spline** bs)
{
    ag_delete(bs);
    return 0;
}

int ag_db_bs_loop(ag_spline** bs)
{
    if (!bs || !*bs)
        return 0;
    ag_spline* s = *bs;
    if (s->prev)
        s->prev->next = nullptr;  // cut the ring before the given spline
    int result = 0;
    while (s) {
        ag_spline* after = s->next;
        // Each spline is detached before deletion, so unlinking it cannot write to a neighbour
        // that is already freed; its successor was saved first.
        s->next = s->prev = s;
        ag_delete(&s);
        // ag_delete nulls the pointer on success, so one still set marks a failure; the loop goes
        // on with the rest.
        if (s)
            result = -1;
        s = after;
    }
    *bs = nullptr;
    return result;
}

int ag_domain_bs(const ag_spline* bs, double range[2])
{
    // These two types have the fixed domain [0, 1], whatever their nodes hold.
    if (bs->ctype == AG_POWER01 || bs->ctype == AG_BEZIER01) {
        range[0] = 0.0;
        range[1] = 1.0;
        return 0;
    }
    if (!bs->node0 || !bs->noden || !bs->node0->t || !bs->noden->t) {
        range[0] = range[1] = 0.0;
        return -1;
    }
    range[0] = *bs->node0->t;
    range[1] = *bs->noden->t;
    return 0;
}

// Classifies t against [a, b] with a margin c proportional to the length: 0 beyond the margin, 3
// outside but within it, 2 inside and within it of an end, 1 well inside. For NaN the comparisons
// are all false, so it falls through to the last line, which answers 0.
int AGI_param_test(double a, double b, double t)
{
    const double c = std::fabs(b - a) * AG_tol_knot;
    if (t < a - c || t > b + c)
        return 0;
    if (t < a || t > b)
        return 3;
    if (t <= a + c || t >= b - c)
        return 2;
    return std::isnan(t) ? 0 : 1;
}

int ag_param_test_bs(ag_spline* bs, double t)
{
    // A closed form accepts any parameter.
    if (ag_get_form_bs(bs) > 0)
        return 1;
    double range[2];
    ag_domain_bs(bs, range);
    return AGI_param_test(range[0], range[1], t);
}

int ag_span_count_bs(const ag_spline* bs)
{
    if (bs->span_count < 3 || !bs->node0 || !bs->noden)
        return bs->span_count;
    int count = bs->span_count;
    // Compares neighbouring interior nodes only, which is why fewer than three spans need no walk.
    // Knots 0, 1, 1, 2 with span_count 3 give 2. Equal values in separate records count as equal
    // here.
    for (const ag_cnode* n = bs->node0->next; n && n->next && n->next != bs->noden; n = n->next)
        if (n->t == n->next->t || (n->t && n->next->t && *n->t == *n->next->t))
            --count;
    return count;
}

int ag_span_vector_bs(const ag_spline* bs, double* T)
{
    if (!bs->node0 || !bs->noden || !bs->node0->t)
        return 0;
    int count = 0;
    // T receives the distinct knots, ends included, so it needs room for up to span_count + 1
    // values; knots 0, 1, 1, 2 give 0, 1, 2.
    T[count++] = *bs->node0->t;
    for (const ag_cnode* n = bs->node0->next; n; n = n->next) {
        if (n->t && *n->t != T[count - 1])
            T[count++] = *n->t;
        if (n == bs->noden)
            break;
    }
    return count;
}

ag_cnode* AGI_getFirstSplineNode(const ag_spline* bs)
{
    if (!bs)
        return nullptr;
    ag_cnode* n = bs->node0 ? bs->node0 : bs->noden;
    // The step limit ends the walk even if the prev links form a loop.
    for (int k = 0; n && n->prev && k < AG_MAX_COUNT; ++k)
        n = n->prev;
    return n;
}

void ag__register_SPLINE_ID(ag_class_record** table)
{
    // Static, so the record is built on the first call and its address stays valid afterwards.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_SPLINE_ID, AG_POB1_ID, &record);
}
