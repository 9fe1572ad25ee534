/*
 * Pins down a small value type that holds the channels of one pixel in a fixed 32 bytes, as one of
 * several number types, and passes them in and out as double. The tests cover storing and growing,
 * construction, equality, extremes and conversion. The fixed room shapes them all: setElem refuses
 * an index that does not fit, while construction, set and convert cut the channel count down to
 * what does.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "ilPixel.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(ilPixel, DefaultsAndConstants)
{
    ilPixel p;
    EXPECT_EQ(p.getType(), ilUChar);
    EXPECT_EQ(p.getNumChans(), 4);
    EXPECT_EQ(p.maxElem(), 0);
    EXPECT_EQ(p, NullPixel);
    EXPECT_EQ(NullMaskPixel, ilPixel(ilUChar, 1));
    // Both hold only zeros; the channel count, 1 against 4, is what tells them apart.
    EXPECT_NE(NullMaskPixel, NullPixel);
    // Either a missing type or a count of zero makes a pixel empty, and reading an element of one
    // gives 0.
    EXPECT_TRUE(ilPixel(ilNoType, 3).isEmpty());
    EXPECT_TRUE(ilPixel(ilFloat, 0).isEmpty());
    EXPECT_EQ(ilPixel(ilNoType, 3).getElem(0), 0);
}

// Storing through setElem and reading back through getElem, per type.
TEST(ilPixel, SetElemStoresAsTheTypeDemands)
{
    struct Case {
        const char* name;
        ilType type;
        // Compared as doubles, where the 64-bit limits 2^63 - 1 and 2^64 - 1 round up to 2^63 and
        // 2^64.
        double value, expected;
    };
    // Finite values in reach lose their fraction first and then their high bits: 300 - 256 = 44
    // and 70000 - 65536 = 4464. A bit also truncates before the test for non-zero, so 0.5 gives 0
    // while -2 gives 1.
    const Case cases[] = {
        {"u8 keeps the low 8 bits", ilUChar, 300, 44},
        {"u8 truncates toward zero", ilUChar, 2.9, 2},
        {"u8 of -1 wraps", ilUChar, -1, 255},
        {"s8 reads as an unsigned byte", ilChar, -1, 255},
        {"u16 keeps the low 16 bits", ilUShort, 70000, 4464},
        {"s16 reads signed", ilShort, -2.9, -2},
        {"u64 at 2^63 is unsigned", ilULong, 9223372036854775808.0, 9223372036854775808.0},
        {"u64 of -1 converts directly", ilULong, -1, 18446744073709551615.0},
        {"s64", ilLong, -5, -5},
        {"float rounds", ilFloat, 0.1, double(0.1f)},
        {"double stores", ilDouble, 0.1, 0.1},
        {"bit truncates", ilBit, 0.5, 0},
        {"bit set by any non-zero", ilBit, -2, 1},
        // Values no integer of the type can hold saturate; NaN gives 0.
        {"u8 NaN", ilUChar, kNaN, 0},
        {"u8 infinity", ilUChar, kInf, 255},
        {"u8 minus infinity", ilUChar, -kInf, 0},
        {"s16 minus infinity", ilShort, -kInf, -32768},
        {"u16 huge", ilUShort, 1e300, 65535},
        {"s64 infinity", ilLong, kInf, 9223372036854775807.0},
        {"s64 NaN", ilLong, kNaN, 0},
        {"u64 huge", ilULong, 1e30, 18446744073709551615.0},
        {"bit NaN", ilBit, kNaN, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Only the middle of three channels is written, so a store of the wrong width would show
        // in a neighbour.
        ilPixel p(c.type, 3);
        EXPECT_TRUE(p.setElem(c.value, 1));
        EXPECT_EQ(p.getElem(1), c.expected);
        EXPECT_EQ(p.getElem(0), 0) << "neighbours untouched";
        EXPECT_EQ(p.getElem(2), 0) << "neighbours untouched";
        EXPECT_EQ(p.getNumChans(), 3);
    }
}

TEST(ilPixel, SetElemGrowsWithinCapacityOnly)
{
    struct Case {
        const char* name;
        ilPixel start;
        int index;
        bool accepted;
        ilType type;
        int nchans;
    };
    // The room is 32 bytes for every type: 4 doubles, 8 floats, 32 bytes or 256 bits, so the last
    // index that fits is 3, 7, 31 or 255. A refused index must leave type and count alone, even in
    // an empty pixel that would have become double.
    const Case cases[] = {
        {"empty pixel becomes double", ilPixel(ilNoType, 0), 3, true, ilDouble, 4},
        {"fifth double does not fit", ilPixel(ilNoType, 0), 4, false, ilNoType, 0},
        {"grows bytes", ilPixel(ilUChar, 1), 31, true, ilUChar, 32},
        {"33rd byte does not fit", ilPixel(ilUChar, 1), 32, false, ilUChar, 1},
        {"8 floats fit", ilPixel(ilFloat, 1), 7, true, ilFloat, 8},
        {"9th float does not fit", ilPixel(ilFloat, 2), 8, false, ilFloat, 2},
        {"256 bits fit", ilPixel(ilBit, 1), 255, true, ilBit, 256},
        {"257th bit does not fit", ilPixel(ilBit, 1), 256, false, ilBit, 1},
        {"negative index", ilPixel(ilUChar, 2), -1, false, ilUChar, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ilPixel p = c.start;
        EXPECT_EQ(p.setElem(5, c.index), c.accepted);
        EXPECT_EQ(p.getType(), c.type);
        EXPECT_EQ(p.getNumChans(), c.nchans);
        if (c.accepted) {
            EXPECT_EQ(p.getElem(c.index), c.type == ilBit ? 1 : 5);
            // Channels between the old count and the written index must read 0, not what the
            // storage held before.
            for (int k = c.start.getNumChans(); k < c.index; ++k)
                ASSERT_EQ(p.getElem(k), 0) << "grown channel " << k;
        }
    }
}

TEST(ilPixel, ConstructionNeverExceedsCapacity)
{
    double values[6] = {1, 2, 3, 4, 5, 6};
    ilPixel p(ilDouble, 6, values);
    EXPECT_EQ(p.getNumChans(), 4);
    EXPECT_EQ(p.getElem(3), 4);
    // Reading clamps a bad index, whereas setElem refuses it.
    EXPECT_EQ(p.getElem(5), 4) << "index clamped to the last channel";
    EXPECT_EQ(p.getElem(-3), 1) << "index clamped to the first channel";
    ilPixel q;
    q.set(ilUShort, 100);
    // 32 bytes hold 16 shorts, so the 100 asked for are cut.
    EXPECT_EQ(q.getNumChans(), 16);
}

TEST(ilPixel, EqualityComparesUsedBytes)
{
    uint8_t a[4] = {1, 2, 3, 4}, b[4] = {1, 2, 3, 5};
    EXPECT_EQ(ilPixel(ilUChar, 3, a), ilPixel(ilUChar, 3, b)) << "the fourth byte is not used";
    EXPECT_NE(ilPixel(ilUChar, 4, a), ilPixel(ilUChar, 4, b));
    // The same bytes under another type, or with another count, are a different pixel.
    EXPECT_NE(ilPixel(ilUChar, 4, a), ilPixel(ilChar, 4, a));
    EXPECT_NE(ilPixel(ilUChar, 4, a), ilPixel(ilUChar, 3, a));
    // Bits count from the high end: 10100000 and 10111111 share the leading 101, and the five
    // unused bits must not take part in the comparison.
    uint8_t bitsA = 0xA0, bitsB = 0xBF; // equal in the first three bits
    EXPECT_EQ(ilPixel(ilBit, 3, &bitsA), ilPixel(ilBit, 3, &bitsB));
    ilPixel copy(ilPixel(ilShort, 2, a));
    EXPECT_EQ(copy, ilPixel(ilShort, 2, a));
}

TEST(ilPixel, MinAndMax)
{
    float v[3] = {2.5f, -7, 1};
    ilPixel p(ilFloat, 3, v);
    EXPECT_EQ(p.minElem(), -7);
    EXPECT_EQ(p.maxElem(), 2.5);
    // With no channels to compare, the result is 0.
    EXPECT_EQ(ilPixel(ilNoType, 0).minElem(), 0);
    uint8_t bits = 0x40; // 0, 1
    EXPECT_EQ(ilPixel(ilBit, 2, &bits).maxElem(), 1);
}

TEST(ilPixel, Convert)
{
    struct Case {
        const char* name;
        ilType type;
        // 0 keeps the count of the source.
        int nchans;
        // Entry k names the source channel for target channel k; an empty map is passed as null
        // and keeps the order.
        std::vector<int> map;
        std::vector<double> expected;
    };
    // The source: three unsigned bytes 10, 200, 30.
    const Case cases[] = {
        {"reverse with a map", ilUChar, 3, {2, 1, 0}, {30, 200, 10}},
        {"to float keeps the values", ilFloat, 0, {}, {10, 200, 30}},
        {"widening repeats the last channel", ilUShort, 5, {}, {10, 200, 30, 30, 30}},
        {"to signed bytes", ilChar, 2, {}, {10, 200}},
        {"to bits", ilBit, 3, {}, {1, 1, 1}},
        {"to no type becomes double", ilNoType, 2, {}, {10, 200}},
    };
    // 200 also survives as a signed byte, because that type is read back unsigned.
    const uint8_t bytes[3] = {10, 200, 30};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Converting into itself overwrites the source while it is still needed: reversing 10,
        // 200, 30 channel by channel in place would put 30 over the 10 before it was read.
        for (bool self : {false, true}) {
            SCOPED_TRACE(self ? "into itself" : "from another pixel");
            ilPixel src(ilUChar, 3, bytes);
            // Starts with another type and count, so anything left of the old state shows.
            ilPixel dst(ilFloat, 1);
            ilPixel& target = self ? src : dst;
            target.convert(src, c.type, c.nchans, c.map.empty() ? nullptr : c.map.data());
            ASSERT_EQ(target.getNumChans(), int(c.expected.size()));
            EXPECT_EQ(target.getType(), c.type == ilNoType ? ilDouble : c.type);
            for (size_t k = 0; k < c.expected.size(); ++k)
                EXPECT_EQ(target.getElem(int(k)), c.expected[k]) << "channel " << k;
        }
    }
}

TEST(ilPixel, ConvertStopsAtCapacity)
{
    ilPixel p;
    // Nine doubles would take 72 bytes; only 4 fit.
    p.convert(ilPixel(ilUChar, 2), ilDouble, 9);
    EXPECT_EQ(p.getNumChans(), 4);
}
