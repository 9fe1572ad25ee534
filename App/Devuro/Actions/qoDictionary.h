#pragma once

#include <map>

#include "qoValue.h"

class qoArray;
class qoNumberValue;

// Values under text keys, in the keys' code-point order (a key that begins
// another sorts first); values may be null.  It retains what it holds.
class qoDictionary : public qoValue
{
    struct KeyLess
    {
        bool operator()(const qoString::IString& a, const qoString::IString& b) const { return qoString::less(a, b); }
    };
    using Map = std::map<qoString::IString, qoValue*, KeyLess>;

public:
    // Walks the entries in key order.  The dictionary must not change meanwhile.
    class Enumerator
    {
    public:
        // False after the last entry.
        bool next(qoString::IString& key, qoValue*& value);

    private:
        friend class qoDictionary;
        Enumerator(Map::const_iterator at, Map::const_iterator end) : m_at(at), m_end(end) {}
        Map::const_iterator m_at, m_end;
    };

    qoDictionary() = default;
    ~qoDictionary() override;

    int count() const { return int(m_values.size()); }
    // Null when absent.
    qoValue* valueForKey(const qoString::IString& key) const;
    // Null when absent, null, or of another class.
    qoArray* arrayForKey(const qoString::IString& key) const;
    qoDictionary* dictionaryForKey(const qoString::IString& key) const;
    qoNumberValue* numberValueForKey(const qoString::IString& key) const;
    // The value's text (a number gives its digits); empty when absent or null.
    qoString::IString stringValueForKey(const qoString::IString& key) const;
    // Stores value (null too), retaining it and releasing what the key held.
    void setValueForKey(const qoString::IString& key, qoValue* value);
    Enumerator enumerator() const { return Enumerator(m_values.begin(), m_values.end()); }

    // "qoDictionary %p {%d entries}".
    qoString::IString stringValue() const override;

private:
    Map m_values;
};
