// The ordered list of curve-curve results: insertion with snapping and
// merging, the merge of a private list, and the flags of the property pass.

#include "agCountingHooks.h"
#include "agCurveCurveList.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agLinks.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using agCurveCurveList = agLibraryTest;

// A stack header, as the intersections keep their private lists.
struct Header
{
    Header() { h.id = AG_XCC_HEADER_ID; }
    ~Header() { ag_db_ccxdl_eps(&h.ccxd0); }
    ag_xcc_header h{};
};

ag_ccxd* record(double s, double t, double dist = 0.0, int from = -1, int to = -1)
{
    const double A[] = {s, 0, 0}, B[] = {t, 0, 0};
    ag_ccxd* x = ag_bld_ccxd_eps(nullptr, nullptr, A, B, 0, 3, s, t, dist);
    x->from = from;
    x->to = to;
    return x;
}

std::vector<double> sValues(const ag_xcc_header& h)
{
    std::vector<double> out;
    for (ag_ccxd* x = h.ccxd0; x; x = x->next == h.ccxd0 ? nullptr : x->next) {
        EXPECT_EQ(x->next->prev, x) << "linked both ways";
        out.push_back(x->s);
    }
    return out;
}

void insert(Header& header, ag_ccxd** cursor, ag_ccxd* x)
{
    ag_ccxd_ins_eps(&header.h, cursor, &x);
}

} // namespace

// Insertion in any order gives the list sorted by s, then t; each new first
// record becomes the head, and ties in s are snapped onto the newcomer's s.
TEST_F(agCurveCurveList, InsertionKeepsTheOrder)
{
    {
        Header header;
        ag_ccxd* cursor = nullptr;
        for (double s : {0.9, 0.7, 0.5, 0.3, 0.1}) {
            insert(header, &cursor, record(s, 0));
            EXPECT_EQ(header.h.ccxd0->s, s) << "the new record becomes the first";
        }
        EXPECT_EQ(sValues(header.h), (std::vector<double>{0.1, 0.3, 0.5, 0.7, 0.9}));
        EXPECT_EQ(cursor->s, 0.3) << "the cursor stays where the backward walk ended";
    }
    {
        Header header;
        ag_ccxd* cursor = nullptr;
        for (double s : {0.5, 0.9, 0.1, 0.7, 0.3, 1.0, 0.0})
            insert(header, &cursor, record(s, 0));
        EXPECT_EQ(sValues(header.h), (std::vector<double>{0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0}));
    }
    {
        // s within the knot tolerance: ordered by t; the listed s snaps onto
        // the newcomer's.
        Header header;
        ag_ccxd* cursor = nullptr;
        insert(header, &cursor, record(0.5 + 0.5e-10, 0.2));
        insert(header, &cursor, record(0.5, 0.8));
        insert(header, &cursor, record(0.5 + 0.2e-10, 0.5));
        std::vector<double> t;
        for (ag_ccxd* x = header.h.ccxd0; x; x = x->next == header.h.ccxd0 ? nullptr : x->next)
            t.push_back(x->t);
        EXPECT_EQ(t, (std::vector<double>{0.2, 0.5, 0.8}));
        const std::vector<double> s = sValues(header.h);
        EXPECT_LE(s[0], s[1]);
        EXPECT_LE(s[1], s[2]);
    }
}

// Records within AG_tol_knot (1e-10) in both s and t are one: the listed one
// keeps its points and distance, and takes the newcomer's definite side codes
// and foot flags.
TEST_F(agCurveCurveList, EqualRecordsMerge)
{
    const struct
    {
        const char* name;
        int listedFrom, addedFrom, mergedFrom;
    } codes[] = {
        {"coincident wins", 1, 0, 0},
        {"apart fills no information", -1, 1, 1},
        {"apart does not undo coincident", 0, 1, 0},
        {"no information changes nothing", 1, -1, 1},
    };
    agCountingHooks hooks;
    for (const auto& c : codes) {
        SCOPED_TRACE(c.name);
        Header header;
        ag_ccxd* cursor = nullptr;
        insert(header, &cursor, record(0.25, 0.5, 1e-7, c.listedFrom, c.listedFrom));
        insert(header, &cursor, record(0.75, 0.5));
        ag_ccxd* twin = record(0.25 + 0.9e-10, 0.5 - 0.9e-10, 5e-7, c.addedFrom, c.addedFrom);
        twin->A[1] = 9;
        twin->md_B_to_A = 1;
        ag_ccxd* moving = twin;
        cursor = header.h.ccxd0->next;
        ag_ccxd_ins_eps(&header.h, &cursor, &moving);
        EXPECT_EQ(moving, nullptr) << "merged and freed";
        ASSERT_EQ(sValues(header.h).size(), 2u);
        const ag_ccxd* kept = header.h.ccxd0;
        EXPECT_EQ(kept->s, 0.25);
        EXPECT_EQ(kept->A[1], 0.0);
        EXPECT_EQ(kept->dist, 1e-7);
        EXPECT_EQ(kept->from, c.mergedFrom);
        EXPECT_EQ(kept->to, c.mergedFrom);
        EXPECT_EQ(kept->md_B_to_A, 1);
    }
    {
        // 2e-10 apart in t: two records.
        Header header;
        ag_ccxd* cursor = nullptr;
        insert(header, &cursor, record(0.25, 0.5));
        insert(header, &cursor, record(0.25, 0.5 + 2e-10));
        EXPECT_EQ(sValues(header.h).size(), 2u);
    }
    EXPECT_EQ(hooks.outstanding(), 0);
}

// A private list merged in: its records take their places, duplicates go.
TEST_F(agCurveCurveList, MergeMovesAPrivateList)
{
    agCountingHooks hooks;
    Header header;
    ag_ccxd* cursor = nullptr;
    insert(header, &cursor, record(0.2, 0));
    insert(header, &cursor, record(0.6, 0));
    ag_ccxd* list = nullptr;
    for (double s : {0.8, 0.2, 0.4, 0.0}) {
        ag_ccxd* x = record(s, 0);
        if (list)
            AGI_ring_insert(x, list, list->prev);
        else
            list = x;
    }
    ag_Hcc_merge(&header.h, &list);
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(sValues(header.h), (std::vector<double>{0.0, 0.2, 0.4, 0.6, 0.8}));
    ag_db_ccxdl_eps(&header.h.ccxd0);
    EXPECT_EQ(hooks.outstanding(), 0);
}

// The property pass on lines and a bent cubic: knots, tangents and feet.
TEST_F(agCurveCurveList, PropertyPassFlags)
{
    // A: two straight spans along x, a knot at s = 1; B: a line along y
    // through x = 1; C: along x again; D: a point (all control points equal).
    auto lineSpline = [](std::vector<double> points, std::vector<double> knots) {
        return agMakeSpline({1, 2, false, std::move(knots), std::move(points)});
    };
    ag_curve* A = agMakeCurve({lineSpline({0, 0, 1, 0, 2, 0}, {0, 1, 2})}, 0);
    ag_curve* B = agMakeCurve({lineSpline({1, -1, 1, 1}, {0, 2})}, 0);
    ag_curve* C = agMakeCurve({lineSpline({3, 0, 0, 0}, {0, 3})}, 0);
    ag_curve* D = agMakeCurve({agMakeSpline({3, 2, false, {0, 0, 0, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1}})}, 0);

    const struct
    {
        const char* name;
        ag_curve* b;
        double s, t;
        int err, atS, atT, parallel, mdAB, mdBA;
    } cases[] = {
        {"right angle at a knot of A", B, 1.0, 1.0, 0, 1, 0, 0, 1, 1},
        {"right angle off the knot, A offset", B, 0.5, 1.0, 0, 0, 0, 0, 1, 1},
        {"B's start at A's knot 0.5 off B", B, 1.0, 0.5, 0, 1, 0, 0, 0, 1},
        {"running opposite ways", C, 1.5, 1.5, 0, 0, 0, -1, 1, 1},
        {"tangent vanishes on B", D, 0.5, 0.5, 1, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Header header;
        header.h.crvA = A;
        header.h.crvB = c.b;
        ag_ccxd* cursor = nullptr;
        insert(header, &cursor, record(c.s, c.t));
        int err = -1;
        ag_ccxd_prop(&header.h, &err);
        EXPECT_EQ(err, c.err);
        const ag_ccxd* x = header.h.ccxd0;
        EXPECT_EQ(x->at_s_knot, c.atS);
        EXPECT_EQ(x->at_t_knot, c.atT);
        EXPECT_EQ(x->parallel, c.parallel);
        EXPECT_EQ(x->md_A_to_B, c.mdAB);
        EXPECT_EQ(x->md_B_to_A, c.mdBA);
    }
    {
        // Tangential contact: y = x^2 against y = 0 at their common point.
        ag_curve* parabola = agMakeCurve({agMakeSpline({2, 2, false, {-1, -1, 1, 1}, {-1, 1, 0, -1, 1, 1}})}, 0);
        ag_curve* axis = agMakeCurve({lineSpline({-1, 0, 1, 0}, {-1, 1})}, 0);
        Header header;
        header.h.crvA = parabola;
        header.h.crvB = axis;
        ag_ccxd* cursor = nullptr;
        insert(header, &cursor, record(0.0, 0.0));
        int err = -1;
        ag_ccxd_prop(&header.h, &err);
        EXPECT_EQ(err, 0);
        EXPECT_EQ(header.h.ccxd0->parallel, 1);
        ag_delete(&parabola);
        ag_delete(&axis);
    }
    for (ag_curve* crv : {A, B, C, D})
        ag_delete(&crv);
}
