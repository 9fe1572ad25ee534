#pragma once

namespace Zize {

// A value of the pen-document model.  Setting it copies the new value only
// when it differs from the present one, so a class type's own equality (a
// point compares its coordinates only) decides what is kept.
template <class T>
class Property
{
public:
    Property() : m_value() {}
    Property(const T& value) : m_value(value) {}

    virtual bool equals(const Property& other) const { return m_value == other.m_value; }
    virtual ~Property() = default;

    void Set(const T& value)
    {
        if (!(m_value == value))
            m_value = value;
    }
    Property& operator=(const T& value)
    {
        Set(value);
        return *this;
    }
    const T& Get() const { return m_value; }
    operator const T&() const { return m_value; }

private:
    T m_value;
};

} // namespace Zize
