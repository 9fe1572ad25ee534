/*
 * Searches a small fixed array in either direction by linear scan, so the first matching row
 * decides.
 */
#include "qoNameTable.h"

#include "qoXMLConversion.h"

const wchar_t* qoNameTable::name(int value) const
{
    for (size_t i = 0; i < m_count; ++i)
        if (m_entries[i].value == value)
            return m_entries[i].name;
    return m_unrecognized;
}

bool qoNameTable::find(const qoString::IString& name, int& value) const
{
    for (size_t i = 0; i < m_count; ++i) {
        if (qoXML::StringIs(name, m_entries[i].name)) {
            // Written only on a match, so callers keep their default otherwise.
            value = m_entries[i].value;
            return true;
        }
    }
    return false;
}
