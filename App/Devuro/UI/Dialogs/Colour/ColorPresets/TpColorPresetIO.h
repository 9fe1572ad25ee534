#pragma once

#include "qoPersistentDataIO.h"

class TpColorPresets;

// The palette's preset file "colorPresets.xml" in the preference folder: a
// root "colorPresets" of version "1.1" holding the flat colours and the
// gradients.  The file is replaced only once the new one is complete.
class TpColorPresetIO : public qoPersistentDataIO
{
public:
    static const wchar_t* const sm_documentTag;
    static const wchar_t* const sm_versionTag;
    static const wchar_t* const sm_version;

    TpColorPresetIO();

    // The stores are not persistent-data maps: both refuse.
    bool write(const qoPersistentDataMap& map, bool onlyGroup, uint32_t group) const override;
    bool read(qoPersistentDataMap& map) const override;

    // False, and the previous file whole, when anything could not be written.
    bool write(const TpColorPresets& presets) const;
    // False for a missing or damaged file; what was read before the damage
    // stays applied.  skipped (when given) counts flat colours the store did
    // not take.
    bool read(TpColorPresets& presets, int* skipped = nullptr) const;

protected:
    explicit TpColorPresetIO(const wchar_t* fileName);
};
