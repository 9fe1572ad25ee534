#pragma once

#include "qoReference.h"

class ilVQMemoryImg;
struct ViewerParms;

// The dialog side of a colour-adjust preview: the viewer that shows the
// preview, and the canvas of the preview's private copy of the document.
class ImageAdjustPreviewGeneratorDelegate
{
public:
    virtual ~ImageAdjustPreviewGeneratorDelegate() = default;

    // An image of the private copy's canvas size, for the copy's viewer.
    virtual void setCanvasImage(ViewerParms* parms, qo::Reference<ilVQMemoryImg> image) = 0;
    // The private copy's canvas as rendered; null when there is none.
    virtual qo::Reference<ilVQMemoryImg> getCanvasImage(ViewerParms* parms) = 0;
    // The layer stack whose current layer shows the preview.
    virtual int getViewerLayerStack() = 0;
};
