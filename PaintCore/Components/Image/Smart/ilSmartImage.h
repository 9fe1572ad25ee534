#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "SmartImage.h"
#include "ilSmartImageFlags.h"
#include "ilXY.h"
#include "ilZUZImage.h"
#include "qoReference.h"

class PageWrapper;

// The paged pixel store of every layer, mask and selection: an image whose
// pixels live in copy-on-write pages of 128 x 128 (4 unsigned bytes per pixel,
// premultiplied, red in the lowest byte; or 1 byte for masks), kept by the page
// table and, through the page cache, in memory or in a swap file.  A page of one
// value holds no memory.
//
// An image made over a seed starts as a copy-on-write view of the seed's pages,
// so that an undo record or a working copy costs no pixel memory until pixels
// change; images seeded by this one are its dependents, and survive it.  Outside
// its bounds every pixel equals the fill; the bounds grow as pixels are written
// and shrink again when pages turn back into fill.  The image reaches from the
// origin to the far edge of its bounds.
//
// Every operation runs under the page lock (SmartImageLock).
class ilSmartImage : public ilZUZImage, public ilSmartImageFlags {
public:
    static constexpr ilClassList classList{"ilSmartImage", &ilImage::classList};
    static constexpr uint32_t kAlive = 0xf00dfaceu;
    static constexpr uint32_t kDead = 0xdeadbeefu;
    // The class id that marks a smart image.
    static constexpr int kClassTag = 100;

    // Serial numbers; the first image gets 1.
    static int32_t SerialCount_;
    // -1 until the page cache reads "ZELTO_VQ_SMARTIMAGE_CHECKING", then 0 or 1.
    static int32_t SmartImageParanoidChecking_;

    // Over seed (or empty with the null pixel as fill); every caller passes
    // 0, 0, 0, -1 for the integers, of which the first two must be 0.
    ilSmartImage(ilImage* seed, int, int, int, int);
    // No seed; the fill gives channel count and type.
    explicit ilSmartImage(const ilPixel& fill);
    ~ilSmartImage() override;

    const char* getDefaultDescription() const override;
    const ilClassList* getClassId() const override;
    void reset() override;
    // The fill, also for the page margins around the bounds.
    ilStatus setFill(const ilPixel& fill) override;

    // Tile access.  Boxes are clamped to +-102,400 before writes touch pages;
    // whole-page fills make solid pages, and copies between smart images at
    // page-aligned offsets share whole pages.
    ilStatus getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by, int bz,
                          int bnx, int bny, int bnz, const ilConfig* config) override;
    ilStatus setSubTile3D(int x, int y, int z, int nx, int ny, int nz, const void* data, int bx, int by, int bz,
                          int bnx, int bny, int bnz, const ilConfig* config) override;
    ilStatus copyTileCfg(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                         const ilConfig* config, int fromOther) override;
    ilStatus fillTile3D(int x, int y, int z, int nx, int ny, int nz, const void* value, const ilConfig* config,
                        const ilTile* exclude) override;
    ilStatus seekTile3D(int x, int y, int z, int nx, int ny, int nz, const ilConfig* config,
                        ilSemaphore* semaphore, ilImage* requester) override;
    int hasPages() override;
    // Whole pages for direct access, retained in memory and pinned until
    // unlocked; mode bit 0x200 asks for writing.  Requests outside the limits
    // get no page and ilNOT_ALLOWED.
    ilStatus lockPageSet(ilLockRequest* requests, int mode, int count) override;
    void unlockPageSet(ilLockRequest* requests, int count) override;

    // Seeds.
    void SetSeedImage(ilImage* seed) override;
    ilStatus MergeChangesIntoSeed() override;
    ilImage* GetSeedImage() override;
    ilImage* GetSeed();
    // The box in which the page table takes pages from the seed.
    ilTile seedRegion() const { return m_seedRegion; }
    void AddDependency(ilSmartImage* dependent);
    void RemoveDependency(ilSmartImage* dependent);
    // dependent takes every page it still needs from this image and moves to
    // this image's own seed.
    void BreakDependency(ilSmartImage* dependent);
    void GetSeedImagePages();
    // The pages of the bounds (within box) made present when realize is set;
    // the rest of box becomes solid fill.
    void ReferenceSeedPages(ilTile* box, bool realize);
    // Writes the changes back into the seed: ilNO_SEED without one.
    ilStatus merge_into_seed();

    // A new image with this image's fill and a copy of its bounds, sharing
    // whole pages.
    qo::Reference<ilSmartImage> Replicate();

    // Bounds.
    ilTile getBounds() override;
    void SetBounds_(const ilTile& box, int keepPages);
    void AddToBounds_(const ilTile& box);
    void ExpandBounds(int margin);
    void ShrinkBounds_();
    // Trims the bounds to the pixel.
    void ForceShrinkAttempt(bool force);
    int IsPixelRowSolid_(int y);
    int IsPixelColumnSolid_(int x);
    bool IsTileSolid(const ilTile& box, bool noWalk);
    // Whether the page holding pixel (x, y) is solid as it stands (not walked
    // for it), and then its value (one byte in the low bits of an 8-bit
    // image): what a one-pixel read would give, without the read.
    bool SolidPageValue(int x, int y, uint32_t& value);

    // Repairs colour channels above alpha over the bounds.
    void ForceAlphaValid();

    // The transform of scaled and rotated drawing (ilSmartImageScale): about
    // the pivot, the scale (target size / source size per axis), then the
    // rotation by the angle in degrees; and the filters for reductions (minify:
    // neither scale above 1) and enlargements (magnify): 1 bilinear, 2 bicubic,
    // 3 stretched cubic, anything else nearest pixel.
    struct ScaleRotateInfo {
        float scaleX = 1, scaleY = 1;
        float pivotX = 0, pivotY = 0;
        float angle = 0;
        uint32_t minifyMode = 1, magnifyMode = 1;
    };
    using Point = ilXYobj<ilXYstruct<float>, float>;

    // Each makes the state on first use.
    void SetScaleFactors(float sx, float sy);
    void SetMinifyScaleMode(unsigned mode);
    void SetMagnifyScaleMode(unsigned mode);
    // The angle is brought into 0 .. 360 (360 itself stays); below 0.001 it is 0.
    void SetScaleAndRotation(float sx, float sy, float angle, float pivotX, float pivotY);
    const ScaleRotateInfo& scaleRotateInfo();

    // T(p) = R * S * (p - pivot) + S * pivot, and its inverse.
    Point transformPoint(const Point& p);
    Point inverseTransformPoint(const Point& t);
    // The box (x, y, w, h) transformed: the smallest x and y of its corners
    // and the extents.
    void getTargetSizeAndOffset(int x, int y, int w, int h, float& width, float& height, float& offsetX,
                                float& offsetY);
    // The same rounded to pixels: offsets half away from zero, the far edges
    // rounded and less the offsets.
    void getTargetSizeAndOffset(int x, int y, int w, int h, int& width, int& height, int& offsetX, int& offsetY);

    SmartImage& pageTable() { return m_pageTable; }
    // Every box written or filled since construction.
    const ilTile& changedRegion() const { return m_changedRegion; }
    int32_t serial() const { return m_smartSerial; }

private:
    void CommonInit(ilImage* seed, const ilPixel& fill);
    // Whether AddToBounds_(box) would change nothing: box lies in the bounds,
    // and they stand within the limits as the page table holds them.  The page
    // lock is held.
    bool boundsHold(const ilTile& box) const;
    // Prints "ZUZ: ERROR: Invalid ilSmartImage" and fails the check unless all
    // three signature words are alive.
    bool checkSignatures();
    // The fill as the page table keeps it.
    uint32_t fillWord();
    void storeFill();
    void computeSize();
    // Whether a row (or column) of pixels holds the fill only.
    bool isSolidLine(const ilTile& line, bool row);
    // Whether every page over box is a solid page of the fill, so that each of
    // its lines holds the fill only (false does not say that one does not).
    bool isSolidBand(const ilTile& box);
    // fillTile3D's value in this image's layout.
    ilStatus convertFill(const void* value, const ilConfig* config, uint32_t& word);
    ilStatus copyIntoThis(const ilTile& box, ilImage* other, int dx, int dy, int dz, const ilConfig* transfer,
                          bool share);
    ilStatus copyOutOf(const ilTile& box, ilImage* other, int dx, int dy, int dz, const ilConfig* transfer);
    ScaleRotateInfo& scaleRotate();

    uint32_t m_smartSignature = kAlive;
    int32_t m_smartSerial;
    SmartImage m_pageTable;
    ilTile m_bounds{0, 0, 0, 0, 0, 1};
    ilTile m_publishedBounds{0, 0, 0, 0, 0, 1};
    ilTile m_seedRegion{0, 0, 0, 0, 0, 1};
    int32_t m_shrinkPending = 0;
    std::vector<ilSmartImage*> m_dependents; // null holes where dependents left
    ilTile m_changedRegion{0, 0, 0, 0, 0, 1};
    std::unique_ptr<ScaleRotateInfo> m_scaleRotate; // made on first use
};

// image when it is a smart image (class id 100, or with UseNewImageID off the
// class name "ilSmartImage"); null otherwise and for null.
ilSmartImage* isSmartImage(ilImage* image);
