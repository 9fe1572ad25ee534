/*
 * Checks a surface's record and net for consistency and compares two surfaces, answering with
 * codes that index the two message tables. The silent and the printing check share runChecks and
 * differ through the Reporter, which ends a silent run at its first fault and lets a printing run
 * go on. The stages run from record values through links and knots to control points and shape,
 * and each follows pointers that the earlier ones have verified, so their order matters.
 * Comparison goes through the record's fields first and walks the nets in step only when those
 * agree.
 */
#include "agSurfaceCheck.h"

#include "agDispatch.h"
#include "agMessage.h"
#include "agObject.h"
#include "agProcess.h"
#include "agSpline.h"
#include "agSplineClass.h"
#include "agSurface.h"
#include "agNetWalk.h"
#include "agSurfaceQueries.h"
#include "agTangentsNormals.h"
#include "agTolerance.h"
#include "agVectorQuery.h"

#include <bitset>

namespace {

// The index of an entry is its fault code, and entry 0 states the highest code. A new message
// therefore goes at the end with that number raised, and its code must stay below 64, the size of
// Reporter::printed.
const char* const kCheck[] = {
    "0: 58 (number of valid AG_SURFACE ag_check() messages)",
    "1: The AG_OB object class record is corrupt.",
    "2: ->node0 is NULL.",
    "3: ->noden is NULL.",
    "4: ->dim < 1.",
    "5: ->mu < 1.",
    "6: ->mv < 1.",
    "7: ->nu < 1.",
    "8: ->nv < 1.",
    "9: ->ratu < -1 or ->ratu > 1.",
    "10: ->ratv < -1 or ->ratv > 1.",
    "11: ->formu < 0 or ->formu > 2.",
    "12: ->formv < 0 or ->formv > 2.",
    "13: ->stype < 0 or ->stype > 255.",
    "14: ->poleu < 0 or ->poleu > 3.",
    "15: ->polev < 0 or ->polev > 3.",
    "16: Too few u nodes to the left of node0.",
    "17: Too many u nodes to the left of node0.",
    "18: Too few v nodes below node0.",
    "19: Too many v nodes below node0.",
    "20: Nodes below and left of node0 are a cartesian array.",
    "21: ->node0->u is NULL.",
    "22: ->noden->u is NULL.",
    "23: *->noden->u <= *->node0->u.",
    "24: node in bottom row has non-NULL ->vprev.",
    "25: node in bottom row has NULL ->u.",
    "26: node in bottom row has ->v != ->node0->v.",
    "27: Too few nodes in u direction.",
    "28: Too many nodes in u direction.",
    "29: u knot has multiplicity > ->mu.",
    "30: ->u != ->unext->u but (->unext->u - *->u) <= knot tol.",
    "31: ->node0->v is NULL.",
    "32: ->noden->v is NULL.",
    "33: *->noden->v <= *->node0->v.",
    "34: Node on left side has non-NULL ->uprev.",
    "35: Node on left side has NULL ->u.",
    "36: Node on left side has ->u != ->node0->u.",
    "37: Too few nodes in v direction.",
    "38: Too many nodes in v direction.",
    "39: v knot has multiplicity > ->mv.",
    "40: ->v != ->vnext->v but (->vnext->v - *->v) <= knot tol.",
    "41: ->u != ->vprev->u.",
    "42: ->v != ->uprev->v.",
    "43: nd->uprev->vnext != nd->vnext->uprev.",
    "44: nd->uprev->unext != nd.",
    "45: nd->vprev->vnext != nd.",
    "46: Too many nodes in u direction.",
    "47: Too many nodes in u direction.",
    "48: Node on top row has non->NULL ->vnext.",
    "49: NULL control point.",
    "50: Non-singular edge has coincident control points.",
    "51: Internal control points are coincident.",
    "52: ->stype = AG_POWER.. or AG_BEZIER.. but not a Bezier",
    "53: ->stype = AG_C2_CUBIC but surface is not a cubic",
    "54: ->stype = AG_POWER or AG_POWER01 - convert to bi-Bezier",
    "55: surface is not G1",
    "56: non-NULL node->Pw found left of node0 column",
    "57: non-NULL node->Pw found below node0 row",
    "58: srf->node not Null nor equal to any srf node",
};

// Codes 2 to 13 follow the order of the field table in ag_compare_srf, so the two must be changed
// together.
const char* const kCompare[] = {
    "0: 20 (number of valid AG_SURFACE ag_compare() messages)",
    "1: null snode",
    "2: dim mismatch",
    "3: stype mismatch",
    "4: degree (mu) problem",
    "5: degree (mv) problem",
    "6: number of spans (nu)",
    "7: number of spans (nv)",
    "8: ratu problem",
    "9: ratv problem",
    "10: formu problem",
    "11: formv problem",
    "12: poleu problem",
    "13: polev problem",
    "14: min-max box problem",
    "15: snode mismatch",
    "16: snode u list mismatch",
    "17: snode v list mismatch",
    "18: different control point values",
    "19: different u knot values",
    "20: different v knot values",
};

// Collects the faults: the first is the check's answer; the verbose form prints
// each fault's message once and goes on.
struct Reporter
{
    ag_surface* srf;
    int indent;
    bool printing;
    int first = 0;
    std::bitset<64> printed;

    // Whether the tests go on after this fault.
    bool fail(int code)
    {
        // Later faults do not replace the first one. If code 10 is reported twice in a printing
        // run, its message appears once, and both calls return true so that the tests go on.
        if (!first)
            first = code;
        if (printing && !printed[std::size_t(code)]) {
            printed[std::size_t(code)] = true;
            ag_print_message(srf, code, indent);
        }
        return printing;
    }
};

bool kinksAllowed()
{
    return ag_o_check_srf_kinks_allowed() || AGI_kinks_allowed();
}

// The nodes of one line of the net in order, bounded by the record's count.
template <typename Visit>
void eachOfLine(ag_snode* start, int d, long long count, Visit visit)
{
    // The count ends the walk even if the links form a loop, and a null link ends it early.
    // Callers that need the full length count the visits themselves.
    ag_snode* n = start;
    for (long long k = 0; k < count && n; ++k, n = AGI_snode_next(n, d))
        visit(n, k);
}

// The knot runs along the first line in direction d: runs longer than the
// degree (code `tooLong`) and distinct neighbours not more than AG_tol_knot
// apart or out of order (`tooClose`).
bool checkRuns(ag_snode* start, int d, long long count, int degree, int tooLong, int tooClose, Reporter& r)
{
    int run = 0;
    ag_snode* previous = nullptr;
    bool go = true;
    eachOfLine(start, d, count, [&](ag_snode* n, long long) {
        // eachOfLine cannot be left early, so once a fault has ended the checks the remaining
        // nodes are passed over here.
        if (!go)
            return;
        const double* t = AGI_snode_knot(n, d);
        const double* before = previous ? AGI_snode_knot(previous, d) : nullptr;
        if (t && t == before) {
            // Testing for exactly degree + 1 reports an overlong run once: with degree 2 and four
            // columns on one knot, the third column fails and the fourth is silent.
            if (++run > degree && run == degree + 1)
                go = r.fail(tooLong);
        } else {
            run = 1;
            // The negated comparison also catches knots that decrease and knots that are NaN.
            if (t && before && !(*t - *before > AG_tol_knot))
                go = r.fail(tooClose);
        }
        previous = n;
    });
    return go;
}

void runChecks(ag_surface* srf, Reporter& r)
{
    if (ag_check_class_rec(AG_SURFACE_ID, AG_POB2_ID, "AG_SURFACE", int(sizeof(ag_surface))) != 0 && !r.fail(1))
        return;
    // A power form is refused before its values are looked at, so the silent check answers 54 for
    // it whatever else is wrong.
    if ((srf->stype == AG_POWER || srf->stype == AG_POWER01) && !r.fail(54))
        return;

    // The record's values; a net can be walked only with its counts.
    bool walkable = true;
    // All the values are tested before the walk is given up, so a printing run lists each bad one.
    // The unsigned comparison for stype refuses negative codes as well as those above 255.
    const struct
    {
        bool ok;
        int code;
        // Set for the values without which the net is not walked. In a printing run formu = 5 is
        // reported and the checks go on, while mu = 0 ends them after this table.
        bool needed;
    } values[] = {
        {srf->node0 != nullptr, 2, true},
        {srf->noden != nullptr, 3, true},
        {srf->dim >= 1, 4, true},
        {srf->mu >= 1, 5, true},
        {srf->mv >= 1, 6, true},
        {srf->nu >= 1, 7, true},
        {srf->nv >= 1, 8, true},
        {srf->ratu >= -1 && srf->ratu <= 1, 9, true},
        {srf->ratv >= -1 && srf->ratv <= 1, 10, true},
        {srf->formu >= 0 && srf->formu <= 2, 11, false},
        {srf->formv >= 0 && srf->formv <= 2, 12, false},
        {unsigned(srf->stype) <= 255u, 13, false},
        {srf->poleu >= 0 && srf->poleu <= 3, 14, false},
        {srf->polev >= 0 && srf->polev <= 3, 15, false},
    };
    for (const auto& v : values)
        if (!v.ok) {
            walkable = walkable && !v.needed;
            if (!r.fail(v.code))
                return;
        }
    if (!walkable)
        return;

    const int mu = srf->mu, mv = srf->mv;
    // With mu = 3 and nu = 4 a row has 4 + 2 * 3 - 1 = 9 columns, two of them to the left of
    // node0.
    const long long columns = AGI_srf_lines(srf, 0), rows = AGI_srf_lines(srf, 1);

    // node must be one of the net's nodes: searched from the lower left corner
    // that node0 leads back to.
    ag_snode* start = srf->node0;
    // The links are still unverified here, so the steps are limited to mu - 1 and mv - 1 and stop
    // at a missing neighbour.
    for (int i = 1; i < mu && start->uprev; ++i)
        start = start->uprev;
    for (int j = 1; j < mv && start->vprev; ++j)
        start = start->vprev;
    // A null node is accepted. One that is set but not found is reported, and it also rules out
    // the shape tests further down.
    bool nodeFound = !srf->node;
    if (srf->node) {
        eachOfLine(start, 1, rows, [&](ag_snode* row, long long) {
            eachOfLine(row, 0, columns, [&](ag_snode* n, long long) { nodeFound = nodeFound || n == srf->node; });
        });
        if (!nodeFound && !r.fail(58))
            return;
    }

    // The nodes left of and below node0 end on one corner.
    ag_snode* left = AGI_snode_step(srf->node0, 0, 1 - mu);
    // There must be exactly mu - 1 nodes to the left: a missing step gives 16 and one too many
    // gives 17. From here on, faults in the extent of the net return even in a printing run,
    // because the later walks depend on it.
    if (!left) {
        r.fail(16);
        return;
    }
    if (left->uprev) {
        r.fail(17);
        return;
    }
    ag_snode* below = AGI_snode_step(srf->node0, 1, 1 - mv);
    if (!below) {
        r.fail(18);
        return;
    }
    if (below->vprev) {
        r.fail(19);
        return;
    }
    ag_snode* corner = AGI_snode_step(below, 0, 1 - mu);
    // Going down then left and going left then down must reach the same node, and that node must
    // have no neighbour farther out.
    if (!corner || corner->uprev || corner->vprev || AGI_snode_step(left, 1, 1 - mv) != corner) {
        r.fail(20);
        return;
    }

    // The bottom row and the u knots.
    bool go = true;
    if (!srf->node0->u)
        go = r.fail(21);
    if (go && !srf->noden->u)
        go = r.fail(22);
    // The pointers are tested again because a printing run continues after 21 or 22 and must not
    // read through a null knot. The negation makes a NaN knot fail too.
    if (go && srf->node0->u && srf->noden->u && !(*srf->noden->u > *srf->node0->u))
        go = r.fail(23);
    if (!go)
        return;
    long long length = 0;
    ag_snode* last = nullptr;
    eachOfLine(corner, 0, columns, [&](ag_snode* n, long long k) {
        ++length;
        if (go && n->vprev)
            go = r.fail(24);
        if (go && !n->u)
            go = r.fail(25);
        if (go && n->v != corner->v)
            go = r.fail(26);
        if (go && k > 0 && n->uprev != last)
            go = r.fail(43);
        last = n;
    });
    if (!go)
        return;
    // The walk stops at a null link, so a count below columns means that the row is short; a last
    // node that still has a right neighbour means that it is too long.
    if (length < columns) {
        r.fail(27);
        return;
    }
    if (last->unext) {
        r.fail(28);
        return;
    }
    // The bottom row is enough for the u knots, since the rows above are later required to carry
    // the same knot pointers column by column.
    if (!checkRuns(corner, 0, columns, mu, 29, 30, r))
        return;

    // The left column and the v knots.
    if (!srf->node0->v)
        go = r.fail(31);
    if (go && !srf->noden->v)
        go = r.fail(32);
    if (go && srf->node0->v && srf->noden->v && !(*srf->noden->v > *srf->node0->v))
        go = r.fail(33);
    if (!go)
        return;
    length = 0;
    last = nullptr;
    eachOfLine(corner, 1, rows, [&](ag_snode* n, long long k) {
        ++length;
        if (go && n->uprev)
            go = r.fail(34);
        if (go && (!n->u || !n->v))
            go = r.fail(35);
        if (go && n->u != corner->u)
            go = r.fail(36);
        if (go && k > 0 && n->vprev != last)
            go = r.fail(45);
        last = n;
    });
    if (!go)
        return;
    if (length < rows) {
        r.fail(37);
        return;
    }
    if (last->vnext) {
        r.fail(38);
        return;
    }
    if (!checkRuns(corner, 1, rows, mv, 39, 40, r))
        return;

    // The rows above the bottom one, against the row below.
    ag_snode* rowBelow = corner;
    // Each row is held against the one below, which has already passed, so agreement spreads up
    // from the bottom row: equal u pointers give a column one shared knot, and equal v pointers do
    // the same along a row.
    for (ag_snode* row = corner->vnext; row && go; rowBelow = row, row = row->vnext) {
        ag_snode* n = row;
        ag_snode* under = rowBelow;
        for (long long c = 1; c < columns && go; ++c) {
            ag_snode* leftOf = n;
            n = n->unext;
            // The row below is known to have all its columns, so this step needs no null test; the
            // new row may be short and is tested next.
            under = under->unext;
            if (!n) {
                r.fail(47);
                return;
            }
            if (n->u != under->u)
                go = r.fail(41);
            if (go && n->v != leftOf->v)
                go = r.fail(42);
            if (go && n->uprev != leftOf)
                go = r.fail(44);
            if (go && (n->vprev != under || under->vnext != n))
                go = r.fail(45);
        }
        if (go && n->unext) {
            r.fail(46);
            return;
        }
        // The left column ends here, so this is the top row, and none of its other nodes may lead
        // higher either.
        if (!row->vnext)
            eachOfLine(row, 0, columns, [&](ag_snode* top, long long) {
                if (go && top->vnext)
                    go = r.fail(48);
            });
    }
    if (!go)
        return;

    // Control points where they belong, and none elsewhere.
    long long j = 1 - mv;
    // The shape can be judged only with every control point, and evaluated only
    // from a node of the net.
    bool points = true;
    // i and j are column and row numbers counted from node0. With mu = 3 a row starts at i = -2,
    // so its first two nodes must hold no point. A node that is both left of and below node0 is
    // reported as 56, since that test comes first.
    for (ag_snode* row = corner; row && go; row = row->vnext, ++j) {
        long long i = 1 - mu;
        for (ag_snode* n = row; n && go; n = n->unext, ++i) {
            if (i >= 0 && j >= 0 && !n->Pw) {
                // Kept apart from go, which stays true in a printing run: the shape tests read
                // through the control points and must be skipped when one is missing.
                points = false;
                go = r.fail(49);
            } else if (i < 0 && mu > 1 && n->Pw) {
                go = r.fail(56);
            } else if (j < 0 && mv > 1 && n->Pw) {
                go = r.fail(57);
            }
        }
    }
    if (!go || !points || !nodeFound)
        return;

    // The shape.
    const bool kinks = kinksAllowed() && !r.printing;
    // Allowed kinks count in the silent check alone; a printing run still tests for collapsed
    // edges and for G1. The tests for coincident inner points and for the type code are made
    // either way.
    if (!kinks)
        for (int edge = AG_EDGE_VMIN; edge <= AG_EDGE_UMIN && go; ++edge)
            if (ag_q_srf_sing_e(srf, edge))
                go = r.fail(50);
    if (!go)
        return;
    const long long pu = AGI_srf_control_lines(srf, 0), pv = AGI_srf_control_lines(srf, 1);
    ag_snode* lowerRow = srf->node0;
    // Inner points are compared with their left and lower neighbours, and the last inner column
    // and row also with the edge beyond, so no pair is compared twice. With four control columns,
    // ii runs over 1 and 2, and ii = 2 is compared with column 3 as well. The weight is left out,
    // as the comparison covers dim values.
    for (long long jj = 1; jj + 1 < pv && go; ++jj, lowerRow = lowerRow->vnext) {
        ag_snode* lower = lowerRow->vnext;
        ag_snode* under = lowerRow->unext;
        ag_snode* n = lower->unext;
        for (long long ii = 1; ii + 1 < pu && go; ++ii, n = n->unext, under = under->unext) {
            const bool same = ag_q_V_equal(n->Pw, n->uprev->Pw, srf->dim) || ag_q_V_equal(n->Pw, under->Pw, srf->dim) ||
                              (jj + 2 == pv && ag_q_V_equal(n->Pw, n->vnext->Pw, srf->dim)) ||
                              (ii + 2 == pu && ag_q_V_equal(n->Pw, n->unext->Pw, srf->dim));
            if (same)
                go = r.fail(51);
        }
    }
    if (!go)
        return;
    if (srf->stype == AG_SRF_C2_CUBIC && (mu != 3 || mv != 3) && !r.fail(53))
        return;
    // The codes from AG_POWER to AG_BEZIER01 promise a single patch. The two power codes get this
    // far in a printing run only, having been reported as 54 above.
    if (srf->stype >= AG_POWER && srf->stype <= AG_BEZIER01) {
        const int stype = srf->stype;
        // The type is set to general during the query so that the answer rests on the net's
        // structure and not on the code being tested. It must be restored before any return, as
        // the check is not meant to change the surface.
        srf->stype = AG_SRF_GENERAL;
        const int bezier = ag_q_biBez(srf);
        srf->stype = stype;
        if (!bezier && !r.fail(52))
            return;
    }
    if (!kinks && srf->dim == 3 && !ag_q_G1(srf))
        r.fail(55);
}

// Walks two nets of equal counts row by row from their corners.
int compareNets(ag_surface* a, ag_surface* b)
{
    ag_snode* ra = a->node0;
    ag_snode* rb = b->node0;
    // One set of step counts serves both nets because ag_compare_srf has already found the degrees
    // equal. A net that ends before its corner gives 1.
    for (int i = 1; i < a->mu && ra && rb; ++i) {
        ra = ra->uprev;
        rb = rb->uprev;
    }
    for (int j = 1; j < a->mv && ra && rb; ++j) {
        ra = ra->vprev;
        rb = rb->vprev;
    }
    if (!ra || !rb)
        return 1;
    const long long columns = AGI_srf_lines(a, 0), rows = AGI_srf_lines(a, 1);
    const int size = AGI_srf_point_size(a);
    long long j = 0;
    for (; j < rows && ra && rb; ++j, ra = ra->vnext, rb = rb->vnext) {
        ag_snode* na = ra;
        ag_snode* nb = rb;
        long long i = 0;
        for (; i < columns && na && nb; ++i, na = na->unext, nb = nb->unext) {
            // Two missing points match, but a missing one never matches a present one. The size
            // includes the weight of a rational surface. Within a node the points come first, so a
            // node that differs in both point and knot gives 18.
            if ((na->Pw == nullptr) != (nb->Pw == nullptr) ||
                (na->Pw && !ag_q_V_equal(na->Pw, nb->Pw, size)))
                return 18;
            // Knots are compared by value here, so two nets that hold equal knots but share their
            // doubles differently still match.
            if (!na->u || !nb->u || !ag_q_V_equal(na->u, nb->u, 1))
                return 19;
            if (!na->v || !nb->v || !ag_q_V_equal(na->v, nb->v, 1))
                return 20;
        }
        // Catches a row that ended early in either net, and a row in which just one of the nets
        // goes on past the expected columns.
        if (i < columns || (na == nullptr) != (nb == nullptr))
            return 16;
    }
    if (j < rows || (ra == nullptr) != (rb == nullptr))
        return 17;
    return 0;
}

} // namespace

const ag_messages AGI_srf_messages = {kCheck, kCompare};

int ag_check_srf(ag_surface* srf)
{
    Reporter r{srf, 0, false, 0, {}};
    runChecks(srf, r);
    return r.first;
}

int ag_check_print_srf(ag_surface* srf, int indent)
{
    Reporter r{srf, indent, true, 0, {}};
    runChecks(srf, r);
    // The printing form answers 100 for any fault; the code itself comes from ag_check_srf.
    return r.first ? 100 : 0;
}

int ag_compare_srf(ag_surface* a, ag_surface* b)
{
    ag_box(a);
    ag_box(b);
    // Two surfaces without a net count as equal and their other fields are not looked at; if just
    // one lacks a net the answer is 1.
    if (!a->node0 || !b->node0)
        return a->node0 || b->node0 ? 1 : 0;
    const int fields[][2] = {
        {a->dim, b->dim},     {a->stype, b->stype}, {a->mu, b->mu},       {a->mv, b->mv},
        {a->nu, b->nu},       {a->nv, b->nv},       {a->ratu, b->ratu},   {a->ratv, b->ratv},
        {a->formu, b->formu}, {a->formv, b->formv}, {a->poleu, b->poleu}, {a->polev, b->polev},
    };
    // The position in the table gives the code: a difference in nu is found at k = 4 and returns
    // 6. The counts have to match before compareNets may walk both nets with those of the first.
    for (int k = 0; k < 12; ++k)
        if (fields[k][0] != fields[k][1])
            return k + 2;
    return compareNets(a, b);
}
