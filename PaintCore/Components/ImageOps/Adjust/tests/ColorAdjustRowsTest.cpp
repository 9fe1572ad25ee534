/*
 * Checks that the portable and the SSE2 form of the row kernels give identical bits, and that the
 * whole colour replacement agrees with the portable kernel. Random rows come from generators with
 * constant seeds, so a failure repeats from run to run. Most comparisons take a row with the
 * analysis ImageAnalysisData makes of it, send it through both kernel tables by way of run, and
 * hand the two outputs to expectSame, which reports the first pixel that differs and any write
 * past the row.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "ColorAdjustParm.h"
#include "ColorAdjustRows.h"
#include "ImageAnalysisData.h"
#include "ilColorAdjustImg.h"

namespace {

constexpr unsigned kGuard = 0xA5A5A5A5u;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Pixels of every kind the adjustments meet: premultiplied colours, greys,
// the extremes, transparent pixels with stale colour bytes, and colour bytes
// above their alpha (which unpremultiply beyond 255).
std::vector<unsigned> randomPixels(std::mt19937& rng, size_t count)
{
    std::vector<unsigned> pixels(count);
    for (unsigned& p : pixels) {
        // Kinds 4 to 7 share the last branch, so about half the pixels are ordinary premultiplied
        // colours and each special kind gets about an eighth.
        const unsigned kind = rng() % 8, a = rng() % 256;
        // The top value is included, and the added 1 keeps the divisor above zero when the alpha
        // is 0.
        const auto upTo = [&](unsigned top) { return unsigned(rng() % (top + 1)); };
        if (kind == 0) {
            p = unsigned(rng()) & 0x00ffffffu; // alpha 0
        } else if (kind == 1) {
            const unsigned v = upTo(a);
            // One value no greater than the alpha goes into all three colour bytes, which makes a
            // premultiplied grey: v 0x40 with alpha 0x80 gives 0x80404040.
            p = v | v << 8 | v << 16 | a << 24;
        } else if (kind == 2) {
            p = unsigned(rng()); // bytes above alpha
        } else if (kind == 3) {
            // Opaque white or black, with one colour byte set to 0xff half the time. That leaves
            // white as it is and turns black into a pure primary, so channels at both ends of
            // their range are met often.
            p = (rng() % 2 ? 0xffffffffu : 0xff000000u) | (upTo(1) * 0xffu << (8 * (rng() % 3)));
        } else {
            // Each channel is drawn separately up to the alpha, so none exceeds it and the colour
            // unpremultiplies within 255.
            p = upTo(a) | upTo(a) << 8 | upTo(a) << 16 | a << 24;
        }
    }
    return pixels;
}

std::string hex(unsigned p)
{
    char text[16];
    // Eight digits with leading zeros, alpha first, so that pixels line up in messages and a
    // transparent one shows its 00.
    std::snprintf(text, sizeof text, "%08x", p);
    return text;
}

// Runs one form of a kernel into a row with a guard word after it.
template <class Run>
std::vector<unsigned> run(size_t count, Run kernel)
{
    // The extra word is the guard, and it gives even a row of no pixels a real address to write
    // to. Since every word starts with the same pattern, a pixel that one form alone leaves
    // unwritten shows up as a difference.
    std::vector<unsigned> out(count + 1, kGuard);
    kernel(out.data(), count);
    return out;
}

// Takes the portable result as want and the other as got; in holds the source pixels and serves
// the messages only. An ASSERT that fails here leaves this function but not the calling test,
// which goes on with its next case.
void expectSame(const std::vector<unsigned>& want, const std::vector<unsigned>& got, const std::vector<unsigned>& in,
                const std::string& what)
{
    // The sizes are compared first because the loop indexes got by the length of want.
    ASSERT_EQ(got.size(), want.size());
    EXPECT_EQ(got.back(), kGuard) << what << ": wrote past the row";
    // Stops one short of the end, where both vectors hold the guard and not a pixel.
    for (size_t k = 0; k + 1 < want.size(); ++k)
        ASSERT_EQ(got[k], want[k]) << what << ", pixel " << k << " " << hex(in[k]) << ": " << hex(want[k])
                                   << " wanted, " << hex(got[k]) << " got";
}

// A row, the analysis of it (made by the analysis itself) and its length.
struct Row {
    std::vector<unsigned> pixels;
    // Hue, saturation, value and alpha for each pixel in turn, followed by four spare zeros.
    std::vector<float> hsva;
};

Row randomRow(std::mt19937& rng)
{
    Row row;
    // From 0 to 60 pixels, so that empty rows, rows shorter than a vector and rows with a
    // remainder after the last whole vector all occur.
    const size_t count = rng() % 61;
    row.pixels = randomPixels(rng, count);
    // The four spare floats keep the vector from being empty. A row of no pixels thus still has an
    // analysis pointer that is not null, and null would mean something else to the kernels: that
    // they work the analysis out themselves.
    row.hsva.assign(4 * count + 4, 0.0f);
    // readRows returns false for an image without columns, so an empty row goes without an
    // analysis.
    if (count > 0) {
        // The row is analysed as an image one pixel high. Greys ahead of its first colour take the
        // hue the shared conversion remembers from earlier work, so the hues of a row can depend
        // on the rows analysed before it.
        qo::Reference<ImageAnalysisData> analysis(new ImageAnalysisData(row.pixels.data(), unsigned(count), 1));
        EXPECT_TRUE(analysis->readRows(0, 1, row.hsva.data()));
    }
    return row;
}

} // namespace

// The chosen table is one of the two forms, and on a build with SSE2 the SSE2
// table holds its own entries: otherwise the comparisons below compare the
// portable form with itself.
TEST(ColorAdjustRows, TablesAreTheFormsOfTheFamily)
{
    const ColorAdjustRowsKernels& chosen = colorAdjustRowsKernels();
    const ColorAdjustRowsKernels& portable = colorAdjustRowsPortableKernels();
    const ColorAdjustRowsKernels& sse2 = colorAdjustRowsSSE2Kernels();
    // The tables are compared by address, so a copy with equal entries would not pass.
    EXPECT_TRUE(&chosen == &portable || &chosen == &sse2);
#if defined(__SSE2__)
    // On this build the choice must fall on the SSE2 table, and each of the kernels has to be a
    // function of its own there.
    EXPECT_EQ(&chosen, &sse2);
    EXPECT_NE(sse2.brightnessContrast, portable.brightnessContrast);
    EXPECT_NE(sse2.saturationValue, portable.saturationValue);
    EXPECT_NE(sse2.colorBalance, portable.colorBalance);
    EXPECT_NE(sse2.holdsGrey, portable.holdsGrey);
    EXPECT_NE(sse2.colorReplace, portable.colorReplace);
    EXPECT_NE(sse2.hslAllColor, portable.hslAllColor);
    EXPECT_NE(sse2.analyse, portable.analyse);
#else
    // Without SSE2 the two tables share their functions; one entry is checked for the rest.
    EXPECT_EQ(sse2.brightnessContrast, portable.brightnessContrast);
#endif
}

// The analysis of a row: both forms give the same bits and leave the same
// carried hue, whatever hue the row starts with, on rows of every length from
// every alignment; nothing is written past the row.
TEST(ColorAdjustRows, AnalyseFormsAgreeBitForBit)
{
    std::mt19937 rng(56);
    for (int trial = 0; trial < 400; ++trial) {
        // Lengths run from 0 to 22. The offsets 0 to 3 start the row at each of the four places a
        // 4-byte pixel can have within 16 bytes, so aligned and unaligned loads are both
        // exercised.
        const size_t count = rng() % 23, offset = rng() % 4;
        const std::vector<unsigned> pixels = randomPixels(rng, count + offset);
        // The hue for the greys before the first colour. The added quarter is exact in binary, so
        // the starting value itself brings no rounding.
        const float startHue = float(rng() % 360) + 0.25f;
        const auto analysed = [&](const ColorAdjustRowsKernels& kernels, float& hue) {
            // The float after the row is the guard. Hue, saturation, value and alpha are never
            // negative, so -7 cannot be mistaken for a result.
            std::vector<float> out(4 * count + 1, -7.0f);
            // The kernel takes the hue by reference and leaves the carried one in it, so each form
            // must start from a fresh copy.
            hue = startHue;
            kernels.analyse(out.data(), pixels.data() + offset, count, hue);
            return out;
        };
        float wantHue, gotHue;
        const std::vector<float> want = analysed(colorAdjustRowsPortableKernels(), wantHue);
        const std::vector<float> got = analysed(colorAdjustRowsSSE2Kernels(), gotHue);
        // Bits are compared because == would accept 0 for -0 and would reject two identical values
        // that are not numbers.
        ASSERT_EQ(std::memcmp(&gotHue, &wantHue, sizeof(float)), 0) << "trial " << trial << ": the carried hue";
        EXPECT_EQ(got.back(), -7.0f) << "trial " << trial << ": wrote past the row";
        // Four floats belong to a pixel, so k 14 is value 2, the brightness value, of pixel 3.
        for (size_t k = 0; k < 4 * count; ++k)
            ASSERT_EQ(std::memcmp(&got[k], &want[k], sizeof(float)), 0)
                << "trial " << trial << ", pixel " << k / 4 << " " << hex(pixels[offset + k / 4]) << ", value " << k % 4
                << ": " << want[k] << " wanted, " << got[k] << " got";
    }
}

// Brightness and contrast: both forms give the same bits on the same pixels.
TEST(ColorAdjustRows, BrightnessContrastFormsAgreeBitForBit)
{
    struct Case {
        const char* name;
        float brightness[3], contrast[3];
    };
    const Case cases[] = {
        {"lighter, more contrast", {1.3f, 1.3f, 1.3f}, {1.2f, 1.2f, 1.2f}},
        {"darker, less contrast", {0.4f, 0.8f, 0.95f}, {0.5f, 0.1f, 0.9f}},
        {"per range", {1.9f, 1, 0.2f}, {2, 1, 0}},
        {"no contrast", {1, 1, 1}, {0, 0, 0}},
        {"negative contrast", {1, 1.5f, 1}, {-1, -0.5f, -2}},
        {"huge", {40, 40, 40}, {1e6f, 1e6f, 1e6f}},
    };
    std::mt19937 rng(56001);
    for (const Case& c : cases) {
        // Both forms receive the same amounts, so this test compares the forms with each other and
        // does not check how the adjustment derives its amounts.
        BrightnessContrastAmounts amounts;
        for (int k = 0; k < 3; ++k) {
            const float d = c.brightness[k] - 1;
            // The offset grows with the square of the distance from 1 and keeps its sign:
            // brightness 1.3 gives 127.5 x 0.09 = 11.475, 0.4 gives -127.5 x 0.36 = -45.9, and 1
            // gives 0.
            amounts.offset[k] = c.brightness[k] < 1 ? -127.5f * d * d : 127.5f * d * d;
            amounts.contrast[k] = c.contrast[k];
        }
        // The three contrasts are averaged with the middle one counted double, then scaled to 255:
        // 0.5, 0.1 and 0.9 give 255 x 0.4 = 102.
        amounts.valueContrast = 255 * (0.25f * c.contrast[0] + 0.5f * c.contrast[1] + 0.25f * c.contrast[2]);
        for (int trial = 0; trial < 200; ++trial) {
            // The generator runs on from case to case, so adding or moving a case changes the rows
            // that later ones see.
            const Row row = randomRow(rng);
            const size_t n = row.pixels.size();
            const auto with = [&](const ColorAdjustRowsKernels& table) {
                return run(n, [&](unsigned* out, size_t count) {
                    table.brightnessContrast(out, row.pixels.data(), count, amounts);
                });
            };
            expectSame(with(colorAdjustRowsPortableKernels()), with(colorAdjustRowsSSE2Kernels()), row.pixels, c.name);
        }
    }
}

// Saturation and value, and colour balance: both forms agree bit for bit,
// reading the analysis or working it out from the pixels, and the two ways
// agree while the factors keep a grey's hue out of play.
TEST(ColorAdjustRows, AnalysisFormsAgreeBitForBit)
{
    struct Case {
        const char* name;
        float saturation[3], value[3];
        bool bounded; // whether the analysis may be worked out from the pixels
    };
    // Zero times a finite factor stays zero, even at 1e20, so a grey keeps saturation 0 and its
    // hue does not show. Zero times infinity, or times something that is not a number, is not a
    // number, and the hue can then matter; those cases are marked as not bounded.
    const Case saturationCases[] = {
        {"more saturated midtones, darker highlights", {1, 1.5f, 1}, {0.7f, 1, 1}, true},
        {"desaturate", {0, 0, 0}, {1, 1, 1}, true},
        {"negative factors", {-1, -2, 0.5f}, {-1, 2, 3}, true},
        {"large factors", {1e20f, 1e20f, 1e20f}, {1e20f, 1, 1}, true},
        {"an infinite factor", {kInfinity, 1, 1}, {1, kInfinity, 1}, false},
        {"not a number", {std::nanf(""), 1, 1}, {1, 1, 1}, false},
    };
    struct BalanceCase {
        const char* name;
        float hue[3], weight[3];
        bool addHueToGray;
    };
    // These cases carry no such mark: the result has to be the same whether the analysis is read
    // or worked out, for tinted greys as well.
    const BalanceCase balanceCases[] = {
        {"towards blue", {240, 240, 240}, {0.4f, 0.4f, 0.4f}, false},
        {"per range, greys tinted", {0, 120, 300}, {1, 0.5f, 0.2f}, true},
        {"hues beyond the circle", {-30, 400, 359.99f}, {0.7f, 1, 0}, true},
        {"weights beyond one", {60, 180, 30}, {2, -1, 3}, false},
    };
    std::mt19937 rng(56002);
    for (int trial = 0; trial < 200; ++trial) {
        const Row row = randomRow(rng);
        const size_t n = row.pixels.size();
        for (const Case& c : saturationCases) {
            SaturationValueAmounts amounts;
            for (int k = 0; k < 3; ++k)
                amounts.saturation[k] = c.saturation[k], amounts.value[k] = c.value[k];
            // A null hsva makes the kernel work the analysis out from the pixels. It then cannot
            // know the hue that a leading grey inherited from before the row, which the stored
            // analysis does hold.
            const auto with = [&](const ColorAdjustRowsKernels& table, const float* hsva) {
                return run(n, [&](unsigned* out, size_t count) {
                    table.saturationValue(out, row.pixels.data(), hsva, count, amounts);
                });
            };
            const std::vector<unsigned> read = with(colorAdjustRowsPortableKernels(), row.hsva.data());
            expectSame(read, with(colorAdjustRowsSSE2Kernels(), row.hsva.data()), row.pixels,
                       std::string(c.name) + ", analysis read");
            // Forms are compared within each way of getting the analysis first, so a failure here
            // points to the conversion inside the kernels and not to the arithmetic on a given
            // analysis.
            const std::vector<unsigned> worked = with(colorAdjustRowsPortableKernels(), nullptr);
            expectSame(worked, with(colorAdjustRowsSSE2Kernels(), nullptr), row.pixels,
                       std::string(c.name) + ", analysis worked out");
            // Reading and working out are compared only for bounded factors; for the others just
            // the two forms have to agree.
            if (c.bounded)
                expectSame(read, worked, row.pixels, std::string(c.name) + ", read against worked out");
        }
        for (const BalanceCase& c : balanceCases) {
            ColorBalanceAmounts amounts;
            for (int k = 0; k < 3; ++k)
                amounts.hue[k] = c.hue[k], amounts.weight[k] = c.weight[k];
            amounts.addHueToGray = c.addHueToGray;
            const auto with = [&](const ColorAdjustRowsKernels& table, const float* hsva) {
                return run(n, [&](unsigned* out, size_t count) {
                    table.colorBalance(out, row.pixels.data(), hsva, count, amounts);
                });
            };
            // The portable form reading the analysis is the single reference for the three other
            // runs, so they must agree among themselves too.
            const std::vector<unsigned> read = with(colorAdjustRowsPortableKernels(), row.hsva.data());
            expectSame(read, with(colorAdjustRowsSSE2Kernels(), row.hsva.data()), row.pixels,
                       std::string(c.name) + ", analysis read");
            expectSame(read, with(colorAdjustRowsPortableKernels(), nullptr), row.pixels,
                       std::string(c.name) + ", portable, worked out");
            expectSame(read, with(colorAdjustRowsSSE2Kernels(), nullptr), row.pixels,
                       std::string(c.name) + ", SSE2, worked out");
        }
    }
}

// Hue, saturation and lightness: both forms agree bit for bit for each hue
// type, including hues that leave the circle and amounts that are not numbers.
TEST(ColorAdjustRows, HSLFormsAgreeBitForBit)
{
    // kOther is none of the three hue types above it; the forms must agree on a type they do not
    // know as well.
    enum : int { kColorize = 0, kColorizeSaturated = 1, kShift = 2, kOther = 7 };
    // Some hues need more than one turn to come back to the circle: 900 is two and a half turns,
    // so taking off 360 once still leaves 540. The amounts that are not numbers catch comparisons
    // and minimum or maximum steps that treat them differently in the two forms.
    const HSLAllColorAmounts cases[] = {
        {kShift, 40, 0.3f, 0.1f, 0},
        {kShift, -170, -0.5f, -0.4f, 0},
        {kShift, 0, 0, 0.25f, 0},
        {kShift, 359.5f, 2, -1, 0},
        {kShift, 900, 0.1f, 0, 0},
        {kShift, -1000, 0.2f, 0.5f, 0},
        {kColorize, 200, 0, 0, 0.6f},
        {kColorize, 30, 0.4f, -0.2f, 1},
        {kColorizeSaturated, -60, -0.3f, 0.3f, 0.5f},
        {kColorizeSaturated, 420, 0.5f, 0, 2},
        {kColorize, 100, 0, 0, 0},
        {kOther, 50, 0.5f, 0.5f, 0.5f},
        {kShift, std::nanf(""), 0.1f, 0.1f, 0},
        {kColorize, 10, std::nanf(""), std::nanf(""), 0.5f},
    };
    std::mt19937 rng(56003);
    for (int trial = 0; trial < 200; ++trial) {
        const Row row = randomRow(rng);
        const size_t n = row.pixels.size();
        for (const HSLAllColorAmounts& amounts : cases) {
            // The amounts have no name of their own, so the message is put together from their
            // numbers.
            const std::string name = "hue type " + std::to_string(amounts.hueType) + ", hue " +
                                     std::to_string(amounts.hue) + ", saturation " +
                                     std::to_string(amounts.saturation) + ", lightness " +
                                     std::to_string(amounts.lightness) + ", colourise " +
                                     std::to_string(amounts.colorize);
            const auto with = [&](const ColorAdjustRowsKernels& table) {
                return run(n, [&](unsigned* out, size_t count) {
                    table.hslAllColor(out, row.pixels.data(), count, amounts);
                });
            };
            expectSame(with(colorAdjustRowsPortableKernels()), with(colorAdjustRowsSSE2Kernels()), row.pixels, name);
        }
    }
}

namespace {

// Builds the table for one criterion from four source points p and their four targets q.
ReplaceBreakpoints breakpoints(const float (&p)[4], const float (&q)[4])
{
    ReplaceBreakpoints b;
    for (int k = 0; k < 4; ++k)
        b.p[k] = p[k], b.q[k] = q[k];
    // The reciprocal of each segment's width, with 0 for one that is empty or runs backwards, so
    // that no division by zero occurs. Points 0, 72, 216, 324 give 1/72, 1/144 and 1/108; points
    // 300, 300, 390, 400 give 0, 1/90 and 1/10.
    for (int k = 0; k < 3; ++k)
        b.reciprocal[k] = p[k + 1] > p[k] ? 1 / (p[k + 1] - p[k]) : 0;
    return b;
}

} // namespace

// The colour replacement: both forms agree bit for bit on the analysis of the
// pixels (greys with the hues the analysis gives them), for every set of
// criteria, in the mask view and without the replacement.
TEST(ColorAdjustRows, ReplacementFormsAgreeBitForBit)
{
    struct Ranges {
        const char* name;
        ReplaceBreakpoints hue, saturation, value;
    };
    // Neither the points nor their targets have to rise: the sets include equal neighbours,
    // falling targets and hues past 360, and the forms must still agree on them.
    const Ranges ranges[] = {
        {"plain ranges", breakpoints({0, 72, 216, 324}, {0, 180, 252, 342}),
         breakpoints({0.1f, 0.3f, 0.6f, 0.9f}, {0.2f, 0.5f, 0.7f, 1}),
         breakpoints({20, 80, 160, 240}, {0, 100, 200, 255})},
        {"a hue range through 360, flat segments", breakpoints({300, 300, 390, 400}, {200, 250, 250, 420}),
         breakpoints({0, 0, 1, 1}, {1, 0.5f, 0.5f, 0}), breakpoints({0, 128, 128, 255}, {255, 0, 255, 0})},
        {"points out of order", breakpoints({100, 50, 200, 150}, {10, 20, 30, 40}),
         breakpoints({0.9f, 0.1f, 0.5f, 0.3f}, {0, 1, 0, 1}), breakpoints({255, 0, 100, 50}, {1, 2, 3, 4})},
    };
    std::mt19937 rng(56004);
    for (int trial = 0; trial < 60; ++trial) {
        const Row row = randomRow(rng);
        const size_t n = row.pixels.size();
        for (const Ranges& r : ranges) {
            // Bits 1, 2 and 4 switch on hue, saturation and value, so 5 matches by hue and value.
            // Counting starts at 1, which leaves out the case with no criterion.
            for (int criteria = 1; criteria < 8; ++criteria) {
                // The low bit chooses the mask view, and views 0 and 1 have the replacement on.
                // View 1 is thus the mask with replacement, and view 3 the mask without it.
                for (int view = 0; view < 4; ++view) {
                    ColorReplaceAmounts amounts;
                    amounts.hue = r.hue, amounts.saturation = r.saturation, amounts.value = r.value;
                    amounts.matchHue = criteria & 1, amounts.matchSaturation = criteria & 2;
                    amounts.matchValue = criteria & 4;
                    amounts.maskView = view & 1, amounts.enabled = view < 2;
                    const std::string name = std::string(r.name) + ", criteria " + std::to_string(criteria) +
                                             (amounts.maskView ? ", mask view" : "") +
                                             (amounts.enabled ? "" : ", replacement off");
                    // With the replacement off the kernels are given null for the analysis, so
                    // that path has to work without one.
                    const float* hsva = amounts.enabled ? row.hsva.data() : nullptr;
                    const auto with = [&](const ColorAdjustRowsKernels& table) {
                        return run(n, [&](unsigned* out, size_t count) {
                            table.colorReplace(out, row.pixels.data(), hsva, count, amounts);
                        });
                    };
                    expectSame(with(colorAdjustRowsPortableKernels()), with(colorAdjustRowsSSE2Kernels()), row.pixels,
                               name);
                }
            }
        }
    }
}

// The test for greys without dividing agrees with the analysis' grey (three
// equal channels of the clamped straight colour), in both forms.
TEST(ColorAdjustRows, GreysAreFoundAsTheAnalysisSeesThem)
{
    std::mt19937 rng(56006);
    std::vector<unsigned> pixels;
    // Alpha starts at 1 because transparent pixels follow a rule of their own, tested at the end.
    for (unsigned a = 1; a < 256; ++a) {
        for (int trial = 0; trial < 100; ++trial) {
            // Every third trial draws channels from the alpha up to 255, and these all clamp to
            // 255 once unpremultiplied. Bytes 200, 220 and 240 at alpha 100 are therefore one
            // grey, white, although they differ; comparing the packed bytes alone would miss it.
            // The other trials stay at or below the alpha.
            const auto channel = [&] { return unsigned(trial % 3 == 0 ? a + rng() % (256 - a) : rng() % (a + 1)); };
            unsigned r = channel(), g = channel(), b = channel();
            // Every fifth trial makes the channels equal, since chance alone would seldom give a
            // grey at a high alpha.
            if (trial % 5 == 0)
                g = r, b = r;
            pixels.push_back(r | g << 8 | b << 16 | a << 24);
        }
    }
    // All 25500 pixels are analysed as one row, so pixel k has its four floats at 4 * k.
    qo::Reference<ImageAnalysisData> analysis(new ImageAnalysisData(pixels.data(), unsigned(pixels.size()), 1));
    std::vector<float> hsva(4 * pixels.size());
    ASSERT_TRUE(analysis->readRows(0, 1, hsva.data()));
    for (size_t k = 0; k < pixels.size(); ++k) {
        const bool grey = hsva[4 * k + 1] == 0; // saturation 0 exactly when the channels are equal
        // The pixel among colours that are not grey, in each lane position.
        for (size_t at = 0; at < 6; ++at) {
            // The filling pixel is opaque with three different channels, so the answer for the row
            // depends on the pixel under test alone. For a form that takes four pixels at a time,
            // places 0 to 3 lie in the first group and 4 and 5 in the remainder.
            std::vector<unsigned> row(6, 0xff102030u);
            row[at] = pixels[k];
            ASSERT_EQ(colorAdjustRowsPortableKernels().holdsGrey(row.data(), row.size()), grey) << hex(pixels[k]);
            ASSERT_EQ(colorAdjustRowsSSE2Kernels().holdsGrey(row.data(), row.size()), grey) << hex(pixels[k]);
        }
    }
    // A pixel of alpha 0 does not count as a grey even when its colour bytes are equal. Five
    // pixels make a group of four and one left over.
    const std::vector<unsigned> transparentGreys = {0x00000000u, 0x00808080u, 0x00ffffffu, 0x00102030u, 0x00ffffffu};
    EXPECT_FALSE(colorAdjustRowsPortableKernels().holdsGrey(transparentGreys.data(), transparentGreys.size()));
    EXPECT_FALSE(colorAdjustRowsSSE2Kernels().holdsGrey(transparentGreys.data(), transparentGreys.size()));
}

// The whole replacement reads the analysis only for rows holding a grey, and
// works it out from the pixels elsewhere: over an image of several boxes, with
// rows with and without greys, it gives what the kernel gives reading the
// whole analysis, also where a grey takes a saturation and so shows the hue
// the analysis gave it.
TEST(ColorAdjustRows, ReplacementReadsTheAnalysisWhereGreysNeedIt)
{
    // The size cuts every kind of box at the edge: 700 columns are five analysis boxes of 128 and
    // one of 60, or copy boxes of 512 and 188, and 40 rows are a block of 32 and one of 8.
    const unsigned w = 700, h = 40;
    std::mt19937 rng(56005);
    std::vector<unsigned> pixels;
    for (unsigned y = 0; y < h; ++y) {
        std::vector<unsigned> row = randomPixels(rng, w);
        if (y % 2) {
            // No grey on odd rows: each pixel's channels made distinct, or transparent.
            for (unsigned& p : row) {
                const unsigned a = p >> 24;
                // The three channels lie just below the alpha, so nothing clamps and they stay
                // distinct: alpha 3 gives 0, 1 and 2. A smaller alpha has no room for three such
                // values, so the pixel is made transparent.
                p = a < 3 ? p & 0x00ffffffu : (a - 3) | (a - 2) << 8 | (a - 1) << 16 | a << 24;
            }
        }
        pixels.insert(pixels.end(), row.begin(), row.end());
    }
    // Made once and passed to every ColorAdjust call below, which can reuse it because each new
    // image starts with these same pixels.
    qo::Reference<ImageAnalysisData> analysis(new ImageAnalysisData(pixels.data(), w, h));
    std::vector<float> hsva(size_t(4) * w * h);
    ASSERT_TRUE(analysis->readRows(0, h, hsva.data()));
    // Counts the greys that are not transparent and have a hue other than 0. Without any, a kernel
    // that gave greys a hue of 0 would pass unnoticed and the comparison would prove little.
    size_t greys = 0;
    for (size_t k = 0; k < size_t(w) * h; ++k)
        greys += hsva[4 * k + 3] > 0 && hsva[4 * k + 1] == 0 && hsva[4 * k] != 0 ? 1 : 0;
    ASSERT_GT(greys, 0u) << "greys with a hue of their own";

    // The source saturations begin at 0 and their targets at 0.3, so a grey can gain saturation,
    // and a wrong hue then becomes a wrong colour.
    const float sourceSat[4] = {0, 0.1f, 0.5f, 1}, targetSat[4] = {0.3f, 0.5f, 0.7f, 1};
    const float sourceHue[4] = {0.1f, 0.2f, 0.6f, 0.9f}, targetHue[4] = {0.05f, 0.3f, 0.65f, 0.8f};
    const float sourceValue[4] = {0, 0.2f, 0.8f, 1}, targetValue[4] = {0.1f, 0.3f, 0.6f, 0.9f};
    for (int criteria = 1; criteria < 8; ++criteria) {
        for (bool maskView : {false, true}) {
            ColorAdjustParm parm;
            parm.SetAdjustType(maskView ? ColorAdjustParm::kColorReplaceMask : ColorAdjustParm::kColorReplace);
            parm.m_matchHue = criteria & 1, parm.m_matchSaturation = criteria & 2, parm.m_matchValue = criteria & 4;
            ColorReplaceAmounts amounts;
            float scaled[3][2][4];
            for (int k = 0; k < 4; ++k) {
                parm.m_replaceSrcHue[k] = sourceHue[k], parm.m_replaceDstHue[k] = targetHue[k];
                parm.m_replaceSrcSat[k] = sourceSat[k], parm.m_replaceDstSat[k] = targetSat[k];
                parm.m_replaceSrcValue[k] = sourceValue[k], parm.m_replaceDstValue[k] = targetValue[k];
                // The record keeps hue and value as fractions, while the kernel takes degrees and
                // 0 .. 255; saturation is the same in both. Source hue 0.6 becomes 216 and source
                // value 0.8 becomes 204.
                scaled[0][0][k] = sourceHue[k] * 360, scaled[0][1][k] = targetHue[k] * 360;
                scaled[1][0][k] = sourceSat[k], scaled[1][1][k] = targetSat[k];
                scaled[2][0][k] = sourceValue[k] * 255, scaled[2][1][k] = targetValue[k] * 255;
            }
            amounts.hue = breakpoints(scaled[0][0], scaled[0][1]);
            amounts.saturation = breakpoints(scaled[1][0], scaled[1][1]);
            amounts.value = breakpoints(scaled[2][0], scaled[2][1]);
            amounts.matchHue = parm.m_matchHue, amounts.matchSaturation = parm.m_matchSaturation;
            amounts.matchValue = parm.m_matchValue, amounts.enabled = true, amounts.maskView = maskView;
            // The expected image comes from one kernel call over all 28000 pixels with the
            // complete analysis, free of any division into rows or boxes.
            std::vector<unsigned> want(pixels.size());
            colorAdjustRowsPortableKernels().colorReplace(want.data(), pixels.data(), hsva.data(), pixels.size(),
                                                          amounts);

            // A new image for each case, because ColorAdjust overwrites the pixels it works on and
            // the next case needs the original ones.
            qo::Reference<ilColorAdjustImg> image(
                new ilColorAdjustImg(ilSize(int(w), int(h), 1, 4), ilUChar, ilInterleaved));
            std::memcpy(image->getData(), pixels.data(), pixels.size() * 4);
            image->ColorAdjust(&parm, analysis);
            const unsigned* got = reinterpret_cast<const unsigned*>(image->getData());
            for (size_t k = 0; k < want.size(); ++k)
                ASSERT_EQ(got[k], want[k]) << "criteria " << criteria << (maskView ? ", mask view" : "") << ", pixel "
                                           << k % w << ", " << k / w << " " << hex(pixels[k]);
        }
    }
}
