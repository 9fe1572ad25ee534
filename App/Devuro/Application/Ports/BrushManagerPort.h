#pragma once

#include "TpServiceRegistry.h"
#include "qoFilename.h"

// The shell's calls into brush management (TpBrushManager::theOne()).
class BrushManagerPort : public TpPort
{
public:
    // Opens the brush databases and reads the brush-command map of the folder.
    virtual void load(const qoOS::Filename& folder);
    // Writes the brush-command map.
    virtual void store(const qoOS::Filename& folder);
    // Reads the brush presets of earlier versions ("brushPresets").
    virtual void readLegacyBrushPreferences(const qoOS::Filename& folder);
    // Each custom brush becomes a marking-menu command.
    virtual void addCustomBrushesToMM();
    // TpCustomBrushManager::makeMeTheOne(): refreshes the custom-brush folders,
    // and the common folder of the brush icons.  Absent: nothing to refresh,
    // and the resource folder followed by "BrushPresetTextures", which is
    // what brush management answers too.
    virtual void updateDirectories();
    virtual qoString::IString commonIconsDirectory();

    // The brush presets of a brush database file loaded into the user's, or
    // the user's written to one; false with the manager's reason.  Absent:
    // not available, and says so.
    virtual bool loadFromFile(const qoString::IString& path, qoString::IString& error);
    virtual bool saveAs(const qoString::IString& path, qoString::IString& error);
    // Set while the preferences are reset after a load, so that the loaded
    // presets take effect.
    virtual void setReloading(bool on);
};
