#include "agGeometry.h"
#include "agLockCounter.h"
#include "agSplineReference.h"

#include <gtest/gtest.h>

namespace {

// The zero finder settles spans by the signs of their control values before it
// converts any: a spline positive everywhere takes nothing from the span store,
// while one with a zero does.
TEST(agZerosStore, APositiveSplineConvertsNoSpan)
{
    struct Case
    {
        const char* name;
        agSplineData data;
        bool zeros;
    };
    const Case cases[] = {
        {"positive everywhere", {3, 1, false, {0, 0, 0, 1, 2, 3, 4, 4, 4}, {1, 2, 0.5, 3, 0.25, 4, 1}}, false},
        {"positive, rational", {2, 1, true, {0, 0, 1, 2, 2}, {1, 1, 2, 0.5, 3, 2, 1, 1}}, false},
        {"crossing zero", {3, 1, false, {0, 0, 0, 1, 2, 3, 4, 4, 4}, {1, 2, 0.5, -3, 0.25, 4, 1}}, true},
    };
    for (const Case& c : cases) {
        ag_spline* bs = agMakeSpline(c.data);
        ASSERT_TRUE(bs) << c.name;
        agLockCounter counter;
        ag_bspt* zeros = ag_zeros_bs(bs);
        const int locks = counter.locks();
        EXPECT_EQ(zeros != nullptr, c.zeros) << c.name;
        if (c.zeros) {
            EXPECT_GT(locks, 0) << c.name << ": spans were converted";
        } else {
            EXPECT_EQ(locks, 0) << c.name;
        }
        ag_db_bspt(&zeros);
        ag_db_bs(&bs);
    }
}

} // namespace
