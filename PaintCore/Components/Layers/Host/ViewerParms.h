#pragma once

// The parameter record of a canvas view.  The documents make it; the engine
// only hands it to the host (viewer allocation and resizing) and never reads
// it.  It names the host viewer it belongs to, when there is one, and the size
// of that viewer's image.
struct ViewerParms
{
    void* viewer = nullptr;
    int width = 0;
    int height = 0;
};
