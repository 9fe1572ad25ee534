/*
 * Stores pointers to values and keeps one reference for each non-null entry, taken in addValue and
 * given back by the destructor; a null entry keeps its place and is counted.
 */
#include "qoArray.h"

#include "qoNumberValue.h"

qoArray::~qoArray()
{
    for (qoValue* value : m_values)
        if (value)
            value->release();
}

qoValue* qoArray::valueAtIndex(int i) const
{
    return i >= 0 && i < m_values.size() ? m_values[i] : nullptr;
}

qoNumberValue* qoArray::numberValueAtIndex(int i) const
{
    return dynamic_cast<qoNumberValue*>(valueAtIndex(i));
}

void qoArray::addValue(qoValue* value)
{
    if (value)
        value->retain();
    m_values.append(value);
}

qoString::IString qoArray::stringValue() const
{
    qoString::IString text;
    text.format(L"qoArray %p {%d entries}", static_cast<const void*>(this), count());
    return text;
}
