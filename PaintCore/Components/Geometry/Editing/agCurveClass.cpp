/*
 * Supplies the methods behind the class records of curves and curve lists, which the two functions
 * at the end install. A curve keeps its splines in a closed ring that starts at bs0 and is walked
 * by the count nbs; a list keeps its curves in an open chain ending in null. Most methods walk
 * that structure and hand the work to the generic ag_ calls on the member objects. Two things in a
 * curve are shared between methods: the cursor bs, which evaluation moves and which checks and
 * compares may leave on a failing spline, and the cached box, which changes either carry along or
 * mark invalid for curveBox to rebuild.
 */
#include "agCurveClass.h"

#include "agBox.h"
#include "agCurve.h"
#include "agCurveEdit.h"
#include "agDispatch.h"
#include "agLimits.h"
#include "agMessage.h"
#include "agCurveSetters.h"
#include "agPrint.h"
#include "agScalar.h"
#include "agSpline.h"
#include "agStream.h"
#include "agTolerance.h"

#include <algorithm>
#include <cmath>

namespace {

// The number that opens each text is the code runCurveChecks passes to Reporter::fail, so a new
// test needs its text and its code changed together, along with the count in entry 0.
const char* const kCurveCheck[] = {
    "0: 14 (number of valid AG_CURVE ag_check() messages)",
    "1: AG_CURVE object class record is corrupt.",
    "2: ->bs0 is NULL.",
    "3: ->nbs < 1.",
    "4: ->form < -2 or ->form > 2.",
    "5: ->bs0->prev is NULL.",
    "6: ->bs0->prev->next != ->bs0.",
    "7: Unable to determine curve's domain.",
    "8: ->bs0 is a corrupt bspline.",
    "9: ->bs0->prev is a corrupt bspline.",
    "10: ->bs is a corrupt bspline.",
    "11: ->dim != ->bs->dim.",
    "12: Neighboring bsplines not continuously parametrized.",
    "13: Curve does not contain a loop of ->nbs bsplines.",
    "14: ->bs does not point to a bspline in curve's loop.",
};

// These codes are the return values of curveCompare, not of the checks; the two tables number
// their texts independently.
const char* const kCurveCompare[] = {
    "0: 9 (number of valid AG_CURVE ag_compare() messages)",
    "1: Different ->dim values.",
    "2: Different ->form values.",
    "3: Different ->nbs values.",
    "4: Curves have negative ->nbs values.",
    "5: Different ->bs0 bsplines.",
    "6: Different ->bs0->prev bsplines.",
    "7: Different -bs bsplines.",
    "8: Curves do not have loops of ->nbs bsplines.",
    "9: Curves have different bounding boxes",
};

const char* const kListCheck[] = {
    "0: 9 (number of valid AG_CRVS_LIST ag_check() messages)",
    "1: The AG_CRVS_LIST object class record is corrupt.",
    "2: ->n < 0",
    "3: ->n == 0 but ->crvs0 != NULL",
    "4: ->n == 0 but ->crvs != NULL",
    "5: fewer than ->n AG_CRVS in list",
    "6: there is a bad AG_CURVE in the list",
    "7: crvs0->prev != NULL",
    "8: the ->n - th AG_CRVS has ->next != NULL",
    "9: ->crvs is not in the list",
};

const char* const kListCompare[] = {
    "0: 4 (number of valid AG_CRVS_LIST ag_compare() messages)",
    "1: Different values of ->n",
    "2: Different AG_CURVEs in lists/loops",
    "3: The first list has fewer than ->n AG_CRVS",
    "4: The second list has fewer than ->n AG_CRVS",
};

const ag_messages kCurveMessages = {kCurveCheck, kCurveCompare};
const ag_messages kListMessages = {kListCheck, kListCompare};

// static_cast verifies nothing, so ob must already be an ag_curve; the methods are reached through
// the curve's own class record.
ag_curve* asCurve(ag_ob* ob)
{
    return static_cast<ag_curve*>(ob);
}

ag_crvs_list* asList(ag_ob* ob)
{
    return static_cast<ag_crvs_list*>(ob);
}

// Reports each failing test; returns false when the check should stop there.
struct Reporter
{
    ag_ob* ob;
    int indent;
    bool printing;
    // Code of the first failure, 0 while none has occurred; later failures are printed but do not
    // overwrite it.
    int first = 0;

    // Quiet and printing checks share one test sequence: a quiet check gets false and ends at its
    // first failure, a printing one gets true and goes on to list the rest.
    bool fail(int number)
    {
        if (!first)
            first = number;
        if (printing)
            ag_print_message(ob, number, indent);
        return printing;
    }
};

// Tests run in order of dependence. Those whose failure would make later steps follow a null
// pointer or an empty count return even when printing; the others stop the run only in a quiet
// check.
void runCurveChecks(ag_curve* crv, Reporter& r)
{
    if (ag_check_class_rec(AG_CURVE_ID, AG_POB1_ID, "AG_CURVE", int(sizeof(ag_curve))) != 0 && !r.fail(1))
        return;
    if (!crv->bs0) {
        r.fail(2);
        return;
    }
    if (crv->nbs < 1) {
        r.fail(3);
        return;
    }
    if ((crv->form < -2 || crv->form > 2) && !r.fail(4))
        return;
    // Joints are compared by knots only when there are at least two splines and the form is not
    // negative. A stored form of -2 is resolved by ag_get_form_crv first, so it does not switch
    // the test off by itself.
    bool param = false;
    if (crv->nbs >= 2) {
        const int form = crv->form == -2 ? ag_get_form_crv(crv) : crv->form;
        param = form >= 0;
    }
    if (!crv->bs0->prev) {
        r.fail(5);
        return;
    }
    if (crv->bs0->prev->next != crv->bs0 && !r.fail(6))
        return;
    double tol = 0.0;
    if (param) {
        double range[2];
        if (ag_dom_def_crv(crv, range) != 0) {
            if (!r.fail(7))
                return;
            param = false;
        } else {
            // The tolerance grows with the domain but not below a length of 1: a domain of length
            // 50 allows 50 * AG_tol_knot, one of length 0.2 still allows 1 * AG_tol_knot.
            tol = std::max(1.0, std::fabs(range[1] - range[0])) * AG_tol_knot;
        }
    }
    ag_spline* bs = crv->bs0;
    // A null cursor is acceptable, so it counts as found from the start; any other value must turn
    // up during the walk.
    bool found = !crv->bs;
    for (int i = 0; i < crv->nbs; ++i) {
        if (!bs) {
            r.fail(13);
            return;
        }
        if (bs == crv->bs)
            found = true;
        // The position picks the code: 8 for the first spline, 9 for the last, 10 for those
        // between. A curve of one spline gets 8, because the test for 9 needs i > 0.
        if (ag_check(bs) != 0) {
            if (i == 0 && !r.fail(8))
                return;
            if (i == crv->nbs - 1 && i > 0 && !r.fail(9))
                return;
            if (i > 0 && i < crv->nbs - 1) {
                // The cursor is left on the bad spline, so a failed check can change the curve's
                // state and the caller can read from bs which spline it was.
                crv->bs = bs;
                if (!r.fail(10))
                    return;
            }
            if (r.printing && (i == 0 || i == crv->nbs - 1))
                r.fail(10);
        } else if (bs->dim != crv->dim) {
            crv->bs = bs;
            if (!r.fail(11))
                return;
        } else if (i > 0 && param && bs->node0 && bs->node0->t && bs->prev->noden && bs->prev->noden->t &&
                   std::fabs(*bs->node0->t - *bs->prev->noden->t) > tol) {
            if (!r.fail(12))
                return;
        }
        // The joint test above compares the start knot of this spline with the end knot of the one
        // before, which is why it waits for i > 0 and skips splines without nodes.
        bs = bs->next;
    }
    // After nbs steps the walk must be back at bs0. With nbs 3 on a ring of four splines it stands
    // on the fourth, which gives 13.
    if (bs != crv->bs0 && !r.fail(13))
        return;
    if (!found)
        r.fail(14);
}

// Returns the code of the first failure, an index into kCurveCheck, or 0 for a sound curve.
int curveCheck(ag_ob* ob)
{
    Reporter r{ob, 0, false};
    runCurveChecks(asCurve(ob), r);
    return r.first;
}

// The codes have already been printed here, so the result only tells failure (100) from success
// (0).
int curveCheckPrint(ag_ob* ob, int indent)
{
    Reporter r{ob, indent, true};
    runCurveChecks(asCurve(ob), r);
    return r.first ? 100 : 0;
}

int curveCompare(ag_ob* oa, ag_ob* ob)
{
    ag_curve* a = asCurve(oa);
    ag_curve* b = asCurve(ob);
    if (a->dim != b->dim)
        return 1;
    // Forms are compared as ag_get_form_crv answers them, not as stored, so a form of -2 in one
    // curve does not by itself make a difference.
    if (ag_get_form_crv(a) != ag_get_form_crv(b))
        return 2;
    if (a->nbs != b->nbs)
        return 3;
    if (a->nbs < 0)
        return 4;
    if (a->nbs == 0)
        return 0;
    ag_spline* p = a->bs0;
    ag_spline* q = b->bs0;
    for (int i = 0; i < a->nbs; ++i, p = p->next, q = q->next) {
        if (!p || !q)
            return 8;
        if (ag_compare(p, q) != 0) {
            // For two splines the codes are 5 and 6 only; 7 needs a spline strictly between the
            // first and the last.
            if (i == 0)
                return 5;
            if (i == a->nbs - 1)
                return 6;
            // Both cursors are left on the differing pair, so the caller can find it after code 7.
            a->bs = p;
            b->bs = q;
            return 7;
        }
    }
    return 0;
}

ag_ob* curveCopy(ag_ob* ob)
{
    ag_curve* crv = asCurve(ob);
    if (crv->nbs <= 0 || crv->dim <= 0)
        return nullptr;
    ag_curve* c = ag_bld_crv(crv->dim);
    if (!c)
        return nullptr;
    c->form = crv->form;
    // The box is optional: if its memory is refused the copy simply goes without one, and curveBox
    // can build it later.
    if (crv->box && (c->box = ag_bld_mmbox(crv->dim)))
        ag_box_copy(crv->box, c->box, crv->dim);
    ag_spline* from = crv->bs0;
    ag_spline* last = nullptr;
    for (int i = 0; i < crv->nbs && from; ++i, from = from->next) {
        ag_spline* s = static_cast<ag_spline*>(ag_copy(from));
        if (!s) {
            ag_delete(&c);
            return nullptr;
        }
        // Inserts s between last and the start of the ring. This relies on ag_copy returning a
        // spline linked to itself: from A alone, inserting B gives A to B to A in both directions.
        if (last) {
            s->prev = last;
            s->next = last->next;
            last->next->prev = s;
            last->next = s;
        } else {
            c->bs0 = s;
        }
        last = s;
        // Counted as soon as the spline is linked, so count and ring agree if a later copy fails
        // and the curve goes to ag_delete.
        ++c->nbs;
    }
    // The copy's cursor starts at its own first spline; the source's cursor is not carried over,
    // since it points into the other ring.
    c->bs = c->bs0;
    return c;
}

int curvePrint(ag_ob* ob, int level)
{
    ag_curve* crv = asCurve(ob);
    // The level is the depth still to print: 0 prints nothing, 1 the fields alone, and from 2 on
    // the box and the splines follow with one level less.
    if (level == 0)
        return 0;
    AGI_printf("curve pointer: %p\n", static_cast<void*>(crv));
    AGI_printf("->dim          %d\n", crv->dim);
    AGI_printf("->form         %d\n", crv->form);
    AGI_printf("->nbs          %d\n", crv->nbs);
    AGI_printf("->bs0          %p\n", static_cast<void*>(crv->bs0));
    AGI_printf("->bs           %p\n", static_cast<void*>(crv->bs));
    if (level == 1)
        return 0;
    ag_box_print(crv->box, crv->dim);
    if (!crv->bs0 || crv->nbs <= 0)
        return -1;
    int result = 0;
    ag_spline* bs = crv->bs0;
    for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next)
        if (ag_print(bs, level - 1) != 0)
            result = -1;
    return result;
}

// Expects an empty curve, with bs0 null and nbs 0, because splines are appended and counted up
// from there. On failure the splines read so far stay attached to the object the caller passed in.
int curveRead(void* stream, ag_ob* ob)
{
    ag_curve* crv = asCurve(ob);
    int header[3];
    if (ag_fread_ints(header, 3, stream) != 3)
        return -1;
    const int dim = header[0], form = header[1], nbs = header[2];
    // The bounds are tested before any value is used, so a damaged header cannot set the dimension
    // or drive the loop beyond AG_MAX_COUNT.
    if (dim < 1 || dim > AG_MAX_DIM || form < -2 || form > 2 || nbs < 1 || nbs > AG_MAX_COUNT)
        return -1;
    crv->dim = dim;
    crv->form = form;
    for (int i = 0; i < nbs; ++i) {
        ag_ob* read = ag_read(stream);
        // ag_read can deliver an object of another class, so the id must be tested before the cast
        // below; a wrong object is deleted here because nothing else holds it.
        if (!read || read->id != AG_SPLINE_ID) {
            ag_delete(&read);
            return -1;
        }
        ag_spline* bs = static_cast<ag_spline*>(read);
        ag_spline* last = crv->bs0 ? AGI_crv_last_bs(crv) : nullptr;
        if (last) {
            bs->prev = last;
            bs->next = crv->bs0;
            last->next = bs;
            crv->bs0->prev = bs;
        } else {
            crv->bs0 = bs;
        }
        ++crv->nbs;
    }
    crv->bs = crv->bs0;
    if (AGI_box_read(stream, dim, &crv->box) != 0)
        return -1;
    // A bad box does not spoil the read, as it can be derived from the splines: a minimum above
    // the maximum in the first coordinate marks it invalid, and curveBox rebuilds it.
    if (crv->box && ag_box_check(crv->box, dim) != 0) {
        crv->box->min[0] = 1.0;
        crv->box->max[0] = -1.0;
    }
    // The individual reads do not compare splines with each other or with the header; this full
    // check catches differing dimensions and broken joints.
    return curveCheck(crv) == 0 ? 0 : -1;
}

int curveWrite(ag_ob* ob, void* stream)
{
    ag_curve* crv = asCurve(ob);
    if (!crv->bs0)
        return -1;
    // Called for its effect on the stored form, before the test below, which refuses a form still
    // at -2. curveRead would accept -2, so the writer is the stricter side.
    ag_get_form_crv(crv);
    if (crv->dim < 1 || crv->form < -1 || crv->form > 2 || crv->nbs < 0)
        return -1;
    // The order of header, splines and box must match curveRead exactly.
    const int header[3] = {crv->dim, crv->form, crv->nbs};
    if (ag_fwrite_ints(header, 3, stream) != 3)
        return -1;
    ag_spline* bs = crv->bs0;
    for (int i = 0; i < crv->nbs; ++i, bs = bs->next)
        if (!bs || ag_write(bs, stream) != 0)
            return -1;
    return ag_box_write(crv->box, crv->dim, stream);
}

// The box returned still belongs to the curve and is overwritten by later changes, so callers must
// neither free it nor count on its values after a change.
ag_mmbox* curveBox(ag_ob* ob, int)
{
    ag_curve* crv = asCurve(ob);
    if (crv->dim <= 0)
        return nullptr;
    if (ag_q_box_valid(crv->box))
        return crv->box;
    if (!crv->box && !(crv->box = ag_bld_mmbox(crv->dim)))
        return nullptr;
    bool any = false;
    ag_spline* bs = crv->bs0;
    for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next) {
        const ag_mmbox* b = ag_box(bs);
        if (!b)
            continue;
        if (any) {
            ag_box_box_join(crv->box, b, crv->box, crv->dim);
        } else {
            // The first box replaces the old contents instead of being joined to them: joining
            // 5..6 with the invalid mark 1..-1 would give 1..6.
            ag_box_copy(b, crv->box, crv->dim);
            any = true;
        }
    }
    // With no spline box to go by, the box is marked invalid again, so the next call tries afresh
    // and does not return leftovers.
    if (!any) {
        crv->box->min[0] = 1.0;
        crv->box->max[0] = -1.0;
        return nullptr;
    }
    return crv->box;
}

// Keeps the memory and spoils only the first coordinate, which is enough for curveBox to compute
// the box again.
int curveBoxdel(ag_ob* ob, int)
{
    ag_curve* crv = asCurve(ob);
    if (crv->box) {
        crv->box->min[0] = 1.0;
        crv->box->max[0] = -1.0;
    }
    return 0;
}

// Goes through ag_box, so an invalid cache is rebuilt first. Either corner may be null; one that
// is given needs room for dim values.
int curveBoxGet(ag_ob* ob, double* min, double* max)
{
    ag_curve* crv = asCurve(ob);
    const ag_mmbox* b = ag_box(crv);
    if (!b)
        return -1;
    if (min)
        std::copy(b->min, b->min + crv->dim, min);
    if (max)
        std::copy(b->max, b->max + crv->dim, max);
    return 0;
}

int curveBoxSet(ag_ob* ob, const double* min, const double* max)
{
    ag_curve* crv = asCurve(ob);
    if (!crv->box && !(crv->box = ag_bld_mmbox(crv->dim)))
        return -1;
    if (min)
        std::copy(min, min + crv->dim, crv->box->min);
    if (max)
        std::copy(max, max + crv->dim, crv->box->max);
    return 0;
}

// Applies a change to every spline, going on past a failure.
template <typename F>
int eachSpline(ag_curve* crv, F f)
{
    // A failure does not undo anything: the other splines keep the change, so a result of -1 can
    // mean a partly changed curve.
    int result = 0;
    ag_spline* bs = crv->bs0;
    for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next)
        if (f(bs) != 0)
            result = -1;
    return result;
}

int curveMirror(ag_ob* ob, const double* P, const double* N)
{
    ag_curve* crv = asCurve(ob);
    const int result = eachSpline(crv, [&](ag_spline* bs) { return ag_mirror(bs, P, N); });
    // A mirrored box need not have sides along the axes, so the cache is dropped and not
    // converted. The same holds for curveTransform.
    ag_boxdel(crv);
    return result;
}

int curveScale(ag_ob* ob, const double* C, double s)
{
    ag_curve* crv = asCurve(ob);
    const int result = eachSpline(crv, [&](ag_spline* bs) { return ag_scale(bs, C, s); });
    // Scaling keeps the box's sides parallel to the axes, so a cached box is changed with the
    // splines and needs no rebuild; curveTranslate does likewise.
    if (crv->box)
        ag_tr_box_scl(crv->box, C, crv->dim, s);
    return result;
}

int curveTransform(ag_ob* ob, const double* const* M)
{
    ag_curve* crv = asCurve(ob);
    const int result = eachSpline(crv, [&](ag_spline* bs) { return ag_transform(bs, M); });
    ag_boxdel(crv);
    return result;
}

int curveTranslate(ag_ob* ob, const double* V)
{
    ag_curve* crv = asCurve(ob);
    const int result = eachSpline(crv, [&](ag_spline* bs) { return ag_translate(bs, V); });
    if (crv->box)
        ag_tr_box_trn(crv->box, V, crv->dim);
    return result;
}

// The spline's own close point and point test, through its class record.
int splineClosePoint(ag_spline* bs, const double* P, double* t)
{
    const ag_class_record* r = ag_get_class_record(unsigned(bs->id));
    return r && r->close_point ? r->close_point(bs, P, t) : -1;
}

int splinePointOn(ag_spline* bs, const double* P, double* t, double eps)
{
    const ag_class_record* r = ag_get_class_record(unsigned(bs->id));
    return r && r->point_on ? r->point_on(bs, P, t, eps) : -1;
}

int curveClosePoint(ag_ob* ob, const double* P, double* t)
{
    ag_curve* crv = asCurve(ob);
    if (crv->nbs <= 0 || !crv->bs0)
        return -1;
    if (crv->nbs == 1)
        return splineClosePoint(crv->bs0, P, t);
    // Several splines are joined into one temporary spline, so a single search covers the whole
    // curve and t comes from that joined spline. The temporary belongs to this method and is freed
    // whatever the search answers.
    ag_spline* whole = ag_bs_crv(crv);
    if (!whole)
        return -1;
    const int result = splineClosePoint(whole, P, t);
    ag_db_bs_loop(&whole);
    return result;
}

int curvePointOn(ag_ob* ob, const double* P, double* t, double eps)
{
    ag_curve* crv = asCurve(ob);
    const ag_mmbox* b = ag_box(crv);
    // A cheap rejection before the costly spline tests. The box test works with squared distances,
    // hence eps * eps; a curve without a box also counts as not containing the point.
    if (!b || !ag_box_pt_eps2(b, P, crv->dim, eps * eps))
        return 0;
    if (crv->nbs <= 0 || !crv->bs0)
        return -1;
    ag_spline* bs = crv->bs0;
    for (int i = 0; i < crv->nbs && bs; ++i, bs = bs->next) {
        const int result = splinePointOn(bs, P, t, eps);
        // Any nonzero result ends the search, a failure as well as a hit; at a joint the earlier
        // spline therefore supplies t.
        if (result != 0)
            return result;
    }
    return 0;
}

int evalSpline(ag_spline* bs, int side, int nder, double** P, double t)
{
    const ag_class_record* r = ag_get_class_record(unsigned(bs->id));
    return r && r->eval ? r->eval(bs, side, nder, P, t) : -1;
}

int curveEval(ag_ob* ob, int side, int nder, double** P, double t)
{
    ag_curve* crv = asCurve(ob);
    if (nder < 0 || !std::isfinite(t))
        return -1;
    double range[2];
    if (ag_dom_def_crv(crv, range) != 0)
        return -1;
    const double c0 = range[0], c1 = range[1];
    const bool periodic = ag_get_form_crv(crv) > 0;
    // On a periodic curve t is first brought into the domain; on an open curve it is left as
    // given.
    if (periodic)
        ag_period_shift(&t, c0, c1);
    // The spline used is remembered even when there is only one: the tangent
    // rule at a vanishing derivative reads it.
    if (crv->nbs == 1) {
        crv->bs = crv->bs0;
        return evalSpline(crv->bs0, side, nder, P, t);
    }

    ag_spline* first = crv->bs0;
    ag_spline* last = AGI_crv_last_bs(crv);
    auto start = [](const ag_spline* bs) { return *bs->node0->t; };
    auto end = [](const ag_spline* bs) { return *bs->noden->t; };
    ag_spline* bs;
    // These two tests also take every t outside an open curve's domain, which goes unchanged to
    // the first or the last spline.
    if (t < end(first)) {
        bs = first;
    } else if (t >= start(last)) {
        bs = last;
    } else {
        // What remains lies strictly inside, so a cursor on either end moves one spline inwards.
        // Starting at the cursor keeps the walk short when successive parameters are close
        // together.
        bs = crv->bs;
        if (!bs || bs == first)
            bs = first->next;
        else if (bs == last)
            bs = last->prev;
        // The step limit stops the walk even if the knots are inconsistent and no spline covers t.
        // Of the two loops, the second steps back when the cursor was beyond t.
        for (int steps = 0; t >= end(bs) && bs != last && steps < crv->nbs; ++steps)
            bs = bs->next;
        for (int steps = 0; t < start(bs) && bs != first && steps < crv->nbs; ++steps)
            bs = bs->prev;
    }
    const double m = std::fabs(c1 - c0) * AG_tol_knot;
    const double s = start(bs), e = end(bs);
    bool joint = false;
    // Near a joint the side decides which spline answers. With splines on [0,1], [1,2], [2,3] and
    // t = 1, side 0 stays on the second spline, while side -1 steps back to the first. Requiring
    // the end to be nearer than the start settles very short splines, where both lie within m.
    if (std::fabs(t - e) <= m && std::fabs(t - e) < std::fabs(t - s) && side >= 0) {
        // At the closing joint of a periodic curve the parameter must jump along with the spline,
        // since the first spline knows the point as c0, not c1.
        if (periodic && bs == last) {
            t = c0;
            // The parameter has to be reset before the joint test below, which measures it against
            // the new spline's start.
            bs = first;
        } else if (bs != last && std::fabs(t - start(bs->next)) <= m) {
            bs = bs->next;
        }
    } else if (std::fabs(t - s) <= m && side < 0) {
        if (periodic && bs == first) {
            t = c1;
            bs = last;
        } else if (bs != first) {
            bs = bs->prev;
        }
    }
    // The joint on the side evaluated: the spline's end for side < 0, its start
    // otherwise; the open curve's own ends are no joints.
    if (side < 0)
        joint = std::fabs(t - end(bs)) <= m && (bs != last || periodic);
    else
        joint = std::fabs(t - start(bs)) <= m && (bs != first || periodic);
    // Remembered as the starting point of the next search, so evaluation writes to the curve
    // although it leaves the geometry alone.
    crv->bs = bs;
    const int result = evalSpline(bs, side, nder, P, t);
    if (result < 0)
        return result;
    // Failures have returned above, so the joint warning can replace only a success or the
    // spline's own warning.
    return joint ? 1 : result;
}

ag_ob* curveDivide(ag_ob* ob, double t)
{
    return ag_crv_div(asCurve(ob), t);
}

// The curve list.

void runListChecks(ag_crvs_list* list, Reporter& r)
{
    if (ag_check_class_rec(AG_CRVS_LIST_ID, AG_GOB_ID, "AG_CRVS_LIST", int(sizeof(ag_crvs_list))) != 0 &&
        !r.fail(1))
        return;
    if (list->n < 0) {
        r.fail(2);
        return;
    }
    // An empty list must have both pointers null; the chain tests below apply only when n is
    // positive.
    if (list->n == 0) {
        if (list->crvs0 && !r.fail(3))
            return;
        if (list->crvs)
            r.fail(4);
        return;
    }
    if (list->crvs0 && list->crvs0->prev && !r.fail(7))
        return;
    ag_crvs* node = list->crvs0;
    bool found = !list->crvs;
    for (int i = 0; i < list->n; ++i) {
        if (!node) {
            r.fail(5);
            return;
        }
        if (node == list->crvs)
            found = true;
        if ((!node->crv || ag_check(node->crv) != 0) && !r.fail(6))
            return;
        // Unlike a curve's ring, the chain must end in null exactly at the n-th node.
        if (i == list->n - 1 && node->next && !r.fail(8))
            return;
        node = node->next;
    }
    if (!found)
        r.fail(9);
}

int listCheck(ag_ob* ob)
{
    Reporter r{ob, 0, false};
    runListChecks(asList(ob), r);
    return r.first;
}

int listCheckPrint(ag_ob* ob, int indent)
{
    Reporter r{ob, indent, true};
    runListChecks(asList(ob), r);
    return r.first ? 100 : 0;
}

int listCompare(ag_ob* oa, ag_ob* ob)
{
    ag_crvs_list* a = asList(oa);
    ag_crvs_list* b = asList(ob);
    if (a->n != b->n)
        return 1;
    ag_crvs* p = a->crvs0;
    ag_crvs* q = b->crvs0;
    for (int i = 0; i < a->n; ++i, p = p->next, q = q->next) {
        // The counts are equal by now, so a null node means that chain is shorter than its own n;
        // the first list is tested first.
        if (!p)
            return 3;
        if (!q)
            return 4;
        if (ag_compare(p->crv, q->crv) != 0)
            return 2;
    }
    return 0;
}

ag_ob* listCopy(ag_ob* ob)
{
    ag_crvs_list* list = asList(ob);
    auto* c = static_cast<ag_crvs_list*>(ag_create(AG_CRVS_LIST_ID));
    if (!c)
        return nullptr;
    ag_crvs* node = list->crvs0;
    for (int i = 0; i < list->n && node; ++i, node = node->next) {
        ag_curve* crv = static_cast<ag_curve*>(ag_copy(node->crv));
        // Once appended, the curve is freed with the list. If the append fails it is still held
        // here, so both have to be deleted.
        if (!crv || !ag_crvl_app_crv(c, crv)) {
            ag_delete(&crv);
            ag_delete(&c);
            return nullptr;
        }
    }
    return c;
}

int listPrint(ag_ob* ob, int level)
{
    ag_crvs_list* list = asList(ob);
    if (level == 0)
        return 0;
    AGI_printf("curve list pointer: %p\n", static_cast<void*>(list));
    AGI_printf("->n                 %d\n", list->n);
    AGI_printf("->crvs0             %p\n", static_cast<void*>(list->crvs0));
    AGI_printf("->crvs              %p\n", static_cast<void*>(list->crvs));
    if (level == 1)
        return 0;
    int result = 0;
    ag_crvs* node = list->crvs0;
    // Curves get two levels less: level 2 asks them for nothing, level 3 for their fields, level 4
    // for their splines' fields too.
    for (int i = 0; i < list->n && node; ++i, node = node->next)
        if (ag_print(node->crv, level - 2) != 0)
            result = -1;
    return result;
}

// No count is stored: a flag 1 precedes each curve and a flag 0 ends the list, so two curves read
// as 1, curve, 1, curve, 0.
int listRead(void* stream, ag_ob* ob)
{
    ag_crvs_list* list = asList(ob);
    // One pass more than AG_MAX_COUNT leaves room for the closing 0 after a full list; a stream
    // that still has not ended by then is refused.
    for (int count = 0; count <= AG_MAX_COUNT; ++count) {
        int flag = 0;
        if (ag_fread_ints(&flag, 1, stream) != 1 || flag < 0 || flag > 1)
            return -1;
        if (flag == 0)
            return listCheck(list) == 0 ? 0 : -1;
        ag_ob* read = ag_read(stream);
        if (!read || read->id != AG_CURVE_ID) {
            ag_delete(&read);
            return -1;
        }
        ag_curve* crv = static_cast<ag_curve*>(read);
        if (!ag_crvl_app_crv(list, crv)) {
            ag_delete(&crv);
            return -1;
        }
    }
    return -1;
}

int listWrite(ag_ob* ob, void* stream)
{
    ag_crvs_list* list = asList(ob);
    const int one = 1, zero = 0;
    ag_crvs* node = list->crvs0;
    for (int i = 0; i < list->n; ++i, node = node->next)
        if (!node || ag_fwrite_ints(&one, 1, stream) != 1 || ag_write(node->crv, stream) != 0)
            return -1;
    return ag_fwrite_ints(&zero, 1, stream) == 1 ? 0 : -1;
}

// The curves may differ in dimension, so min and max need room for the largest one in the list.
int listBoxGet(ag_ob* ob, double* min, double* max)
{
    ag_crvs_list* list = asList(ob);
    if (!min || !max)
        return -1;
    min[0] = 1.0;
    max[0] = -1.0;
    // Number of coordinates that already hold a value. After a 2-D curve, a 3-D curve joins its
    // first two coordinates to the result and sets the third outright.
    int seen = 0;
    ag_crvs* node = list->crvs0;
    for (int i = 0; i < list->n && node; ++i, node = node->next) {
        ag_curve* crv = node->crv;
        const ag_mmbox* b = crv && crv->dim > 0 ? ag_box(crv) : nullptr;
        if (!b)
            continue;
        for (int c = 0; c < crv->dim; ++c) {
            if (c >= seen) {
                min[c] = b->min[c];
                max[c] = b->max[c];
            } else {
                min[c] = std::min(min[c], b->min[c]);
                max[c] = std::max(max[c], b->max[c]);
            }
        }
        seen = std::max(seen, crv->dim);
    }
    return seen > 0 ? 0 : -1;
}

template <typename F>
int eachCurve(ag_crvs_list* list, F f)
{
    int result = 0;
    ag_crvs* node = list->crvs0;
    for (int i = 0; i < list->n && node; ++i, node = node->next)
        if (f(node->crv) != 0)
            result = -1;
    return result;
}

// The list has no box of its own to maintain here; the method called for each curve takes care of
// that curve's cached box.
int listMirror(ag_ob* ob, const double* P, const double* N)
{
    return eachCurve(asList(ob), [&](ag_curve* c) { return ag_mirror(c, P, N); });
}

int listScale(ag_ob* ob, const double* C, double s)
{
    return eachCurve(asList(ob), [&](ag_curve* c) { return ag_scale(c, C, s); });
}

int listTransform(ag_ob* ob, const double* const* M)
{
    return eachCurve(asList(ob), [&](ag_curve* c) { return ag_transform(c, M); });
}

int listTranslate(ag_ob* ob, const double* V)
{
    return eachCurve(asList(ob), [&](ag_curve* c) { return ag_translate(c, V); });
}

} // namespace

// Assigns the curve's slots and leaves the record's other fields as they were, so a method added
// above has no effect until it is entered here.
void AGI_curve_class_methods(ag_class_record* r)
{
    r->messages = &kCurveMessages;
    r->check = curveCheck;
    r->check_print = curveCheckPrint;
    r->compare = curveCompare;
    r->copy = curveCopy;
    r->print = curvePrint;
    r->read = curveRead;
    r->write = curveWrite;
    r->box = curveBox;
    r->boxdel = curveBoxdel;
    r->box_get = curveBoxGet;
    r->box_set = curveBoxSet;
    r->mirror = curveMirror;
    r->scale = curveScale;
    r->transform = curveTransform;
    r->translate = curveTranslate;
    r->close_point = curveClosePoint;
    r->point_on = curvePointOn;
    r->eval = curveEval;
    r->divide1 = curveDivide;
}

// Lists get corners through box_get but no box, boxdel or box_set from here, and no evaluation,
// point or dividing methods either.
void AGI_curve_list_class_methods(ag_class_record* r)
{
    r->messages = &kListMessages;
    r->check = listCheck;
    r->check_print = listCheckPrint;
    r->compare = listCompare;
    r->copy = listCopy;
    r->print = listPrint;
    r->read = listRead;
    r->write = listWrite;
    r->box_get = listBoxGet;
    r->mirror = listMirror;
    r->scale = listScale;
    r->transform = listTransform;
    r->translate = listTranslate;
}
