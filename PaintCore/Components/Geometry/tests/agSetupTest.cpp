/*
 * Checks the state the library is in after set-up: tolerances, class records, the binomial table
 * and option values, then clean-up, the error hook and the scratch list. The tests share one
 * process and its global library state, so a test that changes a global has to put it back. Set-up
 * must already have run before the first test, because most cases only read what it left behind.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The set-up (run by the test main) leaves every tolerance at its value, bit for
// bit: each case compares with ==.
TEST(agSetup, TolerancesBitForBit)
{
    struct Case
    {
        const char* name;
        // Kept as an address, so the loop reads the tolerance at the moment of comparison.
        const double* tolerance;
        double value;
    };
    const Case cases[] = {
        {"mach", &AG_tol_mach, 0x1p-52},
        {"mach2", &AG_tol_mach2, 0x1p-104},
        {"mach10", &AG_tol_mach10, 10 * 0x1p-52},
        {"machsqrt", &AG_tol_machsqrt, 0x1p-26},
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
    for (const Case& c : cases)
        EXPECT_EQ(*c.tolerance, c.value) << c.name;
    // In doubles 10 * 1e-6 gives 9.999999999999999e-06, just below the literal 1e-5. The two
    // checks together pin the product, which a tidier 1e-5 would break.
    EXPECT_NE(AG_tol_dist10, 1e-5);
    EXPECT_EQ(AG_tol_dist10, 10 * 1e-6);
}

TEST(agSetup, SecondSetUpChangesNothing)
{
    // Records are remembered by address, so one rebuilt elsewhere with equal contents would still
    // fail the comparison below.
    std::vector<ag_class_record*> table;
    for (unsigned id = 0; id < AG_CLASS_TABLE_SIZE; ++id)
        table.push_back(ag_get_class_record(id));
    const double saved = AG_tol_cfit;
    AG_tol_cfit = 0.5;  // a mark that a second set-up would overwrite
    agReadHook savedRead = ag_init_fread(nullptr);

    EXPECT_EQ(ag_init(), 0);

    EXPECT_EQ(AG_tol_cfit, 0.5);
    // The checks before this are EXPECTs, which let the test go on after a failure, so the real
    // tolerance is restored for later tests either way.
    AG_tol_cfit = saved;
    EXPECT_EQ(ag_init_fread(nullptr), savedRead);
    for (unsigned id = 0; id < AG_CLASS_TABLE_SIZE; ++id)
        EXPECT_EQ(ag_get_class_record(id), table[id]) << "class " << id;
}

std::string sm_ran;
void first() { sm_ran += "first "; }
void second() { sm_ran += "second "; }

TEST(agSetup, CleanUpRunsInOrderOnceAndLeavesTheLibrarySetUp)
{
    sm_ran.clear();
    // In place before the first ag_ws_log, so that the list entries are both taken and given back
    // through the counting hooks.
    agCountingHooks hooks;
    ASSERT_EQ(ag_ws_log(first), 0);
    ASSERT_EQ(ag_ws_log(second), 0);
    EXPECT_EQ(ag_cleanup(), 0);
    EXPECT_EQ(sm_ran, "first second ");
    EXPECT_EQ(hooks.outstanding(), 0) << "the list's entries are given back";
    EXPECT_TRUE(hooks.sizesMatched());

    // The string is not cleared in between, so a function run again would show up as a repeated
    // word.
    EXPECT_EQ(ag_cleanup(), 0);
    EXPECT_EQ(sm_ran, "first second ") << "a second clean-up calls nothing";
    EXPECT_EQ(ag_id("AG_LIST"), AG_LIST_ID) << "the library stays set up";

    hooks.refuseAllocation(1);
    EXPECT_EQ(ag_ws_log(first), -1);
    EXPECT_EQ(ag_cleanup(), 0);
    EXPECT_EQ(sm_ran, "first second ");
}

// Exact binomials in unsigned 64-bit integers: every coefficient up to row 65
// fits (the largest, 65 over 32, is below 2^62).
std::vector<std::vector<std::uint64_t>> exactBinomials(int rows)
{
    std::vector<std::vector<std::uint64_t>> c(rows + 1);
    for (int n = 0; n <= rows; ++n) {
        // Filling with ones sets both ends of the row, and the inner loop then writes only 1 .. n
        // - 1. Row 4 comes from row 3 (1 3 3 1) as 1, 1+3, 3+3, 3+1, 1.
        c[n].assign(n + 1, 1);
        for (int k = 1; k < n; ++k)
            c[n][k] = c[n - 1][k - 1] + c[n - 1][k];
    }
    return c;
}

// Rows 0 to 57 hold the exact values; from row 58 on the sums in doubles may be
// one unit in the last place off the correctly rounded value, which happens 46
// times, first at (58, 25).
TEST(agSetup, BinomialTable)
{
    ASSERT_NE(AG_binom[0], nullptr);
    // Rows 0 to 65 hold n + 1 entries each, 66 * 67 / 2 = 2211 in all. The distance from first to
    // last entry matches that only if the rows lie end to end.
    EXPECT_EQ(&AG_binom[65][65] - &AG_binom[0][0] + 1, 2211) << "one block of 2,211 doubles";
    EXPECT_EQ(AG_binom[65][32], double(3609714217008132870ull));
    EXPECT_EQ(AG_binom[0][0], 1.0);

    const auto exact = exactBinomials(65);
    int offByOne = 0;
    int firstN = -1, firstK = -1;
    for (int n = 0; n <= 65; ++n)
        for (int k = 0; k <= n; ++k) {
            // Integers above 2^53 need not fit a double, so the reference is the exact value
            // rounded by the conversion.
            const double rounded = double(exact[n][k]);
            const double value = AG_binom[n][k];
            if (n <= 57) {
                ASSERT_EQ(value, rounded) << "(" << n << ", " << k << ")";
                continue;
            }
            if (value == rounded)
                continue;
            // nextafter moves one double from rounded towards value, so it equals value only when
            // the two are neighbours, whichever is larger.
            ASSERT_EQ(value, std::nextafter(rounded, value)) << "(" << n << ", " << k << ") within 1 ulp";
            if (offByOne++ == 0) {
                firstN = n;
                firstK = k;
            }
        }
    // The exact count ties the table to its way of summing: correctly rounded entries throughout
    // would give 0 here and fail.
    EXPECT_EQ(offByOne, 46);
    EXPECT_EQ(firstN, 58);
    EXPECT_EQ(firstK, 25);
}

// After the set-up the binomial function reads its cache only.
TEST(agSetup, BinomialCacheIsFull)
{
    EXPECT_EQ(ag_q_binom_cache_full(), 1);
}

TEST(agSetup, FixedTopologyOptions)
{
    EXPECT_EQ(ag_o_check_srf_kinks_allowed(), 0);
    EXPECT_EQ(ag_o_check_edge_kinks_allowed(), 0);
    EXPECT_EQ(ag_o_check_edge_srf_tolerance_allowed(), 1);
    EXPECT_EQ(ag_o_check_empty_face_boundaries_allowed(), 0);
    EXPECT_EQ(ag_o_check_bad_normals_allowed(), 0);
    EXPECT_EQ(ag_o_check_bad_boundary_orientation_allowed(), 0);
    EXPECT_EQ(ag_o_check_pedge_outside_test(), 1);
}

TEST(agHooks, DefaultsLockNothingAndStoreTheError)
{
    ag_lock();
    ag_unlock();
    int status = 0;
    EXPECT_EQ(ag_error(1141, 1, 904, 2, &status), 1141);
    EXPECT_EQ(status, 1141);
    // A first argument of 0 is expected to come back, and to be stored, as 1, so the caller still
    // sees a nonzero status.
    EXPECT_EQ(ag_error(0, 1, 910, 1, &status), 1);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(ag_error(7, 0, 0, 0, nullptr), 7);
}

TEST(agScratchList, BlocksLiveUntilTheEnd)
{
    ag_alloca_link* head = nullptr;
    // Freeing an empty list has to be harmless and leave the head null.
    ag_alloca_malloc_free(&head);
    EXPECT_EQ(head, nullptr);
    void* a = ag_alloca_malloc(&head, 100);
    void* b = ag_alloca_malloc(&head, 70000);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(head->block, b) << "newest first";
    EXPECT_EQ(head->next->block, a);
    ag_alloca_malloc_free(&head);
    EXPECT_EQ(head, nullptr);
}

} // namespace
