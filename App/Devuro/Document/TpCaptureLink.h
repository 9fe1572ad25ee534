#pragma once

#include "qoIString.h"

// Stand-in: the names that a document made from a screen capture gives its
// two layers (TpDevuroTirloImage::getTirloLayerName and
// getAnnotationLayerName), which the captures side is to install behind
// this link, or to call the document's openCapture with its capture and
// remove the link.  Until then the names
// are "Capture" and "Annotation".  Main thread only.
class TpCaptureLink
{
public:
    virtual ~TpCaptureLink();

    virtual qoString::IString captureLayerName();
    virtual qoString::IString annotationLayerName();

    static TpCaptureLink& theOne();
    // Borrowed; null puts the defaults back.
    static void install(TpCaptureLink* link);
};
