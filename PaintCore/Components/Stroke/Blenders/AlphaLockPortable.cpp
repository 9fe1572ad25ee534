/*
 * Scales premultiplied words back to a saved alpha in plain C++, and supplies the table that
 * serves both as the fallback and as the base the SSE2 table is copied from. Scaled colours are
 * truncated to integers. A null saved array leaves the words as they are.
 */
#include <algorithm>

#include "AlphaLock.h"
#include "GenericBlender.h"

namespace npc {

namespace {

void extractAlpha(const unsigned int* words, unsigned char* saved, unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i)
        saved[i] = static_cast<unsigned char>(words[i] >> 24);
}

void replaceAlpha(unsigned int* words, const unsigned char* saved, unsigned long count)
{
    if (!saved)
        return;
    for (unsigned long i = 0; i < count; ++i) {
        const unsigned int keep = saved[i];
        const unsigned int alpha = words[i] >> 24;
        if (alpha == 0) {
            words[i] = keep << 24;
            continue;
        }
        // With 100 saved and a blended alpha of 200, k is 0.5 and a colour byte of 150 becomes 75.
        // The min below holds a colour that exceeds its own alpha to the saved alpha, as
        // premultiplied words require.
        const float k = float(keep) / float(alpha);
        unsigned int result = keep << 24;
        for (int c = 0; c < 3; ++c) {
            const unsigned int v = (words[i] >> (8 * c)) & 0xFF;
            result |= static_cast<unsigned int>(std::min(float(keep), float(v) * k)) << (8 * c);
        }
        words[i] = result;
    }
}

} // namespace

void GenericBlender::replaceAlpha_16(unsigned int* main, unsigned int* low, const unsigned char* savedMain,
                                     const unsigned char* savedLow, unsigned long count)
{
    if (!savedMain || !savedLow)
        return;
    for (unsigned long i = 0; i < count; ++i) {
        // Main and low bytes join into one 16-bit value: alpha 128,0 is 32768, and with 64,0 saved
        // k is 0.5, so colour 100,0 (25600) becomes 12800 and is split into 50,0.
        const unsigned int alpha = (main[i] >> 24) * 256 + (low[i] >> 24);
        if (alpha == 0) {
            main[i] = unsigned(savedMain[i]) << 24;
            low[i] = unsigned(savedLow[i]) << 24;
            continue;
        }
        const unsigned int keep = unsigned(savedMain[i]) * 256 + savedLow[i];
        const float k = float(keep) / float(alpha);
        unsigned int m = unsigned(savedMain[i]) << 24, l = unsigned(savedLow[i]) << 24;
        for (int c = 0; c < 3; ++c) {
            const unsigned int shift = 8 * unsigned(c);
            const unsigned int v = ((main[i] >> shift) & 0xFF) * 256 + ((low[i] >> shift) & 0xFF);
            const unsigned int scaled = static_cast<unsigned int>(std::min(float(keep), float(v) * k));
            m |= (scaled >> 8) << shift;
            l |= (scaled & 0xFF) << shift;
        }
        main[i] = m;
        low[i] = l;
    }
}

const AlphaLockKernels& alphaLockPortableKernels()
{
    // The plain loops need no alignment, so the same functions fill the chunk entries.
    static const AlphaLockKernels table = {extractAlpha, extractAlpha, replaceAlpha, replaceAlpha};
    return table;
}

} // namespace npc
