#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BlenderFactory.h"
#include "BrushModeBlenders.h"
#include "BrushModeKernels.h"
#include "LayerModeTestSupport.h"

namespace {

using LayerModeTestSupport::channel;
using LayerModeTestSupport::pack;

// A brush-mode blender whose input and mask steps a test sets directly, so
// that its kernels can run on plain rows.
template <class B>
class Host : public B
{
public:
    explicit Host(float opacity, int inputStep = 1, int maskStep = 1)
    {
        this->setOpacity(opacity);
        this->m_hasInputImage = inputStep;
        this->m_hasMaskImage = maskStep;
    }
};

// A row of 16-bit pixels held as main and low-order words, aligned for the
// chunk kernels; a copy copies the pixels.
struct Row16
{
    explicit Row16(size_t n) : main(n + 4), low(n + 4), count(n) {}
    Row16(const Row16& o) : Row16(o.count)
    {
        std::copy(o.cm(), o.cm() + count, m());
        std::copy(o.cl(), o.cl() + count, l());
    }
    Row16& operator=(const Row16&) = delete;

    unsigned int* m() { return aligned(main); }
    unsigned int* l() { return aligned(low); }
    const unsigned int* cm() const { return const_cast<Row16*>(this)->m(); }
    const unsigned int* cl() const { return const_cast<Row16*>(this)->l(); }
    uint32_t wide(size_t i, int c) const
    {
        return uint32_t(channel(cm()[i], c)) << 8 | uint32_t(channel(cl()[i], c));
    }
    void set(size_t i, const uint32_t v[4])
    {
        m()[i] = pack(v[0] >> 8, v[1] >> 8, v[2] >> 8, v[3] >> 8);
        l()[i] = pack(v[0] & 0xFF, v[1] & 0xFF, v[2] & 0xFF, v[3] & 0xFF);
    }
    void clearLow() { std::fill(l(), l() + count, 0u); }

    static unsigned int* aligned(std::vector<unsigned int>& v)
    {
        const uintptr_t p = reinterpret_cast<uintptr_t>(v.data());
        return v.data() + ((16 - p % 16) % 16) / 4;
    }

    std::vector<unsigned int> main, low;
    size_t count;
};

// Premultiplied 16-bit pixels; alpha 0 and full often, since kernels treat
// them apart.
Row16 randomRow16(std::mt19937& rng, size_t n)
{
    Row16 row(n);
    for (size_t i = 0; i < n; ++i) {
        const uint32_t pick = rng() % 8;
        const uint32_t a = pick == 0 ? 0 : pick == 1 ? 65535 : rng() % 65536;
        uint32_t v[4] = {0, 0, 0, a};
        for (int c = 0; c < 3; ++c)
            v[c] = a ? uint32_t(rng() % (a + 1)) : 0;
        row.set(i, v);
    }
    return row;
}

std::vector<uint8_t> randomMask(std::mt19937& rng, size_t n)
{
    std::vector<uint8_t> m = LayerModeTestSupport::randomMask(rng, n);
    // Whole blocks of zero mask as a stamp's corners have them.
    for (size_t i = 0; i + 4 <= n; i += 4)
        if (rng() % 8 == 0)
            std::fill(m.begin() + long(i), m.begin() + long(i + 4), 0);
    return m;
}

enum Kind { k8, k8m, k16m, kChunk8, kChunk8m, kChunk16m };

const char* kindName(Kind k)
{
    static const char* const names[] = {"8", "8 masked", "16 masked", "chunk 8", "chunk 8 masked", "chunk 16 masked"};
    return names[k];
}

bool is16(Kind k)
{
    return k == k16m || k == kChunk16m;
}

// Runs one kernel of a set over out (and its low-order row for the 16-bit
// kinds), with in as the input.
void run(const npc::BlendKernelSet& set, Kind kind, npc::GenericBlender& b, Row16& out, Row16& in,
         std::vector<uint8_t>& mask)
{
    const unsigned long n = out.count;
    switch (kind) {
    case k8: set.blend_8(&b, out.m(), in.m(), n); break;
    case k8m: set.blend_8_m(&b, out.m(), in.m(), mask.data(), n); break;
    case k16m: set.blend_16_m(&b, out.m(), out.l(), in.m(), in.l(), mask.data(), n); break;
    case kChunk8: set.blend_chunk_8(&b, out.m(), in.m(), n); break;
    case kChunk8m: set.blend_chunk_8_m(&b, out.m(), in.m(), mask.data(), n); break;
    case kChunk16m: set.blend_chunk_16_m(&b, out.m(), out.l(), in.m(), in.l(), mask.data(), n); break;
    }
}

// One pixel through one kernel: the output's and input's 16-bit channels
// afterwards (the 8-bit kinds give main byte x 256).
struct Pixel16
{
    uint32_t out[4], in[4];
};

template <class B>
Pixel16 runOne(B& blender, Kind kind, const npc::BrushModeKernels& table, const uint32_t out[4],
               const uint32_t in[4], uint8_t m)
{
    Row16 o(4), i(4);
    o.set(0, out);
    i.set(0, in);
    std::vector<uint8_t> mask = {m, 0, 0, 0};
    run(table.of(npc::BlendMode(blender.getBlendMode())), kind, blender, o, i, mask);
    Pixel16 r;
    for (int c = 0; c < 4; ++c) {
        r.out[c] = o.wide(0, c);
        r.in[c] = i.wide(0, c);
    }
    return r;
}

// A blender of the mode whose kernels read the given input step and a mask.
std::unique_ptr<npc::GenericBlender> makeHost(npc::BlendMode mode, int inputStep)
{
    switch (mode) {
    case npc::eBlendReplace: return std::make_unique<Host<npc::ReplaceBlender>>(1.0f, inputStep);
    case npc::eBlendMarker: return std::make_unique<Host<npc::MarkerBlender>>(1.0f, inputStep);
    case npc::eBlendMarkerColorless: return std::make_unique<Host<npc::MarkerColorlessBlender>>(1.0f, inputStep);
    case npc::eBlendSmudge: return std::make_unique<Host<npc::SmudgeBlender>>(1.0f, inputStep);
    case npc::eBlendGlowBrush: return std::make_unique<Host<npc::GlowBrushBlender>>(1.0f, inputStep);
    case npc::eBlendPastel: return std::make_unique<Host<npc::PastelBlender>>(1.0f, inputStep);
    case npc::eBlendPaint: return std::make_unique<Host<npc::PaintBlender>>(1.0f, inputStep);
    default: return std::make_unique<Host<npc::SolidColorPaintBlender>>(1.0f, inputStep);
    }
}

struct FormCase
{
    const char* name;
    const npc::BrushModeKernels& table;
};

std::vector<FormCase> forms()
{
    return {{"portable", npc::brushModePortableKernels()}, {"SSE2", npc::brushModeSSE2Kernels()}};
}

TEST(BrushModeBlenders, FactoryMakesEachModeWithItsDefaults)
{
    const npc::BlendMode modes[] = {npc::eBlendReplace,     npc::eBlendMarker,   npc::eBlendMarkerColorless,
                                    npc::eBlendSmudge,      npc::eBlendGlowBrush, npc::eBlendPastel,
                                    npc::eBlendPaint,       npc::eBlendSolidColorPaint};
    for (npc::BlendMode mode : modes) {
        const std::shared_ptr<npc::GenericBlender> b = npc::createGenericBlender(mode);
        ASSERT_TRUE(b) << mode;
        EXPECT_EQ(b->getBlendMode(), mode);
        const bool skips = mode == npc::eBlendMarker || mode == npc::eBlendMarkerColorless ||
                           mode == npc::eBlendPaint || mode == npc::eBlendSolidColorPaint;
        EXPECT_EQ(b->skipsWhenIneffective(), skips) << mode;
    }
    EXPECT_FALSE(npc::createGenericBlender(npc::BlendMode(31)));

    npc::MarkerBlender marker;
    EXPECT_EQ(marker.wetness16(), 65535);
    EXPECT_EQ(marker.markerWeight(), 16383);
    npc::MarkerColorlessBlender colourless;
    EXPECT_EQ(colourless.strength4096(), 4096);
    EXPECT_EQ(colourless.depositWeight(), 65535);
    npc::PaintBlender paint;
    EXPECT_EQ(paint.threshold16(), 65535);
}

TEST(BrushModeBlenders, SettersScaleTheirValues)
{
    npc::MarkerBlender marker;
    marker.setWetness(0.5f);
    EXPECT_EQ(marker.wetness16(), 32767);
    // ((0.5 x 1) x 0.9 + 0.1) x 0.25 x 65535
    EXPECT_EQ(marker.markerWeight(), int((0.5f * 1.0f * 0.9f + 0.1f) * 0.25f * 65535.0f));
    marker.setOpacity(0.0f);
    EXPECT_EQ(marker.markerWeight(), int(0.1f * 0.25f * 65535.0f)) << "opacity change recomputes the weight";

    npc::MarkerColorlessBlender colourless;
    colourless.setWetness(0.25f);
    colourless.setOpacity(0.5f);
    EXPECT_EQ(colourless.depositWeight(), int(0.25f * 0.5f * 65535.0f));
    colourless.setStrength(0.05f);
    EXPECT_EQ(colourless.strength4096(), int(0.05f * 4096.0f));

    npc::PaintBlender paint;
    paint.setOpacityThreshold(0.5f);
    EXPECT_EQ(paint.threshold16(), 32767);
    EXPECT_FLOAT_EQ(paint.getRealValue(5), 0.5f);

    // Values from documents outside their range do not wrap.
    npc::SolidColorPaintBlender solid;
    solid.setOpacityThreshold(2.0f);
    EXPECT_EQ(solid.threshold16(), 65535);
    npc::PastelBlender pastel;
    pastel.setStrength(-3.0f);
    EXPECT_EQ(pastel.strength(), 0);
}

// MarkerColorless has no vector kernel: whatever is asked, the portable one.
TEST(BrushModeBlenders, ColourlessMarkerAlwaysRunsItsPortableKernel)
{
    npc::MarkerColorlessBlender b;
    b.useSIMDBlend(true);
    EXPECT_EQ(b.kernels().blend_16_m, &npc::MarkerColorlessBlender::blend_16_m_soft);
    npc::SmudgeBlender s;
    s.useSIMDBlend(false);
    EXPECT_EQ(s.kernels().blend_16_m, &npc::SmudgeBlender::blend_16_m_soft);
}

TEST(BrushModeKernels, WorkedExamples)
{
    for (const FormCase& form : forms()) {
        const std::string f = form.name;
        {
            // Opacity 1 and mask 255: w = 255, so 0 becomes 254.
            Host<npc::ReplaceBlender> b(1.0f);
            const uint32_t out[4] = {0, 0, 0, 0}, in[4] = {255 << 8, 0, 255 << 8, 255 << 8};
            const Pixel16 r = runOne(b, k8m, form.table, out, in, 255);
            EXPECT_EQ(r.out[0] >> 8, 254u) << f << " Replace 8-bit";
            EXPECT_EQ(r.out[3] >> 8, 254u) << f << " Replace 8-bit";
        }
        {
            // Black ink over opaque white at weight 16383: c = 16319, a quarter
            // of the way to black.
            Host<npc::MarkerBlender> b(1.0f);
            const uint32_t out[4] = {65535, 65535, 65535, 65535}, in[4] = {0, 0, 0, 255 << 8};
            const Pixel16 r = runOne(b, k16m, form.table, out, in, 255);
            const double expected = 65535.0 * (65535 - 16319) / 65536.0;
            EXPECT_NEAR(r.out[0], expected, 2) << f << " Marker over white";
            EXPECT_EQ(r.out[3] >> 8, 255u) << f << " Marker keeps the canvas opaque";
        }
        {
            // Ink lighter than the canvas leaves the darker canvas colour.
            Host<npc::MarkerBlender> b(1.0f);
            const uint32_t out[4] = {20 << 8, 20 << 8, 20 << 8, 65535}, in[4] = {200 << 8, 200 << 8, 200 << 8,
                                                                                 255 << 8};
            const Pixel16 r = runOne(b, k16m, form.table, out, in, 255);
            EXPECT_NEAR(r.out[0], 20u << 8, 2) << f << " Marker over darker canvas";
        }
        {
            // Glow over a transparent pixel shows the glow colour scaled by
            // mask and opacity; alpha S_a.
            Host<npc::GlowBrushBlender> b(1.0f);
            const uint32_t out[4] = {0, 0, 0, 0}, in[4] = {200 << 8, 100 << 8, 0, 255 << 8};
            const Pixel16 r = runOne(b, k8m, form.table, out, in, 255);
            // g = ((255 x 65535) >> 8) + 256 = 65535, S = ((s g >> 8) + 256) >> 8.
            EXPECT_EQ(r.out[0] >> 8, 200u) << f << " Glow over transparent";
            EXPECT_EQ(r.out[1] >> 8, 100u) << f << " Glow over transparent";
            EXPECT_EQ(r.out[3] >> 8, 255u) << f << " Glow over transparent";
            Host<npc::GlowBrushBlender> half(0.5f);
            const Pixel16 h = runOne(half, k8m, form.table, out, in, 255);
            EXPECT_NEAR(double(h.out[0] >> 8), 100.0, 1.0) << f << " Glow at opacity 0.5";
        }
        {
            // Threshold 0.5 over alpha 200: the alpha stays near 200, the
            // colour moves towards the paint.
            Host<npc::PaintBlender> b(1.0f);
            b.setOpacityThreshold(0.5f);
            const uint32_t out[4] = {100 << 8, 100 << 8, 100 << 8, 200 << 8}, in[4] = {0, 0, 255 << 8, 255 << 8};
            for (Kind kind : {k8m, k16m}) {
                const Pixel16 r = runOne(b, kind, form.table, out, in, 255);
                const std::string name = f + " Paint " + kindName(kind);
                EXPECT_NEAR(double(r.out[3] >> 8), 200.0, 2.0) << name;
                EXPECT_LT(r.out[0] >> 8, 100u) << name;
                EXPECT_GT(r.out[2] >> 8, 100u) << name;
            }
        }
        {
            // Dark paint over a light pixel changes nothing; light paint over
            // dark raises it.
            Host<npc::SolidColorPaintBlender> b(1.0f);
            const uint32_t light[4] = {220 << 8, 220 << 8, 220 << 8, 65535};
            const uint32_t dark[4] = {10 << 8, 10 << 8, 10 << 8, 255 << 8};
            for (Kind kind : {k8m, k16m}) {
                const std::string name = f + " SolidColorPaint " + kindName(kind);
                const Pixel16 r = runOne(b, kind, form.table, light, dark, 255);
                for (int c = 0; c < 4; ++c)
                    EXPECT_GE(r.out[c] >> 8, light[c] >> 8) << name;
                const Pixel16 up = runOne(b, kind, form.table, dark, light, 255);
                EXPECT_GT(up.out[0] >> 8, 100u) << name;
            }
        }
    }
}

// Strength 1 gives a = 128: the tip takes 128/4096 of the canvas per stamp,
// main and low-order bytes written together.
TEST(BrushModeKernels, ColourlessMarkerPicksUpAThirtySecondPerStamp)
{
    Host<npc::MarkerColorlessBlender> b(1.0f);
    const uint32_t canvas[4] = {40000, 20000, 0, 60000}, tip[4] = {0, 0, 0, 0};
    for (uint8_t m : {uint8_t(0), uint8_t(255)}) {
        const Pixel16 r = runOne(b, k16m, npc::brushModePortableKernels(), canvas, tip, m);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(r.in[c], (128 * canvas[c]) >> 12) << "mask " << int(m) << " channel " << c;
        if (m == 0) {
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(r.out[c], canvas[c]) << "no deposit outside the stamp";
        }
    }
}

// Outside the stamp's footprint the canvas stays exactly as it was, stamp
// after stamp, while the tip still picks it up; equal paint on tip and canvas
// stays equal.
TEST(BrushModeKernels, SmudgeLeavesUnmaskedPixelsExactly)
{
    std::mt19937 rng(3);
    for (const FormCase& form : forms()) {
        for (Kind kind : {k16m, kChunk16m}) {
            const std::string name = std::string(form.name) + " " + kindName(kind);
            Host<npc::SmudgeBlender> b(1.0f);
            b.setStrength(0.3f);
            Row16 out = randomRow16(rng, 64), tip = randomRow16(rng, 64);
            const Row16 before = out;
            std::vector<uint8_t> mask(64, 0);
            for (int stamp = 0; stamp < 50; ++stamp)
                run(form.table.of(npc::eBlendSmudge), kind, b, out, tip, mask);
            for (size_t i = 0; i < 64; ++i) {
                for (int c = 0; c < 4; ++c) {
                    ASSERT_EQ(out.wide(i, c), before.wide(i, c)) << name << " pixel " << i;
                    // 50 pick-ups at strength 0.3 bring the tip to the canvas, up to
                    // where t (O - I) >> 16 truncates to 0.
                    ASSERT_NEAR(double(tip.wide(i, c)), double(before.wide(i, c)), 4.0) << name << " pixel " << i;
                }
            }

            Row16 same = randomRow16(rng, 64);
            Row16 tipSame = same;
            const Row16 ref = same;
            std::vector<uint8_t> full(64, 255);
            for (int stamp = 0; stamp < 20; ++stamp)
                run(form.table.of(npc::eBlendSmudge), kind, b, same, tipSame, full);
            for (size_t i = 0; i < 64; ++i)
                for (int c = 0; c < 4; ++c)
                    ASSERT_NEAR(double(same.wide(i, c)), double(ref.wide(i, c)), 1.0) << name << " equal paint";
        }
    }
}

// The vector kernels over random premultiplied pixels stay within a few
// levels of the portable ones: their products truncate separately, Paint
// weighs the mask by m rather than m + 1 (up to one 8-bit level), and
// GlowBrush and Paint divide through the reciprocal estimate, which at a
// steep dodge (output near its alpha, glow near white) moves the quotient by
// up to two levels before its minimum with the alpha.  Output and, where a mode picks up, the
// input are compared, each as 16-bit channels.
TEST(BrushModeKernels, VectorKernelsStayNearThePortableOnes)
{
    struct Case
    {
        npc::BlendMode mode;
        Kind kind;
        int tolerance; // in 16-bit levels
        bool constantInput;
    };
    const Case cases[] = {
        {npc::eBlendReplace, k8m, 256, false},          {npc::eBlendReplace, kChunk8m, 256, false},
        {npc::eBlendReplace, kChunk8, 0, false},        {npc::eBlendReplace, kChunk8, 0, true},
        {npc::eBlendReplace, k16m, 3, false},           {npc::eBlendReplace, kChunk16m, 3, true},
        {npc::eBlendMarker, k16m, 4, true},             {npc::eBlendMarker, kChunk16m, 4, true},
        {npc::eBlendSmudge, k16m, 2, false},            {npc::eBlendSmudge, kChunk16m, 2, false},
        {npc::eBlendGlowBrush, k8m, 512, true},         {npc::eBlendGlowBrush, kChunk8m, 512, true},
        {npc::eBlendPastel, k16m, 4, false},            {npc::eBlendPastel, kChunk16m, 4, false},
        {npc::eBlendPaint, k8m, 512, true},             {npc::eBlendPaint, k16m, 256, true},
        {npc::eBlendPaint, kChunk16m, 256, true},         {npc::eBlendSolidColorPaint, k8m, 256, true},
        {npc::eBlendSolidColorPaint, kChunk8m, 256, true}, {npc::eBlendSolidColorPaint, k16m, 1, true},
        {npc::eBlendSolidColorPaint, kChunk16m, 1, true},
    };
    constexpr size_t kPixels = 1 << 14;
    std::mt19937 rng(11);
    for (const Case& t : cases) {
        for (float opacity : {1.0f, 0.6f, 0.1f}) {
            const std::unique_ptr<npc::GenericBlender> made = makeHost(t.mode, t.constantInput ? 0 : 1);
            made->setOpacity(opacity);
            if (t.mode == npc::eBlendPastel) {
                auto& p = static_cast<npc::PastelBlender&>(*made);
                p.setStrength(30000);
                p.setBlending(20000);
                p.setDilution(9000);
                p.setCurrentColor(pack(200, 100, 50, 255));
            }
            if (t.mode == npc::eBlendPaint)
                static_cast<npc::PaintBlender&>(*made).setOpacityThreshold(0.7f);
            if (t.mode == npc::eBlendSolidColorPaint)
                static_cast<npc::SolidColorPaintBlender&>(*made).setOpacityThreshold(0.7f);
            if (t.mode == npc::eBlendSmudge)
                static_cast<npc::SmudgeBlender&>(*made).setStrength(0.4f);
            if (t.mode == npc::eBlendMarker)
                static_cast<npc::MarkerBlender&>(*made).setWetness(0.8f);

            Row16 out = randomRow16(rng, kPixels), in = randomRow16(rng, kPixels);
            // A constant colour is read from its first word, by the chunk
            // kernels from the first four.
            if (t.constantInput)
                std::fill(in.m(), in.m() + kPixels, in.m()[0]);
            if (!is16(t.kind)) {
                out.clearLow();
                in.clearLow();
            }
            std::vector<uint8_t> mask = randomMask(rng, kPixels);
            Row16 outP(out), inP(in), outV(out), inV(in);
            const Kind portableKind = t.kind == kChunk8 ? k8 : t.kind == kChunk8m ? k8m : t.kind == kChunk16m ? k16m
                                                                                                              : t.kind;
            run(npc::brushModePortableKernels().of(t.mode), portableKind, *made, outP, inP, mask);
            run(npc::brushModeSSE2Kernels().of(t.mode), t.kind, *made, outV, inV, mask);
            int worst = 0;
            size_t at = 0;
            for (size_t i = 0; i < kPixels; ++i) {
                for (int c = 0; c < 4; ++c) {
                    const int d = std::max(std::abs(int(outP.wide(i, c)) - int(outV.wide(i, c))),
                                           std::abs(int(inP.wide(i, c)) - int(inV.wide(i, c))));
                    if (d > worst)
                        worst = d, at = i;
                }
            }
            EXPECT_LE(worst, t.tolerance) << t.mode << " " << kindName(t.kind) << " opacity " << opacity
                                          << " at pixel " << at;
        }
    }
}

} // namespace
