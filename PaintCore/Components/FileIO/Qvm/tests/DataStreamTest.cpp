/*
 * Checks qoDataStream byte by byte: how values are encoded, how they read back, and what happens
 * to length and position at the limits. The later tests cover growth out of the caller's memory
 * and zlib compression and inflation. Tests with many cases run them from a table, building fresh
 * streams for each row so that no state carries over. Two helpers serve them: one copies a
 * stream's bytes for comparison, the other turns a thrown error into its text. Failure cases also
 * check that position or contents survive the refused call.
 */
#include "qoDataStream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "RunProgram.h"
#include "qoUtilError.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Takes the bytes from the start up to the length, wherever the position stands. The result is a
// copy, so a snapshot taken before compress or uncompress can still be compared afterwards.
Bytes contents(const qoDataStream& stream)
{
    return Bytes(stream.getData(), stream.getData() + stream.getLength());
}

// The message of the error a call throws; empty when it throws none.
template <class Call>
std::string thrown(Call call)
{
    // Only qoUtil::Error is caught; another exception type would escape and fail the test by
    // itself.
    try {
        call();
    } catch (const qoUtil::Error& error) {
        return error.message();
    }
    return "";
}

TEST(DataStream, WritesEncodeByTheSwapFlag)
{
    struct Case {
        const char* name;
        bool swap;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*write)(qoDataStream&);
        Bytes expected;
    };
    // The expected bytes assume a little-endian host: swapped, 1 is stored as 0 0 0 1, and in host
    // order as 1 0 0 0. Text is a two-byte length followed by the characters without a terminator,
    // so "abc" takes five bytes.
    const Case cases[] = {
        {"uint32 swapped", true, [](qoDataStream& s) { s.writeUInt32(1); }, {0, 0, 0, 1}},
        {"uint32 host order", false, [](qoDataStream& s) { s.writeUInt32(1); }, {1, 0, 0, 0}},
        {"int32 swapped", true, [](qoDataStream& s) { s.writeInt32(-2); }, {0xff, 0xff, 0xff, 0xfe}},
        {"short swapped", true, [](qoDataStream& s) { s.writeShort(0x1234); }, {0x12, 0x34}},
        {"ushort host order", false, [](qoDataStream& s) { s.writeUShort(0x1234); }, {0x34, 0x12}},
        {"bytes as they are", true, [](qoDataStream& s) { s.writeByte(7).writeChar('a').writeBool(true); },
         {7, 'a', 1}},
        {"utf swapped", true, [](qoDataStream& s) { s.writeUTF("abc"); }, {0, 3, 'a', 'b', 'c'}},
        {"empty utf", true, [](qoDataStream& s) { s.writeUTF(""); }, {0, 0}},
        {"colours swapped", true,
         [](qoDataStream& s) {
             const unsigned int colours[] = {0x11223344u, 0xaabbccddu};
             s.writeColors(colours, 2);
         },
         {0x11, 0x22, 0x33, 0x44, 0xaa, 0xbb, 0xcc, 0xdd}},
    };
    for (const Case& c : cases) {
        // The stream starts empty, so after one write both the length and the position must equal
        // the size of the expected bytes.
        qoDataStream stream(0u, c.swap, true);
        c.write(stream);
        EXPECT_EQ(contents(stream), c.expected) << c.name;
        EXPECT_EQ(stream.getPos(), int(c.expected.size())) << c.name;
    }
}

TEST(DataStream, ReadsGiveBackWhatWasWritten)
{
    // A round trip alone would also pass if writer and reader shared the same wrong byte order;
    // the exact encodings are pinned by the test above.
    for (const bool swap : {false, true}) {
        qoDataStream out(0u, swap, true);
        // Values with the top bit set would show a sign or truncation error.
        const unsigned int colours[] = {1, 0xdeadbeefu, 0x80000000u};
        out.writeUInt32(0xfeedf00du).writeInt32(-5).writeUShort(65535).writeShort(-300).writeChar('z');
        out.writeByte(200).writeBool(false).writeUTF("layer").writeColors(colours, 3);
        const unsigned char raw[] = {9, 8, 7};
        out.writeBuffer(raw, 3);

        qoDataStream in(out.getData(), out.getLength(), swap, false);
        unsigned int u = 0;
        int i = 0;
        unsigned short us = 0;
        short s = 0;
        char c = 0;
        unsigned char b = 0;
        // Starts as the opposite of the value written, so a read that stored nothing would be
        // noticed.
        bool flag = true;
        char* text = nullptr;
        unsigned int back[3] = {};
        unsigned char rawBack[3] = {};
        // The stream carries no type marks, so the reads must follow the order of the writes
        // exactly.
        in.readUInt32(u).readInt32(i).readUShort(us).readShort(s).readChar(c).readByte(b).readBool(flag);
        in.readUTF(text).readColors(back, 3).readBuffer(rawBack, 3);
        // readUTF hands the caller an array to release with delete[]; the owner frees it at the
        // end of each pass.
        std::unique_ptr<char[]> owned(text);
        EXPECT_EQ(u, 0xfeedf00du);
        EXPECT_EQ(i, -5);
        EXPECT_EQ(us, 65535);
        EXPECT_EQ(s, -300);
        EXPECT_EQ(c, 'z');
        EXPECT_EQ(b, 200);
        EXPECT_FALSE(flag);
        EXPECT_STREQ(text, "layer");
        EXPECT_EQ(std::memcmp(back, colours, sizeof back), 0);
        EXPECT_EQ(std::memcmp(rawBack, raw, 3), 0);
        // Nothing may be left over: 15 bytes of scalars, 7 of text, 12 of colours and 3 raw make
        // 37.
        EXPECT_EQ(in.getPos(), in.getLength());
    }
}

TEST(DataStream, LengthIsTheLargestOffsetWritten)
{
    qoDataStream stream(0u, true, true);
    stream.writeUInt32(1).writeUInt32(2);
    stream.setPos(0);
    // Overwrites the first four of eight bytes, so the position goes to 4 while the length stays
    // 8.
    stream.writeUInt32(9);
    EXPECT_EQ(stream.getLength(), 8);
    EXPECT_EQ(stream.getPos(), 4);
    stream.setPos(9);
    EXPECT_EQ(stream.getPos(), 4) << "a position past the length is refused";
    stream.setPos(-1);
    EXPECT_EQ(stream.getPos(), 4);
    stream.reset(0, 0);
    EXPECT_EQ(stream.getLength(), 0);
    stream.reset(stream.getCapacity() + 1, 0);
    EXPECT_EQ(stream.getLength(), 0) << "a length beyond the capacity is refused";
}

TEST(DataStream, ReadsPastTheEndThrowAndKeepThePosition)
{
    const unsigned char three[] = {1, 2, 3};
    struct Case {
        const char* name;
        void (*read)(qoDataStream&);
        const char* message;
    };
    // The stream holds three bytes, one short of a 32-bit value. A negative count must not pass
    // merely because position plus count lies below the length. INT_MAX colours need 0x1fffffffc
    // bytes, which cut to 32 bits is -4 and would pass a signed test in the same way.
    const Case cases[] = {
        {"uint32", [](qoDataStream& s) { unsigned v; s.readUInt32(v); }, "qoDataStream::readUInt32, Out of range!"},
        {"int32", [](qoDataStream& s) { int v; s.readInt32(v); }, "qoDataStream::readInt32, Out of range!"},
        {"colours", [](qoDataStream& s) { unsigned v[1]; s.readColors(v, 1); },
         "qoDataStream::readColors, Out of range!"},
        {"buffer", [](qoDataStream& s) { unsigned char v[4]; s.readBuffer(v, 4); },
         "qoDataStream::readBuffer, Out of range!"},
        {"negative buffer count", [](qoDataStream& s) { unsigned char v[1]; s.readBuffer(v, -1); },
         "qoDataStream::readBuffer, Out of range!"},
        {"negative colour count", [](qoDataStream& s) { unsigned v[1]; s.readColors(v, -1); },
         "qoDataStream::readColors, Out of range!"},
        // 0x40000001 * 4 wraps to 4 in 32 bits, which would pass a 32-bit test.
        {"colour count that overflows", [](qoDataStream& s) { unsigned v[1]; s.readColors(v, 0x40000001); },
         "qoDataStream::readColors, Out of range!"},
        {"colours beyond INT_MAX bytes", [](qoDataStream& s) { unsigned v[1]; s.readColors(v, INT_MAX); },
         "qoDataStream::readColors, Out of range!"},
    };
    for (const Case& c : cases) {
        qoDataStream stream(const_cast<unsigned char*>(three), 3, true, false);
        EXPECT_EQ(thrown([&] { c.read(stream); }), c.message) << c.name;
        EXPECT_EQ(stream.getPos(), 0) << c.name;
    }
}

TEST(DataStream, BadTextLengthsThrow)
{
    struct Case {
        const char* name;
        Bytes bytes;
        const char* message;
    };
    // The length is a signed big-endian short: 0 4 asks for four characters where two remain, and
    // ff fe is -2. With a single byte the error names readShort, because the length itself cannot
    // be read.
    const Case cases[] = {
        {"length missing", {0}, "qoDataStream::readShort, Out of range!"},
        {"text cut off", {0, 4, 'a', 'b'}, "qoDataStream::readUTF, Out of range!"},
        {"negative length", {0xff, 0xfe, 'a', 'b'}, "qoDataStream::readUTF, Out of range!"},
    };
    for (const Case& c : cases) {
        qoDataStream stream(const_cast<unsigned char*>(c.bytes.data()), int(c.bytes.size()), true, false);
        char* text = nullptr;
        EXPECT_EQ(thrown([&] { stream.readUTF(text); }), c.message) << c.name;
        // A failed read leaves the pointer null, so the caller has nothing to free.
        EXPECT_EQ(text, nullptr) << c.name;
    }
    qoDataStream stream(0u, true, true);
    // One character more than the 32767 a signed short can hold.
    const std::string tooLong(32768, 'x');
    EXPECT_NE(thrown([&] { stream.writeUTF(tooLong.c_str()); }), "");
    // The refusal comes before the length prefix is written, so no partial text stays in the
    // stream.
    EXPECT_EQ(stream.getLength(), 0);
}

TEST(DataStream, GrowingCallerMemoryLeavesItAlone)
{
    unsigned char caller[4] = {1, 2, 3, 4};
    {
        qoDataStream stream(caller, 4, false, false);
        // A position equal to the length is allowed, and makes the next write append instead of
        // overwrite.
        stream.setPos(4);
        // Four equal bytes read the same in either byte order.
        stream.writeUInt32(0x05050505u);
        EXPECT_NE(stream.getData(), caller);
        EXPECT_EQ(contents(stream), (Bytes{1, 2, 3, 4, 5, 5, 5, 5}));
    }
    // The inner scope has ended, so this holds after the stream's destructor as well as after the
    // growth.
    EXPECT_EQ(caller[0], 1);
}

TEST(DataStream, CompressedDataInflatesToTheInput)
{
    qoDataStream stream(0u, true, true);
    // Makes 400000 bytes. The product wraps in unsigned arithmetic, and the shift clears up to six
    // top bits, which leaves varied data that still compresses.
    for (int i = 0; i < 100000; ++i)
        stream.writeUInt32(unsigned(i * 2654435761u) >> (i % 7));
    const Bytes original = contents(stream);
    // A position other than 0 makes it visible that compress rewinds.
    stream.setPos(17);
    ASSERT_TRUE(stream.compress());
    EXPECT_EQ(stream.getPos(), 0);
    EXPECT_LT(stream.getLength(), int(original.size()));

    // An outside inflater reads the stream.
    TestFolder folder;
    const std::string packed = folder.file("packed.z");
    const std::string unpacked = folder.file("unpacked.bin");
    ASSERT_TRUE(writeFileBytes(packed, contents(stream)));
    ASSERT_EQ(runProgram({"python3", "-c",
                          "import sys, zlib; open(sys.argv[2], 'wb').write(zlib.decompress(open(sys.argv[1], "
                          "'rb').read()))",
                          packed, unpacked}),
              0);
    EXPECT_EQ(readFileBytes(unpacked), original);

    // Unlike compress, uncompress keeps the position. The cap passed next is exactly the inflated
    // size.
    stream.setPos(3);
    ASSERT_TRUE(stream.uncompress(int(original.size())));
    EXPECT_EQ(contents(stream), original);
    EXPECT_EQ(stream.getPos(), 3);
}

TEST(DataStream, UncompressRefusesWhatItCannotInflate)
{
    qoDataStream packed(0u, false, true);
    // Zeros deflate at roughly a thousand to one, so a few kilobytes stand for five million bytes.
    const Bytes zeros(5000000, 0);
    packed.writeBuffer(zeros.data(), int(zeros.size()));
    ASSERT_TRUE(packed.compress());
    const Bytes bomb = contents(packed);

    struct Case {
        const char* name;
        Bytes bytes;
        int cap;
    };
    // The cut-off stream gets a cap of 16777216, well above the five million bytes, so it is the
    // missing end that fails it. The last case is whole and fails only because the cap is one byte
    // short.
    const Case cases[] = {
        {"not zlib", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, 1 << 20},
        {"cut off", Bytes(bomb.begin(), bomb.begin() + long(bomb.size() / 2)), 1 << 24},
        {"beyond the cap", bomb, int(zeros.size()) - 1},
    };
    for (const Case& c : cases) {
        qoDataStream stream(0u, false, true);
        stream.writeBuffer(c.bytes.data(), int(c.bytes.size()));
        // A refused inflate must restore neither 0 nor the end but this position, with the
        // compressed bytes still in place.
        stream.setPos(1);
        EXPECT_FALSE(stream.uncompress(c.cap)) << c.name;
        EXPECT_EQ(contents(stream), c.bytes) << c.name;
        EXPECT_EQ(stream.getPos(), 1) << c.name;
    }
    qoDataStream exact(0u, false, true);
    exact.writeBuffer(bomb.data(), int(bomb.size()));
    EXPECT_TRUE(exact.uncompress(int(zeros.size()))) << "exactly the cap";
    EXPECT_EQ(exact.getLength(), int(zeros.size()));
}

// A size the caller expects takes the one-pass inflate; every stream must
// come out as the growing inflate gives it, or fail where that one fails.
TEST(DataStream, UncompressWithAnExpectedSizeMatchesTheGrowingInflate)
{
    qoDataStream packed(0u, false, true);
    // A fixed seed gives the same bytes on every run.
    unsigned state = 12345;
    for (int i = 0; i < 300000; ++i) {
        state = state * 1103515245u + 12345u;
        // In every 251 bytes, 120 are a constant run and 131 are pseudo-random, so the stream
        // mixes long repeats with data that hardly compresses.
        packed.writeByte((unsigned char)(i % 251 < 120 ? 7 : state >> 24));
    }
    // Taken before compress, after which getLength gives the packed size.
    const int plainSize = packed.getLength();
    ASSERT_TRUE(packed.compress());
    const Bytes stream = contents(packed);
    Bytes trailing = stream;
    trailing.insert(trailing.end(), {1, 2, 3, 4});
    Bytes corrupt = stream;
    corrupt[corrupt.size() / 2] ^= 0x5a;
    Bytes badCheck = stream;
    // A zlib stream ends with its checksum, so this damages the check value and leaves the
    // deflated data intact.
    badCheck.back() ^= 1;

    struct Case {
        const char* name;
        Bytes bytes;
        int cap;
        int expected;
        bool inOnePass; // the buffer is then the expected size
    };
    // The plain size is 300000. An expected 299999 is too small and an expected 300001 exceeds the
    // cap, yet both still inflate by growing. An expected 301000 works in one pass and leaves 1000
    // bytes of capacity unused.
    const Case cases[] = {
        {"exactly the expected size", stream, plainSize, plainSize, true},
        {"less than expected", stream, plainSize + 1000, plainSize + 1000, true},
        {"more than expected", stream, plainSize, plainSize - 1, false},
        {"expected beyond the cap", stream, plainSize, plainSize + 1, false},
        {"beyond the cap", stream, plainSize - 1, plainSize - 1, false},
        {"bytes after the stream", trailing, plainSize, plainSize, true},
        {"damaged data", corrupt, plainSize, plainSize, false},
        {"wrong check value", badCheck, plainSize, plainSize, false},
        {"cut off", Bytes(stream.begin(), stream.begin() + long(stream.size() / 3)), plainSize, plainSize, false},
        {"not zlib", {'h', 'e', 'l', 'l', 'o'}, 1 << 20, 1 << 10, false},
    };
    for (const Case& c : cases) {
        qoDataStream growing(0u, false, true), onePass(0u, false, true);
        growing.writeBuffer(c.bytes.data(), int(c.bytes.size()));
        onePass.writeBuffer(c.bytes.data(), int(c.bytes.size()));
        growing.setPos(9);
        onePass.setPos(9);
        EXPECT_EQ(onePass.uncompress(c.cap, c.expected), growing.uncompress(c.cap)) << c.name;
        EXPECT_EQ(contents(onePass), contents(growing)) << c.name;
        EXPECT_EQ(onePass.getPos(), growing.getPos()) << c.name;
        if (c.inOnePass) {
            // Contents are equal on both routes, so the capacity is what shows that the one-pass
            // route ran.
            EXPECT_EQ(onePass.getCapacity(), c.expected) << c.name;
        }
    }
}

} // namespace

namespace {

// A damaged header may state any size: one that deflate cannot reach from
// the stream's length reserves nothing, and the stream still inflates.
TEST(DataStream, AStatedSizeDeflateCannotReachReservesNoBuffer)
{
    qoDataStream packed(0u, false, true);
    // The hundred values are all different, so deflate finds no repeats and the packed stream
    // stays near a hundred bytes.
    for (int i = 0; i < 100; ++i)
        packed.writeByte((unsigned char)(i * 7));
    const Bytes original = contents(packed);
    ASSERT_TRUE(packed.compress());
    qoDataStream stream(0u, false, true);
    const Bytes compressed = contents(packed);
    stream.writeBuffer(compressed.data(), int(compressed.size()));
    // States 536870912 bytes under a cap of twice that, so the cap does not rule the size out.
    // Deflate expands at most about 1032 to 1, which from such a stream is some hundred thousand
    // bytes.
    ASSERT_TRUE(stream.uncompress(1 << 30, 1 << 29));
    EXPECT_EQ(contents(stream), original);
    EXPECT_LT(stream.getCapacity(), 1 << 24) << "no buffer of the stated size";
}

} // namespace
