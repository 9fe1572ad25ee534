#pragma once

#include "qoPersistentDataIO.h"

// The user-preferences file "userPreferences.xml": one element per preference,
// named after its type, with the attributes name, value and default.
class qoUserPreferenceIO : public qoPersistentDataIO
{
public:
    qoUserPreferenceIO();

    // Every user preference of the map, or with onlyGroup only those of `group`.
    // False when the path is empty or anything could not be written; the
    // previous file is then left as it was.
    bool write(const qoPersistentDataMap& map, bool onlyGroup, uint32_t group) const override;
    // False when the path is empty or the file is missing or not well formed;
    // everything read before a failure stays in the map.
    bool read(qoPersistentDataMap& map) const override;

    static const wchar_t* const sm_documentTag;
    static const wchar_t* const sm_versionTag;
};
