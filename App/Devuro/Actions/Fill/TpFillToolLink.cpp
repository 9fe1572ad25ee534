/*
 * Directs calls meant for the fill tool to the tool last given to install, or to a plain base
 * object whose answers stand for no tool. In that base object the solid fill alone does work: it
 * has the engine build a mask into a FillContext, then cancels or commits it. The context carries
 * the fill colour and the filled bounds between those engine calls, so one fill must use the same
 * context throughout.
 */
#include "TpFillToolLink.h"

#include <cstdint>

#include "FillContext.h"
#include "LayerTypes.h"
#include "PaintColor.h"
#include "PaintManager.h"
#include "TpDevuroDocument.h"
#include "TpLayerCommandSupport.h"

namespace {

TpFillToolLink* sm_installed = nullptr;

// Red in the lowest byte, then green, blue and alpha, each rounded.
uint32_t packed(const PaintColor& colour)
{
    uint32_t out = 0;
    int shift = 0;
    for (float c : {colour.r, colour.g, colour.b, colour.a}) {
        // Clamped before the cast, because converting a float outside the range of uint32_t is
        // undefined.
        const float clamped = c > 0 ? (c < 1 ? c : 1) : 0; // NaN too is 0
        // Adding 0.5 makes the truncating cast round: 0.5 gives 128, so the colour (1, 0.5, 0, 1)
        // packs to 0xFF0080FF.
        out |= uint32_t(clamped * 255 + 0.5f) << shift;
        shift += 8;
    }
    return out;
}

} // namespace

TpFillToolLink::~TpFillToolLink() = default;

bool TpFillToolLink::hasFillTool() { return false; }
void TpFillToolLink::setCurrentFillToolType(int) {}
int TpFillToolLink::currentFillToolType() { return -1; }

bool TpFillToolLink::doFloodFill(int seedX, int seedY, int tolerance, const PaintColor& colour, bool useAllLayers)
{
    FillContext context;
    return solidFill(context, seedX, seedY, tolerance, colour, useAllLayers);
}

bool TpFillToolLink::solidFill(FillContext& context, int seedX, int seedY, int tolerance, const PaintColor& colour,
                               bool useAllLayers)
{
    TpDevuroDocument* document = TpLayerCommandSupport::document();
    if (!document)
        return false;
    // Type and colour go into the context before the mask call, which is handed the same context.
    context.m_fillType = FillContext::kSolid;
    context.m_solidColor = packed(colour);
    // Without a composite the engine samples the stack's own.
    PaintCore.GenerateSmoothFloodFillMask(seedX, seedY, tolerance, &context, useAllLayers, nullptr,
                                          document->GetSiblingLayerStackHandle(), kCurrentLayerHandle, -2);
    // A region of no pixel (a seed on the canvas's far edge, a layer without
    // pixels of its own) would still leave an undo step that changes nothing.
    if (context.m_fillBounds.isEmpty()) {
        PaintCore.SmoothFloodFillCancel(&context, kCurrentLayerHandle, -2);
        return false;
    }
    // The cancelled fill has returned by now, so a fill of nothing ends no proxy here.
    if (PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
    return PaintCore.SmoothFloodFillDone(&context, kCurrentLayerHandle, -2);
}

void TpFillToolLink::onStartAction(TpGradientFillAction&) {}
void TpFillToolLink::onFinishAction() {}
void TpFillToolLink::onDownAction(float, float) {}
void TpFillToolLink::onDragAction(float, float) {}
void TpFillToolLink::onUpAction(float, float) {}
void TpFillToolLink::updateUseAllLayers() {}
bool TpFillToolLink::isUseAllLayers() { return false; }
int TpFillToolLink::getTolerance() { return 1; }
void TpFillToolLink::setSubToolUseAllLayers(bool) {}
void TpFillToolLink::setSubToolTolerance(int) {}
void TpFillToolLink::onReverseColorSequence() {}
IGradientFillCommandHandler* TpFillToolLink::gradientCommandHandler(int) { return nullptr; }

TpFillToolLink& TpFillToolLink::theOne()
{
    // Built on the first call and kept, so callers get a valid object even before a tool is
    // installed.
    static TpFillToolLink sNone;
    return sm_installed ? *sm_installed : sNone;
}

void TpFillToolLink::install(TpFillToolLink* tool)
{
    // The last call wins and no earlier tool is remembered, so a tool must be removed here before
    // it is destroyed.
    sm_installed = tool;
}
