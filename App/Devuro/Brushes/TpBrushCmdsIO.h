#pragma once

#include "qoPersistentDataIO.h"

class TpBrushCmds;

// The brush command file "brushCmds.xml" in the preference folder: a root
// "commands" of version "1.0" with one "command" element (brushId, cmdId)
// per assigned pair.  Any "1.x" is read; numbers are decimal in the C locale.
class TpBrushCmdsIO : public qoPersistentDataIO
{
public:
    static const wchar_t* const sm_documentTag;
    static const wchar_t* const sm_fileName;
    static const wchar_t* const sm_versionTag;
    static const wchar_t* const sm_commandTag;
    static const wchar_t* const sm_cmdIdTag;
    static const wchar_t* const sm_burshIdTag;
    static const wchar_t* const sm_version;

    TpBrushCmdsIO();

    // The command map is not a persistent-data map: both refuse.
    bool write(const qoPersistentDataMap& map, bool onlyGroup, uint32_t group) const override;
    bool read(qoPersistentDataMap& map) const override;

    // Writes the map's pairs to the store's file, or to path.  The file is
    // replaced only once the new one is complete: false, and the previous
    // file whole, when anything could not be written.
    bool write(const TpBrushCmds& cmds) const;
    bool write(const TpBrushCmds& cmds, const qoString::IString& path) const;
    // Adds the pairs of the store's file; false for a missing, malformed or
    // foreign-version file, which adds none.
    bool read(TpBrushCmds& cmds) const;

    const qoOS::Filename& filePath() const { return m_path; }
};
