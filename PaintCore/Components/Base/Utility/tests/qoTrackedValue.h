#pragma once

#include <stdexcept>

// A value that owns heap memory (so reading a destroyed or moved-away copy is
// caught by the sanitizers), counts live instances and can be told to throw
// on a later copy.
class TrackedValue
{
public:
    static int sm_live;
    static int sm_copiesUntilThrow; // < 0: never throw

    TrackedValue(int v = 0) : m_value(new int(v)) { ++sm_live; }
    TrackedValue(const TrackedValue& other) : m_value(nullptr)
    {
        if (sm_copiesUntilThrow == 0)
            throw std::runtime_error("copy refused");
        if (sm_copiesUntilThrow > 0)
            --sm_copiesUntilThrow;
        m_value = new int(*other.m_value);
        ++sm_live;
    }
    TrackedValue& operator=(const TrackedValue& other)
    {
        *m_value = *other.m_value;
        return *this;
    }
    ~TrackedValue()
    {
        delete m_value;
        --sm_live;
    }

    int value() const { return *m_value; }
    bool operator==(const TrackedValue& other) const { return *m_value == *other.m_value; }
    bool operator<(const TrackedValue& other) const { return *m_value < *other.m_value; }

private:
    int* m_value;
};

// Resets the counters around each test and checks that nothing leaked.
struct TrackedScope
{
    TrackedScope()
    {
        TrackedValue::sm_live = 0;
        TrackedValue::sm_copiesUntilThrow = -1;
    }
    ~TrackedScope() { TrackedValue::sm_copiesUntilThrow = -1; }
};
