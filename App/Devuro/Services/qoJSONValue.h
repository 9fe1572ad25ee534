#pragma once

#include "qoCString.h"
#include "qoMap.h"
#include "qoReference.h"
#include "qoReferenceCount.h"
#include "qoVector.h"

#include <cstdint>

// One JSON document as a tree of counted values: the answers of web services
// once the connection has parsed them, and the properties of analytics
// events.  Values are built once and then read; containers copy deeply what
// they are given, so no two trees share a node.
class qoJSONValue : public qo::ReferenceCount
{
public:
    enum Kind { kDouble = 0, kLongLong = 1, kString = 2, kBoolean = 3, kArray = 4, kObject = 5, kNull = 6 };

    ~qoJSONValue() override;
    virtual qo::Reference<qoJSONValue> createClone() const = 0;

    int type() const { return m_type; }

protected:
    explicit qoJSONValue(int type) : m_type(type) {}

private:
    int m_type;
};

class qoJSONDouble : public qoJSONValue
{
public:
    explicit qoJSONDouble(double value) : qoJSONValue(kDouble), m_value(value) {}
    qo::Reference<qoJSONValue> createClone() const override;
    double value() const { return m_value; }

private:
    double m_value;
};

class qoJSONLongLong : public qoJSONValue
{
public:
    explicit qoJSONLongLong(long long value) : qoJSONValue(kLongLong), m_value(value) {}
    qo::Reference<qoJSONValue> createClone() const override;
    long long value() const { return m_value; }

private:
    long long m_value;
};

// UTF-8 text.
class qoJSONString : public qoJSONValue
{
public:
    explicit qoJSONString(const qoString::CString& value) : qoJSONValue(kString), m_value(value) {}
    qo::Reference<qoJSONValue> createClone() const override;
    const qoString::CString& value() const { return m_value; }

    // The text as a date, "May 04, 2015 13:05:00" or "May, 04 2015 13:05:00",
    // read as UTC: seconds since 1970.  -1 for an empty text, 0 for one that is
    // no such date.
    virtual int64_t valueAsTimeT() const;

private:
    qoString::CString m_value;
};

class qoJSONBoolean : public qoJSONValue
{
public:
    explicit qoJSONBoolean(bool value) : qoJSONValue(kBoolean), m_value(value) {}
    qo::Reference<qoJSONValue> createClone() const override;
    bool value() const { return m_value; }

private:
    bool m_value;
};

// Elements are never null.
class qoJSONArray : public qoJSONValue
{
public:
    typedef qo::vector<qo::Reference<qoJSONValue>> Elements;

    // Holds clones of the elements.
    explicit qoJSONArray(const Elements& elements);
    qo::Reference<qoJSONValue> createClone() const override;
    Elements& array() { return m_elements; }
    const Elements& array() const { return m_elements; }

private:
    Elements m_elements;
};

// Members in byte order of their keys; member values are never null.
class qoJSONObject : public qoJSONValue
{
public:
    typedef qo::map<qoString::CString, qo::Reference<qoJSONValue>> Members;

    // Holds clones of the member values.
    explicit qoJSONObject(const Members& members);
    qo::Reference<qoJSONValue> createClone() const override;
    Members& map() { return m_members; }
    const Members& map() const { return m_members; }

    // Each gives the member of that key when it is of exactly the named kind
    // (either string class for the texts), the default otherwise: nothing is
    // converted from one kind to another.
    double doubleValueFor(const qoString::CString& key, double defaultValue) const;
    long long longLongValueFor(const qoString::CString& key, long long defaultValue) const;
    qoString::CString stringValueFor(const qoString::CString& key, const qoString::CString& defaultValue) const;
    // The member's valueAsTimeT(), so a text that is no date gives 0.
    int64_t timeTValueFor(const qoString::CString& key, int64_t defaultValue) const;

private:
    const qoJSONValue* member(const qoString::CString& key, int kind) const;

    Members m_members;
};

class qoJSONNull : public qoJSONValue
{
public:
    qoJSONNull() : qoJSONValue(kNull) {}
    qo::Reference<qoJSONValue> createClone() const override;
};
