#pragma once

#include <QColor>

// Colours compared by their red, green, blue and alpha in 8 bits: QColor's
// own equality also compares how the colour is held (the wheel keeps HSL, the
// strip and sliders RGB), and HSL held at 16 bits rounds apart from the same
// RGB, so equal colours would differ.
namespace TpQColorCompare {

inline bool same(const QColor& a, const QColor& b)
{
    return a.isValid() == b.isValid() && a.toRgb().rgba() == b.toRgb().rgba();
}

} // namespace TpQColorCompare
