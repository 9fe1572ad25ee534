/*
 * Stores private copies of partial layer composites and hands back the longest one that matches
 * the start of a requested id list. The caller names the canvas first with SetCanvas, asks with
 * GetCacheImage, and offers its growing composite through NotifyCacheImage. Changes to layers
 * remove the entries that contain them, while RemapLayerIds keeps entries usable when ids are
 * renumbered.
 */
#include "LayersBlendCache.h"

#include "ilSmartImage.h"

namespace {

// A new image holding a copy of source over its bounds; pages are shared
// copy-on-write where the store can.
qo::Reference<ilSmartImage> copyOf(ilSmartImage* source)
{
    // A null source or one with empty bounds yields an empty image, not a null reference.
    qo::Reference<ilSmartImage> copy(new ilSmartImage(nullptr, 0, 0, 0, -1));
    if (source) {
        const ilTile box = source->getBounds();
        if (!box.isEmpty())
            copy->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, source, box.x, box.y, 0, nullptr, 1);
    }
    return copy;
}

bool holds(const qo::vector<unsigned int>& list, unsigned int id)
{
    for (unsigned int entry : list) {
        if (entry == id)
            return true;
    }
    return false;
}

bool isPrefixOf(const qo::vector<unsigned int>& prefix, const qo::vector<unsigned int>& ids)
{
    // Refusing an empty prefix is what lets GetCacheImage take the last id of a match.
    if (prefix.empty() || prefix.size() > ids.size())
        return false;
    for (int k = 0; k < prefix.size(); ++k) {
        if (prefix[k] != ids[k])
            return false;
    }
    return true;
}

} // namespace

LayersBlendCache& LayersBlendCache::operator=(LayersBlendCache& other)
{
    // Without this check, self-assignment would clear the entries before copying them.
    if (&other == this)
        return *this;
    m_entries.clear();
    for (const LayerGroupCache& entry : other.m_entries)
        m_entries.append(LayerGroupCache{entry.layerIds, copyOf(entry.image.get())});
    m_canvasBox = other.m_canvasBox;
    m_background = other.m_background;
    return *this;
}

void LayersBlendCache::SetCanvas(const ilTile& box, std::uint32_t background)
{
    if (LiesOver(box, background))
        return;
    m_entries.clear();
    m_canvasBox = box;
    m_background = background;
}

bool LayersBlendCache::GetCacheImage(const qo::vector<unsigned int>& ids, unsigned int& lastId,
                                     ilSmartImage* destination)
{
    const LayerGroupCache* best = nullptr;
    for (const LayerGroupCache& entry : m_entries) {
        if (isPrefixOf(entry.layerIds, ids) && (!best || entry.layerIds.size() > best->layerIds.size()))
            best = &entry;
    }
    if (!best)
        return false;
    lastId = best->layerIds.back();
    // A null destination still gets the hit and its last id, without a copy of pixels.
    if (destination && best->image) {
        const ilTile box = best->image->getBounds();
        if (!box.isEmpty())
            destination->copyTile3D(box.x, box.y, 0, box.nx, box.ny, 1, best->image.get(), box.x, box.y, 0,
                                    nullptr, 1);
    }
    return true;
}

void LayersBlendCache::NotifyCacheImage(const qo::vector<unsigned int>& ids, ilSmartImage* image)
{
    if (ids.size() < 3)
        return;
    for (const LayerGroupCache& entry : m_entries) {
        // As a stack grows from an empty cache, the run of 3 is kept, 4 and 5 are refused for
        // being 1 and 2 longer, and 6 is kept.
        const int difference = entry.layerIds.size() - ids.size();
        if (difference == 1 || difference == 2 || difference == -1 || difference == -2)
            return;
    }
    m_entries.append(LayerGroupCache{ids, copyOf(image)});
}

void LayersBlendCache::NotifyLayersChanged(const qo::vector<unsigned int>& ids)
{
    // The position advances just when nothing is erased, since an erase moves the next entry into
    // the same slot.
    for (int k = 0; k < m_entries.size();) {
        bool stale = false;
        for (unsigned int id : ids)
            stale = stale || holds(m_entries[k].layerIds, id);
        if (stale)
            m_entries.erase(m_entries.begin() + k);
        else
            ++k;
    }
}

void LayersBlendCache::NotifyLayerChanged(const unsigned int& id)
{
    NotifyLayersChanged(qo::vector<unsigned int>{id});
}

void LayersBlendCache::Clear()
{
    m_entries.clear();
}

void LayersBlendCache::RemapLayerIds(const qo::vector<unsigned int>& oldIds, const qo::vector<unsigned int>& newIds)
{
    // Surplus ids in the longer list are ignored.
    const int pairs = oldIds.size() < newIds.size() ? oldIds.size() : newIds.size();
    for (LayerGroupCache& entry : m_entries) {
        for (unsigned int& id : entry.layerIds) {
            for (int k = 0; k < pairs; ++k) {
                if (id == oldIds[k]) {
                    id = newIds[k];
                    // Stopping at the first match keeps replacements from chaining: with old ids
                    // 1, 2 and new ids 2, 3, an entry's 1 becomes 2 and not 3.
                    break;
                }
            }
        }
    }
}
