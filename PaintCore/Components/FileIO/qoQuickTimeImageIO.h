#pragma once

#include "ilVQMemoryImg.h"
#include "qoIString.h"
#include "qoReference.h"

// Flat image files (PNG, JPEG, GIF) read through the system's codec libraries
// into the image store's flat raster.
class qoQuickTimeImageIO
{
public:
    // A new 4-channel 8-bit image of the file's size: rows bottom-up, colour
    // premultiplied by alpha (so every pixel is valid).  A GIF gives its first
    // frame on its logical screen.  Null when the file cannot be read, is no
    // image of a known kind, or has 16-bit channels.
    static qo::Reference<ilVQMemoryImg> toIlVQMemoryImg(const qoString::IString& path);
};
