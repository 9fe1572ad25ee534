/*
 * Converts colours between RGB and HSL, handling hue inside as a fraction of a full turn and as
 * degrees at the edges. HSLtoRGB evaluates channel once per component and keeps no state. RGBtoHSL
 * stores each hue it works out in sm_lastHue and reads it back for greys, which have none of their
 * own.
 */
#include "qoColor.h"

#include <algorithm>
#include <cmath>

namespace qoColor {

namespace {

// Every comparison of the conversions allows this much.
constexpr float kTolerance = 0.000001f;

float sm_lastHue = 0.0f;

// A ramp between p, the lowest component, and q, the highest, after t is wrapped into one turn.
// With p 0, q 1 and hue 0, red's t of 1/3 gives q, green's 0 gives p, and blue's -1/3 wraps to
// 2/3, which also gives p.
float channel(float p, float q, float t)
{
    if (t < kTolerance)
        t += 1.0f;
    if (t > 1.0f - kTolerance)
        t -= 1.0f;
    if (6.0f * t < 1.0f + kTolerance)
        return p + (q - p) * 6.0f * t;
    if (2.0f * t < 1.0f + kTolerance)
        return q;
    if (3.0f * t < 2.0f + kTolerance)
        return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
    return p;
}

} // namespace

void HSLtoRGB(const HSL& hsl, RGB& rgb)
{
    if (std::fabs(hsl.s) <= kTolerance || std::fabs(1.0f + hsl.h) <= kTolerance) {
        rgb.r = rgb.g = rgb.b = hsl.l;
        return;
    }
    const float q = hsl.l < 0.5f + kTolerance ? hsl.l * (1.0f + hsl.s) : hsl.l + hsl.s - hsl.l * hsl.s;
    const float p = 2.0f * hsl.l - q;
    const float H = hsl.h / 360.0f;
    rgb.r = channel(p, q, H + 1.0f / 3.0f);
    rgb.g = channel(p, q, H);
    rgb.b = channel(p, q, H - 1.0f / 3.0f);
}

void RGBtoHSL(const RGB& rgb, HSL& hsl)
{
    const float max = std::max({rgb.r, rgb.g, rgb.b});
    const float min = std::min({rgb.r, rgb.g, rgb.b});
    const float d = max - min;
    hsl.l = (max + min) / 2.0f;
    if (std::fabs(d) <= kTolerance) {
        hsl.s = 0.0f;
        hsl.h = sm_lastHue;
        return;
    }
    hsl.s = hsl.l < 0.5f + kTolerance ? d / (max + min) : d / (2.0f - max - min);
    const float dr = ((max - rgb.r) / 6.0f + d / 2.0f) / d;
    const float dg = ((max - rgb.g) / 6.0f + d / 2.0f) / d;
    const float db = ((max - rgb.b) / 6.0f + d / 2.0f) / d;
    float H;
    if (std::fabs(rgb.r - max) <= kTolerance)
        H = db - dg;
    else if (std::fabs(rgb.g - max) <= kTolerance)
        H = 1.0f / 3.0f + dr - db;
    else
        H = 2.0f / 3.0f + dg - dr;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -1/12, which becomes 11/12, or 330
    // degrees. Pure red's 0 is raised to 1 here and brought back to 0 by the next test.
    if (H < kTolerance)
        H += 1.0f;
    if (H > 1.0f - kTolerance)
        H -= 1.0f;
    hsl.h = 360.0f * H;
    sm_lastHue = hsl.h;
}

} // namespace qoColor
