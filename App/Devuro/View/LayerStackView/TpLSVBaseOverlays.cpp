/*
 * Keeps a viewer's overlays in a list sorted by ascending z and asks for redraws when they change.
 * The public setters look up a record by handle or image and pass it to one shared private worker,
 * which accepts null as not found. A worker that changes what an overlay covers takes the bounds
 * before the change, applies it, and hands the area to invalidateTile with the caller's redraw
 * flag. The handle is the record's own address, so records stay put on the heap while the list is
 * sorted or moved to another viewer.
 */
#include <algorithm>
#include <climits>
#include <vector>

#include "ImageBlender.h"
#include "PaintManager.h"
#include "TpLSVBase.h"
#include "TpViewNeighbours.h"
#include "LayerStackTransform.h"

namespace {

// Both sides must be positive, so passing a tile with a zero width or height as override bounds
// turns the override off.
bool isSet(const ilTile& bounds)
{
    return bounds.nx > 0 && bounds.ny > 0;
}

} // namespace

// ---- one overlay ------------------------------------------------------------

ilTile TpLSVBase::OverlayInfo::bounds() const
{
    // The offset is not added to override bounds, so they stay where they are when the overlay
    // moves.
    if (isSet(m_overrideBounds))
        return m_overrideBounds;
    if (!m_image)
        return ilTile(m_offset.x, m_offset.y, 0, 0, 0, 0);
    ilTile tile = m_image->getBounds();
    tile.x += m_offset.x;
    tile.y += m_offset.y;
    return tile;
}

ilVQMemoryImg* TpLSVBase::OverlayInfo::drawnImage() const
{
    if (m_opacity < kLeastDrawnOpacity)
        return nullptr;
    // The fallback serves an overlay whose image was just swapped, and one whose copy could not be
    // made in fade.
    return m_fadedImage ? m_fadedImage.get() : m_image.get();
}

// Opacities from 30/255 up to 0.996 map onto the scale bytes 56 to 254: the
// faded copy is the image with every channel scaled by that byte over 255.
void TpLSVBase::OverlayInfo::fade()
{
    m_fadedImage.reset();
    if (!m_image || m_opacity < kLeastDrawnOpacity)
        return;
    if (m_opacity > 0.996f) {
        // Shares the image instead of copying it, as nothing needs scaling.
        m_fadedImage = m_image;
        return;
    }
    // Opacity 0.5 gives 142.5, cut to 142, so a is about 0.557.
    float a = float(int(m_opacity * 225.0f + 30.0f) & 255) / 255.0f;
    if (a < 0.0001f)
        a = 0;
    if (a > 0.9999f)
        a = 1;
    // The fill below changes pixels in place, so it works on a copy; the caller's image may be
    // used elsewhere at full strength.
    qo::Reference<ilVQMemoryImg> copy = m_image->Replicate();
    if (!copy)
        return;
    // Adding 0.5 before the cut brings back the byte chosen above, 142 for opacity 0.5, despite
    // float rounding. It goes into the top byte of the fill pixel.
    unsigned int scale = unsigned(a * 255.0f + 0.5f) << 24;
    qo::Reference<ImageBlender> blender(new ImageBlender(copy.get()));
    blender->SetBlendFunc(ImageBlender::kMaskIn);
    blender->fillTile(0, 0, copy->getWidth(), copy->getHeight(), &scale);
    m_fadedImage = copy;
}

// ---- the list ---------------------------------------------------------------

TpLSVBase::OverlayInfo* TpLSVBase::find(void* handle) const
{
    // The handle is only compared with the addresses of the owned records and not dereferenced, so
    // null or an unknown value simply finds nothing.
    for (const std::unique_ptr<OverlayInfo>& overlay : m_overlays) {
        if (handle && overlay.get() == handle)
            return overlay.get();
    }
    return nullptr;
}

TpLSVBase::OverlayInfo* TpLSVBase::find(ilVQMemoryImg* image) const
{
    // Several overlays may share an image; the one lowest in z order is found then.
    for (const std::unique_ptr<OverlayInfo>& overlay : m_overlays) {
        if (image && overlay->m_image.get() == image)
            return overlay.get();
    }
    return nullptr;
}

void TpLSVBase::sortByZ()
{
    // Stable, so overlays of equal z keep their order and a newly appended one stays above its
    // equals.
    std::stable_sort(m_overlays.begin(), m_overlays.end(),
                     [](const std::unique_ptr<OverlayInfo>& a, const std::unique_ptr<OverlayInfo>& b) {
                         return a->m_z < b->m_z;
                     });
}

void TpLSVBase::moveManipOverlaysTo(TpLSVBase& viewer)
{
    // Without this the loop would append to the list it is walking, and the clear would then drop
    // the overlays.
    if (&viewer == this)
        return;
    // Only the owning pointers move, so the handles callers hold stay valid in the new viewer. The
    // z values are kept, and at equal z the receiver's own overlays come first.
    for (std::unique_ptr<OverlayInfo>& overlay : m_overlays)
        viewer.m_overlays.push_back(std::move(overlay));
    m_overlays.clear();
    viewer.sortByZ();
}

void* TpLSVBase::addManipOverlay(ilVQMemoryImg* image, const Offset& offset, bool redraw, float opacity, bool damage)
{
    if (!image)
        return nullptr;
    int z = INT_MIN;
    // A highest z of 5 gives 6. INT_MAX is kept as it is because adding one would overflow; the
    // stable sort still puts the new overlay on top.
    for (const std::unique_ptr<OverlayInfo>& overlay : m_overlays)
        z = std::max(z, overlay->m_z == INT_MAX ? INT_MAX : overlay->m_z + 1);
    auto made = std::make_unique<OverlayInfo>();
    made->m_image = image;
    made->m_offset = offset;
    made->m_opacity = opacity;
    made->m_z = z;
    // Needs the image and the opacity set above.
    made->fade();
    // Taken before the record is moved into the list, which leaves made empty.
    OverlayInfo* overlay = made.get();
    m_overlays.push_back(std::move(made));
    sortByZ();
    if (damage)
        invalidateTile(overlay->bounds(), redraw);
    return overlay;
}

bool TpLSVBase::remove(OverlayInfo* overlay, bool redraw, bool damage)
{
    if (!overlay)
        return false;
    // The erase destroys the record, so its bounds are read first.
    const ilTile last = overlay->bounds();
    for (auto it = m_overlays.begin(); it != m_overlays.end(); ++it) {
        if (it->get() == overlay) {
            m_overlays.erase(it);
            // The erase invalidates the iterator, so the loop must not go on.
            break;
        }
    }
    if (damage)
        invalidateTile(last, redraw);
    return true;
}

bool TpLSVBase::removeManipOverlay(void*& handle, bool redraw, bool damage)
{
    // On failure the caller's handle is left as it was.
    if (!remove(find(handle), redraw, damage))
        return false;
    handle = nullptr;
    return true;
}

bool TpLSVBase::removeManipOverlay(ilVQMemoryImg* image, bool redraw, bool damage)
{
    return remove(find(image), redraw, damage);
}

bool TpLSVBase::moveTo(OverlayInfo* overlay, const Offset& offset, bool redraw)
{
    if (!overlay || (!redraw && overlay->m_offset == offset))
        return false;
    const ilTile before = overlay->bounds();
    overlay->m_offset = offset;
    ilTile tile = ilTileUnion(before, overlay->bounds());
    // An image of 20 x 10 moved from (100, 50) to (110, 50) gives the union (100, 50) with 30 x
    // 10, grown here to (98, 48) with 34 x 14.
    tile.x -= 2;
    tile.y -= 2;
    tile.nx += 4;
    tile.ny += 4;
    // The tools' overlays follow the canvas, so on a turned canvas the area
    // they cover is turned with it.
    const LayerStackTransform* transform =
        PaintCore.GetLayerStackTransform(TpViewNeighbours::theOne().currentDocumentLayerStack());
    // Skipped at angle 0, where getEnclosingTile would still enlarge the tile by a pixel.
    if (transform && transform->m_angle != 0)
        getEnclosingTile(tile, *transform, false);
    invalidateTile(tile, redraw);
    return true;
}

bool TpLSVBase::setManipOverlayOffset(void* handle, const Offset& offset, bool redraw)
{
    return moveTo(find(handle), offset, redraw);
}

bool TpLSVBase::setManipOverlayOffset(ilVQMemoryImg* image, const Offset& offset, bool redraw)
{
    return moveTo(find(image), offset, redraw);
}

bool TpLSVBase::setOpacity(OverlayInfo* overlay, float opacity, bool redraw)
{
    if (!overlay || (!redraw && overlay->m_opacity == opacity))
        return false;
    overlay->m_opacity = opacity;
    // With redraw set this also runs for an equal opacity, which brings the fading back after a
    // swap dropped it.
    overlay->fade();
    invalidateTile(overlay->bounds(), redraw);
    return true;
}

bool TpLSVBase::setManipOverlayOpacity(void* handle, float opacity, bool redraw)
{
    return setOpacity(find(handle), opacity, redraw);
}

bool TpLSVBase::setManipOverlayOpacity(ilVQMemoryImg* image, float opacity, bool redraw)
{
    return setOpacity(find(image), opacity, redraw);
}

bool TpLSVBase::setManipOverlayZPosition(void* handle, int z, bool redraw)
{
    OverlayInfo* overlay = find(handle);
    if (!overlay || overlay->m_z == z)
        return false;
    overlay->m_z = z;
    sortByZ();
    invalidateTile(overlay->bounds(), redraw);
    return true;
}

bool TpLSVBase::setManipOverlayOverrideBounds(void* handle, const ilTile& bounds, bool redraw)
{
    OverlayInfo* overlay = find(handle);
    if (!overlay)
        return false;
    // The old area may come from an earlier override or from the image; the union below covers it
    // together with the new one.
    const ilTile before = overlay->bounds();
    overlay->m_overrideBounds = bounds;
    invalidateTile(ilTileUnion(before, overlay->bounds()), redraw);
    return true;
}

bool TpLSVBase::swapImage(OverlayInfo* overlay, ilVQMemoryImg* image, bool redraw)
{
    if (!overlay || !image || !overlay->m_image)
        return false;
    const ilTile before = overlay->bounds();
    // The faded copy shows the old image. Once it is gone drawnImage falls back to the new image,
    // though an opacity below kLeastDrawnOpacity still draws nothing.
    overlay->m_fadedImage.reset();
    overlay->m_image = image;
    invalidateTile(ilTileUnion(before, overlay->bounds()), redraw);
    return true;
}

bool TpLSVBase::swapManipOverlayImages(void* handle, ilVQMemoryImg* image, bool redraw)
{
    return swapImage(find(handle), image, redraw);
}

bool TpLSVBase::swapManipOverlayImages(ilVQMemoryImg* old, ilVQMemoryImg* image, bool redraw)
{
    return swapImage(find(old), image, redraw);
}

void TpLSVBase::adjustOverlayZOrders(const qo::vector<TpOverlayOrder>& order)
{
    qo::vector<TpOverlayOrder> ranked = order;
    // Equal ranks keep the order in which the caller named them.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const TpOverlayOrder& a, const TpOverlayOrder& b) { return a.m_rank < b.m_rank; });
    std::vector<OverlayInfo*> named;
    std::vector<int> zs;
    for (const TpOverlayOrder& entry : ranked) {
        OverlayInfo* overlay = find(entry.m_handle);
        // Unknown handles are skipped, and a handle named twice counts once, at its lowest rank.
        if (overlay && std::find(named.begin(), named.end(), overlay) == named.end()) {
            named.push_back(overlay);
            zs.push_back(overlay->m_z);
        }
    }
    // With A at z 1 and rank 7, and C at z 3 and rank 2, named is C, A and the sorted values are
    // 1, 3, so C gets 1 and A gets 3. Overlays not named keep their z.
    std::sort(zs.begin(), zs.end());

    ilTile damaged;
    bool changed = false;
    for (size_t i = 0; i < named.size(); ++i) {
        if (named[i]->m_z == zs[i])
            continue;
        named[i]->m_z = zs[i];
        // The first changed overlay starts the area, so the default tile does not enter the union.
        damaged = changed ? ilTile(ilTileUnion(damaged, named[i]->bounds())) : named[i]->bounds();
        changed = true;
    }
    if (!changed)
        return;
    sortByZ();
    invalidateTile(damaged, true);
}

bool TpLSVBase::getManipOverlay(int index, ilVQMemoryImg*& image, Offset& offset, ilTile& bounds, float& opacity,
                                int& z)
{
    if (index < 0 || index >= int(m_overlays.size()))
        return false;
    const OverlayInfo& overlay = *m_overlays[index];
    // A bare pointer, kept alive by the overlay's own reference.
    image = overlay.m_image.get();
    offset = overlay.m_offset;
    bounds = overlay.bounds();
    opacity = overlay.m_opacity;
    z = overlay.m_z;
    return true;
}

const TpLSVBase::OverlayInfo* TpLSVBase::overlayAt(int index) const
{
    return index < 0 || index >= int(m_overlays.size()) ? nullptr : m_overlays[size_t(index)].get();
}

bool TpLSVBase::getManipOverlayInformation(ilVQMemoryImg* image, Offset& offset, ilTile& bounds, float& opacity,
                                           int& z)
{
    const OverlayInfo* overlay = find(image);
    if (!overlay)
        return false;
    offset = overlay->m_offset;
    bounds = overlay->bounds();
    opacity = overlay->m_opacity;
    z = overlay->m_z;
    return true;
}

bool TpLSVBase::getManipOverlayInformation(void* handle, ilVQMemoryImg** image, Offset& offset, ilTile& bounds,
                                           float& opacity, int& z)
{
    const OverlayInfo* overlay = find(handle);
    if (!overlay)
        return false;
    // Callers that do not need the image may pass null here.
    if (image)
        *image = overlay->m_image.get();
    offset = overlay->m_offset;
    bounds = overlay->bounds();
    opacity = overlay->m_opacity;
    z = overlay->m_z;
    return true;
}

const TpLSVBase::OverlayInfo* TpLSVBase::overlayInfo(void* handle) const
{
    return find(handle);
}

bool TpLSVBase::isAManipOverlay(ilVQMemoryImg* image) const
{
    return find(image) != nullptr;
}

void TpLSVBase::showCoordsOverlay(bool show)
{
    if (show == m_showCoordsOverlay)
        return;
    m_showCoordsOverlay = show;
    invalidateTile(viewerScreenBounds(), true);
}
