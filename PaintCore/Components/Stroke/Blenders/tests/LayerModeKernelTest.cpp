/*
 * Runs the layer blend kernels over rows of premultiplied pixels and checks them three ways:
 * against rules that hold whatever the colours are, against each other, and against values worked
 * out by hand. A test picks a kernel set by mode from a form's table, sets opacity and input step
 * through a KernelHost, and has run() blend the input into the output row in place. An empty mask
 * vector stands for an unmasked run. The per-pixel kernel is the reference for the block kernel,
 * and the portable form for the vector one. Random rows come from generators local to each test,
 * so tests can run alone or in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "LayerModeBlenders.h"
#include "LayerModeKernels.h"
#include "LayerModeTestSupport.h"

namespace {

using namespace LayerModeTestSupport;

// Keep this a multiple of four, since the block kernels take four pixels at a time, and at least
// 2304, because BlockKernelsEqualPerPixelKernels clears mask bytes up to that index.
constexpr int kCount = 4096;

// Opacities the randomised checks run at: full, half, and one drawn at
// random (the same every run).
std::vector<int> opacities()
{
    // The generator is built afresh on every call, so all callers get the same third opacity, and
    // a call does not advance the sequence a test draws its pixels from.
    std::mt19937 rng(77);
    return {65535, 32767, int(rng() % 65536)};
}

// A zero pixel has neither colour nor alpha, so it must be neutral in every mode. Unmasked runs
// are given the lower opacities as well here, which the other tests over several opacities skip.
TEST(LayerModeKernels, ZeroInputNeverChangesTheOutput)
{
    std::mt19937 rng(1);
    for (const Form& form : forms()) {
        for (int mode = 0; mode < npc::kLayerModeCount; ++mode) {
            for (int op16 : {65535, 32767, 0}) {
                for (bool masked : {false, true}) {
                    for (Kind kind : {kPixels, kChunk}) {
                        std::vector<uint32_t> in(kCount, 0), out = randomRow(rng, kCount);
                        std::vector<uint8_t> mask = masked ? randomMask(rng, kCount) : std::vector<uint8_t>();
                        // run() overwrites its output row, so the comparison needs a copy taken
                        // first.
                        const std::vector<uint32_t> before = out;
                        KernelHost host(op16);
                        run(form.table.modes[mode], kind, host, out, in, mask);
                        EXPECT_EQ(out, before) << form.name << " " << modeName(mode) << (masked ? " masked" : "")
                                               << (kind == kChunk ? " block" : "") << " opacity16 " << op16;
                    }
                }
            }
        }
    }
}

// With nothing underneath, each formula has to reduce to the input, byte for byte. That holds only
// unmasked at full opacity: a mask brings in a scaling step of its own, and in
// WorkedExamplesOfTheFormulas a full mask turns Saturation's colour bytes from 0 into 1.
TEST(LayerModeKernels, AZeroOutputTakesTheInputUnmasked)
{
    std::mt19937 rng(2);
    for (const Form& form : forms()) {
        for (int mode = 0; mode < npc::kLayerModeCount; ++mode) {
            for (Kind kind : {kPixels, kChunk}) {
                std::vector<uint32_t> in = randomRow(rng, kCount), out(kCount, 0);
                std::vector<uint8_t> none;
                KernelHost host(65535);
                run(form.table.modes[mode], kind, host, out, in, none);
                // The tinting modes leave transparent output alone instead.
                EXPECT_EQ(out, tintsOnly(mode) ? std::vector<uint32_t>(kCount, 0) : in)
                    << form.name << " " << modeName(mode) << (kind == kChunk ? " block" : "");
            }
        }
    }
}

// Over an opaque output the result is opaque in every mode, masked or not,
// in both forms; and no colour byte ever exceeds its alpha.
TEST(LayerModeKernels, OpaqueStaysOpaqueAndColourNeverExceedsAlpha)
{
    std::mt19937 rng(3);
    for (const Form& form : forms()) {
        for (int mode = 0; mode < npc::kLayerModeCount; ++mode) {
            for (int op16 : opacities()) {
                for (bool masked : {false, true}) {
                    if (!masked && op16 != 65535)
                        continue; // unmasked kernels never see an opacity
                    for (Kind kind : {kPixels, kChunk}) {
                        std::vector<uint32_t> in = randomRow(rng, kCount), out = randomRow(rng, kCount);
                        // Every second pixel becomes opaque and the others keep their drawn alpha,
                        // so one row serves both checks: opaque pixels for lost alpha, and all
                        // pixels for colours above alpha.
                        for (size_t i = 0; i < out.size(); i += 2)
                            out[i] |= 0xFF000000u; // opaque keeps its colour premultiplied
                        std::vector<uint8_t> mask = masked ? randomMask(rng, kCount) : std::vector<uint8_t>();
                        const std::vector<uint32_t> before = out;
                        KernelHost host(op16);
                        run(form.table.modes[mode], kind, host, out, in, mask);
                        // Failures are counted over the whole row and reported once with an
                        // example, as an expectation per byte could flood the log. transparent
                        // counts pixels but overAlpha counts bytes, so a single pixel can add up
                        // to four to the sum.
                        int transparent = 0, overAlpha = 0;
                        uint32_t example = 0, exampleIn = 0, exampleOut = 0;
                        for (size_t i = 0; i < out.size(); ++i) {
                            const int a = channel(out[i], 3);
                            bool bad = false;
                            if (channel(before[i], 3) == 255 && a != 255) {
                                ++transparent;
                                bad = true;
                            }
                            // Colours are held to the alpha of the result, not to the alpha from
                            // before the run. A result of (10, 20, 30, 25) would count once, for
                            // the 30.
                            for (int c = 0; c < 3; ++c)
                                if (channel(out[i], c) > a) {
                                    ++overAlpha;
                                    bad = true;
                                }
                            if (bad && !example) {
                                example = out[i];
                                exampleIn = in[i];
                                exampleOut = before[i];
                            }
                        }
                        EXPECT_EQ(transparent + overAlpha, 0)
                            << form.name << " " << modeName(mode) << (masked ? " masked" : "")
                            << (kind == kChunk ? " block" : "") << " opacity16 " << op16 << ": " << transparent
                            << " opaque pixels lost alpha, " << overAlpha << " colours above alpha; e.g. "
                            << std::hex << exampleIn << " over " << exampleOut << " gave " << example;
                    }
                }
            }
        }
    }
}

// The block kernels give every pixel what the per-pixel kernel gives it.
TEST(LayerModeKernels, BlockKernelsEqualPerPixelKernels)
{
    std::mt19937 rng(4);
    for (const Form& form : forms()) {
        for (int mode = 0; mode < npc::kLayerModeCount; ++mode) {
            for (bool masked : {false, true}) {
                // A step of 0 keeps the kernel on the first input pixel for the whole row, which
                // is how a constant colour is blended. The first eight pixels are then made equal,
                // so a load of several pixels from the start still sees one colour.
                for (int inputStep : {1, 0}) {
                    std::vector<uint32_t> in = randomRow(rng, kCount), out = randomRow(rng, kCount);
                    if (!inputStep)
                        std::fill(in.begin(), in.begin() + 8, in[0]);
                    // Runs of zeros, so that whole blocks are skipped or copied too.
                    for (size_t i = 0; i < 256; ++i) {
                        // The zero runs lie apart: input 512 to 767, output 1024 to 1279 and, when
                        // masked, mask 2048 to 2303. Each therefore meets random data in the other
                        // rows, and each spans 64 whole blocks.
                        in[i + 512] = 0;
                        out[i + 1024] = 0;
                    }
                    std::vector<uint8_t> mask = masked ? randomMask(rng, kCount) : std::vector<uint8_t>();
                    if (masked)
                        std::fill(mask.begin() + 2048, mask.begin() + 2304, 0);
                    // Masked runs use an opacity below full so that mask and opacity both take
                    // part in the scaling; unmasked runs stay at full.
                    KernelHost host(masked ? 40000 : 65535, inputStep);
                    // Both kernels must start from the same output, because each one blends into
                    // the row it is given.
                    std::vector<uint32_t> pixels = out, chunk = out;
                    run(form.table.modes[mode], kPixels, host, pixels, in, mask);
                    run(form.table.modes[mode], kChunk, host, chunk, in, mask);
                    EXPECT_EQ(chunk, pixels) << form.name << " " << modeName(mode) << (masked ? " masked" : "")
                                             << (inputStep ? "" : " constant input");
                }
            }
        }
    }
}

// Normal's and Add's blocks take shortcuts by whole blocks of four (a
// transparent input, an opaque one, a full mask, a transparent output), so
// their rows come in runs of one kind; every block must still give what the
// per-pixel kernel gives.
TEST(LayerModeKernels, NormalAndAddBlocksEqualPerPixelKernelsOverRunsOfOneKind)
{
    // kOneMixedInFour: one pixel of every four mixed, the others opaque (an
    // input), transparent (an output) or full (a mask); kOneBlockMixedInFour
    // the same by blocks of four in groups of sixteen; kTransparentAndOpaque
    // blocks of four of each in turn (of a zero and a full mask for a mask).
    enum Run {
        kMixed,
        kTransparent,
        kOpaque,
        // Alpha from 1 to 8: close to transparent but never zero, so a shortcut for transparent
        // input must not take these pixels.
        kFaint,
        // This value and the next are meant for masks. The pixel lambda has no branch for them and
        // would draw a mixed pixel.
        kZeroMask,
        kFullMask,
        kOneMixedInFour,
        kOneBlockMixedInFour,
        kTransparentAndOpaque
    };
    struct Case
    {
        const char* name;
        Run input, output, mask;
    };
    const Case cases[] = {
        {"mixed over mixed", kMixed, kMixed, kMixed},
        {"transparent input", kTransparent, kMixed, kMixed},
        {"opaque input, full mask", kOpaque, kMixed, kFullMask},
        {"opaque input over opaque", kOpaque, kOpaque, kMixed},
        {"mixed over transparent", kMixed, kTransparent, kFullMask},
        {"faint over opaque", kFaint, kOpaque, kMixed},
        {"mixed under a zero mask", kMixed, kMixed, kZeroMask},
        {"opaque over transparent, full mask", kOpaque, kTransparent, kFullMask},
        {"opaque but one, full mask", kOneMixedInFour, kMixed, kFullMask},
        {"opaque input, full mask but one", kOpaque, kMixed, kOneMixedInFour},
        {"over transparent but one", kMixed, kOneMixedInFour, kFullMask},
        {"opaque but one block in four", kOneBlockMixedInFour, kMixed, kFullMask},
        {"transparent and opaque blocks", kTransparentAndOpaque, kMixed, kFullMask},
        {"opaque input, full mask but one block in four", kOpaque, kMixed, kOneBlockMixedInFour},
        {"opaque input, zero and full mask blocks", kOpaque, kMixed, kTransparentAndOpaque},
    };
    // Makes one pixel of the given kind at index i of its run. otherwise is what the unmixed
    // pixels become in the two patterns with one mixed in four: opaque for an input, transparent
    // for an output.
    const auto pixel = [](std::mt19937& rng, Run kind, size_t i, Run otherwise) {
        // The odd one out moves along so that every position gets its turn. For single pixels it
        // falls on 0, 5, 10 and 15, one lane further in each block. For blocks it falls on pixels
        // 0 to 3, 20 to 23, 40 to 43 and 60 to 63, one block further in each group of sixteen.
        if (kind == kOneMixedInFour)
            kind = i % 4 == (i / 4) % 4 ? kMixed : otherwise;
        else if (kind == kOneBlockMixedInFour)
            kind = (i / 4) % 4 == (i / 16) % 4 ? kMixed : otherwise;
        else if (kind == kTransparentAndOpaque)
            kind = (i / 4) % 2 ? kOpaque : kTransparent;
        const uint32_t a = kind == kTransparent ? 0
                           : kind == kOpaque    ? 255
                           : kind == kFaint     ? 1 + rng() % 8
                                                : rng() % 256;
        // Drawing from 0 to a keeps the pixel premultiplied, which the equality of block and
        // per-pixel results may rest on.
        const auto colour = [&] { return a ? uint32_t(rng() % (a + 1)) : 0u; };
        return pack(colour(), colour(), colour(), a);
    };
    // The mask counterpart of pixel, with the same moving patterns. It needs no otherwise
    // argument, because the bytes around the mixed ones are full in both patterns.
    const auto maskByte = [](std::mt19937& rng, Run kind, size_t i) {
        if (kind == kOneMixedInFour)
            kind = i % 4 == (i / 4) % 4 ? kMixed : kFullMask;
        else if (kind == kOneBlockMixedInFour)
            kind = (i / 4) % 4 == (i / 16) % 4 ? kMixed : kFullMask;
        else if (kind == kTransparentAndOpaque)
            kind = (i / 4) % 2 ? kFullMask : kZeroMask;
        return uint8_t(kind == kZeroMask ? 0 : kind == kFullMask ? 255 : rng() % 256);
    };
    // Sixty-four pixels are four groups of sixteen, just enough for kOneBlockMixedInFour to put
    // its mixed block in each of the four places once.
    constexpr size_t kRun = 64;
    std::mt19937 rng(8);
    for (int mode : {npc::eBlendNormal, npc::eBlendAdd}) {
        for (const Form& form : forms()) {
            const npc::BlendKernelSet& k = form.table.modes[mode];
            for (int op16 : opacities()) {
                for (bool masked : {false, true}) {
                    if (!masked && op16 != 65535)
                        continue;
                    for (int inputStep : {1, 0}) {
                        // The cases one after another, each in runs of kRun
                        // pixels between runs of random pixels.
                        std::vector<uint32_t> in, out;
                        std::vector<uint8_t> mask;
                        for (const Case& c : cases) {
                            // A case fills 128 pixels, 64 of its own kind and then 64 random ones,
                            // so the kernels also have to enter and leave each run. Since 128 is a
                            // multiple of sixteen, the patterns built from i stay aligned with the
                            // blocks of the joined row.
                            for (size_t i = 0; i < 2 * kRun; ++i) {
                                const bool ofCase = i < kRun;
                                in.push_back(pixel(rng, ofCase ? c.input : kMixed, i, kOpaque));
                                out.push_back(pixel(rng, ofCase ? c.output : kMixed, i, kTransparent));
                                mask.push_back(maskByte(rng, ofCase ? c.mask : kMixed, i));
                            }
                        }
                        if (!inputStep)
                            in.assign(in.size(), in[0]);
                        // The mask is drawn even for unmasked runs and dropped only here; run()
                        // takes the empty vector as no mask.
                        if (!masked)
                            mask.clear();
                        KernelHost host(op16, inputStep);
                        std::vector<uint32_t> pixels = out, block = out;
                        run(k, kPixels, host, pixels, in, mask);
                        run(k, kChunk, host, block, in, mask);
                        for (size_t i = 0; i < out.size(); ++i) {
                            // Recovers the case from the position, which works because all cases
                            // are equally long: pixel 300 gives 300 / 128 = 2, the opaque input
                            // under a full mask.
                            const Case& c = cases[i / (2 * kRun)];
                            // An assertion rather than an expectation: the first differing pixel
                            // ends the test, where otherwise one broken shortcut would report
                            // pixel after pixel.
                            ASSERT_EQ(block[i], pixels[i])
                                << form.name << " " << modeName(mode) << (masked ? " masked" : "") << " opacity16 "
                                << op16 << (inputStep ? "" : " constant input") << ", " << c.name << ", pixel " << i
                                << std::hex << ": " << in[inputStep ? i : 0] << " over " << out[i];
                        }
                    }
                }
            }
        }
    }
}

// Normal's blocks run by lines of sixteen pixels and finish a row in blocks
// of four: rows of every length up to a few lines, whose blocks are each
// transparent, opaque or mixed (under zero, full or mixed masks), give what
// the per-pixel kernel gives.
TEST(LayerModeKernels, NormalBlocksEqualPerPixelKernelsAtEveryRowLength)
{
    std::mt19937 rng(12);
    for (const Form& form : forms()) {
        const npc::BlendKernelSet& k = form.table.modes[npc::eBlendNormal];
        for (bool masked : {false, true}) {
            // Lengths up to four lines of sixteen, with every possible remainder of whole blocks.
            // A row of 28, for instance, is one line and three blocks of four. Lengths that are
            // not multiples of four are not tried.
            for (size_t count = 4; count <= 64; count += 4) {
                std::vector<uint32_t> in = randomRow(rng, count), out = randomRow(rng, count);
                std::vector<uint8_t> mask = masked ? randomMask(rng, count) : std::vector<uint8_t>();
                for (size_t block = 0; block < count; block += 4) {
                    // Of the three kinds, 0 makes the block transparent, 1 makes it opaque white
                    // and 2 leaves the random pixels. The mask kind is drawn separately, so any
                    // input kind can meet any mask kind within a line.
                    const uint32_t kind = rng() % 3, maskKind = rng() % 3;
                    for (size_t i = block; i < block + 4; ++i) {
                        if (kind < 2)
                            in[i] = kind ? 0xFFFFFFFFu : 0u;
                        if (masked && maskKind < 2)
                            mask[i] = maskKind ? 255 : 0;
                    }
                }
                KernelHost host(65535);
                std::vector<uint32_t> pixels = out, block = out;
                run(k, kPixels, host, pixels, in, mask);
                run(k, kChunk, host, block, in, mask);
                EXPECT_EQ(block, pixels) << form.name << (masked ? " masked" : "") << ", " << count << " pixels";
            }
        }
    }
}

// Add's unmasked blocks work on bytes and drop the per-pixel kernel's limits
// and selections, on the grounds that for premultiplied pixels they change
// nothing; this sweeps the ground: every colour pair under alphas near the
// ends and the middle, and the colours' edges under every pair of alphas.
TEST(LayerModeKernels, AddBlocksEqualItsPerPixelKernelOverEveryColourPair)
{
    std::vector<uint32_t> in, out;
    // For s = 3 and sa = 127 the input is (3, 124, 3, 127). Green thus pairs sa - s with d, and
    // blue pairs s with da - d. The callers must keep s and d within their alphas, or the
    // complements go negative.
    const auto addPair = [&](int s, int d, int sa, int da) {
        // The pair in red; green and blue take the colours' complements to
        // their alphas, so that a pixel's lanes differ.
        in.push_back(pack(s, sa - s, s, sa));
        out.push_back(pack(d, d, da - d, da));
    };
    const int nearEnds[] = {0, 1, 2, 3, 127, 128, 129, 253, 254, 255};
    // The ten alphas allow 1162 colours in all, so these loops add 1162 x 1162 = 1350244 pairs.
    // The loops after them add 25 pairs for each of the 65536 pairs of alphas.
    for (int sa : nearEnds)
        for (int da : nearEnds)
            for (int s = 0; s <= sa; ++s)
                for (int d = 0; d <= da; ++d)
                    addPair(s, d, sa, da);
    for (int sa = 0; sa < 256; ++sa) {
        for (int da = 0; da < 256; ++da) {
            // At small alphas the list leaves the valid range: for a = 0 it is 0, 1, 0, -1, 0. The
            // clamps in the call bring such values back between 0 and the alpha, at the price of a
            // few repeated pairs.
            const auto edges = [](int a) { return std::vector<int>{0, 1, a / 2, a - 1, a}; };
            for (int s : edges(sa))
                for (int d : edges(da))
                    addPair(std::clamp(s, 0, sa), std::clamp(d, 0, da), sa, da);
        }
    }
    // The block kernel needs whole blocks of four, so the row is filled up with zero pixels, which
    // are valid premultiplied pixels too.
    while (in.size() % 4) {
        in.push_back(0);
        out.push_back(0);
    }
    const npc::BlendKernelSet& k = npc::layerModeSSE2Kernels().modes[npc::eBlendAdd];
    KernelHost host(65535);
    std::vector<uint8_t> none;
    std::vector<uint32_t> pixels = out, block = out;
    run(k, kPixels, host, pixels, in, none);
    run(k, kChunk, host, block, in, none);
    // differ counts all mismatches, and the test on its old value stores the index of the first
    // one only. With no mismatch first stays 0.
    size_t differ = 0, first = 0;
    for (size_t i = 0; i < out.size(); ++i)
        if (block[i] != pixels[i] && !differ++)
            first = i;
    EXPECT_EQ(differ, 0u) << std::hex << "e.g. " << in[first] << " over " << out[first] << ": block "
                          << block[first] << ", pixel " << pixels[first];
}

TEST(LayerModeKernels, AFourPixelBlockChangesOnlyPixelsUnderTheMask)
{
    std::mt19937 rng(5);
    for (const Form& form : forms()) {
        for (int mode = 0; mode < npc::kLayerModeCount; ++mode) {
            std::vector<uint32_t> in(4), out(4);
            // Colours and alphas are partial and differ between input and output, so that a full
            // mask visibly changes the pixel in every mode; the EXPECT_NE below depends on that. k
            // varies one channel of each pixel, so swapped lanes would show.
            for (int k = 0; k < 4; ++k) {
                in[k] = pack(40 + k, 30, 20, 200);
                out[k] = pack(90, 60 + k, 30, 160);
            }
            // Zero and full bytes share the block, so it can be neither skipped nor blended as a
            // whole. Pixel 2 has no check of its own and is covered by the comparison with the
            // per-pixel result.
            std::vector<uint8_t> mask = {0, 255, 255, 0};
            KernelHost host(65535);
            std::vector<uint32_t> block = out, single = out;
            run(form.table.modes[mode], kChunk, host, block, in, mask);
            run(form.table.modes[mode], kPixels, host, single, in, mask);
            EXPECT_EQ(block[0], out[0]) << form.name << " " << modeName(mode);
            EXPECT_EQ(block[3], out[3]) << form.name << " " << modeName(mode);
            EXPECT_NE(block[1], out[1]) << form.name << " " << modeName(mode);
            EXPECT_EQ(block, single) << form.name << " " << modeName(mode);
        }
    }
}

TEST(LayerModeKernels, WorkedExamplesOfTheFormulas)
{
    struct Case
    {
        const char* name;
        const Form form;
        int mode;
        uint32_t in, out;
        int mask; // -1: unmasked
        int op16;
        uint32_t expected;
    };
    const npc::LayerModeKernels& portable = npc::layerModePortableKernels();
    const npc::LayerModeKernels& sse2 = npc::layerModeSSE2Kernels();
    // Glow's alpha follows from 64 + 128 - 64 x 128 / 256 = 160.
    const uint32_t glowIn = pack(48, 32, 16, 64), glowOut = pack(16, 32, 64, 128), glow = pack(43, 52, 76, 160);
    // Where the forms round differently, the expected value belongs to one of them. For Add with
    // alphas of 100, 100 + 100 - 100 x 100 / 256 is 160.94, which the portable form gives as 160
    // and the vector form as 161. In the Difference row sa is 128 of 256, so 16, 32 and 64 are
    // halved to 8, 16 and 32 while alpha stays 128.
    const Case cases[] = {
        {"Glow, unmasked", {"portable", portable}, npc::eBlendGlow, glowIn, glowOut, -1, 65535, glow},
        {"Glow, full mask", {"portable", portable}, npc::eBlendGlow, glowIn, glowOut, 255, 65535, glow},
        {"Add, alphas 100: portable alpha", {"portable", portable}, npc::eBlendAdd, pack(0, 0, 0, 100),
         pack(0, 0, 0, 100), -1, 65535, pack(0, 0, 0, 160)},
        {"Add, alphas 100: vector alpha", {"SSE2", sse2}, npc::eBlendAdd, pack(0, 0, 0, 100), pack(0, 0, 0, 100),
         -1, 65535, pack(0, 0, 0, 161)},
        {"Normal, full mask gives the input as is", {"portable", portable}, npc::eBlendNormal, pack(10, 20, 30, 40),
         0, 255, 65535, pack(10, 20, 30, 40)},
        {"Normal, full mask, vector", {"SSE2", sse2}, npc::eBlendNormal, pack(10, 20, 30, 40), 0, 255, 65535,
         pack(10, 20, 30, 40)},
        {"Saturation, masked over nothing adds one to every byte", {"portable", portable}, npc::eBlendSaturation,
         pack(0, 0, 0, 0x40), 0, 255, 65535, pack(1, 1, 1, 0x40)},
        {"ColorBurn, masked at half over opaque black stays opaque", {"portable", portable},
         npc::eBlendColorBurn, pack(0, 0, 0, 1), pack(0, 0, 0, 255), 255, 32767, pack(0, 0, 0, 255)},
        {"ColorBurn, masked at half over opaque black, vector", {"SSE2", sse2}, npc::eBlendColorBurn,
         pack(0, 0, 0, 1), pack(0, 0, 0, 255), 255, 32767, pack(0, 0, 0, 255)},
        {"Difference of equal pixels: the output's colour scaled by 1 - sa", {"portable", portable},
         npc::eBlendDifference, pack(16, 32, 64, 128), pack(16, 32, 64, 128), -1, 65535, pack(8, 16, 32, 128)},
    };
    for (const Case& c : cases) {
        // The row holds four copies of the one pixel, and only the first result is compared.
        std::vector<uint32_t> in(4, c.in), out(4, c.out);
        std::vector<uint8_t> mask = c.mask < 0 ? std::vector<uint8_t>() : std::vector<uint8_t>(4, uint8_t(c.mask));
        KernelHost host(c.op16);
        run(c.form.table.modes[c.mode], kPixels, host, out, in, mask);
        EXPECT_EQ(out[0], c.expected) << c.name << std::hex << ": got " << out[0];
    }
}

// Over a grey output the luminance term is the same for all three channels, so the expected colour
// can be written as one formula and compared exactly.
TEST(LayerModeKernels, VectorLuminosityOverGreyTakesTheInputsLuminance)
{
    const uint32_t s = pack(200, 100, 50, 255), d = pack(80, 80, 80, 160);
    std::vector<uint32_t> in{s}, out{d};
    std::vector<uint8_t> none;
    KernelHost host(65535);
    run(npc::layerModeSSE2Kernels().modes[npc::eBlendLuminosity], kPixels, host, out, in, none);
    const float da = 160.0f, sa = 255.0f;
    // Y carries the output's alpha as a factor and so is on the scale of the products below: 912 +
    // 9392 + 9568 = 19872. It must be added before the shift by 8, not after.
    const float Y = (50.0f * da) * 0.114f + ((100.0f * da) * 0.587f + (200.0f * da) * 0.299f);
    for (int c = 0; c < 3; ++c) {
        const int sc = channel(s, c), dc = channel(d, c);
        // For the channel with 200 over 80 this is 280 x 256 - 200 x 160 - 80 x 255 + 19872 =
        // 39152, and the shift drops the fraction to give 152.
        const int expected = ((sc + dc) * 256 - sc * int(da) - dc * int(sa) + int(std::nearbyint(Y))) >> 8;
        EXPECT_EQ(channel(out[0], c), expected) << "channel " << c;
    }
    EXPECT_EQ(channel(out[0], 3), 255);
}

TEST(LayerModeKernels, MaskedGlowPairSkipsItsUnmaskedPixel)
{
    std::vector<uint32_t> in{pack(48, 32, 16, 64), pack(48, 32, 16, 64)};
    std::vector<uint32_t> out{pack(16, 32, 64, 128), pack(16, 32, 64, 128)};
    // Blocks are four pixels long, so the pair is filled up with zero pixels, and their mask bytes
    // are zero as well. Only the first pair has anything to blend.
    in.resize(4);
    out.resize(4);
    std::vector<uint8_t> mask{0, 255, 0, 0};
    KernelHost host(65535);
    std::vector<uint32_t> single = out;
    run(npc::layerModeSSE2Kernels().modes[npc::eBlendGlow], kChunk, host, out, in, mask);
    run(npc::layerModeSSE2Kernels().modes[npc::eBlendGlow], kPixels, host, single, in, mask);
    EXPECT_EQ(out[0], pack(16, 32, 64, 128));
    EXPECT_NE(out[1], pack(16, 32, 64, 128));
    EXPECT_EQ(out, single);
}

// The 16-bit Normal kernels: main words and low-order words.
TEST(LayerModeKernels, SixteenBitNormal)
{
    struct Case
    {
        const char* name;
        // Set for a case whose expected words hold for the portable form alone; the loop below
        // then passes over the other forms.
        bool portableOnly;
        // Each channel is split over two pixels, its high byte in out and its low byte in outLow.
        // A 50 with a low 7 means 50 x 256 + 7 = 12807.
        uint32_t in, out, outLow;
        int mask;
        uint32_t main, low; // expected
    };
    // In the first case 128 x 65279 / 256 is 32639 without its fraction, or 127 x 256 + 127, hence
    // 127 in both words. In the half over opaque case, 12807 goes down to 25 x 256 + 29 = 6429.
    const Case cases[] = {
        // An output of 16-bit alpha 0 takes the scaled input (F = s x 65279 / 256)
        // whatever its colour.
        {"transparent output with colour takes the scaled input", true, pack(128, 64, 0, 255), pack(9, 9, 9, 0),
         pack(9, 9, 9, 0), 255, pack(127, 63, 0, 254), pack(127, 191, 0, 0)},
        // Transparent stays exactly transparent under a zero input.
        {"zero over zero stays zero", false, 0, 0, 0, 200, 0, 0},
        // Opaque stays opaque in 16 bits, and a channel the input does not
        // reach keeps its value.
        {"faint over opaque", false, pack(0, 0, 0, 1), pack(50, 60, 70, 255), pack(0, 0, 0, 255), 3,
         pack(50, 60, 70, 255), pack(0, 0, 0, 255)},
        {"half over opaque", false, pack(0, 0, 0, 128), pack(50, 60, 70, 255), pack(7, 0, 0, 255), 255,
         pack(25, 30, 35, 255), pack(29, 31, 36, 255)},
        {"a zero mask leaves the pixel", false, pack(10, 10, 10, 10), pack(1, 2, 3, 4), pack(5, 6, 7, 8), 0,
         pack(1, 2, 3, 4), pack(5, 6, 7, 8)},
    };
    for (const Case& c : cases) {
        for (const Form& form : forms()) {
            if (c.portableOnly && std::string(form.name) != "portable")
                continue;
            for (Kind kind : {kPixels, kChunk}) {
                const npc::BlendKernelSet& k = form.table.modes[npc::eBlendNormal];
                std::vector<uint32_t> in(4, c.in), out(4, c.out), low(4, c.outLow);
                std::vector<uint8_t> mask(4, uint8_t(c.mask));
                // The 16-bit kernels update a second row, the low words, so they are called
                // through the set's pointers instead of run(). Both rows change in place and both
                // are checked.
                KernelHost host(65535);
                (kind == kChunk ? k.blend_chunk_16_m : k.blend_16_m)(&host, out.data(), low.data(), in.data(),
                                                                     nullptr, mask.data(), 4);
                const std::string name = std::string(c.name) + ", " + form.name + (kind == kChunk ? " block" : "");
                EXPECT_EQ(out[0], c.main) << name << std::hex << ": " << out[0];
                EXPECT_EQ(low[0], c.low) << name << std::hex << ": " << low[0];
            }
        }
    }
}

// How far the vector kernels may lie from the portable ones, per mode, over
// random premultiplied pairs.  Unmasked, the differences are those of the
// reciprocal estimate, of rounding to nearest and of the halved or quartered
// operands, and colours the portable form clamps to its lower alpha (Add,
// Screen and the other modes whose vector alpha is one above).  Masked, the
// vector forms scale the input otherwise (Color, Hue, Saturation and
// Luminosity by scale A, ColorDodge and Glow at 8 bits), which near-grey
// hues and steep dodges magnify; even there, few bytes differ by more than 2.
TEST(LayerModeKernels, VectorKernelsStayNearThePortableOnes)
{
    // Largest difference allowed in any one byte, with separate limits for colour and alpha and
    // for unmasked and masked runs. A limit of 0 demands equal bytes.
    struct Tolerance
    {
        int mode;
        int colour, alpha;             // unmasked
        int maskedColour, maskedAlpha; // masked
    };
    // The test loops over these rows and not over the mode count, so a mode is compared only if it
    // has a row here.
    const Tolerance table[] = {
        {npc::eBlendNormal, 0, 0, 0, 0},      {npc::eBlendMultiply, 0, 0, 1, 0},
        {npc::eBlendAdd, 1, 1, 1, 1},         {npc::eBlendScreen, 1, 1, 1, 1},
        {npc::eBlendOverlay, 1, 1, 1, 1},     {npc::eBlendLighten, 0, 0, 1, 1},
        {npc::eBlendDarken, 0, 0, 1, 1},      {npc::eBlendExclusion, 0, 0, 0, 0},
        {npc::eBlendColor, 1, 1, 4, 3},       {npc::eBlendHue, 1, 1, 40, 3},
        {npc::eBlendSaturation, 1, 1, 4, 3},  {npc::eBlendLuminosity, 1, 1, 10, 3},
        {npc::eBlendDifference, 0, 0, 0, 0},  {npc::eBlendColorBurn, 1, 1, 2, 1},
        {npc::eBlendLinearBurn, 1, 1, 1, 1},  {npc::eBlendHardLight, 1, 0, 1, 1},
        {npc::eBlendSoftLight, 1, 0, 1, 1},   {npc::eBlendVividLight, 0, 0, 0, 0},
        {npc::eBlendLinearLight, 0, 0, 0, 0}, {npc::eBlendPinLight, 0, 0, 0, 0},
        {npc::eBlendHardMix, 0, 0, 0, 0},     {npc::eBlendColorDodge, 3, 1, 70, 1},
        {npc::eBlendGlow, 2, 1, 40, 1},       {npc::eBlendSoftGlow, 1, 1, 1, 1},
    };
    constexpr size_t kPixelsPerRun = 1 << 16;
    std::mt19937 rng(6);
    for (const Tolerance& t : table) {
        for (int op16 : opacities()) {
            for (bool masked : {false, true}) {
                if (!masked && op16 != 65535)
                    continue;
                std::vector<uint32_t> in = randomRow(rng, kPixelsPerRun), out = randomRow(rng, kPixelsPerRun);
                std::vector<uint8_t> mask = masked ? randomMask(rng, kPixelsPerRun) : std::vector<uint8_t>();
                KernelHost host(op16);
                std::vector<uint32_t> portable = out, vector = out;
                run(npc::layerModePortableKernels().modes[t.mode], kPixels, host, portable, in, mask);
                run(npc::layerModeSSE2Kernels().modes[t.mode], kPixels, host, vector, in, mask);
                // The largest colour and alpha differences over the row, and the number of bytes
                // that lie more than 2 apart.
                int colour = 0, alpha = 0;
                size_t far = 0;
                for (size_t i = 0; i < out.size(); ++i) {
                    for (int c = 0; c < 4; ++c) {
                        // Channel 3 is alpha, and the conditional on the next line selects which
                        // of the two maxima is updated.
                        const int d = std::abs(channel(portable[i], c) - channel(vector[i], c));
                        (c == 3 ? alpha : colour) = std::max(c == 3 ? alpha : colour, d);
                        far += d > 2;
                    }
                }
                const std::string name =
                    std::string(modeName(t.mode)) + (masked ? " masked" : "") + " opacity16 " + std::to_string(op16);
                EXPECT_LE(colour, masked ? t.maskedColour : t.colour) << name;
                EXPECT_LE(alpha, masked ? t.maskedAlpha : t.alpha) << name;
                // One byte in a hundred may be that far off: 4 x 65536 / 100 = 2621. This keeps
                // the wide limits, such as 70 for masked ColorDodge, from hiding a kernel that is
                // wrong over much of the row.
                EXPECT_LE(far, 4 * kPixelsPerRun / 100) << name << ": bytes more than 2 apart";
            }
        }
    }
}

} // namespace
