#include "SwapRunLength.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kMaxRepeat = 128;
constexpr int kMaxLiteral = 127;

// The output side of the encoder.
class PacketWriter
{
public:
    explicit PacketWriter(unsigned char* out) : m_out(out) {}

    void repeat(int count, unsigned char value)
    {
        m_out[m_length++] = static_cast<unsigned char>(count);
        m_out[m_length++] = value;
    }

    void literal(const unsigned char* bytes, int count)
    {
        if (count <= 0)
            return;
        m_out[m_length++] = static_cast<unsigned char>(128 + count);
        std::memcpy(m_out + m_length, bytes, count);
        m_length += count;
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

    // The give-up checks are made before each byte is taken.  Between two
    // packets the output does not grow, so a check that passed at one byte
    // passes at every later one until the next packet: the scans below take
    // the bytes that only lengthen a run at once.
    const int half = n / 2;
    int i = 0;
    while (i < n) {
        if (writer.length() + 128 >= n || (writer.length() > half && i < half))
            return n;

        const unsigned char b = in[i];
        if (length == 0) {
            start = i;
            length = 1;
            repeat = false;
            ++i;
        } else if (!repeat) {
            // A literal run grows up to the next two equal bytes, which begin a
            // repeat run, or until it is as long as a literal packet can be.
            const int last = std::min(n, start + kMaxLiteral);
            const int pair = kernels.equalPair(in, i, last);
            if (pair < last) {
                writer.literal(in + start, pair - 1 - start);
                start = pair - 1;
                length = 2;
                repeat = true;
                i = pair + 1;
            } else if (last == start + kMaxLiteral) {
                writer.literal(in + start, kMaxLiteral);
                length = 0;
                i = last;
            } else {
                length = n - start;
                i = n;
            }
        } else if (b == in[start] && length < kMaxRepeat) {
            const int end = kernels.runEnd(in, i + 1, std::min(n, i + kMaxRepeat - length), b);
            length += end - i;
            i = end;
        } else {
            // A run of equal bytes that overflows goes on as a repeat run; a
            // different byte begins a literal run.
            const bool sameValue = b == in[start];
            writer.repeat(length, in[start]);
            start = i;
            length = 1;
            repeat = sameValue;
            ++i;
        }
    }

    if (length > 0) {
        if (repeat)
            writer.repeat(length, in[start]);
        else
            writer.literal(in + start, length);
    }
    // The last packets may still bring the stream near the raw size.
    return writer.length() + 128 >= n ? n : writer.length();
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
