#pragma once

class LayerTextObj;

// Stand-in: how the layer undo steps reach the text-layer dialog, which is
// not built yet.  The dialog's controller is installed behind this link
// (or calls it directly and removes it).  Until then the call does nothing.
// Main thread only.
class TpDialogsLink
{
public:
    virtual ~TpDialogsLink();

    // The text-layer editor shows the text.
    virtual void setText(LayerTextObj* text);

    // The installed dialogs, else none.
    static TpDialogsLink& theOne();
    // Borrowed; null removes them.
    static void install(TpDialogsLink* dialogs);
};
