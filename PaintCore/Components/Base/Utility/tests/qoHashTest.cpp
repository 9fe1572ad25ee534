/*
 * Checks a table-driven hash function and a hash map that takes its nodes from a pool. The
 * expected hashes are rebuilt from the same four boxes the function uses, so a wrong box entry
 * would cancel out; that is why some entries are first compared with literals. The map tests cover
 * bucket growth, duplicate keys, colliding keys and the lifetime of keys and values, which they
 * follow through the live count of TrackedValue.
 */
#include "qoHashFunction.h"
#include "qoUnorderedMap.h"

#include "qoTrackedValue.h"

#include <gtest/gtest.h>

#include <cwchar>
#include <set>
#include <string>
#include <vector>

namespace {

const unsigned int* S1 = qo::gHashBoxes[0];
const unsigned int* S2 = qo::gHashBoxes[1];
const unsigned int* S3 = qo::gHashBoxes[2];
const unsigned int* S4 = qo::gHashBoxes[3];

TEST(HashBoxes, KnownEntries)
{
    struct Case
    {
        const char* name;
        unsigned int got;
        unsigned int expected;
    };
    const Case cases[] = {
        {"S1[0]", S1[0], 0x30fb40d4}, {"S1[1]", S1[1], 0x9fa0ff0b}, {"S1[255]", S1[255], 0x5c8165bf},
        {"S2[0]", S2[0], 0x1f201094}, {"S2[1]", S2[1], 0xef0ba75b}, {"S2[255]", S2[255], 0x4523ecf1},
        {"S3[0]", S3[0], 0x8defc240}, {"S3[1]", S3[1], 0x25fa5d9f}, {"S3[255]", S3[255], 0xee353783},
        {"S4[0]", S4[0], 0x9db30420}, {"S4[1]", S4[1], 0x1fb6e9de}, {"S4[255]", S4[255], 0x0aef7ed2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.got, c.expected);
    }
}

// Short inputs end at pattern position 15: n words take positions 16 - n ... 15.
TEST(HashFunction, PatternPositions)
{
    const unsigned int w[17] = {0x11111111, 0x22222222, 0x33333333, 0x44444444, 0x55555555, 0x66666666,
                                0x77777777, 0x88888888, 0x99999999, 0xaaaaaaaa, 0xbbbbbbbb, 0xcccccccc,
                                0xdddddddd, 0xeeeeeeee, 0xffffffff, 0x01020304, 0x05060708};
    // A word is mixed with the box entry at its own index in the input, not at its pattern
    // position: of two words, word 0 takes position 14 but uses S2[0].
    auto x = [&](int i, const unsigned int* box) { return w[i] ^ box[i]; };
    // The last group of a run: S4 set, S1 xor, S2 subtract, S3 add.
    auto lastGroup = [&](int i) { return (((x(i, S4) ^ x(i + 1, S1)) - x(i + 2, S2)) + x(i + 3, S3)); };

    unsigned int fullRun = 0;
    // Each group starts one box later than the group before, and the order of xor, subtract and
    // add shifts with it. The group results are joined by xor.
    fullRun ^= ((x(0, S1) ^ x(1, S2)) - x(2, S3)) + x(3, S4);
    fullRun ^= ((x(4, S2) - x(5, S3)) + x(6, S4)) ^ x(7, S1);
    fullRun ^= ((x(8, S3) + x(9, S4)) ^ x(10, S1)) - x(11, S2);
    fullRun ^= lastGroup(12);

    struct Case
    {
        const char* name;
        int n;
        unsigned int expected;
    };
    // Five words start at position 16 - 5 = 11, the last of the third group: word 0 is subtracted
    // from zero, and words 1 to 4 fill the last group. With 17 words, the one left after the full
    // run goes to position 15 like a lone word, yet reads entry 16 of S3.
    const Case cases[] = {
        {"no words", 0, 0u},
        {"one word adds to zero", 1, w[0] ^ S3[0]},
        {"two words start mid-group", 2, (0u - x(0, S2)) + x(1, S3)},
        {"four words fill the last group", 4, ((x(0, S4) ^ x(1, S1)) - x(2, S2)) + x(3, S3)},
        {"five words cross a group", 5, (0u - x(0, S2)) ^ (((x(1, S4) ^ x(2, S1)) - x(3, S2)) + x(4, S3))},
        {"one full run", 16, fullRun},
        {"a run and one word", 17, fullRun ^ (w[16] ^ S3[16])},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qo::hashfunction(w, c.n), c.expected);
    }
}

TEST(HashFunction, CharactersHashAsWordsAndByPosition)
{
    const wchar_t* text = L"brush preset name, longer than one run of sixteen";
    int n = static_cast<int>(std::wcslen(text));
    std::vector<unsigned int> words(text, text + n);
    // The vector holds one word per character, so both forms must agree whatever the size of
    // wchar_t.
    EXPECT_EQ(qo::hashfunction(text, n), qo::hashfunction(words.data(), n));
    // Position dependent in general (a pair of two neighbouring letters can
    // still collide: the first steps are additive).
    const wchar_t* pairs[][2] = {{L"abc", L"cba"}, {L"layer 12", L"layer 21"}, {L"pencil", L"pneicl"}};
    for (const auto& p : pairs) {
        SCOPED_TRACE(::testing::Message() << "\"" << p[0] << "\"");
        int len = static_cast<int>(std::wcslen(p[0]));
        EXPECT_NE(qo::hashfunction(p[0], len), qo::hashfunction(p[1], len));
    }
}

TEST(HashTable, BucketsGrowThroughThePrimes)
{
    qo::unordered_map<int, int> m;
    EXPECT_EQ(m.bucket_count(), 0);
    // A fresh map has no bucket to look in, so find has to report end() and must not create
    // buckets.
    EXPECT_EQ(m.find(3), m.end()) << "lookup before any insertion";
    EXPECT_EQ(m.bucket_count(), 0);
    struct Case
    {
        int entries;
        int buckets;
    };
    // Growth comes when the entries would outnumber the buckets: 7 entries still fit in 7 buckets,
    // the 8th moves the map to 13 and the 14th to 29.
    const Case cases[] = {{1, 7}, {7, 7}, {8, 13}, {13, 13}, {14, 29}, {30, 53}, {100, 193}, {1000, 1543}};
    int inserted = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entries);
        // The count carries over from case to case, so a single map grows through them all. The
        // largest key, 999 * 7919 = 7911081, fits an int.
        for (; inserted < c.entries; ++inserted)
            m[inserted * 7919] = inserted;
        EXPECT_EQ(m.bucket_count(), c.buckets);
    }
    // Every entry is still found after the rehashes.
    for (int i = 0; i < inserted; ++i)
        ASSERT_EQ(m.find(i * 7919).value(), i);
}

TEST(HashTable, InsertOfExistingKeyKeepsValue)
{
    qo::unordered_map<int, std::string> m;
    auto first = m.insert(4, "four");
    EXPECT_TRUE(first.second);
    auto again = m.insert(4, "vier");
    EXPECT_FALSE(again.second);
    // For a duplicate key the iterator leads to the entry already stored, and the new value is
    // dropped.
    EXPECT_EQ(again.first, first.first);
    EXPECT_EQ(m[4], "four");
    EXPECT_EQ(m[5], "") << "subscript inserts a default value";
    EXPECT_EQ(m.size(), 2);
}

struct ConstantHash
{
    uint64_t operator()(int) const { return 42; }
};

// With every key in one chain, lookups rely on the key comparison alone.
TEST(HashTable, CollidingKeysStayDistinct)
{
    qo::unordered_map<int, int, ConstantHash> m;
    for (int i = 0; i < 50; ++i)
        m.insert(i, -i);
    EXPECT_EQ(m.size(), 50);
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(m.find(i).value(), -i);
    // Key 50 hashes like the stored ones, so the whole chain has to be compared before end() is
    // returned.
    EXPECT_EQ(m.find(50), m.end());
    std::set<int> seen;
    for (auto it = m.begin(); it != m.end(); ++it)
        seen.insert(it.key());
    EXPECT_EQ(seen.size(), 50u);
}

struct TrackedHash
{
    uint64_t operator()(const TrackedValue& v) const { return static_cast<uint64_t>(v.value()) * 2654435761u; }
};

TEST(HashTable, OwnsKeysAndValuesUntilCleared)
{
    TrackedScope scope;
    {
        qo::unordered_map<TrackedValue, TrackedValue, TrackedHash> m;
        for (int i = 0; i < 40; ++i)
            m.insert(TrackedValue(i), TrackedValue(i * 10));
        // 40 keys and 40 values. The temporaries passed to insert are gone by now, so a leftover
        // copy would raise the count.
        EXPECT_EQ(TrackedValue::sm_live, 80);
        qo::unordered_map<TrackedValue, TrackedValue, TrackedHash> copy(m);
        EXPECT_EQ(TrackedValue::sm_live, 160);
        EXPECT_EQ(copy.find(TrackedValue(39)).value().value(), 390);
        m.clear();
        EXPECT_EQ(TrackedValue::sm_live, 80);
        EXPECT_EQ(m.find(TrackedValue(1)), m.end());
        // clear destroys the keys and values but returns the 40 nodes to the pool; the next insert
        // takes one of them and leaves 39.
        EXPECT_EQ(m.impl().nodePool().freeCount(), 40);
        m.insert(TrackedValue(1), TrackedValue(2));
        EXPECT_EQ(m.impl().nodePool().freeCount(), 39) << "a cleared node is reused";
    }
    // The block's end destroyed the 80 objects of the copy and the 2 inserted into m after clear.
    EXPECT_EQ(TrackedValue::sm_live, 0);
}

} // namespace
