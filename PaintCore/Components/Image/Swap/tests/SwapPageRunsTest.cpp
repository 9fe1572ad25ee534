/*
 * Holds two kernel tables, portable and SSE2, to the same answers. Plane splitting, run scans and
 * pair counts are compared with plain loops written here, while the checksum sums of one table are
 * compared with those of the other. Inputs come from generators with fixed seeds, and the trace
 * messages name the form, length or limit at which a check failed.
 */
#include "SwapPageRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;

// Keeps a reference, not a copy, so the table must outlive the Form.
struct Form { const char* name; const SwapPageRunsKernels& kernels; };

// A table added here reaches the tests that loop over forms(); BothFormsGiveTheSameSums names its
// two tables itself and has to be extended by hand.
std::vector<Form> forms()
{
    return {{"portable", swapPageRunsPortableKernels()}, {"SSE2", swapPageRunsSSE2Kernels()}};
}

Bytes randomBytes(std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    Bytes bytes(n);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

TEST(SwapPageRuns, PlanesOfBothFormsRoundTrip)
{
    // Empty input, one pixel, the counts on either side of 16, two sixteens and one over, and
    // 65536 bytes of pixels.
    const int counts[] = {0, 1, 15, 16, 17, 33, 16384};
    for (int count : counts) {
        SCOPED_TRACE(testing::Message() << count << " pixels");
        const Bytes pixels = randomBytes(size_t(count) * 4, static_cast<unsigned>(count));
        Bytes want(pixels.size());
        // Byte k of pixel p belongs at k * count + p: with 16 pixels, byte 1 of pixel 2 moves from
        // offset 9 to offset 18.
        for (int p = 0; p < count; ++p)
            for (int k = 0; k < 4; ++k)
                want[size_t(k) * count + p] = pixels[size_t(p) * 4 + k];
        for (const Form& form : forms()) {
            SCOPED_TRACE(form.name);
            // The extra 0xA5 at the end shows a write one byte too far, and it keeps data()
            // pointing at real storage when count is 0.
            Bytes planes(pixels.size() + 1, 0xA5), back(pixels.size() + 1, 0xA5);
            form.kernels.toPlanes(pixels.data(), count, planes.data());
            EXPECT_TRUE(std::equal(want.begin(), want.end(), planes.begin()));
            EXPECT_EQ(planes.back(), 0xA5);
            form.kernels.fromPlanes(planes.data(), count, back.data());
            EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), back.begin()));
            EXPECT_EQ(back.back(), 0xA5);
        }
    }
}

// The scans of both forms against a plain search, from every start to every
// end of bytes with runs of every length.
TEST(SwapPageRuns, ScansFindTheFirstMatch)
{
    std::mt19937 random(3);
    Bytes bytes;
    while (bytes.size() < 300) {
        const int run = 1 + static_cast<int>(random() % 40);
        // About two draws in three add a single byte, the rest a run of 1 to 40. With only three
        // values, neighbouring draws can join into longer runs. The last run may overshoot, so n
        // lies between 300 and 339.
        bytes.insert(bytes.end(), random() % 3 ? 1 : run, static_cast<unsigned char>(random() % 3));
    }
    const int n = static_cast<int>(bytes.size());
    for (const Form& form : forms()) {
        SCOPED_TRACE(form.name);
        // Starts at 1 because the pair search looks at the byte before from. The first end equals
        // from, so the empty range is covered too, and both scans must then return from.
        for (int from = 1; from < n; from += 3) {
            for (int end = from; end <= n; end += 5) {
                // The expected index is that of the second byte of the pair, or end if there is
                // none. A pair may straddle the start: for bytes 5, 5 and from 1 the answer is 1.
                int pair = from;
                while (pair < end && bytes[pair] != bytes[pair - 1])
                    ++pair;
                ASSERT_EQ(form.kernels.equalPair(bytes.data(), from, end), pair) << from << " .. " << end;
                const unsigned char value = bytes[from];
                int other = from;
                while (other < end && bytes[other] == value)
                    ++other;
                ASSERT_EQ(form.kernels.runEnd(bytes.data(), from, end, value), other) << from << " .. " << end;
            }
        }
    }
}

TEST(SwapRecordChecksum, BothFormsGiveTheSameSums)
{
    const std::size_t lengths[] = {0, 1, 3, 4, 31, 32, 33, 100, 1024, 16383, 16384, 65536};
    for (std::size_t n : lengths) {
        SCOPED_TRACE(testing::Message() << n << " bytes");
        const Bytes data = randomBytes(n + 1, static_cast<unsigned>(n));
        std::uint32_t portable[16], sse2[16];
        swapPageRunsPortableKernels().checksumSums(data.data(), n, portable);
        swapPageRunsSSE2Kernels().checksumSums(data.data(), n, sse2);
        // Wrapped as byte vectors so that all 64 bytes are compared; the bare arrays would compare
        // as addresses.
        EXPECT_EQ(Bytes(reinterpret_cast<unsigned char*>(portable), reinterpret_cast<unsigned char*>(portable + 16)),
                  Bytes(reinterpret_cast<unsigned char*>(sse2), reinterpret_cast<unsigned char*>(sse2 + 16)));
        EXPECT_EQ(SwapRecordChecksum(data.data(), n, swapPageRunsPortableKernels()),
                  SwapRecordChecksum(data.data(), n, swapPageRunsSSE2Kernels()));
        // Only the n bytes count.
        Bytes longer = data;
        // Index n exists because data was made one byte longer than the length under test.
        longer[n] ^= 0xFF;
        EXPECT_EQ(SwapRecordChecksum(data.data(), n), SwapRecordChecksum(longer.data(), n));
    }
}

// Pairs counted one by one, stopping after the first step of kPairsStep bytes
// that takes them above limit.
int referencePairs(const Bytes& data, std::size_t n, int distance, int limit)
{
    int pairs = 0;
    // The first distance bytes have no partner, so 5 bytes at distance 4 give one comparison, and
    // n <= distance gives 0.
    for (std::size_t i = distance; i < n; ++i) {
        pairs += data[i] == data[i - distance];
        // Steps are counted from the start of the data, not from distance. A count equal to limit
        // goes on, and one that passes it inside a last, incomplete step is returned by the final
        // line.
        if ((i + 1) % kPairsStep == 0 && pairs > limit)
            return pairs;
    }
    return pairs;
}

// Both forms against the count above and the check's own sums, on bytes of
// every kind from none to a big page, with limits that stop the count early,
// late or never.
TEST(SwapRecordChecksum, SumsAndPairsOfBothFormsAgree)
{
    struct Kind { const char* name; int maxRun; int values; };
    const Kind kinds[] = {{"noise", 1, 256}, {"runs of a few values", 6, 3}, {"long runs", 300, 4}};
    const std::size_t lengths[] = {0, 1, 5, 16, 17, 31, 32, 63, 64, 65, 100, 1023, 1024, 1025, 4103, 16384, 65536};
    const int limits[] = {0, 40, 300, 1 << 30};
    std::mt19937 random(11);
    for (const Kind& kind : kinds) {
        for (std::size_t n : lengths) {
            Bytes data;
            while (data.size() < n + 1)
                data.insert(data.end(), 1 + random() % kind.maxRun, static_cast<unsigned char>(random() % kind.values));
            std::uint32_t want[16];
            // One set of sums serves every distance and limit below, since neither may influence
            // them.
            swapPageRunsPortableKernels().checksumSums(data.data(), n, want);
            for (int distance : {1, 4, 16}) {
                for (int limit : limits) {
                    SCOPED_TRACE(testing::Message() << kind.name << ", " << n << " bytes, distance " << distance
                                                    << ", limit " << limit);
                    const int pairs = referencePairs(data, n, distance, limit);
                    for (const Form& form : forms()) {
                        SCOPED_TRACE(form.name);
                        std::uint32_t sums[16] = {};
                        // The counts must agree even when the limit is passed, so each form has to
                        // stop at the same step as the reference.
                        ASSERT_EQ(form.kernels.sumsAndPairs(data.data(), n, distance, limit, sums), pairs);
                        // Past the limit the sums are not compared, as the count may have ended
                        // before the last bytes.
                        if (pairs <= limit) {
                            EXPECT_TRUE(std::equal(sums, sums + 16, want));
                        }
                    }
                }
            }
        }
    }
}

TEST(SwapRecordChecksum, EveryChangeOfOneWordIsSeen)
{
    const Bytes page = randomBytes(16384, 7);
    const std::uint32_t original = SwapRecordChecksum(page.data(), page.size());
    for (const Form& form : forms()) {
        SCOPED_TRACE(form.name);
        Bytes changed = page;
        for (std::size_t at = 0; at < page.size(); at += 97) {
            for (int bit : {0, 7, 31}) {
                // Rounds down to the start of a four-byte word, then picks the byte holding the
                // bit: at 97, bits 0 and 7 fall in byte 96 and bit 31 is the top bit of byte 99.
                const std::size_t byte = (at & ~std::size_t(3)) + bit / 8;
                changed[byte] ^= static_cast<unsigned char>(1u << (bit % 8));
                ASSERT_NE(SwapRecordChecksum(changed.data(), changed.size(), form.kernels), original)
                    << "byte " << byte << " bit " << bit % 8;
                // Restored so that the next check again differs from the page by a single bit.
                changed[byte] = page[byte];
            }
        }
        // Zeros that only lengthen the record change it too.
        Bytes zeros(64, 0);
        EXPECT_NE(SwapRecordChecksum(zeros.data(), 63, form.kernels), SwapRecordChecksum(zeros.data(), 64, form.kernels));
        // So does moving a word: the second sums weigh each block by its place.
        Bytes moved = page;
        // Exchanges the first word with the one 32 bytes on; a sum without weights would come out
        // the same.
        std::swap_ranges(moved.begin(), moved.begin() + 4, moved.begin() + 32);
        EXPECT_NE(SwapRecordChecksum(moved.data(), moved.size(), form.kernels), original);
    }
}

} // namespace
