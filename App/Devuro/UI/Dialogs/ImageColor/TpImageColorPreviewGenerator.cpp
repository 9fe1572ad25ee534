/*
 * Prepares the input of the engine's ImageAdjustPreviewGenerator and supplies its canvas image.
 * The constructor chooses the stack to preview and a flipbook's other image; generatePreview then
 * turns the controller's present state into a context for each run. Construction, generation and
 * destruction suspend the engine's undo, because they change stacks the user never edited.
 */
#include "TpImageColorPreviewGenerator.h"

#include "LayerStack.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpDocumentManager.h"
#include "TpEngineUndoSuspension.h"
#include "TpImageColorController.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

// Composited over the stack's background, as the canvas shows it.
constexpr unsigned kOverBackground = 0xffffffffu;

} // namespace

TpImageColorPreviewGenerator::TpImageColorPreviewGenerator(int width, int height, int viewerLayerStack,
                                                           TpImageColorController* controller)
    : m_controller(controller), m_viewerLayerStack(viewerLayerStack)
{
    // The fallback when there is no document or it has no stack yet. The caller must have made the
    // document's stack current again, or the preview would mirror its own.
    int stack = PaintCore.GetCurrentLayerStack();
    qo::Reference<ilSmartImage> foreground, background;
    TpDevuroDocument* document = TpDocumentManager::theOne()->currentDevuroDocument();
    if (document && document->GetLayerStackHandle() >= 0) {
        stack = document->GetLayerStackHandle();
        // A flipbook shows a frame over its background: the one not being
        // edited is drawn on its side of the previewed stack.
        if (auto* flipbook = dynamic_cast<TpAnimDocument*>(document)) {
            // At most one of the two images is set; for a document that is no flipbook both stay
            // null.
            if (stack == flipbook->GetForegroundLayerStackHandle())
                background = flipbook->GetBackgroundImage();
            else
                foreground = flipbook->GetForegroundImage();
        }
    }
    // Making the private copy edits stacks: none of it may reach the history.
    TpEngineUndoSuspension suspension;
    m_generator = new ImageAdjustPreviewGenerator(width, height, m_viewerParms, stack, this, foreground, background);
}

TpImageColorPreviewGenerator::~TpImageColorPreviewGenerator()
{
    TpEngineUndoSuspension suspension;
    // Released while undo is still suspended and the m_viewerParms it was given still exists.
    m_generator.reset();
    m_viewerParms.m_canvasImage = nullptr;
}

void TpImageColorPreviewGenerator::generatePreview()
{
    if (!m_generator || !m_controller)
        return;
    using Item = TpImageColorController::Item;
    ImageAdjustPreviewGenerator::ImageAdjustContext context;
    context.kind = m_controller->kind();
    context.adjust = m_controller->inPreview();
    context.composite = m_controller->showAllLayers();
    context.addHueToGray = m_controller->applyHueToGray();
    // Rows are indexed by the kind's code, so their order must follow eColorAdjustType. kItemCount
    // marks a place without an item, which gets 0: brightness 75 and contrast 50 give 0.5, 0.5 and
    // 0.
    static const Item kItems[3][3] = {{TpImageColorController::kBrightness, TpImageColorController::kContrast,
                                       TpImageColorController::kItemCount},
                                      {TpImageColorController::kHue, TpImageColorController::kSaturation,
                                       TpImageColorController::kLightness},
                                      {TpImageColorController::kCyanRed, TpImageColorController::kMagentaGreen,
                                       TpImageColorController::kYellowBlue}};
    // Filled in the order of the table's columns, already scaled by getValue, so a hue of 30
    // arrives as -30.
    float* values[3] = {&context.value1, &context.value2, &context.value3};
    for (int i = 0; i < 3; ++i) {
        const Item item = kItems[context.kind][i];
        *values[i] = item == TpImageColorController::kItemCount ? 0.0f : m_controller->getValue(item);
    }
    // The viewer stack's layer is replaced: no undo record of it.
    TpEngineUndoSuspension suspension;
    m_generator->generatePreview(context);
}

void TpImageColorPreviewGenerator::onResize(int width, int height)
{
    if (m_generator)
        m_generator->onResize(width, height);
}

void TpImageColorPreviewGenerator::updateCurrentLayer()
{
    if (m_generator)
        m_generator->updateCurrentLayer();
}

void TpImageColorPreviewGenerator::setCanvasImage(ViewerParms* parms, qo::Reference<ilVQMemoryImg> image)
{
    parms->m_canvasImage = image;
}

qo::Reference<ilVQMemoryImg> TpImageColorPreviewGenerator::getCanvasImage(ViewerParms* parms)
{
    qo::Reference<ilVQMemoryImg> canvas = parms->m_canvasImage;
    // m_generator is still null while the engine's generator is being constructed; a call made
    // then gets the canvas as it is.
    LayerStack* copy = m_generator ? PaintCore.GetLayerStack(m_generator->copyStackIndex()) : nullptr;
    if (!canvas || !copy)
        return canvas;
    // The canvas need not start at the origin, so its corner is the offset into the composite:
    // with bounds at (-20, 10), canvas pixel (0, 0) takes composite pixel (-20, 10).
    const ilTile bounds = *copy->GetCanvasBounds();
    qo::Reference<ilSmartImage> flat = copy->CompositeAll(kOverBackground);
    // Without a composite the canvas keeps its earlier pixels. Otherwise they are overwritten in
    // place, so holders of the same image see the new picture.
    if (flat)
        canvas->copyTile3D(0, 0, 0, canvas->getWidth(), canvas->getHeight(), 1, flat.get(), bounds.x, bounds.y, 0,
                           nullptr, 1);
    return canvas;
}
