#pragma once

#include <cstdint>
#include <type_traits>

namespace qo {

// Hash of a key for qo::unordered_map.  Defined here for integers, enumerations
// and pointers; other key types (strings) specialise it next to their type.
template <class T, class Enable = void>
struct hash;

template <class T>
struct hash<T, typename std::enable_if<std::is_integral<T>::value || std::is_enum<T>::value>::type>
{
    uint64_t operator()(T value) const { return static_cast<uint64_t>(value); }
};

template <class T>
struct hash<T*, void>
{
    // Allocations are aligned, so the low bits carry no information.
    uint64_t operator()(const T* p) const { return reinterpret_cast<uintptr_t>(p) >> 3; }
};

} // namespace qo
