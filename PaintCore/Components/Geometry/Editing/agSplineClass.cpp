/*
 * Supplies the operations of a spline object's class record: soundness checks, comparison,
 * printing, stream reading and writing, boxes, in-place transforms, point queries and evaluation.
 * A spline is a doubly linked chain of nodes whose domain runs from node0 to noden; the nodes of a
 * multiple knot share one knot pointer, so multiplicity is read from pointer equality. The box is
 * built on demand, kept on the spline, and marked invalid or moved along when the points change.
 * bs->node names the current span: the search along the chain leaves it on the span it evaluated,
 * while the checks and the point test put it back.
 */
#include "agSplineClass.h"

#include "agBezStore.h"
#include "agBox.h"
#include "agBuild.h"
#include "agCpList.h"
#include "agDispatch.h"
#include "agEval.h"
#include "agEvalSpan.h"
#include "agKeptSpanForms.h"
#include "agKnotShare.h"
#include "agLimits.h"
#include "agMatrix.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agCurveSetters.h"
#include "agCurveQueries.h"
#include "agClosestPoint.h"
#include "agPrecisionForm.h"
#include "agPrecisionQueries.h"
#include "agPrint.h"
#include "agScalar.h"
#include "agSpanForm.h"
#include "agSpanRecord.h"
#include "agSpline.h"
#include "agSplineEdit.h"
#include "agStream.h"
#include "agSubStructure.h"
#include "agTangentsNormals.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The index is the number that Reporter::fail takes and check returns, so an entry may be reworded
// but not moved.
const char* const kCheck[] = {
    "0: 31 (number of valid AG_SPLINE ag_check() messages)",
    "1: The AG_SPLINE object class record is corrupt.",
    "2: NULL ->node pointer",
    "3: NULL ->noden pointer",
    "4: dimension < 1",
    "5: degree < 1",
    "6: illegal number of spans",
    "7: illegal ->rat flag",
    "8: illegal ->form flag",
    "9: illegal ->ctype flag",
    "10: too few nodes to the left of ->node0",
    "11: too many nodes to the left of ->node0",
    "12: NULL ->node0->next pointer",
    "13: too few nodes to the right of ->node0",
    "14: ->noden incorrectly set",
    "15: too few nodes to the right of ->noden",
    "16: too many nodes to the right of ->noden",
    "17: illegal ->node pointer",
    "18: node has a NULL ->t pointer",
    "19: *bs->noden->t <= *bs->node0->t",
    "20: knot with multiplicity > degree",
    "21: knots descending or too close together",
    "22: node has NULL ->Pw pointer",
    "23: illegal non-positive weight",
    "24: non-positive denominator at ->node0->t",
    "25: non-positive denominator at ->noden->t",
    "26: non-positive denominator",
    "27: an incorrect ->form flag",
    "28: ->ctype = AG_POWER.. or AG_BEZIER.. but not a Bezier",
    "29: ->ctype = AG_C2_CUBIC but spline is not a cubic",
    "30: ->ctype != an allowed curve or spline type",
    "31: bspline is not G1 and has degree >= 2",
};

// compare returns an index into this table, or 0 when it finds no difference.
const char* const kCompare[] = {
    "0: 12 (number of valid AG_SPLINE ag_compare() messages)",
    "1: Different dimensions",
    "2: Different ->ctype flags",
    "3: Different ->form flags",
    "4: Different degrees",
    "5: Different number of spans",
    "6: Different ->rat flags",
    "7: Different domains",
    "8: Different knot values",
    "9: Different knot multiplicities",
    "10: Corrupt knot vector found",
    "11: Different control points",
    "12: Different bounding boxes",
};

const ag_messages kMessages = {kCheck, kCompare};

// One setting for all splines: while it is false, runChecks also demands tangent continuity from
// degree 2 up.
bool sm_kinks = false;

// The cast is unchecked, so the methods below rely on being called for splines only.
ag_spline* asSpline(ag_ob* ob)
{
    return static_cast<ag_spline*>(ob);
}

bool known(const ag_cnode* n)
{
    return n && n->t;
}

// Reports each failing test; returns false when the check should stop there.
struct Reporter
{
    ag_spline* bs;
    int indent;
    bool printing;
    int first = 0;

    // The result means "go on". A printing run continues, so that one pass lists all it can reach;
    // a silent check stops, since it needs just the first number.
    bool fail(int number)
    {
        if (!first)
            first = number;
        if (printing)
            ag_print_message(bs, number, indent);
        return printing;
    }
};

// The homogeneous denominator of the spline at t, evaluated on the span at node.
bool denominator(ag_spline* bs, ag_cnode* node, double t, double* w)
{
    double values[AG_MAX_DIM + 1];
    ag_cpoint out{nullptr, nullptr, values};
    // The span to evaluate is chosen through bs->node, so the caller's current span is saved and
    // put back.
    ag_cnode* saved = bs->node;
    bs->node = node;
    const int result = ag_eval_hspan(t, 0, bs, &out);
    bs->node = saved;
    *w = values[bs->dim];
    return result == 0;
}

// The groups run from header fields to the chain, then knots, weights and the flags derived from
// them, because each group follows pointers and counts that the one before has established. A
// failure that would make a later walk impossible returns at once, even when printing.
void runChecks(ag_spline* bs, Reporter& r)
{
    if (ag_check_class_rec(AG_SPLINE_ID, AG_POB1_ID, "AG_SPLINE", int(sizeof(ag_spline))) != 0 && !r.fail(1))
        return;
    // Cleared by a null end node or a bad dimension, degree, span count or rat flag. The walks
    // below are driven by these values, so one such failure ends the check after the header tests.
    // A bad form or ctype does not clear it.
    bool structural = true;
    auto need = [&](bool ok, int number) {
        if (!ok) {
            structural = false;
            r.fail(number);
        }
        return ok;
    };
    if (!need(bs->node0 != nullptr, 2) && !r.printing)
        return;
    if (!need(bs->noden != nullptr, 3) && !r.printing)
        return;
    const int m = bs->degree, n = bs->span_count;
    if ((!need(bs->dim >= 1, 4) || !need(m >= 1, 5) || !need(n >= 1, 6)) && !r.printing)
        return;
    if (bs->rat < -1 || bs->rat > 1) {
        structural = false;
        if (!r.fail(7))
            return;
    }
    if ((bs->form < -2 || bs->form > 2) && !r.fail(8))
        return;
    if ((bs->ctype < 0 || bs->ctype > 255) && !r.fail(9))
        return;
    if (!structural)
        return;

    // The chain: m - 1 nodes before node0, n to noden, m - 1 after it.
    ag_cnode* first = bs->node0;
    // For degree 3 with 2 spans this means 2 nodes before node0, 2 steps on to noden and 2 nodes
    // after it: 7 knots in all. The control points sit on node0 and the 4 nodes that follow it.
    for (int i = 0; i < m - 1; ++i) {
        if (!first->prev) {
            r.fail(10);
            return;
        }
        first = first->prev;
    }
    if (first->prev && !r.fail(11))
        return;
    if (!bs->node0->next) {
        r.fail(12);
        return;
    }
    ag_cnode* end = bs->node0;
    for (int i = 0; i < n; ++i) {
        if (!end->next) {
            r.fail(13);
            return;
        }
        end = end->next;
    }
    if (end != bs->noden) {
        r.fail(14);
        return;
    }
    for (int i = 0; i < m - 1; ++i) {
        if (!end->next) {
            r.fail(15);
            return;
        }
        end = end->next;
    }
    if (end->next && !r.fail(16))
        return;
    // A null current node is accepted; any other must be found in this chain.
    bool nodeFound = !bs->node;
    for (ag_cnode* k = first; k; k = k->next) {
        if (k == bs->node)
            nodeFound = true;
        if (!k->t) {
            r.fail(18);
            return;
        }
    }
    if (!nodeFound && !r.fail(17))
        return;
    if (!(*bs->noden->t > *bs->node0->t) && !r.fail(19))
        return;

    // Knot runs; for a homogeneous spline the first full-multiplicity run whose
    // last point has a non-positive weight.
    ag_cnode* badWeight = nullptr;
    bool startFull = false, endFull = false;
    for (ag_cnode* k = first; k;) {
        ag_cnode* last = k;
        int count = 1;
        // Equal values in separate storage do not form a run. Two such nodes count as two runs and
        // then fail test 21, because the gap between them is 0.
        while (last->next && last->next->t == k->t) {
            last = last->next;
            ++count;
        }
        if (count > m && !r.fail(20))
            return;
        if (last->next && !(*last->next->t - *k->t > AG_tol_knot) && !r.fail(21))
            return;
        // When m nodes share the knot at an end of the domain, the curve passes through the
        // control point there, so its denominator is that point's weight and badWeight covers it.
        // Only an end without a full run needs the evaluation further down.
        if (count == m && last == bs->node0)
            startFull = true;
        if (count == m && !last->next)
            endFull = true;
        if (bs->rat == -1 && count == m && !badWeight && last->Pw && !(last->Pw[bs->dim] > 0.0))
            badWeight = last;
        k = last->next;
    }
    for (ag_cnode* k = bs->node0; k; k = k->next) {
        if (!k->Pw) {
            r.fail(22);
            return;
        }
    }
    if (bs->rat == 1) {
        for (ag_cnode* k = bs->node0; k; k = k->next)
            if (!(k->Pw[bs->dim] > 0.0)) {
                if (!r.fail(23))
                    return;
                // One report is enough, however many weights fail.
                break;
            }
    } else if (bs->rat == -1) {
        if (badWeight) {
            if (!r.fail(26))
                return;
        } else {
            double w = 0.0;
            if (!startFull && (!denominator(bs, bs->node0, *bs->node0->t, &w) || !(w > 0.0)) && !r.fail(24))
                return;
            // The end of the domain is evaluated on the span that finishes there, which begins at
            // noden->prev.
            if (!endFull && (!denominator(bs, bs->noden->prev, *bs->noden->t, &w) || !(w > 0.0)) &&
                !r.fail(25))
                return;
        }
    }
    if (bs->form >= -1) {
        const int q = ag_q_bsp(bs, AG_tol_knot, AG_tol_dist);
        // For degree 1 the silent check accepts any positive form when the computed one is
        // positive, so a stored 1 passes against a computed 2. A printing run still reports the
        // difference.
        const bool lenient = !r.printing && q > 0 && m == 1;
        const bool ok = lenient ? bs->form > 0 : bs->form == q;
        if (!ok && !r.fail(27))
            return;
    }
    const int ctype = bs->ctype;
    if (ctype >= 0 && ctype <= 5) {
    } else if (ctype == AG_BS_C2_CUBIC) {
        if (m != 3 && !r.fail(29))
            return;
    } else if (ctype >= AG_POWER && ctype <= AG_BEZIER01) {
        // The flag is cleared during the query and put back after it, so that the answer cannot
        // rest on the very claim being tested.
        bs->ctype = 0;
        const int bezier = ag_q_Bez(bs);
        bs->ctype = ctype;
        if (!bezier && !r.fail(28))
            return;
    } else if (!r.fail(30)) {
        return;
    }
    if (m >= 2 && !sm_kinks && !ag_q_G1(bs))
        r.fail(31);
}

int check(ag_ob* ob)
{
    Reporter r{asSpline(ob), 0, false};
    runChecks(asSpline(ob), r);
    return r.first;
}

int checkPrint(ag_ob* ob, int indent)
{
    Reporter r{asSpline(ob), indent, true};
    runChecks(asSpline(ob), r);
    // The numbers have gone to the printout; the caller learns only that something failed.
    return r.first ? 100 : 0;
}

// A domain that ag_domain_bs cannot give counts as length 0.
double domainLength(const ag_spline* bs)
{
    double range[2];
    return ag_domain_bs(bs, range) == 0 ? range[1] - range[0] : 0.0;
}

// -1 marks a missing or invalid box, a value no squared length can take.
double boxDiagonal2(const ag_spline* bs)
{
    if (!ag_q_box_valid(bs->box))
        return -1.0;
    return ag_v_dist2(bs->box->min, bs->box->max, bs->dim);
}

// Plain fields come first because the walks depend on them: once degree and span count agree, one
// loop count serves both chains.
int compare(ag_ob* oa, ag_ob* ob)
{
    ag_spline* a = asSpline(oa);
    ag_spline* b = asSpline(ob);
    if (a->dim != b->dim)
        return 1;
    if (a->ctype != b->ctype)
        return 2;
    if (ag_get_form_bs(a) != ag_get_form_bs(b))
        return 3;
    if (a->degree != b->degree)
        return 4;
    if (a->span_count != b->span_count)
        return 5;
    if (a->rat != b->rat)
        return 6;
    const double la = domainLength(a), lb = domainLength(b);
    // The knot tolerance follows the longer domain: lengths 10 and 8 allow a difference of 10 *
    // AG_tol_knot, both between the lengths and between single knots.
    const double h = AG_tol_knot * std::max(std::fabs(la), std::fabs(lb));
    if (std::fabs(lb - la) > h)
        return 7;
    const int knots = 2 * a->degree + a->span_count - 1;
    const ag_cnode* p = AGI_getFirstSplineNode(a);
    const ag_cnode* q = AGI_getFirstSplineNode(b);
    for (int i = 0; i < knots; ++i, p = p->next, q = q->next) {
        if (!known(p) || !known(q))
            return 10;
        if (std::fabs(*p->t - *q->t) > h)
            return 8;
        // The values agree by now, so what differs here is the sharing: one spline joins this knot
        // to the one before it, the other holds it separately. The first node is skipped, as it
        // has no predecessor to compare.
        if (i > 0 && (p->prev->t == p->t) != (q->prev->t == q->t))
            return 9;
    }
    // The point tolerance grows with the squared box diagonal, from a or else from b, and is at
    // least AG_tol_mach. A box of 3 by 4 gives 25 * AG_tol_mach. Only a box that is already valid
    // is used; none is built here.
    double d2 = boxDiagonal2(a);
    if (d2 < 0.0)
        d2 = boxDiagonal2(b);
    const double e = AG_tol_mach * std::max(1.0, d2 < 0.0 ? 1.0 : d2);
    const int size = AGI_bs_point_size(a);
    p = a->node0;
    q = b->node0;
    for (int i = 0; i < a->degree + a->span_count; ++i, p = p->next, q = q->next) {
        if (!p || !q || !p->Pw || !q->Pw || !ag_q_dist2(p->Pw, q->Pw, size, e))
            return 11;
    }
    return 0;
}

ag_ob* copy(ag_ob* ob)
{
    ag_spline* bs = asSpline(ob);
    // Read before the copy and set on the result, so that the copy carries the flag the source had
    // on entry, whatever ag_bs_copy leaves there.
    const int form = bs->form;
    ag_spline* c = ag_bs_copy(bs, nullptr, nullptr);
    if (c)
        c->form = form;
    return c;
}

const char* ratText(int rat)
{
    switch (rat) {
    case 0: return "not rational)\n";
    case 1: return "non-homogeneous rational)\n";
    case -1: return "homogeneous rational)\n";
    default: return "Illegal value)\n";
    }
}

const char* formText(int form)
{
    switch (form) {
    case 0: return "open)\n";
    case 1: return "closed)\n";
    case 2: return "closed with periodic control data)\n";
    case -2: return "invalid)\n";
    default: return "Illegal value)\n";
    }
}

void printPoint(const ag_cnode* n, int size, int index)
{
    AGI_printf("%3d: ", index);
    if (!n) {
        ag_prstr("{ NULL!? }\n");
        return;
    }
    ag_prstr("{");
    if (!n->Pw)
        ag_prstr(" NULL ");
    for (int i = 0; n->Pw && i < size; ++i)
        AGI_printf(i + 1 < size ? " %g," : " %g ", n->Pw[i]);
    ag_prstr("}\n");
}

// Level 0 prints nothing, 1 the header fields, 2 adds the box, the knots and the two end control
// points, and any other level prints all control points. -1 means the chain was too short to
// print.
int print(ag_ob* ob, int level)
{
    ag_spline* bs = asSpline(ob);
    if (level == 0)
        return 0;
    AGI_printf("dimension: %d\n", bs->dim);
    AGI_printf("degree %d  spans %d\n", bs->degree, bs->span_count);
    AGI_printf("->rat %d (", bs->rat);
    ag_prstr(ratText(bs->rat));
    AGI_printf("B-spline type: %d (%s)\n", bs->ctype, AGI_bs_type_name(bs->ctype));
    AGI_printf("->form %d  (", bs->form);
    ag_prstr(formText(bs->form));
    AGI_printf("->prev %p  ->next %p\n", static_cast<void*>(bs->prev), static_cast<void*>(bs->next));
    if (level == 1)
        return 0;
    ag_box_print(bs->box, bs->dim);
    const int m = bs->degree;
    int before = 0;
    // Counted before any knot is printed, since a chain without m - 1 nodes ahead of node0 has no
    // complete knot vector.
    for (const ag_cnode* n = bs->node0; n && n->prev; n = n->prev)
        ++before;
    if (!bs->node0 || before < m - 1) {
        ag_prstr("This bspline data structure contains errors.\n");
        return -1;
    }
    ag_prstr("knot vector (multiplicity) value\n");
    int count = 0, distinct = 0;
    for (const ag_cnode* n = AGI_getFirstSplineNode(bs); n;) {
        if (!n->t)
            break;
        int run = 1;
        const ag_cnode* last = n;
        while (last->next && last->next->t == n->t) {
            last = last->next;
            ++run;
        }
        AGI_printf(distinct % 5 == 4 ? "(%d) %g\n" : "(%d) %g  ", run, *n->t);
        ++distinct;
        count += run;
        n = last->next;
    }
    // Also reached when the loop above stopped at a node that has no knot.
    if (count < 2 * m + bs->span_count - 1) {
        ag_prstr("Not enough knots\n");
        return -1;
    }
    ag_prstr("\nControl points:");
    ag_prstr("\n");
    const int size = AGI_bs_point_size(bs), points = m + bs->span_count;
    if (level == 2) {
        const ag_cnode* last = bs->node0;
        for (int i = 1; i < points && last; ++i)
            last = last->next;
        printPoint(bs->node0, size, 0);
        if (points > 2)
            AGI_printf("... ( %d control points ) ..., \n", points - 2);
        if (points > 1)
            printPoint(last, size, points - 1);
        return 0;
    }
    const ag_cnode* n = bs->node0;
    for (int i = 0; i < points; ++i, n = n ? n->next : nullptr)
        printPoint(n, size, i);
    return 0;
}

// A growing array of knot runs, claimed as the runs arrive.
struct RunArray
{
    struct Run
    {
        int count;
        double value;
    };
    Run* runs = nullptr;
    int size = 0;
    int capacity = 0;

    ~RunArray()
    {
        void* block = runs;
        // The size given back must be the size claimed, hence capacity and not size.
        if (block)
            ag_dal_mem(&block, sizeof(Run) * std::size_t(capacity));
    }
    // Capacity goes 8, 16, 32 and so on. When a claim fails, the old array is untouched and the
    // destructor still frees it.
    bool push(int count, double value)
    {
        if (size == capacity) {
            const int grown = capacity ? capacity * 2 : 8;
            void* block = ag_al_mem(sizeof(Run) * std::size_t(grown));
            if (!block)
                return false;
            if (runs)
                std::memcpy(block, runs, sizeof(Run) * std::size_t(size));
            void* old = runs;
            if (old)
                ag_dal_mem(&old, sizeof(Run) * std::size_t(capacity));
            runs = static_cast<Run*>(block);
            capacity = grown;
        }
        runs[size++] = {count, value};
        return true;
    }
};

// Takes the record in the order write puts it out: six header integers, the knot runs, m + n
// points, the box. A failure while the chain is being made frees the chain and nulls node0, noden
// and node; one in the box or in the final check returns -1 with the chain still on bs.
int read(void* stream, ag_ob* ob)
{
    ag_spline* bs = asSpline(ob);
    int header[6];
    if (ag_fread_ints(header, 6, stream) != 6)
        return -1;
    const int dim = header[0], form = header[1], ctype = header[2], m = header[3], n = header[4], rat = header[5];
    // The limits also guard the fixed arrays: values holds AG_MAX_DIM numbers, so a rational
    // spline, whose points carry a weight as well, may have at most AG_MAX_DIM - 1 coordinates.
    if (dim < 1 || dim > AG_MAX_DIM || form < -2 || form > 2 || m < 1 || m > AG_MAX_DEGREE || n < 1 ||
        n > AG_MAX_COUNT || rat < -1 || rat > 1 || dim + (rat != 0 ? 1 : 0) > AG_MAX_DIM)
        return -1;
    bs->dim = dim;
    bs->form = form;
    bs->ctype = ctype;
    bs->degree = m;
    bs->span_count = n;
    bs->rat = rat;
    const int knots = 2 * m + n - 1, size = AGI_bs_point_size(bs);

    RunArray runs;
    // The runs must fill the knot vector exactly, so one that would overshoot is refused. Degree 3
    // with one span needs 2 * 3 + 1 - 1 = 6 knots, for example two runs of 3.
    for (int total = 0; total < knots;) {
        int count = 0;
        double value = 0.0;
        if (AGI_fread_count(&count, m, stream) != 0 || count < 1 || ag_fread_doubles(&value, 1, stream) != 1 ||
            !std::isfinite(value) || total + count > knots || !runs.push(count, value))
            return -1;
        total += count;
    }
    // Chain position p (0 .. knots - 1) belongs to run runOf[p]; node0 sits at
    // m - 1.  Points are read and their nodes made one at a time; the m - 1
    // knot-only nodes come last, so that nothing is claimed before its data.
    auto runOf = [&](int position) {
        // With runs of 3 and 3, position 2 gives run 0, as covered starts at 3. For position 3 the
        // second run is added, covered becomes 6 and the result is 1. The position must be below
        // knots, or the loop would step past the last run.
        int r = 0;
        for (int covered = runs.runs[0].count; covered <= position; covered += runs.runs[r].count)
            ++r;
        return r;
    };
    int run = runOf(m - 1);
    int runEnd = 0;  // first chain position after the current run
    for (int r = 0; r <= run; ++r)
        runEnd += runs.runs[r].count;
    double* knot = nullptr;
    ag_cnode* last = nullptr;
    double values[AG_MAX_DIM];
    bool ok = true;
    for (int i = 0; i < m + n && ok; ++i) {
        const int position = m - 1 + i;
        // The first point needs a new knot even when its run began at an earlier position; the
        // knot-only nodes of that run are given the same pointer later.
        bool fresh = !knot;
        // The last position used is knots - 1, so whenever the end of a run is reached here
        // another run follows.
        if (position == runEnd) {
            ++run;
            runEnd += runs.runs[run].count;
            fresh = true;
        }
        ok = ag_fread_doubles(values, size, stream) == size;
        for (int v = 0; ok && v < size; ++v)
            ok = std::isfinite(values[v]);
        if (!ok)
            break;
        double* t = fresh ? ag_al_dbl(1) : knot;
        if (t && fresh)
            *t = runs.runs[run].value;
        double* Pw = t ? ag_al_dbl(size) : nullptr;
        ag_cnode* node = Pw ? ag_bld_cnd(nullptr, last, Pw, t) : nullptr;
        if (!node) {
            ag_dal_dbl(&Pw, size);
            // A knot shared with an earlier node belongs to the chain and goes with it; only one
            // claimed in this turn is given back here.
            if (t && fresh)
                ag_dal_dbl(&t, 1);
            ok = false;
            break;
        }
        knot = t;
        std::copy(values, values + size, Pw);
        if (i == 0)
            bs->node0 = node;
        if (i == n)
            bs->noden = node;
        last = node;
    }
    ag_cnode* front = bs->node0;
    for (int position = m - 2; ok && position >= 0; --position) {
        // Sharing the knot of the node after it when both are in one run.
        double* t = runOf(position) == runOf(position + 1) ? front->t : ag_al_dbl(1);
        if (t && t != front->t)
            *t = runs.runs[runOf(position)].value;
        ag_cnode* node = t ? ag_bld_cnd(front, nullptr, nullptr, t) : nullptr;
        if (!node) {
            if (t && t != front->t)
                ag_dal_dbl(&t, 1);
            ok = false;
            break;
        }
        front = node;
    }
    if (!ok) {
        ag_cnode* any = last ? last : bs->node0;
        ag_db_cnd_l(&any, size);
        bs->node0 = bs->noden = bs->node = nullptr;
        return -1;
    }
    bs->node = bs->node0;
    if (AGI_box_read(stream, dim, &bs->box) != 0)
        return -1;
    // A bad box does not fail the read. It is marked invalid, and box computes a new one when
    // asked.
    if (bs->box && ag_box_check(bs->box, dim) != 0) {
        bs->box->min[0] = 1.0;
        bs->box->max[0] = -1.0;
    }
    // A spline the class would call unsound is no spline: knots out of order,
    // weights that are not positive, flags that do not fit the data.
    const bool kinks = sm_kinks;
    // Kinks are allowed for this one check, so a spline with corners can be read whatever the
    // setting; the setting is put back before the result is used.
    sm_kinks = true;
    const int sound = check(bs);
    sm_kinks = kinks;
    return sound == 0 ? 0 : -1;
}

// -1 can come after part of the record has gone out, because the runs are counted while they are
// being written.
int write(ag_ob* ob, void* stream)
{
    ag_spline* bs = asSpline(ob);
    const int m = bs->degree, n = bs->span_count;
    if (bs->dim < 1 || m < 1 || n < 1 || bs->rat < -1 || bs->rat > 1 || !bs->node0 || !bs->noden)
        return -1;
    const int computed = ag_get_form_bs(bs);
    if (computed < -1 || computed > 2)
        return -1;
    const int header[6] = {bs->dim, bs->form, bs->ctype, m, n, bs->rat};
    if (ag_fwrite_ints(header, 6, stream) != 6)
        return -1;
    int total = 0;
    for (const ag_cnode* k = AGI_getFirstSplineNode(bs); k;) {
        if (!k->t)
            return -1;
        int count = 1;
        const ag_cnode* last = k;
        while (last->next && last->next->t == k->t) {
            last = last->next;
            ++count;
        }
        // A run longer than the degree would be refused by the check at the end of read.
        if (count > m || ag_fwrite_ints(&count, 1, stream) != 1 || ag_fwrite_doubles(k->t, 1, stream) != 1)
            return -1;
        total += count;
        k = last->next;
    }
    if (total != 2 * m + n - 1)
        return -1;
    const int size = AGI_bs_point_size(bs);
    const ag_cnode* k = bs->node0;
    for (int i = 0; i < m + n; ++i, k = k->next)
        if (!k || !k->Pw || ag_fwrite_doubles(k->Pw, size, stream) != size)
            return -1;
    return ag_box_write(bs->box, bs->dim, stream);
}

int display(ag_ob* ob)
{
    return ag_display_bs(asSpline(ob));
}

// The homogeneous points of one Bezier span (dim + 1 values each).
void homogeneousPoints(const ag_spline* bez, double* out)
{
    // The weight is stored at index dim, so the spline must be rational. With rat 1 the
    // coordinates are real and are multiplied by it: (2, 3) with weight 0.5 becomes (1, 1.5, 0.5).
    // With rat -1 they are already products and are copied as they stand.
    const int dim = bez->dim, size = dim + 1;
    const ag_cnode* n = bez->node0;
    for (int i = 0; i <= bez->degree; ++i, n = n->next) {
        std::copy(n->Pw, n->Pw + size, out + i * size);
        if (bez->rat == 1)
            for (int c = 0; c < dim; ++c)
                out[i * size + c] *= n->Pw[dim];
    }
}

// The box of one span of a homogeneous spline with weights that are not all
// positive: the span made Bezier on a copy and bounded by halves.
bool weightedSpanBox(ag_spline* bs, ag_mmbox* box)
{
    // The conversion works in place, hence the copy. Only the first degree + 1 points are read
    // afterwards, so bs must have a single span.
    ag_spline* c = ag_bs_copy(bs, nullptr, nullptr);
    if (!c)
        return false;
    ag_bs_Bez_spans(c);
    double points[(AG_MAX_DEGREE + 1) * AG_MAX_DIM];
    homogeneousPoints(c, points);
    const int result = AGI_rat_Bez_box(c->dim, c->degree, points, box->min, box->max, 0);
    ag_delete(&c);
    return result == 0;
}

// With positive weights a spline lies in the convex hull of its control points, so their box
// encloses it, though not always tightly. Homogeneous points are divided by their weight first; a
// zero weight or a missing point gives false and leaves the box half made, for the caller to
// invalidate.
bool hullBox(ag_spline* bs, ag_mmbox* box)
{
    const int dim = bs->dim;
    bool first = true;
    double P[AG_MAX_DIM];
    const ag_cnode* n = bs->node0;
    for (int i = 0; i < bs->degree + bs->span_count; ++i, n = n->next) {
        if (!n || !n->Pw)
            return false;
        if (bs->rat == -1) {
            if (n->Pw[dim] == 0.0)
                return false;
            for (int c = 0; c < dim; ++c)
                P[c] = n->Pw[c] / n->Pw[dim];
        } else {
            std::copy(n->Pw, n->Pw + dim, P);
        }
        if (first) {
            std::copy(P, P + dim, box->min);
            std::copy(P, P + dim, box->max);
            first = false;
        } else {
            ag_box_V_join(box, P, box, dim);
        }
    }
    return !first;
}

// A minimum above the maximum in the first coordinate is the mark; the storage stays for the next
// box.
void invalidate(ag_mmbox* box)
{
    box->min[0] = 1.0;
    box->max[0] = -1.0;
}

// The result is the spline's own record, not a copy, so the caller must not free it. A valid box
// is returned before the type or the points are looked at, so code that moves points has to
// invalidate or move the box itself.
ag_mmbox* box(ag_ob* ob, int)
{
    ag_spline* bs = asSpline(ob);
    if (bs->dim <= 0)
        return nullptr;
    if (ag_q_box_valid(bs->box))
        return bs->box;
    // In a power form the stored values are polynomial coefficients, which do not enclose the
    // curve.
    if (bs->ctype == AG_POWER || bs->ctype == AG_POWER01 || bs->ctype == AG_POWER_STD)
        return nullptr;
    if (!bs->box && !(bs->box = ag_bld_mmbox(bs->dim)))
        return nullptr;
    ag_mmbox* b = bs->box;
    // An exactly known curve is bounded by its own samples, not by the points.
    if (ag_q_bs_prc(bs)) {
        if (ag_bs_box_prc(bs, 0, b) == 0)
            return b;
        invalidate(b);
        return nullptr;
    }
    ag_cnode* bad = nullptr;
    // Looks for the first weight that is not above zero, which includes a NaN. With such a weight
    // the hull no longer bounds the curve. A missing point ends the search and is then caught by
    // hullBox.
    if (bs->rat == -1)
        for (ag_cnode* n = bs->node0; n && n->Pw && !bad; n = n->next)
            if (!(n->Pw[bs->dim] > 0.0))
                bad = n;
    bool ok;
    if (!bad) {
        ok = hullBox(bs, b);
    } else if (bs->span_count > 1) {
        // Split where the weight fails (or after the first span) and join the
        // pieces' boxes.
        const double a = *bs->node0->t, e = *bs->noden->t;
        double t = bad->t ? *bad->t : a;
        // The split must fall strictly inside the domain. With knots 0, 1, 2 and the bad weight on
        // the node at 0, t = 0 is refused and the next knot, 1, is taken; the middle of the domain
        // is the last resort.
        if (!(t > a && t < e))
            t = *bs->node0->next->t;
        if (!(t > a && t < e))
            t = 0.5 * (a + e);
        ag_spline* rest = ag_bs_copy(bs, nullptr, nullptr);
        ag_spline* front = rest ? ag_bs_div(rest, t) : nullptr;
        ag_mmbox* fb = front && front != rest ? ag_box(front) : nullptr;
        ag_mmbox* rb = fb ? ag_box(rest) : nullptr;
        ok = fb && rb;
        if (ok)
            ag_box_box_join(fb, rb, b, bs->dim);
        // front is boxed and deleted only as a spline separate from rest, so that nothing is
        // deleted twice.
        if (front && front != rest)
            ag_delete(&front);
        ag_delete(&rest);
    } else {
        ok = weightedSpanBox(bs, b);
    }
    if (!ok) {
        invalidate(b);
        return nullptr;
    }
    return b;
}

int boxdel(ag_ob* ob, int)
{
    ag_spline* bs = asSpline(ob);
    // The record is kept and only marked, so the next call of box refills it in place.
    if (bs->box)
        invalidate(bs->box);
    AGI_bs_edited(bs);
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    ag_spline* bs = asSpline(ob);
    const ag_mmbox* b = ag_box(bs);
    if (!b)
        return -1;
    // Either corner may be null when the caller does not want it.
    if (min)
        std::copy(b->min, b->min + bs->dim, min);
    if (max)
        std::copy(b->max, b->max + bs->dim, max);
    return 0;
}

int boxSet(ag_ob* ob, const double* min, const double* max)
{
    // The corners are stored as given and not compared with the control points; box hands them out
    // for as long as they form a valid box.
    ag_spline* bs = asSpline(ob);
    if (!bs->box && !(bs->box = ag_bld_mmbox(bs->dim)))
        return -1;
    if (min)
        std::copy(min, min + bs->dim, bs->box->min);
    if (max)
        std::copy(max, max + bs->dim, bs->box->max);
    return 0;
}

// Applies f to every control point (all m + n): -1 when one is missing.
template <typename F>
int eachPoint(ag_spline* bs, F f)
{
    ag_cnode* n = bs->node0;
    if (bs->dim < 1 || !n)
        return -1;
    for (int i = 0; i < bs->degree + bs->span_count; ++i, n = n->next) {
        if (!n || !n->Pw)
            return -1;
        // Homogeneous coordinates are already multiplied by the weight, so an offset must be
        // multiplied too; in the other forms f gets 1. Points ahead of a missing one have already
        // been changed when -1 is returned.
        f(n->Pw, bs->rat == -1 ? n->Pw[bs->dim] : 1.0);
    }
    return 0;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    ag_spline* bs = asSpline(ob);
    const int dim = bs->dim;
    ag_sub_str_clr(&bs->sub);
    const double pu = ag_v_dot(P, N, dim);
    const int result = eachPoint(bs, [&](double* X, double w) {
        // d is the signed distance from the point to the plane through P, times the weight, and N
        // must have unit length. With N = (0, 0, 1), P at height 1 and a point at height 3, d = 1
        // - 3 = -2 and the point moves by -4 to -1.
        const double d = pu * w - ag_v_dot(X, N, dim);
        ag_V_ApbB(X, N, X, dim, 2.0 * d);
    });
    // A reflection in a tilted plane does not turn one axis-parallel box into another, so the box
    // is dropped and not moved.
    ag_boxdel(bs);
    return result;
}

int scale(ag_ob* ob, const double* C, double s)
{
    ag_spline* bs = asSpline(ob);
    const int dim = bs->dim;
    ag_sub_str_clr(&bs->sub);
    const int result = eachPoint(bs, [&](double* X, double w) {
        // With C = 1, s = 2 and a plain coordinate 3 this gives (3 - 1) * 2 + 1 = 5. The same
        // point held as 6 with weight 2 gives (6 - 2) * 2 + 2 = 10, which is again 5 after
        // division.
        for (int i = 0; i < dim; ++i)
            X[i] = (X[i] - w * C[i]) * s + w * C[i];
    });
    if (bs->box)
        ag_tr_box_scl(bs->box, C, dim, s);
    return result;
}

int translate(ag_ob* ob, const double* V)
{
    ag_spline* bs = asSpline(ob);
    const int dim = bs->dim;
    ag_sub_str_clr(&bs->sub);
    // An offset of 5 is added as 10 where the homogeneous weight is 2, so that it is 5 again after
    // division.
    const int result = eachPoint(bs, [&](double* X, double w) { ag_V_ApbB(X, V, X, dim, w); });
    if (bs->box)
        ag_tr_box_trn(bs->box, V, dim);
    return result;
}

// M has dim + 1 rows and columns and multiplies each point as a column, with the weight (or 1) as
// the last entry. The last row decides the method: a polynomial spline stays polynomial unless
// that row has a non-zero entry before its corner.
int transform(ag_ob* ob, const double* const* M)
{
    ag_spline* bs = asSpline(ob);
    const int dim = bs->dim;
    if (dim < 1)
        return -1;
    ag_sub_str_clr(&bs->sub);
    double c = 1.0;
    if (bs->rat == 0) {
        bool projective = false;
        for (int i = 0; i < dim; ++i)
            projective = projective || M[dim][i] != 0.0;
        if (projective) {
            ag_bs_make_rat(bs);
            if (bs->rat == 0)
                return -1;
        } else {
            // With nothing but the corner in the last row, each new weight is the same number c,
            // which can be divided out: c = 2 turns (6, 4) into (3, 2). Zero has no such result.
            c = M[dim][dim];
            if (c == 0.0)
                return -1;
        }
    }
    if (!bs->node0)
        return -1;
    // Asked after the step above, which may just have made the spline rational. The product needs
    // coordinates that include the weight, so real ones are converted first and turned back at the
    // end.
    const bool wasReal = bs->rat == 1;
    if (wasReal)
        ag_bs_to_hom(bs);
    double x[AG_MAX_DIM + 1], y[AG_MAX_DIM + 1];
    bool positive = true;
    ag_cnode* n = bs->node0;
    int result = 0;
    for (int i = 0; i < bs->degree + bs->span_count; ++i, n = n->next) {
        if (!n || !n->Pw) {
            result = -1;
            break;
        }
        std::copy(n->Pw, n->Pw + dim, x);
        x[dim] = bs->rat != 0 ? n->Pw[dim] : 1.0;
        for (int r = 0; r <= dim; ++r) {
            y[r] = 0.0;
            for (int k = 0; k <= dim; ++k)
                y[r] += M[r][k] * x[k];
        }
        if (bs->rat != 0) {
            std::copy(y, y + dim + 1, n->Pw);
            positive = positive && y[dim] > 0.0;
        } else {
            for (int r = 0; r < dim; ++r)
                n->Pw[r] = c != 1.0 ? y[r] / c : y[r];
        }
    }
    // The real form needs positive weights (test 23), so a spline with a new weight of zero or
    // below stays homogeneous.
    if (wasReal && positive)
        ag_bs_to_real(bs);
    ag_boxdel(bs);
    return result;
}

bool finitePoint(const double* P, int dim)
{
    for (int i = 0; i < dim; ++i)
        if (!std::isfinite(P[i]))
            return false;
    return true;
}

int closePoint(ag_ob* ob, const double* P, double* t)
{
    ag_spline* bs = asSpline(ob);
    if (!P || !t || !finitePoint(P, bs->dim) || !known(bs->node0) || !known(bs->noden))
        return -1;
    // A single straight, non-rational span has a direct answer; all other shapes go to the general
    // search below.
    if (bs->rat == 0 && bs->degree == 1 && bs->span_count == 1 && bs->node0->Pw && bs->noden->Pw) {
        const int dim = bs->dim;
        const double *P0 = bs->node0->Pw, *P1 = bs->noden->Pw;
        const double t0 = *bs->node0->t, t1 = *bs->noden->t;
        double d[AG_MAX_DIM];
        ag_V_AmB(P1, P0, d, dim);
        const double L = ag_v_len2(d, dim);
        const double a = ag_v_difdot(P, P0, d, dim), b = ag_v_difdot(P1, P, d, dim);
        // a and b are the projections of P - P0 and P1 - P on the segment, and a / L + b / L = 1.
        // For P0 = 0, P1 = 4, P = 1 and knots 2 and 6: a = 4, b = 12, L = 16, so t = 0.25 * 6 +
        // 0.75 * 2 = 3. Testing L first keeps a segment of no length from dividing by zero; it
        // answers t0.
        if (L == 0.0 || a / L <= 0.0)
            *t = t0;
        else if (b / L <= 0.0)
            *t = t1;
        else
            *t = (a / L) * t1 + (b / L) * t0;
        return 0;
    }
    // The result is not used, so a spline that cannot be bounded still goes on to the search.
    ag_box(bs);
    int error = 0;
    return ag_cls_pt_bs(bs, P, t, &error) && !error ? 0 : -1;
}

int pointOn(ag_ob* ob, const double* P, double* t, double eps);

// The point test on one Bezier span through the polynomial-curve record.
int pointOnBezier(ag_spline* bez, const double* P, double* t)
{
    ag_ply* ply = ag_bld_ply(bez->dim);
    if (!ply)
        return -1;
    // The record has separate places for the homogeneous form and the others, so rat decides where
    // the span goes.
    if (bez->rat == -1)
        ply->Bezh = bez;
    else
        ply->Bez = bez;
    int error = 0;
    const int on = ag_pt_on_ply(ply, P, t, &error);
    // The spline is the caller's; the forms made from it are the record's.
    if (ply->Bez == bez)
        ply->Bez = nullptr;
    if (ply->Bezh == bez)
        ply->Bezh = nullptr;
    ag_db_ply(&ply);
    // An error outweighs whatever the test answered.
    return error ? -1 : on ? 1 : 0;
}

int pointOn(ag_ob* ob, const double* P, double* t, double eps)
{
    // Returns 1 with *t when P is on the curve, 0 when it is not, and -1 for bad input or a failed
    // step. A spline of several spans is taken apart, and each Bezier span comes back through this
    // same method, where it meets its own box test first.
    ag_spline* bs = asSpline(ob);
    if (!P || !t || !finitePoint(P, bs->dim))
        return -1;
    ag_mmbox* b = ag_box(bs);
    if (!b)
        return -1;
    if (!ag_box_pt_eps2(b, P, bs->dim, eps * eps))
        return 0;
    if (bs->rat == 0 && bs->degree == 1 && bs->span_count == 1) {
        if (closePoint(bs, P, t) != 0)
            return -1;
        double Q[AG_MAX_DIM];
        if (ag_eval_span_0(bs, Q, *t) != 0)
            return -1;
        return ag_v_dist2(P, Q, bs->dim) <= eps * eps ? 1 : 0;
    }
    if (ag_q_Bez(bs))
        return pointOnBezier(bs, P, t);
    ag_cnode* saved = bs->node;
    ag_spline* span = nullptr;
    int result = 0;
    // The loop ends at the first span that answers 1 or fails, so a point on a shared break point
    // is claimed by the earlier span.
    for (ag_cnode* n = bs->node0; n && n != bs->noden && result == 0; n = n->next) {
        // A node that shares its knot with the next one starts a span of no length.
        if (!known(n) || !known(n->next) || n->t == n->next->t)
            continue;
        bs->node = n;
        // The conversion takes the span at bs->node and is offered the previous Bezier record for
        // reuse; the last one is given back after the loop, and bs->node is restored on the
        // failing paths as well.
        ag_spline* got = ag_bs_sp_to_Bez(bs, span);
        if (!got) {
            result = -1;
            break;
        }
        span = got;
        // A reused record may still hold the box of the span before it.
        ag_boxdel(span);
        ag_mmbox* sb = ag_box(span);
        if (!sb) {
            result = -1;
            break;
        }
        if (ag_box_pt_eps2(sb, P, bs->dim, eps * eps))
            result = pointOn(span, P, t, eps);
    }
    if (span)
        ag_Bez_ret(&span);
    bs->node = saved;
    return result;
}

// The last node of the run sharing n's knot.
ag_cnode* runEnd(ag_cnode* n)
{
    // Only the last node of a run starts a span with length, so the searches settle there.
    while (n->next && n->next->t == n->t)
        n = n->next;
    return n;
}

// The class's evaluation by its search along the chain, for a finite t and
// nder of 0 or more; out of line, so that an evaluation from the kept knots
// sets up no frame for it.
[[gnu::noinline]] int evalAlongChain(ag_spline* bs, int side, int nder, double** P, double t)
{
    // Returns 0, or 1 when the values were computed but a requested derivative may jump at the
    // knot, or -1. A non-periodic t outside the domain is not refused: the first or last span is
    // evaluated there.
    double range[2];
    if (ag_domain_bs(bs, range) != 0 || !known(bs->noden->prev) || !known(bs->node0->next))
        return -1;
    const double a = range[0], b = range[1];
    const bool periodic = ag_get_form_bs(bs) > 0;
    if (periodic)
        ag_period_shift(&t, a, b);
    ag_cnode* first = runEnd(bs->node0);
    // If the first run reaches the end knot there is no span with length, and node0 itself is
    // used.
    if (first == bs->noden || first->t == bs->noden->t)
        first = bs->node0;
    ag_cnode* last = bs->noden->prev;
    while (last != bs->node0 && last->t == bs->noden->t)
        last = last->prev;

    // The span: the last node of the run holding the knot at or below t.
    ag_cnode* span;
    // These two cases catch a t outside the domain as well, so the walk below only sees values
    // between the second distinct knot and the start of the last span.
    if (bs->span_count < 2 || t < *first->next->t) {
        span = first;
    } else if (t >= *last->t) {
        span = last;
    } else {
        // The span of the previous evaluation is the starting point, which makes evaluations in
        // rising order cheap.
        ag_cnode* n = bs->node;
        // A node outside the domain's spans (or left by another search) is no start.
        if (!known(n) || !known(n->next) || !n->Pw || *n->t > t || *n->t < a || *n->t >= b)
            n = first;
        // More than two spans past the span found last (as far as evaluations
        // in order go), a long spline halves its index rather than walking
        // its chain.
        const auto short_of_t = [&](const ag_cnode* m) {
            return m->next != bs->noden && known(m->next) && *m->next->t <= t;
        };
        for (int k = 0; k < 2 && short_of_t(n); ++k)
            n = n->next;
        if (short_of_t(n))
            if (ag_cnode* found = ag_find_span_indexed(bs, t))
                n = found;
        // One step count limits both walks together, so they end even on a damaged chain that
        // loops.
        int steps = 0;
        while (n != bs->node0 && *n->t > t && steps++ < AG_MAX_COUNT)
            n = n->prev;
        while (n->next != bs->noden && known(n->next) && *n->next->t <= t && steps++ < AG_MAX_COUNT)
            n = n->next;
        span = runEnd(n);
    }

    // Break points: the side says which span a knot belongs to.
    const double e = (b - a) * AG_tol_mach;
    bool onKnot = false;
    const double start = *span->t, end = *span->next->t;
    // At a knot, side 0 or above takes the span that starts there and a negative side the one that
    // ends there. With knots 0, 1, 2 and t = 1, side 0 evaluates on 1 to 2 and side -1 on 0 to 1.
    if (std::fabs(t - end) <= e && side >= 0) {
        if (span->next == bs->noden || runEnd(span->next) == runEnd(bs->noden)) {
            // A closed curve has a span beyond its end, so t moves to the other end of the domain;
            // an open one stays on its last span.
            if (periodic) {
                t = a;
                span = first;
            }
        } else {
            span = runEnd(span->next);
            onKnot = true;
        }
    } else if (std::fabs(t - start) <= e && side < 0) {
        if (span == first) {
            if (periodic) {
                t = b;
                span = last;
            }
        } else {
            ag_cnode* n = span->prev;
            // Steps back over the whole run. For knots 0, 1, 1, 2 with the span at the second 1,
            // it passes the first 1 and stops at 0, the start of the span before.
            while (n != bs->node0 && n->t == n->next->t)
                n = n->prev;
            span = n;
            onKnot = true;
        }
    } else if (span != first && std::fabs(t - start) <= e) {
        onKnot = true;
    } else if (std::fabs(t - end) <= e && span->next != bs->noden) {
        onKnot = true;
    }
    int warning = 0;
    if (onKnot) {
        const ag_cnode* k = side >= 0 ? span : span->next;
        // A knot of multiplicity k leaves degree - k continuous derivatives. A cubic with a double
        // knot has 3 - 2 = 1, so asking for the second derivative there sets the warning.
        if (bs->degree - ag_mlt_kn_bs(k) < nder)
            warning = 1;
    }
    // Chooses the span for the evaluation and stays set afterwards, as the start of the next
    // search.
    bs->node = span;
    if (ag_eval_span_n(nder, bs, P, t) != 0)
        return -1;
    return warning;
}

// The class's evaluation where the kept cubic does not apply; a negative order
// and a t that is not finite, which it declines, fail here.  Inside a span,
// beyond a break point's reach, the span found by the knots the spline keeps
// is the one the search along the chain finds, and no side applies.
int evalBeyondKeptCubic(ag_spline* bs, int side, int nder, double** P, double t)
{
    if (nder < 0 || !std::isfinite(t))
        return -1;
    AGI_kept_span kept;
    // A copy, because the search takes its address; if it finds nothing, the search along the
    // chain starts from the t that came in.
    double at = t;
    if (AGI_find_kept_span(bs, &at, ag_get_form_bs(bs) > 0, true, &kept)) {
        bs->node = kept.node;
        return AGI_eval_kept_span_n(nder, bs, P, at, kept) != 0 ? -1 : 0;
    }
    return evalAlongChain(bs, side, nder, P, t);
}

int eval(ag_ob* ob, int side, int nder, double** P, double t)
{
    ag_spline* bs = asSpline(ob);
    // These two types go straight to the search along the chain and use none of the kept forms.
    if (bs->ctype == AG_POWER01 || bs->ctype == AG_BEZIER01)
        return nder < 0 || !std::isfinite(t) ? -1 : evalAlongChain(bs, side, nder, P, t);
    return AGI_eval_kept_cubic(bs, side, nder, P, t, evalBeyondKeptCubic);
}

ag_ob* divide1(ag_ob* ob, double t)
{
    return ag_bs_div(asSpline(ob), t);
}

} // namespace

void ag__allow_kinks()
{
    sm_kinks = true;
}

void ag__dont_allow_kinks()
{
    sm_kinks = false;
}

int AGI_kinks_allowed()
{
    return sm_kinks ? 1 : 0;
}

int ag_display_bs(ag_spline*)
{
    return -1;
}

// Bounds one rational Bezier span given by homogeneous points of dim + 1 values. When the weights
// have mixed signs, the span is halved until each piece has weights of one sign, and the pieces'
// boxes are joined. Returns 0, -1 when the denominator has a zero, or -2 when 64 halvings do not
// settle it; on failure the box is marked invalid.
int AGI_rat_Bez_box(int dim, int degree, const double* points, double* min, double* max, int depth)
{
    const int size = dim + 1;
    auto fail = [&](int code) {
        min[0] = 1.0;
        max[0] = -1.0;
        return code;
    };
    if (depth > 64)
        return fail(-2);
    const double w0 = points[dim], wn = points[degree * size + dim];
    // The end weights are the denominator's values at the two ends. If they differ in sign it
    // passes through zero between them, and the curve has no bounds there.
    if (w0 == 0.0 || wn == 0.0 || (w0 > 0.0) != (wn > 0.0))
        return fail(-1);
    bool same = true;
    for (int i = 0; i <= degree && same; ++i) {
        const double w = points[i * size + dim];
        // Weights that are all negative serve as well as positive ones, because the sign cancels
        // in the division.
        if (w == 0.0 || (w > 0.0) != (w0 > 0.0)) {
            same = false;
            break;
        }
        for (int c = 0; c < dim; ++c) {
            const double v = points[i * size + c] / w;
            if (i == 0 || v < min[c])
                min[c] = v;
            if (i == 0 || v > max[c])
                max[c] = v;
        }
    }
    if (same)
        return 0;
    // Halves by midpoint subdivision.
    double work[(AG_MAX_DEGREE + 1) * (AG_MAX_DIM + 1)];
    double left[(AG_MAX_DEGREE + 1) * (AG_MAX_DIM + 1)];
    double right[(AG_MAX_DEGREE + 1) * (AG_MAX_DIM + 1)];
    std::copy(points, points + (degree + 1) * size, work);
    // Each round stores the first and last remaining points and then averages neighbours. Weights
    // 1, -0.2, 1 become 0.4, 0.4 and then 0.4, so the halves are 1, 0.4, 0.4 and 0.4, 0.4, 1, and
    // both can be bounded. With 1, -1, 1 the middle weight is 0 and the halves fail.
    for (int r = 0; r <= degree; ++r) {
        std::copy(work, work + size, left + r * size);
        std::copy(work + (degree - r) * size, work + (degree - r + 1) * size, right + (degree - r) * size);
        for (int j = 0; j < degree - r; ++j)
            for (int c = 0; c < size; ++c)
                work[j * size + c] = 0.5 * (work[j * size + c] + work[(j + 1) * size + c]);
    }
    // The left half needs arrays of its own, because the right half is written straight to min and
    // max before the two are joined.
    double lmin[AG_MAX_DIM + 1], lmax[AG_MAX_DIM + 1];
    int result = AGI_rat_Bez_box(dim, degree, left, lmin, lmax, depth + 1);
    if (result != 0)
        return fail(result);
    result = AGI_rat_Bez_box(dim, degree, right, min, max, depth + 1);
    if (result != 0)
        return fail(result);
    for (int c = 0; c < dim; ++c) {
        min[c] = std::min(min[c], lmin[c]);
        max[c] = std::max(max[c], lmax[c]);
    }
    return 0;
}

// Sets the fields named here and leaves the rest of the record as the caller made it. The messages
// point to static tables, so they stay valid after the call.
void AGI_spline_class_methods(ag_class_record* r)
{
    r->messages = &kMessages;
    r->check = check;
    r->check_print = checkPrint;
    r->compare = compare;
    r->copy = copy;
    r->print = print;
    r->read = read;
    r->write = write;
    r->display = display;
    r->box = box;
    r->boxdel = boxdel;
    r->box_get = boxGet;
    r->box_set = boxSet;
    r->mirror = mirror;
    r->scale = scale;
    r->transform = transform;
    r->translate = translate;
    r->close_point = closePoint;
    r->point_on = pointOn;
    r->eval = eval;
    r->eval_above = AGI_eval_kept_cubic_above;
    r->divide1 = divide1;
}
