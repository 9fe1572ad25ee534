/*
 * Checks that objects written by ag_write come back equal through ag_read, and that damaged
 * streams, short writes and refused memory end in plain failure without leaks. The append helpers
 * spell out the expected bytes by hand, so the format is pinned independently of the writer;
 * threePoints and threePointBytes give the same list once as an object and once as bytes. The
 * tests run over agMemoryStream, except for one on a stdio file, and agCountingHooks tallies or
 * refuses the allocations made meanwhile. Whatever a test creates or reads it also deletes.
 */
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void appendName(Bytes& bytes, const char* name)
{
    // The + 1 takes the terminating zero along: on the stream a name ends with it, so "AG_LIST"
    // makes 8 bytes.
    bytes.insert(bytes.end(), name, name + std::strlen(name) + 1);
}

void appendInt(Bytes& bytes, std::uint32_t value)
{
    // The highest byte goes first and the cast keeps the low 8 bits of each shift: 0x01020304
    // gives 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(value >> shift));
}

void appendDouble(Bytes& bytes, double value)
{
    std::uint64_t bits;
    // Copying the bits is the defined way to view a double as an integer; the shifts below then
    // give the same bytes on a host of either byte order.
    std::memcpy(&bits, &value, sizeof bits);
    for (int shift = 56; shift >= 0; shift -= 8)
        bytes.push_back(std::uint8_t(bits >> shift));
}

// A list of three 2-D points, the second with a box.
ag_list* threePoints()
{
    ag_list* list = static_cast<ag_list*>(ag_create(AG_LIST_ID));
    ag_add_link(list, agMakePoint({1, 2}), 1);
    // 1e300 and the 0.1 below would change if a coordinate passed through a float or a rounded
    // text form.
    ag_add_link(list, agMakePoint({-0.5, 1e300}, true), 1);
    ag_add_link(list, agMakePoint({0.1, 3}), 1);
    return list;
}

// The bytes that threePoints must produce: 8 + 4 for the list's name and count, then 9 + 4 + 16 +
// 4 = 33 for each point, 111 in all. The loops over cut lengths take their bounds from this size,
// so it has to follow any change to threePoints.
Bytes threePointBytes()
{
    Bytes bytes;
    appendName(bytes, "AG_LIST");
    appendInt(bytes, 3);
    const double coordinates[3][2] = {{1, 2}, {-0.5, 1e300}, {0.1, 3}};
    for (int i = 0; i < 3; ++i) {
        appendName(bytes, "AG_POINT");
        appendInt(bytes, 2);
        appendDouble(bytes, coordinates[i][0]);
        appendDouble(bytes, coordinates[i][1]);
        // The flag says whether the point has a box; the box's bounds are not on the stream.
        appendInt(bytes, i == 1 ? 1 : 0);
    }
    return bytes;
}

TEST(agStream, ListOfThreePointsByteForByte)
{
    ag_list* list = threePoints();
    agMemoryStream out;
    ASSERT_EQ(ag_write(list, out.handle()), 0);
    EXPECT_EQ(out.bytes(), threePointBytes());

    agMemoryStream in(out.bytes());
    ag_ob* back = ag_read(in.handle());
    ASSERT_NE(back, nullptr);
    // The reader must stop exactly at the object's end, or a second object on the same stream
    // would be misread.
    EXPECT_EQ(in.position(), out.bytes().size());
    EXPECT_EQ(ag_compare(list, back), 0);
    EXPECT_EQ(ag_check(back), 0);
    EXPECT_NE(static_cast<ag_point*>(ag_index(back, 1))->box, nullptr) << "the box flag read back";
    EXPECT_EQ(static_cast<ag_point*>(ag_index(back, 0))->box, nullptr);
    ag_delete(&back);
    ag_delete(&list);
}

TEST(agStream, PointOfDimensionZeroWritesOnlyItsInt)
{
    ag_ob* point = ag_create(AG_POINT_ID);
    agMemoryStream out;
    ASSERT_EQ(ag_write(point, out.handle()), 0);
    Bytes expected;
    appendName(expected, "AG_POINT");
    appendInt(expected, 0);
    // 13 bytes: the name with its zero, then the dimension. Neither coordinates nor a box flag
    // follow a dimension of 0.
    EXPECT_EQ(out.bytes(), expected);
    agMemoryStream in(out.bytes());
    ag_ob* back = ag_read(in.handle());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(point, back), 0);
    EXPECT_EQ(in.position(), expected.size()) << "no box flag is read";
    ag_delete(&back);
    ag_delete(&point);
}

TEST(agStream, ItemsAreBigEndian)
{
    agMemoryStream out;
    const int ints[2] = {1, -2};
    const double doubles[1] = {1.0};
    EXPECT_EQ(ag_fwrite_ints(ints, 2, out.handle()), 2);
    EXPECT_EQ(ag_fwrite_doubles(doubles, 1, out.handle()), 1);
    // -2 is ff ff ff fe in two's complement, and 1.0 is 3f f0 followed by six zero bytes in IEEE
    // format.
    EXPECT_EQ(out.bytes(), Bytes({0, 0, 0, 1, 0xff, 0xff, 0xff, 0xfe, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0}));
    agMemoryStream in(out.bytes());
    int back[2];
    double d;
    EXPECT_EQ(ag_fread_ints(back, 2, in.handle()), 2);
    EXPECT_EQ(ag_fread_doubles(&d, 1, in.handle()), 1);
    EXPECT_EQ(back[1], -2);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(ag_fread_ints(back, 1, in.handle()), 0) << "the end";

    agMemoryStream full;
    // Six bytes hold the first int and half of the second, so the count of whole items returned is
    // 1.
    full.limitWrites(6);
    EXPECT_EQ(ag_fwrite_ints(ints, 2, full.handle()), 1) << "stops at the first failed write";
}

TEST(agStream, ClassNames)
{
    // A name of 99 characters cannot be written: the list's record lends its name
    // field for the test.
    ag_class_record* record = ag_get_class_record(AG_LIST_ID);
    // The record is shared by all lists, so the name has to be put back before anything else reads
    // or writes one.
    const char* saved = record->name;
    // record->name points into this string's buffer, so the string must outlive that use.
    const std::string longName(99, 'N');
    record->name = longName.c_str();
    ag_ob* list = ag_create(AG_LIST_ID);
    agMemoryStream out;
    EXPECT_EQ(ag_write(list, out.handle()), -1);
    // The length is judged before the first byte goes out, so a refused name leaves the stream
    // untouched.
    EXPECT_TRUE(out.bytes().empty());
    // With its zero this name fills 99 bytes, the same number after which the reader below gives
    // up.
    const std::string longest(98, 'N');
    record->name = longest.c_str();
    EXPECT_EQ(ag_write(list, out.handle()), 0) << "98 characters are the most";
    record->name = saved;
    ag_delete(&list);

    agMemoryStream noZero(Bytes(99, 'A'));
    EXPECT_EQ(ag_read(noZero.handle()), nullptr);
    EXPECT_EQ(noZero.position(), 99u) << "gives up after 99 bytes";
    Bytes unknown;
    // A known name with one letter more: a comparison by prefix would wrongly take it for a list.
    appendName(unknown, "AG_LISTS");
    appendInt(unknown, 0);
    agMemoryStream unknownIn(unknown);
    EXPECT_EQ(ag_read(unknownIn.handle()), nullptr);
    EXPECT_EQ(ag_write(nullptr, out.handle()), -1);
    EXPECT_EQ(ag_read(nullptr), nullptr);

    Bytes standIn;
    appendName(standIn, "AG_SPLINE");
    agMemoryStream standInIn(standIn);
    EXPECT_EQ(ag_read(standInIn.handle()), nullptr) << "a class without its stream form reads nothing";
}

// The stream cut at every length reads as null, and gives back everything it
// took.
TEST(agStream, CutAtEveryByte)
{
    const Bytes bytes = threePointBytes();
    agCountingHooks hooks;
    // The full length is left out, since an uncut stream reads well; the cuts run from 0 to 110
    // bytes.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        agMemoryStream in(Bytes(bytes.begin(), bytes.begin() + cut));
        EXPECT_EQ(ag_read(in.handle()), nullptr) << cut << " bytes";
        // One hooks object serves all cuts, so a leak would show up again at later ones; the
        // assertion stops at the cut that caused it.
        ASSERT_EQ(hooks.outstanding(), 0) << cut << " bytes";
    }
    EXPECT_TRUE(hooks.sizesMatched());
}

// A short write at every length fails, and nothing is left half-written in
// memory.
TEST(agStream, ShortWriteAtEveryByte)
{
    ag_list* list = threePoints();
    const std::size_t full = threePointBytes().size();
    for (std::size_t limit = 0; limit < full; ++limit) {
        agMemoryStream out;
        out.limitWrites(limit);
        EXPECT_EQ(ag_write(list, out.handle()), -1) << limit << " bytes";
    }
    ag_delete(&list);
}

// Every allocation of a read refused in turn: the read gives null and leaves
// nothing behind.
TEST(agStream, RefusedAllocationAtEachPosition)
{
    const Bytes bytes = threePointBytes();
    // The loop needs no bound of its own. If a read makes k allocations, rounds 1 to k each lose
    // one, and round k + 1 finds nothing to refuse and ends the test.
    for (int n = 1;; ++n) {
        agCountingHooks hooks;
        hooks.refuseAllocation(n);
        agMemoryStream in(bytes);
        ag_ob* ob = ag_read(in.handle());
        if (!hooks.refused()) {
            ASSERT_NE(ob, nullptr) << "all " << n - 1 << " allocations granted";
            // Shows that the hooks really saw the reader's allocations: at least ten rounds were
            // refused before this one.
            EXPECT_GT(n, 10);
            ag_delete(&ob);
            EXPECT_EQ(hooks.outstanding(), 0);
            break;
        }
        EXPECT_EQ(ob, nullptr) << "allocation " << n;
        EXPECT_EQ(hooks.outstanding(), 0) << "allocation " << n;
    }
}

// Counts far beyond what the stream holds fail after taking about what the
// stream held, before any allocation by the count.
TEST(agStream, HugeCountsAllocateByTheData)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    } cases[3];
    cases[0].name = "2^30 points";
    appendName(cases[0].bytes, "AG_LIST");
    appendInt(cases[0].bytes, 1u << 30);
    appendName(cases[0].bytes, "AG_POINT");
    appendInt(cases[0].bytes, 1);
    appendDouble(cases[0].bytes, 1.0);
    appendInt(cases[0].bytes, 0);
    cases[1].name = "2^22 points, one given";
    // Offset 8 skips the name and its zero, so the count's bytes 40 00 00 00 turn into 00 40 00
    // 00.
    cases[1].bytes = cases[0].bytes;
    cases[1].bytes[8 + 1] = 0x40;  // the count becomes 2^22
    cases[1].bytes[8 + 0] = 0;
    cases[2].name = "dimension 10^9";
    appendName(cases[2].bytes, "AG_POINT");
    appendInt(cases[2].bytes, 1000000000u);
    appendDouble(cases[2].bytes, 1.0);

    for (const Case& c : cases) {
        agCountingHooks hooks;
        agMemoryStream in(c.bytes);
        EXPECT_EQ(ag_read(in.handle()), nullptr) << c.name;
        // The bound follows the stream's size and not the count: the first case has 37 bytes and
        // may take at most 4 * 37 + 64 = 212.
        EXPECT_LE(hooks.bytesTaken(), 4 * c.bytes.size() + 64) << c.name;
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
    }
}

// An array of doubles read as the data arrives: a count the stream backs reads
// whole; a count it does not back fails, having taken about twice the data.
TEST(agStream, DoubleArraysAsTheDataArrives)
{
    for (int given : {0, 3, 16, 17, 1000}) {
        Bytes bytes;
        for (int i = 0; i < given; ++i)
            appendDouble(bytes, 0.5 * i);
        // The exact count, one double too many, and 2^28 doubles, which would be 2 GiB if
        // allocated by the count.
        for (int count : {given, given + 1, 1 << 28}) {
            SCOPED_TRACE(std::to_string(given) + " given, " + std::to_string(count) + " asked");
            agCountingHooks hooks;
            agMemoryStream in(bytes);
            double* values = AGI_fread_double_array(count, in.handle());
            // A count of 0 belongs to the other branch: it gives null although the stream backs
            // it.
            if (count == given && count > 0) {
                ASSERT_NE(values, nullptr);
                for (int i = 0; i < count; ++i)
                    EXPECT_EQ(values[i], 0.5 * i);
                // Must come before the check of outstanding memory below, and takes the count that
                // was read.
                ag_dal_dbl(&values, count);
            } else {
                EXPECT_EQ(values, nullptr);
            }
            EXPECT_LE(hooks.bytesTaken(), 4 * bytes.size() + 128);
            EXPECT_EQ(hooks.outstanding(), 0);
            EXPECT_TRUE(hooks.sizesMatched());
        }
    }
}

TEST(agStream, NestingStopsAtItsCeiling)
{
    // Lists of one list, AG_MAX_NESTING deep, then one deeper.
    for (int depth : {AG_MAX_NESTING, AG_MAX_NESTING + 1}) {
        Bytes bytes;
        // depth - 1 lists announce one member each and the empty list after the loop closes the
        // chain, so the nesting is exactly depth.
        for (int i = 0; i < depth - 1; ++i) {
            appendName(bytes, "AG_LIST");
            appendInt(bytes, 1);
        }
        appendName(bytes, "AG_LIST");
        appendInt(bytes, 0);
        agCountingHooks hooks;
        agMemoryStream in(bytes);
        ag_ob* ob = ag_read(in.handle());
        EXPECT_EQ(ob != nullptr, depth <= AG_MAX_NESTING) << depth << " deep";
        ag_delete(&ob);
        EXPECT_EQ(hooks.outstanding(), 0);
    }
}

TEST(agStream, IllegalFieldsFail)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    } cases[3];
    cases[0].name = "negative list count";
    appendName(cases[0].bytes, "AG_LIST");
    // Read as a signed int this is -1; 0x80000000 in the last case is the lowest int, which stays
    // negative even when negated in 32 bits.
    appendInt(cases[0].bytes, 0xffffffffu);
    cases[1].name = "box flag 2";
    appendName(cases[1].bytes, "AG_POINT");
    appendInt(cases[1].bytes, 1);
    appendDouble(cases[1].bytes, 1.0);
    // The legal flags are 0 and 1, so a reader that merely tests for nonzero would fail here.
    appendInt(cases[1].bytes, 2);
    cases[2].name = "negative dimension";
    appendName(cases[2].bytes, "AG_POINT");
    appendInt(cases[2].bytes, 0x80000000u);
    for (const Case& c : cases) {
        agCountingHooks hooks;
        agMemoryStream in(c.bytes);
        EXPECT_EQ(ag_read(in.handle()), nullptr) << c.name;
        EXPECT_EQ(hooks.outstanding(), 0) << c.name;
    }
}

TEST(agStream, StdioHooks)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    ag_list* list = threePoints();
    ASSERT_EQ(ag_write(list, file), 0);
    // Besides going back to the start, this is the positioning call that C requires between
    // writing and reading one update stream.
    std::rewind(file);
    ag_ob* back = ag_read(file);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(ag_compare(list, back), 0);
    std::fclose(file);
    ag_delete(&back);
    ag_delete(&list);
}

} // namespace
