// The triangle resampler's work split as drawing shows it, on a machine lowered
// to 4 processors through QO_NUM_CPUS (set before anything asks for the count).

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "PolygonShaderTestSupport.h"
#include "qoSysInfo.h"

namespace {

const bool sm_fourCPUs = setenv("QO_NUM_CPUS", "4", 1) == 0;

TEST(PolygonShaderSplit, FourProcessorsShareTheTilesAsSplitWorkSays)
{
    ASSERT_TRUE(sm_fourCPUs);
    ASSERT_EQ(qoOS::sysInfo()->numCPUs(), 4u) << "this machine has fewer than 4 processors";
    struct Case { const char* name; ilTile box; std::vector<int> shares; };
    const Case cases[] = {
        // The calling thread's share first, then the workers' in increasing order.
        {"100 tiles", ilTile(0, 0, 0, 1280, 1280, 1), {12, 12, 12, 12, 13, 13, 13, 13}},
        {"6 tiles", ilTile(0, 0, 0, 768, 128, 1), {1, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tilesPerShare(c.box, kResampleBilinear), c.shares);
    }
}

} // namespace
