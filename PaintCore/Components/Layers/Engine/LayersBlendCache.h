#pragma once

#include <cstdint>

#include "ilTile.h"
#include "qoReference.h"
#include "qoVector.h"

class ilSmartImage;

// A layer stack's composites of runs of its bottom top-level layers, keyed by
// the layers' resource ids, bottom first.  Rebuilding the composite below the
// current layer starts from the longest cached run that is still unchanged.
// Only runs of 3, 6, 9 ... layers are kept, so the cache holds about a third of
// the layers below the current one.  Every entry was composed over one canvas
// box and one background, which the stack names before it asks or offers.
class LayersBlendCache
{
public:
    // One cached run: its ids and the composite of exactly those layers over
    // the background.  Copies share the image.
    struct LayerGroupCache
    {
        qo::vector<unsigned int> layerIds;
        qo::Reference<ilSmartImage> image;
    };

    LayersBlendCache() = default;
    LayersBlendCache(const LayersBlendCache&) = delete;
    // Copies every entry with an image of its own, so that the two caches
    // share no pixels that either may later change.
    LayersBlendCache& operator=(LayersBlendCache& other);

    // The canvas box that the background fills and the background's packed
    // value, which the composites asked and offered from now on lie over.
    // Entries made over another canvas or background hold other pixels than
    // the stack's composite of the same layers (a stack of another size may
    // have copied this cache with its layers), so all of them go.
    void SetCanvas(const ilTile& box, std::uint32_t background);
    // Whether the entries were composed over that canvas and background.
    bool LiesOver(const ilTile& box, std::uint32_t background) const
    {
        return box == m_canvasBox && background == m_background;
    }

    // Copies the composite of the longest cached run that begins ids into
    // destination (over that composite's bounds) and sets lastId to the run's
    // last id; false, touching nothing, when no run matches.
    bool GetCacheImage(const qo::vector<unsigned int>& ids, unsigned int& lastId, ilSmartImage* destination);
    // Offered after each layer joins a growing composite: keeps a copy when
    // the run has 3 or more layers and no entry is 1 or 2 layers longer or
    // shorter.
    void NotifyCacheImage(const qo::vector<unsigned int>& ids, ilSmartImage* image);
    // Drops every entry that holds any of the ids.
    void NotifyLayersChanged(const qo::vector<unsigned int>& ids);
    void NotifyLayerChanged(const unsigned int& id);
    void Clear();
    // Replaces, in every entry, each id equal to oldIds[k] by newIds[k].
    void RemapLayerIds(const qo::vector<unsigned int>& oldIds, const qo::vector<unsigned int>& newIds);

    int GetEntryCount() const { return m_entries.size(); }
    const LayerGroupCache& GetEntry(int index) const { return m_entries[index]; }

private:
    qo::vector<LayerGroupCache> m_entries;
    ilTile m_canvasBox{0, 0, 0, 0, 0, 1};
    std::uint32_t m_background = 0;
};
