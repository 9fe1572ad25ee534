/*
 * Checks the conversions between RGB and HSL and the wide string comparison that ignores case. Hue
 * is in degrees, the other components run from 0 to 1, and a hue of -1 stands for a colour without
 * one.
 */
#include "qoColor.h"
#include "qoWideCompare.h"

#include <gtest/gtest.h>

namespace {

// For components between 0 and 1. Hues reach 300 here, where floats are coarser, so they get 1e-3
// instead.
constexpr float kClose = 1e-5f;

TEST(ColorConversion, RGBToHSLAndBack)
{
    // Greyish teal, worked through: the largest component is 0.5 and the smallest 0.25, so
    // lightness is 0.75 / 2 = 0.375 and saturation 0.25 / 0.75 = 1/3.
    const struct {
        const char* name;
        qoColor::RGB rgb;
        qoColor::HSL hsl;
    } cases[] = {
        {"pure red", {1, 0, 0}, {0, 1, 0.5f}},
        {"pure green", {0, 1, 0}, {120, 1, 0.5f}},
        {"pure blue", {0, 0, 1}, {240, 1, 0.5f}},
        {"dark magenta", {0.5f, 0, 0.5f}, {300, 1, 0.25f}},
        {"light orange", {1, 0.75f, 0.5f}, {30, 1, 0.75f}},
        {"greyish teal", {0.25f, 0.5f, 0.5f}, {180, 1.0f / 3.0f, 0.375f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        qoColor::HSL hsl;
        qoColor::RGBtoHSL(c.rgb, hsl);
        EXPECT_NEAR(hsl.h, c.hsl.h, 1e-3f);
        EXPECT_NEAR(hsl.s, c.hsl.s, kClose);
        EXPECT_NEAR(hsl.l, c.hsl.l, kClose);
        qoColor::RGB back;
        // Starts from the table's HSL, not the computed one, so an error in one direction does not
        // carry into the other.
        qoColor::HSLtoRGB(c.hsl, back);
        EXPECT_NEAR(back.r, c.rgb.r, kClose);
        EXPECT_NEAR(back.g, c.rgb.g, kClose);
        EXPECT_NEAR(back.b, c.rgb.b, kClose);
    }
}

TEST(ColorConversion, GreyKeepsTheLastHue)
{
    qoColor::HSL hsl;
    qoColor::RGBtoHSL({0, 1, 0}, hsl);
    // Grey has no hue of its own, so the 120 left by the green stays in place; the HSL argument is
    // therefore input as well as output.
    qoColor::RGBtoHSL({0.5f, 0.5f, 0.5f}, hsl);
    EXPECT_NEAR(hsl.h, 120, 1e-3f);
    EXPECT_EQ(hsl.s, 0);
    EXPECT_NEAR(hsl.l, 0.5f, kClose);
}

TEST(ColorConversion, NoSaturationOrNoHueIsGrey)
{
    // Either a saturation of 0 or a hue of -1 is enough: {-1, 0.8, 0.6} gives 0.6 in all three
    // channels, compared exactly.
    const qoColor::HSL cases[] = {{200, 0, 0.3f}, {-1, 0.8f, 0.6f}, {45, 0, 1}};
    for (const qoColor::HSL& hsl : cases) {
        qoColor::RGB rgb;
        qoColor::HSLtoRGB(hsl, rgb);
        EXPECT_EQ(rgb.r, hsl.l);
        EXPECT_EQ(rgb.g, hsl.l);
        EXPECT_EQ(rgb.b, hsl.l);
    }
}

TEST(WideCompare, IgnoresLetterCase)
{
    const struct {
        const wchar_t* a;
        const wchar_t* b;
        int sign;
    } cases[] = {
        {L"Brush", L"bRUSH", 0},
        {L"", L"", 0},
        {L"pen", L"pencil", -1},
        {L"pencil", L"pen", 1},
        {L"Apple", L"banana", -1},
        {L"zebra", L"Ant", 1},
    };
    for (const auto& c : cases) {
        const int result = _wcsicmp(c.a, c.b);
        // Reduces the result to -1, 0 or 1, since only its sign is compared.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << "'" << c.a << "' against '" << c.b << "'";
    }
}

} // namespace
