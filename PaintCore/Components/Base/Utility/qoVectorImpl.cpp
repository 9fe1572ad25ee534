/*
 * Implements an untyped growable array: elements are raw bytes of a fixed size, and a table of
 * type functions copies and destroys them. Growth and shifting move bytes without running
 * constructors or destructors, so a moved element's old place must not be destroyed. Any growth
 * may relocate the storage, which is why positions are turned into indices beforehand. The
 * functions raise the size only once new elements exist, except those that hand out a raw slot for
 * the caller to fill.
 */
#include "qoVectorImpl.h"

#include "qoCheckedAlloc.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace qo {

// Expects an object without storage, since nothing old is released. Without a construct function
// the n elements are counted but left raw.
void VectorImpl::initialize(int n, ConstructRangeFn constructRange, const TypeUtil* types)
{
    m_types = types;
    if (n <= 0)
        return;
    growTo(n);
    if (constructRange)
        constructRange(m_data, n);
    m_size = n;
}

void VectorImpl::initialize(int n, const void* value, const TypeUtil* types)
{
    m_types = types;
    if (n <= 0)
        return;
    growTo(n);
    // The size rises with each copy, so if one throws, it counts just the finished elements.
    for (; m_size < n; ++m_size)
        m_types->copyConstruct(element(m_size), value);
}

void VectorImpl::initialize(const VectorImpl& other)
{
    m_types = other.m_types;
    if (other.m_size == 0)
        return;
    growTo(other.m_size);
    m_types->copyConstructRange(m_data, other.m_data, other.m_size);
    m_size = other.m_size;
}

void VectorImpl::append(const void* value)
{
    append(value, m_types->copyConstruct);
}

void VectorImpl::append(const void* value, CopyConstructFn copy)
{
    if (m_size == m_capacity) {
        // The value may live in the storage that is about to move.
        if (holds(value)) {
            // With a full array of 8 and the value at index 3, growth may free the old block;
            // element(3) finds the value again in the new one.
            int index = indexOf(value);
            growForOneMore();
            value = element(index);
        } else {
            growForOneMore();
        }
    }
    copy(element(m_size), value);
    ++m_size;
}

// Stores the pointer itself as the element, bypassing the type's copy function, so elements must
// be pointer-sized.
void VectorImpl::appendAndAssignPtr(const void* p)
{
    if (m_size == m_capacity)
        growForOneMore();
    *static_cast<const void**>(element(m_size)) = p;
    ++m_size;
}

// The slot is already counted but still raw: the caller must construct it before anything reads or
// destroys it.
void* VectorImpl::appendAndReturnPtr()
{
    if (m_size == m_capacity)
        growForOneMore();
    return element(m_size++);
}

void VectorImpl::append(const VectorImpl& other)
{
    int n = other.m_size;
    if (n == 0)
        return;
    growTo(m_size + n); // other may be this vector: its storage moves along
    m_types->copyConstructRange(element(m_size), other.m_data, n);
    m_size += n;
}

// Opens a raw gap that the caller must fill, as the size already includes it.
void* VectorImpl::insert(void* pos)
{
    int index = indexOf(pos);
    if (m_size == m_capacity)
        growForOneMore();
    char* p = static_cast<char*>(element(index));
    std::memmove(p + m_types->elementSize, p, static_cast<size_t>(m_size - index) * m_types->elementSize);
    ++m_size;
    return p;
}

void* VectorImpl::insert(void* pos, const void* value)
{
    return insert(pos, value, m_types->copyConstruct);
}

void* VectorImpl::insert(void* pos, const void* value, CopyConstructFn copy)
{
    int index = indexOf(pos);
    int valueIndex = holds(value) ? indexOf(value) : -1;
    if (m_size == m_capacity)
        growForOneMore();
    char* p = static_cast<char*>(element(index));
    size_t tail = static_cast<size_t>(m_size - index) * m_types->elementSize;
    std::memmove(p + m_types->elementSize, p, tail);
    // The shift moved elements from index on up by one. Inserting at 2 a value held at 4 reads it
    // from 5, while one held at 1 stays put.
    if (valueIndex >= 0)
        value = element(valueIndex >= index ? valueIndex + 1 : valueIndex);
    try {
        copy(p, value);
    } catch (...) {
        // Closes the gap again; the size was not yet raised, so the contents are as before.
        std::memmove(p, p + m_types->elementSize, tail);
        throw;
    }
    ++m_size;
    return p;
}

void* VectorImpl::erase(void* pos)
{
    int index = indexOf(pos);
    if (m_types->destruct)
        m_types->destruct(pos);
    char* p = static_cast<char*>(pos);
    // Erasing index 1 of 5 moves the last 3 elements down. The vacated last slot is a leftover
    // byte copy and must not be destructed.
    std::memmove(p, p + m_types->elementSize, static_cast<size_t>(m_size - index - 1) * m_types->elementSize);
    --m_size;
    return pos;
}

void* VectorImpl::erase(void* first, void* last)
{
    int begin = indexOf(first);
    int n = indexOf(last) - begin;
    if (n <= 0)
        return first;
    destroy(first, n);
    std::memmove(first, last, static_cast<size_t>(m_size - begin - n) * m_types->elementSize);
    m_size -= n;
    return first;
}

void VectorImpl::eraseBack()
{
    if (m_size == 0)
        return;
    --m_size;
    if (m_types->destruct)
        m_types->destruct(element(m_size));
}

void VectorImpl::setSize(int n, ConstructRangeFn constructRange)
{
    if (n < 0)
        n = 0;
    if (n > m_size) {
        if (n > m_capacity)
            growTo(n);
        if (constructRange)
            constructRange(element(m_size), n - m_size);
    } else {
        // Also reached when n equals the size, where there is nothing to destroy. Capacity is
        // kept.
        destroy(element(n), m_size - n);
    }
    m_size = n;
}

void VectorImpl::reserve(int n)
{
    if (n > m_capacity)
        growTo(n);
}

void VectorImpl::assign(const void* first, const void* last)
{
    assign(first, last, m_types->subtractPointers, m_types->copyConstructRange);
}

void VectorImpl::assign(const void* first, const void* last, SubtractPointersFn distance,
                        CopyConstructRangeFn copyRange)
{
    int n = distance(last, first);
    if (n > 0 && holds(first)) {
        // Destroying the elements first would destroy the range: copy it aside.
        VectorImpl copy;
        copy.m_types = m_types;
        copy.growTo(n);
        copyRange(copy.m_data, first, n);
        copy.m_size = n;
        // The old elements pass to the temporary, and this array takes the finished copy.
        swap(copy);
        return;
    }
    clear();
    if (n <= 0)
        return;
    if (n > m_capacity)
        growTo(n);
    copyRange(m_data, first, n);
    m_size = n;
}

void VectorImpl::copy(const VectorImpl& other)
{
    if (&other == this)
        return;
    assign(other.m_data, other.end());
}

// The type tables are not exchanged, so both arrays must hold the same element type.
void VectorImpl::swap(VectorImpl& other)
{
    void* data = m_data;
    int size = m_size;
    int capacity = m_capacity;
    m_data = other.m_data;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    other.m_data = data;
    other.m_size = size;
    other.m_capacity = capacity;
}

void VectorImpl::clear()
{
    if (m_size == 0)
        return;
    destroy(m_data, m_size);
    m_size = 0;
}

void VectorImpl::freeStorage()
{
    clear();
    std::free(m_data);
    m_data = nullptr;
    m_capacity = 0;
}

// Sets the capacity exactly, so callers must ask for at least the current size. Pointers into the
// storage are invalid afterwards.
void VectorImpl::growTo(int capacity)
{
    m_data = checkedRealloc(m_data, static_cast<size_t>(capacity) * m_types->elementSize);
    m_capacity = capacity;
}

void VectorImpl::growForOneMore()
{
    // Capacities run 8, 16, 24, 32, then double to 64, 128 and so on.
    growTo(m_capacity < 32 ? m_capacity + 8 : m_capacity * 2);
}

bool VectorImpl::holds(const void* p) const
{
    if (!m_data)
        return false;
    // Compared as integers, because ordering pointers into unrelated blocks is unspecified. The
    // end position and spare capacity do not count as held.
    uintptr_t a = reinterpret_cast<uintptr_t>(p);
    uintptr_t begin = reinterpret_cast<uintptr_t>(m_data);
    return a >= begin && a < begin + static_cast<uintptr_t>(m_size) * m_types->elementSize;
}

int VectorImpl::indexOf(const void* p) const
{
    // An array without storage has only position 0, which lets the first insert work on a null
    // position.
    if (!m_data)
        return 0;
    return static_cast<int>((static_cast<const char*>(p) - static_cast<const char*>(m_data)) /
                            m_types->elementSize);
}

// Runs destructors only; the caller adjusts the size. Types without a destruct function need no
// work.
void VectorImpl::destroy(void* first, int n)
{
    if (n > 0 && m_types->destructRange)
        m_types->destructRange(first, n);
}

} // namespace qo
