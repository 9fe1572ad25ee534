// The brush editor's catalogue as tables: every slider id's row, the Basic
// rows of each stamp blend style, the brush types, capture types and the
// texts of values.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BrushPreset.h"
#include "BrushPresetMetaParams.h"
#include "TpBrushParamCatalogue.h"

namespace {

using Catalogue = TpBrushParamCatalogue;
using Param = Catalogue::Param;

// Looks up each id with find() and clampRange() and compares the whole row, so a changed limit,
// label or slot shows up under the id that SCOPED_TRACE prints.
TEST(BrushParamCatalogue, EveryAdvancedIdHasItsRow)
{
    struct Case
    {
        // The slot counts within a group of rows, not over the catalogue: ids 29 and 22 both have
        // slot 0. The rows with section -1 have their own numbering.
        int id, slot;
        const char* label;
        float min, max, step;
        int style, decimals, scale, section;
        // Whether clampRange() knows the id. Where it is false, as for 29 and 30, low and high are
        // fillers that are not compared, though the row still has a slider range.
        bool clamped;
        float low, high;
    };
    const Case cases[] = {
        {29, 0, "Soft", 0, 1, 0.01f, 2, 0, 100, 0, false, 0, 0},
        {10, 1, "Radius with Heavy Pressure", 0.1f, 511, 0.1f, 2, 1, 1, 1, true, 0.1f, 511},
        {11, 2, "Radius with Light Pressure", 0.1f, 511, 0.1f, 2, 1, 1, 1, true, 0.1f, 511},
        {12, 3, "Opacity with Heavy Pressure", 0.01f, 1, 0.01f, 0, 0, 1, 1, true, 0.01f, 1},
        {13, 4, "Opacity with Light Pressure", 0.01f, 1, 0.01f, 0, 0, 1, 1, true, 0.01f, 1},
        {27, 5, "Flow with Heavy Pressure", 0.01f, 1, 0.01f, 0, 0, 1, 1, true, 0.01f, 1},
        {28, 6, "Flow with Light Pressure", 0.01f, 1, 0.01f, 0, 0, 1, 1, true, 0.01f, 1},
        {16, 7, "Spacing", 0.1f, 10, 0.1f, 2, 1, 1, 2, true, 0.1f, 10},
        {14, 8, "Roundness", 0.01f, 1, 0.01f, 0, 0, 1, 2, true, 0.01f, 1},
        {15, 9, "Rotation", 0, 360, 1, 1, 0, 1, 2, true, 0, 360},
        {30, 11, "Scaling Percentage", 1, 4, 0.01f, 0, 0, 1, 2, false, 0, 0},
        {20, 14, "Size Randomize", 0, 20, 0.1f, 2, 1, 1, 4, true, 0, 20},
        {19, 15, "Opacity Randomize", 0, 20, 0.1f, 2, 1, 1, 4, true, 0, 20},
        {35, 16, "Flow Randomize", 0, 20, 0.1f, 2, 1, 1, 4, true, 0, 20},
        {18, 17, "Rotation Randomize", 0, 180, 0.1f, 2, 1, 1, 4, true, 0, 180},
        {17, 18, "Spacing Randomize", 0, 20, 0.1f, 2, 1, 1, 4, true, 0, 20},
        {22, 0, "Size", 0.1f, 511, 0.1f, 2, 1, 1, -1, true, 0.1f, 511},
        {21, 1, "Opacity", 0.01f, 1, 0.01f, 0, 0, 1, -1, true, 0.01f, 1},
        {24, 3, "Strength", 0.01f, 1, 0.01f, 0, 0, 1, -1, true, 0.01f, 1},
        {25, 4, "Wetness", 0.01f, 1, 0.01f, 0, 0, 1, -1, true, 0.01f, 1},
        {31, 5, "Flow", 0.01f, 1, 0.01f, 0, 0, 1, -1, true, 0.01f, 1},
        {32, 6, "Blending", 0, 1, 0.01f, 0, 0, 1, -1, true, 0, 1},
        {33, 7, "Persistence", 0, 1, 0.01f, 0, 0, 1, -1, true, 0, 1},
        {34, 8, "Dilution", 0, 1, 0.01f, 0, 0, 1, -1, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Param p;
        // An output of find(), compared with the table below.
        int section = 0;
        ASSERT_TRUE(Catalogue::find(c.id, p, section));
        EXPECT_EQ(p.m_id, c.id);
        EXPECT_EQ(p.m_index, c.slot);
        EXPECT_EQ(std::string(p.m_label.asUTF8()), c.label);
        EXPECT_TRUE(p.m_labelLocalized);
        EXPECT_FLOAT_EQ(p.m_min, c.min);
        EXPECT_FLOAT_EQ(p.m_max, c.max);
        EXPECT_FLOAT_EQ(p.m_step, c.step);
        EXPECT_EQ(int(p.m_formatStyle), c.style);
        EXPECT_EQ(p.m_decimals, c.decimals);
        EXPECT_EQ(p.m_scale, c.scale);
        EXPECT_EQ(section, c.section);
        // find() knows no brush, so the value stays 0; basicParam() is what fills it from a
        // preset.
        EXPECT_FLOAT_EQ(p.m_value, 0);
        // Starts outside the ranges in the table's clamped rows, so a call that reports success
        // without writing the limits is noticed.
        float low = -1, high = -1;
        ASSERT_EQ(Catalogue::clampRange(c.id, low, high), c.clamped);
        if (c.clamped) {
            EXPECT_FLOAT_EQ(low, c.low);
            EXPECT_FLOAT_EQ(high, c.high);
        }
    }
    EXPECT_EQ(std::string(qoString::IString(Catalogue::kHardnessSecondLabel).asUTF8()), "Sharp");
    // Ids outside the catalogue: 26, 23, the unused slots' ids.
    for (int id : {26, 23, 36, -1}) {
        Param p;
        // Starts at 7 so that the -1 expected below must have been written by find(), not left
        // over.
        int section = 7;
        EXPECT_FALSE(Catalogue::find(id, p, section)) << id;
        EXPECT_EQ(p.m_id, -1);
        EXPECT_EQ(section, -1);
    }
}

// These defaults are also what a failed find() leaves in the id, so -1 can be read as no
// parameter.
TEST(BrushParamCatalogue, AnEmptyParamIsAPlainNumberWithoutSlot)
{
    const Param p;
    EXPECT_EQ(p.m_index, -1);
    EXPECT_EQ(p.m_id, -1);
    EXPECT_EQ(int(p.m_formatStyle), 2);
    EXPECT_EQ(p.m_decimals, 0);
    EXPECT_EQ(p.m_scale, 1);
    EXPECT_EQ(p.m_min, 0);
    EXPECT_EQ(p.m_max, 0);
    EXPECT_FALSE(p.m_labelLocalized);
}

// Pairs a style with the ids that follow the size row, in display order, since the vectors are
// compared element by element. Style 1 gives flow then wetness, style 6 flow, blending,
// persistence and dilution, while 5, 7 and 11 add nothing below the size.
TEST(BrushParamCatalogue, BasicRowsFollowTheStampBlendStyle)
{
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {0, {21}}, {1, {31, 25}}, {2, {31, 24}}, {3, {31, 24}}, {4, {31, 24}},
        {5, {}}, {6, {31, 32, 33, 34}}, {7, {}}, {8, {31}}, {9, {31}}, {11, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Catalogue::basicIdsAfterSize(c.first), c.second) << "style " << c.first;
}

// The size shown is the upper end of the radius, 40 out of 10 to 40. The limits are compared with
// the preset's own range rather than with the 0.1 to 511 of the catalogue row.
TEST(BrushParamCatalogue, TheSizeRowTakesTheBrushsLimitsAndItsValue)
{
    qo::Reference<BrushPreset> brush(new BrushPreset(nullptr));
    brush->setRadius({10, 40});
    const Param size = Catalogue::basicParam(22, *brush);
    EXPECT_FLOAT_EQ(size.m_value, 40);
    EXPECT_FLOAT_EQ(size.m_min, brush->getRadiusRange().minimum);
    EXPECT_FLOAT_EQ(size.m_max, brush->getRadiusRange().maximum);
}

TEST(BrushParamCatalogue, TwentyThreeBrushTypesInFourGroups)
{
    const auto& types = Catalogue::brushTypes();
    ASSERT_EQ(types.size(), 23u);
    std::vector<int> separated;
    for (size_t i = 0; i < types.size(); ++i) {
        // The type equals its position in the list, which is what lets types[15] below stand for
        // type 15.
        EXPECT_EQ(types[i].type, int(i));
        if (Catalogue::separatorBefore(types[i].type))
            separated.push_back(types[i].type);
    }
    // The separators part the list into the runs 0 to 7, 8 to 11, 12 to 15, 16 to 18 and 19 to 22.
    EXPECT_EQ(separated, (std::vector<int>{8, 12, 16, 19}));
    EXPECT_EQ(std::string(qoString::IString(types[15].label).asUTF8()), "Linear Dodge (Add)");
    qo::Reference<BrushPreset> brush(new BrushPreset(nullptr));
    // One brush type sets two properties of the preset, here stamp style 0 and stroke mode 2, and
    // reading the type back has to find 15 from them.
    brush->setBrushType(15);
    EXPECT_EQ(int(brush->getStampBlendStyle()), 0);
    EXPECT_EQ(int(brush->getStrokeBlendMode()), 2);
    EXPECT_EQ(brush->getBrushType(), 15);
}

// The two directions are not full inverses: capture type 3 gives no texture just as 0 does, and a
// texture type without a counterpart, such as 7, falls back to capture type 0.
TEST(BrushParamCatalogue, CaptureTypesSelectTextureTypesAndBack)
{
    EXPECT_EQ(Catalogue::textureTypeOf(0), BrushPreset::kTextureNone);
    EXPECT_EQ(Catalogue::textureTypeOf(1), BrushPreset::kTextureColorShape);
    EXPECT_EQ(Catalogue::textureTypeOf(2), BrushPreset::kTextureShape);
    EXPECT_EQ(Catalogue::textureTypeOf(3), BrushPreset::kTextureNone);
    EXPECT_EQ(Catalogue::captureTypeOf(BrushPreset::kTextureShape), 2);
    EXPECT_EQ(Catalogue::captureTypeOf(BrushPreset::kTextureColorShape), 1);
    EXPECT_EQ(Catalogue::captureTypeOf(BrushPreset::BrushTextureType(7)), 0);
    std::vector<int> order;
    for (const auto& c : Catalogue::captureTypes())
        order.push_back(c.type);
    // The display order differs from the numbers, so a position in the list must not be taken for
    // a capture type: position 1 holds type 2.
    EXPECT_EQ(order, (std::vector<int>{0, 2, 1}));
}

// Returns the same name for any value, so the test sees just how a name is joined to the number.
qoString::IString grade(float) { return qoString::IString(L"HB"); }

// Style 0 multiplies by 100 and adds a percent sign, so 0.455 with one decimal reads 45.5%. Style
// 1 adds the degree sign and style 2 is the bare number. Style 5 shows one decimal although three
// are asked for, so 1.25 reads 1.2.
TEST(BrushParamCatalogue, ValueTexts)
{
    struct Case
    {
        int style, decimals;
        float value;
        bool named;
        const char* text;
    };
    const Case cases[] = {
        {0, 1, 0.455f, false, "45.5%"}, {0, 0, 0.45f, false, "45%"}, {1, 0, 45, false, "45°"},
        {2, 1, 2.5f, false, "2.5"},     {2, 0, 2, true, "HB/2"},     {5, 3, 1.25f, false, "1.2"},
    };
    for (const Case& c : cases) {
        BrushPreset::MetaParameter meta;
        meta.formatStyle = BrushPreset::FormatStyle(c.style);
        meta.decimals = c.decimals;
        // A null name function leaves the number alone; with one, the name comes first and a slash
        // parts the two.
        meta.valueName = c.named ? &grade : nullptr;
        EXPECT_EQ(std::string(Catalogue::formatMeta(meta, c.value).asUTF8()), c.text) << c.text;
    }
    EXPECT_EQ(std::string(Catalogue::formatAngle(45).asUTF8()), "45°");
    // The decimals are kept even when they are zero.
    EXPECT_EQ(std::string(Catalogue::formatValue(2, 1, 20).asUTF8()), "20.0");
}

} // namespace
