#pragma once

#include "qoPersistentDataIO.h"

// The custom marker colours' file "tavixPresets.xml" in the preference
// folder: a root "tavixPresets" of version "1.2" with one "tavix" element per
// enabled record that has a base colour.  The file is replaced only once the
// new one is complete.
class qoTavixPresetIO : public qoPersistentDataIO
{
public:
    static const wchar_t* const sm_documentTag;
    static const wchar_t* const sm_versionTag;
    static const wchar_t* const sm_version;
    static const wchar_t* const sm_groupTag;

    qoTavixPresetIO();

    // Writes the map to the file; the group arguments are not used.
    bool write(const qoPersistentDataMap& map, bool onlyGroup, uint32_t group) const override;
    // False for an empty path, or when anything could not be written (the
    // previous file then stays whole).
    bool write(const qoPersistentDataMap& map, const qoString::IString& path) const;
    // Records always go into the registry, whatever map is given.  False for
    // a missing or damaged file; the records completed before the damage stay.
    bool read(qoPersistentDataMap& map) const override;
};
