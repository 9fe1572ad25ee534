#pragma once

#include "qoIString.h"

class ilZUZImage;

// The layer pane's rename dialog for the current layer of the stack the pane
// shows: its text name, whether the name is shown, and the name drawn by
// hand (or the layer's thumbnail in its place).  A group has its text name
// alone.  The engine records no undo while the dialog is up, and the undo
// history is left alone: the caller records what was confirmed.
class TpRenameLayerController
{
public:
    // Runs the dialog with its top-left edge at screen point (x, y), kept on
    // that point's screen.  True when confirmed: the three values then hold
    // what the user chose and the drawing has been written into image.
    static bool showDialog(bool& showTextName, bool& showThumbnail, qoString::IString& name, ilZUZImage* image,
                           int x, int y);
};
