#pragma once

#include <cstdint>

// The four tile codings of IFF images.  Every decoder writes the tile's
// pixels row by row, 4 bytes per pixel, channel c of a pixel at byte c
// (0 alpha, 1 blue, 2 green, 3 red), then reorders each pixel to blue, green,
// red, alpha.  Only the most significant byte of each value is kept.  No
// decoder reads past the coded length or writes past the tile.

enum : int {
    IL_ERR_CODING = 23, // a run longer than what is left, or data of the wrong length
    IL_ERR_NO_CODER = 108,
};

struct ILcodingParams
{
    int m_width = 0;         // tile width
    int m_height = 0;        // tile height
    int m_bytes = 1;         // bytes per channel value
    unsigned m_channelMask = 0;
    int m_reserved = 0;
    int m_outChannels = 4;
    int m_stride = 0;        // output row stride in pixels
    bool m_eightBit = true;
    int64_t m_codedLength = 0;
};

using ILdecoder = int64_t (*)(unsigned char* destination, const unsigned char* coded, const ILcodingParams& params);

// The decoder of a compression value (its low 16 bits select one of 65
// slots); null when it has none.
ILdecoder ILfindcompressor(uint32_t value, const char** name);

int ILstoredChannels(unsigned mask);
int64_t ILuncompressedSize(const ILcodingParams& params);

// Each returns the bytes written into destination, 0 on failure (error 23).
int64_t ILunpack(unsigned char* destination, const unsigned char* coded, const ILcodingParams& params);
int64_t ILunpackrle(unsigned char* destination, const unsigned char* coded, const ILcodingParams& params);
int64_t ILunpackqrl(unsigned char* destination, const unsigned char* coded, const ILcodingParams& params);
int64_t ILunpackqr4(unsigned char* destination, const unsigned char* coded, const ILcodingParams& params);

// Channel order 0, 1, 2, 3 to 1, 2, 3, 0 in place.
void ConvertABGRtoBGRA(unsigned char* pixels, const ILcodingParams& params);

// Header flags.
enum : unsigned {
    IL_FLAG_COLOUR = 0x1,
    IL_FLAG_ALPHA = 0x2,
    IL_FLAG_DEPTH = 0x4,
    IL_FLAG_NO_COLOUR = 0x10,
};

// Fills what a tile does not store: grey copied into red and blue, alpha 255.
void ILfill(unsigned char* pixels, int width, int height, int kind, int stride, unsigned flags);
