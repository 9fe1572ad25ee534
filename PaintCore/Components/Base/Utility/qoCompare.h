#pragma once

namespace qo {

// Default ordering of the ordered containers: the key type's < operator.
template <class T>
struct less
{
    bool operator()(const T& a, const T& b) const { return a < b; }
};

// Default key equality of the hash map: the key type's == operator.
template <class T>
struct equal_to
{
    bool operator()(const T& a, const T& b) const { return a == b; }
};

} // namespace qo
