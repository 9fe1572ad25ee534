#include "ilPixelRuns.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kPagePixels = 128 * 128;
constexpr std::size_t kBigPageBytes = kPagePixels * 4;
constexpr std::size_t kSmallPageBytes = kPagePixels;

unsigned alphaOf(unsigned pixel) { return pixel >> 24; }
unsigned largestColourOf(unsigned pixel)
{
    return std::max({pixel & 0xffu, (pixel >> 8) & 0xffu, (pixel >> 16) & 0xffu});
}

struct AlphaSurvey
{
    unsigned largestAlpha = 0;
    int invalidCount = 0;
    unsigned largestExcess = 0;   // colour byte minus alpha, over the invalid bytes
};

AlphaSurvey survey(const unsigned* p, int n)
{
    AlphaSurvey s;
    for (int i = 0; i < n; ++i) {
        const unsigned alpha = alphaOf(p[i]);
        const unsigned colour = largestColourOf(p[i]);
        s.largestAlpha = std::max(s.largestAlpha, alpha);
        if (colour > alpha) {
            ++s.invalidCount;
            s.largestExcess = std::max(s.largestExcess, colour - alpha);
        }
    }
    return s;
}

int classify(const AlphaSurvey& s)
{
    if (s.invalidCount == 0)
        return ilAlphasValid;
    if (s.largestExcess <= 2)
        return ilAlphasSlightlyLow;
    return s.largestAlpha == 0 ? ilAlphasAllZero : ilAlphasTooLow;
}

} // namespace

void Copy64K(unsigned* dst, const unsigned* src)
{
    std::memcpy(dst, src, kBigPageBytes);
}

void Copy16K(unsigned char* dst, const unsigned char* src)
{
    std::memcpy(dst, src, kSmallPageBytes);
}

void Set16K(unsigned char* dst, unsigned char v)
{
    std::memset(dst, v, kSmallPageBytes);
}

int AnalyseAlphas(const unsigned* p, int n)
{
    return classify(survey(p, n));
}

void BumpBadAlphas(unsigned* p, int n)
{
    for (int i = 0; i < n; ++i) {
        const unsigned colour = largestColourOf(p[i]);
        if (colour > alphaOf(p[i]))
            p[i] = (p[i] & 0x00ffffffu) | (colour << 24);
    }
}

void PreMultiplyPixels(unsigned* p, int n)
{
    // The exact single-precision steps are part of the result: stored pages
    // must come out the same whichever code path repaired them.
    const float inv255 = 1.0f / 255.0f;
    for (int i = 0; i < n; ++i) {
        const unsigned alpha = alphaOf(p[i]);
        const float a = static_cast<float>(alpha) * inv255;
        unsigned out = alpha << 24;
        for (int shift = 0; shift < 24; shift += 8) {
            const float c = static_cast<float>((p[i] >> shift) & 0xffu);
            const float v = ((c * inv255) * a) * 255.0f;
            out |= (static_cast<unsigned>(v) & 0xffu) << shift;
        }
        p[i] = out;
    }
}

void ForcePixelAlphaOne(unsigned* p)
{
    *p |= 0xff000000u;
}

void ForcePixelsAlphaOne(unsigned* p, int n)
{
    for (int i = 0; i < n; ++i)
        p[i] |= 0xff000000u;
}

void ForcePixelsAlphaValid(unsigned* p, int n)
{
    switch (AnalyseAlphas(p, n)) {
    case ilAlphasValid: break;
    case ilAlphasSlightlyLow: BumpBadAlphas(p, n); break;
    case ilAlphasAllZero: ForcePixelsAlphaOne(p, n); break;
    default: PreMultiplyPixels(p, n); break;
    }
}

int TestTransBig(const unsigned* page, const ilTile* part)
{
    if (part && (part->x != 0 || part->y != 0 || part->nx != 128 || part->ny != 128))
        return ilTransMixed;
    const unsigned b = alphaOf(page[0]);
    if (b != 0 && b != 255)
        return ilTransMixed;
    // Corners and a few inner pixels first, so that a mixed page is usually
    // rejected before the full scan.
    for (int sample : {127, 16256, 16383, 4031, 12223, 8095, 8159}) {
        if (alphaOf(page[sample]) != b)
            return ilTransMixed;
    }
    // Then the whole page a block at a time: an alpha that differs anywhere in
    // a block shows in the OR of the block's differences, a loop the compiler
    // vectorises (a pixel at a time, an opaque page took as long as copying
    // it several times over).
    constexpr int kBlock = 256;
    const unsigned expected = b << 24;
    for (int start = 0; start < kPagePixels; start += kBlock) {
        unsigned differs = 0;
        for (int i = start; i < start + kBlock; ++i)
            differs |= page[i] ^ expected;
        if (alphaOf(differs) != 0)
            return ilTransMixed;
    }
    return b == 0 ? ilTransClear : ilTransOpaque;
}
