/*
 * Checks scaled, rotated and recoloured reads of in-memory images against expected pixels worked
 * out in the tests themselves. A typical test builds a small image with makeImage or randomImage,
 * sets filter modes, scale, origin or colour on it, and reads it with getScaleTile into a buffer
 * pre-filled with 0xA5. It then compares the written pixels with a formula or literal values, and
 * often checks that the rest still holds 0xA5. The settings stay on the image between reads, so a
 * setter has to run before the read it should affect. Smaller tests check the weight table, scale
 * maps, destination rectangles, box reduction and ScaleImageBilinear directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "Rect8f.h"
#include "ScaleAndOffset.h"
#include "ilVQResampleTestSupport.h"

namespace {

// Four copies of the byte that byteBuffer uses, so an untouched pixel looks the same whether a
// buffer is examined as bytes or as words, whatever the byte order.
constexpr uint32_t kSentinel = 0xA5A5A5A5u;

// The width is widened to size_t before the multiplication, so the element count is not computed
// in int. byteBuffer does the same.
std::vector<uint32_t> wordBuffer(int w, int h)
{
    return std::vector<uint32_t>(size_t(w) * h, kSentinel);
}

std::vector<uint8_t> byteBuffer(int w, int h)
{
    return std::vector<uint8_t>(size_t(w) * h, 0xA5);
}

// Premultiplied-valid random pixels: every colour byte at most its alpha.
qo::Reference<ResampleProbe> randomImage(int w, int h, int channels, unsigned seed)
{
    // The generator is fixed by its seed and reduced with a plain modulo instead of a standard
    // distribution, whose output may differ between library implementations. A failing pixel can
    // therefore be reproduced from the seed.
    std::mt19937 rng(seed);
    // The alphas are drawn before any colour, so the callback can look up the limit for a colour
    // byte without relying on the order in which the channels of a pixel are requested.
    std::vector<uint8_t> alpha(size_t(w) * h);
    for (auto& a : alpha)
        a = uint8_t(rng() % 256);
    // Both return statements cast to uint8_t because the lambda's return type is deduced and has
    // to agree between them.
    return makeImage(w, h, channels, [&](int x, int y, int c) {
        const int a = alpha[size_t(y) * w + x];
        // A single-channel image takes the alpha plane itself as its content; with four channels,
        // index 3 is alpha.
        if (channels == 1 || c == 3)
            return uint8_t(a);
        // The modulus is a + 1 so that the colour may equal its alpha: alpha 100 gives 0 to 100. A
        // zero alpha gives colour 0 without drawing a number.
        return uint8_t(a ? rng() % (a + 1) : 0);
    });
}

// An entry holds four 8-bit weights, one per byte, for the four neighbouring taps at one of 256
// sub-pixel fractions. Their sum has to be exactly 256 because the filter divides with >> 8; a sum
// of 255 would darken a flat area by a level.
TEST(BicubicWeights, TableRowsSumTo256AndMirror)
{
    const uint32_t* table = ResampleProbe::bicubicWeights();
    struct Row
    {
        int fraction;
        uint32_t w[4];
    };
    // Hand-checked rows. Fraction 0 is the cubic B-spline's 1/6, 4/6, 1/6 scaled by 256, which is
    // 42.7, 170.7, 42.7; the stored 42, 171, 43 are whole numbers that still add up to 256. At
    // fraction 128 the sample lies midway and the weights are symmetrical.
    const Row telling[] = {
        {0, {42, 171, 43, 0}}, {64, {18, 156, 81, 1}}, {128, {5, 123, 123, 5}}, {255, {0, 43, 171, 42}}};
    for (const Row& row : telling) {
        SCOPED_TRACE("entry " + std::to_string(row.fraction));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(channelOf(table[row.fraction], k), row.w[k]) << "weight " << k;
    }
    for (int f = 0; f < 256; ++f) {
        const uint32_t e = table[f];
        EXPECT_EQ(channelOf(e, 0) + channelOf(e, 1) + channelOf(e, 2) + channelOf(e, 3), 256u) << "entry " << f;
    }
    // Swapping the bytes reverses the order of the taps: entry 0 is 42, 171, 43, 0 and entry 255
    // has to be 0, 43, 171, 42.
    EXPECT_EQ(table[255], __builtin_bswap32(table[0]));
    // A second call has to return the same address, so a table pointer obtained earlier still
    // refers to the table in use.
    EXPECT_EQ(ResampleProbe::bicubicWeights(), table) << "built once";
}

// One transform and source rectangle with the size and offset expected for its scaled bounding
// box. The two ScaleAndRotation tests share it; the second compares two calculations with each
// other and leaves the four expected values at zero.
struct TargetCase
{
    const char* name;
    float sx, sy, angle, px, py;
    int x, y, w, h;
    int outW, outH, outX, outY;
};

// The result is the bounding box of the transformed rectangle, with its low edges rounded down and
// its high edges rounded up, so a partly covered pixel counts as a whole one.
TEST(ScaleAndRotation, TargetSizeAndOffset)
{
    // Two rows worked through. Half scale of 1..6 covers 0.5..3, which widens to 0..3: size 3,
    // offset 0. A 10 x 10 square turned 45 degrees about its centre reaches 7.07 either side of 5,
    // from -2.07 to 12.07, which widens to -3..13: size 16, offset -3.
    const TargetCase cases[] = {
        {"identity", 1, 1, 0, 0, 0, 0, 0, 10, 10, 10, 10, 0, 0},
        {"scale 2 of an inner rectangle", 2, 2, 0, 0, 0, 1, 1, 4, 4, 8, 8, 2, 2},
        {"half scale rounds outward", 0.5f, 0.5f, 0, 0, 0, 1, 1, 5, 5, 3, 3, 0, 0},
        {"different axes", 3, 0.25f, 0, 0, 0, 0, 0, 3, 6, 9, 2, 0, 0},
        {"pivot does not move an unrotated scale", 2, 2, 0, 5, 5, 0, 0, 10, 10, 20, 20, 0, 0},
        {"45 degrees about the centre", 1, 1, 45, 5, 5, 0, 0, 10, 10, 16, 16, -3, -3},
        {"45 degrees about the origin", 1, 1, 45, 0, 0, 0, 0, 10, 10, 16, 15, -8, 0},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The image is only 4 x 4 while several rectangles are 10 x 10, so the expected sizes also
        // show that this calculation does not clip to the image.
        qo::Reference<ResampleProbe> image = makeImage(4, 4, 4, patternByte);
        image->SetScaleAndRotation(c.sx, c.sy, c.angle, c.px, c.py);
        int w, h, x, y;
        image->getTargetSizeAndOffset(c.x, c.y, c.w, c.h, w, h, x, y);
        EXPECT_EQ(w, c.outW);
        EXPECT_EQ(h, c.outH);
        EXPECT_EQ(x, c.outX);
        EXPECT_EQ(y, c.outY);
    }
}

// A destination image sized by the target size receives the whole rotated read.
TEST(ScaleAndRotation, RotatedBoxMatchesTargetSize)
{
    // The rectangles lie inside the 16 x 16 image used below, so clamping to the image cannot
    // account for a difference between the two calculations.
    const TargetCase cases[] = {
        {"45 degrees", 1, 1, 45, 5, 5, 0, 0, 10, 10, 0, 0, 0, 0},
        {"quarter turn", 1, 1, 90, 0, 0, 0, 0, 10, 4, 0, 0, 0, 0},
        {"half turn, scaled", 2, 3, 180, 1, 2, 2, 2, 4, 4, 0, 0, 0, 0},
        {"30 degrees, off-centre", 0.7f, 1.3f, 30, 3, 9, 1, 2, 7, 5, 0, 0, 0, 0},
        {"full turn", 1, 1, 360, 0, 0, 0, 0, 6, 6, 0, 0, 0, 0},
    };
    for (const TargetCase& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ResampleProbe> image = makeImage(16, 16, 4, patternByte);
        image->SetScaleAndRotation(c.sx, c.sy, c.angle, c.px, c.py);
        int w, h, x, y;
        image->getTargetSizeAndOffset(c.x, c.y, c.w, c.h, w, h, x, y);
        float corners[8];
        int boxX, boxY;
        unsigned count, rows;
        // The destination position and size are passed as zeros. The box still has to come out at
        // full size and start at (0, 0), so the rotated form reports what the read needs without
        // limiting it to a buffer.
        image->calculateDestRect(float(c.x), float(c.y), float(c.w), float(c.h), 0, 0, 0, 0, corners[0],
                                 corners[1], corners[2], corners[3], corners[4], corners[5], corners[6], corners[7],
                                 boxX, boxY, count, rows);
        EXPECT_EQ(int(count), w);
        EXPECT_EQ(int(rows), h);
        EXPECT_EQ(boxX, 0);
        EXPECT_EQ(boxY, 0);
    }
}

// At scale 1 no filter may alter a byte. The buffer is exactly the size of the 5 x 3 rectangle,
// and its pixel (x, y) has to show source pixel (x + 1, y + 1).
TEST(ScaledRead, UnscaledIsByteIdentical)
{
    for (int channels : {1, 4}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        qo::Reference<ResampleProbe> image = makeImage(7, 5, channels, patternByte);
        image->SetDestOrigin(1, 1); // the rectangle's origin lands at (0, 0)
        std::vector<uint8_t> out(size_t(5) * 3 * channels, 0xA5);
        ASSERT_EQ(image->getScaleTile(1, 1, 5, 3, out.data(), 5, 3), ilOKAY);
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                for (int c = 0; c < channels; ++c)
                    ASSERT_EQ(out[(y * 5 + x) * channels + c], patternByte(x + 1, y + 1, c)) << x << "," << y;
    }
}

// Source columns and rows shown by each destination pixel of a 4 x 3 image
// read at scale 2: rows follow the columns' rule, and a row held at the last
// source row repeats it.
TEST(ScaledRead, NearestAtScaleTwo)
{
    // For a destination pixel, columns and rows name the source pixel it must show, indexed by
    // destination column and row.
    struct Case
    {
        const char* name;
        int channels;
        std::vector<int> columns;
        std::vector<int> rows;
    };
    // At scale 2 destination column i sits at source position i / 2. Column 1 is at 0.5: four
    // channels round that up to column 1, one channel rounds it down to column 0. Column 7 is at
    // 3.5, which would round up to 4 and is held at the last column, 3.
    const Case cases[] = {
        {"4 channels: nearest pixel, last repeated", 4, {0, 1, 1, 2, 2, 3, 3, 3}, {0, 1, 1, 2, 2, 2}},
        {"1 channel: pixel at or left of the position", 1, {0, 0, 1, 1, 2, 2, 3, 3}, {0, 0, 1, 1, 2, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ResampleProbe> image = makeImage(4, 3, c.channels, patternByte);
        image->SetFilterModes(0, 0);
        image->SetScale(2, 2);
        std::vector<uint8_t> out(size_t(8) * 6 * c.channels, 0xA5);
        ASSERT_EQ(image->getScaleTile(0, 0, 4, 3, out.data(), 8, 6), ilOKAY);
        for (int row = 0; row < 6; ++row)
            for (int i = 0; i < 8; ++i)
                for (int ch = 0; ch < c.channels; ++ch)
                    EXPECT_EQ(out[(row * 8 + i) * c.channels + ch], patternByte(c.columns[i], c.rows[row], ch))
                        << "pixel " << i << " row " << row;
    }
}

// Midpoint of two packed pixels as an 8-bit bilinear step gives it, with weights 128 and 128 out
// of 256 and the fraction dropped: 0 and 255 give 127, not 128. Handling the channels separately
// keeps a carry from spilling into the neighbouring byte.
uint32_t mid(uint32_t a, uint32_t b)
{
    uint32_t out = 0;
    for (int c = 0; c < 4; ++c)
        out |= ((channelOf(a, c) * 128 + channelOf(b, c) * 128) >> 8) << (8 * c);
    return out;
}

// Reads a single row at double size, so the expected pixels can be listed by hand. The
// four-channel and one-channel routes place their samples differently and have separate
// expectations.
TEST(ScaledRead, BilinearAtScaleTwo)
{
    // The first pixel is fully transparent and the others opaque, so the first blend covers alpha
    // as well as colour.
    const uint32_t row[4] = {pack(0, 0, 0, 0), pack(100, 10, 200, 255), pack(200, 30, 0, 255), pack(250, 90, 60, 255)};
    {
        SCOPED_TRACE("4 channels: six interpolated, the last two repeat column 3");
        qo::Reference<ResampleProbe> image = makeImage(4, 1, 4, [&](int x, int, int c) { return channelOf(row[x], c); });
        image->SetScale(2, 2);
        std::vector<uint32_t> out = wordBuffer(8, 2);
        ASSERT_EQ(image->getScaleTile(0, 0, 4, 1, out.data(), 8, 2), ilOKAY);
        // Destination columns fall at 0, 0.5, 1 and so on up to 3.5. The half positions blend two
        // neighbours; 3.5 has no column to its right and repeats column 3.
        const uint32_t want[8] = {row[0], mid(row[0], row[1]), row[1], mid(row[1], row[2]),
                                  row[2], mid(row[2], row[3]), row[3], row[3]};
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(out[i], want[i]) << "pixel " << i;
            // The source has one row, so the second destination row has nothing below to blend
            // with and has to equal the first.
            EXPECT_EQ(out[8 + i], want[i]) << "pixel " << i << " of the second row";
        }
    }
    {
        SCOPED_TRACE("1 channel through the scale maps");
        const uint8_t bytes[4] = {0, 100, 200, 250};
        qo::Reference<ResampleProbe> image = makeImage(4, 1, 1, [&](int x, int, int) { return bytes[x]; });
        image->SetScale(2, 2);
        std::vector<uint8_t> out = byteBuffer(8, 2);
        ASSERT_EQ(image->getScaleTile(0, 0, 4, 1, out.data(), 8, 2), ilOKAY);
        // The expected bytes follow the map entries that ScaleMapEntries lists for "twice": 0, 0,
        // 128, 256, 384, 512, 512, 512 in 1/256 pixel. Entry 128 lies midway between 0 and 100 and
        // gives 50. The entries stop at 512, column 2, so the value 250 in column 3 does not
        // appear.
        const uint8_t want[8] = {0, 0, 50, 100, 150, 200, 200, 200};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(out[i], want[i]) << "pixel " << i;
    }
}

// Every pixel of a four-channel bilinear enlargement is the 2 x 2 blend around
// its source position, neighbours beyond the last column or row repeating it:
// the exact formula, which the sampler's truncation after each step may miss by
// one level.  The row before the last has a row below it like every other.
TEST(ScaledRead, BilinearEnlargementBlendsEveryRow)
{
    struct Case
    {
        const char* name;
        int width, height;
        float scale;
    };
    // The sizes include a single-row image, a two-column one and the non-integer factor 2.5, where
    // the sampling fractions are not just 0 and one half.
    const Case cases[] = {{"3 x 3 at 2", 3, 3, 2.0f}, {"4 x 6 at 2", 4, 6, 2.0f}, {"5 x 2 at 2", 5, 2, 2.0f},
                          {"2 x 5 at 3", 2, 5, 3.0f}, {"7 x 4 at 2.5", 7, 4, 2.5f}, {"6 x 1 at 2", 6, 1, 2.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ResampleProbe> image = randomImage(c.width, c.height, 4, 11);
        image->SetFilterModes(1, 1);
        image->SetScale(c.scale, c.scale);
        int w, h, x, y;
        image->getTargetSizeAndOffset(0, 0, c.width, c.height, w, h, x, y);
        std::vector<uint32_t> out = wordBuffer(w, h);
        ASSERT_EQ(image->getScaleTile(0, 0, float(c.width), float(c.height), out.data(), w, h), ilOKAY);

        // Source distance per destination pixel in 16.16 fixed point, rounded to nearest. The
        // reciprocal is taken in single precision first. Scale 2 gives 32768, scale 2.5 gives
        // 26214.
        const uint64_t step = uint64_t(double(1.0f / c.scale) * 65536.0 + 0.5);
        for (int j = 0; j < h; ++j) {
            // Positions past the last row are held on it. For 3 rows at scale 2, j = 5 gives
            // 163840, which is cut to 131072: row 2 with fraction 0. The 64-bit type leaves ample
            // room for the product.
            const uint64_t yPos = std::min<uint64_t>(uint64_t(j) * step, uint64_t(c.height - 1) << 16);
            const int iy = int(yPos >> 16), below = std::min(iy + 1, c.height - 1);
            // The top 8 bits of the 16-bit fraction become the blend weight, so a position of 0.5
            // gives 128. On the last row the weight is 0 and the repeated row contributes nothing.
            const uint32_t fy = iy + 1 < c.height ? uint32_t(yPos >> 8) & 0xFF : 0;
            for (int i = 0; i < w; ++i) {
                const uint64_t xPos = std::min<uint64_t>(uint64_t(i) * step, uint64_t(c.width - 1) << 16);
                const int ix = int(xPos >> 16), right = std::min(ix + 1, c.width - 1);
                const uint32_t fx = uint32_t(xPos >> 8) & 0xFF;
                for (int ch = 0; ch < 4; ++ch) {
                    const uint32_t a = channelOf(image->word(ix, iy), ch), b = channelOf(image->word(right, iy), ch);
                    const uint32_t cc = channelOf(image->word(ix, below), ch);
                    const uint32_t d = channelOf(image->word(right, below), ch);
                    // Both blends are kept at full precision and shifted once at the end. The
                    // largest sum is 255 * 256 * 256, which fits in 32 bits. This is the reference
                    // value that the one-level tolerance below is measured from.
                    const int want = int(((a * (256 - fx) + b * fx) * (256 - fy) + (cc * (256 - fx) + d * fx) * fy) >> 16);
                    const int got = int(channelOf(out[size_t(j) * w + i], ch));
                    ASSERT_LE(std::abs(got - want), 1) << "pixel (" << i << ", " << j << ") channel " << ch;
                }
            }
        }
    }
}

// Above 4096 one source pixel, the one at the rectangle's origin, covers all
// that the scaled rectangle covers, clipped to the buffer.
TEST(ScaledRead, HugeScaleFillsWithTheOriginPixel)
{
    // Describes the block of the 4 x 3 buffer that should be filled; pixels outside it have to
    // keep 0xA5.
    struct Case
    {
        const char* name;
        float sx, sy;
        float w, h;        // of the rectangle at (1, 1)
        bool placed;       // nine arguments, landing at (2, 1)
        int fromX, fromY;  // first buffer pixel written
        int columns, rows; // written
    };
    // One source pixel at 5000 covers 5000 x 5000 destination pixels, so the buffer edge decides
    // what is filled. Placed at (2, 1), that leaves 2 columns and 2 rows. With sy at 1 the scaled
    // rectangle is one row high and only row 0 is written.
    const Case cases[] = {
        {"both factors huge: the buffer from the position on", 5000, 5000, 1, 1, false, 0, 0, 4, 3},
        {"placed: from the destination position on", 5000, 5000, 1, 1, true, 2, 1, 2, 2},
        {"huge in x only: the rectangle's one row", 5000, 1, 1, 1, false, 0, 0, 4, 1},
        {"empty rectangle: nothing", 5000, 5000, 0, 1, false, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        for (int channels : {1, 4}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(channels) + " channels");
            qo::Reference<ResampleProbe> image = makeImage(3, 3, channels, patternByte);
            image->SetScale(c.sx, c.sy);
            // The scaled rectangle starts at (1 * sx, 1 * sy), and subtracting an origin of the
            // same value moves it to the buffer's corner. Without this its start would lie 5000
            // pixels away in x.
            image->SetDestOrigin(c.sx, c.sy); // rectangle (1, 1) lands at (0, 0)
            std::vector<uint8_t> out(size_t(4) * 3 * channels, 0xA5);
            const ilStatus status = c.placed ? image->getScaleTile(1, 1, c.w, c.h, out.data(), 2, 1, 4, 3)
                                             : image->getScaleTile(1, 1, c.w, c.h, out.data(), 4, 3);
            ASSERT_EQ(status, ilOKAY);
            for (int y = 0; y < 3; ++y) {
                for (int x = 0; x < 4; ++x) {
                    const bool written =
                        x >= c.fromX && x < c.fromX + c.columns && y >= c.fromY && y < c.fromY + c.rows;
                    for (int ch = 0; ch < channels; ++ch)
                        ASSERT_EQ(out[(y * 4 + x) * channels + ch], written ? patternByte(1, 1, ch) : 0xA5)
                            << x << "," << y;
                }
            }
        }
    }
}

// A destination origin of 10 makes buffer column 0 show source column 10, leaving 16 - 10 = 6
// columns, the width of the buffer. The result has to be the same source columns with and without
// a colour pass, although the two reads take different routes.
TEST(ScaledRead, DestinationOriginSkipsSourceColumns)
{
    qo::Reference<ResampleProbe> image = makeImage(16, 2, 4, patternByte);
    image->SetDestOrigin(10, 0);
    for (bool colour : {false, true}) {
        SCOPED_TRACE(colour ? "with a colour pass (resampled)" : "direct copy");
        image->SetRGBAScaleAndOffset(colour ? 0.5f : 1, 1, 1, 1, 0, 0, 0, 0);
        std::vector<uint32_t> out = wordBuffer(6, 2);
        ASSERT_EQ(image->getScaleTile(0, 0, 16, 2, out.data(), 6, 2), ilOKAY);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 6; ++x) {
                uint32_t want = image->word(10 + x, y);
                // The red factor 0.5 becomes the byte 127, since 127.5 is truncated. The expected
                // pixel goes through the same ApplyScaleAndOffset function, so this test checks
                // which pixels are read and not the colour arithmetic.
                if (colour)
                    ApplyScaleAndOffset(&want, 1, pack(127, 255, 255, 255), 0);
                EXPECT_EQ(out[y * 6 + x], want) << x << "," << y;
            }
        }
    }
}

// Checks when a colour pass runs, with which byte factors, and over which pixels. The image has a
// single colour, so one expected word serves for the written area.
TEST(ScaledRead, ColourPass)
{
    struct Case
    {
        const char* name;
        float scale[4], offset[4];
        bool pass;
    };
    // An alpha offset by itself must leave the pixels alone, even at 0.5. The other rows change a
    // colour factor or a colour offset, and for those the pass is expected.
    const Case cases[] = {
        {"alpha offset alone: no pass", {1, 1, 1, 1}, {0, 0, 0, 0.5f}, false},
        {"half red", {0.5f, 1, 1, 1}, {0, 0, 0, 0}, true},
        {"offset green", {1, 1, 1, 1}, {0, 0.2f, 0, 0}, true},
        {"scale and offset everything", {0.3f, 0.6f, 0.9f, 0.5f}, {0.1f, 0.1f, 0.1f, 0.1f}, true},
    };
    const uint32_t colour = pack(10, 20, 30, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ResampleProbe> image = makeImage(4, 4, 4, [&](int, int, int ch) { return channelOf(colour, ch); });
        image->SetRGBAScaleAndOffset(c.scale[0], c.scale[1], c.scale[2], c.scale[3], c.offset[0], c.offset[1],
                                     c.offset[2], c.offset[3]);
        uint32_t want = colour;
        if (c.pass) {
            // Converts a factor to a byte by limiting it to 0..1 and then truncating, not
            // rounding: 0.5 gives 127 and 0.1 gives 25. Rounding here would give 128 and shift the
            // expected pixels.
            auto byteOf = [](float v) { return v <= 0 ? 0u : v >= 1 ? 255u : unsigned(v * 255.0f); };
            ApplyScaleAndOffset(&want, 1,
                                pack(byteOf(c.scale[0]), byteOf(c.scale[1]), byteOf(c.scale[2]), byteOf(c.scale[3])),
                                pack(byteOf(c.offset[0]), byteOf(c.offset[1]), byteOf(c.offset[2]),
                                     byteOf(c.offset[3])));
        }
        // A buffer larger than the read: only the 4 x 4 written pixels take the pass.
        std::vector<uint32_t> out = wordBuffer(6, 6);
        ASSERT_EQ(image->getScaleTile(0, 0, 4, 4, out.data(), 6, 6), ilOKAY);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 6; ++x)
                ASSERT_EQ(out[y * 6 + x], x < 4 && y < 4 ? want : kSentinel) << x << "," << y;
    }
}

// A 1-channel image read in mode 2 is filtered bilinearly by the seven-argument
// form and bicubically by the nine-argument one.
TEST(ScaledRead, OneChannelModeTwo)
{
    qo::Reference<ResampleProbe> grey = randomImage(9, 7, 1, 11);
    // A four-channel copy with the grey value in each channel. Its bicubic result in channel 0 is
    // the reference for the one-channel bicubic read.
    qo::Reference<ResampleProbe> wide = makeImage(9, 7, 4, [&](int x, int y, int) { return grey->byte(x, y); });
    for (float scale : {0.5f, 1.5f}) {
        SCOPED_TRACE("scale " + std::to_string(scale));
        for (ResampleProbe* image : {grey.get(), wide.get()})
            image->SetScale(scale, scale);
        int w, h, x, y;
        // Both images have the same size and scale, so the target size taken from one fits the
        // buffers of both.
        grey->getTargetSizeAndOffset(0, 0, 9, 7, w, h, x, y);

        std::vector<uint8_t> bilinear = byteBuffer(w, h), modeTwo = byteBuffer(w, h), placed = byteBuffer(w, h);
        grey->SetFilterModes(1, 1);
        grey->getScaleTile(0, 0, 9, 7, bilinear.data(), w, h);
        grey->SetFilterModes(2, 2);
        grey->getScaleTile(0, 0, 9, 7, modeTwo.data(), w, h);
        EXPECT_EQ(modeTwo, bilinear);

        ASSERT_EQ(grey->getScaleTile(0, 0, 9, 7, placed.data(), 0, 0, w, h), ilOKAY);
        std::vector<uint32_t> bicubic = wordBuffer(w, h);
        wide->SetFilterModes(2, 2);
        wide->getScaleTile(0, 0, 9, 7, bicubic.data(), 0, 0, w, h);
        for (size_t k = 0; k < placed.size(); ++k)
            ASSERT_EQ(placed[k], channelOf(bicubic[k], 0)) << "pixel " << k;
        // Shows that the two filters really differ on this image. If they gave equal results, the
        // comparisons above could not tell which one had been used.
        EXPECT_NE(placed, bilinear);
    }
}

// Every pixel of a bicubic read is the 4 x 4 filter of the source around the
// position its two scale-map entries give, its taps clamped into the image:
// row values per channel first, then their sum, each >> 8.
TEST(ScaledRead, BicubicIsTheFilterOfEveryPixel)
{
    struct Case
    {
        const char* name;
        int width, height, channels;
        float scale, x, y, w, h;
    };
    // The set includes images narrower than the four taps, down to a single pixel, and a rectangle
    // that starts at a fractional position inside its image.
    const Case cases[] = {
        {"halved", 37, 29, 4, 0.5f, 0, 0, 37, 29},        {"reduced", 40, 33, 4, 0.37f, 0, 0, 40, 33},
        {"enlarged", 13, 11, 4, 2.5f, 0, 0, 13, 11},      {"a part, enlarged", 30, 20, 4, 1.3f, 5.5f, 3.25f, 17, 12},
        {"narrow", 3, 9, 4, 2.0f, 0, 0, 3, 9},            {"one pixel", 1, 1, 4, 3.0f, 0, 0, 1, 1},
        {"one channel, halved", 37, 29, 1, 0.5f, 0, 0, 37, 29},
        {"one channel, enlarged", 6, 13, 1, 2.5f, 0, 0, 6, 13},
    };
    const uint32_t* table = ResampleProbe::bicubicWeights();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ResampleProbe> image = randomImage(c.width, c.height, c.channels, 17);
        image->SetFilterModes(2, 2);
        image->SetScale(c.scale, c.scale);
        // Partly covered pixels at the far edge count, so the extents are rounded up: 37 at 0.5 is
        // 18.5 and needs 19 columns.
        const int outW = int(std::ceil(c.w * c.scale)), outH = int(std::ceil(c.h * c.scale));
        std::vector<uint8_t> out(size_t(outW) * outH * c.channels, 0xA5);
        ASSERT_EQ(image->getScaleTile(c.x, c.y, c.w, c.h, out.data(), 0, 0, outW, outH), ilOKAY);

        int firstX, firstY;
        unsigned count, rows;
        // Supplies the first destination coordinate and the number of pixels written, which are
        // needed to line buffer pixel (i, r) up with its map entries.
        image->calculateDestRect(c.x, c.y, c.w, c.h, 0, 0, outW, outH, firstX, firstY, count, rows);
        // Looks up the map entry for destination coordinate k. The map starts at m_firstDest,
        // which is subtracted to get the index, and coordinates outside the stored range use the
        // nearest end entry. The 64-bit type keeps a negative coordinate from wrapping when signed
        // and unsigned values meet.
        const auto entry = [](const ilVQMemoryImg::ScaleMap& map, int64_t k) {
            return map.m_map[std::clamp<int64_t>(k, map.m_firstDest, map.m_lastDest) - map.m_firstDest];
        };
        // Repeats the border pixel for taps outside the image. In a 1 x 1 image the four taps
        // along an axis land on the same pixel.
        const auto tap = [](int v, int size) { return std::clamp(v, 0, size - 1); };
        const uint8_t* src = image->getData();
        for (unsigned r = 0; r < rows; ++r) {
            const uint32_t ey = entry(image->m_yScaleMap, int64_t(firstY) + r);
            // The low 8 bits of an entry are the fraction and select the weights; the remaining
            // bits are the whole source coordinate. Entry 384 means 1.5: coordinate 1 with weight
            // row 128, using taps 0, 1, 2 and 3.
            const uint32_t wy = table[ey & 0xFF];
            for (unsigned i = 0; i < count; ++i) {
                const uint32_t ex = entry(image->m_xScaleMap, int64_t(firstX) + i);
                const uint32_t wx = table[ex & 0xFF];
                const int ix = int(ex >> 8), iy = int(ey >> 8);
                for (int ch = 0; ch < c.channels; ++ch) {
                    uint32_t sum = 0;
                    for (int k = 0; k < 4; ++k) {
                        // The four taps run from one before the whole coordinate to two after it,
                        // so weight k belongs to iy - 1 + k. The columns follow the same pattern.
                        const int row = tap(iy - 1 + k, c.height);
                        uint32_t value = 0;
                        for (int j = 0; j < 4; ++j)
                            value += src[(size_t(row) * c.width + tap(ix - 1 + j, c.width)) * c.channels + ch] *
                                     channelOf(wx, j);
                        // The row value is truncated before it is weighted. Filtering columns
                        // first, or shifting once by 16 at the end, would drop different fractions
                        // and break the exact comparison.
                        sum += (value >> 8) * channelOf(wy, k);
                    }
                    ASSERT_EQ(out[(size_t(r) * outW + i) * c.channels + ch], sum >> 8)
                        << "pixel (" << i << ", " << r << ") channel " << ch;
                }
            }
        }
    }
}

// The cubic B-spline never overshoots: results stay within the source's range
// per channel and keep colour at most alpha.
TEST(ScaledRead, BicubicStaysInRange)
{
    struct Case
    {
        const char* name;
        float scale;
        int mode;
    };
    // The same range limits are applied to bilinear and nearest reads, whose results are blends or
    // copies of source pixels and so cannot leave the source's range either.
    const Case cases[] = {{"bicubic down", 0.37f, 2}, {"bicubic up", 2.5f, 2}, {"bilinear down", 0.37f, 1},
                          {"bilinear up", 2.5f, 1},   {"nearest up", 2.5f, 0}};
    qo::Reference<ResampleProbe> image = randomImage(16, 12, 4, 5);
    // The limits start reversed, low at 255 and high at 0, so the first pixel replaces both.
    uint32_t lo[4] = {255, 255, 255, 255}, hi[4] = {0, 0, 0, 0};
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
            for (int c = 0; c < 4; ++c) {
                lo[c] = std::min(lo[c], channelOf(image->word(x, y), c));
                hi[c] = std::max(hi[c], channelOf(image->word(x, y), c));
            }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        image->SetFilterModes(c.mode, c.mode);
        image->SetScale(c.scale, c.scale);
        int w, h, x, y;
        image->getTargetSizeAndOffset(0, 0, 16, 12, w, h, x, y);
        std::vector<uint32_t> out = wordBuffer(w, h);
        ASSERT_EQ(image->getScaleTile(0, 0, 16, 12, out.data(), w, h), ilOKAY);
        for (uint32_t p : out) {
            for (int ch = 0; ch < 4; ++ch) {
                ASSERT_GE(channelOf(p, ch), lo[ch]);
                ASSERT_LE(channelOf(p, ch), hi[ch]);
            }
            // Colour stays at most alpha because the channels of a pixel share the same
            // non-negative weights and the same truncation: a smaller input cannot overtake a
            // larger one. Rounding the channels differently would break this.
            ASSERT_LE(channelOf(p, 0), channelOf(p, 3));
            ASSERT_LE(channelOf(p, 1), channelOf(p, 3));
            ASSERT_LE(channelOf(p, 2), channelOf(p, 3));
        }
    }
}

// On a flat image the weights of a filter add up to 256 and v * 256 >> 8 returns v, so the result
// has to be exact. Lost weight or a sample taken from outside the image would show up as a changed
// byte.
TEST(ScaledRead, UniformImageStaysUniform)
{
    for (int mode : {0, 1, 2}) {
        for (float scale : {0.5f, 0.3f, 3.0f, 1.7f}) {
            for (int channels : {1, 4}) {
                SCOPED_TRACE("mode " + std::to_string(mode) + " scale " + std::to_string(scale) + " channels " +
                             std::to_string(channels));
                qo::Reference<ResampleProbe> image = makeImage(10, 6, channels, uniformByte);
                image->SetFilterModes(mode, mode);
                image->SetScale(scale, scale);
                int w, h, x, y;
                image->getTargetSizeAndOffset(0, 0, 10, 6, w, h, x, y);
                std::vector<uint8_t> out(size_t(w) * h * channels, 0xA5);
                ASSERT_EQ(image->getScaleTile(0, 0, 10, 6, out.data(), 0, 0, w, h), ilOKAY);
                // The bytes are interleaved, so the position modulo the channel count tells which
                // channel's value to expect.
                for (size_t k = 0; k < out.size(); ++k)
                    ASSERT_EQ(out[k], uniformByte(0, 0, int(k % channels))) << "byte " << k;
            }
        }
    }
}

// Reads larger than the buffer write only inside it, from the destination position.
TEST(ScaledRead, ClippedToTheBuffer)
{
    for (int mode : {0, 1, 2}) {
        for (int channels : {1, 4}) {
            for (float angle : {0.0f, 30.0f}) {
                SCOPED_TRACE("mode " + std::to_string(mode) + " channels " + std::to_string(channels) + " angle " +
                             std::to_string(angle));
                qo::Reference<ResampleProbe> image = makeImage(8, 8, channels, patternByte);
                image->SetFilterModes(mode, mode);
                // The 8 x 8 image at scale 3 covers 24 x 24 pixels, far more than the 5 x 4
                // buffer. The read has to be cut on the right and at the bottom, also when it is
                // rotated.
                image->SetScaleAndRotation(3, 3, angle, 4, 4);
                std::vector<uint8_t> out(size_t(5) * 4 * channels, 0xA5);
                ASSERT_EQ(image->getScaleTile(0, 0, 8, 8, out.data(), 2, 1, 5, 4), ilOKAY);
                // The read starts at (2, 1), so columns 0 and 1 and the whole of row 0 must stay
                // untouched. The second loop covers the rest of row 0.
                for (int y = 0; y < 4; ++y)
                    for (int x = 0; x < 2; ++x)
                        for (int c = 0; c < channels; ++c)
                            ASSERT_EQ(out[(y * 5 + x) * channels + c], 0xA5) << x << "," << y;
                for (int x = 0; x < 5 * channels; ++x)
                    ASSERT_EQ(out[x], 0xA5) << "row 0, byte " << x;
            }
        }
    }
}

// A rectangle starting left of or below the image used to wrap to a huge
// unsigned map range; it reads like the rectangle clamped to the image.
TEST(ScaledRead, PlacedReadClampsTheRectangle)
{
    for (int mode : {0, 1, 2}) {
        for (int channels : {1, 4}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + " channels " + std::to_string(channels));
            qo::Reference<ResampleProbe> image = makeImage(8, 8, channels, patternByte);
            image->SetFilterModes(mode, mode);
            image->SetScale(2, 2);
            std::vector<uint8_t> clamped(size_t(16) * 16 * channels, 0xA5), outside = clamped;
            ASSERT_EQ(image->getScaleTile(0, 0, 8, 8, clamped.data(), 0, 0, 16, 16), ilOKAY);
            // The origin is moved to 0 and the width of 8 is kept, so the read shows source
            // columns 0 to 7. Cutting -3..5 down to its part inside the image would leave 5
            // columns and fill only 10 of the 16 destination columns.
            ASSERT_EQ(image->getScaleTile(-3, -2.5f, 8, 8, outside.data(), 0, 0, 16, 16), ilOKAY);
            EXPECT_EQ(outside, clamped);
        }
    }
}

// A destination position before the buffer would write before it: refused, nothing written.
TEST(ScaledRead, NegativeDestinationIsRefused)
{
    struct Case
    {
        const char* name;
        float scale;
        int mode;
        int dstX, dstY;
    };
    // The scale and mode select the different routes through the read, from the direct copy to the
    // single-pixel fill, since the refusal has to come before any of them writes. One negative
    // coordinate is enough, as in the row with y at 1.
    const Case cases[] = {
        {"direct copy, x", 1, 1, -1, 0},  {"bilinear, y", 2, 1, 0, -3},    {"bicubic, both", 0.5f, 2, -2, -2},
        {"nearest, x", 3, 0, -5, 1},      {"single pixel, x", 5000, 1, -1, 0},
    };
    for (const Case& c : cases) {
        for (int channels : {1, 4}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(channels) + " channels");
            qo::Reference<ResampleProbe> image = makeImage(8, 8, channels, patternByte);
            image->SetFilterModes(c.mode, c.mode);
            image->SetScale(c.scale, c.scale);
            std::vector<uint8_t> out(size_t(16) * 16 * channels, 0xA5);
            EXPECT_EQ(image->getScaleTile(0, 0, 8, 8, out.data(), c.dstX, c.dstY, 16, 16), ilBAD_INPUT);
            EXPECT_EQ(image->getStatus(), ilOKAY) << "a refused read is reported, not kept";
            for (uint8_t b : out)
                ASSERT_EQ(b, 0xA5);
        }
    }
}

// Separates input that cannot be used from a read with nothing to do. Null, NaN and a zero scale
// return ilBAD_INPUT, while an empty or negative width succeeds. In both situations the buffer
// stays as it was.
TEST(ScaledRead, UnusableInput)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        float x, w, scale;
        bool nullBuffer;
        ilStatus status;
    };
    const Case cases[] = {
        {"null buffer", 0, 4, 2, true, ilBAD_INPUT},    {"NaN origin", nan, 4, 2, false, ilBAD_INPUT},
        {"NaN width", 0, nan, 2, false, ilBAD_INPUT},   {"zero scale", 0, 4, 0, false, ilBAD_INPUT},
        {"NaN scale", 0, 4, nan, false, ilBAD_INPUT},   {"empty rectangle", 0, 0, 2, false, ilOKAY},
        {"negative width", 0, -4, 2, false, ilOKAY},
    };
    for (const Case& c : cases) {
        for (bool placed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (placed ? ", placed" : ""));
            qo::Reference<ResampleProbe> image = makeImage(4, 4, 4, patternByte);
            image->SetScale(c.scale, c.scale);
            std::vector<uint32_t> out = wordBuffer(8, 8);
            // The buffer exists even when null is passed, so the loop at the end can run for that
            // case as well.
            void* dst = c.nullBuffer ? nullptr : out.data();
            const ilStatus status = placed ? image->getScaleTile(c.x, 0, c.w, 4, dst, 0, 0, 8, 8)
                                           : image->getScaleTile(c.x, 0, c.w, 4, dst, 8, 8);
            EXPECT_EQ(status, c.status);
            for (uint32_t p : out)
                ASSERT_EQ(p, kSentinel);
        }
    }
}

// A refused read used to leave its status in the image, so that every later
// read, copy and fill of the image failed with it.
TEST(ScaledRead, RefusedReadLeavesTheImageUsable)
{
    qo::Reference<ResampleProbe> image = makeImage(4, 4, 4, patternByte);
    ASSERT_EQ(image->getScaleTile(0, 0, 4, 4, nullptr, 4, 4), ilBAD_INPUT);
    ASSERT_EQ(image->getScaleTile(0, 0, 4, 4, nullptr, 0, 0, 4, 4), ilBAD_INPUT);
    ASSERT_EQ(image->getDeformTile(Rect8f(), nullptr, 4, 4, 0, 1, 1), ilBAD_INPUT);
    ASSERT_EQ(image->getCanvasRotateScaleTile(0, 0, 4, 4, nullptr, 0, 0, 4, 4, false), ilBAD_INPUT);
    EXPECT_EQ(image->getStatus(), ilOKAY);

    // Each of these goes through the memory image's own checks.
    std::vector<uint32_t> out = wordBuffer(6, 6);
    EXPECT_EQ(image->getSubTile3D(-1, -1, 0, 6, 6, 1, out.data(), -1, -1, 0, 6, 6, 1, nullptr), ilOKAY);
    // The copy started at (-1, -1), so source pixel (0, 0) lands one column and one row into the
    // buffer.
    EXPECT_EQ(out[1 * 6 + 1], image->word(0, 0));
    EXPECT_EQ(image->getScaleTile(-1, -1, 6, 6, out.data(), 0, 0, 6, 6), ilOKAY) << "direct copy partly outside";
    qo::Reference<ResampleProbe> other = makeImage(4, 4, 4, uniformByte);
    EXPECT_EQ(image->copyTileCfg(0, 0, 0, 4, 4, 1, other.get(), 0, 0, 0, nullptr, 0), ilOKAY);
    EXPECT_EQ(other->word(3, 3), image->word(3, 3));
    // The fill value comes as four floats, and 1, 2, 3, 4 have to arrive as the bytes 1, 2, 3, 4:
    // the numbers are converted as they are, not scaled from 0..1 to 0..255. This step overwrites
    // pixel (0, 0), so it has to follow the checks that compare against that pixel.
    const ilConfig floats(ilFloat, ilInterleaved, 4);
    const float value[4] = {1, 2, 3, 4};
    EXPECT_EQ(image->fillTile3D(0, 0, 0, 1, 1, 1, value, &floats, nullptr), ilOKAY);
    EXPECT_EQ(image->word(0, 0), pack(1, 2, 3, 4));
}

// The destination rectangle's extents are single-precision products, like the
// factors: 125 pixels at 0.4f cover 50 (a double product would claim 51).
TEST(ScaledRead, DestinationRectangle)
{
    // One horizontal read with the first destination column and the pixel count expected for it.
    // Height and vertical scale are 1, so only the x axis varies.
    struct Case
    {
        const char* name;
        int width; // of a 1-row image
        float scale, x, w;
        int dstX, dstW;
        int firstX;
        unsigned count;
    };
    // Worked rows: an origin of 1 at 2.5 gives 2.5, which rounds to 3. An origin of 15 in a
    // 10-pixel image is moved to column 9, leaving one source column, hence 18 and a count of 2.
    // Position 7 in a 12-pixel buffer leaves 5 of the 20 pixels. A position outside the buffer
    // gives a count of 0, not an error.
    const Case cases[] = {
        {"thumbnail fit", 125, 0.4f, 0, 125, 0, 100, 0, 50},
        {"a tenth of ten", 10, 0.1f, 0, 10, 0, 100, 0, 1},
        {"0.3 of ten", 10, 0.3f, 0, 10, 0, 100, 0, 3},
        {"fractional extent rounds up", 10, 1.5f, 0, 3, 0, 100, 0, 5},
        {"origin rounds half away", 10, 2.5f, 1, 2, 0, 100, 3, 5},
        {"clamped into the image", 10, 2, -4, 30, 0, 100, 0, 20},
        {"origin beyond the last column", 10, 2, 15, 3, 0, 100, 18, 2},
        {"limited by the buffer", 10, 2, 0, 10, 7, 12, 0, 5},
        {"position past the buffer", 10, 2, 0, 10, 13, 12, 0, 0},
        {"position before the buffer", 10, 2, 0, 10, -1, 12, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ResampleProbe> image = makeImage(c.width, 1, 4, patternByte);
        image->SetScale(c.scale, 1);
        int firstX, firstY;
        unsigned count, rows;
        image->calculateDestRect(c.x, 0, c.w, 1, c.dstX, 0, c.dstW, 1, firstX, firstY, count, rows);
        EXPECT_EQ(firstX, c.firstX);
        EXPECT_EQ(count, c.count);
        // The row count is checked only when there are columns to write.
        if (c.count) {
            EXPECT_EQ(rows, 1u);
        }
    }
}

// 24.8 source coordinates per destination coordinate, clamped to the image
// less a margin of 2 (1 for nearest filtering on the other side of 1).
TEST(ScaledRead, ScaleMapEntries)
{
    struct Case
    {
        const char* name;
        float scale;
        int minFilter, magFilter;
        unsigned start, end, hi;
        uint32_t firstDest;
        std::vector<uint32_t> entries;
    };
    // The expected entries follow k / scale - 0.5 in 1/256 pixel, held between 0 and the size less
    // the margin. At scale 2, k = 3 gives 1.0, stored as 256. At scale 0.5, k = 1 gives 1.5,
    // stored as 384, and k = 4 gives 7.5, which is held at 8 - 2 = 6, stored as 1536.
    const Case cases[] = {
        {"twice", 2, 1, 1, 0, 4, 4, 0, {0, 0, 128, 256, 384, 512, 512, 512, 512}},
        {"twice, nearest when reducing: margin 1", 2, 0, 1, 0, 4, 4, 0, {0, 0, 128, 256, 384, 512, 640, 768, 768}},
        {"half", 0.5f, 1, 1, 2, 8, 8, 1, {384, 896, 1408, 1536}},
        {"empty range: no map", 2, 1, 1, 3, 3, 4, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilVQMemoryImg::ScaleMap map;
        // The scale and the filters have to be set before GrowTo_, because the entries and the
        // margin depend on them.
        map.m_scale = c.scale;
        map.m_minFilter = c.minFilter;
        map.m_magFilter = c.magFilter;
        map.GrowTo_(c.start, c.end, 0, c.hi);
        // An empty source range leaves the map pointer null, so a caller has to rule out an empty
        // range before looking up an entry.
        if (c.entries.empty()) {
            EXPECT_EQ(map.m_map, nullptr);
            continue;
        }
        ASSERT_NE(map.m_map, nullptr);
        EXPECT_EQ(map.m_firstDest, c.firstDest);
        // m_lastDest is inclusive, hence the + 1. Doubling the range 0..4 stores coordinates 0 to
        // 8, which makes nine entries.
        ASSERT_EQ(map.m_lastDest - map.m_firstDest + 1, c.entries.size());
        EXPECT_EQ(std::vector<uint32_t>(map.m_map, map.m_map + c.entries.size()), c.entries);
    }
}

// With a rotation the colour pass covers the whole rotated box the read wrote.
TEST(ScaledRead, ColourPassCoversTheRotatedBox)
{
    for (bool placed : {false, true}) {
        SCOPED_TRACE(placed ? "placed" : "seven arguments");
        qo::Reference<ResampleProbe> image = makeImage(16, 16, 4, patternByte);
        // This word differs from kSentinel, so a pixel that receives it counts as written and is
        // expected to take the colour pass as well.
        setFillWord(*image, pack(90, 80, 70, 200));
        image->SetScaleAndRotation(1.5f, 1.5f, 30, 8, 8);
        int w, h, x, y;
        image->getTargetSizeAndOffset(0, 0, 16, 16, w, h, x, y);
        // Uses whatever colour settings the image has at the time of the call, so the same lambda
        // makes both the plain and the coloured read. The buffer is two pixels larger each way,
        // which leaves untouched pixels around the box.
        auto read = [&](std::vector<uint32_t>& out) {
            return placed ? image->getScaleTile(0, 0, 16, 16, out.data(), 1, 1, w + 2, h + 2)
                          : image->getScaleTile(0, 0, 16, 16, out.data(), w + 2, h + 2);
        };
        // The plain read has to happen before the colour factors are set. It supplies both the
        // pixel values before the pass and, through the sentinel, the exact shape of the written
        // area.
        std::vector<uint32_t> plain = wordBuffer(w + 2, h + 2), coloured = plain;
        ASSERT_EQ(read(plain), ilOKAY);
        image->SetRGBAScaleAndOffset(0.5f, 1, 0.25f, 1, 0, 0.1f, 0, 0);
        ASSERT_EQ(read(coloured), ilOKAY);
        // The same factors as bytes, truncated: 0.25 * 255 = 63.75 gives 63 and 0.1 * 255 = 25.5
        // gives 25.
        const uint32_t scale = pack(127, 255, 63, 255), offset = pack(0, 25, 0, 0);
        for (size_t k = 0; k < plain.size(); ++k) {
            uint32_t want = plain[k];
            // A pixel the plain read left alone must keep the sentinel in the coloured read too. A
            // pass running over the whole buffer would change it and fail here.
            if (want != kSentinel)
                ApplyScaleAndOffset(&want, 1, scale, offset);
            ASSERT_EQ(coloured[k], want) << "pixel " << k;
        }
    }
}

// A destination sized by the target size is written whole.
TEST(ScaledRead, TargetSizedBufferIsWrittenWhole)
{
    struct Case
    {
        const char* name;
        int width, height;
        float sx, sy;
    };
    const Case cases[] = {
        {"0.3 of ten", 10, 10, 0.3f, 0.3f}, {"thumbnail fit", 125, 125, 0.4f, 0.4f},
        {"0.7, 1.3", 13, 9, 0.7f, 1.3f},    {"a tenth", 40, 20, 0.1f, 0.1f},
        {"enlarging", 7, 5, 2.5f, 3.3f},
    };
    for (const Case& c : cases) {
        for (int mode : {0, 1, 2}) {
            SCOPED_TRACE(std::string(c.name) + ", mode " + std::to_string(mode));
            qo::Reference<ResampleProbe> image = makeImage(c.width, c.height, 4, uniformByte);
            image->SetFilterModes(mode, mode);
            image->SetScale(c.sx, c.sy);
            int w, h, x, y;
            image->getTargetSizeAndOffset(0, 0, c.width, c.height, w, h, x, y);
            std::vector<uint32_t> out = wordBuffer(w, h);
            ASSERT_EQ(image->getScaleTile(0, 0, float(c.width), float(c.height), out.data(), w, h), ilOKAY);
            // Only meaningful while the word made by uniformByte differs from kSentinel. A flat
            // image keeps its value under the three filters, so no blend can produce the sentinel
            // by chance.
            for (size_t k = 0; k < out.size(); ++k)
                ASSERT_NE(out[k], kSentinel) << "pixel " << k % w << "," << k / w << " of " << w << " x " << h;
        }
    }
}

TEST(BoxFilter, BlockAverages)
{
    struct Case
    {
        const char* name;
        float factor;
        int block; // 0: no result
    };
    const Case cases[] = {
        {"0.3: blocks of 2", 0.3f, 2},     {"0.5: blocks of 2", 0.5f, 2},   {"0.2: blocks of 4", 0.2f, 4},
        {"0.1: blocks of 8", 0.1f, 8},     {"0.0625: blocks of 16", 0.0625f, 16},
        {"0.75: none", 0.75f, 0},          {"0.00001: none", 0.00001f, 0},  {"NaN: none", std::nanf(""), 0},
    };
    // 34 x 33 is not a multiple of the block sizes, so the incomplete blocks at the right and
    // bottom have to be dropped. With blocks of 4 the result is 8 x 8, and the last two columns
    // and the last row are ignored.
    qo::Reference<ResampleProbe> image = randomImage(34, 33, 4, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::Reference<ilVQMemoryImg> reduced = image->BoxFilter(c.factor);
        if (!c.block) {
            EXPECT_TRUE(reduced.isNull());
            continue;
        }
        ASSERT_FALSE(reduced.isNull());
        const int n = c.block, w = 34 / n, h = 33 / n;
        ASSERT_EQ(reduced->getWidth(), w);
        ASSERT_EQ(reduced->getHeight(), h);
        // The result is read as packed 32-bit pixels with no gap between rows, which is why out is
        // indexed with j * w + i.
        const uint32_t* out = reinterpret_cast<const uint32_t*>(reduced->getData());
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                for (int ch = 0; ch < 4; ++ch) {
                    unsigned sum = 0;
                    for (int y = j * n; y < j * n + n; ++y)
                        for (int x = i * n; x < i * n + n; ++x)
                            sum += channelOf(image->word(x, y), ch);
                    // The average is truncated. The largest sum, 256 pixels of 255 for a block of
                    // 16, is 65280 and fits easily.
                    ASSERT_EQ(channelOf(out[j * w + i], ch), sum / unsigned(n * n)) << i << "," << j << " ch " << ch;
                }
            }
        }
    }
    EXPECT_TRUE(makeImage(10, 10, 1, patternByte)->BoxFilter(0.3f).isNull()) << "4 channels only";
}

// The helper has to give the same bytes as a direct getScaleTile read with filter modes (1, 1)
// into a buffer of the scaled size, and keep the channel count.
TEST(ScaleImageBilinear, ScaledCopyOfAnyImage)
{
    for (int channels : {1, 4}) {
        SCOPED_TRACE(std::to_string(channels) + " channels");
        qo::Reference<ResampleProbe> image = makeImage(6, 5, channels, patternByte);
        qo::Reference<ilVQMemoryImg> scaled = ScaleImageBilinear(image.get(), 1.5f, 0.5f);
        ASSERT_FALSE(scaled.isNull());
        // 6 * 1.5 is exactly 9, while 5 * 0.5 = 2.5 is rounded up to 3 rows.
        ASSERT_EQ(scaled->getWidth(), 9);
        ASSERT_EQ(scaled->getHeight(), 3);
        ASSERT_EQ(scaled->getNumChans(), channels);

        image->SetFilterModes(1, 1);
        image->SetScale(1.5f, 0.5f);
        std::vector<uint8_t> want(size_t(9) * 3 * channels, 0);
        image->getScaleTile(0, 0, 6, 5, want.data(), 9, 3);
        EXPECT_EQ(std::vector<uint8_t>(scaled->getData(), scaled->getData() + want.size()), want);
    }
    // A null source or a zero factor gives a null reference, so callers have to test the result
    // before using it.
    EXPECT_TRUE(ScaleImageBilinear(nullptr, 2, 2).isNull());
    // The temporary reference lives until the end of the full expression, so the raw pointer from
    // get() remains valid during the call.
    EXPECT_TRUE(ScaleImageBilinear(makeImage(2, 2, 4, patternByte).get(), 0, 2).isNull());
}

} // namespace
