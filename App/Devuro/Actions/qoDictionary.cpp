/*
 * Maps keys to values and holds one reference for each non-null entry, taken on storing and given
 * back on replacement or destruction. The getters for a class cast what valueForKey finds, so the
 * pointers they return are borrowed.
 */
#include "qoDictionary.h"

#include "qoArray.h"
#include "qoNumberValue.h"

bool qoDictionary::Enumerator::next(qoString::IString& key, qoValue*& value)
{
    // At the end, key and value are left as they were.
    if (m_at == m_end)
        return false;
    key = m_at->first;
    value = m_at->second;
    ++m_at;
    return true;
}

qoDictionary::~qoDictionary()
{
    for (auto& entry : m_values)
        if (entry.second)
            entry.second->release();
}

qoValue* qoDictionary::valueForKey(const qoString::IString& key) const
{
    const auto found = m_values.find(key);
    return found == m_values.end() ? nullptr : found->second;
}

qoArray* qoDictionary::arrayForKey(const qoString::IString& key) const
{
    return dynamic_cast<qoArray*>(valueForKey(key));
}

qoDictionary* qoDictionary::dictionaryForKey(const qoString::IString& key) const
{
    return dynamic_cast<qoDictionary*>(valueForKey(key));
}

qoNumberValue* qoDictionary::numberValueForKey(const qoString::IString& key) const
{
    return dynamic_cast<qoNumberValue*>(valueForKey(key));
}

qoString::IString qoDictionary::stringValueForKey(const qoString::IString& key) const
{
    const qoValue* value = valueForKey(key);
    return value ? value->stringValue() : qoString::IString();
}

void qoDictionary::setValueForKey(const qoString::IString& key, qoValue* value)
{
    // Retained before the old value goes, so that storing what the key holds keeps it.
    if (value)
        value->retain();
    // A new key gets a null slot here, so there is no old value to release. Storing null keeps the
    // key: it still counts and is enumerated.
    qoValue*& slot = m_values[key];
    qoValue* old = slot;
    slot = value;
    if (old)
        old->release();
}

qoString::IString qoDictionary::stringValue() const
{
    qoString::IString text;
    text.format(L"qoDictionary %p {%d entries}", static_cast<const void*>(this), count());
    return text;
}
