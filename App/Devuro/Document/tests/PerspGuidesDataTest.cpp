// The perspective guides' text form, as the document writes it into its file
// and reads it back.

#include <gtest/gtest.h>

#include <string>

#include "TpPerspGuidesData.h"

namespace {

const char* const kDefaultOf200By600 = "1, {100.000, 300.000}, {20.000, 300.000}, {180.000, 300.000}, {20.000, 60.000}, "
                                       "{180.000, 60.000}, {100.000, 540.000}, {100.000, 300.000}, 80.000";

std::string written(const TpPerspectiveGuidesData& data, int offsetX = 0, int offsetY = 0)
{
    char buffer[TpPerspectiveGuidesData::kTextSize];
    data.serialize(buffer, offsetX, offsetY);
    return buffer;
}

TEST(PerspectiveGuidesData, TheTextFormReadsBackAndShiftsThePointsByTheOffset)
{
    TpPerspectiveGuidesData data;
    EXPECT_EQ(written(data), "") << "an unfilled record writes nothing";
    data.deserialize(kDefaultOf200By600);
    ASSERT_TRUE(data.isInitialized());
    EXPECT_EQ(written(data), kDefaultOf200By600);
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
        bool filled;
    } cases[] = {
        {"null", nullptr, true},
        {"empty", "", true},
        {"15 values", "1, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}", false},
        {"a mode beyond fish eye", "4, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 5", false},
        {"a negative mode", "-1, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 5", false},
        {"foreign text", "vanishing points: none", false},
        {"fish eye", "3, {1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}, {13, 14}, 5", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TpPerspectiveGuidesData data;
        data.deserialize(kDefaultOf200By600);
        data.deserialize(c.text);
        EXPECT_EQ(data.isInitialized(), c.filled);
        if (!c.filled) {
            EXPECT_EQ(written(data), "");
        }
    }
}

TEST(PerspectiveGuidesData, TheLongestTextFitsItsBuffer)
{
    TpPerspectiveGuidesData data;
    data.deserialize("3, {-3e38, -3e38}, {-3e38, -3e38}, {-3e38, -3e38}, {-3e38, -3e38}, {-3e38, -3e38}, "
                     "{-3e38, -3e38}, {-3e38, -3e38}, -3e38");
    ASSERT_TRUE(data.isInitialized());
    const std::string text = written(data);
    EXPECT_LT(text.size(), size_t(TpPerspectiveGuidesData::kTextSize));
}

} // namespace
