#pragma once

#include <cstddef>

namespace qo {

// How a reference takes and drops a count.  By default through the object's own
// ref() and unref() members (qo::ReferenceCount, engine resources, images);
// specialise for a counted type with other names.
template <class T>
struct ReferenceTraits
{
    static void acquire(T* p) { p->ref(); }
    static void release(T* p) { p->unref(); }
};

// Smart pointer over an intrusively counted object: copying a non-null reference
// takes a count, releasing drops it.  Ordered and compared by pointer value.
// Holds one pointer only, so it may be moved byte for byte inside containers.
template <class T>
class Reference
{
public:
    Reference() : m_ptr(nullptr) {}
    Reference(std::nullptr_t) : m_ptr(nullptr) {}
    Reference(T* p) : m_ptr(p) { if (m_ptr) ReferenceTraits<T>::acquire(m_ptr); }
    Reference(const Reference& other) : Reference(other.m_ptr) {}
    Reference(Reference&& other) noexcept : m_ptr(other.m_ptr) { other.m_ptr = nullptr; }
    template <class U>
    Reference(const Reference<U>& other) : Reference(other.get()) {}
    ~Reference() { reset(); }

    Reference& operator=(const Reference& other) { return assign(other.m_ptr); }
    Reference& operator=(Reference&& other) noexcept;
    Reference& operator=(T* p) { return assign(p); }
    template <class U>
    Reference& operator=(const Reference<U>& other) { return assign(other.get()); }

    // Drops the count held (if any) and becomes null.
    void reset();

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool isNull() const { return m_ptr == nullptr; }

    void swap(Reference& other) { T* p = m_ptr; m_ptr = other.m_ptr; other.m_ptr = p; }

private:
    Reference& assign(T* p);

    T* m_ptr;
};

template <class T>
Reference<T>& Reference<T>::operator=(Reference&& other) noexcept
{
    if (this != &other) {
        T* old = m_ptr;
        m_ptr = other.m_ptr;
        other.m_ptr = nullptr;
        if (old)
            ReferenceTraits<T>::release(old);
    }
    return *this;
}

template <class T>
void Reference<T>::reset()
{
    T* old = m_ptr;
    m_ptr = nullptr;
    if (old)
        ReferenceTraits<T>::release(old);
}

template <class T>
Reference<T>& Reference<T>::assign(T* p)
{
    // Take the new count before dropping the old one: p may be kept alive only
    // through the object this reference releases.
    if (p)
        ReferenceTraits<T>::acquire(p);
    T* old = m_ptr;
    m_ptr = p;
    if (old)
        ReferenceTraits<T>::release(old);
    return *this;
}

template <class T, class U>
bool operator==(const Reference<T>& a, const Reference<U>& b) { return a.get() == b.get(); }
template <class T, class U>
bool operator!=(const Reference<T>& a, const Reference<U>& b) { return a.get() != b.get(); }
template <class T>
bool operator==(const Reference<T>& a, std::nullptr_t) { return a.get() == nullptr; }
template <class T>
bool operator!=(const Reference<T>& a, std::nullptr_t) { return a.get() != nullptr; }
template <class T>
bool operator==(const Reference<T>& a, const T* b) { return a.get() == b; }
template <class T>
bool operator!=(const Reference<T>& a, const T* b) { return a.get() != b; }
template <class T>
bool operator<(const Reference<T>& a, const Reference<T>& b) { return a.get() < b.get(); }

} // namespace qo
