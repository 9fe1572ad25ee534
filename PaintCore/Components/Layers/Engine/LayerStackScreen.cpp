/*
 * Brings the layer stack to the display: damage is collected as tiles and boxes, composited into
 * the image plane, then scaled into a frame buffer. The frame buffer is either memory the caller
 * supplied or the shared screen buffer, and ensureFrameBuffer checks which one applies before
 * drawing. The Damage methods feed the records that GetUpdateImage reads, and EndUpdate empties
 * them, so it belongs after the update has been shown. The timer of the marching ants is kept here
 * as well.
 */
#include "LayerStack.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "ImageBlender.h"
#include "LayerGroup.h"
#include "LayerScreenBuffer.h"
#include "PaintOps.h"
#include "PntHost.h"
#include "ilVQMemoryImg.h"

namespace {

constexpr int kMarchingAntsInterval = 100;

// A display filter of the paint manager as the scaled read takes it: bicubic
// is shown bilinear.
int screenFilter(int filter)
{
    return filter == ilVQMemoryImg::kBicubic ? ilVQMemoryImg::kBilinear : filter;
}

} // namespace

// ---- frame buffer -------------------------------------------------------------

void LayerStack::copyScreenFrom(const LayerStack& source)
{
    // The change flag is raised rather than copied, because the transform is new to this stack
    // even if the source has already shown it.
    m_transform = source.m_transform;
    m_transformChanged = true;
    m_displayUpdateDeferred = source.m_displayUpdateDeferred;
    m_resetDamageAfterUpdate = source.m_resetDamageAfterUpdate;
    m_frameBufferSize = source.m_frameBufferSize;
    m_frameBufferOrigin = source.m_frameBufferOrigin;
    m_frameBufferExtent = source.m_frameBufferExtent;
}

// Both stacks refer to the same image, painter and blender afterwards, so drawing through one
// shows in the other. Size, origin and extent are not taken along here; copyScreenFrom carries
// those.
void LayerStack::shareScreenWith(LayerStack& source)
{
    m_frameBufferImage = source.m_frameBufferImage;
    m_frameBufferPainter = source.m_frameBufferPainter;
    m_frameBufferBlender = source.m_frameBufferBlender;
    m_frameBufferScreen = source.m_frameBufferScreen;
    m_frameBufferSupplied = source.m_frameBufferSupplied;
    m_frameBufferPixels = source.m_frameBufferPixels;
    // The source gives up its timer but does not pass it on: this stack needs a startMarchingAnts
    // of its own.
    source.stopMarchingAnts();
}

void LayerStack::wrapFrameBuffer(unsigned int* pixels, int width, int height)
{
    // One unsigned int is one pixel, four interleaved 8-bit channels. Painter and blender are
    // built on this very image, so they have to be made anew whenever it is.
    m_frameBufferImage = new ilVQMemoryImg(pixels, ilSize(width, height, 1, 4), ilUChar, ilInterleaved);
    m_frameBufferPainter = new PaintOps(m_frameBufferImage.get(), 1);
    m_frameBufferBlender = new ImageBlender(m_frameBufferImage.get());
}

void LayerStack::SetVirtualFrameBuffer(unsigned int* pixels, int width, int height)
{
    const IntPair size(width, height);
    // Supplying the same memory and size again changes nothing. Null pixels never take this exit
    // and go on to bring back the shared screen buffer.
    if (pixels && m_frameBufferSupplied && pixels == m_frameBufferPixels && size == m_frameBufferSize)
        return;
    replaceFrameBuffer(pixels, size, IntPair(0, 0), size, true);
}

void LayerStack::SetVirtualFrameBuffer(unsigned int* pixels, const IntPair& size, const IntPair& origin,
                                       const IntPair& extent)
{
    // Origin and extent count here too, so a moved origin over the same memory still reaches
    // replaceFrameBuffer and marks the transform as changed.
    if (pixels && m_frameBufferSupplied && pixels == m_frameBufferPixels && size == m_frameBufferSize &&
        extent == m_frameBufferExtent && origin == m_frameBufferOrigin)
        return;
    replaceFrameBuffer(pixels, size, origin, extent, false);
}

void LayerStack::replaceFrameBuffer(unsigned int* pixels, const IntPair& size, const IntPair& origin,
                                    const IntPair& extent, bool clearGeometry)
{
    // Released in the reverse order of their making: the users of the image first, then the image,
    // and last the screen buffer whose pixels it may lie over.
    m_frameBufferBlender.reset();
    m_frameBufferPainter.reset();
    m_frameBufferImage.reset();
    m_frameBufferScreen.reset();
    if (pixels) {
        m_frameBufferPixels = pixels;
        m_frameBufferSupplied = true;
        m_frameBufferSize = size;
        m_frameBufferOrigin = origin;
        m_frameBufferExtent = extent;
        // An empty size is still recorded as supplied, only without an image. ensureFrameBuffer
        // then answers false instead of falling back to the shared buffer.
        if (size.x > 0 && size.y > 0)
            wrapFrameBuffer(pixels, size.x, size.y);
    } else {
        m_frameBufferPixels = nullptr;
        m_frameBufferSupplied = false;
        m_frameBufferSize = IntPair();
        // Only the overload without origin and extent clears them. The other one, given null,
        // leaves the previous origin and extent in force, and GetUpdateImage goes on adding that
        // origin.
        if (clearGeometry) {
            m_frameBufferOrigin = IntPair();
            m_frameBufferExtent = IntPair();
        }
        // Without a screen buffer the image stays null, and ensureFrameBuffer tries again at the
        // next update.
        if (LayerScreenBuffer* screen = LayerScreenBuffer::Renew()) {
            m_frameBufferScreen = screen;
            wrapFrameBuffer(screen->pixels(), screen->width(), screen->height());
        }
    }
    // The new buffer holds nothing of the earlier display. During a transform proxy the images
    // above and below are also generated again for it.
    m_transformChanged = true;
    if (m_inProxy && m_proxyScope == ProxyParameters::kScopeTransform)
        GenerateScreenAboveAndBelowImages();
}

// Describes supplied memory only: while the shared screen buffer is in use the pixels come back
// null, although a frame buffer image may well exist.
void LayerStack::GetVirtualFrameBuffer(unsigned int*& pixels, IntPair& size, IntPair& origin, IntPair& extent) const
{
    pixels = m_frameBufferPixels;
    size = m_frameBufferSize;
    origin = m_frameBufferOrigin;
    extent = m_frameBufferExtent;
}

// An image over the shared screen buffer is made again over the buffer that
// replaced it; the reference it held kept the old memory alive until now.
// The image takes the buffer's own size, never more than it holds.
bool LayerStack::ensureFrameBuffer()
{
    if (m_frameBufferImage && (m_frameBufferSupplied || m_frameBufferScreen == LayerScreenBuffer::Shared()))
        return true;
    if (m_frameBufferSupplied)
        return false;
    LayerScreenBuffer* screen = LayerScreenBuffer::Ensure();
    // The image over the old pixels goes before m_frameBufferScreen is assigned, since that
    // assignment gives up the reference that kept those pixels alive.
    m_frameBufferBlender.reset();
    m_frameBufferPainter.reset();
    m_frameBufferImage.reset();
    m_frameBufferScreen = screen;
    if (!screen)
        return false;
    wrapFrameBuffer(screen->pixels(), screen->width(), screen->height());
    m_transformChanged = true;
    return true;
}

LayerStack::IntPair LayerStack::frameBufferImageSize() const
{
    // For supplied memory this is the recorded size; otherwise the host is asked for the display
    // size on each call, which need not equal the size of the image now wrapped.
    if (m_frameBufferSupplied)
        return m_frameBufferSize;
    IntPair size;
    PntHost::GetDisplaySize(size.x, size.y);
    return size;
}

// ---- image plane ---------------------------------------------------------------

void LayerStack::NotifyImagePlaneResize(bool redraw)
{
    makeImagePlane();
    int width = 0, height = 0;
    if (m_imagePlane) {
        width = m_imagePlane->getWidth();
        height = m_imagePlane->getHeight();
    }
    std::printf("imagePlane created (%d, %d).\n", width, height);
    std::fflush(stdout);
    UpdateBrushClippingRect();
    if (redraw) {
        GetCurrentLayerPainter();
        UpdateBrushClippingRect();
        // The whole canvas is marked first, then the images below and above are rebuilt, and
        // ForceUpdate comes last so that it draws from the new ones.
        appendCanvasToUpdate();
        MakeBelow();
        MakeAbove();
        ForceUpdate();
    }
    Notify(true);
}

void LayerStack::RenewImagePlane()
{
    makeImagePlane();
    UpdateBrushClippingRect();
}

// ---- damage --------------------------------------------------------------------

void LayerStack::DamageRegion(const ilTile& tile)
{
    m_updateRegions.appendTile(tile);
    m_updateRegions.forceSyncPagsAndTiles();
}

// Returns the address of the member itself, cut to the canvas if there is an image plane. A caller
// that needs the box beyond EndUpdate has to copy it.
ilTile* LayerStack::GetUpdateRegion()
{
    m_updateRegion.z = 0;
    m_updateRegion.nz = 1;
    if (m_imagePlane) {
        UpdateBrushClippingRect();
        m_updateRegion = ilTileIntersection(m_updateRegion, m_canvasTile);
    }
    return &m_updateRegion;
}

void LayerStack::DamageVFBRegion(const ilTile& tile)
{
    // Kept as one growing box apart from the update tiles, but in the same coordinates, because
    // GetUpdateImage appends it to them before scaling.
    m_updateFrameBufferRegion = ilTileUnion(m_updateFrameBufferRegion, tile);
}

void LayerStack::DamageUnClippedRegionOfLayer(const ilTile& tile, Layer* layer)
{
    ilTile box = tile;
    if (layer) {
        // The tile arrives in the layer's coordinates: with a layer offset of (10, 5), a tile at
        // (0, 0) becomes canvas damage at (10, 5).
        int x = 0, y = 0;
        layer->GetOffset(x, y);
        box.x += x;
        box.y += y;
    }
    // The unclipped box grows until EndUpdate, and the whole of it is appended on each call, not
    // just the new tile. Clipping is applied to a copy, so the record keeps what lies off the
    // canvas.
    m_unclippedDamageRegion = ilTileUnion(m_unclippedDamageRegion, box);
    ilTile damage = m_unclippedDamageRegion;
    if (m_imagePlane) {
        UpdateBrushClippingRect();
        damage = ilTileIntersection(damage, m_canvasTile);
    }
    m_updateRegions.appendTile(damage);
}

void LayerStack::DamageBrushPreviewRegion()
{
    // Appended without a sync, unlike DamageRegion; GetUpdateImage syncs the record before it
    // reads it.
    m_updateRegions.appendTile(m_brushPreviewRegion);
}

void LayerStack::EndUpdate()
{
    // A null painter only skips its own two resets; the stack's damage records are emptied in
    // either case.
    PaintOps* painter = GetCurrentLayerPainter();
    if (painter)
        painter->reset_tile_modified();
    m_updateRegion = ilTile(0, 0, 0, 0, 0, 1);
    m_updateFrameBufferRegion = ilTile(0, 0, 0, 0, 0, 1);
    m_unclippedDamageRegion = ilTile(0, 0, 0, 0, 0, 1);
    m_inUpdate = false;
    if (painter)
        painter->reset_tiles_modified();
    m_updateRegions.reset();
}

// resetDamage has an effect in ForceUpdate only while deferred is false, since the deferred branch
// returns before looking at it.
void LayerStack::SetDisplayUpdate(bool deferred, bool resetDamage)
{
    m_displayUpdateDeferred = deferred;
    m_resetDamageAfterUpdate = resetDamage;
}

// ---- updates -------------------------------------------------------------------

void LayerStack::ForceUpdate()
{
    // In deferred mode nothing is composited here and the damage stays recorded. The host is asked
    // to update the viewer, and a busy host or a missing viewer means that no request is made.
    if (m_displayUpdateDeferred) {
        if (m_viewer && !PntHost::IsBusy())
            PntHost::ForceUpdate(m_viewer);
        return;
    }
    UpdateImagePlaneBits();
    if (m_resetDamageAfterUpdate) {
        if (PaintOps* painter = GetCurrentLayerPainter())
            painter->reset_tile_modified();
        // Only the two boxes are dropped here. The tile record m_updateRegions is not reset in
        // this method; EndUpdate does that.
        m_updateRegion = ilTile();
        m_updateFrameBufferRegion = ilTile();
    }
}

// The plain display: the damaged page tiles are composited into the image
// plane and only they, with the frame-buffer damage, are scaled into the
// frame buffer.  The rotation is the canvas view's to apply.
ilVQMemoryImg* LayerStack::GetUpdateImage(bool screen)
{
    const bool haveFrameBuffer = ensureFrameBuffer();
    Layer* current = m_currentLayer.get();
    if (current) {
        UpdateBrushClippingRect();
        m_updateRegions.forceSyncPagsAndTiles();
        if (!m_updateRegions.isEmpty())
            current->OnChanged(m_updateRegions, false);
        // The current item's group composite is brought up to date ahead, so
        // that the composite and the display sources made from it agree
        // with the damage.
        Layer* item = currentItem();
        LayerGroup* group = LayerGroup::As_LayerGroup(item);
        if (group && !group->IsPassThrough()) {
            LayerGroupCompositeContext context = itemGroupContext(maskedStrokeInProgress(true));
            context.updateTiles = &m_updateRegions;
            group->CompositeAll(context);
        }
    }
    ilVQMemoryImg* frameBuffer = haveFrameBuffer ? m_frameBufferImage.get() : nullptr;
    // With no damage, or no current layer, the images are handed back as they stand; either may be
    // null.
    if ((m_updateRegions.isEmpty() && m_updateFrameBufferRegion.isEmpty()) || !current)
        return screen ? frameBuffer : m_imagePlane.get();

    // During a transform proxy drawProxyScreen fills the frame buffer by itself. The image plane
    // is not recomposited and is returned unchanged if asked for.
    if (!m_proxiedIndices.empty() && m_inProxy && m_proxyScope == ProxyParameters::kScopeTransform) {
        if (frameBuffer)
            drawProxyScreen(frameBuffer);
        return screen ? frameBuffer : m_imagePlane.get();
    }
    // While the view is being manipulated the plane keeps its last composite, and the tiles are
    // merely scaled again from it.
    if (!PaintCore.IsViewInteraction())
        UpdateImagePlaneBits();
    if (!screen)
        return m_imagePlane.get();
    // The recomposite may have made the shared screen buffer anew.
    frameBuffer = ensureFrameBuffer() ? m_frameBufferImage.get() : nullptr;
    if (!frameBuffer || !m_imagePlane)
        return frameBuffer;

    const float scaleX = m_transform.m_scaleX, scaleY = m_transform.m_scaleY;
    int magnify = screenFilter(PaintCore.GetDisplayMagnifyFilter());
    int minify = screenFilter(PaintCore.GetDisplayMinifyFilter());
    // A zero scale or an overridden filter puts both directions on nearest, whatever the paint
    // manager has chosen.
    if (scaleX == 0 || scaleY == 0 || PaintCore.IsDisplayFilterOverridden())
        magnify = minify = ilVQMemoryImg::kNearest;
    m_imagePlane->SetFilterModes(minify, magnify);
    float colourScale[4], colourOffset[4];
    PntHost::GetImageRGBScaleAndOffset(PntHost::GetViewerImage(m_viewer), colourScale, colourOffset);
    m_imagePlane->SetRGBAScaleAndOffset(colourScale[0], colourScale[1], colourScale[2], colourScale[3],
                                        colourOffset[0], colourOffset[1], colourOffset[2], colourOffset[3]);
    m_imagePlane->SetScaleAndRotation(scaleX, scaleY, 0, m_transform.m_centreX, m_transform.m_centreY);

    // Without frame-buffer damage of its own the update's tiles serve as they
    // are: a copy of their record costs a small update more than its scaling.
    m_updateRegions.forceSyncPagsAndTiles();
    ilPageTileManager withFrameBuffer;
    const ilPageTileManager* damage = &m_updateRegions;
    if (!m_updateFrameBufferRegion.isEmpty()) {
        withFrameBuffer = m_updateRegions;
        withFrameBuffer.appendTile(m_updateFrameBufferRegion);
        withFrameBuffer.forceSyncPagsAndTiles();
        damage = &withFrameBuffer;
    }
    void* pixels = frameBuffer->getData();
    const int width = frameBuffer->getWidth(), height = frameBuffer->getHeight();
    // The transform's offset may be fractional; if it is, the single copy of the covering box
    // further down is ruled out.
    const float originX = float(m_frameBufferOrigin.x) + m_transform.m_offsetX;
    const float originY = float(m_frameBufferOrigin.y) + m_transform.m_offsetY;
    // The stack offset turns a tile's canvas position into one in the plane. The destination
    // origin is set for this read alone and put back to zero, so that later reads of the plane are
    // not shifted.
    const auto show = [&](const ilTile& tile) {
        m_imagePlane->SetDestOrigin(originX, originY);
        m_imagePlane->getScaleTile(float(tile.x + m_stackOffsetX), float(tile.y + m_stackOffsetY), float(tile.nx),
                                   float(tile.ny), pixels, width, height);
        m_imagePlane->SetDestOrigin(0, 0);
    };
    // At full size, in the plane's own colours and from a whole pixel, the
    // read is a copy: tiles that fill their covering box (a dab across page
    // edges is four) are copied as that box, in rows as long as the dab's.
    const std::vector<ilTile>& tiles = damage->getTiles();
    const ilTile cover = coveringBox(tiles);
    std::int64_t area = 0;
    // Summed in 64 bits, as a product of two ints may overflow. A 40 by 40 dab cut into four tiles
    // of 20 by 20 gives 1600, equal to its box, and is copied at once; with one tile missing 1200
    // differs from 1600 and the tiles are shown singly.
    for (const ilTile& tile : tiles)
        area += std::int64_t(tile.nx) * tile.ny;
    const bool plainColours = std::all_of(colourScale, colourScale + 4, [](float c) { return c == 1.0f; }) &&
                              std::all_of(colourOffset, colourOffset + 4, [](float c) { return c == 0.0f; });
    // A lone tile is its own covering box, so the loop below does the same work for it.
    if (tiles.size() > 1 && area == std::int64_t(cover.nx) * cover.ny && scaleX == 1.0f && scaleY == 1.0f &&
        plainColours && std::floor(originX) == originX && std::floor(originY) == originY) {
        show(cover);
        return frameBuffer;
    }
    for (const ilTile& tile : tiles)
        show(tile);
    return frameBuffer;
}

void LayerStack::BeginTimerBasedUpdate(int milliseconds)
{
    PntHost::BeginTimerBasedUpdate(m_viewer, milliseconds);
}

void LayerStack::EndTimerBasedUpdate()
{
    PntHost::EndTimerBasedUpdate(m_viewer);
}

bool LayerStack::CheckTimerBasedUpdate()
{
    return PntHost::TimeToUpdate(m_viewer);
}

// ---- marching ants -------------------------------------------------------------

void LayerStack::startMarchingAnts()
{
    // A running timer makes a second start do nothing, which keeps it to one timer per stack. The
    // host holds a bare pointer to this stack until that timer is stopped.
    if (m_selectionMaskDrawStyle != 1 || m_marchingAntsTimer != 0 || !m_selectionMaskLayer)
        return;
    // A host whose timers are all taken answers -1: no timer runs then.
    const int id = PntHost::StartTimer(kMarchingAntsInterval, &MarchingAntsTimerFunc, this);
    m_marchingAntsTimer = id > 0 ? id : 0;
}

void LayerStack::stopMarchingAnts()
{
    if (m_marchingAntsTimer == 0)
        return;
    PntHost::StopTimer(m_marchingAntsTimer);
    m_marchingAntsTimer = 0;
}

// Each tick stops the timer and starts a new one, so the conditions in startMarchingAnts are
// tested again every time: once the draw style is no longer 1 or the mask layer has gone, the
// ticking ends.
void MarchingAntsTimerFunc(void* data)
{
    LayerStack* stack = static_cast<LayerStack*>(data);
    if (!stack)
        return;
    stack->stopMarchingAnts();
    stack->startMarchingAnts();
}
