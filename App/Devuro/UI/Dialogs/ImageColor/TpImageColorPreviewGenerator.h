#pragma once

#include "ImageAdjustPreviewGenerator.h"
#include "ImageAdjustPreviewGeneratorDelegate.h"
#include "ViewerParms.h"
#include "qoReference.h"

class TpImageColorController;

// The colour dialog's side of the engine's preview: it hands the engine the
// dialog's current values and gives the engine's private copy of a large or
// selected document a rendered canvas.  The engine draws no viewer of that
// copy, so the canvas is composited here on every request; without that the
// preview of such a document stays white.  Main thread only.
class TpImageColorPreviewGenerator : public ImageAdjustPreviewGeneratorDelegate
{
public:
    // A preview of width x height of the current document's stack (without
    // one, the engine's current stack), shown in the viewer stack's current
    // layer; a flipbook's other side (background or frame) is drawn with it.
    TpImageColorPreviewGenerator(int width, int height, int viewerLayerStack, TpImageColorController* controller);
    ~TpImageColorPreviewGenerator() override;
    TpImageColorPreviewGenerator(const TpImageColorPreviewGenerator&) = delete;
    TpImageColorPreviewGenerator& operator=(const TpImageColorPreviewGenerator&) = delete;

    // One preview of the controller's values, with engine undo off.
    void generatePreview();
    void onResize(int width, int height);
    // After an Apply: the adjusted layer becomes the base.
    void updateCurrentLayer();

    void setCanvasImage(ViewerParms* parms, qo::Reference<ilVQMemoryImg> image) override;
    qo::Reference<ilVQMemoryImg> getCanvasImage(ViewerParms* parms) override;
    int getViewerLayerStack() override { return m_viewerLayerStack; }

private:
    TpImageColorController* m_controller;
    ViewerParms m_viewerParms;
    int m_viewerLayerStack;
    qo::Reference<ImageAdjustPreviewGenerator> m_generator;
};
