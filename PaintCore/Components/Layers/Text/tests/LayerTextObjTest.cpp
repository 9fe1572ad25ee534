/*
 * Tests the text object's defaults, its copying of runs, its index checks and the independence of
 * copies. The objects are held by reference and built from small local arrays. The copying tests
 * pass the same runs through the array constructor and then the copy constructor, since both must
 * give the same result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "LayerTextObj.h"
#include "qoReference.h"

namespace {

using Point = LayerTextObj::Point;

// Makes a style whose values differ from the defaults, so that a style that was not copied shows
// up. A font of 100 bytes or more fills the whole array and leaves no NUL, which is the input the
// cut to 99 has to withstand.
TxtStyle styleWithFont(const std::string& font)
{
    TxtStyle style;
    std::memset(style.fontName, 0, sizeof style.fontName);
    std::memcpy(style.fontName, font.data(), std::min(font.size(), sizeof style.fontName));
    style.size = 12;
    style.red = 0.25f;
    style.bold = 1;
    style.charSet = 128;
    return style;
}

// Covers an object made without arguments and a style made on its own.
TEST(LayerTextObj, DefaultsAndPlacement)
{
    qo::Reference<LayerTextObj> text(new LayerTextObj);
    float sx = 0, sy = 0;
    text->getScales(sx, sy);
    EXPECT_EQ(sx, 1.0f);
    EXPECT_EQ(sy, 1.0f);
    EXPECT_EQ(text->getRotation(), 0.0f);
    EXPECT_EQ(text->getCount(), 0);
    const TxtStyle style;
    EXPECT_STREQ(style.fontName, "Arial");
    EXPECT_EQ(style.size, 36.0f);
    EXPECT_EQ(style.red, 1.0f);
    EXPECT_EQ(style.alpha, 1.0f);
}

// What a copy (the array constructor and the copy constructor alike) makes
// of runs as files and dialogs hand them in.
TEST(LayerTextObj, CopiesRunsDefensively)
{
    // Longer than the 100-byte field, so the style built from it has no terminator.
    const std::string longFont(120, 'F');
    struct Case
    {
        // Shown by SCOPED_TRACE, so a failure names its row.
        const char* name;
        int count;
        bool nullStrings;
        bool nullStyles;
        std::string font;
        const char* firstString;
        std::string expectedFont;
        std::string expectedFirst;
    };
    // The "unused" entries must not turn up in a result: their array is passed as null, so an
    // empty string or the default font is expected.
    const Case cases[] = {
        {"plain run", 1, false, false, "Helvetica", "hello", "Helvetica", "hello"},
        {"font name cut to 99 bytes", 1, false, false, longFont, "x", longFont.substr(0, 99), "x"},
        {"null string copies as empty", 2, false, false, "Arial", nullptr, "Arial", ""},
        {"null string array", 2, true, false, "Arial", "unused", "Arial", ""},
        {"null style array gives defaults", 1, false, true, "unused", "y", "Arial", "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two runs are always prepared, but a row with count 1 hands over only the first.
        TxtStyle styles[2] = {styleWithFont(c.font), styleWithFont("Second")};
        const char* strings[2] = {c.firstString, "two"};
        // Scales 2 and 3, rotation 45 and pivot (4, 5) differ from the defaults, so a placement
        // value that is dropped or swapped fails the checks below.
        qo::Reference<LayerTextObj> made(new LayerTextObj(c.nullStrings ? nullptr : strings,
                                                          c.nullStyles ? nullptr : styles, c.count, 2, 3, 45,
                                                          Point(4, 5)));
        qo::Reference<LayerTextObj> copy(new LayerTextObj(*made));
        // The same expectations hold for the object and for its copy.
        for (const LayerTextObj* text : {made.get(), copy.get()}) {
            ASSERT_EQ(text->getCount(), c.count);
            // Asserted, not just expected, because building a std::string from null on the next
            // line is undefined.
            ASSERT_NE(text->getTextString(0), nullptr);
            EXPECT_EQ(std::string(text->getTextString(0)), c.expectedFirst);
            EXPECT_EQ(std::string(text->getTextStyle(0)->fontName), c.expectedFont);
            float sx = 0, sy = 0;
            text->getScales(sx, sy);
            EXPECT_EQ(sx, 2.0f);
            EXPECT_EQ(sy, 3.0f);
            EXPECT_EQ(text->getRotation(), 45.0f);
            EXPECT_EQ(text->getPivot(), Point(4, 5));
        }
    }
}

// Both accessors must answer null outside the runs and still reach the last run.
TEST(LayerTextObj, RunAccessorsCheckTheirIndex)
{
    const char* strings[] = {"a", "b"};
    const TxtStyle styles[2];
    qo::Reference<LayerTextObj> text(new LayerTextObj(strings, styles, 2, 1, 1, 0, Point()));
    // With two runs, -1 lies just before the first index, 2 just past the last, and 1000 far
    // beyond.
    for (int i : {-1, 2, 1000}) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text->getTextString(i), nullptr);
        EXPECT_EQ(text->getTextStyle(i), nullptr);
    }
    EXPECT_STREQ(text->getTextString(1), "b");
}

// A count below 1 must give an object without runs, even though a string array is passed.
TEST(LayerTextObj, NoRunsGiveNoArrays)
{
    for (int count : {0, -3}) {
        SCOPED_TRACE(count);
        const char* strings[] = {"ignored"};
        qo::Reference<LayerTextObj> text(new LayerTextObj(strings, nullptr, count, 1, 1, 0, Point()));
        // Copying an empty object hands null arrays and count 0 to the same copying code.
        qo::Reference<LayerTextObj> copy(new LayerTextObj(*text));
        EXPECT_EQ(copy->getCount(), 0);
        EXPECT_EQ(copy->getTextString(0), nullptr);
        EXPECT_EQ(copy->getTextStyle(0), nullptr);
    }
}

// Changes or releases each source after copying, and checks that the copy still holds the old
// values.
TEST(LayerTextObj, CopyIsIndependentOfItsSource)
{
    // An array and not a literal, so that its text can be overwritten below.
    char first[] = "original";
    const char* strings[] = {first};
    TxtStyle styles[1] = {styleWithFont("Courier")};
    qo::Reference<LayerTextObj> text(new LayerTextObj(strings, styles, 1, 1, 1, 0, Point()));
    // The object keeps its own copy of what it was made from ...
    first[0] = 'X';
    std::strcpy(styles[0].fontName, "Times");
    EXPECT_STREQ(text->getTextString(0), "original");
    EXPECT_STREQ(text->getTextStyle(0)->fontName, "Courier");
    // ... and a copy of it its own again.
    qo::Reference<LayerTextObj> copy(new LayerTextObj(*text));
    // Compares the addresses, not the text: equal pointers would mean a shared string.
    EXPECT_NE(copy->getTextString(0), text->getTextString(0));
    text->setScales(5, 6);
    // Drops the test's only reference to the source, so the copy is read below without it.
    text.reset();
    EXPECT_STREQ(copy->getTextString(0), "original");
    float sx = 0, sy = 0;
    copy->getScales(sx, sy);
    // The source was set to 5 after the copy was made; the copy keeps 1.
    EXPECT_EQ(sx, 1.0f);
}

} // namespace
