// The saved classic selection: its points owned and copied, the bounding
// region truncated toward zero, the transforms of its points, and clones.

#include <gtest/gtest.h>

#include <vector>

#include "TpSelectState.h"
#include "TpXFormMatrix.h"

namespace {

std::vector<int> regionOf(const TpSelectState& state)
{
    const ilTile& r = state.region();
    return {r.x, r.y, r.z, r.nx, r.ny, r.nz};
}

TEST(SelectState, TheRegionIsTheTruncatedBoxOfThePoints)
{
    // The origin is the smallest x and y cut toward zero, and the size is the cut extent plus one.
    // In the second case -0.5 becomes 0, while the extent 1.5 - (-0.5) = 2 gives a width of 3;
    // working from the cut ends would give 1 - 0 + 1 = 2.
    struct Case
    {
        std::vector<LassoPt> points;
        std::vector<int> region;
    };
    const Case cases[] = {
        {{{2.7f, 3.2f}}, {2, 3, 0, 1, 1, 1}},
        {{{-0.5f, 0}, {1.5f, 0}}, {0, 0, 0, 3, 1, 1}},
        {{{10, 30}, {4, 10}, {10, 10}, {4, 30}}, {4, 10, 0, 7, 21, 1}},
    };
    for (const Case& c : cases) {
        TpSelectState state;
        state.setPts(c.points.data(), int(c.points.size()));
        state.calculateBoundingRegion();
        EXPECT_EQ(regionOf(state), c.region) << c.points.size() << " points";
    }
    TpSelectState empty;
    empty.calculateBoundingRegion();
    EXPECT_EQ(regionOf(empty), (std::vector<int>{0, 0, 0, 0, 0, 1})) << "nothing without points";
}

TEST(SelectState, PointsAreCopiedAndOwned)
{
    std::vector<LassoPt> points = {{1, 2}, {3, 4}};
    TpSelectState state;
    state.setPts(points.data(), 2);
    // Changing the caller's array afterwards shows whether setPts copied it.
    points[0].x = 99;
    int count = 0;
    const LassoPt* held = state.getPts(count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(held[0].x, 1);
    // A count of 0 clears the points even with a non-null pointer.
    state.setPts(points.data(), 0);
    EXPECT_EQ(state.getPts(count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(SelectState, TransformsMoveThePointsAndTheRegion)
{
    const LassoPt square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    TpSelectState state;
    state.setPts(square, 4);
    // Called just once: the scale and matrix steps below must refresh the region themselves.
    state.calculateBoundingRegion();
    state.scalePoints(0, 0, 1, 1);
    state.rotatePoints(5, 5, 0);
    EXPECT_EQ(regionOf(state), (std::vector<int>{0, 0, 0, 11, 11, 1})) << "factors of 1 and no angle change nothing";

    state.scalePoints(0, 0, 2, 3);
    EXPECT_EQ(regionOf(state), (std::vector<int>{0, 0, 0, 21, 31, 1}));
    state.applyMatrix(TpXFormMatrix::translateMatrix(5, -4));
    EXPECT_EQ(regionOf(state), (std::vector<int>{5, -4, 0, 21, 31, 1}));
    // The corner (10, 0) has become (20, 0) by scaling and (25, -4) by the move. It lies 20 to the
    // right of the centre, and a quarter turn takes it to 20 further along y: -4 + 20 = 16.
    state.rotatePoints(5, -4, 90);
    int count = 0;
    const LassoPt* p = state.getPts(count);
    EXPECT_NEAR(p[1].x, 5, 1e-4) << "(25, -4) turned a quarter about (5, -4)";
    EXPECT_NEAR(p[1].y, 16, 1e-4);
}

TEST(SelectState, ACloneKeepsEverything)
{
    TpSelectState empty;
    // Set by hand without points, so the clone must copy the region; computing it anew would give
    // a size of zero.
    empty.setRegion(ilTile(3, 4, 0, 5, 6, 1));
    empty.setState(4);
    empty.setLiftMode(false);
    const std::unique_ptr<TpSelectState> copy = empty.clone();
    int count = -1;
    EXPECT_EQ(copy->getPts(count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(regionOf(*copy), (std::vector<int>{3, 4, 0, 5, 6, 1}));
    EXPECT_EQ(copy->state(), 4);
    EXPECT_FALSE(copy->liftMode());

    const LassoPt one[] = {{7, 8}};
    empty.setPts(one, 1);
    const std::unique_ptr<TpSelectState> full = empty.clone();
    empty.setPts(nullptr, 0);
    EXPECT_EQ(full->getPts(count)[0].y, 8) << "the clone has points of its own";
}

} // namespace
