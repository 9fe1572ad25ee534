/*
 * Computes MD5 digests from input that arrives in pieces of any length. MD5Init() has to come
 * first; MD5Update() then collects bytes in the context's buffer and mixes each full 64-byte block
 * into the four state words. MD5Final() pads the message through MD5Update(), writes the state out
 * and clears the context, which needs MD5Init() again before further use.
 */
#include "qoMD5.h"

#include <cstring>

namespace {

inline unsigned int rotateLeft(unsigned int x, int n)
{
    // n has to be from 1 to 31, as a shift by 32 is undefined; the table below uses 4 to 23.
    return (x << n) | (x >> (32 - n));
}

inline unsigned int F(unsigned int x, unsigned int y, unsigned int z) { return (x & y) | (~x & z); }
inline unsigned int G(unsigned int x, unsigned int y, unsigned int z) { return (x & z) | (y & ~z); }
inline unsigned int H(unsigned int x, unsigned int y, unsigned int z) { return x ^ y ^ z; }
inline unsigned int I(unsigned int x, unsigned int y, unsigned int z) { return y ^ (x | ~z); }

// Per-step shift amounts, four per round.
const int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The sine table: floor(abs(sin(i + 1)) * 2^32).
const unsigned int kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

// One set bit followed by zeros. MD5Final() takes between 1 and 64 bytes of it.
const unsigned char kPadding[64] = {0x80};

// Bytes are taken little-endian whatever the machine order.
void decode(unsigned int* out, const unsigned char* in, unsigned int length)
{
    for (unsigned int i = 0, j = 0; j < length; ++i, j += 4)
        out[i] = static_cast<unsigned int>(in[j]) | (static_cast<unsigned int>(in[j + 1]) << 8) |
                 (static_cast<unsigned int>(in[j + 2]) << 16) | (static_cast<unsigned int>(in[j + 3]) << 24);
}

// The reverse of decode(). In both, length counts bytes and has to be a multiple of 4.
void encode(unsigned char* out, const unsigned int* in, unsigned int length)
{
    for (unsigned int i = 0, j = 0; j < length; ++i, j += 4) {
        out[j] = static_cast<unsigned char>(in[i] & 0xff);
        out[j + 1] = static_cast<unsigned char>((in[i] >> 8) & 0xff);
        out[j + 2] = static_cast<unsigned char>((in[i] >> 16) & 0xff);
        out[j + 3] = static_cast<unsigned char>((in[i] >> 24) & 0xff);
    }
}

// One 64-byte block step.
void MD5Transform(unsigned int state[4], const unsigned char block[64])
{
    unsigned int x[16];
    decode(x, block, 64);
    unsigned int a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        unsigned int f;
        int k;
        // Each round reads all 16 words in an order of its own: rounds two, three and four start
        // at words 1, 5 and 0, as i = 16 gives (5 * 16 + 1) % 16 = 1.
        switch (round) {
        case 0: f = F(b, c, d); k = i; break;
        case 1: f = G(b, c, d); k = (5 * i + 1) % 16; break;
        case 2: f = H(b, c, d); k = (3 * i + 5) % 16; break;
        default: f = I(b, c, d); k = (7 * i) % 16; break;
        }
        const unsigned int rotated = b + rotateLeft(a + f + x[k] + kSine[i], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = rotated;
    }
    // The old state is added to the result, so each block builds on those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

void MD5Init(MD5_CTX* context)
{
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void MD5Update(MD5_CTX* context, unsigned char* input, unsigned int length)
{
    // The bit count also tells how full the buffer is: after 70 bytes it is 560, and 560 >> 3 & 63
    // gives 6.
    unsigned int index = (context->count[0] >> 3) & 0x3f;
    const unsigned int bits = length << 3;
    context->count[0] += bits;
    // A sum smaller than what was added means that the low word wrapped, so one is carried. The
    // three bits that length << 3 pushes out are added to the high word just after.
    if (context->count[0] < bits)
        ++context->count[1];
    context->count[1] += length >> 29;

    const unsigned int partLength = 64 - index;
    unsigned int i = 0;
    // The buffer is topped up and transformed first, then whole blocks are taken straight from
    // input; the remainder, under 64 bytes, waits in the buffer.
    if (length >= partLength) {
        std::memcpy(&context->buffer[index], input, partLength);
        MD5Transform(context->state, context->buffer);
        for (i = partLength; i + 63 < length; i += 64)
            MD5Transform(context->state, &input[i]);
        index = 0;
    }
    if (length > i)
        std::memcpy(&context->buffer[index], &input[i], length - i);
}

void MD5Final(MD5_CTX* context, unsigned char* digest)
{
    unsigned char bits[8];
    // The length is encoded before padding, because MD5Update() counts the padding too.
    encode(bits, context->count, 8);
    const unsigned int index = (context->count[0] >> 3) & 0x3f;
    // Padding stops 8 bytes short of a block, leaving room for the length. With 3 bytes pending it
    // is 53, and 3 + 53 + 8 = 64; with 60 pending it is also 60, which fills two blocks.
    const unsigned int padLength = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, const_cast<unsigned char*>(kPadding), padLength);
    MD5Update(context, bits, 8);
    encode(digest, context->state, 16);
    // Leave nothing of the message behind in the context.
    std::memset(context, 0, sizeof(*context));
}
