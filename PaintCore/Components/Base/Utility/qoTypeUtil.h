#pragma once

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

// Element operations that the typed containers hand to their untyped engines.
// Each is a plain function over raw memory, so one engine serves every type.
namespace qo {

template <class T>
void construct_impl(void* p)
{
    ::new (p) T();
}

template <class T>
void copy_construct_impl(void* dst, const void* src)
{
    ::new (dst) T(*static_cast<const T*>(src));
}

template <class T>
void destruct_impl(void* p)
{
    static_cast<T*>(p)->~T();
}

template <class T>
void destruct_range_impl(void* p, int n)
{
    T* t = static_cast<T*>(p);
    for (int i = 0; i < n; ++i)
        t[i].~T();
}

// On a throwing copy the elements already made are destroyed again, so the
// caller sees either n new elements or none.
template <class T>
void copy_construct_range_impl(void* dst, const void* src, int n)
{
    T* d = static_cast<T*>(dst);
    const T* s = static_cast<const T*>(src);
    if (std::is_trivially_copyable<T>::value) {
        if (n > 0)
            std::memcpy(static_cast<void*>(d), static_cast<const void*>(s), sizeof(T) * n);
        return;
    }
    int i = 0;
    try {
        for (; i < n; ++i)
            ::new (static_cast<void*>(d + i)) T(s[i]);
    } catch (...) {
        destruct_range_impl<T>(d, i);
        throw;
    }
}

// Default-constructs n elements; plain numbers and records come out zero-filled.
template <class T>
void construct_range_impl(void* p, int n)
{
    T* t = static_cast<T*>(p);
    if (std::is_trivially_default_constructible<T>::value) {
        if (n > 0)
            std::memset(p, 0, sizeof(T) * n);
        return;
    }
    int i = 0;
    try {
        for (; i < n; ++i)
            ::new (static_cast<void*>(t + i)) T();
    } catch (...) {
        destruct_range_impl<T>(t, i);
        throw;
    }
}

// Distance in elements, one instance per element size.
template <size_t N>
int subtract_pointers(const void* a, const void* b)
{
    return static_cast<int>((static_cast<const char*>(a) - static_cast<const char*>(b)) /
                            static_cast<std::ptrdiff_t>(N));
}

// A stateless comparison turned into a plain function over raw pointers.
template <class T, class Compare>
bool binary_function_as_pointer(const void* a, const void* b)
{
    return Compare()(*static_cast<const T*>(a), *static_cast<const T*>(b));
}

// Null for types without a destructor, so the engines skip them.
template <class T>
constexpr void (*destruct_fn())(void*)
{
    return std::is_trivially_destructible<T>::value ? nullptr : &destruct_impl<T>;
}

template <class T>
constexpr void (*destruct_range_fn())(void*, int)
{
    return std::is_trivially_destructible<T>::value ? nullptr : &destruct_range_impl<T>;
}

// Offset of a member of type T placed after `offset` bytes.
constexpr int align_offset(size_t offset, size_t alignment)
{
    return static_cast<int>((offset + alignment - 1) / alignment * alignment);
}

} // namespace qo
