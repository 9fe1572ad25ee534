#pragma once

#include "TpServiceRegistry.h"
#include "qoFilename.h"

// The shell's calls into the on-canvas controls: the tool ring's marking-menu
// presets file ("ZaveduMMDefinition") of the preference folder.
class OnCanvasPort : public TpPort
{
public:
    // TpZaveduMMIO::read(TpZaveduMMData::sZaveduMMPresetMap())
    virtual void readZaveduMMPresets(const qoOS::Filename& folder);
    // TpZaveduMMIO::write(TpZaveduMMData::sZaveduMMPresetMap(), false, 0)
    virtual void writeZaveduMMPresets(const qoOS::Filename& folder);
};
