/*
 * Flattens the layer stack and draws it into the image plane. The stack is split at the current
 * top-level item: what lies under it is kept in one composite, and what lies over it in another
 * when every item there blends normally, so an update needs to blend only those two and the item
 * itself over the changed tiles. The painter for the current layer and the mask it paints through
 * are made here too, because they follow the same item. Canvas and plane coordinates differ by the
 * stack offset. While m_compositeSuspension is above zero the composites are not rebuilt, and
 * ResumeComposites makes them again.
 */
#include "LayerStack.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "BlenderFactory.h"
#include "GenericBlender.h"
#include "LayerBlenders.h"
#include "LayerGroup.h"
#include "LayerImages.h"
#include "LayerScreenBuffer.h"
#include "MaskMixNormalRows.h"
#include "MaskingPaintOps.h"
#include "PaintManager.h"
#include "PaintOps.h"
#include "PntHost.h"
#include "ShapeLayer.h"
#include "SmartImageLock.h"
#include "ThreadPool.h"
#include "ilConfig.h"
#include "ilPage.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

// Makes all four channels read channel 0, so a one-channel mask can be used as a four-channel
// source.
const int kChannel0List[4] = {0, 0, 0, 0};

// Rounds each component to a byte, red lowest: (1, 0.5, 0, 1) packs to 0xff0080ff, the half
// becoming 128. Components have to lie between 0 and 1, because larger ones wrap in the byte mask
// instead of being clamped.
std::uint32_t packedColour(const PaintColor& colour)
{
    const auto byte = [](float c) { return static_cast<std::uint32_t>(static_cast<int>(c * 255.0f + 0.5f)) & 0xffu; };
    return byte(colour.r) | byte(colour.g) << 8 | byte(colour.b) << 16 | byte(colour.a) << 24;
}

qo::Reference<ilSmartImage> newComposite()
{
    return qo::Reference<ilSmartImage>(new ilSmartImage(ilPixel(ilUChar, 4)));
}

void fillBox(ilImage* image, const ilTile& box, std::uint32_t value)
{
    if (!box.isEmpty())
        image->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, &value, nullptr, nullptr);
}

// Outside its content an image reads as its fill. A clear fill means that only the content's
// bounds need drawing; any other fill reaches over the whole canvas.
bool isFillClear(ilImage* image)
{
    const ilPixel& fill = image->getFill();
    for (int c = 0; c < fill.getNumChans(); ++c) {
        if (fill.getData()[c])
            return false;
    }
    return true;
}

// v rounded down to a multiple of size (size > 0); the pages' sizes are
// powers of two, which round without a division.
int pageOrigin(int v, int size)
{
    // In two's complement this rounds toward minus infinity, so -5 with size 256 gives -256.
    if ((size & (size - 1)) == 0)
        return v & -size;
    // The remainder is made non-negative first: -30 with size 100 has remainder 70 and gives -100,
    // where a plain v - v % size would give 0.
    return v - ((v % size) + size) % size;
}

// Blends source (at sourceX, sourceY) into the box of output.  A box of many
// page rows of a smart image, outside any hold of the image store's lock,
// goes as bands of whole page rows on the engine's workers: one thread
// locking every page of the box (carving, copying and making memory
// resident under it) kept the workers waiting between its blocks, while
// the bands' page work goes on alongside one another's blending.  Each band
// has a blender of its own, set up on this thread (references are counted
// without atomics); the bands share no page of output, and every pixel is
// blended as one blend over the box would blend it.
void blendBands(PSDBlendMode mode, ilImage* output, const qo::Reference<ilImage>& source, int sourceX,
                int sourceY, float opacity, const ilTile& box)
{
    const auto blenderFor = [&]() {
        std::shared_ptr<npc::GenericBlender> blender = CreateLayerBlender(mode);
        blender->setOutputImage(output, 0, 0);
        blender->setInputImage(source, sourceX, sourceY, false);
        blender->setOpacity(opacity);
        return blender;
    };
    npc::ThreadPool& pool = npc::ThreadPool::inst();
    const int threads = int(pool.getNumberOfThreads());
    const int pageHeight = output->getPageSizeY();
    // Bands of a page row or more: a few per thread (this one takes part)
    // balance the rows that hold more of the layer than others.
    constexpr int kBandsPerThread = 4;
    constexpr int kFewestPageRows = 4;
    // Bands start on page boundaries, not at the box's own edge. A box from 300 to 1300 with pages
    // of 256 rows has top 256 and touches 5 page rows.
    const int top = pageHeight > 0 ? pageOrigin(box.y, pageHeight) : box.y;
    const int pageRows = pageHeight > 0 ? (box.y + box.ny - top + pageHeight - 1) / pageHeight : 0;
    // Small boxes, flat images and calls made while this thread's work already holds the store's
    // lock take the single blend.
    if (threads < 1 || pageRows < kFewestPageRows || !isSmartImage(output) || SmartImageLock::held()) {
        blenderFor()->blend(box);
        return;
    }
    const int bands = std::min(pageRows, kBandsPerThread * (threads + 1));
    std::vector<std::shared_ptr<npc::GenericBlender>> blenders;
    std::vector<ilTile> boxes;
    for (int band = 0; band < bands; ++band) {
        // Multiplying before dividing spreads the remainder: 10 page rows in 8 bands give two
        // bands of two rows and six of one. As there are no more bands than page rows, none is
        // empty, and the clamps trim the first and last to the box.
        const int from = std::max(box.y, top + pageRows * band / bands * pageHeight);
        const int to = std::min(box.y + box.ny, top + pageRows * (band + 1) / bands * pageHeight);
        blenders.push_back(blenderFor());
        boxes.push_back(ilTile(box.x, from, 0, box.nx, to - from, 1));
    }
    std::vector<npc::TaskFuture> done;
    for (int band = 0; band < bands; ++band) {
        // The task takes a raw pointer so that no reference count is touched on a worker. The
        // blenders vector keeps ownership on this thread.
        npc::GenericBlender* blender = blenders[size_t(band)].get();
        const ilTile part = boxes[size_t(band)];
        done.push_back(pool.addTask([blender, part] { blender->blend(part); }, npc::kPriorityNormal));
    }
    // The waits must finish before blenders goes out of scope, since the tasks point into it. They
    // also mean the output is complete on return.
    for (npc::TaskFuture& band : done)
        band.wait();
}

// Hands rows the pixels of local, a box of source, and their step in
// pixels while the page of source holding them is locked for reading; false,
// without a call, unless local lies in one page of 8-bit RGBA pixels of a
// smart image that can be had.
template <typename Rows>
bool withSourceRows(ilImage* source, const ilTile& local, Rows&& rows)
{
    const int pageWidth = source->getPageSizeX(), pageHeight = source->getPageSizeY();
    if (pageWidth <= 0 || pageHeight <= 0 || !isSmartImage(source) || source->getNumChans() != 4 ||
        source->getType() != ilUChar)
        return false;
    const int px = pageOrigin(local.x, pageWidth), py = pageOrigin(local.y, pageHeight);
    // Comparing the page of the first pixel with that of the last shows whether the box crosses a
    // page edge in either direction.
    if (px != pageOrigin(local.x + local.nx - 1, pageWidth) || py != pageOrigin(local.y + local.ny - 1, pageHeight))
        return false;
    ilStatus status = ilOKAY;
    ilPage* page = source->lockPage(px, py, 0, 0, status, npc::Blender::kLockRead);
    const bool readable = page && status == ilOKAY && page->isValid() && page->m_data;
    // With a 256-pixel page at (256, 0), a box starting at (260, 3) begins (3 * 256 + 4) * 4 =
    // 3088 bytes into the data. The pointer holds good only during the call, as the page is
    // unlocked right after.
    if (readable)
        rows(page->m_data + ((int64_t(local.y) - page->y) * pageWidth + (local.x - page->x)) * 4, int64_t(pageWidth));
    // A page handed back with a bad status is still locked and has to be returned, so this depends
    // on the pointer and not on readable.
    if (page)
        source->unlockPage(page);
    return readable;
}

// The image plane's page under boxes of an update, locked for writing once
// for all the boxes that lie in it and given back when another is needed.
class PlanePage
{
public:
    // What cannot change for the plane is worked out once. The plane is only pointed to, so it
    // must outlive this object.
    explicit PlanePage(ilImage* plane)
        : m_plane(plane), m_pageWidth(plane->getPageSizeX()), m_pageHeight(plane->getPageSizeY()),
          m_usable(m_pageWidth > 0 && m_pageHeight > 0 && plane->getNumChans() == 4 && plane->getType() == ilUChar),
          m_flat(!isSmartImage(plane)), m_bounds(0, 0, 0, plane->getWidth(), plane->getHeight(), 1)
    {
    }
    ~PlanePage() { release(); }
    // A copy would unlock the same page a second time.
    PlanePage(const PlanePage&) = delete;
    PlanePage& operator=(const PlanePage&) = delete;

    // The first pixel of box, its rows step() pixels apart; null unless box
    // lies in one page of 8-bit RGBA pixels that can be had (inside a flat
    // plane's edges).
    uint8_t* rows(const ilTile& box)
    {
        // A flat plane has real edges, so a box has to lie inside them; a smart image is not
        // limited in this way.
        if (!m_usable || box.isEmpty() || (m_flat && !m_bounds.contains(box)))
            return nullptr;
        const int px = pageOrigin(box.x, m_pageWidth), py = pageOrigin(box.y, m_pageHeight);
        if (px != pageOrigin(box.x + box.nx - 1, m_pageWidth) || py != pageOrigin(box.y + box.ny - 1, m_pageHeight))
            return nullptr;
        // The page is kept while boxes stay within it. Moving to another page releases this one,
        // so pointers returned earlier must not be used after a later call.
        if (!m_page || px != m_x || py != m_y) {
            release();
            ilStatus status = ilOKAY;
            m_page = m_plane->lockPage(px, py, 0, 0, status, npc::Blender::kLockReadWrite);
            m_x = px;
            m_y = py;
            m_valid = m_page && status == ilOKAY && m_page->isValid() && m_page->m_data;
        }
        // A page that was obtained but is unusable stays in m_page with m_valid false. It is then
        // not locked again for each box, and release still gives it back.
        if (!m_valid)
            return nullptr;
        return m_page->m_data + ((int64_t(box.y) - m_page->y) * m_pageWidth + (box.x - m_page->x)) * 4;
    }
    int64_t step() const { return m_pageWidth; }
    // Gives the page back, before other code writes the plane.
    void release()
    {
        if (m_page)
            m_plane->unlockPage(m_page);
        m_page = nullptr;
        // Clearing the state makes the next rows call lock afresh, so the object can go on being
        // used after a release.
        m_valid = false;
    }

private:
    ilImage* m_plane;
    int m_pageWidth;
    int m_pageHeight;
    bool m_usable;
    bool m_flat;
    ilTile m_bounds;
    ilPage* m_page = nullptr;
    int m_x = 0;
    int m_y = 0;
    bool m_valid = false;
};

} // namespace

ilTile LayerStack::coveringBox(const std::vector<ilTile>& tiles)
{
    // Starting from the first tile rather than an empty box keeps the origin out of the union. An
    // empty list gives a default tile.
    ilTile box = tiles.empty() ? ilTile() : tiles.front();
    for (const ilTile& tile : tiles)
        box = ilTileUnion(box, tile);
    return box;
}

void LayerStack::clearGeometryChange(Layer* layer)
{
    if (ShapeLayer* shape = ShapeLayer::As_ShapeLayer(layer))
        shape->ClearGeometryImgIsChanged();
}

bool LayerStack::takesPart(const Layer* layer)
{
    // Null is accepted. A layer that is active but whose opacity counts as hidden takes no part
    // either.
    return layer && layer->isCompositeActive() && !IsOpacityHidden(layer->GetOpacity());
}

Layer* LayerStack::currentItem() const
{
    Layer* current = m_currentLayer.get();
    if (!current)
        return nullptr;
    // The composites are split between top-level items, so a layer inside a group stands for its
    // outermost group.
    Layer* root = current->GetRoot();
    return root ? root : current;
}

std::uint32_t LayerStack::backgroundFill() const
{
    // With the background switched off the fill is fully transparent, not black.
    return m_backgroundOff ? 0u : packedColour(m_backgroundColor);
}

void LayerStack::MakeBelow(ilTile* tile)
{
    MakeBelow(m_belowComposite, tile);
}

void LayerStack::MakeAbove(ilTile* tile)
{
    MakeAbove(m_aboveComposite, true, tile);
}

// Notes which items a composite was made from, as handles in stacking order. The end layer is left
// out, and a null end means up to the top.
std::vector<void*> LayerStack::itemsFrom(Layer* first, const Layer* end)
{
    std::vector<void*> items;
    for (Layer* layer = first; layer && layer != end; layer = layer->GetNext())
        items.push_back(layer->GetHandle());
    return items;
}

bool LayerStack::sameItems(const std::vector<void*>& items, Layer* first, const Layer* end)
{
    size_t k = 0;
    for (Layer* layer = first; layer && layer != end; layer = layer->GetNext(), ++k) {
        // Order matters as well as membership, because reordering layers changes the picture.
        // Running out of recorded items means a layer was added.
        if (k == items.size() || items[k] != layer->GetHandle())
            return false;
    }
    // Recorded items left over mean that the list has become shorter.
    return k == items.size();
}

void LayerStack::remakeCompositesOfOtherItems()
{
    if (m_compositeSuspension > 0 || !m_currentLayer)
        return;
    Layer* item = currentItem();
    // SetCurrentLayer may move the current item without rebuilding, and the lists of handles
    // reveal that. They do not reveal a changed opacity or pixel, so setters must rebuild for
    // those themselves.
    if (!sameItems(m_belowMadeOf, m_firstLayer.get(), item))
        MakeBelow();
    if (!sameItems(m_aboveMadeOf, item ? item->GetNext() : nullptr, nullptr))
        MakeAbove();
}

void LayerStack::MakeBelow(qo::Reference<ilSmartImage>& below, ilTile*)
{
    if (m_compositeSuspension > 0)
        return;
    below.reset();
    Layer* item = currentItem();
    // The record describes the member composite only, so building into another image must not
    // overwrite it.
    if (&below == &m_belowComposite)
        m_belowMadeOf = itemsFrom(m_firstLayer.get(), item);
    qo::vector<unsigned int> ids;
    for (Layer* layer = m_firstLayer.get(); layer && layer != item; layer = layer->GetNext())
        ids.append(static_cast<unsigned int>(layer->ResourceID()));
    // Nothing lies under the item, so the reference stays null; UpdateImagePlaneBits then fills
    // the tiles with the background itself.
    if (ids.empty())
        return;
    below = newComposite();
    fillBox(below.get(), m_canvasTile, backgroundFill());

    // Images made in proxy mode are kept out of the cache: it is emptied here and not fed in the
    // loop below.
    if (InProxy())
        m_blendCache.Clear();
    m_blendCache.SetCanvas(m_canvasTile, backgroundFill());
    unsigned int lastId = 0;
    bool drawn = m_blendCache.GetCacheImage(ids, lastId, below.get());
    qo::vector<unsigned int> prefix;
    int next = 0;
    // The cache can supply the result up to layer lastId, which has to be one of ids. With ids 7,
    // 9, 12 and lastId 9, prefix becomes 7, 9 and only layer 12 is left to blend.
    if (drawn) {
        while (next < ids.size() && ids[next] != lastId)
            prefix.append(ids[next++]);
        prefix.append(ids[next++]);
    }

    qo::Reference<PaintOps> painter(new PaintOps(below.get(), 1));
    // Source-over for colours already multiplied by their alpha.
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    const ilXYobj<ilXYstruct<int>, int> offset(m_stackOffsetX, m_stackOffsetY);
    Layer* cursor = m_firstLayer.get();
    for (; next < ids.size(); ++next) {
        // The ids came from this same list in the same order, so the cursor only has to move
        // forward.
        while (cursor && static_cast<unsigned int>(cursor->ResourceID()) != ids[next])
            cursor = cursor->GetNext();
        if (!cursor)
            break;
        // Layers that are not drawn go into the prefix as well, so that the cache key matches the
        // id list built at the next call.
        prefix.append(ids[next]);
        if (takesPart(cursor) && !cursor->IsMaskLayer() && !cursor->IsStencilLayer()) {
            if (BlendLayerImage(cursor, painter.get(), false, m_canvasTile, offset, m_generateMiscImages, 0xffffffffu,
                                nullptr, false))
                drawn = true;
            if (!InProxy())
                m_blendCache.NotifyCacheImage(prefix, below.get());
        }
        clearGeometryChange(cursor);
    }
    // A composite without a drawn layer is dropped, since a null one already means plain
    // background.
    if (drawn)
        below->ForceShrinkAttempt(false);
    else
        below.reset();
}

void LayerStack::MakeAbove(qo::Reference<ilSmartImage>& above, bool withMasks, ilTile*)
{
    if (m_compositeSuspension > 0)
        return;
    Layer* current = m_currentLayer.get();
    Layer* selection = m_selectionMaskLayer.get();
    // An empty or inactive mask is not shown, nor is one that is itself the current layer, because
    // that is drawn as the item.
    m_selectionVisible = selection && selection->IsMaskActive() && !selection->getLayerBounds(true).isEmpty() &&
                         selection != current;
    Layer* item = currentItem();
    // With no current layer, or one not in the stack, there is no place to split at. The above
    // composite is left as it is, and only the painting mask is renewed.
    if (!current || GetIndexFromLayer(current, true, nullptr) < 0) {
        MakeMaskComposite();
        return;
    }

    above.reset();
    if (&above == &m_aboveComposite)
        m_aboveMadeOf = itemsFrom(item->GetNext(), nullptr);
    m_aboveCompositeUsable = true;
    for (Layer* layer = item->GetNext(); layer; layer = layer->GetNext()) {
        // A mode other than normal needs the pixels beneath it, which a composite made apart from
        // them lacks. One such item, even a hidden one, rules the composite out.
        if (layer->GetLayerBlendMode() != kPSDBlendNormal)
            m_aboveCompositeUsable = false;
    }
    // The items above are then blended one by one at every update; the
    // painting mask still follows the current layer.
    if (!m_aboveCompositeUsable) {
        MakeMaskComposite();
        return;
    }

    above = newComposite();
    qo::Reference<PaintOps> painter(new PaintOps(above.get(), 1));
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    const ilXYobj<ilXYstruct<int>, int> offset(m_stackOffsetX, m_stackOffsetY);
    bool drawn = false;
    // Mask layers show only in the run directly over the item, and stencil layers do not end that
    // run. For mask, stencil, mask, paint, mask, the first two masks are blended and the last is
    // not: the paint layer clears keep, and maskRun takes its value from keep for each next layer.
    // A visible selection suppresses all of them.
    bool maskRun = withMasks;
    bool keep = withMasks;
    const bool masksMayShow = item->IsActive() && !item->IsMaskLayer() && !item->IsStencilLayer();
    for (Layer* layer = item->GetNext(); layer; layer = layer->GetNext()) {
        if (!layer->IsMaskLayer() || m_selectionVisible)
            maskRun = false;
        if (!layer->IsStencilLayer() && !layer->IsMaskLayer())
            keep = false;
        const bool blended =
            !layer->IsStencilLayer() && (!layer->IsMaskLayer() || (maskRun && masksMayShow));
        if (takesPart(layer) && blended &&
            BlendLayerImage(layer, painter.get(), false, m_canvasTile, offset, m_generateMiscImages, 0xffffffffu,
                            nullptr, false))
            drawn = true;
        clearGeometryChange(layer);
        maskRun = keep;
    }

    if (selection && withMasks && m_selectionVisible && m_selectionMaskDrawStyle == 0 && selection != item &&
        takesPart(selection) && selection->GetLayerBlendMode() == kPSDBlendNormal && selection->GetImage()) {
        int sx = 0, sy = 0;
        selection->GetOffset(sx, sy);
        ilTile box;
        int fromX = 0, fromY = 0;
        // A mask with a non-clear fill covers the whole canvas, so the overlay does too. The
        // source corner is in mask coordinates: with the mask at offset 20, canvas column 0 reads
        // column -20. With a clear fill only the mask's bounds are drawn.
        if (!isFillClear(selection->GetImage())) {
            box = m_canvasTile;
            fromX = m_canvasTile.x - sx;
            fromY = m_canvasTile.y - sy;
        } else {
            const ilTile bounds = selection->getLayerBounds(true);
            box = ilTile(bounds.x + sx, bounds.y + sy, 0, bounds.nx, bounds.ny, 1);
            fromX = bounds.x;
            fromY = bounds.y;
        }
        ilTile source(fromX, fromY, 0, box.nx, box.ny, 1);
        qo::Reference<ilImage> overlay = selection->GetStencilledImage(&source, false, true, true);
        painter->rect_copy(box.x, box.y, box.nx, box.ny, overlay.get(), fromX, fromY, nullptr, 1.0f, 1.0f);
        above->ForceShrinkAttempt(false);
    } else if (drawn) {
        above->ForceShrinkAttempt(false);
    } else {
        // Null tells UpdateImagePlaneBits that there is nothing to blend on top.
        above.reset();
    }
    MakeMaskComposite();
}

void LayerStack::UpdateImagePlaneBits()
{
    // This has to come before the drawing below, which trusts that the two composites meet at the
    // current item.
    remakeCompositesOfOtherItems();
    // The canvas view redraws what the host hears of.
    if (UpdateImagePlaneBits(m_aboveComposite, m_belowComposite, true, m_imagePlanePainter.get()))
        PntHost::NotifyImagePlaneChanged(PntHost::GetViewerImage(m_viewer));
}

// Draws the update tiles from the bottom up: the below composite or background, the current item,
// then what lies above. A false result means the plane was not touched, because updates are
// suspended, no region is pending, or the current layer or target is missing.
bool LayerStack::UpdateImagePlaneBits(qo::Reference<ilSmartImage>& above, qo::Reference<ilSmartImage>& below,
                                      bool withMasks, PaintOps* target)
{
    Layer* current = m_currentLayer.get();
    if (m_compositeSuspension > 0 || m_updateRegions.isEmpty() || !current || !target || !target->target_img())
        return false;
    if (!m_updateRegions.isInSync())
        m_updateRegions.forceSyncPagsAndTiles();
    // Frame-buffer images over the shared buffer move to a new one when they
    // are next drawn into.
    if (!m_frameBufferSupplied)
        LayerScreenBuffer::MatchDisplay();
    ilImage* plane = target->target_img();
    const int ox = m_stackOffsetX, oy = m_stackOffsetY;

    // During a stroke or preview a missing composite is not rebuilt: a null below shows as
    // background and a null above as nothing.
    if (!PaintCore.InBrushStroke() && !PaintCore.InBrushPreview()) {
        if (!above)
            MakeAbove(above, withMasks, nullptr);
        if (!below)
            MakeBelow(below, nullptr);
    }

    if (below) {
        // The first blend replaces, so the pixels of the previous update do not show through. The
        // background fill in the other branch uses One, Zero for the same reason.
        blendComposite(m_screenBlenders.replace(), below.get(), m_realBelowPages, plane);
    } else {
        target->blend_func(kBlendOne, kBlendZero);
        std::uint32_t fill = backgroundFill();
        for (const ilTile& tile : m_updateRegions.getTiles())
            target->rect_fill(tile.x + ox, tile.y + oy, tile.nx, tile.ny, &fill, nullptr);
    }

    bool maskedStroke = maskedStrokeInProgress(withMasks);

    Layer* item = currentItem();
    LayerGroup* group = LayerGroup::As_LayerGroup(item);
    if (group) {
        // A group takes the stroke into account while it composites its children, so the flag is
        // cleared afterwards to stop the stroke from being drawn again below.
        LayerGroupCompositeContext context = itemGroupContext(maskedStroke);
        if (group->IsPassThrough()) {
            // The blenders write flat images as well as paged ones, so the
            // plane itself receives the children.
            context.targetImage = plane;
            context.targetHasStackOffset = true;
            context.updateTiles = &m_updateRegions;
        }
        group->CompositeAll(context);
        maskedStroke = false;
    }

    if (item->IsActive() && !IsOpacityHidden(item->GetOpacity())) {
        m_scratchPainter->blend_func(kBlendOne, kBlendZero);
        if (maskedStroke) {
            // This path is for a layer that is itself the top-level item; in a group the stroke
            // has already been handled.
            compositeMaskedStroke(current, plane);
        } else if (!group || !group->IsPassThrough()) {
            // A pass-through group has already written its children into the plane and is skipped
            // here. Any other group has just been composited and is read through
            // GetCompositeSource.
            int ix = 0, iy = 0;
            item->GetOffset(ix, iy);
            bool opaque = false;
            qo::Reference<ilImage> source = item->GetCompositeSource(m_updateRegions, opaque);
            LayerScreenBlenders::Loan blender = m_screenBlenders.layer(item->GetLayerBlendMode());
            // The tiles are in canvas coordinates, so the plane is placed at minus the stack
            // offset: with an offset of 5, canvas column 10 writes plane column 15.
            blender->setOutputImage(plane, -ox, -oy);
            blender->setInputImage(source, ix, iy, false);
            // When opaque is set, the opacity is not applied a second time.
            blender->setOpacity(opaque ? 1.0f : item->GetCompositeOpacity());
            blender->blend(m_updateRegions);
        }
    }

    clearGeometryChange(current);

    if (m_aboveCompositeUsable) {
        if (above)
            blendComposite(m_screenBlenders.layer(kPSDBlendNormal), above.get(), m_realAbovePages, plane);
        return true;
    }
    // The slower path when some item above has a mode of its own: each is blended over the plane
    // in turn, so it sees the real pixels beneath it.
    for (Layer* layer = item->GetNext(); layer; layer = layer->GetNext()) {
        if (!takesPart(layer) || layer->IsStencilLayer())
            continue;
        LayerGroup* aboveGroup = LayerGroup::As_LayerGroup(layer);
        LayerGroupCompositeContext context;
        if (aboveGroup) {
            UpdateBrushClippingRect();
            context.tile = m_canvasTile;
            context.stackOffsetX = ox;
            context.stackOffsetY = oy;
            context.generateMiscImages = m_generateMiscImages;
            context.updateTiles = &m_updateRegions;
        }
        if (aboveGroup && aboveGroup->IsPassThrough()) {
            context.targetImage = plane;
            context.targetHasStackOffset = true;
            aboveGroup->CompositeAll(context);
            continue;
        }
        int lx = 0, ly = 0;
        layer->GetOffset(lx, ly);
        bool opaque = false;
        qo::Reference<ilImage> source;
        if (aboveGroup) {
            // The update tiles are in the context, so the group limits its work to them, and its
            // image then serves as the source.
            source = aboveGroup->CompositeAll(context);
        } else {
            source = layer->GetCompositeSource(m_updateRegions, opaque);
        }
        LayerScreenBlenders::Loan blender = m_screenBlenders.layer(layer->GetLayerBlendMode());
        blender->setOutputImage(plane, -ox, -oy);
        blender->setInputImage(source, lx, ly, false);
        blender->setOpacity(opaque ? 1.0f : layer->GetOpacity());
        blender->blend(m_updateRegions);
        if (m_generateMiscImages) {
            UpdateBrushClippingRect();
            layer->GetThumbnailImage(m_canvasTile, ox, oy, 1.0f);
        }
    }
    return true;
}

void LayerStack::blendComposite(LayerScreenBlenders::Loan blender, ilSmartImage* composite, RealPages& real,
                                ilImage* plane)
{
    // Origins lists pages already found not to be of one colour, so they are not tested again at
    // every update. It describes one state of the composite and is emptied when the serial
    // differs.
    if (real.serial != composite->serial()) {
        real.serial = composite->serial();
        real.origins.clear();
    }
    // A tile's page, as one key.
    const auto origin = [](const ilTile& tile) {
        constexpr int kPage = ilPageTileManager::kPageSize;
        const auto page = [](int v) { return std::int64_t(v - ((v % kPage) + kPage) % kPage); };
        // The page's column goes in the upper 32 bits and its row in the lower. The row is masked
        // because a negative one, widened to 64 bits, would otherwise overwrite the column.
        return std::int64_t(std::uint64_t(page(tile.x)) << 32 | (std::uint64_t(page(tile.y)) & 0xffffffffu));
    };
    blender->setOutputImage(plane, -m_stackOffsetX, -m_stackOffsetY);
    // Each update tile lies in one page of the composite when their grids
    // agree; inside the bounds a solid page reads as its one value.
    const bool onePagePerTile = composite->getPageSizeX() == ilPageTileManager::kPageSize &&
                                composite->getPageSizeY() == ilPageTileManager::kPageSize &&
                                composite->getNumChans() == 4;
    const ilTile bounds = composite->getBounds();
    const std::vector<ilTile>& tiles = m_updateRegions.getTiles();
    // The tiles left to the walk over their pages; the solid ones are blended
    // as their colour.
    std::vector<bool> walk(tiles.size(), true);
    std::vector<std::pair<std::uint32_t, ilTile>> solid;
    for (size_t k = 0; onePagePerTile && k < tiles.size(); ++k) {
        const ilTile& tile = tiles[k];
        // A tile that reaches past the bounds mixes content with fill, so it is left to the
        // ordinary walk, as is one whose page is known to vary.
        if (!bounds.contains(tile) || real.origins.count(origin(tile)))
            continue;
        if (!composite->IsTileSolid(tile, true)) {
            real.origins.insert(origin(tile));
            continue;
        }
        std::uint32_t value = 0;
        // All pixels of a solid tile are equal, so its first one stands for the tile.
        composite->getSubTile3D(tile.x, tile.y, 0, 1, 1, 1, &value, tile.x, tile.y, 0, 1, 1, 1, nullptr);
        solid.emplace_back(value, tile);
        walk[k] = false;
    }
    blender->setInputImage(composite, 0, 0, false);
    if (onePagePerTile)
        blendSmallUpdate(*blender, composite, bounds, plane, walk, solid);

    const size_t walked = size_t(std::count(walk.begin(), walk.end(), true));
    // When no tile was taken out, the prepared region is used as it is instead of being built
    // again.
    if (walked == tiles.size()) {
        blender->blend(m_updateRegions);
    } else if (walked > 0) {
        ilPageTileManager paged;
        for (size_t k = 0; k < tiles.size(); ++k) {
            if (walk[k])
                paged.appendTile(tiles[k]);
        }
        paged.forceSyncPagsAndTiles();
        blender->blend(paged);
    }
    // The tiles of one colour together, so that the pool shares them out.
    std::sort(solid.begin(), solid.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Without an input image the blender takes its default input colour, so the composite's pages
    // need not be read.
    blender->setInputImage(nullptr, 0, 0, false);
    for (size_t first = 0; first < solid.size();) {
        ilPageTileManager same;
        size_t end = first;
        // Sorting has put equal colours side by side, so each run becomes one blend. Three tiles
        // with values A, A, B need two.
        for (; end < solid.size() && solid[end].first == solid[first].first; ++end)
            same.appendTile(solid[end].second);
        same.forceSyncPagsAndTiles();
        blender->setDefaultInputColor(solid[first].first);
        blender->blend(same);
        first = end;
    }
}

void LayerStack::blendSmallUpdate(npc::GenericBlender& blender, ilSmartImage* composite, const ilTile& bounds,
                                  ilImage* plane, std::vector<bool>& walk,
                                  std::vector<std::pair<std::uint32_t, ilTile>>& solid)
{
    const std::vector<ilTile>& tiles = m_updateRegions.getTiles();
    std::int64_t pixels = 0;
    for (const ilTile& tile : tiles)
        pixels += std::int64_t(tile.nx) * tile.ny;
    // Small updates are blended directly here, page by page. Larger ones return with walk and
    // solid untouched and go through the caller's region blends.
    if (pixels >= npc::Blender::kInlinePixels)
        return;
    // The buffers below carry only input and output. A blender with another image set, a mask for
    // instance, would lose it, so such a blender is left to the caller.
    for (int k = 0; k < blender.getImageCount(); ++k) {
        if (k != npc::GenericBlender::kOutput && k != npc::GenericBlender::kInput && blender.getImage(k).image)
            return;
    }
    PlanePage page(plane);
    npc::GenericBlender::Buffers buffers;
    const auto blendRows = [&](const ilTile& tile, uint8_t* input, std::int64_t inputStep) {
        // Tiles are in canvas coordinates and the plane's rows are asked for in plane coordinates.
        // Null means the box crosses a plane page or its page cannot be had, and the tile then
        // stays with the caller.
        uint8_t* out = page.rows(ilTile(tile.x + m_stackOffsetX, tile.y + m_stackOffsetY, 0, tile.nx, tile.ny, 1));
        if (!out)
            return false;
        buffers.data[npc::GenericBlender::kOutput] = out;
        buffers.stride[npc::GenericBlender::kOutput] = std::uint64_t(page.step());
        buffers.data[npc::GenericBlender::kInput] = input;
        buffers.stride[npc::GenericBlender::kInput] = std::uint64_t(inputStep);
        blender.blendBuffers(buffers, unsigned(tile.nx), unsigned(tile.ny));
        return true;
    };
    for (size_t k = 0; k < tiles.size(); ++k) {
        if (!walk[k] || !bounds.contains(tiles[k]))
            continue;
        withSourceRows(composite, tiles[k], [&](const uint8_t* rows, std::int64_t step) {
            // The blender's buffers take non-const pointers, but this page is locked for reading
            // only, so it may serve as input and nothing else. Clearing walk marks the tile as
            // done.
            if (blendRows(tiles[k], const_cast<uint8_t*>(rows), step))
                walk[k] = false;
        });
    }
    if (solid.empty())
        return;
    blender.setInputImage(nullptr, 0, 0, false);
    size_t kept = 0;
    for (const auto& entry : solid) {
        blender.setDefaultInputColor(entry.first);
        // A solid tile has no input rows: null data with a step of 0 makes the default colour the
        // source. Tiles that fail are moved to the front of solid, where kept cannot overtake the
        // entry being read.
        if (!blendRows(entry.second, nullptr, 0))
            solid[kept++] = entry;
    }
    solid.resize(kept);
    // The caller goes on to walk the remaining tiles with this blender, so the composite has to be
    // its input again. The plane's page is given back when page is destroyed on return.
    blender.setInputImage(composite, 0, 0, false);
}

bool LayerStack::maskedStrokeInProgress(bool withMasks)
{
    // The painter is made if there is none yet, since making it is also what sets up
    // m_maskingPainter, tested below.
    PaintOps* painter = m_currentLayerPainter ? m_currentLayerPainter.get() : GetCurrentLayerPainter();
    // A stroke into a sub-image leaves the layer's pixels alone and merges
    // through its own mask: it shows through the layer's composite source.
    Layer* current = m_currentLayer.get();
    return withMasks && m_paintingMaskImage && painter && PaintOps::InOperation() && m_maskingPainter &&
           !(current && current->getSubColorImage());
}

LayerGroupCompositeContext LayerStack::itemGroupContext(bool maskedStroke)
{
    // Refreshes m_canvasTile, which is copied into the context just after.
    UpdateBrushClippingRect();
    LayerGroupCompositeContext context;
    context.tile = m_canvasTile;
    context.stackOffsetX = m_stackOffsetX;
    context.stackOffsetY = m_stackOffsetY;
    context.generateMiscImages = m_generateMiscImages;
    // The stroke fields are plain pointers to what this object holds, so the context is meant for
    // immediate use and not for keeping.
    if (maskedStroke) {
        context.strokeLayer = m_currentLayer.get();
        context.strokePainter = m_maskingPainter.get();
        context.strokeScratchPainter = m_scratchPainter.get();
        context.targetStencilMode = m_targetStencil;
        context.updateTiles = &m_updateRegions;
    }
    return context;
}

// A stroke through the painting mask on the current top-level layer shows,
// tile by tile, what the layer will hold once the mask is applied.  The
// layer's opacity reaches the pixels through its stencil, so the blender
// adds none of its own.  The tiles where the layer's own pixels show
// unchanged (nothing saved is mixed back, the stencil leaves them) are
// blended together at the end, in one walk as an update without a mask.
void LayerStack::compositeMaskedStroke(Layer* layer, ilImage* plane)
{
    int kx = 0, ky = 0;
    layer->GetOffset(kx, ky);
    const int ox = m_stackOffsetX, oy = m_stackOffsetY;
    ilImage* target = m_maskingPainter->target_img();
    if (!target)
        return;
    // The direct rows need four-channel pixels that are themselves being painted. Strokes into a
    // stencil or a one-channel image take the longer way below.
    const bool plainPixels = !m_targetStencil && target->getNumChans() == 4;
    // A stencil that leaves the pixels under all the tiles leaves those of
    // each: asked once for their covering box.
    const std::vector<ilTile>& tiles = m_updateRegions.getTiles();
    const ilTile all = coveringBox(tiles);
    const bool leftAll =
        plainPixels && layer->DoStencilLeavesPixels(ilTile(all.x - kx, all.y - ky, 0, all.nx, all.ny, 1), true);
    std::vector<ilTile> unmixed;
    PlanePage page(plane);
    for (const ilTile& tile : tiles) {
        // Three coordinate systems meet here. With the layer at offset 30 and a stack offset of 5,
        // canvas column 100 is column 70 of the layer (local) and column 105 of the plane (box).
        ilTile local(tile.x - kx, tile.y - ky, 0, tile.nx, tile.ny, 1);
        if (plainPixels && (leftAll || layer->DoStencilLeavesPixels(local, true))) {
            bool asItIs = false;
            const ilTile box(tile.x + ox, tile.y + oy, 0, tile.nx, tile.ny, 1);
            // There are three outcomes: the rows are already blended, the layer shows unchanged
            // and the tile is deferred to the final walk, or neither, and the tile is built as an
            // image below.
            if (blendMaskedRows(layer->GetLayerBlendMode(), plane, page.rows(box), page.step(), box, local, target,
                                asItIs))
                continue;
            if (asItIs) {
                unmixed.push_back(tile);
                continue;
            }
        }
        // The walks below lock the plane's pages themselves.
        page.release();
        ilImage* masked = m_maskingPainter->GetMaskedTargetImg(local);
        if (!masked)
            continue;
        LayerScreenBlenders::Loan blender = m_screenBlenders.layer(layer->GetLayerBlendMode());
        blender->setOutputImage(plane, 0, 0);
        qo::Reference<ilImage> input;
        // The masked image is then the stencil being painted, so it is passed to
        // GetStencilledImage in place of the layer's own.
        if (m_targetStencil) {
            input = layer->GetStencilledImage(&local, masked, true);
        } else {
            qo::Reference<ilImage> colour = masked;
            // A one-channel layer is shown in its display colour. The tile is filled with that
            // colour and then multiplied by the source's alpha, which through channel0 is the
            // mask's value: 255 keeps the colour, 0 clears it.
            if (masked->getNumChans() == 1) {
                qo::Reference<ilSmartImage> tinted(new ilSmartImage(ilPixel(ilUChar, 4)));
                qo::Reference<PaintOps> painter(new PaintOps(tinted.get(), 1));
                painter->blend_func(kBlendOne, kBlendZero);
                std::uint32_t tint = packedColour(layer->GetMaskDisplayColor());
                painter->rect_fill(local.x, local.y, local.nx, local.ny, &tint, nullptr);
                painter->blend_func(kBlendZero, kBlendSrcAlpha);
                const ilConfig channel0(ilUChar, ilInterleaved, 4, kChannel0List, 0, ilSpaceOfImage,
                                        ilModelSameAsImage);
                painter->rect_copy(local.x, local.y, local.nx, local.ny, masked, local.x, local.y, &channel0, 1.0f,
                                   1.0f);
                colour = tinted;
            }
            if (layer->DoStencilLeavesPixels(local, true)) {
                input = colour;
            } else {
                // The stencil of the tile before left the painter multiplying.
                m_scratchPainter->blend_func(kBlendOne, kBlendZero);
                m_scratchPainter->rect_copy(local.x, local.y, local.nx, local.ny, colour.get(), local.x, local.y,
                                            nullptr, 1.0f, 1.0f);
                // The stencil is applied to a copy in the scratch image, so the layer's own pixels
                // are not changed by being displayed.
                layer->DoStencil(&local, m_scratchPainter.get(), true);
                input = m_scratchImage;
            }
        }
        // The input is in layer coordinates and the output in the plane's, so both offsets are
        // added: 70 + 30 + 5 = 105, as in the box.
        blender->setInputImage(input, ox + kx, oy + ky, false);
        blender->blend(ilTile(tile.x + ox, tile.y + oy, 0, tile.nx, tile.ny, 1));
    }
    // The deferred blend below writes the plane as well, so the page is given back first.
    page.release();
    if (unmixed.empty())
        return;
    LayerScreenBlenders::Loan blender = m_screenBlenders.layer(layer->GetLayerBlendMode());
    blender->setOutputImage(plane, -ox, -oy);
    blender->setInputImage(target, kx, ky, false);
    // If every tile was deferred, the update region already describes them and no new one is
    // built.
    if (unmixed.size() == m_updateRegions.getTiles().size()) {
        blender->blend(m_updateRegions);
        return;
    }
    ilPageTileManager some;
    for (const ilTile& tile : unmixed)
        some.appendTile(tile);
    some.forceSyncPagsAndTiles();
    blender->blend(some);
}

// Tries to blend one tile straight from rows of pixels. True means that out now holds the result.
// False with asItIs set means the layer's own pixels are to be blended unchanged by the caller,
// and false without it means the caller has to build the masked image itself.
bool LayerStack::blendMaskedRows(PSDBlendMode mode, ilImage* plane, uint8_t* out, int64_t outStep, const ilTile& box,
                                 const ilTile& local, ilImage* source, bool& asItIs)
{
    using Preview = MaskingPaintOps::Preview;
    Preview preview = Preview::kUnaligned;
    if (!out) {
        // Only whether the layer shows as it is can be told.
        if (m_maskingPainter->GetMaskedTargetRows(local, m_maskedRows) == Preview::kTarget)
            preview = Preview::kTarget;
    } else if (mode == kPSDBlendNormal) {
        const npc::MaskMixNormalRowsKernels& normal = npc::maskMixNormalRowsKernels();
        // In normal mode the stroke's mix and the blend are done in one pass into the plane,
        // without rows in between.
        preview = m_maskingPainter->PutMaskedTargetRows(local, out, outStep, {normal.normalRows, normal.mixNormalRows});
        // Where the layer shows as it is, its rows are blended here as well,
        // the plane's page being had: no walk of its own later.
        if (preview == Preview::kTarget &&
            withSourceRows(source, local, [&](const uint8_t* rows, int64_t step) {
                normal.normalRows(reinterpret_cast<uint32_t*>(out), outStep, reinterpret_cast<const uint32_t*>(rows),
                                  step, unsigned(local.nx), unsigned(local.ny));
            }))
            preview = Preview::kRows;
    } else {
        // Other modes need the mixed pixels first. They go into m_maskedRows, packed box.nx pixels
        // to a row, and are then blended with the layer's mode.
        preview = m_maskingPainter->GetMaskedTargetRows(local, m_maskedRows);
        if (preview == Preview::kRows) {
            LayerScreenBlenders::Loan blender = m_screenBlenders.layer(mode);
            // The source only marks that the input is an image: the rows are it.
            blender->setOutputImage(plane, 0, 0);
            blender->setInputImage(source, 0, 0, false);
            npc::GenericBlender::Buffers buffers;
            buffers.data[npc::GenericBlender::kOutput] = out;
            buffers.stride[npc::GenericBlender::kOutput] = uint64_t(outStep);
            buffers.data[npc::GenericBlender::kInput] = reinterpret_cast<uint8_t*>(m_maskedRows.data());
            buffers.stride[npc::GenericBlender::kInput] = uint64_t(box.nx);
            blender->blendBuffers(buffers, unsigned(box.nx), unsigned(box.ny));
        }
    }
    asItIs = preview == Preview::kTarget;
    return preview == Preview::kRows;
}

// Blends one layer or group into target and returns whether anything was drawn. With an
// originLayer the result is placed relative to that layer's offset, and addOffset adds the stack
// offset as well. An opacity of zero or more overrides the layer's own; otherwise plainOpacity
// chooses between GetOpacity and GetCompositeOpacity.
bool LayerStack::BlendLayerImage(Layer* layer, PaintOps* target, bool addOffset, const ilTile& tile,
                                 const ilXYobj<ilXYstruct<int>, int>& offset, bool generateMisc, unsigned int flags,
                                 Layer* originLayer, bool plainOpacity, float opacity)
{
    if (!layer || !target || !target->target_img())
        return false;
    ilImage* output = target->target_img();
    ilPageTileManager region;
    region.appendTile(tile);
    region.forceSyncPagsAndTiles();
    int originX = 0, originY = 0;
    if (originLayer)
        originLayer->GetOffset(originX, originY);

    ilTile box;
    int fromX = 0, fromY = 0;
    int lx = 0, ly = 0;
    layer->GetOffset(lx, ly);
    if (LayerGroup* group = LayerGroup::As_LayerGroup(layer)) {
        LayerGroupCompositeContext context;
        context.layerFlagMask = flags;
        context.tile = tile;
        context.stackOffsetX = offset.x;
        context.stackOffsetY = offset.y;
        context.updateTiles = &region;
        context.generateMiscImages = generateMisc;
        // A pass-through group blends its children straight into the output, each in its own mode,
        // so there is no image of the group to place afterwards.
        if (group->IsPassThrough()) {
            context.targetImage = output;
            context.targetHasStackOffset = addOffset;
            group->CompositeAll(context);
            return true;
        }
        // The group's image has its own bounds as the box, and the box's corner is also the source
        // corner.
        box = LayerImages::bounds(group->CompositeAll(context).get());
        fromX = box.x;
        fromY = box.y;
    } else {
        layer->ShrinkBounds(true, false);
        const ilTile bounds = layer->getLayerBounds(true);
        ilImage* image = layer->GetImage();
        // A layer with a non-clear fill has pixels everywhere, so the whole tile is drawn and not
        // just the content's bounds.
        if (image && !isFillClear(image)) {
            box = tile;
            fromX = tile.x - lx;
            fromY = tile.y - ly;
        } else {
            box = ilTile(bounds.x + lx, bounds.y + ly, 0, bounds.nx, bounds.ny, 1);
            fromX = bounds.x;
            fromY = bounds.y;
        }
    }
    // The thumbnail is still made for a layer with nothing to draw, and false tells the callers
    // that the composite gained nothing from it.
    if (box.isEmpty() || layer->GetLayerBlendMode() == kPSDBlendPassThrough) {
        if (generateMisc)
            layer->GetThumbnailImage(tile, offset.x, offset.y, 1.0f);
        return false;
    }

    int dx = box.x - originX, dy = box.y - originY;
    if (addOffset) {
        dx += offset.x;
        dy += offset.y;
    }
    // The stroke is merged over the content's own place on the canvas.
    const ilTile stackBox(box.x, box.y, 0, box.nx, box.ny, 1);
    bool opaque = false;
    qo::Reference<ilImage> source = layer->GetCompositeSource(stackBox, opaque);
    const float layerOpacity =
        opacity >= 0 ? opacity : plainOpacity ? layer->GetOpacity() : layer->GetCompositeOpacity();
    // The source is placed so that its column fromX falls on dx. For a layer at offset 30 whose
    // content starts at 10, box.x is 40; with an origin of 25, dx is 15 and the source goes to 5,
    // so column 10 lands on 15.
    blendBands(layer->GetLayerBlendMode(), output, source, dx - fromX, dy - fromY, opaque ? 1.0f : layerOpacity,
               ilTile(dx, dy, 0, box.nx, box.ny, 1));
    if (generateMisc)
        layer->GetThumbnailImage(tile, offset.x, offset.y, 1.0f);
    return true;
}

// Flattens the top-level layers that share at least one bit with flags into a new image owned by
// the caller, apart from the stored composites. Bit 0x8000 also decides the base: the background
// fill with it, transparent without it. Mask and stencil layers are left out.
qo::Reference<ilSmartImage> LayerStack::CompositeAll(unsigned int flags)
{
    qo::Reference<ilSmartImage> image(new ilSmartImage(nullptr, 0, 0, 0, -1));
    UpdateBrushClippingRect();
    fillBox(image.get(), m_canvasTile, (flags & 0x8000u) ? backgroundFill() : 0u);
    qo::Reference<PaintOps> painter(new PaintOps(image.get(), 1));
    painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
    const ilXYobj<ilXYstruct<int>, int> offset(m_stackOffsetX, m_stackOffsetY);
    for (Layer* layer = m_firstLayer.get(); layer; layer = layer->GetNext()) {
        if ((layer->GetLayerFlags() & flags) && takesPart(layer) && !layer->IsMaskLayer() && !layer->IsStencilLayer())
            BlendLayerImage(layer, painter.get(), false, m_canvasTile, offset, m_generateMiscImages, flags, nullptr,
                            false);
    }
    return image;
}

void LayerStack::MakeMaskComposite(ilTile*)
{
    // An open paint operation (a fill as much as a stroke) keeps the painter
    // it writes through and the mask it will apply when it closes.
    if (m_compositeSuspension > 0 || PaintCore.InBrushStroke() || PaintCore.InBrushPreview() ||
        PaintOps::InOperation())
        return;
    m_paintingMaskImage.reset();
    Layer* current = m_currentLayer.get();
    Layer* selection = m_selectionMaskLayer.get();
    // The selection mask comes first and replaces the current layer's own mask instead of being
    // combined with it. If it is itself the current layer it does not mask its own painting.
    if (selection && !selection->getLayerBounds(true).isEmpty() && selection != current) {
        m_selectionVisible = true;
        UpdateBrushClippingRect();
        m_paintingMaskImage = selection->MakeMaskImage(m_canvasTile, true);
    } else {
        m_selectionVisible = false;
        if (current)
            m_paintingMaskImage = current->MakeMaskImage(m_canvasTile, false);
    }
    // Without a mask the old masking painter stays for now; the next GetCurrentLayerPainter call
    // outside an operation drops it.
    if (!m_paintingMaskImage)
        return;
    if (current && m_currentLayerPainter)
        m_currentLayerPainter->retarget(current->GetImage(), false, false);
    // The masking painter is dropped so that the call below builds a new one around the new mask.
    m_maskingPainter.reset();
    GetCurrentLayerPainter();
}

// Returns the painter for the current layer's pixels or stencil, wrapped in a masking painter when
// a painting mask applies. The pointer belongs to this object's members and can change whenever
// the current layer, the mask or the stencil mode does, so callers should ask again rather than
// keep it.
PaintOps* LayerStack::GetCurrentLayerPainter()
{
    // A stroke has to end on the painter it began with, so nothing is retargeted while one is
    // running.
    if (PaintCore.InBrushStroke())
        return m_currentLayerPainter.get();
    Layer* current = m_currentLayer.get();
    // This comes before GetStencil is read just below.
    if (current && m_targetStencil)
        current->StartStencilling();
    ilImage* image = !current ? nullptr : m_targetStencil ? current->GetStencil() : current->GetImage();
    // The plain painter is moved to the new image instead of being replaced, and only if the image
    // differs.
    if (m_plainPainter && image && m_plainPainter->target_img() != image)
        m_plainPainter->retarget(image, false, false);
    else if (!m_plainPainter && image)
        m_plainPainter = new PaintOps(image, 1);
    m_currentLayerPainter = m_plainPainter;

    // Without a current layer there is nothing to paint through a mask.
    const bool masked = m_paintingMaskImage && !m_paintingMaskImage->getBounds().isEmpty() && current && m_plainPainter;
    if (masked) {
        int kx = 0, ky = 0;
        current->GetOffset(kx, ky);
        if (m_maskingPainter) {
            // An existing masking painter is given the plain painter and mask again, since either
            // may have changed; the layer's offset relates the mask's canvas coordinates to the
            // layer's.
            m_maskingPainter->painter(m_plainPainter.get());
            m_maskingPainter->mask(m_paintingMaskImage.get(), kx, ky);
        } else {
            m_maskingPainter = new MaskingPaintOps(m_plainPainter.get(), m_paintingMaskImage.get(), kx, ky);
        }
        m_currentLayerPainter = m_maskingPainter;
    } else if (m_maskingPainter && !PaintOps::InOperation()) {
        m_maskingPainter.reset();
    }
    UpdateBrushClippingRect();
    return m_currentLayerPainter.get();
}

void LayerStack::GenerateMiscImages()
{
    for (Layer* layer = m_firstLayer.get(); layer; layer = layer->GetNext()) {
        UpdateBrushClippingRect();
        // Only top-level items are asked here, a group as a whole.
        layer->GetThumbnailImage(m_canvasTile, m_stackOffsetX, m_stackOffsetY, 1.0f);
    }
}

void LayerStack::UpdateBrushClippingRect()
{
    // The canvas tile is the plane's extent in canvas coordinates. A plane 800 wide with a stack
    // offset of 50 gives a tile from -50 to 750. It must be renewed after the plane or the offset
    // changes, as composites, masks and updates are all cut to it.
    ilTile plane = LayerImages::bounds(m_imagePlane.get());
    plane.x -= m_stackOffsetX;
    plane.y -= m_stackOffsetY;
    m_canvasTile = plane;
}

void LayerStack::ResumeComposites()
{
    const int was = m_compositeSuspension--;
    // Suspensions nest, so only the call that ends the last one goes on.
    if (was > 1)
        return;
    // Also repairs an extra call, which would otherwise leave the count at -1. The count must no
    // longer be positive here, or MakeBelow and MakeAbove would return at once.
    m_compositeSuspension = 0;
    MakeBelow();
    MakeAbove();
    UpdateBrushClippingRect();
    // Changes made during the suspension were not drawn, so the whole canvas is queued; the
    // drawing itself is left to the next update.
    appendCanvasToUpdate();
}

void LayerStack::appendCanvasToUpdate()
{
    m_updateRegions.appendTile(m_canvasTile);
    // The tile list is brought into step at once, because the update reads its tiles directly.
    m_updateRegions.forceSyncPagsAndTiles();
}

// The flags say which composites to remake. Callers that have just made the one they need pass
// false for both, and the composites are then used as they stand.
void LayerStack::RedrawEntireCanvas(bool below, bool above)
{
    GetCurrentLayerPainter();
    // The canvas tile has to be current before it is queued on the next line.
    UpdateBrushClippingRect();
    appendCanvasToUpdate();
    if (below)
        MakeBelow();
    if (above)
        MakeAbove();
    ForceUpdate();
}
