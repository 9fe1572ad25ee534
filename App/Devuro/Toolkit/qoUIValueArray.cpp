/*
 * Keeps its own copy of the numbers and applies the scale only while reading, so the stored values
 * do not depend on it.
 */
#include "qoUIValueArray.h"

#include <algorithm>

namespace qoUI {

IValueArray::~IValueArray() = default;

template <class T>
ValueArray<T>::ValueArray(const T* values, int count)
    : m_values(new T[count > 0 ? count : 0]), m_count(count > 0 ? count : 0)
{
    // A count below zero has already become 0, so nothing is copied then.
    std::copy(values, values + m_count, m_values.get());
}

template <class T>
ValueArray<T>::~ValueArray() = default;

template <class T>
void ValueArray<T>::toDoubles(double* out, double scale) const
{
    for (int i = 0; i < m_count; ++i)
        out[i] = double(m_values[i]) * scale;
}

template <class T>
void ValueArray<T>::toInts(int* out, double scale) const
{
    // A stored 5 at scale 0.5 gives 2.5 + 0.5, so 3.
    for (int i = 0; i < m_count; ++i)
        out[i] = int(double(m_values[i]) * scale + 0.5);
}

template <class T>
std::unique_ptr<IValueArray> ValueArray<T>::clone() const
{
    return std::make_unique<ValueArray<T>>(m_values.get(), m_count);
}

// The member bodies are visible only here, so another element type needs its own line.
template class ValueArray<int>;

void IntValueArray::setDoubleAt(int index, double value)
{
    m_values[index] = int(value + 0.5);
}

void IntValueArray::setIntAt(int index, int value)
{
    m_values[index] = value;
}

std::unique_ptr<IValueArray> IntValueArray::clone() const
{
    // The inherited clone would give a read-only ValueArray, whose setters do nothing.
    return std::make_unique<IntValueArray>(m_values.get(), m_count);
}

} // namespace qoUI
