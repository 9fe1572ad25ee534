#pragma once

#include <cstddef>

#include "qoIString.h"

// A fixed vocabulary of value names with the text that names every other
// value.  Names are found without regard to letter case over the whole text.
class qoNameTable
{
public:
    struct Entry
    {
        int value;
        const wchar_t* name;
    };

    template <size_t N>
    constexpr qoNameTable(const Entry (&entries)[N], const wchar_t* unrecognized)
        : m_entries(entries), m_count(N), m_unrecognized(unrecognized)
    {
    }

    const wchar_t* name(int value) const;
    // The first entry whose name matches; false when none does.
    bool find(const qoString::IString& name, int& value) const;

private:
    const Entry* m_entries;
    size_t m_count;
    const wchar_t* m_unrecognized;
};
