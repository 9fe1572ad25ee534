/*
 * Tests curves, which are rings of splines, and lists of curves, through the entries that count,
 * index, measure, build and delete them. The helpers make straight splines over given knots, a
 * curve of two such pieces and a list of three curves without splines. Two tests run under
 * agCountingHooks, which shows whether deleting an owner also frees what it holds.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

ag_spline* line(std::vector<double> knots)
{
    const int spans = int(knots.size()) - 1;
    return ag_bs_array(1, spans, knots.data(), 0, nullptr, 2, 0, nullptr);
}

// Two lines, the first with break points {0, 1, 2} and the second {2, 3}.
ag_curve* twoPieces(int form)
{
    return agMakeCurve({line({0, 1, 2}), line({2, 3})}, form);
}

// The pieces have three and two break points, but both hold the joint at 2, so four values come
// out. The fifth entry keeps its -1 unless the call writes too far.
TEST(agCurve, SpanVectorWritesEachJointOnce)
{
    ag_curve* crv = twoPieces(0);
    std::vector<double> T(5, -1);
    EXPECT_EQ(ag_span_vector_crv(crv, T.data()), 4);
    EXPECT_EQ(std::vector<double>(T.begin(), T.begin() + 4), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(T[4], -1) << "nothing past the last break point";
    EXPECT_EQ(ag_span_count_crv(crv), 3);
    EXPECT_EQ(ag_get_class_record(AG_CURVE_ID)->span_vector(crv, T.data()), 4);
    EXPECT_EQ(ag_count(crv), 2);
    ag_delete(&crv);
}

// A domain is given only for a known, joined form: 0 or 1 here, while -1 and -2 fail. A curve
// without splines fails even when its form is set to 0.
TEST(agCurve, Domain)
{
    struct Case
    {
        const char* name;
        int form;
        int result;
        double lo, hi;
    } cases[] = {
        {"open", 0, 0, 0, 3},
        {"closed", 1, 0, 0, 3},
        {"form not yet known", -2, -1, 0, 0},
        {"splines that do not join", -1, -1, 0, 0},
    };
    for (const Case& c : cases) {
        ag_curve* crv = twoPieces(c.form);
        double range[2] = {0, 0};
        EXPECT_EQ(ag_domain_crv(crv, range), c.result) << c.name;
        if (c.result == 0) {
            EXPECT_EQ(range[0], c.lo) << c.name;
            EXPECT_EQ(range[1], c.hi) << c.name;
        }
        ag_delete(&crv);
    }
    ag_curve* one = agMakeCurve({line({5, 7})}, 0);
    double range[2];
    EXPECT_EQ(ag_domain_crv(one, range), 0);
    EXPECT_EQ(range[0], 5.0);
    EXPECT_EQ(range[1], 7.0);
    EXPECT_EQ(ag_param_test_crv(one, 8), 0);
    EXPECT_EQ(ag_param_test_crv(one, 6), 1);
    // Set by hand, since only the form decides here: 8 lies outside [5, 7] and is refused while
    // the curve is open.
    one->form = 1;
    EXPECT_EQ(ag_param_test_crv(one, 8), 1) << "closed: everywhere inside";
    ag_delete(&one);
    ag_curve* empty = ag_bld_crv(2);
    empty->form = 0;
    EXPECT_EQ(ag_domain_crv(empty, range), -1);
    ag_delete(&empty);
}

TEST(agCurve, IndexWalksTheRing)
{
    ag_curve* crv = agMakeCurve({line({0, 1}), line({1, 2}), line({2, 3})}, 0);
    ag_spline* first = crv->bs0;
    EXPECT_EQ(ag_index(crv, 0), first);
    // Any index is a number of steps along next, or along prev when negative. With three splines,
    // -1 is the last one and 3 is the first again.
    EXPECT_EQ(ag_index(crv, 1), first->next);
    EXPECT_EQ(ag_index(crv, -1), first->prev);
    EXPECT_EQ(ag_index(crv, 3), first) << "steps go round the ring";
    EXPECT_EQ(ag_next(crv), nullptr);
    EXPECT_EQ(ag_dim(crv), 2);
    EXPECT_EQ(ag_size(crv), 40 + 3 * ag_size(first));
    ag_delete(&crv);
}

TEST(agCurve, BuildAndDelete)
{
    // Has to exist before the first curve is built, or its blocks would not be counted.
    agCountingHooks hooks;
    EXPECT_EQ(ag_bld_crv(0), nullptr);
    EXPECT_EQ(ag_bld_crv(AG_MAX_DIM + 1), nullptr);
    ag_curve* crv = ag_bld_crv(3);
    ASSERT_NE(crv, nullptr);
    EXPECT_EQ(crv->dim, 3);
    EXPECT_EQ(crv->nbs, 0);
    EXPECT_EQ(crv->form, -2);
    EXPECT_EQ(crv->bs0, nullptr);
    ag_db_crv(&crv);
    EXPECT_EQ(crv, nullptr);
    crv = twoPieces(0);
    ag_db_crv(&crv);
    EXPECT_EQ(hooks.outstanding(), 0) << "the curve took its splines with it";
    EXPECT_TRUE(hooks.sizesMatched());
}

// A curve list of three curves of dimensions 2, 3 and 2.
ag_crvs_list* threeCurves()
{
    auto* list = static_cast<ag_crvs_list*>(ag_create(AG_CRVS_LIST_ID));
    ag_crvs* last = nullptr;
    for (int dim : {2, 3, 2}) {
        // Each new entry is linked behind the one before it. The list's head and its count are not
        // kept by ag_bld_crvs, so the loop sets them.
        last = ag_bld_crvs(nullptr, last, ag_bld_crv(dim));
        if (!list->crvs0)
            list->crvs0 = last;
        ++list->n;
    }
    return list;
}

TEST(agCurveList, IndexDimAndDelete)
{
    agCountingHooks hooks;
    ag_crvs_list* list = threeCurves();
    // Fetched by hand through the links, to compare with what -1 and 2 return.
    ag_curve* third = list->crvs0->next->next->crv;
    EXPECT_EQ(ag_index(list, -1), third);
    EXPECT_EQ(ag_index(list, 2), third);
    EXPECT_EQ(ag_index(list, 3), list->crvs0->crv);
    EXPECT_EQ(ag_count(list), 3);
    EXPECT_EQ(ag_dim(list), 3);
    EXPECT_EQ(ag_box(list), nullptr) << "a curve list keeps no box";
    EXPECT_EQ(ag_boxdel(list), -1);
    EXPECT_EQ(ag_box_set(list, nullptr, nullptr), -1);
    EXPECT_EQ(ag_size(list), 24 + 3 * (40 + 8));
    ag_delete(&list);
    EXPECT_EQ(hooks.outstanding(), 0);

    auto* empty = static_cast<ag_crvs_list*>(ag_create(AG_CRVS_LIST_ID));
    EXPECT_EQ(ag_index(empty, 0), nullptr);
    EXPECT_EQ(ag_dim(empty), 0);
    ag_delete(&empty);
}

} // namespace
