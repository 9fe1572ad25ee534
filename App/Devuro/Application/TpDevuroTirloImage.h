#pragma once

#include "ilVQMemoryImg.h"
#include "qoCString.h"
#include "qoReference.h"

// A screen capture handed over by the sibling capture program.  Making one
// takes the capture that waits, so a second one finds none.  What is done
// with it (asking the user, opening it as a new document with the capture on
// a locked layer and an annotation layer above it, the clipboard) is the
// application's and the window controller's.
class TpDevuroTirloImage
{
public:
    virtual ~TpDevuroTirloImage();

    // False without an image; else whether the clipboard took it.
    virtual bool copyToClipboard() = 0;
    // A new flat image of the capture; null without one or when it is refused.
    virtual qo::Reference<ilVQMemoryImg> copyToMemoryImage() = 0;
    // An image was taken.
    virtual bool isValid() = 0;

    // "Inkmoor Tirlo Layer": the layer that holds a capture.
    static qoString::CString getTirloLayerName();
    // "Annotation Layer": the empty layer made above it.
    static qoString::CString getAnnotationLayerName();
};
