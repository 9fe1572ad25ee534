#pragma once

#include "PaintColor.h"
#include "TpCommandID.h"

class TpDevuroMenuManager;

// Runs a command by its number, whichever way it came: a hotkey, a marking
// menu, the tool ring, a tool button, the layer pane.  It also answers which
// commands may run now, runs the commands held while their key is down, sets
// the quick colours and switches the interface mode.  What a command needs
// and does not find (no document, no canvas view, no menu manager, no tool)
// makes it do nothing.  The application owns one.  Main thread only.
class TpCommandManager
{
public:
    TpCommandManager();
    virtual ~TpCommandManager();

    // True when the command ran, was used up or was not enabled (the caller
    // has nothing more to do).  False for the frame commands without a
    // flipbook, for an id that no one handles, and for a command issued
    // while another one runs (from a handler or from a dialog's own loop):
    // that one does not run.
    bool onCommand(TpCommandID id);
    // Escape: cancels what the tools are doing.  True for kCmdEscape only.
    bool exitCommand(TpCommandID id);
    bool isCommandEnabled(TpCommandID id) const;

    // A quick colour becomes the current colour; then the canvas window gets
    // the focus.
    void onColorCommand(TpCommandID id);
    void onColorChanged(const PaintColor& colour);
    void setupNubMenu(bool isNub, bool isFullScreen, bool isLeftHanded);

    // Start and end a held command; whether the id is one handled here.
    bool onMomentaryKeyDown(TpCommandID id);
    bool onMomentaryKeyUp(TpCommandID id);
    static bool isMomentaryCommand(TpCommandID id);

private:
    // The effect of an id that needs no rewriting, brush or colour step.
    bool runCommand(TpCommandID id, TpDevuroMenuManager* menu);
    // Marking-menu brush slots, then the layer pane.
    bool runDefault(TpCommandID id);

    bool m_running = false;
};
