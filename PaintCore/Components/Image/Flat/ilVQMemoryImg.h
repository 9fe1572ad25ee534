#pragma once

#include <cstdint>

#include "ilMemoryImg.h"
#include "qoReference.h"

struct Rect8f;
class QuadSolver;

// The flat raster behind all user-interface drawing: one block of 8-bit
// channels, interleaved, 1 channel (a mask or grey value) or 4 (one 32-bit word
// per pixel, memory bytes R, G, B, A, colour premultiplied by alpha).  Rows are
// packed and bottom-up: pixel (x, y) is element x + y * width, row 0 the bottom.
//
// Besides the memory image's interface it offers block-move fast paths for
// reads, copies and fills in its own layout, in-place rearrangements, and the
// scale, rotation, filter and colour state of the resampled reads.
class ilVQMemoryImg : public ilMemoryImg {
public:
    static constexpr ilClassList classList{"ilVQMemoryImg", &ilMemoryImg::classList};

    // Filter modes of the resampled reads; any other value is nearest-pixel.
    enum FilterMode : int32_t { kNearest = 0, kBilinear = 1, kBicubic = 2 };

    // One axis of a scaled read: for each destination coordinate firstDest ..
    // lastDest, the source coordinate in 24.8 fixed point.  Freed whenever scale
    // changes, and when the image's filter modes no longer match the copies.
    struct ScaleMap {
        ScaleMap() = default;
        ~ScaleMap();
        ScaleMap(const ScaleMap&) = delete;
        ScaleMap& operator=(const ScaleMap&) = delete;

        // Drops the map: null, range cleared.
        void freeMap();
        // Rebuilds the map for destination coordinates covering source start ..
        // end, sources clamped into [lo, hi - margin].
        void GrowTo_(unsigned start, unsigned end, unsigned lo, unsigned hi);

        uint32_t* m_map = nullptr; // owned, from qoMemAllocator
        uint32_t m_firstDest = 0;
        uint32_t m_lastDest = 0;
        int32_t m_minFilter = kBilinear;
        int32_t m_magFilter = kBilinear;
        float m_scale = 1.0f;
    };

    // Number of live instances (traced on the host's image debug code 8111).
    static int32_t MemoryImgCount;

    // Empty, interleaved.
    ilVQMemoryImg();
    // Owns its pixels; fill all zeros.  Every caller passes ilUChar, ilInterleaved.
    ilVQMemoryImg(const ilSize& size, ilType type, ilOrder order);
    // Over caller memory, which the image never frees.
    ilVQMemoryImg(void* data, const ilSize& size, ilType type, ilOrder order);
    // A copy of source's pixels, read once now.
    explicit ilVQMemoryImg(ilImage* source);
    ~ilVQMemoryImg() override;

    const char* getDefaultDescription() const override;
    const ilClassList* getClassId() const override;

    ilStatus getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by, int bz,
                          int bnx, int bny, int bnz, const ilConfig* config) override;
    ilStatus copyTileCfg(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                         const ilConfig* config, int fromOther) override;
    ilStatus fillTile3D(int x, int y, int z, int nx, int ny, int nz, const void* value, const ilConfig* config,
                        const ilTile* exclude) override;
    // Pages granted have origin and channel 0: the whole image is one page.
    ilStatus lockPageSet(ilLockRequest* requests, int mode, int count) override;

    // Resampled reads.  Destination buffers hold 8-bit pixels (1 channel) or
    // 32-bit pixels (4 channels), row stride in pixels.  A read reports its
    // status and does not keep it: a refused read leaves the image, and so its
    // later reads, copies and fills, as they were.
    //
    // The rectangle (source pixels), clamped to the image and scaled, lands
    // where the destination origin puts it.
    virtual ilStatus getScaleTile(float x, float y, float w, float h, void* dst, int dstW, int dstH);
    // The rectangle lands at (dstX, dstY); the destination origin is not used.
    virtual ilStatus getScaleTile(float x, float y, float w, float h, void* dst, int dstX, int dstY, int dstW,
                                  int dstH);
    // The whole image mapped onto quad (destination pixel coordinates).
    virtual ilStatus getDeformTile(const Rect8f& quad, void* dst, int dstW, int dstH, int perspective,
                                   double uExponent, double vExponent);
    // The rotated canvas view (4 channels) over the host's background colour;
    // outside fills beyond the rotated rectangle from the unrotated image.
    virtual ilStatus getCanvasRotateScaleTile(float x, float y, float w, float h, void* dst, int dstX, int dstY,
                                              int dstW, int dstH, bool outside);

    // Size and position of the destination bounding box of the rectangle after
    // scaling and rotation about the pivot.
    void getTargetSizeAndOffset(int x, int y, int w, int h, int& outW, int& outH, int& outX, int& outY);

    // A new 4-channel image reduced by block averaging; null when factor is not
    // in (0.00001, 0.5].
    qo::Reference<ilVQMemoryImg> BoxFilter(float factor);

    // A new image of the same size, type and fill holding a copy of the pixels.
    qo::Reference<ilVQMemoryImg> Replicate();

    // Repairs colour bytes above their alpha (4 channels).
    void ForceAlphaValid();
    // Byte-order swaps of every 4-channel pixel (bytes in memory order):
    void SwapBGRAToRGBA(); // b0 b1 b2 b3 -> b2 b1 b0 b3
    void SwapABGRToARGB(); // b0 b1 b2 b3 -> b0 b3 b2 b1
    void SwapABGRToRGBA(); // b0 b1 b2 b3 -> b3 b2 b1 b0
    void HorizontalFlip();
    void VerticalFlip();
    // Quarter turns, counter-clockwise and clockwise; width and height exchange.
    void SimpleRotateLeft();
    void SimpleRotateRight();
    // Exchanges width and height without moving pixels, for callers that have
    // rearranged the pixels themselves.
    void RotateDimensions();

    // Angle in degrees, brought into [0, 360]; pivot in source pixels.
    void SetScaleAndRotation(float xScale, float yScale, float angle, float pivotX, float pivotY);
    // Scale without rotation; the angle is kept.
    void SetScale(float xScale, float yScale);
    void SetFilterModes(int minFilter, int magFilter);
    void SetDestOrigin(float x, float y);
    // Each value 0 .. 1 becomes a byte; applied by the resampled reads only.
    void SetRGBAScaleAndOffset(float rScale, float gScale, float bScale, float aScale, float rOffset,
                               float gOffset, float bOffset, float aOffset);

    // Fits this image into target (same channel count) keeping the aspect
    // ratio, from target's origin; false when an intermediate image could not
    // be had (target unchanged) or a read failed.
    bool CalculateThumbnail(ilVQMemoryImg* target);
    // Writes the selection outline of mask (one byte per pixel, this image's
    // geometry) as moving black and white stripes; box limits the area.
    void MarchingAntsApply(const unsigned char* mask, unsigned int phase, ilTile* box);

protected:
    // The process-wide bicubic weights: 256 entries of four 8-bit weights for
    // offsets -1, 0, +1, +2 (byte 0 first), each entry summing to 256.
    static const uint32_t* bicubicWeights();

    // Clamps the rectangle to the image; first destination coordinates in scaled
    // space, and the pixels per row and rows the samplers write at (dstX, dstY).
    void calculateDestRect(float x, float y, float w, float h, int dstX, int dstY, int dstW, int dstH,
                           int& firstX, int& firstY, unsigned& count, unsigned& rows);
    // The rotated read's destination box and the source offsets of its corners
    // c1 (minX, minY), c2 (maxX, minY), c3 (minX, maxY), c4 (maxX, maxY).
    void calculateDestRect(float x, float y, float w, float h, int, int, int, int, float& c1x, float& c1y,
                           float& c2x, float& c2y, float& c3x, float& c3y, float& c4x, float& c4y, int& dstX,
                           int& dstY, unsigned& count, unsigned& rows);

    // Axis-aligned samplers.
    template <class Pixel>
    ilStatus scaleTilePoint(float x, float y, float w, float h, Pixel* dst, int dstX, int dstY, int dstW, int dstH);
    ilStatus scaleTileBilinear(float x, float y, float w, float h, unsigned char* dst, int dstX, int dstY,
                               int dstW, int dstH);
    ilStatus scaleTileBilinear(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY,
                               int dstW, int dstH);
    ilStatus scaleTileBicubic(float x, float y, float w, float h, unsigned char* dst, int dstX, int dstY,
                              int dstW, int dstH);
    ilStatus scaleTileBicubic(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY,
                              int dstW, int dstH);

    // Rotated samplers; samples outside the image take the fill value.
    void rotateTilePoint(float x, float y, float w, float h, unsigned char* dst, int dstX, int dstY, int dstW,
                         int dstH);
    void rotateTilePoint(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY, int dstW,
                         int dstH);
    void rotateTileBilinear(float x, float y, float w, float h, unsigned char* dst, int dstX, int dstY,
                            int dstW, int dstH);
    void rotateTileBilinear(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY, int dstW,
                            int dstH);
    void rotateTileBicubic(float x, float y, float w, float h, unsigned char* dst, int dstX, int dstY, int dstW,
                           int dstH);
    void rotateTileBicubic(float x, float y, float w, float h, unsigned int* dst, int dstX, int dstY, int dstW,
                           int dstH);
    void rotateCanvasRotateTileBilinear(unsigned int* dst, int dstX, int dstY, int dstW, int dstH, float x,
                                        float y, float w, float h, bool outside);

    // Deformed samplers; pixels the solver cannot place stay unchanged.
    void deformTilePoint(QuadSolver* solver, unsigned char* dst, int dstW, int dstH);
    void deformTilePoint(QuadSolver* solver, unsigned int* dst, int dstW, int dstH);
    void deformTileBilinear(QuadSolver* solver, unsigned char* dst, int dstW, int dstH);
    void deformTileBilinear(QuadSolver* solver, unsigned int* dst, int dstW, int dstH);
    void deformTileBicubic(QuadSolver* solver, unsigned char* dst, int dstW, int dstH);
    void deformTileBicubic(QuadSolver* solver, unsigned int* dst, int dstW, int dstH);

    ScaleMap m_xScaleMap;
    ScaleMap m_yScaleMap;
    float m_destOriginX = 0.0f, m_destOriginY = 0.0f; // scaled-space position of destination (0, 0)
    float m_pivotX = 0.0f, m_pivotY = 0.0f;           // in source pixels
    float m_rotation = 0.0f;                          // degrees, 0 = none
    float m_rotationCos = 1.0f, m_rotationSin = 0.0f;
    int32_t m_minFilter = kBilinear; // neither factor above 1, and deformed reads
    int32_t m_magFilter = kBilinear; // either factor above 1
    uint32_t m_rgbaScale = 0xFFFFFFFFu; // R in the low byte; all 255 is the identity
    uint32_t m_rgbaOffset = 0;
    bool m_noRotation = true;

private:
    void initFlat(const ilSize& size, ilType type);
    // Null for a configuration that describes the image's own layout.
    const ilConfig* foreignLayout(const ilConfig* config) const;
    // 8-bit channels, 1 or 4 of them, interleaved: the layout of the fast paths.
    bool hasFlatLayout() const;
    void traceCount(const char* what) const;
    // The pixels when the image holds 1 or 4 channels and has memory, else null.
    uint8_t* movablePixels();
    enum Sampler { kPointSampler, kBilinearSampler, kBicubicSampler };
    // Runs the sampler of the kind and pixel size: rotated over (x, y, w, h),
    // axis-aligned over (cx, cy, cw, ch).
    template <class Pixel>
    void sample(Sampler sampler, bool rotated, float x, float y, float w, float h, float cx, float cy, float cw,
                float ch, Pixel* dst, int dstX, int dstY, int dstW, int dstH);
    // The common steps of both scaled reads once the rectangle is known: (x, y,
    // w, h) for the direct copy and the rotated reads, (cx, cy, cw, ch) clamped
    // to the image for the samplers, landing at (dstX, dstY).  placed: the
    // nine-argument form.
    ilStatus scaledRead(float x, float y, float w, float h, void* dst, int dstX, int dstY, int dstW, int dstH,
                        float cx, float cy, float cw, float ch, bool placed);
    // The axis-aligned bicubic read through the scale maps, alike for both pixel sizes.
    template <class Pixel>
    ilStatus scaledBicubic(float x, float y, float w, float h, Pixel* dst, int dstX, int dstY, int dstW, int dstH);
    // Runs sample(out, relX, relY) over the destination pixels of the rotated
    // box of (x, y, w, h) that the buffer holds, at 16.16 source positions
    // relative to the rectangle's origin.
    template <class Pixel, class Sample>
    void rotatedWalk(float x, float y, float w, float h, Pixel* dst, int dstX, int dstY, int dstW, int dstH,
                     Sample sample);
    // A rotated read with kernel(ix, iy, fx, fy) inside the image, the fill outside.
    template <class Pixel, class Kernel>
    void rotatedRead(float x, float y, float w, float h, Pixel* dst, int dstX, int dstY, int dstW, int dstH,
                     Kernel kernel);
    // The rotated nearest or bicubic read, alike for both pixel sizes.
    template <class Pixel>
    void rotatedPointOrCubic(bool cubic, float x, float y, float w, float h, Pixel* dst, int dstX, int dstY,
                             int dstW, int dstH);
    // Runs the deformed sampler that minFilter selects; other modes write nothing.
    template <class Pixel>
    void deformWith(QuadSolver* solver, Pixel* dst, int dstW, int dstH);
    // The rows y .. y + ny - 1, columns x .. x + nx - 1 (inside the image) set to value.
    void fillBox(int x, int y, int nx, int ny, const void* value);
    void quarterTurn(bool left);
    // Replaces every pixel p of a 4-channel image with pixels by swap(p).
    template <class Swap>
    void swapEachPixel(Swap swap);
};

// A new flat image holding the whole of image scaled bilinearly.
qo::Reference<ilVQMemoryImg> ScaleImageBilinear(ilImage* image, float xScale, float yScale);
