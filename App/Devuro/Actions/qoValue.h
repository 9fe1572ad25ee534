#pragma once

#include <memory>

#include "qoIString.h"

// A value of the trees in which actions and events describe themselves:
// numbers, strings, images, arrays and dictionaries.
//
// Counted by hand: a new value (count 0) belongs to its creator; each
// container that stores it retains it, and releasing destroys it once no
// more than one holder is left.  A creator that hands a new value to a
// container and keeps nothing does not release it.
class qoValue
{
public:
    virtual ~qoValue();

    virtual qoString::IString stringValue() const = 0;

    void retain() { ++m_count; }
    void release();

protected:
    qoValue() = default;
    qoValue(const qoValue&) = delete;
    qoValue& operator=(const qoValue&) = delete;

private:
    int m_count = 0;
};

// Releases a value that its holder owns (a dictionary from properties(), the
// value read from a file).
struct qoValueRelease
{
    void operator()(qoValue* value) const
    {
        if (value)
            value->release();
    }
};

template <class T>
using qoValueOwner = std::unique_ptr<T, qoValueRelease>;
