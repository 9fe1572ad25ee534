#include "SwapRunLength.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxRepeat = 128;
constexpr int kMaxLiteral = 127;

// The output side of the encoder.  Literal packets get their control byte and
// the room for their bytes; the bytes themselves are copied by fillLiterals
// once the stream is kept, so that a page given up on costs no copying.
class PacketWriter
{
public:
    explicit PacketWriter(unsigned char* out) : m_out(out) {}

    void repeat(int count, unsigned char value)
    {
        m_out[m_length++] = static_cast<unsigned char>(count);
        m_out[m_length++] = value;
    }

    void literal(int count)
    {
        if (count <= 0)
            return;
        m_out[m_length++] = static_cast<unsigned char>(128 + count);
        m_length += count;
    }

    // Copies the literal bytes of in into their packets, walking the stream.
    void fillLiterals(const unsigned char* in) const
    {
        int decoded = 0;
        for (int at = 0; at < m_length;) {
            const int control = m_out[at];
            if (control <= kMaxRepeat) {
                decoded += control;
                at += 2;
            } else {
                const int count = control - 128;
                std::memcpy(m_out + at + 1, in + decoded, count);
                decoded += count;
                at += 1 + count;
            }
        }
    }

    int length() const { return m_length; }

private:
    unsigned char* m_out;
    int m_length = 0;
};

} // namespace

int EncodeRunLength(const unsigned char* in, int n, unsigned char* out, const SwapPageRunsKernels& kernels)
{
    PacketWriter writer(out);
    int start = 0;     // first byte of the pending run
    int length = 0;    // 0: no pending run
    bool repeat = false;

    // Compression is given up, before a byte is taken, when it cannot pay.
    // The output only grows when a packet is written, so a check that passed
    // at one byte passes at every later one until the next packet: it is made
    // at the byte after each packet, and the scans take the bytes in between
    // at once.
    const int half = n / 2;
    const auto giveUp = [&](int at) { return writer.length() + 128 >= n || (writer.length() > half && at < half); };
    if (giveUp(0))
        return n;
    int i = 0;
    while (i < n) {
        const unsigned char b = in[i];
        if (length == 0) {
            start = i;
            length = 1;
            repeat = false;
            ++i;
        } else if (!repeat) {
            // A literal run grows up to the next two equal bytes, which begin a
            // repeat run; each time it grows to the longest literal packet
            // first, that packet is written and a new run begins at the byte
            // after it, whose pairs begin with the byte after that.
            int pair = kernels.equalPair(in, i, n);
            while (pair >= start + kMaxLiteral) {
                writer.literal(kMaxLiteral);
                start += kMaxLiteral;
                if (start >= n)
                    break;
                if (giveUp(start))
                    return n;
                if (pair == start)
                    pair = kernels.equalPair(in, start + 1, n);
            }
            if (start >= n) {
                length = 0;
                i = n;
            } else if (pair < n) {
                writer.literal(pair - 1 - start);
                if (pair - 1 > start && pair + 1 < n && giveUp(pair + 1))
                    return n;
                start = pair - 1;
                length = 2;
                repeat = true;
                i = pair + 1;
            } else {
                length = n - start;
                i = n;
            }
        } else if (b == in[start]) {
            // The run takes every equal byte that follows; each 129th closes a
            // repeat packet of 128 and goes on as a run of its own.
            const int end = kernels.runEnd(in, i + 1, n, b);
            while (end - start > kMaxRepeat) {
                writer.repeat(kMaxRepeat, b);
                start += kMaxRepeat;
                if (start + 1 < n && giveUp(start + 1))
                    return n;
            }
            length = end - start;
            i = end;
        } else {
            // A different byte ends a repeat run and begins a literal run.
            writer.repeat(length, in[start]);
            if (i + 1 < n && giveUp(i + 1))
                return n;
            start = i;
            length = 1;
            repeat = false;
            ++i;
        }
    }

    if (length > 0) {
        if (repeat)
            writer.repeat(length, in[start]);
        else
            writer.literal(length);
    }
    // The last packets may still bring the stream near the raw size.
    if (writer.length() + 128 >= n)
        return n;
    writer.fillLiterals(in);
    return writer.length();
}

int DecodeRunLength(const unsigned char* in, int inLength, unsigned char* out, int capacity)
{
    int pos = 0;
    int decoded = 0;
    while (pos < inLength) {
        const int control = in[pos++];
        if (control == 0)
            return -1;
        if (control <= 128) {
            if (pos >= inLength || decoded + control > capacity)
                return -1;
            std::memset(out + decoded, in[pos++], control);
            decoded += control;
        } else {
            const int count = control - 128;
            if (pos + count > inLength || decoded + count > capacity)
                return -1;
            std::memcpy(out + decoded, in + pos, count);
            pos += count;
            decoded += count;
        }
    }
    return decoded;
}
