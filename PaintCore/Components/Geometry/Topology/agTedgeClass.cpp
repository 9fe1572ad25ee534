/*
 * Fills the table of functions through which the generic entries copy, print, store, evaluate and
 * cut a trimming edge, and answers the queries for its face, its pedge and its degeneracy. Methods
 * that need the 3-D curve take the edge's own or its twin's, and pass -t for t when revedge is
 * set. Where neither twin has a curve, evaluation and point queries fall back on ag_q_te_sing,
 * which recognises a collapsed side and gives its point. An edge owns only the curves in its own
 * two fields, so copying, writing, moving and deleting leave the twin's curve alone.
 */
#include "agTedgeClass.h"

#include "agControlPoint.h"
#include "agCurve.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agLimits.h"
#include "agMemory.h"
#include "agPoint.h"
#include "agPrint.h"
#include "agStream.h"
#include "agSurfaceEval.h"
#include "agSurfaceQueries.h"
#include "agSpline.h"
#include "agSurface.h"
#include "agSurfaceRecords.h"
#include "agTedgeCheck.h"
#include "agTedgeDivide.h"
#include "agTolerance.h"
#include "agTopologyMethods.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// The position in the array is the code that the check returns, and the number that opens entry 0
// counts the texts after it. A new text goes at the end, and that count rises with it.
const char* const kCheck[] = {
    "0: 43 (number of valid AG_TEDGE ag_check() messages)",
    "1: The AG_TEDGE class record is corrupt.",
    "2: tedge ->prev or ->next is NULL",
    "3: tedge ->prev->next or ->next->prev is not equal to tedge",
    "4: tedge has no face",
    "5: te equals te->twin",
    "6: tedge and tedge->twin both own a 3D edge",
    "7: neither tedge nor tedge->twin own a 3D edge",
    "8: tedge->twin has no face",
    "9: tedge and tedge's twin both go the same direction",
    "10: tedge's face has NULL surface",
    "11: tedge's surface is not 3 dimensional",
    "12: tedge->edge is NULL and ag_q_te_sing() returned FALSE",
    "13: ag_check() reported that the tedge's 3D edge is bad",
    "14: tedge's 3D edge is not 3 dimensional",
    "15: tedge has a NULL parameter space curve",
    "16: The tedge's parameter space curve is bad",
    "17: The tedge's parameter space curve is not 2 dimensional",
    "18: ag_domian() was unable to determine the pedge's domain",
    "19: ag_domian() was unable to determine the 3D edge's domain",
    "20: revedge is TRUE and (start edge param) != -(end pedge param)",
    "21: revedge is TRUE and (end edge param) != -(start pedge param)",
    "22: revedge is 0 and (start edge param) != (start pedge param)",
    "23: revedge is 0 and (end edge param) != (end pedge param)",
    "24: ag_eval1_0() unable to evaluate tedge at start",
    "25: ag_eval1_0() unable to evaluate tedge at end",
    "26: ag_eval1_0() unable to evaluate pedge at start",
    "27: ag_eval1_0() unable to evaluate pedge at end",
    "28: ag_eval2_0() unable to evaluate tedge's surface at start",
    "29: ag_eval2_0() unable to evaluate tedge's surface at end",
    "30: tedge and pedge not within tolerance at start",
    "31: tedge and pedge not within tolerance at end",
    "32: pedge is not contained within domain of face->srf",
    "33: tedge has no twin but gcon is set",
    // No test gives 34; the number is kept so that the later texts keep theirs.
    "34: (no test gives this message)",
    "35: edge is not G1",
    "36: tedge->mono != 1",
    "37: tedge->pedge has incorrect bounding box",
    "38: tedge->pedge has bspline with an incorrect bounding box",
    "39: ->gcon has illegal value (<-1 or >2)",
    "40: ->revedge has illegal value(<0 or > 1)",
    "41: edge or pedge is not within tolerance on interior",
    "42: edge direction, pedge direction and revedge flag do not jibe",
    "43: unknown trouble with edge and pedge",
};
// Laid out like the check texts: entries 1 to 7 stand at the values AGI_te_compare returns.
const char* const kCompare[] = {
    "0: 7 (number of valid AG_TEDGE ag_compare() messages)",
    "1: Different ->e_tol values",
    "2: Different ->pe_tol values",
    "3: Different ->revedge values",
    "4: Different ->gcon values",
    "5: Different ->mono values",
    "6: Different 3D edges.",
    "7: Different parameter space edges",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_tedge));

ag_tedge* asTedge(ag_ob* ob)
{
    return static_cast<ag_tedge*>(ob);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_tedge));
    if (!memory)
        return nullptr;
    ag_tedge* te = new (memory) ag_tedge();
    te->id = AG_TEDGE_ID;
    // A gcon of -1 goes with having no twin; deleteTedge puts a widowed twin back to the same
    // value.
    te->gcon = -1;
    return te;
}

ag_ob* copy(ag_ob* ob)
{
    ag_tedge* src = asTedge(ob);
    // Ring links, owner and twin are not carried over, so the copy stands alone until someone
    // links it. An edge that borrows its twin's curve yields a copy without a 3-D curve.
    auto* te = static_cast<ag_tedge*>(create(AG_TEDGE_ID));
    if (!te)
        return nullptr;
    te->e_tol = src->e_tol;
    te->pe_tol = src->pe_tol;
    te->revedge = src->revedge;
    te->gcon = src->gcon;
    te->mono = src->mono;
    if (src->edge && !(te->edge = static_cast<ag_curve*>(ag_copy(src->edge)))) {
        ag_delete(&te);
        return nullptr;
    }
    // Deleting the half-built copy also frees the 3-D curve that was already copied into it.
    if (src->pedge && !(te->pedge = static_cast<ag_curve*>(ag_copy(src->pedge)))) {
        ag_delete(&te);
        return nullptr;
    }
    return te;
}

// The twin keeps the shared curve: when it has none of its own, it takes this
// trimming edge's.  The edge leaves its ring, which closes behind it, and its
// boundary's first trimming edge moves on, so that no walk meets freed memory.
int deleteTedge(ag_ob** ob)
{
    ag_tedge* te = asTedge(*ob);
    if (ag_tedge* twin = te->twin) {
        twin->twin = nullptr;
        // Without a twin a set gcon would fail the check (message 33), so it is reset together
        // with the link.
        twin->gcon = -1;
        if (!twin->edge) {
            twin->edge = te->edge;
            // The curve now belongs to the twin; if this field kept it, the delete below would
            // free it under the twin. When the twin has a curve of its own, this one stays here
            // and is freed.
            te->edge = nullptr;
        }
    }
    ag_delete(&te->edge);
    ag_delete(&te->pedge);
    if (te->owner && te->owner->te0 == te) {
        // In a ring of one, next is the edge itself, so the boundary is left with no first edge. A
        // neighbour that does not point back is not adopted either.
        ag_tedge* after = te->next && te->next != te ? te->next : nullptr;
        te->owner->te0 = after && after->prev == te ? after : nullptr;
    }
    // Unlinking joins the two neighbours and so needs both. An edge linked on one side only just
    // clears that neighbour's pointer to it.
    if (te->next && te->prev) {
        AGI_unlink(te);
    } else {
        if (te->next)
            te->next->prev = nullptr;
        if (te->prev)
            te->prev->next = nullptr;
    }
    void* memory = te;
    // The size must match the one create asked for, since block and size go back to the allocator
    // together.
    ag_dal_mem(&memory, sizeof(ag_tedge));
    *ob = nullptr;
    return 0;
}

// Level 0 prints nothing, level 1 the fields alone, and a higher level also prints the curves at
// one level less: 3 here prints them at 2.
int print(ag_ob* ob, int level)
{
    if (level <= 0)
        return 0;
    ag_tedge* te = asTedge(ob);
    AGI_printf("tedge pointer: %p\n", static_cast<void*>(te));
    AGI_printf("->next         %p\n", static_cast<void*>(te->next));
    AGI_printf("->prev         %p\n", static_cast<void*>(te->prev));
    AGI_printf("->owner        %p\n", static_cast<void*>(te->owner));
    AGI_printf("->edge         %p\n", static_cast<void*>(te->edge));
    AGI_printf("->pedge        %p\n", static_cast<void*>(te->pedge));
    AGI_printf("->e_tol        %f\n", te->e_tol);
    AGI_printf("->pe_tol       %f\n", te->pe_tol);
    AGI_printf("->revedge      %d\n", te->revedge);
    AGI_printf("->gcon         %d\n", te->gcon);
    AGI_printf("->mono         %d\n", te->mono);
    AGI_printf("->twin         %p\n", static_cast<void*>(te->twin));
    if (level == 1)
        return 0;
    // Failures are gathered rather than returned at once, so the pedge is still printed after the
    // 3-D curve has failed.
    int failed = 0;
    double P[3];
    if (te->edge)
        failed |= ag_print(te->edge, level - 1);
    else if (ag_q_te_sing(te, 1, P))
        AGI_printf("Singular twin edge at ( %g %g %g )\n", P[0], P[1], P[2]);
    failed |= ag_print(te->pedge, level - 1);
    return failed ? -1 : 0;
}

// A flag of 0 or 1 goes ahead of the curve, so a missing curve takes one integer and readCurve
// knows whether to expect more.
int writeCurve(ag_curve* curve, void* stream)
{
    const int has = curve ? 1 : 0;
    if (ag_fwrite_ints(&has, 1, stream) != 1)
        return -1;
    if (!curve)
        return 0;
    if (!ag_child(curve->id, AG_POB1_ID))
        return -1;
    return ag_write(curve, stream) == 0 ? 0 : -1;
}

// The order in the stream is 3-D curve, pedge, three integers, two tolerances, and read must
// follow it exactly. Ring, owner and twin are not stored, and a curve borrowed from the twin is
// written as absent.
int write(ag_ob* ob, void* stream)
{
    ag_tedge* te = asTedge(ob);
    if (writeCurve(te->edge, stream) != 0 || writeCurve(te->pedge, stream) != 0)
        return -1;
    if (te->gcon < -2 || te->gcon > 2 || te->e_tol < 0 || te->pe_tol < 0)
        return -1;
    // Read refuses a mono other than 0 or 1, so any non-zero value is stored as 1.
    const int ints[3] = {te->revedge, te->gcon, te->mono ? 1 : 0};
    const double tols[2] = {te->e_tol, te->pe_tol};
    if (ag_fwrite_ints(ints, 3, stream) != 3 || ag_fwrite_doubles(tols, 2, stream) != 2)
        return -1;
    return 0;
}

// A curve field of the stream: only a curve (a ring of splines) of the given
// dimension is taken in, since everything that reads these fields reads them
// with a curve's layout.
int readCurve(void* stream, int dim, ag_curve** field)
{
    int has = 0;
    // Any other flag means the stream is not at a curve field, so reading stops before ag_read
    // takes the bytes for an object.
    if (ag_fread_ints(&has, 1, stream) != 1 || (has != 0 && has != 1))
        return -1;
    if (!has)
        return 0;
    ag_ob* read = ag_read(stream);
    if (!read)
        return -1;
    if (read->id != AG_CURVE_ID || ag_dim(read) != dim) {
        // The object has not reached the field yet, so nobody else would free it.
        ag_delete(&read);
        return -1;
    }
    *field = static_cast<ag_curve*>(read);
    return 0;
}

int read(void* stream, ag_ob* ob)
{
    ag_tedge* te = asTedge(ob);
    // The edge starts as a ring of one, before anything can fail, so even a partly read edge has
    // closed links.
    te->next = te->prev = te;
    if (readCurve(stream, 3, &te->edge) != 0 || readCurve(stream, 2, &te->pedge) != 0)
        return -1;
    int ints[3];
    double tols[2];
    if (ag_fread_ints(ints, 3, stream) != 3 || ag_fread_doubles(tols, 2, stream) != 2)
        return -1;
    te->revedge = ints[0];
    te->gcon = ints[1];
    te->mono = ints[2];
    te->e_tol = tols[0];
    te->pe_tol = tols[1];
    if (te->gcon < -2 || te->gcon > 2 || (te->mono != 0 && te->mono != 1))
        return -1;
    // Written as a negated comparison so that a NaN is refused along with negative values; a plain
    // "less than 0" would let it through.
    if (!(te->e_tol >= 0) || !(te->pe_tol >= 0))
        return -1;
    return 0;
}

ag_ob* next(ag_ob* ob) { return asTedge(ob)->next; }
ag_ob* prev(ag_ob* ob) { return asTedge(ob)->prev; }
ag_ob* owner(ag_ob* ob) { return asTedge(ob)->owner; }

// Index 0 gives only the edge's own 3-D curve, never the twin's. The twin itself answers to index
// 2, beyond the two children that count reports, so a walk bounded by count stays on the owned
// curves.
ag_ob* index(ag_ob* ob, int i)
{
    ag_tedge* te = asTedge(ob);
    switch (i) {
    case 0:
        return te->edge;
    case 1:
        return te->pedge;
    case 2:
        return te->twin;
    default:
        return nullptr;
    }
}

int count(ag_ob*)
{
    return 2;
}

int size(ag_ob* ob)
{
    ag_tedge* te = asTedge(ob);
    // A curve borrowed from the twin is not added here; it counts in the twin's own size.
    return kSize + ag_size(te->edge) + ag_size(te->pedge);
}

// The dimension of the face's surface; -1 without a face or for none.
int surfaceDim(ag_tedge* te)
{
    const ag_face* face = ag_face_of_te(te);
    const int d = face && face->srf ? ag_dim(face->srf) : -1;
    return d > 0 ? d : -1;
}

// Room for a point of the face's space: on the stack up to ten coordinates.
class PointBuffer
{
public:
    // Above ten coordinates the array comes from ag_al_dbl and can be null, so users test data()
    // first. The destructor tells the two cases apart by comparing with m_local, and copying is
    // barred because two objects would then share one array.
    explicit PointBuffer(int dim) : m_dim(dim), m_data(dim <= 10 ? m_local : ag_al_dbl(dim)) {}
    ~PointBuffer()
    {
        if (m_data != m_local)
            ag_dal_dbl(&m_data, m_dim);
    }
    PointBuffer(const PointBuffer&) = delete;
    PointBuffer& operator=(const PointBuffer&) = delete;
    double* data() { return m_data; }

private:
    int m_dim;
    double m_local[10];
    double* m_data;
};

int display(ag_ob* ob)
{
    // A degenerate edge has no curve to draw, so it is shown as a single point, evaluated at the
    // middle of the pedge's domain.
    ag_tedge* te = asTedge(ob);
    if (ag_curve* edge = ag_edge_of_te(te))
        return ag_display(edge);
    const int d = surfaceDim(te);
    double pd[2];
    if (d < 0 || ag_domain(te->pedge, pd) != 0)
        return -1;
    PointBuffer P(d);
    if (!P.data() || ag_eval1_0(te, P.data(), 0.5 * (pd[0] + pd[1])) < 0)
        return -1;
    ag_point* point = ag_bld_pt(d, P.data());
    if (!point)
        return -1;
    const int result = ag_display(point);
    // The coordinates belong to the buffer P, so the point lets go of them before it is deleted.
    point->array = nullptr;
    ag_delete(&point);
    return result;
}

ag_mmbox* box(ag_ob* ob, int)
{
    return ag_box(ag_edge_of_te(asTedge(ob)));
}

int boxdel(ag_ob*, int)
{
    return -1;  // a trimming edge keeps no box of its own
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    return ag_box_get(ag_edge_of_te(asTedge(ob)), min, max);
}

int dimension(ag_ob* ob)
{
    ag_tedge* te = asTedge(ob);
    if (ag_curve* edge = ag_edge_of_te(te))
        return ag_dim(edge);
    return surfaceDim(te);
}

// Only the edge's own curve is moved, and having none counts as success. Twins share one curve, so
// moving a borrowed one would move it twice when both twins are visited. Scale, transform and
// translate keep the same rule.
int mirror(ag_ob* ob, const double* P, const double* N)
{
    ag_tedge* te = asTedge(ob);
    return te->edge ? ag_mirror(te->edge, P, N) : 0;
}

int scale(ag_ob* ob, const double* P, double s)
{
    ag_tedge* te = asTedge(ob);
    return te->edge ? ag_scale(te->edge, P, s) : 0;
}

int transform(ag_ob* ob, const double* const* M)
{
    ag_tedge* te = asTedge(ob);
    return te->edge ? ag_transform(te->edge, M) : 0;
}

int translate(ag_ob* ob, const double* V)
{
    ag_tedge* te = asTedge(ob);
    return te->edge ? ag_translate(te->edge, V) : 0;
}

int domain(ag_ob* ob, double* range)
{
    // The pedge sets the range even when a 3-D curve exists. With revedge 1 a range of 2 to 5
    // corresponds to -5 to -2 on the 3-D curve.
    return ag_domain(asTedge(ob)->pedge, range);
}

// The parameter runs over the pedge's domain: a 3-D curve against the
// trimming edge is read at -t, so its odd derivatives change sign.
int evaluate(ag_ob* ob, int side, int n, double** P, double t)
{
    ag_tedge* te = asTedge(ob);
    if (ag_curve* edge = ag_edge_of_te(te)) {
        if (!te->revedge)
            return ag_eval1_n(edge, side, n, P, t);
        // Negating the parameter swaps the side from which t is approached: -1 becomes 1, and 0 or
        // above becomes -1. By the chain rule the first and third derivatives then change sign
        // while the second keeps its own. Null entries of P are skipped.
        const int result = ag_eval1_n(edge, side < 0 ? 1 : -1, n, P, -t);
        for (int k = 1; k <= n; k += 2)
            if (P[k])
                for (int i = 0; i < 3; ++i)
                    P[k][i] = -P[k][i];
        return result;
    }
    // The whole edge is one point, so the query writes it to P[0] and every derivative asked for
    // is zero.
    if (ag_q_te_sing(te, 1, P[0]) == 0)
        return -1;
    const int d = surfaceDim(te);
    if (d < 0)
        return -1;
    for (int k = n; k >= 1; --k)
        if (P[k])
            std::fill(P[k], P[k] + d, 0.0);
    return 0;
}

int closePoint(ag_ob* ob, const double* P, double* t)
{
    ag_tedge* te = asTedge(ob);
    if (ag_curve* edge = ag_edge_of_te(te)) {
        const int result = ag_close_point(edge, P, t);
        if (te->revedge)
            *t = -*t;
        return result;
    }
    double pd[2];
    // Each parameter of a degenerate edge gives the same point, so the start of the pedge's domain
    // serves as the closest one.
    if (ag_q_te_sing(te, 1, nullptr) == 0 || ag_domain(te->pedge, pd) != 0)
        return -1;
    *t = pd[0];
    return 0;
}

int pointOn(ag_ob* ob, const double* P, double* t, double tol)
{
    ag_tedge* te = asTedge(ob);
    if (ag_curve* edge = ag_edge_of_te(te)) {
        const int result = ag_point_on(edge, P, t, tol);
        // Here t is turned round only when the curve reports a hit.
        if (result > 0 && te->revedge)
            *t = -*t;
        return result;
    }
    const int d = surfaceDim(te);
    if (d < 3)
        return -1;
    PointBuffer S(d);
    double pd[2];
    if (!S.data() || ag_q_te_sing(te, 1, S.data()) == 0 || ag_domain(te->pedge, pd) != 0)
        return -1;
    *t = pd[0];
    // Lying on a degenerate edge means lying within tol of its single point, and t is then the
    // start of the domain.
    return ag_q_dist2(P, S.data(), d, tol * tol) ? 1 : 0;
}

// Where t lies on the trimming edge's own parameter range, the pedge's; a
// trimming edge without a pedge measures on its 3-D curve taken its way.
int parameterLocation(ag_ob* ob, double t)
{
    ag_tedge* te = asTedge(ob);
    double d[2];
    if (te->pedge) {
        if (ag_domain(te->pedge, d) != 0)
            return -1;
    } else {
        ag_curve* edge = ag_edge_of_te(te);
        if (!edge || ag_domain(edge, d) != 0)
            return -1;
        if (te->revedge) {
            // Both ends are negated and exchanged to keep the range ascending: -5 to -2 becomes 2
            // to 5. The old start is saved because the first assignment overwrites it.
            const double d0 = d[0];
            d[0] = -d[1];
            d[1] = -d0;
        }
    }
    const double eps = (d[1] - d[0]) * AG_tol_knot;
    if (t < d[0] - eps || t > d[1] + eps)
        return 0;
    if (t < d[0] || t > d[1])
        return 3;
    if (t <= d[0] + eps || t >= d[1] - eps)
        return 2;
    return 1;
}

int spanCount(ag_ob* ob)
{
    ag_curve* edge = ag_edge_of_te(asTedge(ob));
    return edge ? ag_span_count(edge) : 0;
}

int spanVector(ag_ob* ob, double* T)
{
    ag_tedge* te = asTedge(ob);
    ag_curve* edge = ag_edge_of_te(te);
    if (!edge)
        return -1;
    const int n = ag_span_vector(edge, T);
    if (n > 0 && te->revedge) {
        // Negating alone would leave the values descending, so they are reversed too: 0, 1, 4
        // becomes -4, -1, 0.
        std::reverse(T, T + n);
        for (int i = 0; i < n; ++i)
            T[i] = -T[i];
    }
    return n;
}

// Cuts the edge at t of its own parameter (the pedge's, as its domain and
// the generic entry measure it; the 3-D curve's -t for revedge 1): the new
// trimming edge, which holds the part before the 3-D curve's cut (te's prev
// for revedge 0, its next for revedge 1); null when the cut is refused,
// nothing changed.
ag_ob* divide(ag_ob* ob, double t)
{
    auto* te = asTedge(ob);
    if (!te)
        return nullptr;
    int err = 0;
    // The cut is asked for in the 3-D curve's parameter. Take a reversed edge running from 2 to 5,
    // cut at 3: its curve, from -5 to -2, is cut at -3. The new edge gets the curve's first part,
    // -5 to -3, which is 3 to 5 on the trimming edge, and so it follows te in the ring.
    ag_te_div_cof(te, &err, te->revedge ? -t : t);
    if (err != 0)
        return nullptr;
    return te->revedge ? te->next : te->prev;
}

ag_class_record makeRecord()
{
    // The base record comes first and the slots are set over it; a slot not named below keeps what
    // AGI_topology_record gave it.
    ag_class_record r = AGI_topology_record(AG_POB1_ID, "AG_TEDGE", kSize, &kMessages);
    r.check = AGI_te_check;
    r.check_print = AGI_te_check_print;
    r.compare = AGI_te_compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteTedge;
    r.print = print;
    r.read = read;
    r.write = write;
    r.next = next;
    r.prev = prev;
    r.owner = owner;
    r.index = index;
    r.count = count;
    r.size_of = size;
    r.display = display;
    r.box = box;
    r.boxdel = boxdel;
    r.box_get = boxGet;
    r.dim = dimension;
    r.mirror = mirror;
    r.scale = scale;
    r.transform = transform;
    r.translate = translate;
    r.close_point = closePoint;
    r.domain = domain;
    r.domain_dim = 1;
    r.point_on = pointOn;
    r.param_test = parameterLocation;
    r.eval = evaluate;
    r.span_count = spanCount;
    r.span_vector = spanVector;
    r.divide = divide;
    return r;
}

} // namespace

void ag__register_TEDGE_ID(ag_class_record** table)
{
    // The table is handed the record's address, so the record is static; it is built once, on the
    // first call.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_TEDGE_ID, AG_POB1_ID, &record);
}

ag_curve* ag_pedge_of_te(const ag_tedge* te)
{
    return te ? te->pedge : nullptr;
}

ag_face* ag_face_of_te(const ag_tedge* te)
{
    return te && te->owner ? te->owner->owner : nullptr;
}

int ag_q_te_sing(ag_tedge* te, int check_param, double* point)
{
    if (!te || te->twin || te->edge || !te->pedge)
        return 0;
    ag_face* face = ag_face_of_te(te);
    ag_surface* srf = face ? face->srf : nullptr;
    ag_curve* pedge = te->pedge;
    ag_spline* bs = pedge->bs0;
    // Only a single straight span can follow a side of the rectangle from end to end without
    // further tests, so other pedges count as not degenerate.
    if (!srf || pedge->nbs != 1 || !bs || bs->degree != 1 || bs->span_count != 1 || bs->dim != 2)
        return 0;
    double d[4];
    if (ag_domain(srf, d) != 0)
        return 0;
    double P0[2], P1[2];
    ag_cp_cartesian(bs->node0->Pw, 2, bs->rat, P0);
    ag_cp_cartesian(bs->noden->Pw, 2, bs->rat, P1);
    const double t0 = *bs->node0->t;
    const double t1 = *bs->noden->t;
    // The domain holds umin, vmin, umax, vmax in that order, and each direction gets a tolerance
    // in proportion to its own length.
    const double du = AG_tol_knot * (d[2] - d[0]);
    const double dv = AG_tol_knot * (d[3] - d[1]);
    auto near = [](double a, double b, double tol) { return std::fabs(a - b) <= tol; };
    int side = 0;
    // A segment of constant u can only lie on the umin or umax side, one of constant v only on
    // vmin or vmax. With u from 0 to 1 and v from 0 to 2, a segment from (1, 0) to (1, 2) gives
    // side 2, provided the surface collapses there.
    if (near(P0[0], P1[0], du)) {
        if (near(P0[0], d[0], du) && ag_q_srf_sing(srf, AG_EDGE_UMIN))
            side = 4;
        else if (near(P0[0], d[2], du) && ag_q_srf_sing(srf, AG_EDGE_UMAX))
            side = 2;
    } else if (near(P0[1], P1[1], dv)) {
        if (near(P0[1], d[1], dv) && ag_q_srf_sing(srf, AG_EDGE_VMIN))
            side = 1;
        else if (near(P0[1], d[3], dv) && ag_q_srf_sing(srf, AG_EDGE_VMAX))
            side = 3;
    }
    if (side == 0)
        return 0;
    if (check_param) {
        // The pedge must run with the coordinate along its side.
        const int along = side == 1 || side == 3 ? 0 : 1;
        // The sides are run counter-clockwise: the coordinate rises along sides 1 and 2 and falls
        // along 3 and 4. A pedge on side 3 with knots 0 and 1 must therefore go from u = 1 to u =
        // 0.
        const bool forward = side == 1 || side == 2;
        const double a = forward ? t0 : t1;
        const double b = forward ? t1 : t0;
        if (!ag_q_V_equal(&P0[along], &a, 1) || !ag_q_V_equal(&P1[along], &b, 1))
            return 0;
    }
    // The surface's current node goes back to its first one, even when no point is asked for, so
    // the query does change srf.
    srf->node = srf->node0;
    double P[AG_MAX_DIM];
    // The caller's array must hold srf->dim coordinates; it is written only after the evaluation
    // has succeeded.
    if (point && ag_eval_srf_0(srf, P, P0[0], P0[1]) >= 0)
        std::copy(P, P + srf->dim, point);
    return side;
}
