/*
 * Checks cursors from the bytes of a cursor file up to setting them through a factory. The file
 * tests write small files into a temporary tree and compare what the free functions and Cursor
 * read from them. The set tests count loads and sets in a TestFactory to show which results a
 * cursor remembers and which it asks for again. The last test compares the text a cursor dumps,
 * first in full and then as a reference to the earlier dump.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "TempTree.h"
#include "TestFactory.h"
#include "qoUICursor.h"
#include "qoUIDumpFile.h"
#include "qoUIImageUtil.h"

namespace {

using qoLinear::Tuple2;
using qoUI::Cursor;

class CursorFiles : public TempTree
{
};

// The header of a cursor file of one image, then its entry: width, height,
// colour count, reserved, hot spot x and y (little-endian).
std::string cursorFile(int width, int height, int x, int y)
{
    // The 6 header bytes and 8 entry bytes make 14, with the hot spot in the last four, low byte
    // first: x = 256 is stored as 0, 1. A width of 200 does not fit a signed char, so a reader has
    // to take the byte as unsigned.
    const char bytes[] = {0, 0, 2, 0, 1, 0, char(width), char(height), 0, 0,
                          char(x & 0xff), char(x >> 8), char(y & 0xff), char(y >> 8)};
    return std::string(bytes, sizeof bytes);
}

// The header check and the entry check are separate: 8 bytes hold a whole header but not the hot
// spot, so only the first passes. The outputs stay untouched when the entry is cut short, yet a
// hot spot outside the image is still written although the result is false.
TEST_F(CursorFiles, CursorFileTable)
{
    // The table keeps pointers into this string, so it must live as long as the cases.
    const std::string good = cursorFile(16, 16, 4, 4);
    const Tuple2 kUntouched(-1, -2);
    const struct
    {
        const char* name;
        const char* contents; // null: no file
        size_t length;
        bool header, info;
        Tuple2 hotspot, size;
    } cases[] = {
        {"hot spot (4, 4) in 16 x 16", good.data(), good.size(), true, true, {4, 4}, {16, 16}},
        {"hot spot x on the width is read, but invalid", nullptr, 0, true, false, {16, 4}, {16, 16}},
        {"hot spot y on the height", nullptr, 0, true, false, {4, 16}, {16, 16}},
        {"a width byte of 0", nullptr, 0, true, false, {0, 0}, {0, 16}},
        {"hot spot read little-endian", nullptr, 0, true, false, {256, 3}, {200, 16}},
        {"cut after 8 bytes", good.data(), 8, true, false, kUntouched, kUntouched},
        {"cut inside the hot spot", good.data(), 13, true, false, kUntouched, kUntouched},
        {"cut inside the header", good.data(), 5, false, false, kUntouched, kUntouched},
        {"empty file", "", 0, false, false, kUntouched, kUntouched},
        {"an icon, not a cursor", "\0\0\1\0\1\0\x10\x10\0\0\4\0\4\0", 14, false, false, kUntouched, kUntouched},
        {"two images", "\0\0\2\0\2\0\x10\x10\0\0\4\0\4\0", 14, false, false, kUntouched, kUntouched},
    };
    // These belong, in order, to the four rows with null contents, which must follow the first row
    // directly.
    const std::string variants[] = {cursorFile(16, 16, 16, 4), cursorFile(16, 16, 4, 16), cursorFile(0, 16, 0, 0),
                                    cursorFile(200, 16, 256, 3)};
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        // Row 1 takes variants[0] and row 4 takes variants[3]. The explicit length keeps the zero
        // bytes, which would otherwise end the string, and the empty file has non-null contents so
        // that it does not pick a variant.
        std::string contents = c.contents ? std::string(c.contents, c.length) : variants[i - 1];
        writeFile("case.cur", contents);
        // Both are reset for each row, so values read in an earlier row cannot make a later one
        // pass.
        Tuple2 hotspot = kUntouched, size = kUntouched;
        EXPECT_EQ(qoUI::isFileValidCursor(wide("case.cur")), c.header) << c.name;
        EXPECT_EQ(qoUI::getCursorFileInfo(wide("case.cur"), hotspot, size), c.info) << c.name;
        EXPECT_EQ(hotspot, c.hotspot) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
    }

    Tuple2 hotspot = kUntouched, size = kUntouched;
    EXPECT_FALSE(qoUI::isFileValidCursor(wide("missing.cur")));
    EXPECT_FALSE(qoUI::getCursorFileInfo(wide("missing.cur"), hotspot, size));
    EXPECT_EQ(hotspot, kUntouched);
    EXPECT_EQ(size, kUntouched);
}

TEST_F(CursorFiles, FileCursorsAreValidByTheirSuffix)
{
    writeFile("grip.cur", cursorFile(12, 10, 2, 3));
    writeFile("bad.cur", "not a cursor");
    const struct
    {
        const char* name;
        std::string resource;
        bool valid;
        Tuple2 hotspot, size;
    } cases[] = {
        {"png in capitals", "X.PNG", true, {1, 1}, {0, 0}},
        {"tiff", "a.Tiff", true, {1, 1}, {0, 0}},
        {"gif", ".gif", false, {1, 1}, {0, 0}},
        {"tif is not tiff", "b.tif", false, {1, 1}, {0, 0}},
        {"no suffix", "cursor", false, {1, 1}, {0, 0}},
        {"a cursor file gives its hot spot and size", path("grip.cur"), true, {2, 3}, {12, 10}},
        {"a cur file that is none", path("bad.cur"), false, {1, 1}, {0, 0}},
        {"a missing cur file", path("missing.cur"), false, {1, 1}, {0, 0}},
    };
    for (const auto& c : cases) {
        qo::Reference<Cursor> cursor(new Cursor(L"name", toIString(c.resource), Tuple2(1, 1)));
        EXPECT_EQ(cursor->kind(), Cursor::kCustom);
        EXPECT_TRUE(cursor->isCustom());
        EXPECT_EQ(cursor->isValid(), c.valid) << c.name;
        EXPECT_EQ(cursor->getHotspot(), c.hotspot) << c.name;
        EXPECT_EQ(cursor->getSize(), c.size) << c.name;
    }
}

class CursorSet : public testing::Test
{
protected:
    // Clears the factory left by an earlier test; the check of a cursor with no factory at all
    // depends on it.
    void SetUp() override { qoUI::Factory::resetInstance(); }
};

TEST_F(CursorSet, LoadsOnceAndSetsEachTime)
{
    TestFactory factory;
    Cursor* arrow = factory.createCursor(Cursor::kArrow);
    EXPECT_TRUE(arrow->set());
    EXPECT_TRUE(arrow->set());
    EXPECT_TRUE(arrow->isValid());
    EXPECT_EQ(factory.cursorsMade(), 1);
    EXPECT_EQ(factory.cursorCounts().loads, 1);
    EXPECT_EQ(factory.cursorCounts().sets, 2);

    // The counts belong to the factory and run on across cursors: the failed load of the cross
    // brings loads from 1 to 2, and its second set() adds none, while sets stays at the arrow's 2.
    factory.setCursorsLoad(false);
    Cursor* cross = factory.createCursor(Cursor::kCross);
    EXPECT_FALSE(cross->set());
    EXPECT_FALSE(cross->set());
    EXPECT_FALSE(cross->isValid());
    EXPECT_EQ(factory.cursorCounts().loads, 2) << "the failed load is remembered";
    EXPECT_EQ(factory.cursorCounts().sets, 2);
}

TEST_F(CursorSet, WithoutAPlatformCursorNothingIsSet)
{
    qo::Reference<qoUI::Image> picture = qoUIImageUtil::create(8, 8);
    qo::Reference<Cursor> image(new Cursor(L"drag", picture.get(), Tuple2(4, 4)));
    EXPECT_TRUE(image->isMemImage());
    EXPECT_TRUE(image->isValid());
    EXPECT_EQ(image->memImage(), picture.get());
    // A memory image counts as valid until a set() fails to get a platform cursor; the failure
    // then turns isValid() false.
    EXPECT_FALSE(image->set()) << "no factory at all";
    EXPECT_FALSE(image->isValid());

    TestFactory factory;
    factory.setMakesCursors(false);
    qo::Reference<Cursor> dont(new Cursor(Cursor::kDont));
    EXPECT_TRUE(dont->isCustom());
    EXPECT_FALSE(dont->set());
    EXPECT_FALSE(dont->isValid());
    EXPECT_EQ(factory.cursorCounts().sets, 0);

    factory.setMakesCursors(true);
    // Unlike a failed load, getting no platform cursor from the factory is not final, so the same
    // object succeeds once the factory makes them.
    EXPECT_TRUE(dont->set()) << "asked again while it has none";
}

TEST_F(CursorSet, Dump)
{
    char* buffer = nullptr;
    size_t length = 0;
    FILE* stream = open_memstream(&buffer, &length);
    {
        // The inner scope ends the DumpFile before the stream is closed.
        qoUI::DumpFile file(stream);
        qo::Reference<Cursor> cursor(new Cursor(L"grip", L"grip.png", Tuple2(2, 3)));
        EXPECT_TRUE(cursor->dump(file, 0, nullptr));
        // The second dump of the same cursor returns false and only points back to the line of the
        // first.
        EXPECT_FALSE(cursor->dump(file, 0, nullptr));
    }
    // With open_memstream, buffer and length are only settled after a flush or close, so the text
    // is read after this; the caller then frees the buffer.
    std::fclose(stream);
    const std::string text(buffer, length);
    std::free(buffer);
    const size_t details = text.find('\n') + 1;
    const size_t again = text.find("00007: ");
    ASSERT_NE(again, std::string::npos);
    EXPECT_EQ(text.substr(details, again - details), "00002: | name: grip\n"
                                                     "00003: | resource name: grip.png\n"
                                                     "00004: | hotspot: (2.000000, 3.000000)\n"
                                                     "00005: | size: (0.000000, 0.000000)\n"
                                                     "00006: | valid: true\n");
    EXPECT_NE(text.find("written on line 1\n", again), std::string::npos);
}

} // namespace
