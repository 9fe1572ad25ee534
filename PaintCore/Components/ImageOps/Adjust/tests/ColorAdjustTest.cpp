#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ColorAdjustParm.h"
#include "ColorConversions.h"
#include "ImageAnalysisData.h"
#include "PaintOps.h"
#include "ilColorAdjustImg.h"
#include "ilSmartImage.h"

namespace {

using Analysis = qo::Reference<ImageAnalysisData>;

unsigned word(unsigned r, unsigned g, unsigned b, unsigned a)
{
    return r | g << 8 | b << 16 | a << 24;
}

unsigned channel(unsigned p, int c)
{
    return (p >> (8 * c)) & 0xff;
}

// A varied premultiplied image: every alpha, transparent pixels with stale
// colour bytes among them.
std::vector<unsigned> variedPixels(unsigned width, unsigned height)
{
    std::vector<unsigned> pixels;
    for (unsigned y = 0; y < height; ++y)
        for (unsigned x = 0; x < width; ++x) {
            unsigned h = (x * 2654435761u) ^ (y * 40503u + 977u);
            h ^= h >> 13;
            h *= 0x5bd1e995u;
            h ^= h >> 15;
            const unsigned a = (x + y) % 7 == 0 ? 0 : 1 + (h >> 24) % 255;
            if (a == 0)
                pixels.push_back(word(h & 0xff, 17, 99, 0));
            else
                pixels.push_back(word((h & 0xff) % (a + 1), ((h >> 8) & 0xff) % (a + 1), ((h >> 16) & 0xff) % (a + 1), a));
        }
    return pixels;
}

// The pixels after one adjustment of an image holding them.
std::vector<unsigned> adjusted(const std::vector<unsigned>& pixels, unsigned width, unsigned height,
                               ColorAdjustParm& parm, Analysis& analysis)
{
    qo::Reference<ilColorAdjustImg> image(new ilColorAdjustImg(ilSize(int(width), int(height), 1, 4), ilUChar,
                                                               ilInterleaved));
    std::memcpy(image->getData(), pixels.data(), pixels.size() * 4);
    image->ColorAdjust(&parm, analysis);
    std::vector<unsigned> out(pixels.size());
    std::memcpy(out.data(), image->getData(), out.size() * 4);
    return out;
}

std::vector<unsigned> adjusted(const std::vector<unsigned>& pixels, unsigned width, unsigned height,
                               ColorAdjustParm& parm)
{
    Analysis analysis;
    return adjusted(pixels, width, height, parm, analysis);
}

// Records that change every pixel they can, one per adjust type 0 .. 6.
ColorAdjustParm activeRecord(int type)
{
    ColorAdjustParm parm;
    const float hue[2] = {0, 40}, saturation[2] = {0, 0.3f}, lightness[2] = {0, 0.1f};
    switch (type) {
    case 0: parm.AccumulateBrightnessAndContrastParm(ColorAdjustParm::kAllRanges, 0.3f, 0.2f); break;
    case 1:
        parm.SetAdjustType(ColorAdjustParm::kSaturationValue);
        parm.m_satFactor[1] = 1.5f;
        parm.m_valueFactor[0] = 0.7f;
        break;
    case 2: parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kBlue, 0.4f); break;
    case 3:
    case 4:
        parm.SetAdjustType(ColorAdjustParm::AdjustType(type));
        parm.m_replaceSrcHue[0] = 0, parm.m_replaceSrcHue[1] = 0.2f, parm.m_replaceSrcHue[2] = 0.6f;
        parm.m_replaceSrcHue[3] = 0.9f;
        parm.m_replaceDstHue[1] = 0.5f, parm.m_replaceDstHue[2] = 0.7f, parm.m_replaceDstHue[3] = 0.95f;
        break;
    case 5: parm.AccumulateAllColorParm(true, hue, saturation, lightness); break;
    default: parm.SetAdjustType(ColorAdjustParm::kColorInvert); break;
    }
    return parm;
}

TEST(ColorAdjust, RecordsThatAskForNothingLeaveTheImage)
{
    const unsigned w = 40, h = 30;
    const std::vector<unsigned> pixels = variedPixels(w, h);
    struct Case {
        const char* name;
        std::function<void(ColorAdjustParm&)> set;
    };
    const Case cases[] = {
        {"the default record", [](ColorAdjustParm&) {}},
        {"an unknown type", [](ColorAdjustParm& p) { p.SetAdjustType(ColorAdjustParm::AdjustType(42)); }},
        {"brightness and contrast at 1", [](ColorAdjustParm& p) { p.SetAdjustType(ColorAdjustParm::kBrightnessContrast); }},
        {"saturation and value at 1", [](ColorAdjustParm& p) { p.SetAdjustType(ColorAdjustParm::kSaturationValue); }},
        {"colour balance of no weight", [](ColorAdjustParm& p) { p.SetAdjustType(ColorAdjustParm::kColorBalance); }},
        {"hue shift of nothing",
         [](ColorAdjustParm& p) {
             const float zero[2] = {0, 0};
             p.AccumulateAllColorParm(true, zero, zero, zero);
         }},
        {"colourise without amount",
         [](ColorAdjustParm& p) {
             p.SetAdjustType(ColorAdjustParm::kHSLAllColor);
             p.SetAdjustHueType(ColorAdjustParm::kColorize);
         }},
        {"replacement with every switch off",
         [](ColorAdjustParm& p) {
             p.SetAdjustType(ColorAdjustParm::kColorReplace);
             p.m_matchHue = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorAdjustParm parm;
        c.set(parm);
        EXPECT_EQ(adjusted(pixels, w, h, parm), pixels);
    }
    // The mask view of a replacement that matches nothing by any criterion is empty.
    ColorAdjustParm mask;
    mask.SetAdjustType(ColorAdjustParm::kColorReplaceMask);
    mask.m_matchHue = false;
    EXPECT_EQ(adjusted(pixels, w, h, mask), std::vector<unsigned>(pixels.size(), 0u));
}

TEST(ColorAdjust, OnlyFourChannelImagesAreAdjusted)
{
    for (int type = 0; type <= 6; ++type) {
        SCOPED_TRACE(type);
        qo::Reference<ilColorAdjustImg> image(new ilColorAdjustImg(ilSize(8, 4, 1, 3), ilUChar, ilInterleaved));
        uint8_t* data = image->getData();
        ASSERT_TRUE(data);
        for (int k = 0; k < 8 * 4 * 3; ++k)
            data[k] = uint8_t(k * 7);
        ColorAdjustParm parm = activeRecord(type);
        Analysis analysis;
        image->ColorAdjust(&parm, analysis);
        for (int k = 0; k < 8 * 4 * 3; ++k)
            ASSERT_EQ(image->getData()[k], uint8_t(k * 7)) << k;
        image->ColorAdjust(nullptr, analysis);
    }
}

TEST(ColorAdjust, TransparentPixelsKeepTheirBytesExceptInTheMaskView)
{
    const unsigned w = 12, h = 9;
    const std::vector<unsigned> pixels = variedPixels(w, h);
    for (int type = 0; type <= 6; ++type) {
        SCOPED_TRACE(type);
        ColorAdjustParm parm = activeRecord(type);
        const std::vector<unsigned> out = adjusted(pixels, w, h, parm);
        bool changed = false;
        for (size_t k = 0; k < pixels.size(); ++k) {
            if ((pixels[k] >> 24) == 0)
                ASSERT_EQ(out[k], type == 4 ? 0u : pixels[k]) << k;
            else
                changed |= out[k] != pixels[k];
        }
        EXPECT_TRUE(changed);
    }
}

TEST(ColorAdjust, BrightnessShiftsStraightChannelsBeforePremultiplying)
{
    struct Case {
        const char* name;
        float brightness; // the factor
        float shift;      // what it adds to each straight channel
    };
    const Case cases[] = {{"factor 1.5", 1.5f, 31.875f}, {"factor 0.5", 0.5f, -31.875f}};
    const std::vector<unsigned> pixels = {word(100, 50, 20, 255), word(50, 25, 10, 128), word(200, 128, 0, 200)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorAdjustParm parm;
        parm.AccumulateBrightnessAndContrastParm(ColorAdjustParm::kAllRanges, c.brightness - 1, 0);
        const std::vector<unsigned> out = adjusted(pixels, 3, 1, parm);
        for (size_t k = 0; k < pixels.size(); ++k) {
            const unsigned a = pixels[k] >> 24;
            EXPECT_EQ(out[k] >> 24, a);
            for (int ch = 0; ch < 3; ++ch) {
                const double straight = channel(pixels[k], ch) * 255.0 / a + c.shift;
                const double expected = std::min(255.0, std::max(0.0, straight)) * a / 255;
                EXPECT_NEAR(double(channel(out[k], ch)), expected, 1.0) << "pixel " << k << " channel " << ch;
            }
        }
    }
}

TEST(ColorAdjust, InversionWorksOnStraightColour)
{
    const std::vector<unsigned> pixels = {word(50, 25, 10, 128), word(255, 0, 128, 255), word(3, 2, 1, 4)};
    ColorAdjustParm parm;
    parm.SetAdjustType(ColorAdjustParm::kColorInvert);
    const std::vector<unsigned> out = adjusted(pixels, 3, 1, parm);
    for (size_t k = 0; k < pixels.size(); ++k) {
        const unsigned a = pixels[k] >> 24;
        EXPECT_EQ(out[k] >> 24, a);
        // (255 - c * 255 / a) * a / 255 = a - c.
        for (int ch = 0; ch < 3; ++ch)
            EXPECT_NEAR(double(channel(out[k], ch)), double(a - channel(pixels[k], ch)), 1.0) << k << "/" << ch;
    }
}

TEST(ColorAdjust, BalanceAndHueShiftOfSingleColours)
{
    struct Case {
        const char* name;
        std::function<void(ColorAdjustParm&)> set;
        unsigned before, after;
    };
    const float noHue[2] = {0, 0};
    const Case cases[] = {
        {"balance to red leaves grey",
         [](ColorAdjustParm& p) { p.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kRed, 1); },
         word(128, 128, 128, 255), word(128, 128, 128, 255)},
        {"balance to red tints grey when asked",
         [](ColorAdjustParm& p) {
             p.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kRed, 1);
             p.SetColorBalanceAddHueToGray(true);
         },
         word(128, 128, 128, 255), word(128, 64, 64, 255)},
        {"hue shift of 120 turns red to green",
         [](ColorAdjustParm& p) {
             const float hue[2] = {0, 120};
             const float none[2] = {0, 0};
             p.AccumulateAllColorParm(true, hue, none, none);
         },
         word(255, 0, 0, 255), word(0, 255, 0, 255)},
        {"lightness -0.5 halves the channels",
         [noHue](ColorAdjustParm& p) {
             const float light[2] = {0, -0.5f};
             p.AccumulateAllColorParm(true, noHue, noHue, light);
         },
         word(200, 100, 50, 255), word(100, 50, 25, 255)},
        {"value factor 0.5 on every range",
         [](ColorAdjustParm& p) {
             p.SetAdjustType(ColorAdjustParm::kSaturationValue);
             for (float& f : p.m_valueFactor)
                 f = 0.5f;
         },
         word(200, 100, 50, 255), word(100, 50, 25, 255)},
        {"colourise half way to blue",
         [](ColorAdjustParm& p) {
             p.SetAdjustType(ColorAdjustParm::kHSLAllColor);
             p.SetAdjustHueType(ColorAdjustParm::kColorizeSaturated);
             p.m_hue[0] = 240;
             p.m_colorizeAmount = 0.5f;
         },
         word(128, 128, 128, 255), word(96, 96, 160, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorAdjustParm parm;
        c.set(parm);
        const unsigned out = adjusted({c.before}, 1, 1, parm)[0];
        for (int ch = 0; ch < 4; ++ch)
            EXPECT_NEAR(double(channel(out, ch)), double(channel(c.after, ch)), 1.0) << "channel " << ch;
    }
}

TEST(ColorAdjust, ReplacementMovesTheMatchedHuesAndMasksThem)
{
    // Source hues 100 .. 140 degrees (full weight from 110 to 130) go to 220 .. 260.
    ColorAdjustParm parm;
    parm.SetAdjustType(ColorAdjustParm::kColorReplace);
    const float src[4] = {100 / 360.f, 110 / 360.f, 130 / 360.f, 140 / 360.f};
    const float dst[4] = {220 / 360.f, 230 / 360.f, 250 / 360.f, 260 / 360.f};
    std::copy(src, src + 4, parm.m_replaceSrcHue);
    std::copy(dst, dst + 4, parm.m_replaceDstHue);
    const std::vector<unsigned> pixels = {word(0, 255, 0, 255), word(255, 0, 0, 255), word(0, 128, 0, 128)};
    const std::vector<unsigned> out = adjusted(pixels, 3, 1, parm);
    EXPECT_EQ(out[1], pixels[1]); // red is not matched
    // Green at 120 degrees lands at 240: blue.
    EXPECT_NEAR(double(channel(out[0], 0)), 0, 1);
    EXPECT_NEAR(double(channel(out[0], 1)), 0, 1);
    EXPECT_NEAR(double(channel(out[0], 2)), 255, 1);
    EXPECT_NEAR(double(channel(out[2], 2)), 128, 1);
    EXPECT_EQ(out[2] >> 24, 128u);

    parm.SetAdjustType(ColorAdjustParm::kColorReplaceMask);
    const std::vector<unsigned> mask = adjusted(pixels, 3, 1, parm);
    EXPECT_EQ(mask[0], word(255, 255, 255, 255)); // fully replaced
    EXPECT_EQ(mask[1], word(255, 125, 125, 255)); // outside
    EXPECT_EQ(mask[2], word(255, 255, 255, 255));

    // With replacement switched off nothing is inside.
    parm.m_replaceEnabled = false;
    EXPECT_EQ(adjusted(pixels, 3, 1, parm), std::vector<unsigned>(3, word(255, 125, 125, 255)));
}

TEST(ColorAdjust, AnalysisBelongsToTheImageItWasMadeFrom)
{
    ColorAdjustParm parm;
    parm.SetAdjustType(ColorAdjustParm::kSaturationValue);
    parm.m_satFactor[1] = 1.8f;
    parm.m_valueFactor[2] = 1.4f;
    const std::vector<unsigned> wide = variedPixels(300, 200);
    std::vector<unsigned> tall = variedPixels(200, 300);
    std::reverse(tall.begin(), tall.end());

    Analysis shared;
    const std::vector<unsigned> first = adjusted(wide, 300, 200, parm, shared);
    ImageAnalysisData* made = shared.get();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->width(), 300u);
    // The same image again: the analysis is reused.
    EXPECT_EQ(adjusted(wide, 300, 200, parm, shared), first);
    EXPECT_EQ(shared.get(), made);

    // As many pixels in another shape: an analysis of its own.
    Analysis fresh;
    EXPECT_EQ(adjusted(tall, 200, 300, parm, shared), adjusted(tall, 200, 300, parm, fresh));
    EXPECT_EQ(shared->width(), 200u);
    EXPECT_EQ(shared->height(), 300u);

    // The same size with other pixels: analysed anew.
    std::vector<unsigned> changed = tall;
    changed[12345] = word(9, 200, 9, 255);
    Analysis again;
    EXPECT_EQ(adjusted(changed, 200, 300, parm, shared), adjusted(changed, 200, 300, parm, again));
}

// An image of more than a million pixels is fingerprinted in pieces: its
// analysis describes it, and no longer once a pixel of any piece changes.
TEST(ColorAdjust, AnalysisOfALargeImageKnowsEachOfItsPixels)
{
    const unsigned w = 1200, h = 1000;
    std::vector<unsigned> pixels = variedPixels(w, h);
    qo::Reference<ImageAnalysisData> analysis(new ImageAnalysisData(pixels.data(), w, h));
    EXPECT_TRUE(analysis->describes(pixels.data(), w, h));
    for (size_t at : {size_t(0), size_t(1) << 20, size_t(w) * h - 1}) {
        std::vector<unsigned> changed = pixels;
        changed[at] ^= 0x00000100u;
        EXPECT_FALSE(analysis->describes(changed.data(), w, h)) << "pixel " << at;
    }
}

// The varied pixels with every third a grey of its alpha: greys are where a
// conversion would take a remembered hue.
std::vector<unsigned> withGreys(unsigned width, unsigned height)
{
    std::vector<unsigned> pixels = variedPixels(width, height);
    for (size_t k = 0; k < pixels.size(); k += 3) {
        const unsigned a = pixels[k] >> 24, v = channel(pixels[k], 0);
        if (a)
            pixels[k] = word(v, v, v, a);
    }
    return pixels;
}

// Sets the hues the two conversions remember: those of a colour of hue 0
// (red) or 120 (green).
void rememberHue(bool green)
{
    RGB colour{green ? 0.0f : 200.0f, green ? 200.0f : 0.0f, 0};
    HSV hsv;
    RGBtoHSV(&colour, &hsv);
    float h, s, l;
    ilColorAdjustImg::getHSLFromRGB(colour.red, colour.green, colour.blue, h, s, l);
}

// The hues the conversions remember now: those a grey takes.
float rememberedHSVHue()
{
    RGB grey{90, 90, 90};
    HSV hsv;
    RGBtoHSV(&grey, &hsv);
    return hsv.hue;
}

float rememberedHSLHue()
{
    float h, s, l;
    ilColorAdjustImg::getHSLFromRGB(90, 90, 90, h, s, l);
    return h;
}

// The analysis as one walk in order makes it: bands of 32 rows, each in blocks
// of 32 columns, each block row after row, through the conversion that
// remembers the last hue for the greys.
std::vector<float> analysedInOrder(const std::vector<unsigned>& pixels, unsigned width, unsigned height)
{
    std::vector<float> all(size_t(4) * width * height);
    for (unsigned by = 0; by < height; by += 32)
        for (unsigned bx = 0; bx < width; bx += 32)
            for (unsigned y = by; y < std::min(by + 32, height); ++y)
                for (unsigned x = bx; x < std::min(bx + 32, width); ++x) {
                    const unsigned p = pixels[size_t(y) * width + x], a = p >> 24;
                    RGB rgb;
                    if (a) {
                        rgb.red = std::min(255.0f, float(channel(p, 0)) * 255 / float(a));
                        rgb.green = std::min(255.0f, float(channel(p, 1)) * 255 / float(a));
                        rgb.blue = std::min(255.0f, float(channel(p, 2)) * 255 / float(a));
                    }
                    HSV hsv;
                    RGBtoHSV(&rgb, &hsv);
                    float* to = &all[4 * (size_t(y) * width + x)];
                    to[0] = std::min(std::max(hsv.hue, 0.0f), 360.0f);
                    to[1] = std::min(std::max(hsv.saturation, 0.0f), 1.0f);
                    to[2] = std::min(std::max(hsv.value, 0.0f), 255.0f);
                    to[3] = float(a);
                }
    return all;
}

// The analysis runs its bands on the worker pool; each grey must still take
// the hue of the last colour before it in the walk, across bands that hold no
// colour at all and from the hue remembered before the first, and the hue
// remembered afterwards must be the walk's.
TEST(ColorAdjust, AnalysisOnThePoolIsTheWalkInOrder)
{
    struct Case {
        const char* name;
        unsigned width, height;
        std::vector<unsigned> greyBands; // bands of 32 rows made all grey
    };
    const Case cases[] = {
        {"varied, partial blocks and band", 70, 100, {}},
        {"a grey first band", 70, 100, {0}},
        {"grey bands between colours", 45, 160, {1, 2}},
        {"all grey", 40, 70, {0, 1, 2}},
        {"one band", 33, 20, {}},
        // Results go out in boxes of whole pages (128 rows by 128 pixels,
        // four of them a task): several stripes and tasks, part pages at the
        // right and bottom, greys across a stripe's edge.
        {"several stripes and tasks, part pages", 530, 300, {}},
        {"grey bands across a stripe's edge", 530, 300, {3, 4, 5}},
        {"whole pages only", 256, 256, {1, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<unsigned> pixels = variedPixels(c.width, c.height);
        for (size_t k = 0; k < pixels.size(); k += 3) {
            const unsigned a = pixels[k] >> 24, v = channel(pixels[k], 0);
            pixels[k] = word(v, v, v, a);
        }
        for (unsigned band : c.greyBands)
            for (unsigned y = 32 * band; y < std::min(32 * band + 32, c.height); ++y)
                for (unsigned x = 0; x < c.width; ++x) {
                    unsigned& p = pixels[size_t(y) * c.width + x];
                    p = word(channel(p, 3) / 2, channel(p, 3) / 2, channel(p, 3) / 2, channel(p, 3));
                }
        for (bool green : {false, true}) {
            rememberHue(green);
            const std::vector<float> want = analysedInOrder(pixels, c.width, c.height);
            const float rememberedAfter = rememberedHSVHue();
            rememberHue(green);
            qo::Reference<ImageAnalysisData> made(new ImageAnalysisData(pixels.data(), c.width, c.height));
            EXPECT_EQ(rememberedHSVHue(), rememberedAfter) << "the remembered hue";
            std::vector<float> got(want.size());
            ASSERT_TRUE(made->readRows(0, c.height, got.data()));
            for (size_t k = 0; k < want.size(); ++k)
                ASSERT_EQ(got[k], want[k]) << "pixel " << k / 4 << " value " << k % 4 << (green ? ", green before" : "");
        }
    }
}

// Each pixel's result is its own, whichever thread adjusts its rows and
// whatever hue the conversions remember: a row adjusted within a tall image,
// whose bands of rows run on the worker pool, is the row adjusted alone on
// the calling thread; and the whole image comes out the same after either
// remembered hue.
TEST(ColorAdjust, RowsOnTheWorkerPoolGiveWhatEachRowGetsAlone)
{
    const unsigned w = 48, h = 300;
    const std::vector<unsigned> pixels = withGreys(w, h);
    for (int type = 0; type <= 6; ++type) {
        for (bool replace : {true, false}) {
            if (!replace && type != 3 && type != 4)
                continue;
            SCOPED_TRACE("type " + std::to_string(type) + (replace ? "" : ", replacement off"));
            ColorAdjustParm parm = activeRecord(type);
            parm.m_replaceEnabled = replace;
            rememberHue(false);
            Analysis analysis;
            const std::vector<unsigned> whole = adjusted(pixels, w, h, parm, analysis);
            rememberHue(true);
            EXPECT_EQ(adjusted(pixels, w, h, parm, analysis), whole) << "another remembered hue";
            // The analysis of a row alone gives its greys other hues, which
            // the replacement matches: only the others compare row by row.
            if (type >= 1 && type <= 4)
                continue;
            for (unsigned y = 0; y < h; y += 37) {
                const std::vector<unsigned> row(pixels.begin() + long(y * w), pixels.begin() + long((y + 1) * w));
                ASSERT_EQ(adjusted(row, w, 1, parm), std::vector<unsigned>(whole.begin() + long(y * w),
                                                                            whole.begin() + long((y + 1) * w)))
                    << "row " << y;
            }
        }
    }
}

// The adjusted pixels come back from their smart image in boxes on the worker
// pool as the painter's straight copy brought them: sizes of part and whole
// pages and boxes, over pages holding pixels and pages still of the fill.
TEST(ColorAdjust, TheWayBackIsThePaintersStraightCopy)
{
    struct Size { int w, h; };
    for (const Size size : {Size{1, 1}, Size{48, 300}, Size{512, 128}, Size{513, 129}, Size{1100, 390}}) {
        SCOPED_TRACE(std::to_string(size.w) + " x " + std::to_string(size.h));
        const unsigned w = unsigned(size.w), h = unsigned(size.h);
        static const uint8_t zero[4] = {0, 0, 0, 0};
        qo::Reference<ilSmartImage> from(new ilSmartImage(ilPixel(ilUChar, 4, zero)));
        from->SetBounds_(ilTile(0, 0, 0, size.w, size.h, 1), 0);
        // Written over all but the last column of pages and the last rows.
        const std::vector<unsigned> written = variedPixels(w, h);
        const int wide = std::max(1, size.w - 128), high = std::max(1, size.h - 3);
        ASSERT_EQ(from->setSubTile3D(0, 0, 0, wide, high, 1, written.data(), 0, 0, 0, size.w, size.h, 1, nullptr),
                  ilOKAY);

        // Both targets start from other pixels, which every byte replaces.
        std::vector<unsigned> before = withGreys(w, h);
        for (unsigned& p : before)
            p = ~p;
        const auto target = [&] {
            qo::Reference<ilColorAdjustImg> image(new ilColorAdjustImg(ilSize(size.w, size.h, 1, 4), ilUChar,
                                                                       ilInterleaved));
            std::memcpy(image->getData(), before.data(), before.size() * 4);
            return image;
        };
        qo::Reference<ilColorAdjustImg> painted = target(), pooled = target();
        qo::Reference<PaintOps> painter(new PaintOps(painted.get(), 1));
        painter->blend_func(kBlendOne, kBlendZero);
        painter->rect_copy(0, 0, size.w, size.h, from.get(), 0, 0, nullptr, 1, 1);
        pooled->CopyFromSmartImage(from.get());

        const unsigned* a = reinterpret_cast<const unsigned*>(painted->getData());
        const unsigned* b = reinterpret_cast<const unsigned*>(pooled->getData());
        ASSERT_EQ(std::vector<unsigned>(b, b + before.size()), std::vector<unsigned>(a, a + before.size()));
        EXPECT_EQ(b[0], written[0]);
        if (high < size.h) {
            EXPECT_EQ(b[before.size() - 1], 0u);
        }
    }
}

// The conversions that remember a hue are left as adjusting the pixels in
// row order leaves them: with the hue of the last pixel, of alpha above 0,
// whose straight colour has one; or as they were when no pixel has.
TEST(ColorAdjust, TheRememberedHueIsThatOfTheLastColourInRowOrder)
{
    // Two columns of blocks, as the analysis walks them: its last colour is
    // another than that of row order.
    const unsigned w = 200, h = 200;
    std::vector<unsigned> greys(size_t(w) * h, word(30, 30, 30, 60));
    std::vector<unsigned> early = greys;
    early[10 * w + 150] = word(0, 0, 50, 60); // blue: 240 degrees
    early[20 * w + 5] = word(0, 40, 40, 60);  // cyan: 180 degrees, the last
    early[190 * w + 3] = word(0, 0, 50, 0);   // transparent: not converted
    struct Case {
        const char* name;
        int type;
        bool replace;
        bool hsv; // which conversion the type remembers with
    };
    const Case cases[] = {
        {"brightness and contrast", 0, true, true},
        {"replacement off", 3, false, false},
        {"replacement mask off", 4, false, false},
        {"hue shift", 5, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ColorAdjustParm parm = activeRecord(c.type);
        parm.m_replaceEnabled = c.replace;
        const auto remembered = [&] { return c.hsv ? rememberedHSVHue() : rememberedHSLHue(); };
        rememberHue(true);
        adjusted(early, w, h, parm);
        EXPECT_FLOAT_EQ(remembered(), 180.0f);
        rememberHue(true);
        adjusted(greys, w, h, parm);
        EXPECT_FLOAT_EQ(remembered(), 120.0f) << "only greys";
    }
}

TEST(ColorAdjustParm, AccumulatorsMixAndAdd)
{
    ColorAdjustParm parm;
    EXPECT_EQ(parm.m_adjustType, ColorAdjustParm::kNone);
    EXPECT_EQ(parm.m_colorizeAmount, 0);
    parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kRed, 0.3f);
    parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::kMagenta, 0.2f);
    EXPECT_EQ(parm.m_adjustType, ColorAdjustParm::kColorBalance);
    for (int k = 0; k < 3; ++k) {
        EXPECT_FLOAT_EQ(parm.m_balance[k][ColorAdjustParm::kRed], 0.24f);
        EXPECT_FLOAT_EQ(parm.m_balance[k][ColorAdjustParm::kMagenta], 0.2f);
    }
    parm.AccumulateBrightnessAndContrastParm(ColorAdjustParm::kMidtones, 0.5f, -0.25f);
    EXPECT_EQ(parm.m_brightness[0], 1);
    EXPECT_EQ(parm.m_brightness[1], 1.5f);
    EXPECT_EQ(parm.m_contrast[1], 0.75f);
    // Out-of-range selections and colours change no weight.
    parm.AccumulateColorBalanceParm(ColorAdjustParm::SelectionType(9), ColorAdjustParm::kRed, 1);
    parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges, ColorAdjustParm::ColorIndex(6), 1);
    EXPECT_FLOAT_EQ(parm.m_balance[0][ColorAdjustParm::kRed], 0.24f);

    RGB rgb{1, 2, 3};
    ColorAdjustParm::GetRGB(ColorAdjustParm::kCyan, &rgb);
    EXPECT_EQ(rgb.red, 0);
    EXPECT_EQ(rgb.blue, 255);
    ColorAdjustParm::GetRGB(ColorAdjustParm::ColorIndex(6), &rgb);
    EXPECT_EQ(rgb.blue, 255);
}

} // namespace
