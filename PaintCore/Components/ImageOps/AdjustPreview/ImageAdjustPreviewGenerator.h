#pragma once

#include "ImageAnalysisData.h"
#include "ilTile.h"
#include "qoReference.h"
#include "qoReferenceCount.h"

class ImageAdjustPreviewGeneratorDelegate;
class Layer;
class LayerStack;
class PaintOps;
class ilImage;
class ilSmartImage;
class ilVQMemoryImg;
struct ViewerParms;

// The live preview of the image colour dialog: the document as it would look
// with an adjustment (brightness and contrast, hue/saturation/lightness or
// colour balance) applied to its current layer, the document untouched.  A copy
// of the current layer is adjusted and composited with what lies below and
// above it, scaled to the preview and centred over white, and the result
// becomes the current layer's image of the delegate's viewer stack.
//
// Small documents are previewed from their own layer stack.  A canvas over
// 800 pixels a side, a selection, or a layer group that the stack's composites
// below and above the current layer cannot stand for (the current layer inside
// a group, or a group that is not Normal after it) is previewed from a scaled
// private copy of the whole stack instead, rendered by the delegate.  In a
// flipbook the frame's background image is drawn under the preview and its
// foreground image over it.
//
// Main thread only.
class ImageAdjustPreviewGenerator : public qo::ReferenceCount
{
public:
    // One preview request.
    struct ImageAdjustContext
    {
        enum Kind : int { kBrightnessContrast = 0, kHueSaturationLightness = 1, kColorBalance = 2 };

        int kind = kBrightnessContrast;
        // Apply the adjustment at all.
        bool adjust = true;
        // Composite with the other layers, else show the layer alone.
        bool composite = true;
        // Colour balance also tints grey pixels.
        bool addHueToGray = false;
        // Brightness and contrast changes from 1; hue (degrees), saturation
        // and lightness; cyan-red, magenta-green and yellow-blue amounts.
        float value1 = 0;
        float value2 = 0;
        float value3 = 0;
    };

    // A preview of width x height of the stack (-2: the current one); the
    // parameters and the delegate are borrowed and must outlive the
    // generator.  The flipbook images may be null.
    ImageAdjustPreviewGenerator(int width, int height, ViewerParms& parms, int stackIndex,
                                ImageAdjustPreviewGeneratorDelegate* delegate, qo::Reference<ilSmartImage> foreground,
                                qo::Reference<ilSmartImage> background);
    // Makes the document's own stack current again and deletes the private
    // copy, when there is one.
    ~ImageAdjustPreviewGenerator() override;
    ImageAdjustPreviewGenerator(const ImageAdjustPreviewGenerator&) = delete;
    ImageAdjustPreviewGenerator& operator=(const ImageAdjustPreviewGenerator&) = delete;

    // Renders one preview and hands it to the viewer stack.
    void generatePreview(const ImageAdjustContext& context);
    // Takes the current layer anew, after it changed or an adjustment was
    // kept (with a private copy, the last adjusted layer becomes the base).
    void updateCurrentLayer();
    // A new preview size (sides below 1 count as 1); the per-pixel analysis
    // is kept only while the size stays.
    void onResize(int width, int height);

    // The preview without the other layers, and the composited preview of the
    // last request that asked for one (null otherwise).
    ilVQMemoryImg* adjustedImage() const { return m_adjusted.get(); }
    ilVQMemoryImg* compositeImage() const { return m_composite.get(); }
    // The stack previewed: the private copy when one was made.
    int stackIndex() const { return m_stackIndex; }
    // The private copy's slot (-1: none), its scale, and the stack that was
    // current when it was made.
    int copyStackIndex() const { return m_copyStackIndex; }
    float copyScale() const { return m_copyScale; }
    int documentStackIndex() const { return m_documentStackIndex; }
    // Canvas to preview, the same on both axes.
    float previewScale() const { return m_previewScale; }
    const ImageAnalysisData* analysis() const { return m_analysis.get(); }

private:
    bool hasCopy() const { return m_copyStackIndex != -1; }
    LayerStack* previewedStack() const;
    // The preview scale that fits the canvas into the preview.
    void fitToCanvas();
    // Where the canvas lands in the preview: scaled and centred.
    ilTile canvasBox() const;

    // Decides on the private copy and makes it.
    void makeLayerStack();
    // The current layer as the base of the adjustments.
    void makeCurrent();
    // The composites above and below the current layer (without a copy).
    void makeAbove();
    void makeBelow();
    // A preview from the document's own stack, and one through the copy.
    void previewDirect(const ImageAdjustContext& context);
    void previewThroughCopy(LayerStack& stack, const ImageAdjustContext& context);
    // The preview becomes the viewer stack's current layer image.
    void showInViewer();
    // The composited preview of a layer image (preview size without a copy,
    // layer size with one) into m_composite.
    void compositeAll(ilVQMemoryImg* layerImage);
    void compositeWithoutCopy(LayerStack& stack, PaintOps& painter, ilVQMemoryImg* layerImage);
    void compositeWithCopy(LayerStack& stack, PaintOps& painter, ilVQMemoryImg* layerImage);
    // The layers above the current one blended one by one, when their single
    // composite cannot stand for them.
    void compositeEachAbove(LayerStack& stack, ilVQMemoryImg* target);
    // In the private copy, the layer image becomes the current layer's,
    // through the selection when there is one.
    void putIntoCopy(LayerStack& stack, ilVQMemoryImg* layerImage);
    // A canvas image scaled into the preview, kept in cache while the
    // preview's size stays.
    void scaleCached(ilSmartImage* canvasImage, qo::Reference<ilVQMemoryImg>& cache);

    void adjustImageColor(ilVQMemoryImg* image, const ImageAdjustContext& context);
    void adjustHSL(ilVQMemoryImg* image, float hue, float saturation, float lightness);
    void adjustBalance(ilVQMemoryImg* image, float cyanRed, float magentaGreen, float yellowBlue,
                       bool addHueToGray);

    int m_previewWidth = 1;
    int m_previewHeight = 1;
    float m_previewScale = 1;
    bool m_aboveComposable = true;
    qo::Reference<ilVQMemoryImg> m_adjusted;
    qo::Reference<ilVQMemoryImg> m_composite;
    qo::Reference<ilSmartImage> m_current;
    qo::Reference<ilSmartImage> m_layerBackup;
    qo::Reference<ilSmartImage> m_above;
    qo::Reference<ilVQMemoryImg> m_aboveScaled;
    qo::Reference<ilSmartImage> m_below;
    qo::Reference<ilVQMemoryImg> m_belowScaled;
    qo::Reference<ImageAnalysisData> m_analysis;
    // The previewed stack's canvas box; the document's before a copy was made.
    ilTile m_canvas{0, 0, 0, 0, 0, 1};
    ilTile m_documentCanvas{0, 0, 0, 0, 0, 1};
    int m_stackIndex = -1;
    float m_copyScale = 1;
    int m_copyStackIndex = -1;
    int m_documentStackIndex = -1;
    // With a copy, the adjusted layer at layer size, and where its pixel (0, 0)
    // lies in the layer.
    qo::Reference<ilVQMemoryImg> m_adjustedLayer;
    int m_adjustedLayerX = 0;
    int m_adjustedLayerY = 0;
    qo::Reference<ilSmartImage> m_backgroundImage;
    qo::Reference<ilSmartImage> m_foregroundImage;
    ViewerParms* m_viewerParms;
    ImageAdjustPreviewGeneratorDelegate* m_delegate;
};
