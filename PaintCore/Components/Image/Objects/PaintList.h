#pragma once

#include <memory>
#include <utility>

namespace qoOS {
class AppOutputStream;
}

// Capacity for n elements of size bytes: the largest number of elements that
// fits in the first allocation size 2^k - 16 (k = 6 ... 26) strictly above
// n * size, so growth follows the allocator's size classes; n itself when the
// list is already past the largest class.
int ListImpl_best_new_count(int n, unsigned size);

// Reports an element access outside the list and ends the process: only an
// internal fault can cause one.
[[noreturn]] void ListImpl_range_error(int index);
// Where that report goes: standard error until a destination is set.
qoOS::AppOutputStream& ListImpl_error_stream();

// A growable sequence of pointers kept as a gap buffer: element i lives in slot
// i while i < gap, otherwise in slot capacity - count + i.  Insertions and
// removals next to the last one move only the elements between the two places.
// Invariant: 0 <= gap <= count <= capacity.
template <class T>
class PaintList
{
public:
    explicit PaintList(int capacity = 0);
    // The copy holds the same elements in order, in a storage sized for them.
    PaintList(const PaintList& other);
    PaintList& operator=(const PaintList&) = delete;

    int count() const { return m_count; }
    int capacity() const { return m_capacity; }

    // Inserts value before position pos (pos == count appends).  A position
    // outside 0 ... count inserts nothing, though a full list still grows.
    void insert(int pos, const T& value);
    // Removes the element at pos; a position outside the list is ignored.
    void remove(int pos);
    // Position of the first element equal to value, or -1.
    int find(const T& value) const;

    const T& operator[](int i) const;

private:
    int slotOf(int i) const { return i < m_gap ? i : m_capacity - m_count + i; }
    void grow();
    void moveGapTo(int pos);

    std::unique_ptr<T[]> m_storage;
    int m_capacity;
    int m_count = 0;
    int m_gap = 0;
};

template <class T>
PaintList<T>::PaintList(int capacity)
    : m_storage(capacity > 0 ? new T[capacity] : nullptr),
      m_capacity(capacity > 0 ? capacity : 0)
{
}

template <class T>
PaintList<T>::PaintList(const PaintList& other)
    : PaintList(other.m_count > 0 ? ListImpl_best_new_count(other.m_count, sizeof(T)) : 0)
{
    for (int i = 0; i < other.m_count; ++i)
        m_storage[i] = other[i];
    m_count = other.m_count;
    m_gap = other.m_count;
}

template <class T>
void PaintList<T>::insert(int pos, const T& value)
{
    if (m_count == m_capacity)
        grow();
    if (pos < 0 || pos > m_count)
        return;
    moveGapTo(pos);
    m_storage[pos] = value;
    m_gap = pos + 1;
    ++m_count;
}

template <class T>
void PaintList<T>::remove(int pos)
{
    if (pos < 0 || pos >= m_count)
        return;
    // With the gap just past pos, the element sits at the end of the front part.
    moveGapTo(pos + 1);
    m_gap = pos;
    --m_count;
}

template <class T>
int PaintList<T>::find(const T& value) const
{
    for (int i = 0; i < m_count; ++i) {
        if (m_storage[slotOf(i)] == value)
            return i;
    }
    return -1;
}

template <class T>
const T& PaintList<T>::operator[](int i) const
{
    if (i < 0 || i >= m_count)
        ListImpl_range_error(i);
    return m_storage[slotOf(i)];
}

template <class T>
void PaintList<T>::grow()
{
    const int newCapacity = ListImpl_best_new_count(m_count + 1, sizeof(T));
    std::unique_ptr<T[]> storage(new T[newCapacity]);
    const int back = m_count - m_gap;
    for (int i = 0; i < m_gap; ++i)
        storage[i] = m_storage[i];
    for (int i = 0; i < back; ++i)
        storage[newCapacity - back + i] = m_storage[m_capacity - back + i];
    m_storage = std::move(storage);
    m_capacity = newCapacity;
}

template <class T>
void PaintList<T>::moveGapTo(int pos)
{
    const int backStart = m_capacity - m_count;   // slot of element m_gap
    if (pos < m_gap) {
        // Elements pos ... gap-1 join the back part.
        const int n = m_gap - pos;
        for (int i = n - 1; i >= 0; --i)
            m_storage[backStart + pos + i] = m_storage[pos + i];
    } else if (pos > m_gap) {
        // Elements gap ... pos-1 join the front part.
        for (int i = m_gap; i < pos; ++i)
            m_storage[i] = m_storage[backStart + i];
    }
    m_gap = pos;
}
