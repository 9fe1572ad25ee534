// The portable kernels of the brush blend modes, and the portable table.
//
// Notation: m the mask byte, op the blender's opacity x 65535; s, d the 8-bit
// input and output channels, I, O the 16-bit ones (main byte x 256 + low-order
// byte).  Arithmetic is on unsigned 32-bit integers unless said otherwise.

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "BrushModeBlenders.h"
#include "BrushModeKernels.h"

namespace npc {

namespace {

// Channel c counts from the lowest byte; channel 3 is the one the kernels below use as alpha.
inline uint32_t byteOf(uint32_t word, int c)
{
    return (word >> (8 * c)) & 0xFF;
}

// A 16-bit channel of a pixel split over a main and a low-order word; a
// missing low-order word reads as 0.
inline uint32_t wide(uint32_t main, const unsigned int* low, int c)
{
    // A main byte of 0x80 with a low-order byte of 0x40 gives 0x8040 = 32832. Without a low-order
    // word a full channel reads as 65280, not 65535.
    return byteOf(main, c) << 8 | (low ? byteOf(*low, c) : 0);
}

// Four 16-bit results back into a main and a low-order word.
inline void store16(const uint32_t v[4], unsigned int& main, unsigned int* low)
{
    uint32_t m = 0, l = 0;
    for (int c = 0; c < 4; ++c) {
        // Each v must be at most 65535: a larger one would spill its top bits into the next
        // channel's byte. Callers whose sums can go higher clamp first.
        m |= (v[c] >> 8) << (8 * c);
        l |= (v[c] & 0xFF) << (8 * c);
    }
    main = m;
    if (low)
        *low = l;
}

// The same from results scaled by 65536: bits 24-31 and 16-23.
inline void storeScaled(const uint32_t R[4], unsigned int& main, unsigned int* low)
{
    // The shift leaves at most 65535, so results that fit 32 bits need no clamp here.
    const uint32_t v[4] = {R[0] >> 16, R[1] >> 16, R[2] >> 16, R[3] >> 16};
    store16(v, main, low);
}

} // namespace

// Replace.

void ReplaceBlender::blend_8_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned long count)
{
    if (out == in)
        return;
    // With an input step of 0 the single pixel at in is the colour for the whole run. Otherwise
    // the rows are copied, and memmove allows them to overlap.
    if (b->inputStep())
        std::memmove(out, in, count * sizeof(unsigned int));
    else
        std::fill(out, out + count, *in);
}

void ReplaceBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                    unsigned long count)
{
    if (out == in)
        return;
    // A step of 0 makes the loop read the same input pixel or mask byte again for each output
    // pixel.
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask;
        // The test is needed for the result too: w below is at least 1, so a mask of 0 would still
        // mix in 1/256 of the input.
        if (m == 0)
            continue;
        // w runs from 1 to 255 out of 256. With m = 255 and op = 65535 it is 254 + 1 = 255; s =
        // 200 over d = 100 then gives (12750 + 25) >> 6 = 199.
        const uint32_t w = ((m * op) >> 16) + 1;
        const uint32_t s = *in, d = out[i];
        uint32_t r = 0;
        for (int c = 0; c < 4; ++c)
            r |= ((((w * byteOf(s, c)) >> 2) + (((256 - w) * byteOf(d, c)) >> 2)) >> 6) << (8 * c);
        out[i] = r;
    }
}

void ReplaceBlender::blend_16_m_soft(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                     unsigned int*, unsigned char* mask, unsigned long count)
{
    if (out == in)
        return;
    // outLow must point to a row: outLow + i is formed without a null check. The input's low-order
    // row is ignored, so the input counts as 8-bit here.
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask;
        if (m == 0)
            continue;
        // f is the weight in 1/65536, at most 65279 (m = 255, op = 65535). As f and 65535 - f add
        // up to 65535, each R is at most 65535 x 65535 and fits 32 bits.
        const uint32_t f = (m * op) >> 8;
        uint32_t R[4];
        for (int c = 0; c < 4; ++c)
            R[c] = byteOf(*in, c) * 256 * f + wide(out[i], outLow + i, c) * (65535 - f);
        storeScaled(R, out[i], outLow + i);
    }
}

// Marker.

void MarkerBlender::blend_16_m_soft(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                    unsigned int*, unsigned char* mask, unsigned long count)
{
    // The cast requires b to be a MarkerBlender; makeTable enters this kernel under eBlendMarker
    // alone.
    const MarkerBlender& self = static_cast<const MarkerBlender&>(*b);
    const int step = b->inputStep(), maskStep = b->maskStep();
    // markerWeight takes the place that the opacity has in the other kernels; opacity16 is not
    // read here.
    const uint32_t k = uint32_t(self.markerWeight());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask;
        if (m == 0)
            continue;
        const uint32_t c = (m * k) >> 8;
        uint32_t O[4];
        // All four channels are read before the store, because the canvas alpha O[3] enters every
        // channel's result.
        for (int ch = 0; ch < 4; ++ch)
            O[ch] = wide(out[i], outLow + i, ch);
        const uint32_t Da = O[3];
        uint32_t R[4];
        for (int ch = 0; ch < 4; ++ch) {
            const uint32_t s = byteOf(*in, ch);
            // For alpha O is Da itself: the ink's alpha over the canvas's.
            const uint32_t X = std::min(Da * s, O[ch] * 256) + s * (65535 - Da);
            // On an opaque canvas (Da = 65535) X is the smaller of ink and canvas, so a stroke
            // darkens or leaves a channel. With s = 200 and O = 25600, X >> 8 is 25600 and the
            // result 25599 for any c, one unit being lost to truncation. On an empty canvas X is s
            // x 65535, the plain ink.
            R[ch] = c * (X >> 8) + (65535 - c) * O[ch];
        }
        storeScaled(R, out[i], outLow + i);
    }
}

// MarkerColorless.

void MarkerColorlessBlender::blend_16_m_soft(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                             unsigned int* in, unsigned int* inLow, unsigned char* mask,
                                             unsigned long count)
{
    // The input is the brush tip, one pixel per output pixel, and is written back below. A single
    // repeated input pixel cannot hold that state, so nothing is done.
    if (!b->inputStep())
        return;
    const MarkerColorlessBlender& self = static_cast<const MarkerColorlessBlender&>(*b);
    const int maskStep = b->maskStep();
    // a and bw are the shares of canvas and tip out of 4096, which n >> 12 divides out again. bw
    // is unsigned, so a has to stay within 4096.
    const uint32_t a = (uint32_t(self.strength4096()) >> 5) & 0xfffff, bw = 4096 - a;
    const uint32_t deposit = uint32_t(self.depositWeight());
    for (unsigned long i = 0; i < count; ++i, mask += maskStep) {
        uint32_t O[4], N[4];
        for (int c = 0; c < 4; ++c) {
            O[c] = wide(out[i], outLow + i, c);
            // With a = 1024, O = 40000 and a tip of 20000, n is 102400000 and the renewed tip
            // 25000.
            const uint32_t n = a * O[c] + bw * wide(in[i], inLow ? inLow + i : nullptr, c);
            // 0x0fffffff is 65536 x 4096 - 1, the largest n whose quotient still fits 16 bits.
            N[c] = n > 0x0fffffff ? 65535 : n >> 12;
        }
        // The tip takes up the canvas everywhere, main and low-order bytes
        // together.
        store16(N, in[i], inLow ? inLow + i : nullptr);

        // The mask is tested after the tip has been stored, so it limits the deposit on the canvas
        // but not the pickup.
        const uint32_t m = *mask;
        if (m == 0)
            continue;
        uint32_t Oh[4], P[4];
        // The canvas enters the deposit lowered by 1/4096 of its value: 65535 becomes 65519.
        for (int c = 0; c < 4; ++c)
            Oh[c] = (O[c] * 65520) >> 16;
        // A is the lowered canvas alpha in 16 bits, F the alpha of the tip after its pickup in 8
        // bits. Both are fixed before P is changed below.
        const uint32_t A = Oh[3], F = N[3] >> 8;
        for (int c = 0; c < 3; ++c) {
            const uint32_t n = N[c] >> 8;
            // The same minimum as Marker's X, with the tip as ink. The 127 rounds the division by
            // 256 to the nearest value, halves going down.
            P[c] = (std::min(n * A + 127, Oh[c] * 256 + 127) + n * (65535 - A)) >> 8;
        }
        P[3] = (std::min(F * A + 127, A * 256 + 127) + F * (65535 - A)) >> 8;
        // Where the deposit would lower the canvas alpha, it is first drawn back towards the
        // canvas by the tip's own alpha. With F = 128 and A = 65519, P[3] = 32767 becomes (128 x
        // 32767 + 127 x 65519) >> 8 = 48887.
        if (A > P[3]) {
            for (int c = 0; c < 3; ++c)
                P[c] = (F * P[c] + (255 - F) * Oh[c]) >> 8;
            P[3] = (F * P[3] + (255 - F) * A) >> 8;
        }
        // V weighs the deposit in 1/65536. A pixel with a mask above 0 is rewritten from Oh even
        // when V comes out as 0.
        const uint32_t V = (m * deposit) >> 8;
        uint32_t R[4];
        for (int c = 0; c < 4; ++c)
            R[c] = V * P[c] + (65535 - V) * Oh[c];
        storeScaled(R, out[i], outLow + i);
    }
}

// Smudge.  Both mixes weigh by g and 65536 - g, so that equal paint on tip
// and canvas stays exactly as it is stamp after stamp.

void SmudgeBlender::blend_16_m_soft(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                    unsigned int* inLow, unsigned char* mask, unsigned long count)
{
    // As in MarkerColorless, the input is a tip that is written back, so it needs a pixel of its
    // own for each output pixel.
    if (!b->inputStep())
        return;
    const SmudgeBlender& self = static_cast<const SmudgeBlender&>(*b);
    const int maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16()), t = uint32_t(self.strength16());
    for (unsigned long i = 0; i < count; ++i, mask += maskStep) {
        unsigned int* tipLow = inLow ? inLow + i : nullptr;
        const uint32_t g = (uint32_t(*mask) * op) >> 8;
        uint32_t O[4], I[4], R[4], P[4];
        for (int c = 0; c < 4; ++c) {
            O[c] = wide(out[i], outLow + i, c);
            I[c] = wide(in[i], tipLow, c);
            R[c] = I[c] * g + O[c] * (65536 - g);
            P[c] = t * O[c] + (65536 - t) * I[c];
        }
        if (*mask != 0)
            storeScaled(R, out[i], outLow + i);
        // The tip picks up the canvas even where the mask is 0. Without a low-order row it keeps
        // just the main byte of the result.
        storeScaled(P, in[i], tipLow);
    }
}

// GlowBrush.

void GlowBrushBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                      unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask, s = *in;
        if (m == 0 || s == 0)
            continue;
        // g runs from 256 to 65535, the top being 65279 + 256. So t is at most 65279 and the
        // divisor 65280 - t below is at least 1.
        const uint32_t g = ((m * op) >> 8) + 256;
        const uint32_t d = out[i], da = byteOf(d, 3);
        uint32_t r = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t t = (byteOf(s, c) * g) >> 8, S = (t + 256) >> 8;
            uint32_t v;
            if (c == 3) {
                // Alpha gains S of what is missing: da = 0 gives S itself, and da = 255 stays at
                // 255.
                v = da + (((256 - da) * S) >> 8);
            } else {
                // The dodge brightens the canvas channel and is capped at its alpha. With d = 100
                // and t = 32640 it is 6553600 / 32640 = 200, provided da is at least 200. The
                // second term adds the glow where the canvas is not covered.
                const uint32_t q = std::min((byteOf(d, c) * 65536) / (65280 - t), da);
                v = q + ((S * (256 - da)) >> 8);
            }
            r |= std::min<uint32_t>(v, 255) << (8 * c);
        }
        out[i] = r;
    }
}

// Pastel.

void PastelBlender::blend_16_m_soft(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                    unsigned int* inLow, unsigned char* mask, unsigned long count)
{
    // The tip is renewed and stored per pixel, which one repeated input pixel cannot provide.
    if (!b->inputStep())
        return;
    const PastelBlender& self = static_cast<const PastelBlender&>(*b);
    const int maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    const uint32_t st = uint32_t(self.strength()), bl = uint32_t(self.blending()), dl = uint32_t(self.dilution());
    uint32_t C[4], DC[4];
    for (int c = 0; c < 4; ++c) {
        C[c] = byteOf(self.currentColor(), c) * 256;
        // DC is the brush colour thinned by the dilution; it is what the uncovered part of the
        // canvas receives.
        DC[c] = (C[c] * dl) >> 16;
    }
    for (unsigned long i = 0; i < count; ++i, mask += maskStep) {
        const uint32_t f = (uint32_t(*mask) * op) >> 8;
        // The test is on the weight, not the mask: m = 1 with op = 255 gives f = 0. Output and tip
        // are then both left as they were.
        if (f == 0)
            continue;
        unsigned int* tipLow = inLow ? inLow + i : nullptr;
        uint32_t O[4], N[4], R[4];
        for (int c = 0; c < 4; ++c)
            O[c] = wide(out[i], outLow + i, c);
        for (int c = 0; c < 4; ++c) {
            // M is the brush colour scaled to the canvas alpha, so that it can be mixed with O,
            // which already carries that alpha.
            const uint32_t M = (O[3] * C[c]) >> 16;
            // 64 bits: a colour above its alpha must not wrap.
            const uint64_t Y = ((uint64_t(O[c]) * bl + uint64_t(M) * (65535 - bl)) & 0xffff0000u) +
                               uint64_t(65535 - O[3]) * DC[c];
            const uint32_t Z = uint32_t(std::min<uint64_t>(Y >> 16, 65535));
            const uint32_t P = wide(in[i], tipLow, c) * (65535 - st) + Z * st;
            // The tip moves towards Z by st, and the canvas then mixes with the renewed tip, not
            // the old one. A tip of 20000, Z = 60000 and st = 32768 give N = 39999.
            N[c] = P >> 16;
            R[c] = N[c] * f + O[c] * (65536 - f);
        }
        store16(N, in[i], tipLow);
        storeScaled(R, out[i], outLow + i);
    }
}

// Paint.

void PaintBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                  unsigned long count)
{
    const PaintBlender& self = static_cast<const PaintBlender&>(*b);
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16()), T = uint32_t(self.threshold16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask, s = *in;
        if (m == 0 || s == 0)
            continue;
        // k is the ink's weight in 1/256, at most 254; m + 1 lets a mask of 255 count as 256/256.
        // With T = 32768 and op = 65535 a full mask gives 128 and then k = 127.
        const uint32_t k = ((((m + 1) * T) >> 16) * op) >> 16;
        if (k == 0)
            continue;
        const uint32_t d = out[i], da = byteOf(d, 3);
        uint32_t S[4];
        for (int c = 0; c < 4; ++c)
            S[c] = k * byteOf(s, c);
        // On an empty canvas the ink alone is the result.
        if (da != 0) {
            // r is the share of canvas that remains. k is at most T / 256, so S[3] stays below T
            // and, with T as the least divisor, r cannot go below 0. With T = 32768, k = 127, an
            // input alpha of 255 and da = 64, r is 65535 - 64770 = 765 and alpha ends at 127.
            // Where da x 256 exceeds T, the canvas gives up about as much alpha as the ink brings.
            const uint32_t r = 65535 - (S[3] * 65536) / std::max(da * 256, T);
            for (int c = 0; c < 4; ++c)
                S[c] += ((byteOf(d, c) * 256) * r) >> 16;
        }
        uint32_t w = 0;
        for (int c = 0; c < 4; ++c)
            w |= std::min<uint32_t>(S[c] >> 8, 255) << (8 * c);
        out[i] = w;
    }
}

void PaintBlender::blend_16_m_soft(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                   unsigned int*, unsigned char* mask, unsigned long count)
{
    const PaintBlender& self = static_cast<const PaintBlender&>(*b);
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16()), T = uint32_t(self.threshold16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask, s = *in;
        if (m == 0 || s == 0)
            continue;
        // The 8-bit kernel's k with 8 more bits: a weight in 1/65536 that never exceeds T, so the
        // bound on r holds here too.
        const uint32_t k = ((((m + 1) * T) >> 8) * op) >> 16;
        if (k == 0)
            continue;
        uint32_t S[4], O[4];
        for (int c = 0; c < 4; ++c) {
            S[c] = (k * byteOf(s, c)) >> 8;
            O[c] = wide(out[i], outLow + i, c);
        }
        if (O[3] != 0) {
            const uint32_t r = 65535 - uint32_t((uint64_t(S[3]) * 65536) / std::max(O[3], T));
            // A canvas colour above its alpha can push the sum past 65535; the clamp keeps store16
            // from spilling into the next channel.
            for (int c = 0; c < 4; ++c)
                S[c] = std::min<uint32_t>(S[c] + ((O[c] * r) >> 16), 65535);
        }
        store16(S, out[i], outLow + i);
    }
}

// SolidColorPaint.

void SolidColorPaintBlender::blend_8_m_soft(GenericBlender* b, unsigned int* out, unsigned int* in,
                                            unsigned char* mask, unsigned long count)
{
    const SolidColorPaintBlender& self = static_cast<const SolidColorPaintBlender&>(*b);
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16()), T = uint32_t(self.threshold16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        // With op + 1 full opacity counts as 65536: m = 128 then gives e = 32768, exactly one
        // half.
        const uint32_t e = ((op + 1) * *mask) >> 8;
        if (e == 0)
            continue;
        const uint32_t s = *in, d = out[i];
        uint32_t w = 0;
        for (int c = 0; c < 4; ++c) {
            const uint32_t t = (T * byteOf(s, c)) >> 8, D = byteOf(d, c) * 256;
            // A channel rises towards t and is never lowered. With T = 65535, s = 200 and d = 100,
            // t is 51199; e = 32768 adds 12799 to 25600, and the byte becomes 149. A rise below
            // 256 is lost in this 8-bit form.
            const uint32_t v = D + (((t > D ? t - D : 0) * e) >> 16);
            w |= std::min<uint32_t>(v >> 8, 255) << (8 * c);
        }
        out[i] = w;
    }
}

void SolidColorPaintBlender::blend_16_m_soft(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                             unsigned int* in, unsigned int*, unsigned char* mask,
                                             unsigned long count)
{
    const SolidColorPaintBlender& self = static_cast<const SolidColorPaintBlender&>(*b);
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16()), T = uint32_t(self.threshold16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t e = ((op + 1) * *mask) >> 8;
        if (e == 0)
            continue;
        uint32_t v[4];
        for (int c = 0; c < 4; ++c) {
            const uint32_t t = (T * byteOf(*in, c)) >> 8, O = wide(out[i], outLow + i, c);
            // The low-order byte keeps rises below 256, so weak stamps can add up from one call to
            // the next.
            v[c] = std::min<uint32_t>(O + (((t > O ? t - O : 0) * e) >> 16), 65535);
        }
        store16(v, out[i], outLow + i);
    }
}

namespace {

BrushModeKernels makeTable()
{
    BrushModeKernels t;
    // Every mode starts with the general kernels, so an entry not set below still has
    // GenericBlender's.
    for (BlendKernelSet& set : t.modes)
        set = GenericBlender::defaultKernels();
    // The modes are stored from kFirstBrushMode on, so at() must not be given a mode below it.
    const auto at = [&t](BlendMode mode) -> BlendKernelSet& { return t.modes[mode - kFirstBrushMode]; };

    at(eBlendReplace).blend_8 = ReplaceBlender::blend_8_soft;
    at(eBlendReplace).blend_8_m = ReplaceBlender::blend_8_m_soft;
    at(eBlendReplace).blend_16_m = ReplaceBlender::blend_16_m_soft;
    at(eBlendMarker).blend_16_m = MarkerBlender::blend_16_m_soft;
    // Modes with just a 16-bit kernel here get their 8-bit entry by wrapping it, which keeps the
    // formula in one place. GlowBrush has the reverse: an 8-bit kernel, with its 16-bit entry left
    // at the default.
    at(eBlendMarker).blend_8_m = eightBitThrough16<MarkerBlender::blend_16_m_soft>;
    at(eBlendMarkerColorless).blend_16_m = MarkerColorlessBlender::blend_16_m_soft;
    at(eBlendMarkerColorless).blend_8_m = eightBitThrough16<MarkerColorlessBlender::blend_16_m_soft>;
    at(eBlendSmudge).blend_16_m = SmudgeBlender::blend_16_m_soft;
    at(eBlendSmudge).blend_8_m = eightBitThrough16<SmudgeBlender::blend_16_m_soft>;
    at(eBlendGlowBrush).blend_8_m = GlowBrushBlender::blend_8_m_soft;
    at(eBlendPastel).blend_16_m = PastelBlender::blend_16_m_soft;
    at(eBlendPastel).blend_8_m = eightBitThrough16<PastelBlender::blend_16_m_soft>;
    at(eBlendPaint).blend_8_m = PaintBlender::blend_8_m_soft;
    at(eBlendPaint).blend_16_m = PaintBlender::blend_16_m_soft;
    at(eBlendSolidColorPaint).blend_8_m = SolidColorPaintBlender::blend_8_m_soft;
    at(eBlendSolidColorPaint).blend_16_m = SolidColorPaintBlender::blend_16_m_soft;
    return t;
}

} // namespace

const BrushModeKernels& brushModePortableKernels()
{
    // Built on the first call and then shared; the reference stays valid for the rest of the
    // program, and the SSE2 table starts as a copy of it.
    static const BrushModeKernels table = makeTable();
    return table;
}

} // namespace npc
