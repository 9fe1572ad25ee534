#pragma once

// How documents reach the tool ring over the canvas, which stands on them:
// the on-canvas adapters install the program's ring behind it.  With none
// installed (no canvas view yet, or a test without one) the call does
// nothing.  Main thread only.
class TpZaveduLink
{
public:
    virtual ~TpZaveduLink();

    // The ring's undo and redo buttons follow the current undo manager.
    virtual void updateUndoConnection();

    // The installed ring, else none.
    static TpZaveduLink& theOne();
    // Borrowed; null removes it.
    static void install(TpZaveduLink* ring);
};
