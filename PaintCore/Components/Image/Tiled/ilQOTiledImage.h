#pragma once

#include "ilPixel.h"
#include "ilSize.h"
#include "ilTile.h"
#include "ilZUZImage.h"
#include "qoReference.h"
#include "qoTiledImage.h"

class ilSmartImage;

// A generic tiled image (qoTiledImage) seen as an image of the image library,
// with page-by-page copies to and from smart images.  It holds one unsigned
// byte per pixel (masks) or four (colour); other channel counts are refused:
// the image is then left without pixels and every operation answers
// ilBAD_CHANNEL_COUNT.
//
// Buffers of its tile operations always hold its own layout: one or four
// unsigned bytes per pixel, interleaved, rows of the buffer box's width.  A
// configuration naming another layout is refused (ilNOT_ALLOWED); z is not
// used.  Outside its tiles it reads as its fill.
//
// The tiles come from the memory manager's fixed reserve; the callers reserve
// it beforehand (PCoreMemMgr::lockFixedAllocators).
class ilQOTiledImage : public ilZUZImage {
public:
    static constexpr ilClassList classList{"ilQOTiledImage", &ilImage::classList};

    // Blocks of the bulk copies between images: at most 512 x 512 pixels.
    static constexpr int kBlockSize = 512;

    // Reads as fill everywhere until written; tiles over (0, 0) to size.
    ilQOTiledImage(ilSize size, const ilPixel& fill);
    // Over size.x x size.y pixels of data (packed, one or four bytes each),
    // copied in; the tiles stay filled.  The fill is transparent.
    ilQOTiledImage(ilSize size, void* data);
    // Tiles over box only; the size reaches from the origin to box's far edge.
    ilQOTiledImage(const ilTile& box, const ilPixel& fill);
    // The box of source copied in, with source's size and fill.
    ilQOTiledImage(ilImage* source, const ilTile& box);
    ~ilQOTiledImage() override;

    const char* getDefaultDescription() const override;
    const ilClassList* getClassId() const override;

    // The tiled image; null when the channel count was refused.
    qo::Reference<qoTiledImage::Image> image() const { return m_image; }

    // The tiled fill takes the low 8 bits of the truncated elements.
    ilStatus setFill(const ilPixel& fill) override;

    // Each returns the first failing status.
    ilStatus getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by, int bz,
                          int bnx, int bny, int bnz, const ilConfig* config) override;
    ilStatus setSubTile3D(int x, int y, int z, int nx, int ny, int nz, const void* data, int bx, int by, int bz,
                          int bnx, int bny, int bnz, const ilConfig* config) override;
    // Between images in blocks of at most 512 x 512 pixels, converting through
    // other's tile operations; from a smart image at the same origin page by
    // page.  Copies into this image end by compacting uniform tiles.
    ilStatus copyTileCfg(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                         const ilConfig* config, int fromOther) override;
    // Whole tiles of the box become solid (no pixel memory); the part inside
    // exclude keeps its pixels.
    ilStatus fillTile3D(int x, int y, int z, int nx, int ny, int nz, const void* value, const ilConfig* config,
                        const ilTile* exclude) override;
    // The tile that holds each request's pixel, made filled and lent whole:
    // page origin at the tile's first pixel.
    ilStatus lockPageSet(ilLockRequest* requests, int mode, int count) override;
    void unlockPageSet(ilLockRequest* requests, int count) override;
    ilStatus MergeChangesIntoSeed() override;

    // The box of s, page by page: whole pages move as one block copy, solid
    // pages become solid tiles, pages without data empty ones.  The tiles grow
    // to hold box; the size grows to what was copied.
    ilStatus copyFromSmartImage(ilSmartImage* s, const ilTile& box);
    // The box of this image into s: whole filled tiles overwrite pages, solid
    // and empty ones make solid pages of their colour.
    ilStatus copyToSmartImage(ilSmartImage* s, const ilTile& box);

private:
    // Picks the typed image for a channel count; false (status set) for
    // counts other than 1 and 4.
    bool makeImage(int channels);
    void setAttributes(const ilSize& size, ilType type);
    int pixelBytes() const { return m_image ? m_image->pixelSize() : 0; }
    // ilOKAY when the image is usable and config names its own layout.
    ilStatus checkUsable(const ilConfig* config) const;
    // The packed pixels of r, with the fill where no tile lies.
    void readRect(void* dst, const qoTiledImage::Rect& r) const;
    ilStatus writeRect(const void* src, const qoTiledImage::Rect& r);
    ilStatus fillRect(const void* value, const qoTiledImage::Rect& r);
    // The tiled fill from a pixel of any type.
    void storeTiledFill(const ilPixel& fill);
    ilStatus copyInBlocks(const ilTile& box, ilImage* other, int dx, int dy, const ilConfig& transfer);
    ilStatus copyOutInBlocks(const ilTile& box, ilImage* other, int dx, int dy, const ilConfig& transfer);

    qo::Reference<qoTiledImage::Image> m_image;
    ilPixel m_fillPixel;
    ilSize m_imageSize;
};
