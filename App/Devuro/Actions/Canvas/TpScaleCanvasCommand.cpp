/*
 * Scales the canvas together with its layers, changes the document's resolution, or does both in
 * one undo step. For a new size, performCommand() blocks redrawing, starts the task that runs
 * scaleLayers(), has commandDoIt() change resolution, canvas and view, and then cuts the layers to
 * the new canvas. The undo group stays set from before the selection mask is cleared until after
 * that cut. Undo and redo go through change() and the inherited crop command, without calling
 * scaleLayers() again.
 */
#include "TpScaleCanvasCommand.h"

#include <cstdint>
#include <vector>

#include "LayerStackTransform.h"
#include "PCoreMemMgr.h"
#include "PaintManager.h"
#include "ProxyParameters.h"
#include "TpBlockRedrawCommand.h"
#include "TpCanvasViewLink.h"
#include "TpDevuroDocument.h"
#include "TpLayerCommandSupport.h"
#include "TpPaintCoreCommand.h"
#include "TpThreadedTaskScaleCanvas.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

const bool sWorkInstalled = (TpThreadedTaskScaleCanvas::setWork(&TpScaleCanvasCommand::scaleLayers), true);

bool sameTile(const ilTile& a, const ilTile& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.nx == b.nx && a.ny == b.ny && a.nz == b.nz;
}

} // namespace

TpScaleCanvasCommand::TpScaleCanvasCommand(qoUndo::Group* group, const ilTile& oldTile, float oldResolution,
                                           TpUnits::ResolutionUnit oldUnit, const ilTile& newTile,
                                           float newResolution, TpUnits::ResolutionUnit newUnit)
    : TpCropCommand(group, nullptr, oldTile, newTile, true), m_oldResolution(oldResolution), m_oldUnit(oldUnit),
      m_newResolution(newResolution), m_newUnit(newUnit)
{
}

bool TpScaleCanvasCommand::performCommand(const ilTile& oldTile, float oldResolution,
                                          TpUnits::ResolutionUnit oldUnit, const ilTile& newTile,
                                          float newResolution, TpUnits::ResolutionUnit newUnit,
                                          qoUndo::Group* group)
{
    TpCanvasViewLink& view = TpCanvasViewLink::theOne();
    if (!view.hasController())
        return false;
    if (!group)
        group = TpLayerCommandSupport::newGroup("ScaleCanvasCommand");
    if (!group)
        return false;
    const bool resized = !sameTile(oldTile, newTile);
    if (resized)
        new TpBlockRedrawCommand(group, nullptr, true, true);
    TpScaleCanvasCommand* command =
        new TpScaleCanvasCommand(group, oldTile, oldResolution, oldUnit, newTile, newResolution, newUnit);
    bool wasBlocked = false;
    if (resized) {
        // The caller may already have blocked redrawing; the block is then left in place at the
        // end, and the final image update is skipped too.
        wasBlocked = view.isRedrawBlocked();
        view.blockRedraw(true);
        TpPaintCoreCommand::setUndoGroup(group);
        PaintCore.ClearSelectionMask(-2);
        // The old tile's sides are divisors and must not be zero. Going from 1600 by 2000 to 1200
        // by 1500 gives 0.75 for both.
        TpThreadedTaskScaleCanvas task(float(newTile.nx) / float(oldTile.nx), float(newTile.ny) / float(oldTile.ny),
                                       -2);
        task.start();
        TpLayerCommandSupport::markDocumentDirty();
    }
    const bool done = command->commandDoIt();
    if (!resized)
        return done;
    // Comes after commandDoIt(), so that the canvas already has its new size, and before the group
    // is unset, so that the cuts join this step.
    cropLayersToCanvas(-2);
    TpPaintCoreCommand::setUndoGroup(nullptr);
    new TpBlockRedrawCommand(group, nullptr, false, true);
    if (!wasBlocked) {
        view.blockRedraw(false);
        PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    }
    return done;
}

bool TpScaleCanvasCommand::change(float resolution, TpUnits::ResolutionUnit unit) const
{
    // The test uses the stored pairs, not the arguments, so undo and redo agree on whether the
    // document is touched.
    if (m_oldResolution != m_newResolution || m_oldUnit != m_newUnit) {
        TpDevuroDocument* document = TpLayerCommandSupport::document();
        if (!document)
            return false;
        document->setResolution(resolution, unit);
        document->setDirty(true);
    }
    return true;
}

bool TpScaleCanvasCommand::commandDoIt()
{
    if (!change(m_newResolution, m_newUnit))
        return false;
    // Equal tiles end here, so a pure resolution change leaves the canvas and the view alone.
    return sameTile(m_oldTile, m_newTile) || (TpCropCommand::commandDoIt() && fitView());
}

bool TpScaleCanvasCommand::commandUndoIt()
{
    if (!change(m_oldResolution, m_oldUnit))
        return false;
    return sameTile(m_oldTile, m_newTile) || (TpCropCommand::commandUndoIt() && fitView());
}

bool TpScaleCanvasCommand::fitView()
{
    TpCanvasViewLink::theOne().onFitToView();
    return true;
}

void TpScaleCanvasCommand::filtersFor(float scale, int& minify, int& magnify)
{
    // The bounds differ: 0.5 itself still gives minify 1, while 2.0 already gives magnify 2. A
    // scale of 0.4 yields 3 and 1, and 0.75 yields 1 and 1.
    minify = scale < 0.5f ? 3 : 1;
    magnify = scale >= 2.0f ? 2 : 1;
}

void TpScaleCanvasCommand::scaleLayers(float xScale, float yScale, int stack, qoUtil::AsyncTaskProgress* progress)
{
    // The lookup gets a copy, so that stack keeps the caller's value for the calls below.
    int slot = stack;
    if (!PaintCore.LayerStackFromHandle(slot))
        return;
    if (PaintCore.InProxy(stack))
        PaintCore.EndProxy(stack);
    int ox = 0, oy = 0, x = 0, y = 0, w = 0, h = 0;
    PaintCore.GetLayerStackOffset(ox, oy, stack);
    PaintCore.GetCanvasBounds(x, y, w, h, stack);
    // The engine scales a layer about its pivot: every layer's is the
    // canvas centre (in the image plane's coordinates), so that the layers
    // keep their places on the canvas.
    LayerPivot centre;
    // With an offset of 0 and bounds from 0 to 1600, x is 800.
    centre.x = float(ox + x) + float(w) * 0.5f;
    centre.y = float(oy + y) + float(h) * 0.5f;
    centre.set = true;
    LayerStackTransform transform;
    transform.m_scaleX = xScale;
    transform.m_scaleY = yScale;
    transform.RegenMatrix();
    int minify = 1, magnify = 1;
    filtersFor(transform.m_scaleX, minify, magnify);

    const int current = PaintCore.GetCurrentLayer(stack);
    std::vector<int> layers;
    const int count = PaintCore.GetLayerCount(stack, true);
    // Layer indices start at 1. Groups are left out, so only the layers inside them are
    // transformed.
    for (int index = 1; index <= count; ++index) {
        void* handle = PaintCore.GetLayerHandle(index, stack, true);
        if (handle && !PaintCore.IsLayerGroup(handle, stack))
            layers.push_back(index);
    }
    // Each side is the larger of old and new: a width of 1600 stays 1600 at 0.75 and becomes 2400
    // at 1.5.
    if (progress)
        progress->start({xScale > 1 ? int(float(w) * xScale) : w, yScale > 1 ? int(float(h) * yScale) : h,
                         int(layers.size())});
    // Casting w first makes the product 64-bit, so that a large canvas does not overflow int. For
    // 1600 by 2000 it is 12,800,000, and 2.5 times that is 32,000,000.
    PCoreMemMgr::lockFixedAllocators(std::uint64_t(double(std::int64_t(w) * h * 4) * 2.5));
    for (size_t i = 0; i < layers.size(); ++i) {
        int index = layers[i];
        PaintCore.SetCurrentLayer(index, stack, false, false, true);
        ProxyParameters settle;
        PaintCore.BeginProxy(settle, 1, &index, stack);
        PaintCore.EndProxy(stack);
        int lx = 0, ly = 0, lw = 0, lh = 0;
        PaintCore.GetLayerBounds(lx, ly, lw, lh, false, index, stack, false);
        // A layer with neither width nor height is not transformed, but still counts towards the
        // progress.
        if (lw > 0 || lh > 0) {
            PaintCore.SetCurrentLayerPivot(centre, index, stack);
            PaintCore.XFormImageLayers(transform, 1, &index, minify, magnify, stack, false);
            // Computed from the content again, as the transform tool expects.
            PaintCore.SetCurrentLayerPivot(LayerPivot(), index, stack);
        }
        // The loop ends at 0.98, leaving 1 for when the allocators are unlocked and the current
        // layer is back. With four layers the first reports 0.245.
        if (progress)
            progress->set(float(i + 1) * 0.98f / float(layers.size()));
    }
    PCoreMemMgr::unlockFixedAllocators();
    // The loop made each layer current in turn, so the one that was current before is chosen
    // again.
    if (current > 0)
        PaintCore.SetCurrentLayer(current, stack, false, false, true);
    if (progress)
        progress->set(1);
}
