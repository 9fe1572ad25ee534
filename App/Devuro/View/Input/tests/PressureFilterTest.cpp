/*
 * Checks the pressure filter through its outputs: the settled curve, a single smoothing step, the
 * clamps on environment values and the raw range a multiplier leads to. The expected numbers rest
 * on the constant defaults, threshold 0.15, smoothness 0.2 and hardness 0.5, whose curve exponent
 * is 8 * 0.25 + 0.1 = 2.1. The defaults are cached for the process, so each test drops them before
 * it builds a filter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ScopedEnvironment.h"
#include "TpCocoaTabletManager.h"
#include "TpressureFilter.h"

namespace {

// Raw pressure whose settled output with the default curve is `value`.
int rawFor(double value) { return static_cast<int>(std::lround((0.15 + 0.85 * std::pow(value, 1 / 2.1)) * 65535)); }

// The defaults are read once per process; each case reads them again.
struct FreshDefaults
{
    FreshDefaults() { TpressureFilter::resetDefaultsForTesting(); }
    // Resetting on the way out as well keeps values read under a case's variable from reaching a
    // later filter.
    ~FreshDefaults() { TpressureFilter::resetDefaultsForTesting(); }
};

// Repeats one raw value until the smoothing has converged. What is left of the starting output
// shrinks by the smoothness each time, so 200 steps leave nothing measurable at 0.2.
float settle(TpressureFilter& filter, int raw)
{
    float out = 0;
    for (int i = 0; i < 200; ++i)
        out = filter.getFilteredValue(raw);
    return out;
}

TEST(PressureFilterTest, DefaultCurveAndSmoothing)
{
    FreshDefaults fresh;
    {
        TpressureFilter filter(0, 65535);
        // The first sample above the threshold weighs 0.8 against the output of 0.
        const double curve = std::pow((rawFor(0.5) / 65535.0 - 0.15) / 0.85, 2.1);
        // With a target of 0.5 the first output is 0.5 + (0 - 0.5) * 0.2 = 0.4. This has to be the
        // filter's first call, since settle moves the previous output.
        EXPECT_NEAR(filter.getFilteredValue(rawFor(0.5)), 0.8 * curve, 1e-3) << "first sample";
        EXPECT_NEAR(settle(filter, 65535), 1.0, 1e-6) << "steady full scale";
        EXPECT_NEAR(settle(filter, 90000), 1.0, 1e-6) << "beyond the top counts as the top";
    }
    const struct
    {
        const char* name;
        double before;
        float expected;
    } below[] = {
        {"after 0.5 the decay falls under the threshold", 0.5, 0.0f},
        {"after 1 the decay stays", 1.0, 0.2f},
    };
    for (const auto& c : below) {
        TpressureFilter filter(0, 65535);
        EXPECT_NEAR(settle(filter, rawFor(c.before)), c.before, 2e-3) << c.name;
        // Raw 100 is about 0.0015 of the range, under the threshold, so the previous output is
        // only multiplied by 0.2. From 0.5 that gives 0.1, below 0.15 and cut to 0; from 1 it
        // gives 0.2, which is kept.
        EXPECT_NEAR(filter.getFilteredValue(100), c.expected, 2e-3) << c.name;
    }
}

TEST(PressureFilterTest, EnvironmentValues)
{
    const float range = 65535;
    const struct
    {
        const char* name;
        const char* variable;
        std::string text;
        float threshold;
        float smoothness;
    } cases[] = {
        {"threshold 0 rises to three steps", "ZUZ_PRESSURE_THRESHOLD", "0", 3 / range, 0.2f},
        {"threshold 1 stops a step short of the top", "ZUZ_PRESSURE_THRESHOLD", "1", 1 - 1 / range, 0.2f},
        {"threshold 7 ends at the top as well", "ZUZ_PRESSURE_THRESHOLD", "7", 1 - 1 / range, 0.2f},
        {"threshold abc is the default", "ZUZ_PRESSURE_THRESHOLD", "abc", 0.15f, 0.2f},
        {"threshold nan is the default", "ZUZ_PRESSURE_THRESHOLD", "nan", 0.15f, 0.2f},
        {"smoothness 2 is held at 0.95", "ZUZ_PRESSURE_SMOOTHNESS", "2", 0.15f, 0.95f},
        {"smoothness -1 is held at 0", "ZUZ_PRESSURE_SMOOTHNESS", "-1", 0.15f, 0.0f},
        {"smoothness nan is the default", "ZUZ_PRESSURE_SMOOTHNESS", "nan", 0.15f, 0.2f},
    };
    for (const auto& c : cases) {
        // The variable must be set before the filter is built, because the filter's constructor
        // reads the defaults.
        ScopedEnvironment variable(c.variable, c.text);
        FreshDefaults fresh;
        TpressureFilter filter(0, 65535);
        // Threshold and smoothness read 0 until init fills them, and no sample is passed here that
        // would call it. A threshold of 7 is replaced by the default, which is 7 again, and only
        // then held one step below 1.
        filter.init();
        EXPECT_FLOAT_EQ(filter.threshold(), c.threshold) << c.name;
        EXPECT_FLOAT_EQ(filter.smoothness(), c.smoothness) << c.name;
    }
    for (const char* text : {"abc", "nan", "inf", "3"}) {
        // Hardness outside 0 to 1 keeps the default curve: mid pressure settles as with 0.5.
        ScopedEnvironment variable("ZUZ_PRESSURE_HARDNESS", text);
        FreshDefaults fresh;
        TpressureFilter filter(0, 65535);
        EXPECT_NEAR(settle(filter, rawFor(0.5)), 0.5, 2e-3) << "hardness " << text;
    }
}

TEST(PressureFilterTest, RangeFromMultiplier)
{
    FreshDefaults fresh;
    const struct
    {
        const char* name;
        float multiplier;
        unsigned short highest;
    } cases[] = {
        {"1 uses the whole range", 1.0f, 65535},
        {"2 reaches full pressure at half", 2.0f, 32767},
        {"0.5 is held at 1", 0.5f, 65535},
        {"0 is held at 1", 0.0f, 65535},
        {"nan is held at 1", std::nanf(""), 65535},
    };
    for (const auto& c : cases) {
        const unsigned short highest = TpCocoaTabletManager::highestRawPressure(c.multiplier);
        EXPECT_EQ(highest, c.highest) << c.name;
        TpressureFilter filter(0, highest);
        // The highest raw value is mapped straight to the curve's last entry, so full pressure is
        // reached whatever the range.
        EXPECT_NEAR(settle(filter, highest), 1.0, 1e-6) << c.name;
    }
    TpressureFilter atHalf(0, TpCocoaTabletManager::highestRawPressure(2));
    EXPECT_NEAR(settle(atHalf, 40000), 1.0, 1e-6) << "above the top with multiplier 2";

    // A range of 0 is replaced by 0 to 1024 when the curve is allocated, so full pressure is then
    // at raw 1024 and no longer at 5.
    TpressureFilter equalBounds(5, 5);
    equalBounds.init();
    EXPECT_EQ(equalBounds.range(), 1024);
    EXPECT_NEAR(settle(equalBounds, 1024), 1.0, 1e-6);
}

} // namespace
