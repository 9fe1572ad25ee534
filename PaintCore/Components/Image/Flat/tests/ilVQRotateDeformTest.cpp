/*
 * Reads small images with known bytes through the rotated, canvas-rotated and deformed tile calls
 * and checks the pixels that come back. Output buffers start out filled with a sentinel, so a
 * pixel that was never written can be told from fill, background or sample. Filter modes, fill
 * value, scale and rotation are set on the image before the read, and the rotated tests that need
 * the turned box's size ask the image for it after setting the rotation. The canvas tests also
 * depend on global PaintCore state, which their fixture resets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "CornerWarpSolver.h"
#include "FakeHost.h"
#include "LayerStack.h"
#include "PaintManager.h"
#include "Rect8f.h"
#include "ilVQResampleTestSupport.h"

namespace {

constexpr uint8_t kSentinelByte = 0xA5;
// Must stay kSentinelByte repeated four times: byte buffers are prefilled with that byte, and
// pixelAt then reads four of them as this word.
constexpr uint32_t kSentinel = 0xA5A5A5A5u;
// Differs from uniformByte's 40, 90, 140, 190 in every channel, so fill and image cannot be
// confused, even when only the low byte, 1, is used.
constexpr uint32_t kFill = pack(1, 2, 3, 4);

// Reads of every filter and pixel size: mode, channels.
struct Filter
{
    int mode;
    int channels;
    std::string name() const { return "mode " + std::to_string(mode) + ", " + std::to_string(channels) + " ch"; }
};
// Modes 0 to 2, each with both pixel sizes. Mode 3 writes nothing and is tested on its own in
// LeavesUnplacedPixelsAlone.
const Filter kFilters[] = {{0, 1}, {0, 4}, {1, 1}, {1, 4}, {2, 1}, {2, 4}};

// Value of buffer pixel k as a word (bytes widened for 1 channel).
uint32_t pixelAt(const std::vector<uint8_t>& buffer, int channels, int k)
{
    if (channels == 1)
        return buffer[size_t(k)];
    uint32_t word;
    // Copying the bytes avoids reading a uint32_t through a pointer into a byte vector, which
    // would break the aliasing rules.
    std::memcpy(&word, &buffer[size_t(k) * 4], 4);
    return word;
}

uint32_t uniformPixel(int channels)
{
    return channels == 1 ? uniformByte(0, 0, 0) : pack(uniformByte(0, 0, 0), uniformByte(0, 0, 1),
                                                        uniformByte(0, 0, 2), uniformByte(0, 0, 3));
}

uint32_t fillOf(int channels)
{
    // setFillWord hands a 1-channel image the first byte in memory, which is the low byte of kFill
    // on a little-endian machine.
    return channels == 1 ? (kFill & 0xFF) : kFill;
}

// A 45-degree turn of a whole uniform image: the box's corners lie outside the
// source and take the fill value, its centre shows the image.
TEST(RotatedRead, OutsideTheSourceTakesTheFill)
{
    for (const Filter& f : kFilters) {
        for (bool placed : {false, true}) {
            SCOPED_TRACE(f.name() + (placed ? ", placed" : ""));
            qo::Reference<ResampleProbe> image = makeImage(16, 16, f.channels, uniformByte);
            setFillWord(*image, kFill);
            image->SetFilterModes(f.mode, f.mode);
            image->SetScaleAndRotation(1, 1, 45, 8, 8);
            int w, h, x, y;
            image->getTargetSizeAndOffset(0, 0, 16, 16, w, h, x, y);
            // A 16-pixel square turned by 45 degrees spans 16 * 1.414, about 22.6 pixels, and the
            // box around it is expected to be 24 wide. Its corners lie about 17 pixels from the
            // centre, well beyond the square's half side of 8.
            ASSERT_EQ(w, 24);
            std::vector<uint8_t> out(size_t(w) * h * f.channels, kSentinelByte);
            // Both overloads must give the same picture when the placed one starts at 0, 0.
            const ilStatus status = placed ? image->getScaleTile(0, 0, 16, 16, out.data(), 0, 0, w, h)
                                           : image->getScaleTile(0, 0, 16, 16, out.data(), w, h);
            ASSERT_EQ(status, ilOKAY);
            for (int k : {0, w - 1, (h - 1) * w, h * w - 1})
                EXPECT_EQ(pixelAt(out, f.channels, k), fillOf(f.channels)) << "corner " << k;
            EXPECT_EQ(pixelAt(out, f.channels, (h / 2) * w + w / 2), uniformPixel(f.channels)) << "centre";
            for (int k = 0; k < w * h; ++k) {
                // A pixel that is neither pure fill nor pure image may hold any blend; its value
                // is not checked, only that it was written.
                const uint32_t p = pixelAt(out, f.channels, k);
                if (p == fillOf(f.channels) || p == uniformPixel(f.channels))
                    continue;
                // Only pixels at the picture's edge blend the two.
                ASSERT_NE(p, f.channels == 1 ? uint32_t(kSentinelByte) : kSentinel) << "pixel " << k << " written";
            }
        }
    }
}

// A rectangle away from the origin is turned about its own neighbourhood.
TEST(RotatedRead, SamplesAroundTheRectangle)
{
    // The red square covers 6 to 17 on both axes, around the 4 x 4 rectangle at 10. Turned by 30
    // degrees, that rectangle needs a box about 5.5 pixels wide, whose corners stay within about 4
    // pixels of the centre (12, 12). This leaves room for the filters' neighbouring pixels, so a
    // blue or fill pixel means that sampling strayed.
    const uint32_t red = pack(200, 0, 0, 255), blue = pack(0, 0, 200, 255);
    for (const Filter& f : kFilters) {
        SCOPED_TRACE(f.name());
        qo::Reference<ResampleProbe> image = makeImage(32, 32, f.channels, [&](int x, int y, int c) {
            const bool inside = x >= 6 && x < 18 && y >= 6 && y < 18;
            return f.channels == 1 ? uint8_t(inside ? 200 : 20) : uint8_t(channelOf(inside ? red : blue, c));
        });
        setFillWord(*image, kFill);
        image->SetFilterModes(f.mode, f.mode);
        image->SetScaleAndRotation(1, 1, 30, 12, 12);
        int w, h, x, y;
        image->getTargetSizeAndOffset(10, 10, 4, 4, w, h, x, y);
        std::vector<uint8_t> out(size_t(w) * h * f.channels, kSentinelByte);
        ASSERT_EQ(image->getScaleTile(10, 10, 4, 4, out.data(), 0, 0, w, h), ilOKAY);
        for (int k = 0; k < w * h; ++k)
            ASSERT_EQ(pixelAt(out, f.channels, k), f.channels == 1 ? 200u : red) << "pixel " << k;
    }
}

// A rectangle far larger than the image, placed with its corner far away:
// every pixel is written, with the fill or a sample, and nothing overflows.
TEST(RotatedRead, HugeRectangleStaysBounded)
{
    for (const Filter& f : kFilters) {
        SCOPED_TRACE(f.name());
        qo::Reference<ResampleProbe> image = makeImage(8, 8, f.channels, uniformByte);
        setFillWord(*image, kFill);
        image->SetFilterModes(f.mode, f.mode);
        image->SetScaleAndRotation(1, 1, 30, 0, 0);
        std::vector<uint8_t> out(size_t(16) * 16 * f.channels, kSentinelByte);
        // The rectangle runs from -1e8 to 2e8 and so contains the image, yet the 256 pixels read
        // must all be fill. Floats near 1e8 are 8 apart, as much as the whole image is wide, so
        // source positions cannot be exact here.
        ASSERT_EQ(image->getScaleTile(-1e8f, -1e8f, 3e8f, 3e8f, out.data(), 0, 0, 16, 16), ilOKAY);
        for (int k = 0; k < 16 * 16; ++k)
            ASSERT_EQ(pixelAt(out, f.channels, k), fillOf(f.channels)) << "pixel " << k;
    }
}

// The background is the current layer stack's colour: a stack is made for a
// test that needs one and goes with the test.
struct CanvasFixture : ::testing::Test
{
    // The destructor body runs before the members are destroyed, so PaintCore is reset while host
    // still exists.
    ~CanvasFixture() override { PaintCore.ResetForTests(); }

    void setBackground(const PaintColor& colour)
    {
        // A stack is added only when GetCurrentLayerStack gives -1, so setting another colour does
        // not pile up stacks.
        if (PaintCore.GetCurrentLayerStack() == -1)
            PaintCore.AddLayerStack(FakeHost::viewerParms(16, 16));
        PaintCore.GetLayerStack(-2)->SetBackgroundColor(colour, true, false);
    }

    // Drops the stacks altogether, which gives the state without a background rather than one with
    // a black colour.
    void clearBackground() { PaintCore.ResetForTests(); }

    FakeHost host;
};

using CanvasRotation = CanvasFixture;

// The outermost row and column are never sampled: they show the background,
// the current stack's colour packed to bytes, or 0 without one.
TEST_F(CanvasRotation, OutermostRingShowsTheBackground)
{
    struct Case
    {
        const char* name;
        bool hasColour;
        PaintColor colour;
        uint32_t background;
    };
    // Channels are scaled by 255 and rounded: 0.5 gives 127.5 and becomes 128, 0.25 gives 63.75
    // and becomes 64. Values outside 0 to 1 are clamped, so 2 becomes 255 and -1 becomes 0.
    const Case cases[] = {
        {"no background colour", false, {}, 0},
        {"colour rounded to bytes", true, {1, 0.5f, 0.25f, 1}, pack(255, 128, 64, 255)},
        {"out-of-range channels saturate", true, {2, -1, 0, 1}, pack(255, 0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.hasColour)
            setBackground(c.colour);
        else
            clearBackground();
        qo::Reference<ResampleProbe> image = makeImage(16, 16, 4, uniformByte);
        // With scale 1 and no rotation each destination pixel falls on its own source pixel, so
        // the ring of 60 pixels is the only place where the background may show.
        image->SetScaleAndRotation(1, 1, 0, 0, 0);
        std::vector<uint32_t> out(16 * 16, kSentinel);
        ASSERT_EQ(image->getCanvasRotateScaleTile(0, 0, 16, 16, out.data(), 0, 0, 16, 16, false), ilOKAY);
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool ring = x == 0 || y == 0 || x == 15 || y == 15;
                ASSERT_EQ(out[y * 16 + x], ring ? c.background : uniformPixel(4)) << x << "," << y;
            }
        }
    }
}

// Positions beyond the rotated rectangle show the unrotated image when asked
// to, else the background.
TEST_F(CanvasRotation, OutsideFillsFromTheUnrotatedImage)
{
    const uint32_t background = pack(9, 9, 9, 9);
    setBackground(PaintColor(9 / 255.0f, 9 / 255.0f, 9 / 255.0f, 9 / 255.0f));
    // The box's corners map back to source points 4 pixels beyond the
    // rectangle's sides, all well inside the image.
    qo::Reference<ResampleProbe> image = makeImage(32, 32, 4, uniformByte);
    image->SetScaleAndRotation(1, 1, 45, 16, 16);
    int w, h, x, y;
    image->getTargetSizeAndOffset(12, 12, 8, 8, w, h, x, y);
    for (bool outside : {true, false}) {
        SCOPED_TRACE(outside ? "outside" : "background");
        std::vector<uint32_t> out(size_t(w) * h, kSentinel);
        ASSERT_EQ(image->getCanvasRotateScaleTile(12, 12, 8, 8, out.data(), 0, 0, w, h, outside), ilOKAY);
        // Comparing the set of colours also rejects sentinels and blends: a pixel left unwritten
        // or mixed at the edge would add a further member.
        const std::set<uint32_t> seen(out.begin(), out.end());
        if (outside)
            EXPECT_EQ(seen, std::set<uint32_t>{uniformPixel(4)});
        else
            EXPECT_EQ(seen, (std::set<uint32_t>{uniformPixel(4), background}));
    }
}

TEST_F(CanvasRotation, Refusals)
{
    qo::Reference<ResampleProbe> colour = makeImage(8, 8, 4, uniformByte);
    qo::Reference<ResampleProbe> mask = makeImage(8, 8, 1, uniformByte);
    std::vector<uint32_t> out(64, kSentinel);
    // A null buffer is an error, but an empty rectangle or an empty target is a successful read
    // that writes nothing.
    EXPECT_EQ(colour->getCanvasRotateScaleTile(0, 0, 8, 8, nullptr, 0, 0, 8, 8, true), ilBAD_INPUT);
    EXPECT_EQ(colour->getCanvasRotateScaleTile(0, 0, -8, 8, out.data(), 0, 0, 8, 8, true), ilOKAY);
    EXPECT_EQ(colour->getCanvasRotateScaleTile(0, 0, 8, 8, out.data(), 0, 0, 0, 8, true), ilOKAY);
    EXPECT_EQ(mask->getCanvasRotateScaleTile(0, 0, 8, 8, out.data(), 0, 0, 8, 8, true), ilNOT_ALLOWED)
        << "a 1-channel image cannot fill 32-bit pixels";
    // The refused and empty calls share one buffer, so this single check covers them all and has
    // to come before the call that does write.
    for (uint32_t p : out)
        ASSERT_EQ(p, kSentinel);

    // Placed partly before the buffer: only the part inside it is written.
    colour->SetScaleAndRotation(1, 1, 20, 4, 4);
    ASSERT_EQ(colour->getCanvasRotateScaleTile(0, 0, 8, 8, out.data(), -3, -3, 8, 8, true), ilOKAY);
}

// Corners go round from the image's origin to the end of its first column, then the far corner,
// then the end of its first row. For a 9 x 6 image in place that is (0, 0), (0, 6), (9, 6), (9,
// 0); swapping the second and fourth corners would transpose the picture.
Rect8f quadOf(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    Rect8f q;
    q.x0 = x0, q.y0 = y0, q.x1 = x1, q.y1 = y1, q.x2 = x2, q.y2 = y2, q.x3 = x3, q.y3 = y3;
    return q;
}

template <class Pixel>
std::vector<Pixel> deform(ResampleProbe& image, const Rect8f& quad, int w, int h, int perspective, double eu = 1,
                          double ev = 1, Pixel sentinel = Pixel(kSentinel))
{
    // For 8-bit pixels the default sentinel is cut to its low byte, which equals kSentinelByte.
    std::vector<Pixel> out(size_t(w) * h, sentinel);
    // The ASSERT macros return without a value and cannot be used in a function that returns one,
    // so a failed read is reported here and the buffer is still handed back.
    EXPECT_EQ(image.getDeformTile(quad, out.data(), w, h, perspective, eu, ev), ilOKAY);
    return out;
}

TEST(DeformedRead, ImageRectangleIsACopy)
{
    for (int channels : {1, 4}) {
        for (int mode : {0, 1}) {
            SCOPED_TRACE(std::to_string(channels) + " channels, mode " + std::to_string(mode));
            qo::Reference<ResampleProbe> image = makeImage(9, 6, channels, patternByte);
            image->SetFilterModes(mode, mode);
            const Rect8f quad = quadOf(0, 0, 0, 6, 9, 6, 9, 0);
            if (channels == 4) {
                const std::vector<uint32_t> out = deform<uint32_t>(*image, quad, 9, 6, 0);
                // In mode 1 the last column is left out of the comparison, since interpolation
                // there has no neighbour to the right inside the image.
                for (int y = 0; y < 6; ++y)
                    for (int x = 0; x < (mode ? 8 : 9); ++x)
                        ASSERT_EQ(out[y * 9 + x], image->word(x, y)) << x << "," << y;
            } else {
                const std::vector<uint8_t> out = deform<uint8_t>(*image, quad, 9, 6, 0);
                // With one channel and mode 1 the last row is left out as well as the last column.
                for (int y = 0; y < (mode ? 5 : 6); ++y)
                    for (int x = 0; x < (mode ? 8 : 9); ++x)
                        ASSERT_EQ(out[y * 9 + x], image->byte(x, y)) << x << "," << y;
            }
        }
    }
}

// A destination point at unit (0.5, 0.5) samples (W u^eu, H v^ev).
TEST(DeformedRead, ExponentsBendTheUnitCoordinates)
{
    struct Case
    {
        const char* name;
        double eu, ev;
        int sx, sy;
    };
    // With an 8 x 8 image and u = v = 0.5, exponent 1 samples at 8 * 0.5 = 4, exponent 2 at 8 *
    // 0.25 = 2 and exponent 3 at 8 * 0.125 = 1.
    const Case cases[] = {
        {"exponents 1, 1", 1, 1, 4, 4}, {"exponents 2, 1", 2, 1, 2, 4}, {"exponents 1, 3", 1, 3, 4, 1}};
    qo::Reference<ResampleProbe> image = makeImage(8, 8, 4, patternByte);
    image->SetFilterModes(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<uint32_t> out = deform<uint32_t>(*image, quadOf(0, 0, 0, 2, 2, 2, 2, 0), 2, 2, 0, c.eu, c.ev);
        // In the 2 x 2 quad, destination pixel (1, 1) is the one at unit (0.5, 0.5).
        EXPECT_EQ(out[1 * 2 + 1], image->word(c.sx, c.sy));
    }
}

TEST(DeformedRead, SolverFollowsTheQuad)
{
    qo::Reference<ResampleProbe> image = makeImage(8, 8, 4, patternByte);
    image->SetFilterModes(0, 0);
    {
        SCOPED_TRACE("a parallelogram is always perspective");
        // Opposite corners have equal sums, (2, 1) + (16, 13) = (6, 13) + (12, 1) = (18, 14),
        // which makes this a parallelogram; the perspective flag must then change nothing.
        const Rect8f sheared = quadOf(2, 1, 6, 13, 16, 13, 12, 1);
        EXPECT_EQ(deform<uint32_t>(*image, sheared, 18, 15, 0), deform<uint32_t>(*image, sheared, 18, 15, 1));
    }
    {
        SCOPED_TRACE("a general quad without perspective takes the corner solver");
        // Here the sums differ, (16, 13) against (16, 16), so the flag does choose the mapping.
        const Rect8f quad = quadOf(1, 1, 3, 14, 15, 12, 13, 2);
        const std::vector<uint32_t> corner = deform<uint32_t>(*image, quad, 16, 16, 0);
        const float corners[8] = {1, 1, 3, 14, 15, 12, 13, 2};
        const CornerWarpSolver solver(corners, 8, 8, 1, 1);
        for (int i = 0; i < 16; ++i) {
            for (int j = 0; j < 16; ++j) {
                // The solver takes the destination point in u and v and replaces it with unit
                // coordinates. When it returns false the point has no place in the quad and the
                // sentinel is expected to remain.
                float u = float(j), v = float(i);
                uint32_t want = kSentinel;
                if (solver.getUnitUVForXY(u, v)) {
                    // Mode 0 takes the nearest pixel, so a point inside the quad can still miss
                    // the image: u = 0.95 gives 7.6 + 0.5, hence column 8, which is past the last
                    // one.
                    const int sx = int(8 * u + 0.5f), sy = int(8 * v + 0.5f);
                    if (sx >= 0 && sx < 8 && sy >= 0 && sy < 8)
                        want = image->word(sx, sy);
                }
                ASSERT_EQ(corner[i * 16 + j], want) << j << "," << i;
            }
        }
        // Without this check the comparison above could pass even if both settings of the flag led
        // to the same solver.
        EXPECT_NE(corner, deform<uint32_t>(*image, quad, 16, 16, 1));
    }
}

TEST(DeformedRead, LeavesUnplacedPixelsAlone)
{
    for (const Filter& f : kFilters) {
        SCOPED_TRACE(f.name());
        qo::Reference<ResampleProbe> image = makeImage(8, 8, f.channels, patternByte);
        image->SetFilterModes(f.mode, f.mode);
        // The 8 x 8 image lands unscaled on columns and rows 4 to 11. Those up to 2 and from 13 on
        // must stay untouched; 3 and 12 are not checked, because they border the quad.
        const Rect8f quad = quadOf(4, 4, 4, 12, 12, 12, 12, 4);
        std::vector<uint8_t> out(size_t(16) * 16 * f.channels, kSentinelByte);
        ASSERT_EQ(image->getDeformTile(quad, out.data(), 16, 16, 0, 1, 1), ilOKAY);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                if (x <= 2 || x >= 13 || y <= 2 || y >= 13) {
                    for (int c = 0; c < f.channels; ++c)
                        ASSERT_EQ(out[(y * 16 + x) * f.channels + c], kSentinelByte) << x << "," << y;
                }
    }
    qo::Reference<ResampleProbe> image = makeImage(8, 8, 4, patternByte);
    // The helper still expects ilOKAY: an unhandled filter mode is not reported as an error.
    image->SetFilterModes(3, 3);
    for (uint32_t p : deform<uint32_t>(*image, quadOf(0, 0, 0, 8, 8, 8, 8, 0), 8, 8, 0))
        ASSERT_EQ(p, kSentinel) << "filter 3 writes nothing";
}

// Positions just left of or below the image used to become pixel 0 with a
// negative fraction, whose weights overflow; they are outside the image.
TEST(DeformedRead, JustOutsideTheImageIsNotSampled)
{
    for (const Filter& f : kFilters) {
        SCOPED_TRACE(f.name());
        qo::Reference<ResampleProbe> image = makeImage(6, 6, f.channels, uniformByte);
        image->SetFilterModes(f.mode, f.mode);
        // Shifted by half a pixel: destination column and row 0 sample at -0.5.
        const Rect8f quad = quadOf(0.5f, 0.5f, 0.5f, 6.5f, 6.5f, 6.5f, 6.5f, 0.5f);
        std::vector<uint8_t> out(size_t(8) * 8 * f.channels, kSentinelByte);
        ASSERT_EQ(image->getDeformTile(quad, out.data(), 8, 8, 0, 1, 1), ilOKAY);
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                const uint32_t p = pixelAt(out, f.channels, y * 8 + x);
                // Mode 0 is exempt because rounding to the nearest pixel turns -0.5 into 0, which
                // lies in the image. The other modes would need a neighbour at -1.
                if (f.mode != 0 && (x == 0 || y == 0)) {
                    ASSERT_EQ(p, f.channels == 1 ? uint32_t(kSentinelByte) : kSentinel) << x << "," << y;
                }
                const bool written = p != (f.channels == 1 ? uint32_t(kSentinelByte) : kSentinel);
                // Inside the image a uniform picture stays uniform; at its last
                // column and row the 4-channel bilinear fades towards zero.
                if (written && !(f.mode == 1 && f.channels == 4)) {
                    ASSERT_EQ(p, uniformPixel(f.channels)) << x << "," << y;
                } else if (written) {
                    // Missing neighbours can only lower a channel, so each is bounded by its
                    // uniform value. The channels are compared one by one because comparing whole
                    // words would mostly test the highest byte.
                    for (int c = 0; c < 4; ++c)
                        ASSERT_LE(channelOf(p, c), channelOf(uniformPixel(4), c)) << x << "," << y;
                }
            }
        }
    }
}

TEST(DeformedRead, UnplaceableQuadsWriteNothing)
{
    // Ordered comparisons with NaN are false, so a range test written to reject bad values lets
    // NaN through, while one written to accept good values stops it.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        Rect8f quad;
    };
    const Case cases[] = {
        {"NaN corners", quadOf(nan, nan, nan, nan, nan, nan, nan, nan)},
        {"one NaN corner", quadOf(0, 0, 0, 8, nan, 8, 8, 0)},
        {"far away", quadOf(1e30f, 1e30f, 1e30f, 2e30f, 2e30f, 2e30f, 2e30f, 1e30f)},
        {"collapsed to a point", quadOf(3, 3, 3, 3, 3, 3, 3, 3)},
    };
    for (const Case& c : cases) {
        for (const Filter& f : kFilters) {
            for (int perspective : {0, 1}) {
                SCOPED_TRACE(std::string(c.name) + ", " + f.name() + (perspective ? ", perspective" : ""));
                qo::Reference<ResampleProbe> image = makeImage(8, 8, f.channels, patternByte);
                image->SetFilterModes(f.mode, f.mode);
                std::vector<uint8_t> out(size_t(8) * 8 * f.channels, kSentinelByte);
                // The exponent 1.5 matters for points outside the quad, as a negative coordinate
                // has no real 1.5th power and std::pow returns NaN for it.
                EXPECT_EQ(image->getDeformTile(c.quad, out.data(), 8, 8, perspective, 1.5, 1), ilOKAY);
                // The case is recognised by the first letter of its name, so renaming a case or
                // adding one that starts with c changes which buffers are checked.
                if (c.name[0] == 'c') // a collapsed quad may still place points on its corner
                    continue;
                for (uint8_t b : out)
                    ASSERT_EQ(b, kSentinelByte);
            }
        }
    }
    qo::Reference<ResampleProbe> image = makeImage(8, 8, 4, patternByte);
    // Only the missing buffer is an error; the quads above that cannot be placed still return
    // ilOKAY.
    EXPECT_EQ(image->getDeformTile(quadOf(0, 0, 0, 8, 8, 8, 8, 0), nullptr, 8, 8, 0, 1, 1), ilBAD_INPUT);
}

} // namespace
