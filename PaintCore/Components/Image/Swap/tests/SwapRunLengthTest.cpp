#include "SwapFile.h"
#include "SwapRunLength.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Appends count bytes of value as the repeat packets the encoder writes.
void appendRepeats(Bytes& stream, int count, unsigned char value)
{
    for (; count > 0; count -= 128) {
        stream.push_back(static_cast<unsigned char>(count < 128 ? count : 128));
        stream.push_back(value);
    }
}

Bytes encode(const Bytes& in)
{
    Bytes out(RunLengthBufferSize(static_cast<int>(in.size())));
    const int n = EncodeRunLength(in.data(), static_cast<int>(in.size()), out.data());
    out.resize(n < static_cast<int>(in.size()) ? n : 0);
    return out;
}

struct StreamCase {
    const char* name;
    Bytes page;
    Bytes stream;   // empty: stored raw
};

std::vector<StreamCase> streamCases()
{
    const int n = SwapFile::kSmallPageSize;
    std::vector<StreamCase> cases;

    {   // Literals, a repeat of three, one literal, then zeros.
        Bytes page(n, 0);
        const unsigned char head[] = {1, 2, 3, 3, 3, 4};
        std::copy(head, head + 6, page.begin());
        Bytes stream = {130, 1, 2, 3, 3, 129, 4};
        appendRepeats(stream, n - 6, 0);
        cases.push_back({"literals, repeat, literal, zeros", page, stream});
    }
    {   // The 129th equal byte goes on as a repeat run of its own.
        Bytes page(n, 0);
        std::fill(page.begin(), page.begin() + 129, 7);
        page[129] = 9;
        Bytes stream = {128, 7, 1, 7, 129, 9};
        appendRepeats(stream, n - 130, 0);
        cases.push_back({"129 equal bytes then another", page, stream});
    }
    {   // Runs of three: two bytes for three, and a last literal.
        Bytes page(n);
        for (int i = 0; i < n; ++i)
            page[i] = static_cast<unsigned char>(i / 3);
        Bytes stream;
        for (int t = 0; t < n / 3; ++t)
            appendRepeats(stream, 3, static_cast<unsigned char>(t));
        stream.push_back(129);
        stream.push_back(static_cast<unsigned char>(n / 3));
        cases.push_back({"runs of three", page, stream});
    }
    {   // Zeros first: the literal half comes after the halfway check.
        Bytes page(n, 0);
        for (int i = n / 2; i < n; ++i)
            page[i] = static_cast<unsigned char>(i * 7 + 1);
        Bytes stream;
        appendRepeats(stream, n / 2, 0);
        for (int i = n / 2; i < n; i += 127) {
            const int count = std::min(127, n - i);
            stream.push_back(static_cast<unsigned char>(128 + count));
            stream.insert(stream.end(), page.begin() + i, page.begin() + i + count);
        }
        cases.push_back({"zeros, then all different", page, stream});
    }

    Bytes different(n);
    for (int i = 0; i < n; ++i)
        different[i] = static_cast<unsigned char>(i * 7);
    cases.push_back({"all neighbours different: raw", different, {}});

    // Four stream bytes for every three; whole, the page would compress, but
    // the stream passes half the page before half the input.
    Bytes costlyFirst(n, 0);
    for (int i = 0; i < n / 2; ++i)
        costlyFirst[i] = i % 3 == 2 ? 2 : 1;
    cases.push_back({"pair, single, ..., then zeros: given up early", costlyFirst, {}});

    Bytes pairs(n);
    for (int i = 0; i < n; ++i)
        pairs[i] = static_cast<unsigned char>(i / 2);
    cases.push_back({"pairs: within 128 bytes of raw", pairs, {}});
    return cases;
}

TEST(SwapRunLength, EncodesPacketsAsExpected)
{
    for (const StreamCase& c : streamCases()) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode(c.page), c.stream);
        if (c.stream.empty())
            continue;
        Bytes decoded(c.page.size());
        EXPECT_EQ(DecodeRunLength(c.stream.data(), static_cast<int>(c.stream.size()), decoded.data(),
                                  static_cast<int>(decoded.size())),
                  static_cast<int>(c.page.size()));
        EXPECT_EQ(decoded, c.page);
    }
}

TEST(SwapRunLength, ZeroBigPageIsFiveHundredTwelveFullRepeats)
{
    SwapFile file;
    ASSERT_TRUE(file.SetSize(SwapFile::kBigPageSize));
    const Bytes page(SwapFile::kBigPageSize, 0);
    ASSERT_EQ(file.encodeRLE(page.data(), SwapFile::kBigPageSize), 1024);
    Bytes expected;
    appendRepeats(expected, SwapFile::kBigPageSize, 0);
    EXPECT_EQ(Bytes(SwapFile::EncodedData(), SwapFile::EncodedData() + 1024), expected);
}

TEST(SwapRunLength, BigPagesAreEncodedByPlane)
{
    // Each channel on its own is one value, though no two neighbouring bytes
    // are equal: planar order turns the page into four long runs.
    SwapFile file;
    ASSERT_TRUE(file.SetSize(SwapFile::kBigPageSize));
    Bytes page(SwapFile::kBigPageSize);
    for (int i = 0; i < SwapFile::kBigPageSize; ++i)
        page[i] = static_cast<unsigned char>(10 + i % 4);
    ASSERT_EQ(file.encodeRLE(page.data(), SwapFile::kBigPageSize), 1024);
    const unsigned char* stream = SwapFile::EncodedData();
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(stream[256 * k], 128);
        EXPECT_EQ(stream[256 * k + 1], 10 + k);
    }
}

// Pages of several kinds of structure; every stream the encoder keeps must be
// well formed, clearly shorter than the page and decode to the page.
TEST(SwapRunLength, RandomPagesRoundTrip)
{
    struct Kind { const char* name; int maxRun; int values; };
    const Kind kinds[] = {
        {"noise", 1, 256},
        {"short runs, few values", 4, 3},
        {"long runs", 300, 256},
        {"mixed runs", 40, 16},
        {"two values", 200, 2},
    };
    std::mt19937 random(12345);
    for (const Kind& kind : kinds) {
        for (int n : {SwapFile::kSmallPageSize, SwapFile::kBigPageSize}) {
            for (int trial = 0; trial < 20; ++trial) {
                SCOPED_TRACE(testing::Message() << kind.name << ", " << n << " bytes, trial " << trial);
                Bytes page;
                while (static_cast<int>(page.size()) < n) {
                    const int run = 1 + static_cast<int>(random() % kind.maxRun);
                    page.insert(page.end(), run, static_cast<unsigned char>(random() % kind.values));
                }
                page.resize(n);
                const Bytes stream = encode(page);
                if (stream.empty())
                    continue;
                EXPECT_LT(static_cast<int>(stream.size()) + 128, n);
                Bytes decoded(n);
                ASSERT_EQ(DecodeRunLength(stream.data(), static_cast<int>(stream.size()), decoded.data(), n), n);
                EXPECT_EQ(decoded, page);
            }
        }
    }
}

// The encoder's rules taken one input byte at a time, as a reference for the
// encoder, which takes runs at once.
int encodeByteByByte(const unsigned char* in, int n, unsigned char* out)
{
    int written = 0;
    const auto literal = [&](int from, int count) {
        if (count <= 0)
            return;
        out[written++] = static_cast<unsigned char>(128 + count);
        std::copy(in + from, in + from + count, out + written);
        written += count;
    };
    const auto repeat = [&](int count, unsigned char value) {
        out[written++] = static_cast<unsigned char>(count);
        out[written++] = value;
    };
    int start = 0, length = 0;
    bool repeating = false;
    for (int i = 0; i < n; ++i) {
        if (written + 128 >= n || (written > n / 2 && i < n / 2))
            return n;
        if (length == 0) {
            start = i;
            length = 1;
            repeating = false;
        } else if (!repeating) {
            ++length;
            if (in[i] == in[i - 1]) {
                literal(start, length - 2);
                start = i - 1;
                length = 2;
                repeating = true;
            } else if (length == 127) {
                literal(start, length);
                length = 0;
            }
        } else if (in[i] == in[start] && length < 128) {
            ++length;
        } else {
            const bool same = in[i] == in[start];
            repeat(length, in[start]);
            start = i;
            length = 1;
            repeating = same;
        }
    }
    if (length > 0) {
        if (repeating)
            repeat(length, in[start]);
        else
            literal(start, length);
    }
    return written + 128 >= n ? n : written;
}

// Pages of every kind of structure and lengths around the encoder's limits,
// with either kernel table: the same verdict and the same stream as the rules
// taken byte by byte.
TEST(SwapRunLength, StreamsAreThoseOfTheByteByByteRules)
{
    struct Form { const char* name; const SwapPageRunsKernels& kernels; };
    const Form forms[] = {{"portable", swapPageRunsPortableKernels()}, {"SSE2", swapPageRunsSSE2Kernels()}};
    const int lengths[] = {0, 1, 2, 127, 128, 129, 130, 200, 255, 256, 257, 1000, 16384, 65536};
    // Runs of 1 .. maxRun bytes of 1 .. values different values.
    struct Kind { int maxRun; int values; };
    const Kind kinds[] = {{1, 256}, {1, 2}, {2, 256}, {3, 4}, {8, 3}, {130, 2}, {300, 256}, {2, 16}};
    std::mt19937 random(45);
    for (const Form& form : forms) {
        for (int n : lengths) {
            for (const Kind& kind : kinds) {
                for (int trial = 0; trial < (n > 10000 ? 3 : 12); ++trial) {
                    SCOPED_TRACE(testing::Message() << form.name << ", " << n << " bytes, runs up to " << kind.maxRun
                                                    << " of " << kind.values << " values, trial " << trial);
                    Bytes page;
                    while (static_cast<int>(page.size()) < n) {
                        const int run = 1 + static_cast<int>(random() % kind.maxRun);
                        page.insert(page.end(), run, static_cast<unsigned char>(random() % kind.values));
                        // Now and then a stretch without two equal neighbours,
                        // around the length of a literal packet.
                        if (random() % 8 == 0) {
                            const int stretch = 120 + static_cast<int>(random() % 20) + (random() % 2) * 127;
                            for (int k = 0; k < stretch; ++k)
                                page.push_back(static_cast<unsigned char>(page.back() + 1 + random() % 200));
                        }
                    }
                    page.resize(n);
                    Bytes expected(RunLengthBufferSize(n)), got(RunLengthBufferSize(n));
                    const int want = encodeByteByByte(page.data(), n, expected.data());
                    ASSERT_EQ(EncodeRunLength(page.data(), n, got.data(), form.kernels), want);
                    if (want < n) {
                        ASSERT_TRUE(std::equal(expected.begin(), expected.begin() + want, got.begin()));
                    }
                }
            }
        }
    }
}

TEST(SwapRunLength, MalformedStreamsAreRefused)
{
    struct Case { const char* name; Bytes stream; int capacity; int expected; };
    const Case cases[] = {
        {"well formed", {3, 5, 130, 1, 2}, 8, 5},
        {"control byte 0", {3, 5, 0, 1}, 8, -1},
        {"repeat without its value", {3, 5, 4}, 8, -1},
        {"literal cut off", {131, 1, 2}, 8, -1},
        {"repeat past the capacity", {9, 1}, 8, -1},
        {"literal past the capacity", {3, 0, 134, 1, 2, 3, 4, 5, 6}, 8, -1},
        {"empty stream", {}, 8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes out(c.capacity + 16, 0xEE);
        EXPECT_EQ(DecodeRunLength(c.stream.data(), static_cast<int>(c.stream.size()), out.data(), c.capacity),
                  c.expected);
        for (int i = c.capacity; i < static_cast<int>(out.size()); ++i)
            ASSERT_EQ(out[i], 0xEE) << "written past the capacity at " << i;
    }
}

} // namespace

namespace {

// Random streams, mostly damaged encodings: the decoder never writes past its
// capacity (the vector is exactly that long) nor reads past the stream, and a
// stream it accepts decodes to no more than the capacity.
TEST(SwapRunLength, RandomStreamsStayInBounds)
{
    std::mt19937 random(5150);
    for (int trial = 0; trial < 3000; ++trial) {
        Bytes stream;
        if (trial % 2) {
            stream.resize(random() % 64);
            for (unsigned char& b : stream)
                b = static_cast<unsigned char>(random() % 4 == 0 ? 0x80 + random() % 3 : random());
        } else {
            Bytes page(1 + random() % 600);
            for (unsigned char& b : page)
                b = static_cast<unsigned char>(random() % 3);
            stream = encode(page);
            if (stream.empty())
                stream = page;
            stream[random() % stream.size()] ^= static_cast<unsigned char>(1 << (random() % 8));
            stream.resize(random() % (stream.size() + 1));
        }
        const int capacity = static_cast<int>(random() % 700);
        SCOPED_TRACE(testing::Message() << "trial " << trial << ", " << stream.size() << " bytes, capacity "
                                        << capacity);
        Bytes out(capacity);
        const int n = DecodeRunLength(stream.data(), static_cast<int>(stream.size()), out.data(), capacity);
        ASSERT_GE(n, -1);
        ASSERT_LE(n, capacity);
    }
}

} // namespace
