/*
 * Records the amounts of one colour adjustment in member fields for other code to read. Each
 * accumulating method also sets the adjustment type, so the last call decides the type, while
 * amounts left by earlier calls stay in their own fields. The tonal-range methods turn their
 * selection into an index span first.
 */
#include "ColorAdjustParm.h"

namespace {

// The ranges a selection names: first and one past the last; none for a value
// outside the enumeration.
void rangesOf(ColorAdjustParm::SelectionType range, int& first, int& end)
{
    if (range == ColorAdjustParm::kAllRanges) {
        first = 0, end = 3;
    } else if (range >= 0 && range < 3) {
        first = range, end = range + 1;
    } else {
        // An empty span skips the callers' loops, so a bad selection sets the type but changes no
        // amount.
        first = end = 0;
    }
}

} // namespace

ColorAdjustParm::ColorAdjustParm() = default;

ColorAdjustParm::~ColorAdjustParm() = default;

void ColorAdjustParm::AccumulateBrightnessAndContrastParm(SelectionType range, float brightness, float contrast)
{
    m_adjustType = kBrightnessContrast;
    int first, end;
    rangesOf(range, first, end);
    for (int k = first; k < end; ++k) {
        m_brightness[k] += brightness;
        m_contrast[k] += contrast;
    }
}

void ColorAdjustParm::AccumulateColorBalanceParm(SelectionType range, ColorIndex colour, float amount)
{
    m_adjustType = kColorBalance;
    if (colour < 0 || colour > kMagenta)
        return;
    int first, end;
    rangesOf(range, first, end);
    for (int k = first; k < end; ++k) {
        // All six weights shrink before one grows: red at 0.5, then yellow at 0.5, leaves red 0.25
        // and yellow 0.5.
        for (float& weight : m_balance[k])
            weight *= 1 - amount;
        m_balance[k][colour] += amount;
    }
}

void ColorAdjustParm::AccumulateAllColorParm(bool replaceEnabled, const float* hue, const float* saturation,
                                             const float* lightness)
{
    m_adjustType = kHSLAllColor;
    m_replaceEnabled = replaceEnabled;
    const auto copy = [](const float* from, float* to) {
        if (from)
            to[0] = from[0], to[1] = from[1];
    };
    // Unlike the tonal amounts, these pairs are overwritten, not added to.
    copy(hue, m_hue);
    copy(saturation, m_saturation);
    copy(lightness, m_lightness);
}

void ColorAdjustParm::GetRGB(ColorIndex index, RGB* rgb)
{
    static const RGB colours[6] = {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}};
    if (rgb && index >= 0 && index <= kMagenta)
        *rgb = colours[index];
}
