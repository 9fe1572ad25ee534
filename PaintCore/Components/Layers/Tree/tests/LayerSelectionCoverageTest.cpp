/*
 * Checks the conversion of a stored selection mask, where 0 means selected and 255 protected, into
 * the coverage that blenders use, where 255 means fully selected. toCoverage turns a run of bytes
 * in place, while coverageImage gives a separate image, limited to a box, and leaves the mask as
 * it was. Both take 255 minus the stored value, and in the image this also holds for the fill that
 * is read where nothing is stored.
 */
#include <gtest/gtest.h>

#include "LayerSelectionCoverage.h"
#include "LayerTestSupport.h"

namespace {

// A lasso's mask: 255 everywhere (the fill), a selected box of 0 and one
// half-protected pixel.
qo::Reference<ilSmartImage> lassoMask()
{
    // The fill value of the image: every pixel that was never written reads as protected, so only
    // the small selected box needs to be stored.
    const std::uint8_t protectedValue = 255;
    qo::Reference<ilSmartImage> mask(new ilSmartImage(ilPixel(ilUChar, 1, &protectedValue)));
    fillBox(mask.get(), ilTile(10, 10, 0, 20, 20, 1), 0);
    fillBox(mask.get(), ilTile(12, 12, 0, 1, 1, 1), 100);
    return mask;
}

TEST(LayerSelectionCoverage, BlendersGetTheComplementOfTheStoredValues)
{
    std::uint8_t bytes[] = {0, 1, 128, 254, 255};
    LayerSelectionCoverage::toCoverage(bytes, sizeof bytes);
    const std::uint8_t expected[] = {255, 254, 127, 1, 0};
    for (size_t i = 0; i < sizeof bytes; ++i)
        EXPECT_EQ(bytes[i], expected[i]) << "byte " << i;
}

// Runs of every length around the word size, at every start within a word:
// each byte and no byte beyond the run.
TEST(LayerSelectionCoverage, RunsOfAnyLengthAndStartAreTurnedWhole)
{
    for (size_t start = 0; start < 8; ++start) {
        // The longest run from the last start ends at byte 32 of 40, so there are always bytes
        // behind it that must stay unchanged.
        for (size_t count = 0; count <= 25; ++count) {
            std::uint8_t bytes[40];
            // 37 is odd, so the 40 values all differ, and a byte that is skipped or taken from its
            // neighbour shows up.
            for (size_t i = 0; i < sizeof bytes; ++i)
                bytes[i] = std::uint8_t(i * 37 + 11);
            LayerSelectionCoverage::toCoverage(bytes + start, count);
            for (size_t i = 0; i < sizeof bytes; ++i) {
                const std::uint8_t stored = std::uint8_t(i * 37 + 11);
                const bool inRun = i >= start && i < start + count;
                ASSERT_EQ(bytes[i], inRun ? std::uint8_t(255 - stored) : stored)
                    << "start " << start << ", count " << count << ", byte " << i;
            }
        }
    }
}

TEST(LayerSelectionCoverage, ImageReadsTheCoverageInsideAndOutsideTheStoredContent)
{
    qo::Reference<ilSmartImage> mask = lassoMask();
    qo::Reference<ilSmartImage> coverage = LayerSelectionCoverage::coverageImage(mask.get(), mask->getBounds());
    ASSERT_TRUE(coverage);
    struct Case { const char* name; int x, y; std::uint32_t expected; };
    // The partly protected pixel stores 100 and so gives 255 - 100 = 155. The far pixel was never
    // stored; it reads the fill, 255 - 255 = 0.
    const Case cases[] = {
        {"selected", 15, 20, 255},
        {"partly protected", 12, 12, 155},
        {"protected, outside the stored content", -500, 9000, 0},
        {"protected, next to the box", 9, 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pixelAt(coverage.get(), c.x, c.y) & 0xff, c.expected) << c.name;
    EXPECT_EQ(pixelAt(mask.get(), 15, 20) & 0xff, 0u) << "the stored mask is left as it was";
}

TEST(LayerSelectionCoverage, BoxLimitsTheWorkAndRefusesOtherImages)
{
    qo::Reference<ilSmartImage> mask = lassoMask();
    // A box of 13 x 13 ends at pixel 12, so it just takes in the half-protected one. (20, 20) is
    // selected in the mask but lies outside the box, so it reads 0 and not 255.
    qo::Reference<ilSmartImage> part = LayerSelectionCoverage::coverageImage(mask.get(), ilTile(0, 0, 0, 13, 13, 1));
    ASSERT_TRUE(part);
    EXPECT_EQ(pixelAt(part.get(), 12, 12) & 0xff, 155u);
    EXPECT_EQ(pixelAt(part.get(), 20, 20) & 0xff, 0u) << "outside the box: the fill's coverage";
    // A missing mask and an image of four channels both give an empty reference, which the caller
    // has to test for.
    EXPECT_FALSE(LayerSelectionCoverage::coverageImage(nullptr, ilTile(0, 0, 0, 1, 1, 1)));
    EXPECT_FALSE(LayerSelectionCoverage::coverageImage(colourImage(4).get(), ilTile(0, 0, 0, 1, 1, 1)));
}

} // namespace
