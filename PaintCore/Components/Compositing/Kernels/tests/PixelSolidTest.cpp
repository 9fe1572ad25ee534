#include <gtest/gtest.h>

#include <vector>

#include "PixelSolid.h"
#include "ilTile.h"

namespace {

constexpr int kSide = 128;

int at(int x, int y)
{
    return y * kSide + x;
}

// One difference at each place the tests sample first, and at places they
// only reach in the full scan; one page of each pixel size.
TEST(IsSolid, OneDifferentElementAnywhereMakesAPageMixed)
{
    const int places[] = {at(0, 0), at(127, 0), at(0, 127), at(127, 127), at(63, 31), at(60, 95), at(29, 63),
                          at(1, 0), at(77, 42), at(126, 127), at(5, 64)};
    std::vector<unsigned> big(kSide * kSide, 0x80402010u);
    std::vector<unsigned char> small(kSide * kSide, 0x33);
    EXPECT_TRUE(IsSolidBig(big.data(), nullptr));
    EXPECT_TRUE(IsSolidSmall(small.data(), nullptr));
    const ilTile whole(0, 0, 0, kSide, kSide, 1);
    EXPECT_TRUE(IsSolidBig(big.data(), &whole));
    for (int place : places) {
        SCOPED_TRACE(place);
        big[size_t(place)] = 0x80402011u;
        small[size_t(place)] = 0x34;
        EXPECT_FALSE(IsSolidBig(big.data(), nullptr));
        EXPECT_FALSE(IsSolidBig(big.data(), &whole));
        EXPECT_FALSE(IsSolidSmall(small.data(), nullptr));
        big[size_t(place)] = 0x80402010u;
        small[size_t(place)] = 0x33;
    }
    // Whole words are compared: a difference in the top byte counts.
    big[at(70, 70)] = 0x81402010u;
    EXPECT_FALSE(IsSolidBig(big.data(), nullptr));
}

TEST(IsSolid, ABoxLooksOnlyInsideItself)
{
    std::vector<unsigned char> small(kSide * kSide, 9);
    std::vector<unsigned> big(kSide * kSide, 9);
    const ilTile box(10, 20, 0, 5, 5, 1);
    for (int y = 20; y < 25; ++y)
        for (int x = 10; x < 15; ++x) {
            small[size_t(at(x, y))] = 200;
            big[size_t(at(x, y))] = 200;
        }
    EXPECT_TRUE(IsSolidSmall(small.data(), &box));
    EXPECT_TRUE(IsSolidBig(big.data(), &box));
    EXPECT_FALSE(IsSolidSmall(small.data(), nullptr));
    small[size_t(at(12, 22))] = 201;
    big[size_t(at(14, 24))] = 201;
    EXPECT_FALSE(IsSolidSmall(small.data(), &box));
    EXPECT_FALSE(IsSolidBig(big.data(), &box));

    // A long box row goes through the blocked comparison.
    const ilTile wide(0, 100, 0, 128, 3, 1);
    EXPECT_TRUE(IsSolidBig(big.data(), &wide));
    big[size_t(at(120, 101))] = 1;
    EXPECT_FALSE(IsSolidBig(big.data(), &wide));
}

} // namespace
