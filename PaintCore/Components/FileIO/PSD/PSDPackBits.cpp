/*
 * Packs and unpacks single rows as byte runs. The encoder is a small state machine that can go
 * back and fold a short run into the literal before it; the decoder checks both buffers before
 * each copy. Neither keeps state between rows.
 */
#include "PSDPackBits.h"

namespace brvk {
namespace libPSD {

int PackBitsEncodeRow(const std::uint8_t* row, int width, std::uint8_t* out, int capacity)
{
    enum State { kBase, kLiteral, kRun, kLiteralRun };
    State state = kBase;
    std::uint8_t* op = out;
    std::uint8_t* const end = out + capacity;
    std::uint8_t* lastLiteral = nullptr;
    const std::uint8_t* bp = row;
    int left = width;
    while (left > 0) {
        const std::uint8_t b = *bp++;
        --left;
        int n = 1;
        for (; left > 0 && *bp == b; --left, ++bp)
            ++n;
    again:
        // Each pass writes at most 2 bytes, so this one check covers every branch, and each jump
        // back repeats it.
        if (end - op < 2)
            return -1;
        switch (state) {
        case kBase:
        case kRun:
        case kLiteral:
            if (n > 1) {
                state = state == kLiteral ? kLiteralRun : kRun;
                // A header counts at most 128 bytes: a run of 300 is coded as 128, 128 and 44.
                const int piece = n > 128 ? 128 : n;
                *op++ = std::uint8_t(1 - piece);
                *op++ = b;
                n -= piece;
                if (n > 0) {
                    // The rest of a long run is a run of its own.
                    state = kRun;
                    goto again;
                }
            } else if (state == kLiteral) {
                // The header holds the count less one, so 127 means 128 bytes and the literal is
                // full.
                if (++(*lastLiteral) == 127)
                    state = kBase;
                *op++ = b;
            } else {
                lastLiteral = op;
                *op++ = 0;
                *op++ = b;
                state = kLiteral;
            }
            break;
        case kLiteralRun:
            // A literal, a 2-byte run and a single byte become one literal.
            if (n == 1 && op[-2] == std::uint8_t(-1) && *lastLiteral < 126) {
                *lastLiteral += 2;
                state = *lastLiteral == 127 ? kBase : kLiteral;
                op[-2] = op[-1];
            } else {
                state = kRun;
            }
            goto again;
        }
    }
    int length = int(op - out);
    if (length % 2) {
        if (op == end)
            return -1;
        *op = 128;
        ++length;
    }
    return length;
}

bool PackBitsDecodeRow(const std::uint8_t* in, size_t inLength, std::uint8_t* out, size_t outLength,
                       size_t& decoded)
{
    size_t i = 0, o = 0;
    while (i < inLength) {
        const std::uint8_t n = in[i++];
        if (n < 128) {
            const size_t count = size_t(n) + 1;
            // Comparing with the room left, rather than adding to the index, cannot overflow.
            if (count > inLength - i || count > outLength - o)
                return false;
            for (size_t k = 0; k < count; ++k)
                out[o + k] = in[i + k];
            i += count;
            o += count;
        } else if (n > 128) {
            const size_t count = 257 - size_t(n);
            if (i >= inLength || count > outLength - o)
                return false;
            const std::uint8_t value = in[i++];
            for (size_t k = 0; k < count; ++k)
                out[o + k] = value;
            o += count;
        }
    }
    // Set on success alone; a short row is no failure, so the caller has to compare.
    decoded = o;
    return true;
}

} // namespace libPSD
} // namespace brvk
