#pragma once

#include "qoValue.h"
#include "qoVector.h"

class qoNumberValue;

// An ordered list of values; entries may be null.  It retains what it holds.
class qoArray : public qoValue
{
public:
    qoArray() = default;
    ~qoArray() override;

    int count() const { return m_values.size(); }
    // Null when i is out of range.
    qoValue* valueAtIndex(int i) const;
    // Null when out of range, null, or not a number.
    qoNumberValue* numberValueAtIndex(int i) const;
    // Appends value (null too), retaining it.
    void addValue(qoValue* value);

    // "qoArray %p {%d entries}".
    qoString::IString stringValue() const override;

private:
    qo::vector<qoValue*> m_values;
};
