#pragma once

#include "qoFilename.h"
#include "qoPersistentDataIO.h"

class TpBrushPresets;

// The brush preset file of earlier versions, "brushPresets.xml" in the
// preference folder: only ever read, into the legacy preset set.
class TpBrushPresetIO : public qoPersistentDataIO
{
public:
    static const wchar_t* const sm_documentTag;

    // The flag changes nothing; callers pass false.
    explicit TpBrushPresetIO(bool unused = false);

    // The file is never written, and is no persistent-data map.
    bool write(const qoPersistentDataMap& map, bool onlyGroup, uint32_t group) const override;
    bool read(qoPersistentDataMap& map) const override;

    // True when the file was well formed and read to its end.
    bool read(TpBrushPresets& presets) const;
    const qoOS::Filename& filePath() const { return m_path; }
};
