#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "BlendMode.h"
#include "BrushParameters.h"
#include "DrawStampParams.h"
#include "Stamp.h"
#include "StampImageCache.h"
#include "ilImage.h"
#include "ilLockedTile.h"
#include "ilTile.h"
#include "qoLinearMatrix.h"
#include "qoReference.h"

namespace npc {

class GenericBlender;
class ThreadPool;

// Draws single brush stamps into a target image.  For each stamp it
// quantises the parameters (so that repeats come from its stamp cache),
// builds an 8-bit coverage mask from a radial falloff profile in row bands on
// the worker pool, multiplies in the brush tip, prepares a colour image from
// the brush grain, and blends the stamp's box into the target through the
// blender of the stroke's blend mode.  Used on the painting thread only.
class StampRenderer
{
public:
    static constexpr int kProfileEntries = 11059;
    static constexpr uint64_t kCacheBudget = 67108864; // 64 MiB
    static constexpr float kMaxReach = 2048;           // pixels from a stamp's centre

    StampRenderer(qo::Reference<ilImage> target, qo::Reference<ilImage> targetLowerBits);
    virtual ~StampRenderer();
    StampRenderer(const StampRenderer&) = delete;
    StampRenderer& operator=(const StampRenderer&) = delete;

    // Null: colour (0, 0, 0, 1), profile type 8, maximum radius 10, maximum
    // opacity 1.  During a stroke the stroke ends and begins again with the
    // same mode, so blender and mode settings follow the new brush.  A brush
    // whose stamps look different empties the cache.
    void setParameters(const BrushParameters* params);
    const BrushParameters& getParameters() const { return m_params; }
    BrushParameters& getParameters() { return m_params; }

    void setTargetImage(qo::Reference<ilImage> target, qo::Reference<ilImage> targetLowerBits);
    const qo::Reference<ilImage>& getTargetImage() const { return m_target; }
    const qo::Reference<ilImage>& getTargetLowerBitImage() const { return m_targetLowerBits; }

    // The colour source that replaces the paint colour (the paint a smudge or
    // marker brush has picked up), at its offset or, unless fixedPosition,
    // at that offset from each stamp's corner.
    void setCustomColorImage(qo::Reference<ilImage> image, qo::Reference<ilImage> lowerBits, bool fixedPosition,
                             int x, int y);
    const qo::Reference<ilImage>& getCustomColorImage() const { return m_customColor; }
    const qo::Reference<ilImage>& getCustomColorLowerBitImage() const { return m_customColorLowerBits; }

    void setAlphaLocked(bool locked) { m_alphaLocked = locked; }
    // The pool the bands and the blend run on; null (the start) means the
    // process's.
    void setThreadPool(ThreadPool* pool);
    void setUsingStampCache(bool use) { m_useCache = use; }
    const std::shared_ptr<StampImageCache>& getStampImageCache() const { return m_cache; }

    // A stroke: begin with the brush blend mode, one draw per stamp, end.
    void begin(BlendMode mode);
    void end();
    bool begun() const { return m_begun; }
    // The mode of the stroke begun last.
    BlendMode blendMode() const { return m_blendMode; }
    // The box the stamp changed.
    ilTile draw(const DrawStampParams& p);
    // Between holdPages(true) and holdPages(false) the target's pages a
    // stamp was blended into (one, or up to four across page edges; the
    // low-order bits' too) stay locked for the next stamps inside them, so
    // that a run of small stamps along a stroke locks them once rather than
    // once a stamp.  Nothing else may read or write the target meanwhile.
    // end() and a new target let go of them too.
    void holdPages(bool hold);

    DrawStampParams quantizeParameters(const DrawStampParams& p, float hardness, bool scaleByHardness) const;
    // The radius factor of a hardness in [0, 1]: 1 at 1, up to 1.3 at 0.
    static float getStampScaleValueRegardtoHardness(float hardness);
    float compatibleHardness() const { return compatibleHardness(m_params); }
    static float compatibleHardness(const BrushParameters& params);

    // Rows of a mask band for a stamp of side pixels over workers threads:
    // never fewer than 32768 pixels.
    static int bandRows(int side, int workers);
    // The 64-bit cache key of a quantised stamp; false when the stamp lies
    // outside what a key can tell apart exactly.
    static bool cacheKey(const DrawStampParams& q, unsigned long long& key);

    // The tables, for tests: exp(-t^2 / 2) x 65535 over 0 .. 3.5 standard
    // deviations; the last stamp's profile by sixteenths of a pixel; and its
    // average over one pixel for small stamps.
    static const std::array<uint16_t, kProfileEntries>& normalDistribution();
    const std::array<uint8_t, kProfileEntries>& currentProfile() const { return m_profile; }
    const std::array<uint8_t, 144>& rerangedProfile() const { return m_reranged; }
    void generateCurrentProfile(float radius);
    void generateRerangedProfile(float radius);
    // Stamps whose masks were computed rather than taken from the cache.
    uint64_t computedStamps() const { return m_computedStamps; }

protected:
    virtual void doSetParameters() {}
    virtual void doBegin() {}
    virtual void doEnd() {}
    virtual ilTile doDraw(const DrawStampParams& q);

private:
    // A tip or grain image pre-packed; kept while the image it was made
    // from is the one asked for.
    struct PrePacked
    {
        qo::Reference<ilImage> source;
        std::vector<uint32_t> words;
        int width = 0;
        int height = 0;
    };

    void setModeParameters();
    // The image to use, kept while it is at least side x side.
    static void ensureImage(qo::Reference<ilImage>& image, int side, int channels);
    // A flat image of channels channels from the tip or grain, or null.
    static qo::Reference<ilImage> brushImage(ImagePaintObj* object, int w, int h, int channels);
    static void prePackTip(PrePacked& packed, ilImage* tip);
    static void prePackGrain(PrePacked& packed, ilImage* grain);
    bool writesInput() const;
    void findTargetPaging();
    // Blends a stamp in the brush colour whose box lies in one page of the
    // layer, or across two or four, straight through the blender's rows, a
    // piece a page as the walk cuts it; false leaves it to the blender's
    // walk, which gives the same pixels at a fixed cost that outweighs a
    // stamp of a few pixels.
    bool blendInPages(const ilTile& box, ilImage* mask, int maskX, int maskY);
    // One piece of a stamp through the blender's rows, from its locked pages.
    void blendPiece(const ilTile& part, const ilPage* page, const ilPage* lowPage, const ilPage* maskPage, int maskX,
                    int maskY, int maskWidth);
    // A page of the target and the page of its low-order bits there,
    // locked together; their page is null when not locked.
    struct PagePair
    {
        ilLockRequest target;
        ilLockRequest low;
    };
    void releaseHeldPages();
    void unlockPages(PagePair& pages);
    // The held pages that part lies in, or -1.
    int heldPagesOf(const ilTile& part) const;

    BlendMode m_blendMode = eBlendNormal;
    std::shared_ptr<GenericBlender> m_blender;
    BrushParameters m_params;
    qo::Reference<Stamp> m_stamp;
    qo::Reference<ilImage> m_target;
    qo::Reference<ilImage> m_targetLowerBits;
    // A smart image of 4-byte pixels (no fixed edges to clip to) and its
    // page size, found when a stroke begins or the target changes.
    bool m_targetPaged = false;
    int m_targetPageWidth = 1;
    int m_targetPageHeight = 1;
    // The pages a run holds (see holdPages): the last stamp's, up to four
    // where it lay across page edges.
    bool m_holdPages = false;
    std::array<PagePair, 4> m_held{};
    int m_heldCount = 0;
    qo::Reference<ilImage> m_mask;  // when the cache is off
    qo::Reference<ilImage> m_color; // when the cache is off, and for the modes that pick up
    uint32_t m_packedColor = 0xff000000u; // the brush colour premultiplied, packed by begin
    bool m_alphaLocked = false;
    qo::Reference<ilImage> m_customColor;
    qo::Reference<ilImage> m_customColorLowerBits;
    bool m_customFixed = false;
    int m_customX = 0;
    int m_customY = 0;
    PrePacked m_tip;
    PrePacked m_grain;
    bool m_useCache = true;
    std::shared_ptr<StampImageCache> m_cache;
    bool m_begun = false;
    // The profile tables of the stamp being drawn; the bands read them.
    std::array<uint8_t, kProfileEntries> m_profile{};
    int m_profileEnd = 0; // m_profile is zero from here on
    // What the tables were made for; the version counts profiles made, so
    // that the reranged table follows the profile it averages.
    float m_profileRadius = 0;
    float m_profileHardness = 0;
    uint64_t m_profileVersion = 0;
    std::array<uint8_t, 144> m_reranged{};
    float m_rerangedRadius = 0;
    uint64_t m_rerangedVersion = 0;
    uint64_t m_computedStamps = 0;
    ThreadPool* m_pool = nullptr;
};

} // namespace npc
