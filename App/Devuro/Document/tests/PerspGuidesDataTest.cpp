// The perspective guides' text form, as the document writes it into its file
// and reads it back.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TpPerspGuidesData.h"

namespace {

using Point = TpPerspectiveGuidesData::Point;

// Feeds texts to perspective guide records and compares what the records hold and write back. A
// text has 16 numbers: the mode, seven points and a radius, the points being one for the first
// mode, two and three for the next, and the fish eye's centre. Reading either takes a text whole
// or leaves the record unfilled with default values, while a null or empty text changes nothing.
// Writing rounds to three decimals, so round trips are compared as text.
const char* const kDefaultOf200By600 = "1, {100.000, 300.000}, {20.000, 300.000}, {180.000, 300.000}, {20.000, 60.000}, "
                                       "{180.000, 60.000}, {100.000, 540.000}, {100.000, 300.000}, 80.000";

// An unfilled record must still leave a terminated, empty string in the buffer, which is not
// cleared beforehand.
std::string written(const TpPerspectiveGuidesData& data, int offsetX = 0, int offsetY = 0)
{
    char buffer[TpPerspectiveGuidesData::kTextSize];
    data.serialize(buffer, offsetX, offsetY);
    return buffer;
}

// Every value of the record, filled or not: the mode, the eleven points, the radius.
std::string values(const TpPerspectiveGuidesData& data)
{
    // Goes through the getters whether or not the record counts as filled, so it reveals values
    // left behind that written() would hide behind an empty text. The eleven points are 1 + 2 + 3
    // + 5: the fish eye adds four points on its circle to its centre.
    std::string out = std::to_string(int(data.getCurrentMode()));
    for (int mode = 0; mode < 4; ++mode) {
        const auto m = TpPerspectiveGuidesData::_mode(mode);
        for (unsigned int i = 0; i < TpPerspectiveGuidesData::kModePointCount[size_t(mode)]; ++i) {
            const Point p = data.getVanishPointPosition(m, i);
            out += " " + std::to_string(p.x) + "," + std::to_string(p.y);
        }
    }
    return out + " r" + std::to_string(data.getRadius());
}

TEST(PerspectiveGuidesData, TheTextFormReadsBackAndShiftsThePointsByTheOffset)
{
    TpPerspectiveGuidesData data;
    EXPECT_EQ(written(data), "") << "an unfilled record writes nothing";
    data.deserialize(kDefaultOf200By600);
    ASSERT_TRUE(data.isInitialized());
    EXPECT_EQ(written(data), kDefaultOf200By600);
    // The offset is added on writing: 100 + 10 = 110 and 300 - 5 = 295. The radius is a length, so
    // moving the origin leaves it at 80.
    EXPECT_EQ(written(data, 10, -5), "1, {110.000, 295.000}, {30.000, 295.000}, {190.000, 295.000}, {30.000, 55.000}, "
                                     "{190.000, 55.000}, {110.000, 535.000}, {110.000, 295.000}, 80.000")
        << "every point shifted, the radius not";

    TpPerspectiveGuidesData shifted;
    shifted.deserialize(written(data, 10, -5).c_str());
    EXPECT_EQ(written(shifted), written(data, 10, -5)) << "read as it stands";
}

TEST(PerspectiveGuidesData, TextsThatDoNotReadWholeLeaveTheRecordUnfilled)
{
    const struct
    {
        const char* name;
        const char* text;
        // The state after a filled record has been given the text. Null and empty are true because
        // they leave the earlier contents standing, not because they read as a record.
        bool filled;
    } cases[] = {
        {"null", nullptr, true},
        {"empty", "", true},
        {"15 values", "1, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}", false},
        {"a mode beyond fish eye", "4, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 5", false},
        {"mode 7", "7, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 5", false},
        {"a negative mode", "-1, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 5", false},
        {"foreign text", "vanishing points: none", false},
        {"nan", "1, {1, 2}, {3, nan}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 5", false},
        {"inf", "1, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {inf, 14}, 5", false},
        {"1e30", "1, {1e30, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 5", false},
        {"beyond the bound", "1, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, -1000001}, {11, 12}, {13, 14}, 5", false},
        {"a negative radius", "3, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, -5", false},
        {"a zero radius", "3, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 0", false},
        {"a nan radius", "3, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, nan", false},
        {"a radius written as 0", "3, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 0.0004", false},
        {"the smallest radius written", "3, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 0.001", true},
        {"at the bound", "0, {-1000000, 1000000}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 1e6", true},
        {"fish eye", "3, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 5", true},
    };
    // Reference for the values a record must show after a refused text.
    TpPerspectiveGuidesData defaults;
    defaults.deserialize(kDefaultOf200By600);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpPerspectiveGuidesData data;
        // Filled first, so that a refused text has to turn a filled record into an unfilled one; a
        // fresh record would pass that check without any work. The radius 0.0004 is refused
        // because it would be written as 0.000, which does not read back, while 0.001 survives.
        data.deserialize(kDefaultOf200By600);
        data.deserialize(c.text);
        EXPECT_EQ(data.isInitialized(), c.filled);
        if (!c.filled) {
            EXPECT_EQ(written(data), "");
        }
        // Covers the refused texts as well as null and empty: in both groups the values must equal
        // the defaults, even where the numbers before the bad one were readable.
        if (!c.filled || !c.text || !*c.text) {
            EXPECT_EQ(values(data), values(defaults)) << "no value of the text stays behind";
        }
        // What is accepted is written so that it reads back.
        TpPerspectiveGuidesData again;
        // A refused record writes an empty text, which leaves the new record unfilled, so the two
        // states agree in that case too.
        again.deserialize(written(data).c_str());
        EXPECT_EQ(again.isInitialized(), data.isInitialized());
    }
}

TEST(PerspectiveGuidesData, EveryModeAddressesItsOwnPointsAndTheCircleFollowsTheCentre)
{
    TpPerspectiveGuidesData data;
    // Every number is different, so a point fetched from the wrong place cannot match by chance.
    // The record is in fish eye mode, yet the points of the other modes stay readable.
    data.deserialize("3, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 5");
    using D = TpPerspectiveGuidesData;
    const struct
    {
        // Index 0 of the fish eye is its centre, {13, 14}; indexes 1 to 4 lie on the circle at
        // radius 5, for example 13 + 5 = 18 for index 1 and 14 - 5 = 9 for index 4.
        D::_mode mode;
        unsigned int index;
        Point point;
    } cases[] = {
        {D::kOnePoint, 0, {1, 2}},    {D::kTwoPoints, 0, {3, 4}},   {D::kTwoPoints, 1, {5, 6}},
        {D::kThreePoints, 0, {7, 8}}, {D::kThreePoints, 2, {11, 12}}, {D::kFishEye, 0, {13, 14}},
        {D::kFishEye, 1, {18, 14}},   {D::kFishEye, 2, {13, 19}},   {D::kFishEye, 3, {8, 14}},
        {D::kFishEye, 4, {13, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " point " << c.index);
        const Point got = data.getVanishPointPosition(c.mode, c.index);
        EXPECT_NEAR(got.x, c.point.x, 1e-5);
        EXPECT_NEAR(got.y, c.point.y, 1e-5);
    }

    // Index 1 is the last point of this mode, and the next point in the text belongs to the three
    // point mode, so the check after it catches a write that spills over.
    data.setVanishPointPosition(D::kTwoPoints, 1, Point(50, 60));
    EXPECT_EQ(data.getVanishPointPosition(D::kTwoPoints, 1), Point(50, 60));
    EXPECT_EQ(data.getVanishPointPosition(D::kThreePoints, 0), Point(7, 8)) << "the next mode's first point";
    // Beyond a mode's points nothing is read or written.
    data.setVanishPointPosition(D::kOnePoint, 1, Point(99, 99));
    // This mode has one point, so index 1 is out of range; counted straight on through the text it
    // would land on this point, which must keep {3, 4}.
    EXPECT_EQ(data.getVanishPointPosition(D::kTwoPoints, 0), Point(3, 4));
    // The fish eye's indexes end at 4; one past them gives a default point.
    EXPECT_EQ(data.getVanishPointPosition(D::kFishEye, 5), Point());
}

TEST(PerspectiveGuidesData, AnOffsetGivenOnReadingIsTakenOffEveryPoint)
{
    TpPerspectiveGuidesData data;
    data.deserialize(kDefaultOf200By600);
    TpPerspectiveGuidesData back;
    // Reading subtracts what writing added, 110 - 10 = 100 and 295 + 5 = 300, so the same pair has
    // to be passed both times to get the original back.
    back.deserialize(written(data, 10, -5).c_str(), 10, -5);
    EXPECT_EQ(written(back), kDefaultOf200By600);
}

TEST(PerspectiveGuidesData, MutatedTextsAreReadWholeOrNotAtAll)
{
    const std::string valid[] = {kDefaultOf200By600,
                                 "3, {-12.5, 7.25}, {0.000, 0.000}, {1e3, -1e3}, {4, 5}, {6, 7}, {8, 9}, {10, 11}, 45"};
    // Digits, signs and separators, with letters that can form nan, inf, exponents and hexadecimal
    // numbers, so that edits often stay close to something a number parser accepts.
    const char alphabet[] = "0123456789-+.,{} enaifxE";
    TpPerspectiveGuidesData defaults;
    defaults.deserialize(kDefaultOf200By600);
    // A fixed seed gives the same 4000 texts on every run, so a failure can be repeated.
    unsigned seed = 12345;
    const auto next = [&seed] {
        // Unsigned arithmetic wraps by definition, as the generator needs. The result is taken
        // from the upper bits because the low bits of such a generator repeat after short cycles.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int round = 0; round < 4000; ++round) {
        std::string text = valid[round % 2];
        const int edits = 1 + int(next() % 4);
        for (int e = 0; e < edits; ++e) {
            // May equal the length: inserting there appends, but there is no character to erase or
            // replace, hence the checks in the other two cases. Such an edit does nothing, so a
            // text can also come through unchanged.
            const size_t at = next() % (text.size() + 1);
            switch (next() % 3) {
            // The size less one leaves out the closing null, which would cut the text short when
            // it is passed on as a C string.
            case 0: text.insert(at, 1, alphabet[next() % (sizeof alphabet - 1)]); break;
            case 1: if (at < text.size()) text.erase(at, 1); break;
            default: if (at < text.size()) text[at] = alphabet[next() % (sizeof alphabet - 1)]; break;
            }
        }
        SCOPED_TRACE(text);
        TpPerspectiveGuidesData data;
        data.deserialize(kDefaultOf200By600);
        data.deserialize(text.c_str());
        if (!data.isInitialized()) {
            ASSERT_EQ(values(data), values(defaults)) << "nothing of a refused text stays";
            continue;
        }
        ASSERT_GE(int(data.getCurrentMode()), 0);
        ASSERT_LE(int(data.getCurrentMode()), 3);
        ASSERT_GT(data.getRadius(), 0);
        // The circle's points depend on the centre and the radius together, so finite results here
        // cover both.
        for (unsigned int i = 0; i < 5; ++i) {
            const Point p = data.getVanishPointPosition(TpPerspectiveGuidesData::kFishEye, i);
            ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        }
        // Whatever was read writes a text that reads back the same.
        TpPerspectiveGuidesData again;
        again.deserialize(written(data).c_str());
        // Texts are compared, not values, because the first writing may round: 7.2512 is written
        // as 7.251, and from then on the text no longer changes.
        ASSERT_EQ(written(again), written(data));
    }
}

// The origin is the smallest coordinate rounded down, less 2, and the size is the difference of
// the rounded ends plus 4. For x in the second case, -2.25 goes down to -3, giving -5, and 10 -
// (-3) + 4 = 17. Cutting off the fraction would give -2 and a tile that starts too late.
TEST(PerspectiveGuidesData, BoundsAreTheWholePixelsAroundThePointsWithAMarginOfTwo)
{
    const float single[] = {3.5f, 7.2f};
    EXPECT_EQ(PGUtil::getBounds(single, 1), ilTile(1, 5, 0, 4, 4, 0));
    // Pairs of x and y in a row; the count passed is of points, three here, not of floats.
    const float several[] = {10.0f, -3.5f, -2.25f, 4.0f, 6.0f, 20.5f};
    EXPECT_EQ(PGUtil::getBounds(several, 3), ilTile(-5, -6, 0, 17, 28, 0));
}

TEST(PerspectiveGuidesData, TheLongestTextFitsItsBuffer)
{
    TpPerspectiveGuidesData data;
    // The lower bound has the longest spelling, -1000000.000 with 12 characters. The radius has to
    // be positive, so it takes 11.
    data.deserialize("3, {-1e6, -1e6}, {-1e6, -1e6}, {-1e6, -1e6}, {-1e6, -1e6}, {-1e6, -1e6}, "
                     "{-1e6, -1e6}, {-1e6, -1e6}, 1e6");
    ASSERT_TRUE(data.isInitialized());
    const std::string text = written(data);
    // Strictly less, to leave room for the closing null. The text comes to 1 + 7 * 30 + 13 = 224
    // characters: the mode, seven points with their separators, and the radius with its own.
    EXPECT_LT(text.size(), size_t(TpPerspectiveGuidesData::kTextSize));
}

} // namespace
