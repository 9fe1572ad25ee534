#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Floating value to integer type D, truncated toward zero.  Values inside the
// range of a signed 64-bit integer (of an unsigned one for uint64_t) keep the
// low bits that fit in D; values beyond it, infinities included, saturate to
// D's limits, and NaN gives 0.  A plain cast would be undefined for all of
// these, and such values do arrive from files.
template <class D>
inline D ilFloatToInt(double v)
{
    static_assert(std::is_integral_v<D>, "integer destination");
    constexpr double kTwo63 = 9223372036854775808.0;
    if (!(v == v))
        return D(0);
    if constexpr (std::is_same_v<D, uint64_t>) {
        constexpr double kTwo64 = 18446744073709551616.0;
        if (v >= kTwo64)
            return std::numeric_limits<uint64_t>::max();
        if (v >= kTwo63)
            return uint64_t(v);
    }
    if (v >= kTwo63)
        return std::numeric_limits<D>::max();
    if (v < -kTwo63)
        return std::numeric_limits<D>::min();
    return static_cast<D>(static_cast<int64_t>(v));
}
