#pragma once

#include <cmath>

namespace qoUI {

// The toolkit's rounding wherever a coordinate becomes a whole number: halves
// go away from zero (2.5 gives 3, -2.5 gives -3).
inline int round(double x)
{
    return static_cast<int>(x < 0 ? x - 0.5 : x + 0.5);
}

// The pixel a point's coordinate falls in: plus one half, rounded down, as the
// image utilities place rectangles, so that a point just left of or below an
// origin stays outside it.  Held within a billion either way, where no screen
// reaches, so that the conversion is always defined.
inline int toPixel(double v)
{
    constexpr double kFar = 1e9;
    const double held = !(v > -kFar) ? -kFar : v > kFar ? kFar : v;
    return static_cast<int>(std::floor(held + 0.5));
}

} // namespace qoUI
