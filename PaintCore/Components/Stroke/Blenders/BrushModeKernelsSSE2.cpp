// The SSE2 kernels of the brush blend modes, and the SSE2 table.  They
// compute the portable formulas in 16-bit lanes: a channel is scaled to 16
// bits by placing its byte in the high half, a product of two 16-bit values
// keeps its high 16 bits, sums saturate at 65535.  Where that truncates
// differently from the portable form the results differ by a level or two;
// GlowBrush's dodge and Paint's quotient divide through the processor's
// reciprocal estimate.  The per-pixel forms take one pixel at a time (the
// low half of a register), the chunk forms four pixels of an aligned block
// and skip a block whose four mask bytes are 0.

#include "BrushModeBlenders.h"
#include "BrushModeKernels.h"

#if defined(__SSE2__)
#include "LayerModeSSE2.h"
#endif

namespace npc {

#if defined(__SSE2__)

using namespace LayerModeSSE2;

namespace {

// The product has to be the unsigned one: lanes use the full range to 65535, and a signed multiply
// would take values from 32768 up as negative.
inline __m128i mulhi(__m128i a, __m128i b)
{
    return _mm_mulhi_epu16(a, b);
}

inline __m128i complement(__m128i x) // 65535 - x
{
    return _mm_xor_si128(x, _mm_set1_epi16(-1));
}

// Each lane must hold a plain byte; bits above the eighth are shifted out.
inline __m128i to16(__m128i bytes) // byte x 256
{
    return _mm_slli_epi16(bytes, 8);
}

// a + (b - a) w / 65536, from two truncated products: exact where a = b.
inline __m128i mix(__m128i a, __m128i b, __m128i w)
{
    // mulhi(a, w) is at most a, so the subtraction does not borrow. With a = 40000, b = 20000 and
    // w = 16384 the result is 40000 - 10000 + 5000 = 35000.
    return _mm_adds_epu16(_mm_sub_epi16(a, mulhi(a, w)), mulhi(b, w));
}

// (m (op + 1)) >> 8 per lane, m a mask byte: the weight of SolidColorPaint
// and Pastel (op + 1 does not fit a lane).
inline __m128i weightPlusOne(__m128i m, __m128i op)
{
    // m (op + 1) is m op + m, so q takes m op >> 8, r the eight bits which that drops, and the
    // last line adds the carry of r + m. With m = 128 and op = 65535, q is 32767 and r 128; 128 +
    // 128 carries 1 and the weight is 32768.
    const __m128i q = mulhi(to16(m), op);
    const __m128i r = _mm_and_si128(_mm_mullo_epi16(m, op), constant(0xFF));
    return _mm_adds_epu16(q, _mm_srli_epi16(_mm_add_epi16(r, m), 8));
}

// The 16-bit lanes of one pixel from its main and low-order words.
inline __m128i wide1(uint32_t main, const unsigned int* low)
{
    // Interleaving puts the low-order byte in the lower half of each lane and the main byte in the
    // upper, the same value as the portable wide(). The upper four lanes are 0.
    return _mm_unpacklo_epi8(_mm_cvtsi32_si128(low ? int(*low) : 0), _mm_cvtsi32_si128(int(main)));
}

inline void store1(__m128i r, unsigned int& main, unsigned int* low)
{
    // The pixel sits in the low 32 bits of the packed register; what the upper lanes hold does not
    // matter.
    main = unsigned(_mm_cvtsi128_si32(highBytes(r, r)));
    if (low)
        *low = unsigned(_mm_cvtsi128_si32(lowBytes(r, r)));
}

// Four pixels: 16-bit lanes of pixels 0, 1 (lo) and 2, 3 (hi).
struct Wide4
{
    // Loads are unaligned, so neither row needs an aligned address. m and l stay beside the
    // widened lanes because store4 takes the kept pixels from them.
    Wide4(const unsigned int* main, const unsigned int* low)
    {
        m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(main));
        l = low ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(low)) : zero();
        lo = _mm_unpacklo_epi8(l, m);
        hi = _mm_unpackhi_epi8(l, m);
    }
    __m128i m, l, lo, hi;
};

// Stores the results of four pixels, keeping the old words where keep has
// its 32-bit lane set.
inline void store4(const Wide4& old, __m128i rlo, __m128i rhi, __m128i keep, unsigned int* main, unsigned int* low)
{
    // Kept pixels are written back, not skipped, so old must have been loaded from this same block
    // with no store to it in between. A keep of zero() replaces all four.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(main), select(keep, old.m, highBytes(rlo, rhi)));
    if (low)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(low), select(keep, old.l, lowBytes(rlo, rhi)));
}

inline __m128i loadWords(const unsigned int* p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// The 32-bit lanes of four pixels whose mask byte is 0.
inline __m128i zeroMask(uint32_t m4)
{
    // A block is processed as soon as one of its four mask bytes is set; this marks the others,
    // which have to come through unchanged.
    return _mm_cmpeq_epi32(maskWords(m4), zero());
}

} // namespace

// Replace.

void ReplaceBlender::blend_chunk_8_sse2(GenericBlender* b, unsigned int* out, unsigned int* in,
                                        unsigned long count)
{
    // The chunk kernels work on whole blocks of four, so count has to be a multiple of 4. Where
    // the aligned load or store is used, out must lie on a 16-byte boundary; the input may lie
    // anywhere.
    if (out == in)
        return;
    const bool step = b->inputStep() != 0;
    // A constant input is spread from its first word, so here one word at in is enough.
    const __m128i constantInput = _mm_set1_epi32(int(*in));
    for (unsigned long i = 0; i < count; i += 4)
        _mm_store_si128(reinterpret_cast<__m128i*>(out + i), step ? loadWords(in + i) : constantInput);
}

void ReplaceBlender::blend_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                    unsigned long count)
{
    if (out == in)
        return;
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask;
        // w is at least 1, so without this test a pixel with a mask of 0 would still be changed.
        if (m == 0)
            continue;
        const int w = int(((m * op) >> 16) + 1);
        // The weights add up to 256, so a lane reaches at most 255 x 256 = 65280 and does not
        // overflow. The single shift keeps more than the portable form's two: s = d = 1 with w = 1
        // gives 256 >> 8 = 1, there 0 + 63 >> 6 = 0.
        const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(lanes(*in), constant(w)),
                                                       _mm_mullo_epi16(lanes(out[i]), constant(256 - w))),
                                         8);
        out[i] = unsigned(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
    }
}

void ReplaceBlender::blend_chunk_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in,
                                          unsigned char* mask, unsigned long count)
{
    if (out == in)
        return;
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op = constant(b->opacity16());
    // Four input words and four mask bytes are read per block whatever the steps are. With a step
    // of 0 the same four are read each time, so a constant input or mask must be present four
    // times in a row.
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step, mask += 4 * maskStep) {
        const uint32_t m4 = load4Bytes(mask);
        if (m4 == 0)
            continue;
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        const __m128i s = loadWords(in), d = _mm_load_si128(p);
        __m128i mlo, mhi;
        // mlo holds the mask of pixels 0 and 1, mhi that of 2 and 3, repeated over the four lanes
        // of each pixel.
        maskLanes4(m4, mlo, mhi);
        const auto blend = [](__m128i s2, __m128i d2, __m128i w) {
            return _mm_srli_epi16(
                _mm_add_epi16(_mm_mullo_epi16(s2, w), _mm_mullo_epi16(d2, _mm_sub_epi16(constant(256), w))), 8);
        };
        // The same w as in the per-pixel form, 1 to 255; the added 1 applies to lanes with a mask
        // of 0 as well.
        const __m128i wlo = _mm_add_epi16(mulhi(mlo, op), constant(1));
        const __m128i whi = _mm_add_epi16(mulhi(mhi, op), constant(1));
        const __m128i r = _mm_packus_epi16(blend(_mm_unpacklo_epi8(s, zero()), _mm_unpacklo_epi8(d, zero()), wlo),
                                           blend(_mm_unpackhi_epi8(s, zero()), _mm_unpackhi_epi8(d, zero()), whi));
        // Because w is 1 where the mask is 0, those pixels must take d back from the register.
        _mm_store_si128(p, select(zeroMask(m4), d, r));
    }
}

namespace {

// (s 256 f >> 16) + (O (65535 - f) >> 16) + 1.
inline __m128i replace16(__m128i s, __m128i O, __m128i f)
{
    // The added 1 makes up for what the two truncated products lose, so that equal values stay
    // put: s = 128 over O = 32768 with f = 32767 gives 16383 + 16384 + 1 = 32768.
    return _mm_adds_epu16(_mm_adds_epu16(mulhi(to16(s), f), mulhi(O, complement(f))), constant(1));
}

} // namespace

void ReplaceBlender::blend_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                     unsigned int*, unsigned char* mask, unsigned long count)
{
    if (out == in)
        return;
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask;
        if (m == 0)
            continue;
        // The weight is formed in 32 bits and then fits a lane: at most 65279.
        const __m128i f = constant(int((m * op) >> 8));
        store1(replace16(lanes(*in), wide1(out[i], outLow + i), f), out[i], outLow + i);
    }
}

void ReplaceBlender::blend_chunk_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                           unsigned int* in, unsigned int*, unsigned char* mask, unsigned long count)
{
    if (out == in)
        return;
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op = constant(b->opacity16());
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step, mask += 4 * maskStep) {
        const uint32_t m4 = load4Bytes(mask);
        if (m4 == 0)
            continue;
        const Wide4 o(out + i, outLow + i);
        const __m128i s = loadWords(in);
        __m128i mlo, mhi;
        maskLanes4(m4, mlo, mhi);
        // mulhi(to16(m), op) is (m 256 op) >> 16, the same f as (m op) >> 8 in the per-pixel form.
        // The keep mask is needed because replace16 with f = 0 turns a channel of 0 into 1.
        store4(o, replace16(_mm_unpacklo_epi8(s, zero()), o.lo, mulhi(to16(mlo), op)),
               replace16(_mm_unpackhi_epi8(s, zero()), o.hi, mulhi(to16(mhi), op)), zeroMask(m4), out + i,
               outLow + i);
    }
}

// Marker.

namespace {

// X = min(Da s, O 256) + s (65535 - Da) in 1/256, the minimum of the two
// values with their lowest bits cleared, and c X + (65535 - c) O + 1.
inline __m128i marker16(__m128i s, __m128i O, __m128i c)
{
    // The canvas alpha is spread over all lanes of its pixel, so that one expression covers colour
    // and alpha.
    const __m128i s16 = to16(s), Da = alphas(O);
    // SSE2 has just a signed 16-bit minimum. Halving brings both values below 32768, where signed
    // and unsigned order agree, and doubling restores the scale without the lowest bit: 51000 and
    // 25601 become 25500 and 12800, and the result is 25600.
    const __m128i lower = _mm_slli_epi16(_mm_min_epi16(_mm_srli_epi16(mulhi(Da, s16), 1), _mm_srli_epi16(O, 1)), 1);
    const __m128i X = _mm_adds_epu16(lower, mulhi(s16, complement(Da)));
    // As in replace16, the 1 offsets the truncation of the two products.
    return _mm_adds_epu16(_mm_adds_epu16(mulhi(c, X), mulhi(complement(c), O)), constant(1));
}

} // namespace

void MarkerBlender::blend_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                    unsigned int*, unsigned char* mask, unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t k = uint32_t(static_cast<const MarkerBlender&>(*b).markerWeight());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask;
        if (m == 0)
            continue;
        // The weight comes from markerWeight alone, as in the portable kernel; the opacity is not
        // read.
        const __m128i c = constant(int((m * k) >> 8));
        store1(marker16(lanes(*in), wide1(out[i], outLow + i), c), out[i], outLow + i);
    }
}

void MarkerBlender::blend_chunk_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                          unsigned int* in, unsigned int*, unsigned char* mask, unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i k = constant(static_cast<const MarkerBlender&>(*b).markerWeight());
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step, mask += 4 * maskStep) {
        const uint32_t m4 = load4Bytes(mask);
        if (m4 == 0)
            continue;
        const Wide4 o(out + i, outLow + i);
        const __m128i s = loadWords(in);
        __m128i mlo, mhi;
        maskLanes4(m4, mlo, mhi);
        // Pixels with a mask of 0 need the keep mask: with c = 0 the added 1 would lift an empty
        // channel from 0 to 1.
        store4(o, marker16(_mm_unpacklo_epi8(s, zero()), o.lo, mulhi(to16(mlo), k)),
               marker16(_mm_unpackhi_epi8(s, zero()), o.hi, mulhi(to16(mhi), k)), zeroMask(m4), out + i,
               outLow + i);
    }
}

// Smudge: the output mixes towards the tip by g, the tip towards the output
// (as it was) by the strength.

void SmudgeBlender::blend_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                    unsigned int* inLow, unsigned char* mask, unsigned long count)
{
    // The input is the tip and is written back, so a single repeated pixel cannot serve.
    if (!b->inputStep())
        return;
    const int maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    const __m128i t = constant(static_cast<const SmudgeBlender&>(*b).strength16());
    for (unsigned long i = 0; i < count; ++i, mask += maskStep) {
        unsigned int* tipLow = inLow ? inLow + i : nullptr;
        // Both values are read into registers before either store, so that the tip picks up the
        // canvas from before this stamp's deposit.
        const __m128i O = wide1(out[i], outLow + i), I = wide1(in[i], tipLow);
        if (*mask != 0)
            store1(mix(O, I, constant(int((uint32_t(*mask) * op) >> 8))), out[i], outLow + i);
        // Done for every pixel, masked or not: the tip takes up canvas wherever it passes.
        store1(mix(I, O, t), in[i], tipLow);
    }
}

void SmudgeBlender::blend_chunk_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                          unsigned int* in, unsigned int* inLow, unsigned char* mask,
                                          unsigned long count)
{
    if (!b->inputStep())
        return;
    const int maskStep = b->maskStep();
    const __m128i op = constant(b->opacity16());
    const __m128i t = constant(static_cast<const SmudgeBlender&>(*b).strength16());
    for (unsigned long i = 0; i < count; i += 4, mask += 4 * maskStep) {
        unsigned int* tipLow = inLow ? inLow + i : nullptr;
        const uint32_t m4 = load4Bytes(mask);
        // The two loads come before both stores, for the same reason as in the per-pixel form.
        const Wide4 o(out + i, outLow + i), tip(in + i, tipLow);
        // A block with an empty mask is not skipped as a whole here, since its tip still has to be
        // renewed. Just the write to the canvas is left out.
        if (m4 != 0) {
            __m128i mlo, mhi;
            maskLanes4(m4, mlo, mhi);
            store4(o, mix(o.lo, tip.lo, mulhi(to16(mlo), op)), mix(o.hi, tip.hi, mulhi(to16(mhi), op)),
                   zeroMask(m4), out + i, outLow + i);
        }
        // A keep of zero() stores all four tip pixels. mix with the strength t is the same for
        // each of them, with no mask involved.
        store4(tip, mix(tip.lo, o.lo, t), mix(tip.hi, o.hi, t), zero(), in + i, tipLow);
    }
}

// GlowBrush, one pixel at a time: the dodge quotient d 65536 / (65280 - t)
// through the reciprocal estimate, rounded to nearest.

void GlowBrushBlender::blend_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                      unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    // Selects the highest 32-bit lane, which is channel 3 once a pixel is spread over four lanes.
    const __m128i alphaLane = _mm_set_epi32(-1, 0, 0, 0);
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask, s = *in;
        if (m == 0 || s == 0)
            continue;
        // At most 65279 + 256 = 65535, so g fits a lane and t stays at or below 65279. That also
        // keeps t + 256 below from overflowing and the divisor at 1 or more.
        const int g = int(((m * op) >> 8) + 256);
        const __m128i t = mulhi(to16(lanes(s)), constant(g));
        const __m128i S = _mm_srli_epi16(_mm_add_epi16(t, constant(256)), 8);
        const __m128i d = lanes(out[i]), da = alphas(d);
        // Four 32-bit lanes, one per channel.
        const __m128i t32 = _mm_unpacklo_epi16(t, zero()), d32 = _mm_unpacklo_epi16(d, zero());
        const __m128i da32 = _mm_unpacklo_epi16(da, zero()), S32 = _mm_unpacklo_epi16(S, zero());
        const __m128 divisor = _mm_sub_ps(_mm_set1_ps(65280.0f), _mm_cvtepi32_ps(t32));
        // The division runs in floats, as SSE2 has no integer one. Rounding differs from the
        // portable truncation: d = 100 and t = 32640 give 200.78, here 201 and there 200.
        __m128 q = _mm_mul_ps(_mm_mul_ps(_mm_cvtepi32_ps(d32), _mm_set1_ps(65536.0f)), _mm_rcp_ps(divisor));
        // The cap at the canvas alpha comes before the conversion to integers; with a divisor of 1
        // the quotient can be as large as 255 x 65536.
        q = _mm_min_ps(q, _mm_cvtepi32_ps(da32));
        // S - (da S >> 8), added to the quotient and, for alpha, to da.
        const __m128i added = _mm_sub_epi32(S32, _mm_srli_epi32(_mm_mullo_epi16(da32, S32), 8));
        // Alpha is not dodged: its lane starts from da, the colour lanes from the capped quotient.
        const __m128i base = select(alphaLane, da32, _mm_cvtps_epi32(q));
        const __m128i r = _mm_packs_epi32(_mm_add_epi32(base, added), zero());
        // The pack saturates at 255, which is needed: da = 255 and S = 255 give 255 + 1 = 256.
        out[i] = unsigned(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
    }
}

// Pastel.

namespace {

// Holds the per-stroke constants in lanes. The colour fills both halves of its registers, so blend
// serves the per-pixel form with one pixel and the chunk form with two.
struct PastelLanes
{
    explicit PastelLanes(const PastelBlender& p)
    {
        st = constant(p.strength());
        bl = constant(p.blending());
        C = to16(_mm_unpacklo_epi64(lanes(p.currentColor()), lanes(p.currentColor())));
        // The thinned colour for uncovered canvas, equal to the portable (C dl) >> 16.
        DC = mulhi(C, constant(p.dilution()));
    }

    // The tip renewed from the canvas and the brush colour (N), and the
    // output mixed towards it by f.
    void blend(__m128i O, __m128i I, __m128i f, __m128i& R, __m128i& N) const
    {
        // Order matters: Z is formed from the old canvas, N from Z and the old tip, and R from the
        // old canvas and the new N.
        const __m128i Oa = alphas(O);
        const __m128i M = mulhi(Oa, C);
        // Saturating sums replace the portable form's 64-bit sum and its clamp: a colour above its
        // alpha stops at 65535. Each product is truncated by itself, so Z can come out slightly
        // lower.
        const __m128i Z = _mm_adds_epu16(_mm_adds_epu16(mulhi(O, bl), mulhi(M, complement(bl))),
                                         mulhi(complement(Oa), DC));
        // A tip of 20000 with Z = 60000 and st = 32768 gives 9999 + 30000 = 39999.
        N = _mm_adds_epu16(mulhi(I, complement(st)), mulhi(Z, st));
        R = mix(O, N, f);
    }

    __m128i st, bl, C, DC;
};

} // namespace

void PastelBlender::blend_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                    unsigned int* inLow, unsigned char* mask, unsigned long count)
{
    if (!b->inputStep())
        return;
    const PastelLanes pastel(static_cast<const PastelBlender&>(*b));
    const int maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    for (unsigned long i = 0; i < count; ++i, mask += maskStep) {
        // With op + 1 the weight can be one above the portable f: m = 128 and op = 65535 give
        // 32768, there 32767. At most 65280, it fits a lane.
        const uint32_t f = (uint32_t(*mask) * (op + 1)) >> 8;
        // Skips tip and canvas together, as a pixel that deposits nothing must not renew its tip
        // either.
        if (f == 0)
            continue;
        unsigned int* tipLow = inLow ? inLow + i : nullptr;
        __m128i R, N;
        pastel.blend(wide1(out[i], outLow + i), wide1(in[i], tipLow), constant(int(f)), R, N);
        store1(R, out[i], outLow + i);
        store1(N, in[i], tipLow);
    }
}

void PastelBlender::blend_chunk_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                          unsigned int* in, unsigned int* inLow, unsigned char* mask,
                                          unsigned long count)
{
    if (!b->inputStep())
        return;
    const PastelLanes pastel(static_cast<const PastelBlender&>(*b));
    const int maskStep = b->maskStep();
    const __m128i op = constant(b->opacity16());
    for (unsigned long i = 0; i < count; i += 4, mask += 4 * maskStep) {
        const uint32_t m4 = load4Bytes(mask);
        if (m4 == 0)
            continue;
        unsigned int* tipLow = inLow ? inLow + i : nullptr;
        // Canvas and tip are both loaded before the stores, and their old words are kept for the
        // skipped pixels.
        const Wide4 o(out + i, outLow + i), tip(in + i, tipLow);
        __m128i mlo, mhi;
        maskLanes4(m4, mlo, mhi);
        // The exact (m (op + 1)) >> 8 of the per-pixel form, so that both give a pixel the same
        // weight.
        const __m128i flo = weightPlusOne(mlo, op), fhi = weightPlusOne(mhi, op);
        __m128i Rlo, Nlo, Rhi, Nhi;
        pastel.blend(o.lo, tip.lo, flo, Rlo, Nlo);
        pastel.blend(o.hi, tip.hi, fhi, Rhi, Nhi);
        // A weight of 0 leaves output and tip alone.
        const __m128i f4 = _mm_setr_epi32(_mm_extract_epi16(flo, 0), _mm_extract_epi16(flo, 4),
                                          _mm_extract_epi16(fhi, 0), _mm_extract_epi16(fhi, 4));
        const __m128i skip = _mm_cmpeq_epi32(f4, zero());
        store4(o, Rlo, Rhi, skip, out + i, outLow + i);
        // It is the tip that depends on skip: blend renews N without regard to f, while mix with a
        // weight of 0 already returns O.
        store4(tip, Nlo, Nhi, skip, in + i, tipLow);
    }
}

// Paint, one pixel at a time: k = m ((T op) >> 16) >> 8 in 1/65536, and the
// quotient S_a 65536 / max(O_a, T) through the reciprocal estimate.  Pixels
// whose input word is 0 or whose k is 0 are left alone, as in the portable
// form: blending nothing must not wear the canvas down.

namespace {

inline __m128i paint16(uint32_t s, __m128i O, uint32_t k, uint32_t T)
{
    // (k s 256) >> 16, the ink in 16 bits, as the portable (k s) >> 8.
    __m128i S = mulhi(constant(int(k)), to16(lanes(s)));
    const uint32_t Oa = uint32_t(_mm_extract_epi16(O, 3));
    // On an empty canvas the ink is the whole result, and no quotient is formed.
    if (Oa != 0) {
        const uint32_t Sa = uint32_t(_mm_extract_epi16(S, 3));
        // T as the least divisor lets paint build up on a thin canvas; above T the quotient takes
        // about as much alpha from the canvas as the ink adds.
        const float divisor = float(Oa > T ? Oa : T);
        const float q = float(Sa) * 65536.0f * _mm_cvtss_f32(_mm_rcp_ss(_mm_set_ss(divisor)));
        int qi = _mm_cvtss_si32(_mm_set_ss(q));
        // The estimate is not exact, so qi is held to 0 to 65535; outside that range 65535 - qi
        // would not fit a lane.
        qi = qi < 0 ? 0 : qi > 65535 ? 65535 : qi;
        // The saturating sum stands for the portable clamp when a canvas colour lies above its
        // alpha.
        S = _mm_adds_epu16(S, mulhi(O, constant(65535 - qi)));
    }
    return S;
}

} // namespace

void PaintBlender::blend_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in, unsigned char* mask,
                                  unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    const uint32_t T = uint32_t(static_cast<const PaintBlender&>(*b).threshold16());
    // T op is at most 65535 x 65535 and fits 32 bits. Both factors are the same for the whole run,
    // so the product is taken out of the loop.
    const uint32_t Top = (T * op) >> 16;
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask, s = *in;
        // The mask counts as m / 256 here, not (m + 1) / 256: T = 32768, op = 65535 and m = 255
        // give Top = 32767 and k = 32639.
        const uint32_t k = (m * Top) >> 8;
        if (m == 0 || s == 0 || k == 0)
            continue;
        // The 8-bit canvas is widened so that paint16 serves both depths; the shift then drops the
        // fraction.
        const __m128i r = _mm_srli_epi16(paint16(s, to16(lanes(out[i])), k, T), 8);
        out[i] = unsigned(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
    }
}

void PaintBlender::blend_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow, unsigned int* in,
                                   unsigned int*, unsigned char* mask, unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    const uint32_t T = uint32_t(static_cast<const PaintBlender&>(*b).threshold16());
    const uint32_t Top = (T * op) >> 16;
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t m = *mask, s = *in;
        // The same weight as in the 8-bit kernel; the depths differ just in how the canvas is read
        // and stored.
        const uint32_t k = (m * Top) >> 8;
        if (m == 0 || s == 0 || k == 0)
            continue;
        store1(paint16(s, wide1(out[i], outLow + i), k, T), out[i], outLow + i);
    }
}

// SolidColorPaint: each channel rises towards t = (T s) >> 8 by e / 65536 of
// the way; exactly the portable formula.

namespace {

inline __m128i solid16(__m128i s, __m128i O, __m128i T, __m128i e)
{
    const __m128i t = mulhi(T, to16(s));
    // The saturating difference is 0 where the canvas is already above t, so no channel is
    // lowered. The sum ends at or below the larger of O and t and needs no saturation. T = 65535,
    // s = 200, O = 25600 and e = 32768 give 25600 + 12799 = 38399.
    return _mm_add_epi16(O, mulhi(_mm_subs_epu16(t, O), e));
}

} // namespace

void SolidColorPaintBlender::blend_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in,
                                            unsigned char* mask, unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    const __m128i T = constant(static_cast<const SolidColorPaintBlender&>(*b).threshold16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        // op + 1 makes full opacity count as 65536, so e reaches at most 65280 and fits a lane.
        const uint32_t e = ((op + 1) * *mask) >> 8;
        if (e == 0)
            continue;
        const __m128i r = _mm_srli_epi16(solid16(lanes(*in), to16(lanes(out[i])), T, constant(int(e))), 8);
        out[i] = unsigned(_mm_cvtsi128_si32(_mm_packus_epi16(r, r)));
    }
}

void SolidColorPaintBlender::blend_chunk_8_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* in,
                                                  unsigned char* mask, unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op = constant(b->opacity16());
    const __m128i T = constant(static_cast<const SolidColorPaintBlender&>(*b).threshold16());
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step, mask += 4 * maskStep) {
        const uint32_t m4 = load4Bytes(mask);
        if (m4 == 0)
            continue;
        __m128i* p = reinterpret_cast<__m128i*>(out + i);
        // The aligned load and store require out on a 16-byte boundary; in may lie anywhere.
        const __m128i s = loadWords(in), d = _mm_load_si128(p);
        __m128i mlo, mhi;
        maskLanes4(m4, mlo, mhi);
        const __m128i rlo = solid16(_mm_unpacklo_epi8(s, zero()), to16(_mm_unpacklo_epi8(d, zero())), T,
                                    weightPlusOne(mlo, op));
        const __m128i rhi = solid16(_mm_unpackhi_epi8(s, zero()), to16(_mm_unpackhi_epi8(d, zero())), T,
                                    weightPlusOne(mhi, op));
        // No select is needed: a mask byte of 0 gives a weight of 0, solid16 returns the canvas
        // value as it was, and the shift restores its byte.
        _mm_store_si128(p, _mm_packus_epi16(_mm_srli_epi16(rlo, 8), _mm_srli_epi16(rhi, 8)));
    }
}

void SolidColorPaintBlender::blend_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                             unsigned int* in, unsigned int*, unsigned char* mask,
                                             unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const uint32_t op = uint32_t(b->opacity16());
    const __m128i T = constant(static_cast<const SolidColorPaintBlender&>(*b).threshold16());
    for (unsigned long i = 0; i < count; ++i, in += step, mask += maskStep) {
        const uint32_t e = ((op + 1) * *mask) >> 8;
        if (e == 0)
            continue;
        // The rise is stored with its low-order byte, so steps too small for the 8-bit kernel are
        // kept.
        store1(solid16(lanes(*in), wide1(out[i], outLow + i), T, constant(int(e))), out[i], outLow + i);
    }
}

void SolidColorPaintBlender::blend_chunk_16_m_sse2(GenericBlender* b, unsigned int* out, unsigned int* outLow,
                                                   unsigned int* in, unsigned int*, unsigned char* mask,
                                                   unsigned long count)
{
    const int step = b->inputStep(), maskStep = b->maskStep();
    const __m128i op = constant(b->opacity16());
    const __m128i T = constant(static_cast<const SolidColorPaintBlender&>(*b).threshold16());
    for (unsigned long i = 0; i < count; i += 4, in += 4 * step, mask += 4 * maskStep) {
        const uint32_t m4 = load4Bytes(mask);
        if (m4 == 0)
            continue;
        // Wide4 loads unaligned, so unlike the 8-bit chunk form this one does not need an aligned
        // out.
        const Wide4 o(out + i, outLow + i);
        const __m128i s = loadWords(in);
        __m128i mlo, mhi;
        maskLanes4(m4, mlo, mhi);
        // A mask byte of 0 gives a weight of 0: the pixel keeps its value.
        store4(o, solid16(_mm_unpacklo_epi8(s, zero()), o.lo, T, weightPlusOne(mlo, op)),
               solid16(_mm_unpackhi_epi8(s, zero()), o.hi, T, weightPlusOne(mhi, op)), zero(), out + i,
               outLow + i);
    }
}

#endif

namespace {

BrushModeKernels makeTable()
{
    // Starting from the portable table leaves a valid entry wherever no SSE2 kernel is set:
    // MarkerColorless keeps its portable ones as a whole. Without SSE2 the copy is returned as it
    // is.
    BrushModeKernels t = brushModePortableKernels();
#if defined(__SSE2__)
    const auto at = [&t](BlendMode mode) -> BlendKernelSet& { return t.modes[mode - kFirstBrushMode]; };

    // blend_8 is not replaced, so plain runs still use the portable copy or fill, and the SSE2
    // form serves as the chunk entry.
    BlendKernelSet& replace = at(eBlendReplace);
    replace.blend_8_m = ReplaceBlender::blend_8_m_sse2;
    replace.blend_16_m = ReplaceBlender::blend_16_m_sse2;
    replace.blend_chunk_8 = ReplaceBlender::blend_chunk_8_sse2;
    replace.blend_chunk_8_m = ReplaceBlender::blend_chunk_8_m_sse2;
    replace.blend_chunk_16_m = ReplaceBlender::blend_chunk_16_m_sse2;
    at(eBlendMarker).blend_16_m = MarkerBlender::blend_16_m_sse2;
    // The wrapper has to be instantiated again with the SSE2 kernel; the copied entry would still
    // lead to the portable one.
    at(eBlendMarker).blend_8_m = eightBitThrough16<MarkerBlender::blend_16_m_sse2>;
    at(eBlendMarker).blend_chunk_16_m = MarkerBlender::blend_chunk_16_m_sse2;
    at(eBlendSmudge).blend_16_m = SmudgeBlender::blend_16_m_sse2;
    at(eBlendSmudge).blend_8_m = eightBitThrough16<SmudgeBlender::blend_16_m_sse2>;
    at(eBlendSmudge).blend_chunk_16_m = SmudgeBlender::blend_chunk_16_m_sse2;
    at(eBlendGlowBrush).blend_8_m = GlowBrushBlender::blend_8_m_sse2;
    // The per-pixel kernel also serves as the chunk kernel, since it takes any count and any
    // alignment. The same holds for Paint's 16-bit entry below.
    at(eBlendGlowBrush).blend_chunk_8_m = GlowBrushBlender::blend_8_m_sse2;
    at(eBlendPastel).blend_16_m = PastelBlender::blend_16_m_sse2;
    at(eBlendPastel).blend_8_m = eightBitThrough16<PastelBlender::blend_16_m_sse2>;
    at(eBlendPastel).blend_chunk_16_m = PastelBlender::blend_chunk_16_m_sse2;
    at(eBlendPaint).blend_8_m = PaintBlender::blend_8_m_sse2;
    at(eBlendPaint).blend_16_m = PaintBlender::blend_16_m_sse2;
    at(eBlendPaint).blend_chunk_16_m = PaintBlender::blend_16_m_sse2;
    BlendKernelSet& solid = at(eBlendSolidColorPaint);
    solid.blend_8_m = SolidColorPaintBlender::blend_8_m_sse2;
    solid.blend_chunk_8_m = SolidColorPaintBlender::blend_chunk_8_m_sse2;
    solid.blend_16_m = SolidColorPaintBlender::blend_16_m_sse2;
    solid.blend_chunk_16_m = SolidColorPaintBlender::blend_chunk_16_m_sse2;
#endif
    return t;
}

} // namespace

const BrushModeKernels& brushModeSSE2Kernels()
{
    // The first call builds the table and, through makeTable, the portable one before it, so the
    // result does not depend on the order in which source files are initialised.
    static const BrushModeKernels table = makeTable();
    return table;
}

} // namespace npc
