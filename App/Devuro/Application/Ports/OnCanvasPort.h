#pragma once

#include "TpServiceRegistry.h"
#include "qoFilename.h"

// The shell's calls into the on-canvas controls: the tool ring's marking-menu
// presets file ("ZaveduMMDefinition") of the preference folder, the marking
// menus' command table and the colour puck.  The tool ring of the current
// view is reached through the canvas view port.
class OnCanvasPort : public TpPort
{
public:
    // TpZaveduMMIO::read(TpZaveduMMData::sZaveduMMPresetMap())
    virtual void readZaveduMMPresets(const qoOS::Filename& folder);
    // TpZaveduMMIO::write(TpZaveduMMData::sZaveduMMPresetMap(), false, 0)
    virtual void writeZaveduMMPresets(const qoOS::Filename& folder);

    // TpMMControls::getBrushId(command, brush): whether the command is a
    // marking-menu brush slot, with its built-in brush.
    virtual bool getBrushId(unsigned int command, unsigned int& brush);
    // The colour puck (TpColorPad::instance()).
    virtual bool isColorPuckVisible();
    virtual void toggleColorPuck();
};
