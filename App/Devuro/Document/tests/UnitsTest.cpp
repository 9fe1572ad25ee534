// Units: the keys read back from preferences, the texts shown, and the
// conversions between physical units, pixels and resolutions.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "TpUnits.h"

namespace {

using U = TpUnits;

std::string utf8(const qoString::IString& text)
{
    return text.asUTF8();
}

// Every text goes through both parsers, so a -1 in one column checks that a key of the other kind
// is refused there. "pixels" is refused by both, although it is the word shown to the user.
TEST(Units, KeysReadBackIgnoringCaseAndOnlyAsWritten)
{
    const struct
    {
        const char* name;
        const wchar_t* text;
        int length;
        int resolution;
    } cases[] = {
        {"upper case", L"CM", U::kCm, -1},
        {"the key is singular", L"pixels", -1, -1},
        {"pixel", L"pixel", U::kPixel, -1},
        {"inch", L"Inch", U::kInch, -1},
        {"mm", L"mm", U::kMm, -1},
        {"resolution per cm", L"PIXELS/CM", -1, U::kPixelsPerCm},
        {"resolution per inch", L"pixels/inch", -1, U::kPixelsPerInch},
        {"empty", L"", -1, -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(U::lengthUnitFromString(c.text), c.length) << c.name;
        EXPECT_EQ(U::resolutionUnitFromString(c.text), c.resolution) << c.name;
    }
    // Writes each unit's key and reads it back. Both loops count from the first to the last
    // enumerator, so they rely on the values being consecutive and in this order; a unit added
    // after the last one needs a new upper bound.
    for (int unit = U::kPixel; unit <= U::kMm; ++unit)
        EXPECT_EQ(U::lengthUnitFromString(U::stringForLengthUnit(U::LengthUnit(unit))), unit);
    for (int unit = U::kPixelsPerInch; unit <= U::kPixelsPerMm; ++unit)
        EXPECT_EQ(U::resolutionUnitFromString(U::stringForResolutionUnit(U::ResolutionUnit(unit))), unit);
    // Numbers that name no unit must give an empty text, for the keys and for the shown names
    // alike.
    EXPECT_TRUE(U::stringForLengthUnit(U::LengthUnit(4)).isEmpty());
    EXPECT_TRUE(U::stringForResolutionUnit(U::ResolutionUnit(-1)).isEmpty());
    EXPECT_TRUE(U::localizedStringForLengthUnit(U::LengthUnit(9)).isEmpty());
}

// Checks rounding first and trimming second: 72.00049 rounds to 72.000 at three decimals and is
// shown as "72", while 2.8346 becomes 2.835.
TEST(Units, TextsShowEachUnitsPrecision)
{
    const struct
    {
        const char* name;
        float value;
        // The offset lets one column hold both kinds: 10 or more selects the resolution formatter
        // and is taken off again before the cast. It works as long as the length units stay below
        // 10.
        int unit; // a length unit, or 10 + a resolution unit
        const char* text;
    } cases[] = {
        {"cm trims trailing zeros", 2.5f, U::kCm, "2.5 cm"},
        {"a whole cm loses the point too", 2, U::kCm, "2 cm"},
        {"pixels have no decimals", 1023.6f, U::kPixel, "1024 pixels"},
        {"inches keep four", 1.23456f, U::kInch, "1.2346 inches"},
        {"mm keep two", 0.126f, U::kMm, "0.13 mm"},
        {"resolutions keep three", 72.00049f, 10 + U::kPixelsPerInch, "72 pixels/inch"},
        {"per mm", 2.8346f, 10 + U::kPixelsPerMm, "2.835 pixels/mm"},
    };
    for (const auto& c : cases) {
        const qoString::IString text = c.unit >= 10
                                           ? U::localizedStringForResolution(c.value, U::ResolutionUnit(c.unit - 10))
                                           : U::localizedStringForLength(c.value, U::LengthUnit(c.unit));
        EXPECT_EQ(utf8(text), c.text) << c.name;
    }
}

// Pixels reach physical units through the resolution: 300 pixels at 300 per inch are 1 inch, hence
// 2.54 cm or 25.4 mm. The other way, 254 pixels per inch are 100 per cm, so 10 cm make 1000
// pixels.
TEST(Units, Conversions)
{
    // The units are plain ints so that rows can hold values that name no unit, such as 7 or 5. An
    // unknown length unit gives 0 when the other side is pixels, but leaves the value alone
    // otherwise: 42 cm stay 42.
    const struct
    {
        const char* name;
        float value;
        int from, to;
        float resolution;
        int resolutionUnit;
        float expected;
    } cases[] = {
        {"300 pixels at 300 pixels/inch is an inch", 300, U::kPixel, U::kInch, 300, U::kPixelsPerInch, 1},
        {"... 2.54 cm", 300, U::kPixel, U::kCm, 300, U::kPixelsPerInch, 2.54f},
        {"... 25.4 mm", 300, U::kPixel, U::kMm, 300, U::kPixelsPerInch, 25.4f},
        {"10 cm at 100 pixels/cm", 10, U::kCm, U::kPixel, 100, U::kPixelsPerCm, 1000},
        {"10 cm at 254 pixels/inch", 10, U::kCm, U::kPixel, 254, U::kPixelsPerInch, 1000},
        {"2 mm at 5 pixels/mm", 2, U::kMm, U::kPixel, 5, U::kPixelsPerMm, 10},
        {"physical units ignore the resolution", 1, U::kInch, U::kMm, 0, 7, 25.4f},
        {"pixels to pixels", 42, U::kPixel, U::kPixel, 300, U::kPixelsPerInch, 42},
        {"an unknown length unit with pixels", 42, U::kPixel, 7, 300, U::kPixelsPerInch, 0},
        {"an unknown length unit between others", 42, U::kCm, 7, 300, U::kPixelsPerInch, 42},
        {"an unknown resolution unit gives no length", 42, U::kPixel, U::kCm, 300, 5, 0},
        {"a zero resolution gives no length", 42, U::kPixel, U::kInch, 0, U::kPixelsPerInch, 0},
    };
    for (const auto& c : cases) {
        const float got = U::convertLength(c.value, U::LengthUnit(c.from), U::LengthUnit(c.to), c.resolution,
                                           U::ResolutionUnit(c.resolutionUnit));
        // The tolerance grows with the expected value but never falls below 0.001: 1000 may be off
        // by 1, 25.4 by 0.0254, and an expected 0 by 0.001.
        EXPECT_NEAR(got, c.expected, 1e-3f * std::max(1.0f, c.expected)) << c.name;
        EXPECT_TRUE(std::isfinite(got)) << c.name;
    }

    EXPECT_FLOAT_EQ(U::convertLength(25.4f, U::kMm, U::kInch), 1);
    EXPECT_FLOAT_EQ(U::convertLength(3, U::kCm, U::kMm), 30);
    EXPECT_FLOAT_EQ(U::convertLength(3, U::kCm, U::kCm), 3);
    // With no resolution passed, pixels to cm returns the number unchanged, unlike the table's
    // explicit zero resolution, which gives 0.
    EXPECT_FLOAT_EQ(U::convertLength(3, U::kPixel, U::kCm), 3);

    // Resolutions scale against lengths: a mm is shorter than an inch, so it holds fewer pixels,
    // 72 / 25.4 or about 2.835.
    EXPECT_FLOAT_EQ(U::convertResolution(72, U::kPixelsPerInch, U::kPixelsPerMm), 72 / 25.4f);
    EXPECT_FLOAT_EQ(U::convertResolution(10, U::kPixelsPerMm, U::kPixelsPerCm), 100);
    EXPECT_FLOAT_EQ(U::convertResolution(10, U::kPixelsPerCm, U::kPixelsPerInch), 25.4f);
    EXPECT_FLOAT_EQ(U::convertResolution(10, U::kPixelsPerCm, U::kPixelsPerCm), 10);
    // An unknown unit on either side gives 0.
    EXPECT_FLOAT_EQ(U::convertResolution(10, U::ResolutionUnit(3), U::kPixelsPerCm), 0);
    EXPECT_FLOAT_EQ(U::convertResolution(10, U::kPixelsPerCm, U::ResolutionUnit(-1)), 0);
}

} // namespace
