#pragma once

#include <memory>

#include "TpServiceRegistry.h"
#include "qoFilename.h"

// The shell's calls into the on-canvas controls: the tool ring's marking-menu
// presets file ("ZaveduMMDefinition") of the preference folder, the marking
// menus' command table, the colour puck and the crash clean-up.  The tool ring of the current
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
    // TpColorPad::instance()->init(): set up, with its stored visibility.
    virtual void initColorPuck();

    // The tool ring's marking menus (TpMM), owned by the application object:
    // deleting one deletes the menus.
    class MarkingMenus
    {
    public:
        virtual ~MarkingMenus();
    };
    // new TpMM(): from the stored or the factory definitions; null when they
    // cannot be made.
    virtual std::unique_ptr<MarkingMenus> createMarkingMenus();
    // qoCocoaMarkCallbacks::setImageBlenderCallBack: the function that draws
    // the marking menus' item images.
    virtual void installImageBlender();
    // Once, when the crash reporter is armed: the clean-up it calls last in
    // its handler (cleanup()), with auto-save's crash mark prepared now.
    // Async-signal-safe; null for none.
    using CrashCleanup = void (*)();
    virtual CrashCleanup crashCleanup();
};
