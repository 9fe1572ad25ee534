#pragma once

namespace qoUI {

// The toolkit's rounding wherever a coordinate becomes a whole number: halves
// go away from zero (2.5 gives 3, -2.5 gives -3).
inline int round(double x)
{
    return static_cast<int>(x < 0 ? x - 0.5 : x + 0.5);
}

} // namespace qoUI
