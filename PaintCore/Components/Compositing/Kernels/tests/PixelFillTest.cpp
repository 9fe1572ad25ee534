/*
 * Writes runs and whole pages into buffers prefilled with a guard word, then checks that the run
 * holds the value and its surroundings still hold the guard.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PixelFill.h"

namespace {

// Must differ from each value under test, or a stray write of that value would go unseen.
constexpr unsigned int kGuard = 0xA5A5A5A5u;

// Every value kind (byte-fill values and others) at every run length around the
// byte-fill and block thresholds; the words after the run stay untouched.
TEST(SetBigPix, WritesExactlyCountWords)
{
    const unsigned int values[] = {0u, 0xFFFFFFFFu, 0x12345678u, 0xFF000000u};
    for (unsigned int value : values) {
        for (unsigned int count = 0; count <= 40; ++count) {
            for (unsigned int start = 0; start < 2; ++start) { // both 8-byte alignments
                SCOPED_TRACE(testing::Message() << "value " << std::hex << value << std::dec << " count "
                                                << count << " start " << start);
                // The longest run ends before index 1 + 40 = 41, so at least 7 guard words follow
                // it.
                std::vector<unsigned int> words(48, kGuard);
                SetBigPix(words.data() + start, value, count);
                for (unsigned int k = 0; k < words.size(); ++k) {
                    const bool inRun = k >= start && k < start + count;
                    ASSERT_EQ(words[k], inRun ? value : kGuard) << "word " << k;
                }
            }
        }
    }
}

TEST(Set64K, FillsOnePageAndNoMore)
{
    const unsigned int values[] = {0u, 0xFFFFFFFFu, 0x80402010u};
    for (unsigned int value : values) {
        SCOPED_TRACE(value);
        // One guard word on each side: the page starts at index 1 and its last word is at index
        // kPageWords.
        std::vector<unsigned int> words(kPageWords + 2, kGuard);
        Set64K(words.data() + 1, value);
        EXPECT_EQ(words.front(), kGuard);
        EXPECT_EQ(words.back(), kGuard);
        for (unsigned int k = 1; k <= kPageWords; ++k)
            ASSERT_EQ(words[k], value) << "word " << k;
    }
}

} // namespace
