/*
 * Decodes the bytes of one tile, raw or run-length coded in three ways, into 4-byte pixels.
 * ILfindcompressor picks the decoder by the header's compression value; the richer codings fall
 * back to simpler ones when a tile's channels or value size do not suit them. A decoder writes
 * alpha, blue, green, red by channel number and finishes with ConvertABGRtoBGRA. It returns the
 * tile's output size, or 0 with the last error set. ILfill then supplies the channels the image
 * does not store.
 */
#include "ILTileCodings.h"

#include <cstring>

#include "FLError.h"

namespace {

int fail()
{
    FLseterror(IL_ERR_CODING);
    return 0;
}

// The stored channels in increasing number.
int storedList(unsigned mask, int* channels)
{
    // Mask 0xE gives channels 1, 2, 3 and returns 3; mask 0x5 gives 0 and 2.
    int n = 0;
    for (int c = 0; c < 4; ++c) {
        if (mask & (1u << c))
            channels[n++] = c;
    }
    return n;
}

int64_t tileBytes(const ILcodingParams& p) { return int64_t(p.m_width) * p.m_height * 4; }

unsigned char* pixelAt(unsigned char* destination, const ILcodingParams& p, int64_t x, int64_t y)
{
    // The stride counts pixels, not bytes, and the sum is 64-bit because y and x are.
    return destination + (y * p.m_stride + x) * 4;
}

// Reads a stream of runs: each run a header byte h, count (h & 0x7F) + 1,
// one unit repeated when h & 0x80 is set, else count units.  put(i, unit)
// stores unit i of the count items.  False when a run passes count or the data.
template <class Put>
bool runs(const unsigned char*& in, const unsigned char* end, int64_t count, int unit, Put put)
{
    int64_t done = 0;
    while (done < count) {
        if (in >= end)
            return false;
        const unsigned char h = *in++;
        const int64_t n = (h & 0x7F) + 1;
        // Checked before anything is stored, so put never gets an index of count or more and
        // cannot write past the plane or row.
        if (n > count - done)
            return false;
        if (h & 0x80) {
            if (end - in < unit)
                return false;
            for (int64_t i = 0; i < n; ++i)
                put(done + i, in);
            in += unit;
        } else {
            if (end - in < n * unit)
                return false;
            for (int64_t i = 0; i < n; ++i, in += unit)
                put(done + i, in);
        }
        done += n;
    }
    return true;
}

} // namespace

int ILstoredChannels(unsigned mask)
{
    int channels[4];
    return storedList(mask, channels);
}

int64_t ILuncompressedSize(const ILcodingParams& p)
{
    // A 10 x 4 tile with mask 0xE and 1-byte values has 10 * 4 * 3 * 1 = 120 bytes.
    return int64_t(p.m_width) * p.m_height * ILstoredChannels(p.m_channelMask) * p.m_bytes;
}

ILdecoder ILfindcompressor(uint32_t value, const char** name)
{
    static const struct
    {
        const char* name;
        // The slots without an initialiser have a null name and a null decoder, which marks a
        // coding as unsupported.
        ILdecoder decoder;
    } slots[65] = {{"None", ILunpack}, {"RLE", ILunpackrle}, {"QRL", ILunpackqrl}, {"QR4", ILunpackqr4}};
    // The low 16 bits choose the slot, so 0x10001 selects slot 1. Values above 64 go to the last
    // slot, which is empty, and end in the same error as other empty slots.
    unsigned slot = value & 0xFFFFu;
    if (slot > 64)
        slot = 64;
    if (name)
        *name = slots[slot].name;
    if (!slots[slot].decoder)
        FLseterror(IL_ERR_NO_CODER);
    return slots[slot].decoder;
}

int64_t ILunpack(unsigned char* destination, const unsigned char* coded, const ILcodingParams& p)
{
    // The loops below read without checking for the end of the data; this exact match is what
    // keeps them inside it.
    if (p.m_codedLength != ILuncompressedSize(p))
        return fail();
    int channels[4];
    const int n = storedList(p.m_channelMask, channels);
    const unsigned char* in = coded;
    for (int y = 0; y < p.m_height; ++y) {
        for (int x = 0; x < p.m_width; ++x) {
            unsigned char* out = pixelAt(destination, p, x, y);
            // Values lie pixel by pixel, channel by channel. Of a 2-byte value the first byte is
            // kept and the step passes over the second.
            for (int i = 0; i < n; ++i, in += p.m_bytes)
                out[channels[i]] = in[0];
        }
    }
    ConvertABGRtoBGRA(destination, p);
    return tileBytes(p);
}

int64_t ILunpackrle(unsigned char* destination, const unsigned char* coded, const ILcodingParams& p)
{
    int channels[4];
    const int n = storedList(p.m_channelMask, channels);
    const unsigned char* in = coded;
    const unsigned char* end = coded + p.m_codedLength;
    const int64_t samples = int64_t(p.m_width) * p.m_height;
    // The first byte plane holds the most significant bytes; the rest is not needed.
    for (int i = 0; i < n; ++i) {
        const int c = channels[i];
        // A channel is one sequence over the whole tile, so a run may cross from one row into the
        // next. At width 10, sample 23 is column 3 of row 2.
        const bool ok = runs(in, end, samples, 1, [&](int64_t s, const unsigned char* unit) {
            pixelAt(destination, p, s % p.m_width, s / p.m_width)[c] = unit[0];
        });
        if (!ok)
            return fail();
    }
    ConvertABGRtoBGRA(destination, p);
    return tileBytes(p);
}

// Colour comes first as 3-byte units of blue, green, red, and alpha follows as a plane of its own.
// Runs end with the row, so one that crosses a row's end fails the tile.
int64_t ILunpackqrl(unsigned char* destination, const unsigned char* coded, const ILcodingParams& p)
{
    const int n = ILstoredChannels(p.m_channelMask);
    // The fallback returns directly, so the channel order is converted once, by the decoder that
    // did the work.
    if (p.m_bytes != 1 || n < 3)
        return ILunpackrle(destination, coded, p);
    const unsigned char* in = coded;
    const unsigned char* end = coded + p.m_codedLength;
    for (int y = 0; y < p.m_height; ++y) {
        const bool ok = runs(in, end, p.m_width, 3, [&](int64_t x, const unsigned char* unit) {
            unsigned char* out = pixelAt(destination, p, x, y);
            out[0] = 0;
            out[1] = unit[0];
            out[2] = unit[1];
            out[3] = unit[2];
        });
        if (!ok)
            return fail();
    }
    // This pass starts where the last colour row ended, so it has to come after all rows of
    // colour.
    if (p.m_channelMask & 1u) {
        for (int y = 0; y < p.m_height; ++y) {
            const bool ok = runs(in, end, p.m_width, 1, [&](int64_t x, const unsigned char* unit) {
                pixelAt(destination, p, x, y)[0] = unit[0];
            });
            if (!ok)
                return fail();
        }
    }
    ConvertABGRtoBGRA(destination, p);
    return tileBytes(p);
}

int64_t ILunpackqr4(unsigned char* destination, const unsigned char* coded, const ILcodingParams& p)
{
    if (p.m_bytes != 1 || ILstoredChannels(p.m_channelMask) != 4)
        return ILunpackqrl(destination, coded, p);
    const unsigned char* in = coded;
    const unsigned char* end = coded + p.m_codedLength;
    for (int y = 0; y < p.m_height; ++y) {
        const bool ok = runs(in, end, p.m_width, 4, [&](int64_t x, const unsigned char* unit) {
            // A unit already has the order alpha, blue, green, red, so it is copied whole.
            std::memcpy(pixelAt(destination, p, x, y), unit, 4);
        });
        if (!ok)
            return fail();
    }
    ConvertABGRtoBGRA(destination, p);
    return tileBytes(p);
}

void ConvertABGRtoBGRA(unsigned char* pixels, const ILcodingParams& p)
{
    if (p.m_outChannels != 4)
        return;
    for (int y = 0; y < p.m_height; ++y) {
        for (int x = 0; x < p.m_width; ++x) {
            unsigned char* px = pixelAt(pixels, p, x, y);
            // Alpha is saved first because the next line overwrites its place; the other three
            // each move down by one.
            const unsigned char a = px[0];
            px[0] = px[1];
            px[1] = px[2];
            px[2] = px[3];
            px[3] = a;
        }
    }
}

// Completes decoded pixels in blue, green, red, alpha order. Without the colour flag the green
// value is copied to blue and red, and without the alpha flag the pixel becomes opaque: 0, 90, 0,
// 0 turns into 90, 90, 90, 255 when both are missing.
void ILfill(unsigned char* pixels, int width, int height, int, int stride, unsigned flags)
{
    if ((flags & IL_FLAG_COLOUR) && (flags & IL_FLAG_ALPHA))
        return;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            unsigned char* px = pixels + (int64_t(y) * stride + x) * 4;
            if (!(flags & IL_FLAG_COLOUR))
                px[0] = px[2] = px[1];
            if (!(flags & IL_FLAG_ALPHA))
                px[3] = 255;
        }
    }
}
