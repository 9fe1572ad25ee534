#pragma once

#include <memory>

namespace qoUI {

// A short array of numbers read out scaled, as doubles or as rounded ints.
class IValueArray
{
public:
    virtual ~IValueArray();

    virtual void toDoubles(double* out, double scale) const = 0;
    // Each value times scale, plus one half, truncated.
    virtual void toInts(int* out, double scale) const = 0;
    // Indices are not checked: callers pass 0 <= index < count.
    virtual void setDoubleAt(int index, double value) = 0;
    virtual void setIntAt(int index, int value) = 0;
    // A new array of the same values, owned by the caller.
    virtual std::unique_ptr<IValueArray> clone() const = 0;
};

// Read-only values: the setters do nothing.
template <class T>
class ValueArray : public IValueArray
{
public:
    ValueArray(const T* values, int count);
    ~ValueArray() override;

    int count() const { return m_count; }

    void toDoubles(double* out, double scale) const override;
    void toInts(int* out, double scale) const override;
    void setDoubleAt(int, double) override {}
    void setIntAt(int, int) override {}
    std::unique_ptr<IValueArray> clone() const override;

protected:
    std::unique_ptr<T[]> m_values;
    int m_count;
};

extern template class ValueArray<int>;

// The array of a colour's components, which can be changed one by one.
class IntValueArray : public ValueArray<int>
{
public:
    IntValueArray(const int* values, int count) : ValueArray<int>(values, count) {}

    // The value plus one half, truncated.
    void setDoubleAt(int index, double value) override;
    void setIntAt(int index, int value) override;
    // Keeps its kind, so that a colour over the copy reads as the original.
    std::unique_ptr<IValueArray> clone() const override;
};

} // namespace qoUI
