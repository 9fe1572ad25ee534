/*
 * Builds, copies and tears down a canvas, and handles its background, metadata and change notices.
 * Both constructors run Init first, and the destructor runs it last. The copying constructor and
 * Replicate end the source's proxy transform, then run copySettingsFrom before copyLayersFrom,
 * because the test of the blend cache there needs the background already in place. Changed layer
 * images pass through layerChanged, which tells the layer, raises the dirty count and informs the
 * blend cache.
 */
#include "LayerStack.h"

#include <cstring>
#include <utility>

#include "ImageBlender.h"
#include "LayerImages.h"
#include "LayerScreenBuffer.h"
#include "PaintManager.h"
#include "PaintOps.h"
#include "PntHost.h"
#include "MaskingPaintOps.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoRTBSignal.h"

namespace {

// Null stays null, so missing text remains distinct from empty text. The terminator is counted and
// copied too: "abc" takes 4 bytes.
std::unique_ptr<char[]> duplicate(const char* text)
{
    if (!text)
        return nullptr;
    const size_t bytes = std::strlen(text) + 1;
    std::unique_ptr<char[]> copy(new char[bytes]);
    std::memcpy(copy.get(), text, bytes);
    return copy;
}

} // namespace

LayerStack::LayerStack(const ViewerParms& parms, int slot)
{
    Init();
    m_selectionMaskDrawStyle = PaintCore.GetSelectionMaskDrawStyle();
    LayerScreenBuffer::Ensure();
    m_viewer = PntHost::AllocateViewer(slot, parms);
    PntHost::ReferenceViewer(m_viewer);
    m_backgroundColor.SetABGR(PntHost::GetBackgroundColor());
    // Needs m_viewer, and must come before UpdateBrushClippingRect, which works out the canvas
    // tile from this plane.
    makeImagePlane();
    m_scratchImage = new ilSmartImage(ilPixel(ilUChar, 4));
    m_scratchPainter = new PaintOps(m_scratchImage.get(), 1);
    UpdateBrushClippingRect();
    Notify(true);
    // Init left the selection-mask layer null, so this call is also what creates it.
    ClearSelectionMask();
    startMarchingAnts();
}

// The metadata is copied in the initialiser list and survives the body because Init does not touch
// m_metadata.
LayerStack::LayerStack(LayerStack* source) : m_metadata(duplicate(source->GetLayerStackMetadata()))
{
    Init();
    if (source->InProxy())
        source->EndProxy();
    m_viewer = source->m_viewer;
    PntHost::ReferenceViewer(m_viewer);
    m_selectionMaskDrawStyle = PaintCore.GetSelectionMaskDrawStyle();
    // A copy of a suspended stack starts suspended at the same depth: with a count of 2 it needs
    // two resumes of its own before it composites again.
    m_compositeSuspension = source->m_compositeSuspension;
    copySettingsFrom(*source);
    m_paintingMaskImage = source->m_paintingMaskImage;
    m_scratchImage = source->m_scratchImage;
    m_scratchPainter = source->m_scratchPainter;
    shareScreenWith(*source);
    makeImagePlane();
    copyLayersFrom(source, true);
    GetCurrentLayerPainter();
    UpdateBrushClippingRect();
    // The composites are shared with the source instead of being made again. The lists of what
    // they were made of name items by handle, and they fit this stack because copyLayersFrom was
    // told to keep the handles.
    m_aboveComposite = source->m_aboveComposite;
    m_belowComposite = source->m_belowComposite;
    m_aboveMadeOf = source->m_aboveMadeOf;
    m_belowMadeOf = source->m_belowMadeOf;
    m_aboveCompositeUsable = source->m_aboveCompositeUsable;
    updateLayerFlags();
}

// The order matters: the proxy ends while the layers still exist, the timer stops because its
// callback is given this stack, and the viewer reference is returned before Init sets m_viewer to
// null.
LayerStack::~LayerStack()
{
    if (InProxy())
        EndProxy();
    stopMarchingAnts();
    PntHost::UnReferenceViewer(m_viewer);
    Init();
}

void LayerStack::Init()
{
    m_selectionMaskDrawStyle = 0;
    m_selectionMaskLayer.reset();
    m_currentLayer.reset();
    m_firstLayer.reset();
    m_lastLayer.reset();
    // The painter is released before the image plane it was made on; makeImagePlane keeps the same
    // order.
    m_imagePlanePainter.reset();
    m_imagePlane.reset();
    m_compositeSuspension = 0;
    m_currentLayerPainter.reset();
    m_plainPainter.reset();
    m_maskingPainter.reset();
    m_belowComposite.reset();
    m_aboveComposite.reset();
    m_belowMadeOf.clear();
    m_aboveMadeOf.clear();
    m_paintingMaskImage.reset();
    m_scratchPainter.reset();
    m_scratchImage.reset();
    m_viewer = nullptr;
    m_topLevelCount = 0;
    m_selectionVisible = true;
    m_updateRegion = ilTile(0, 0, 0, 0, 0, 1);
    m_updateFrameBufferRegion = ilTile(0, 0, 0, 0, 0, 1);
    m_targetStencil = false;
    m_stackOffsetX = m_stackOffsetY = 0;
    m_selectionDisplayOpacity = 0.5f;
    m_defaultMaskDisplayOpacity = 0.5f;
    m_selectionDisplayColor = PaintColor(0.7245f, 0.4274f, 0.396f, 1.0f);
    m_defaultMaskDisplayColor = PaintColor(1, 0, 0, 1);
    m_backgroundOff = false;
    m_backgroundColor = PaintColor(1, 1, 1, 1);
    m_dirtyCount = 0;
}

void LayerStack::copySettingsFrom(const LayerStack& source)
{
    m_selectionDisplayOpacity = source.m_selectionDisplayOpacity;
    m_defaultMaskDisplayOpacity = source.m_defaultMaskDisplayOpacity;
    m_selectionDisplayColor = source.m_selectionDisplayColor;
    m_defaultMaskDisplayColor = source.m_defaultMaskDisplayColor;
    m_updateRegion = source.m_updateRegion;
    m_updateFrameBufferRegion = source.m_updateFrameBufferRegion;
    m_backgroundColor = source.m_backgroundColor;
    m_backgroundOff = source.m_backgroundOff;
    m_targetStencil = source.m_targetStencil;
    m_stackOffsetX = source.m_stackOffsetX;
    m_stackOffsetY = source.m_stackOffsetY;
    m_dirtyCount = source.m_dirtyCount;
    copyScreenFrom(source);
}

// Each copy goes directly above the one before, so the order is kept; then
// the copy's current layer takes the source's position.  A source without a
// current layer leaves the copy without one too.
void LayerStack::copyLayersFrom(LayerStack* source, bool keepHandles)
{
    // The copies are new resources: the cached composites follow them by id.
    qo::vector<unsigned int> oldIds, newIds;
    // Walks the top-level list only; Clone or Replicate answers for what a group holds. The two id
    // lists therefore pair up top-level layers, position by position.
    for (Layer* layer = source->m_firstLayer.get(); layer; layer = layer->GetNext()) {
        qo::Reference<Layer> copy = keepHandles ? layer->Clone() : layer->Replicate();
        AddLayerToStack(copy, false, -2, nullptr, true);
        // Index -2 in AddLayerToStack means the current layer, so each copy must become current
        // before the next is added. Sources A, B, C thus end up as A, B, C and not in reverse.
        m_currentLayer = copy;
        oldIds.append(static_cast<unsigned int>(layer->ResourceID()));
        newIds.append(static_cast<unsigned int>(copy->ResourceID()));
    }
    // Composites of another canvas (a file is read into a stack of one
    // pixel) would only be dropped at the copy's first composite, each having
    // held a copy of its pages until then.
    UpdateBrushClippingRect();
    if (source->m_blendCache.LiesOver(m_canvasTile, backgroundFill())) {
        m_blendCache = source->m_blendCache;
        m_blendCache.RemapLayerIds(oldIds, newIds);
    } else {
        m_blendCache.Clear();
    }
    Layer* mask = source->m_selectionMaskLayer.get();
    // Replicate passes keepHandles as false, so its stack gets a mask of its own even when the
    // source shares one.
    m_sharesSelectionMask = keepHandles && source->m_sharesSelectionMask;
    if (m_sharesSelectionMask)
        m_selectionMaskLayer = mask;
    else
        m_selectionMaskLayer = mask ? (keepHandles ? mask->Clone() : mask->Replicate()) : nullptr;
    m_selectionMaskDrawStyle = source->m_selectionMaskDrawStyle;
    m_selectionVisible = source->m_selectionVisible;
    // The position counted with children is the same in both trees, so the source's index also
    // finds the copy's layer. The mask is set before this because the index may be the one past
    // the last layer, which names it.
    const int current = source->GetIndexFromLayer(source->m_currentLayer.get(), true, nullptr);
    if (current == -1)
        m_currentLayer.reset();
    else
        SetCurrentLayer(current, false, false, true);
}

void LayerStack::Replicate(LayerStack* source)
{
    if (source->InProxy())
        source->EndProxy();
    // The old tree is emptied first, since copyLayersFrom adds to whatever is there. The selection
    // mask needs no reset here: copyLayersFrom replaces it, with null if the source has none.
    m_firstLayer.reset();
    m_lastLayer.reset();
    m_currentLayer.reset();
    m_topLevelCount = 0;
    copySettingsFrom(*source);
    copyLayersFrom(source, false);
    GetCurrentLayerPainter();
    UpdateBrushClippingRect();
    updateLayerFlags();
}

// Wraps the viewer's own pixels as four interleaved 8-bit channels. When the host gives no pixels
// or an empty size, plane and painter both stay null, so callers have to allow for a missing
// plane.
void LayerStack::makeImagePlane()
{
    m_imagePlanePainter.reset();
    m_imagePlane.reset();
    void* image = PntHost::GetViewerImage(m_viewer);
    int width = 0, height = 0;
    PntHost::GetImageSize(image, width, height);
    void* pixels = PntHost::GetImageData(image);
    if (!pixels || width <= 0 || height <= 0)
        return;
    m_imagePlane = new ilVQMemoryImg(pixels, ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
    m_imagePlanePainter = new PaintOps(m_imagePlane.get(), 1);
}

ViewerParms* LayerStack::GetViewerParms() const
{
    return PntHost::GetViewerParms(m_viewer);
}

void LayerStack::SetViewerParms(const ViewerParms& parms)
{
    // The plane wraps a raw pointer to the host's pixels, so it is made anew once the host has the
    // new parameters.
    PntHost::SetViewerParms(m_viewer, parms);
    makeImagePlane();
}

void LayerStack::SetSize(const ilTile&, bool)
{
    UpdateBrushClippingRect();
}

ilTile* LayerStack::GetCanvasBounds()
{
    UpdateBrushClippingRect();
    return &m_canvasTile;
}

void LayerStack::SetBackgroundColor(const PaintColor& colour, bool on, bool redraw)
{
    const bool wasOff = m_backgroundOff;
    // Here on == wasOff means the switch is flipping: on true with wasOff true turns the
    // background on, and both false turns it off. A new colour clears the cache even while the
    // background stays off.
    if (colour.GetABGR() != m_backgroundColor.GetABGR() || on == wasOff)
        m_blendCache.Clear();
    m_backgroundColor = colour;
    m_backgroundOff = !on;
    ++m_dirtyCount;
    // A background that was off and stays off does not show, so its new colour is stored without a
    // redraw.
    if (!redraw || (!on && wasOff))
        return;
    GetCurrentLayerPainter();
    UpdateBrushClippingRect();
    // The whole canvas is marked as damaged before MakeBelow lays the new background under the
    // lower layers, and ForceUpdate comes last to show the result.
    appendCanvasToUpdate();
    MakeBelow();
    ForceUpdate();
}

void LayerStack::SetBackgroundColorOn(bool on, bool redraw)
{
    // Unlike in SetBackgroundColor, an unchanged switch returns at once, leaving the cache and the
    // dirty count alone.
    if (on == !m_backgroundOff)
        return;
    m_blendCache.Clear();
    m_backgroundOff = !on;
    ++m_dirtyCount;
    if (!redraw)
        return;
    GetCurrentLayerPainter();
    UpdateBrushClippingRect();
    appendCanvasToUpdate();
    MakeBelow();
    ForceUpdate();
}

void LayerStack::SetLayerStackMetadata(const char* text)
{
    m_metadata = duplicate(text);
}

void LayerStack::SetProcessedLayerImage(qo::Reference<ilSmartImage> image)
{
    m_processedLayerImage = std::move(image);
}

void LayerStack::NotifyLayerImageChanged(qo::Reference<Layer> layer, bool flag)
{
    if (layer)
        layerChanged(layer.get(), flag);
}

// Before the change only the dirty count goes up; the layer and the blend cache are told
// afterwards, by NotifyLayerImageChanged.
void LayerStack::NotifyLayerImageChanging(qo::Reference<Layer>)
{
    ++m_dirtyCount;
}

void LayerStack::layerChanged(Layer* layer, bool flag)
{
    layer->OnChanged(flag);
    ++m_dirtyCount;
    // A layer inside a group is reported under its root's id, in keeping with copyLayersFrom,
    // which remaps the cache by the ids of top-level layers.
    Layer* item = layer->GetRoot() ? layer->GetRoot() : layer;
    m_blendCache.NotifyLayerChanged(static_cast<unsigned int>(item->ResourceID()));
    // A stencil layer shows through its owner: runs ending at the owner are
    // stale as well.
    if (item->IsStencilLayer()) {
        if (Layer* owner = item->GetOwnerLayer())
            m_blendCache.NotifyLayerChanged(static_cast<unsigned int>(owner->ResourceID()));
    }
}

void LayerStack::CollapseImages()
{
    for (Layer* layer = m_firstLayer.get(); layer; layer = layer->GetNext())
        layer->CollapseImages();
}

void LayerStack::Notify(bool flag)
{
    PntHost::NotifyLayerStackChanged(flag);
    PaintCore.LayerStackChangedSignal().send(flag);
}

// Tells the host only; the paint manager's signal is sent by Notify alone.
void LayerStack::notifyCurrentLayer()
{
    PntHost::NotifyLayerStackChanged(false);
    PntHost::NotifyCurrentLayerChanged();
}
