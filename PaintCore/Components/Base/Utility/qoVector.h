#pragma once

#include <initializer_list>

#include "qoTypeUtil.h"
#include "qoVectorImpl.h"

namespace qo {

// Growable owning array.  Storage grows by realloc and elements shift with
// memmove, so T must survive a byte-for-byte move: numbers, pointers, plain
// records and classes holding only pointers (qo::Reference, strings) do;
// self-referencing types (qo::list, std::string) must be held by pointer.
template <class T>
class vector
{
public:
    typedef T value_type;
    typedef T* iterator;
    typedef const T* const_iterator;

    vector() { m_impl.initialize(0, static_cast<VectorImpl::ConstructRangeFn>(nullptr), &sTypeUtil); }
    explicit vector(int n) { m_impl.initialize(n, &construct_range_impl<T>, &sTypeUtil); }
    vector(int n, const T& value) { m_impl.initialize(n, &value, &sTypeUtil); }
    vector(std::initializer_list<T> values);
    vector(const vector& other) { m_impl.initialize(other.m_impl); }
    vector(vector&& other) noexcept;
    ~vector() = default;

    vector& operator=(const vector& other);
    vector& operator=(vector&& other) noexcept;

    int size() const { return m_impl.size(); }
    bool empty() const { return m_impl.size() == 0; }
    int capacity() const { return m_impl.capacity(); }

    T& operator[](int i) { return data()[i]; }
    const T& operator[](int i) const { return data()[i]; }
    T& front() { return data()[0]; }
    const T& front() const { return data()[0]; }
    T& back() { return data()[size() - 1]; }
    const T& back() const { return data()[size() - 1]; }

    T* data() { return static_cast<T*>(m_impl.data()); }
    const T* data() const { return static_cast<const T*>(m_impl.data()); }
    iterator begin() { return data(); }
    iterator end() { return data() + size(); }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + size(); }

    // The value may be an element of this vector.
    void append(const T& value) { m_impl.append(&value); }
    void push_back(const T& value) { m_impl.append(&value); }
    void append(const vector& other) { m_impl.append(other.m_impl); }
    // Inserts before pos and returns the new element's position.
    iterator insert(iterator pos, const T& value) { return static_cast<T*>(m_impl.insert(pos, &value)); }

    // Return the position that follows the erased elements.
    iterator erase(iterator pos) { return static_cast<T*>(m_impl.erase(pos)); }
    iterator erase(iterator first, iterator last) { return static_cast<T*>(m_impl.erase(first, last)); }
    void eraseBack() { m_impl.eraseBack(); }
    void pop_back() { m_impl.eraseBack(); }

    // New elements are default-constructed (zero for plain numbers); storage never shrinks.
    void setSize(int n) { m_impl.setSize(n, &construct_range_impl<T>); }
    void resize(int n) { m_impl.setSize(n, &construct_range_impl<T>); }
    void reserve(int n) { m_impl.reserve(n); }
    void clear() { m_impl.clear(); }

    // The range may lie inside this vector.
    void assign(const T* first, const T* last) { m_impl.assign(first, last); }
    void swap(vector& other) { m_impl.swap(other.m_impl); }

private:
    static constexpr VectorImpl::TypeUtil sTypeUtil = {
        &copy_construct_impl<T>, &copy_construct_range_impl<T>, destruct_fn<T>(),
        destruct_range_fn<T>(), &subtract_pointers<sizeof(T)>, static_cast<int>(sizeof(T))};

    VectorImpl m_impl;
};

template <class T>
vector<T>::vector(std::initializer_list<T> values)
{
    m_impl.initialize(0, static_cast<VectorImpl::ConstructRangeFn>(nullptr), &sTypeUtil);
    m_impl.assign(values.begin(), values.end());
}

template <class T>
vector<T>::vector(vector&& other) noexcept
{
    m_impl.initialize(0, static_cast<VectorImpl::ConstructRangeFn>(nullptr), &sTypeUtil);
    m_impl.swap(other.m_impl);
}

template <class T>
vector<T>& vector<T>::operator=(const vector& other)
{
    m_impl.copy(other.m_impl);
    return *this;
}

template <class T>
vector<T>& vector<T>::operator=(vector&& other) noexcept
{
    if (this != &other) {
        m_impl.freeStorage();
        m_impl.swap(other.m_impl);
    }
    return *this;
}

template <class T>
bool operator==(const vector<T>& a, const vector<T>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

template <class T>
bool operator!=(const vector<T>& a, const vector<T>& b)
{
    return !(a == b);
}

} // namespace qo
