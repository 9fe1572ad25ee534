#pragma once

// Stand-in: how documents reach the tool ring over the canvas, which is not
// built yet.  The ring is installed behind this link (or calls it directly and removes it).  Until then there is no ring
// and the call does nothing.  Main thread only.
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
