#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ilTile.h"
#include "qoReference.h"

class ilSmartImage;

// A layer's chain of halved copies of its display source, so that a display at
// a small zoom or a scaled copy starts from a copy near the size it needs.
// Level 0 stands for the source itself (no image, scale 1); the first real
// level is at most the display's size and half the source, each further one
// half the one before, down to 128 x 128 pixels.  The chain is rebuilt only
// when the source's bounds or the layer's change count differ from those it
// was built for.
class LayerMipmapImages
{
public:
    struct LayerMipmapItem
    {
        qo::Reference<ilSmartImage> image;
        float scale = 1.0f;
    };

    // A level stops the chain once it holds no more pixels than this.
    static constexpr std::int64_t kSmallestLevelPixels = 128 * 128;

    LayerMipmapImages();
    ~LayerMipmapImages();
    LayerMipmapImages(const LayerMipmapImages&) = delete;
    LayerMipmapImages& operator=(const LayerMipmapImages&) = delete;

    // No levels, bounds 0, 0, 0, 0, 0, 1 and change count 0.
    void Clear();
    // False for a null image.
    bool NeedRebuild(ilSmartImage* image, unsigned long long changeCount) const;
    // True when the chain was built anew.
    bool Build(ilSmartImage* image, unsigned long long changeCount, bool force);
    // The level nearest below scale (the halved level up to about 2/3 of the
    // way between two levels); its scale comes back in levelScale.  Null for
    // level 0 and without levels.
    qo::Reference<ilSmartImage> GetNearImage(float scale, float& levelScale) const;
    // The source scaled by scale over its bounds, nearest-pixel.
    static qo::Reference<ilSmartImage> GenerateScaledImage(ilSmartImage* source, float scale);

    int GetLevelCount() const { return static_cast<int>(m_levels.size()); }
    const LayerMipmapItem& GetLevel(int index) const { return *m_levels[static_cast<size_t>(index)]; }
    const ilTile& GetSourceBounds() const { return m_sourceBounds; }
    unsigned long long GetSourceChangeCount() const { return m_sourceChangeCount; }

private:
    void dropLevels();

    std::vector<std::unique_ptr<LayerMipmapItem>> m_levels;
    ilTile m_sourceBounds{0, 0, 0, 0, 0, 1};
    unsigned long long m_sourceChangeCount = 0;
};
