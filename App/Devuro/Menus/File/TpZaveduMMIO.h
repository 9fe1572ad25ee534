#pragma once

#include "qoPersistentDataIO.h"

// The tool-ring menus file "ZaveduMMDefinition.xml": one MM element per
// defined menu with its tooltip, its button pictures and its eight commands.
class TpZaveduMMIO : public qoPersistentDataIO
{
public:
    static const wchar_t* const sm_documentTag;
    static const wchar_t* const sm_versionTag;
    static const wchar_t* const sm_versionValue;

    TpZaveduMMIO();

    // Every defined menu of the map in key order (the last two arguments have
    // no effect).  False when no path is set or anything could not be
    // written; the previous file then stays as it was.
    bool write(const qoPersistentDataMap& map, bool onlyGroup, uint32_t group) const override;
    // Adds the file's menus to the map, keeping the menus it already holds.
    // False, and the map unchanged, when no path is set or the file is
    // missing, not well formed or of the refused version "1.0".
    bool read(qoPersistentDataMap& map) const override;
};
