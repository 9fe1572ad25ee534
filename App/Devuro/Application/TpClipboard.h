#pragma once

#include "ilSize.h"
#include "ilVQMemoryImg.h"
#include "qoReference.h"

class ilSmartImage;

// Images to and from the desktop's clipboard, upright.  What is read comes
// from other programs: its size is checked against the canvas limits before
// anything is decoded.  Main thread only.
class TpClipboard
{
public:
    static TpClipboard& theOne();

    virtual ~TpClipboard();
    // The image's box from the origin of that size; whether it was stored.
    virtual bool copyImgToClipboard(ilSmartImage& image, const ilSize& size) = 0;
    // A new flat image of the clipboard's picture; null when there is none,
    // or none within the limits.
    virtual qo::Reference<ilVQMemoryImg> getImage() = 0;
    // Whether the clipboard offers image data of a readable kind.
    virtual bool hasImage() = 0;
};
