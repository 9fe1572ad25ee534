#pragma once

#include <cstdint>

// Two coordinates, x then y.
template <class T>
struct ilXYstruct {
    T x{}, y{};
};

// The point type used throughout the system, over ilXYstruct<T>.
template <class S, class T>
struct ilXYobj : S {
    constexpr ilXYobj() = default;
    constexpr ilXYobj(T x_, T y_) : S{x_, y_} {}

    bool operator==(const ilXYobj& o) const { return this->x == o.x && this->y == o.y; }
    bool operator!=(const ilXYobj& o) const { return !(*this == o); }
};

// Four ints x, y, z, c: a page origin.
template <class T>
struct ilXYZCstruct {
    T x{}, y{}, z{}, c{};
};
