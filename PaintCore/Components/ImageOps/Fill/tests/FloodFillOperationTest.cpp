/*
 * Floods small hand-made images with DevuroFloodFillOperation and inspects the coverage mask it
 * builds. Each test writes pixels to a source image, runs DoFlood from a seed with a tolerance,
 * and reads back the mask; some then call BlendSolidColor, which puts a colour into a layer
 * through that mask. The blend therefore depends on a flood having run on the same operation. The
 * cases cover soft edges, the fallback to a plain fill, layer offsets, growth beyond the content
 * and one-channel sources.
 */
#include "DevuroFloodFillOperation.h"

#include <cmath>
#include <string>

#include "FillTestSupport.h"

namespace {

using ScanLineFill = FillFixture;

const ilTile kBox(0, 0, 0, 40, 10, 1);

// Opaque white with a black line at x = 18 and its anti-aliased ramp on both
// sides.
std::vector<uint32_t> lineOnWhite()
{
    std::vector<uint32_t> pixels(size_t(kBox.nx) * size_t(kBox.ny), kWhite);
    // Lands on x = 16 to 20, with the black pixel in the middle at 18. Both sides rise equally, so
    // a fill from the left has to stop by noticing the turn: the 200 at x = 19 is as close to
    // white as the one at 17.
    const int ramp[] = {230, 200, 0, 200, 230};
    for (int y = 0; y < kBox.ny; ++y)
        for (int i = 0; i < 5; ++i)
            pixels[size_t(y * kBox.nx + 16 + i)] = grey(ramp[i]);
    return pixels;
}

std::unique_ptr<DevuroFloodFillOperation> operationOver(const ilTile& box, bool oneChannel = false,
                                                        bool noSmoothing = false)
{
    // The one box serves as clip box and as content box, the layer offset is zero, and the fill is
    // not in canvas space.
    return std::make_unique<DevuroFloodFillOperation>(box, box, 0, 0, oneChannel, false, noSmoothing);
}

TEST_F(ScanLineFill, ARampStopsAtItsDarkestPixel)
{
    SmartImageRef source = colourImage();
    write(source.get(), kBox, lineOnWhite().data());
    auto fill = operationOver(kBox);
    fill->DoFlood(5, 5, 0.0f, source.get());
    const std::vector<uint8_t> mask = readMask(fill->maskImage(), kBox);
    for (int y = 0; y < kBox.ny; ++y) {
        SCOPED_TRACE("row " + std::to_string(y));
        const uint8_t* row = &mask[size_t(y * kBox.nx)];
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(row[x], 255) << x;
        EXPECT_LT(row[16], 255);
        EXPECT_LT(row[17], row[16]) << "coverage falls along the ramp";
        // The smallest coverage is 1 and not 0, so the darkest pixel still belongs to the fill and
        // to its bounding region.
        EXPECT_GE(row[18], 1) << "the darkest pixel is taken in";
        EXPECT_LT(row[18], row[17]);
        for (int x = 19; x < kBox.nx; ++x)
            EXPECT_EQ(row[x], 0) << x;
    }
    ilTile region;
    fill->GetFillBoundingRegion(region);
    EXPECT_EQ(region.x, 0);
    EXPECT_EQ(region.x + region.nx - 1, 18) << "the last filled column is inside the region";
}

TEST_F(ScanLineFill, ASeedOutsideTheClipBoxDoesNothing)
{
    SmartImageRef source = colourImage();
    write(source.get(), kBox, lineOnWhite().data());
    const int seeds[][2] = {{-1, 5}, {41, 5}, {5, -1}, {5, 11}};
    for (const auto& s : seeds) {
        auto fill = operationOver(kBox);
        fill->DoFlood(s[0], s[1], 0.5f, source.get());
        // Reads four pixels beyond the clip box on every side, so stray coverage outside it would
        // be found too.
        const std::vector<uint8_t> mask = readMask(fill->maskImage(), ilTile(-4, -4, 0, 48, 18, 1));
        EXPECT_EQ(std::count(mask.begin(), mask.end(), 0), long(mask.size())) << s[0] << ", " << s[1];
        const std::vector<uint32_t> before = readColour(source.get(), kBox);
        // Blending through an empty mask must leave the source exactly as it was.
        fill->BlendSolidColor(PaintColor(1, 0, 0, 1), source.get());
        EXPECT_EQ(readColour(source.get(), kBox), before);
    }
}

// One image and setting, and whether the flood is expected to give up its soft edges for the plain
// fill.
struct RevertCase {
    const char* name;
    bool spikes;      // isolated dark pixels scattered over the area
    bool noSmoothing; // all layers sampled
    bool reverts;
};

TEST_F(ScanLineFill, NoisyFillsRevertToABlurredHardEdge)
{
    const RevertCase cases[] = {
        {"49 spikes", true, false, true},
        {"smooth area", false, false, false},
        {"all layers sampled", false, true, true},
    };
    const ilTile box(0, 0, 0, 64, 64, 1);
    for (const RevertCase& c : cases) {
        std::vector<uint32_t> pixels(64 * 64, kWhite);
        if (c.spikes) {
            // Single black pixels, 8 apart, in rows 6, 14, 22 and 30, with seven more in row 60
            // below. They keep clear of the square at 40 to 47, so its edge can be judged alike in
            // all cases.
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 7; ++i)
                    pixels[size_t((6 + 8 * j) * 64 + 6 + 8 * i)] = kBlack;
            for (int i = 0; i < 7; ++i)
                pixels[size_t(60 * 64 + 6 + 8 * i)] = kBlack;
        }
        // A dark square whose edge the fallback makes hard, then soft again.
        for (int y = 40; y < 48; ++y)
            for (int x = 40; x < 48; ++x)
                pixels[size_t(y * 64 + x)] = kBlack;
        SmartImageRef source = colourImage();
        write(source.get(), box, pixels.data());
        auto fill = operationOver(box, false, c.noSmoothing);
        // The printed message is the sign by which the test recognises the fallback, so a change
        // to its wording breaks the check below.
        testing::internal::CaptureStdout();
        fill->DoFlood(1, 1, 0.0f, source.get());
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.find("Reverting to BasicFill!") != std::string::npos, c.reverts) << c.name << printed;
        const std::vector<uint8_t> mask = readMask(fill->maskImage(), box);
        EXPECT_EQ(mask[size_t(2 * 64 + 2)], 255) << c.name;
        EXPECT_EQ(mask[size_t(44 * 64 + 44)], 0) << c.name << ": inside the square";
        // Across the square's left edge, x 38 to 43.
        const uint8_t* row = &mask[size_t(44 * 64 + 38)];
        int between = 0;
        for (int i = 0; i < 6; ++i) {
            if (i > 0) {
                EXPECT_LE(row[i], row[i - 1]) << c.name << ": the edge falls";
            }
            // Coverage 1 is left out because it marks the last pixel of a soft edge; only values
            // from 2 to 254 count as smoothing.
            between += row[i] > 1 && row[i] < 255 ? 1 : 0;
        }
        if (c.reverts) {
            EXPECT_GE(between, 2) << c.name << ": the hard edge is smoothed";
        } else {
            // row[2] is x = 40, the first black pixel of the square. White meets black here
            // without a ramp, so the darkest pixel is taken in with the least coverage.
            EXPECT_EQ(row[2], 1) << c.name << ": the soft edge's last pixel";
        }
    }
}

TEST_F(ScanLineFill, BlendSolidColorReplacesTheSeedColoursShare)
{
    SmartImageRef source = colourImage();
    const std::vector<uint32_t> pixels = lineOnWhite();
    write(source.get(), kBox, pixels.data());
    auto fill = operationOver(kBox);
    fill->DoFlood(5, 5, 0.0f, source.get());
    const std::vector<uint8_t> mask = readMask(fill->maskImage(), kBox);
    // Half-transparent red, premultiplied.
    fill->BlendSolidColor(PaintColor(0.5f, 0, 0, 0.5f), source.get());
    const std::vector<uint32_t> after = readColour(source.get(), kBox);
    // The same colour in bytes: 0.5 rounds to 128 in red and alpha.
    const uint8_t colour[4] = {128, 0, 0, 128};
    for (size_t i = 0; i < pixels.size(); ++i) {
        const int m = mask[i];
        for (int k = 0; k < 4; ++k) {
            const int old = int((pixels[i] >> (8 * k)) & 0xff);
            const int now = int((after[i] >> (8 * k)) & 0xff);
            int expected = old;
            if (m == 255) {
                // Full coverage replaces the pixel outright; the half-transparent colour is not
                // laid over the old one.
                expected = colour[k];
            } else if (m > 0) {
                // The seed (white) share of the old pixel goes, the colour's share comes.
                const float v = float(m) / 255.0f;
                // The 255.0f is the seed's value, the same in all four channels of white. For an
                // old red of 200 at coverage 128, v is about 0.502: the colour brings 64.25, the
                // old pixel keeps 200 - 128 = 72, and 136.25 is cut to 136. The limit at 0 matters
                // for pixels darker than the seed's share, such as the black one.
                expected = std::min(255, int(float(colour[k]) * v + std::max(0.0f, float(old) - 255.0f * v)));
            }
            EXPECT_EQ(now, expected) << "pixel " << i << " channel " << k << " coverage " << m;
        }
    }
}

TEST_F(ScanLineFill, InCanvasSpaceTheLayerLiesAtItsOffset)
{
    SmartImageRef composite = colourImage();
    write(composite.get(), kBox, lineOnWhite().data());
    SmartImageRef layer = colourImage();
    DevuroFloodFillOperation fill(kBox, kBox, 3, 2, false, true, true);
    // Sampling all layers makes the flood print its fallback message, which is captured here only
    // to keep it out of the test output.
    testing::internal::CaptureStdout();
    fill.DoFlood(5, 5, 0.0f, composite.get());
    testing::internal::GetCapturedStdout();
    fill.BlendSolidColor(PaintColor(0, 0, 1, 1), layer.get());
    // A layer pixel is the canvas pixel less the offset (3, 2). Reading from (-3, -2) therefore
    // starts at canvas (0, 0), and the indices below can use canvas coordinates.
    const std::vector<uint32_t> pixels = readColour(layer.get(), ilTile(-3, -2, 0, 40, 10, 1));
    EXPECT_EQ(pixels[size_t(5 * 40 + 5)], 0xffff0000u) << "canvas (5, 5) is layer (2, 3)";
    EXPECT_EQ(pixels[size_t(5 * 40 + 30)], 0u) << "beyond the line";
}

// A transparent area round the content, filled from the side: the fill runs
// into the margin round the content's box and is taken out to the clip box.
TEST_F(ScanLineFill, AFillIntoTheMarginOverflowsToTheClipBox)
{
    SmartImageRef source = colourImage();
    const ilTile content(10, 10, 0, 20, 20, 1);
    std::vector<uint32_t> white(20 * 20, kWhite);
    write(source.get(), content, white.data());
    // The clip box reaches from 0 to 59, while the content box holds only the white square at 10
    // to 29. The seed (5, 5) lies between the two, on pixels that were never written.
    DevuroFloodFillOperation fill(ilTile(0, 0, 0, 60, 60, 1), content, 0, 0, false, false, false);
    fill.DoFlood(5, 5, 0.0f, source.get());
    const std::vector<uint8_t> mask = readMask(fill.maskImage(), ilTile(0, 0, 0, 60, 60, 1));
    EXPECT_EQ(mask[size_t(9 * 60 + 9)], 255) << "the ring round the content";
    EXPECT_EQ(mask[size_t(2 * 60 + 2)], 255) << "beyond the margin, taken in";
    EXPECT_EQ(mask[size_t(50 * 60 + 55)], 255) << "out to the clip box";
    EXPECT_EQ(mask[size_t(20 * 60 + 20)], 0) << "the content";
    ilTile region;
    fill.GetFillBoundingRegion(region);
    // The region grows together with the mask and starts at the clip box's corner, not at the
    // margin round the content.
    EXPECT_EQ(region.x, 0);
    EXPECT_EQ(region.y, 0);
}

// One step value and tolerance, and whether the fill gets across the two columns.
struct OneChannelCase {
    const char* name;
    int step;        // the value of two columns between areas of the seed value
    float tolerance;
    bool passes;
};

// Mask layers fill from a one-channel source; the tolerance counts there too.
TEST_F(ScanLineFill, OnOneChannelSourcesTheToleranceMatters)
{
    // Read as a share of 255, a tolerance of 0.05 allows about 12 steps, which covers a difference
    // of 10. At tolerance 0 even a single step blocks the fill.
    const OneChannelCase cases[] = {
        {"10 away, tolerance 0", 110, 0.0f, false},
        {"10 away, tolerance 0.05", 110, 0.05f, true},
        {"1 away, tolerance 0.1", 101, 0.1f, true},
        {"1 away, tolerance 0", 101, 0.0f, false},
    };
    const ilTile box(0, 0, 0, 30, 10, 1);
    for (const OneChannelCase& c : cases) {
        std::vector<uint8_t> values(30 * 10, 100);
        // Columns 10 and 11 are set in every row, so there is no way round them and x = 20 can be
        // reached only by crossing.
        for (int y = 0; y < 10; ++y)
            values[size_t(y * 30 + 10)] = values[size_t(y * 30 + 11)] = uint8_t(c.step);
        SmartImageRef source = maskImage();
        write(source.get(), box, values.data());
        auto fill = operationOver(box, true);
        fill->DoFlood(2, 5, c.tolerance, source.get());
        const std::vector<uint8_t> mask = readMask(fill->maskImage(), box);
        EXPECT_EQ(mask[size_t(5 * 30 + 20)] == 255, c.passes) << c.name;
        // When the fill passes, the crossed columns must be fully covered themselves, not just the
        // area behind them.
        EXPECT_EQ(mask[size_t(5 * 30 + 10)] == 255, c.passes) << c.name;
    }
}

} // namespace
