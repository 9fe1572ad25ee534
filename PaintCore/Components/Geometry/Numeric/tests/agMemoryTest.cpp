/*
 * Checks that the double-array calls reach the memory hooks with matching sizes, that the default
 * hooks cope with null, and that the tolerances hold exact values. Only the first test installs
 * counting hooks; the second needs the library's own in place.
 */
#include "agCountingHooks.h"
#include "agMemory.h"
#include "agTolerance.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(agMemory, DoubleArraysGoThroughTheHooks)
{
    agCountingHooks hooks;
    EXPECT_EQ(ag_al_dbl(0), nullptr);
    EXPECT_EQ(ag_al_dbl(-3), nullptr);
    EXPECT_EQ(hooks.allocations(), 0) << "no hook call for an empty array";

    double* p = ag_al_dbl(5);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 5; ++i)
        p[i] = i;
    EXPECT_EQ(hooks.allocations(), 1);
    // The count must be the one used for taking the array, because the hook is told the size and
    // compares it.
    ag_dal_dbl(&p, 5);
    EXPECT_EQ(p, nullptr);
    EXPECT_EQ(hooks.frees(), 1);
    EXPECT_TRUE(hooks.sizesMatched());
    EXPECT_EQ(hooks.outstanding(), 0);

    ag_dal_dbl(&p, 5);  // a null array is nothing to give back
    EXPECT_EQ(hooks.frees(), 1);
}

TEST(agMemory, DefaultFreeNullsThePointer)
{
    double* p = ag_al_dbl(3);
    ASSERT_NE(p, nullptr);
    ag_dal_dbl(&p, 3);
    EXPECT_EQ(p, nullptr);
    // Covers both a pointer to a null block and a null pointer; returning at all is the check.
    void* none = nullptr;
    ag_dal_mem(&none, 8);
    ag_dal_mem(nullptr, 8);
}

// The tolerances hold their values from static initialisation on, bit for bit, and
// writing them again changes nothing.
TEST(agTolerance, ValuesBeforeAndAfterTheSetUp)
{
    struct Case
    {
        const char* name;
        const double* tolerance;
        double value;
    };
    // The literals are exact: 10 * 1e-6 rounds to 9.999999999999999e-06 in a double, not to 1e-5.
    const Case cases[] = {
        {"mach", &AG_tol_mach, 0x1p-52},
        {"mach2", &AG_tol_mach2, 0x1p-104},
        {"mach10", &AG_tol_mach10, 2.220446049250313e-15},
        {"machsqrt", &AG_tol_machsqrt, 1.4901161193847656e-08},
        {"dist", &AG_tol_dist, 1e-6},
        {"dist2", &AG_tol_dist2, 1e-12},
        {"dist10", &AG_tol_dist10, 9.999999999999999e-06},
        {"ortho", &AG_tol_ortho, 0.008726535498373935},
        {"ortho2", &AG_tol_ortho2, 7.615242180438042e-05},
        {"parall", &AG_tol_parall, 0.9999619230641713},
        {"dot", &AG_tol_dot, 0.9999619230641713},
        {"knot", &AG_tol_knot, 1e-10},
        {"knot2", &AG_tol_knot2, 1.0000000000000001e-20},
        {"cfit", &AG_tol_cfit, 0.01},
        {"sfit", &AG_tol_sfit, 0.01},
    };
    // The first pass reads the values before this test calls the set-up, the second reads them
    // after.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (pass ? " after the set-up" : " at start"));
            EXPECT_EQ(*c.tolerance, c.value);
        }
        ag_init_tolerances();
    }
    EXPECT_EQ(AG_tol_dist10, 10 * AG_tol_dist);
    EXPECT_EQ(AG_tol_knot2, AG_tol_knot * AG_tol_knot);
}

} // namespace
