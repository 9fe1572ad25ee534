#pragma once

#include <cstdint>

#include "ilConfig.h"
#include "ilCoordSpace.h"
#include "ilLink.h"
#include "ilPixel.h"
#include "ilSize.h"
#include "ilTile.h"
#include "ilTypes.h"
#include "ilXY.h"

class ilLockedTile;
class ilPage;
class ilSemaphore;
struct ilLockRequest;

// An image: a link with pixel attributes and a virtual interface for reading and
// writing boxes of pixels in any layout.  Every attribute read brings the image
// up to date first (resetCheck).
//
// Tile transfers take a request box (x, y, z, nx, ny, nz) and a buffer box
// (bx, by, bz, bnx, bny, bnz), both in image coordinates: buffer element (i, j, k)
// is the pixel (bx + i, by + j, bz + k), and elements outside the request box are
// left alone.  A null config means the image's own layout.
class ilImage : public ilLink {
public:
    static constexpr ilClassList classList{"ilImage", &ilLink::classList};

    ilImage();
    ~ilImage() override;

    const char* getDefaultDescription() const override;
    const ilClassList* getClassId() const override;
    void reset() override;

    // Attributes.
    void getSize(ilSize& size, ilCoordSpace space);
    ilSize getSize() { resetCheck(); return m_size; }
    // Width and height as seen in the image's own space (exchanged when it is
    // transposed).
    int getWidth();
    int getHeight();
    int getDepth() { resetCheck(); return m_size.z; }
    int getNumChans() { resetCheck(); return m_size.c; }
    ilType getType() { resetCheck(); return m_type; }
    ilOrder getOrder() { resetCheck(); return m_order; }
    ilColorModel getColorModel() { resetCheck(); return m_colorModel; }
    ilCoordSpace getCoordSpace() { resetCheck(); return m_coordSpace; }
    const ilPixel& getFill() { resetCheck(); return m_fill; }
    const ilPixel& getMinPixel() { resetCheck(); return m_minPixel; }
    const ilPixel& getMaxPixel() { resetCheck(); return m_maxPixel; }
    double getMinValue() { resetCheck(); return m_minValue; }
    double getMaxValue() { resetCheck(); return m_maxValue; }
    int64_t getPageByteSize() { resetCheck(); return m_pageByteSize; }
    int getPageSizeX() { resetCheck(); return m_pageSizeX; }
    int getPageSizeY() { resetCheck(); return m_pageSizeY; }
    int getPageSizeZ() { resetCheck(); return m_pageSizeZ; }
    int getPageChans() { resetCheck(); return m_pageChans; }
    int getPageBorderX() { resetCheck(); return m_pageBorderX; }
    int getPageBorderY() { resetCheck(); return m_pageBorderY; }
    int getPageBorderZ() { resetCheck(); return m_pageBorderZ; }
    // The small id that tells concrete kinds apart: 6 plain, 1 memory, 100 smart.
    int getClassTag() const { return m_classTag; }

    ilStatus setSize(int x, int y);
    ilStatus setCoordSpace(ilCoordSpace space);
    ilStatus setColorModel(ilColorModel model);
    virtual ilStatus setFill(const ilPixel& fill);

    // Boxes between coordinate spaces; to = 0 means the image's own space.
    void mapTile(ilCoordSpace from, ilTile& tile, ilCoordSpace to = ilSpaceOfImage);
    void mapTile(ilCoordSpace from, ilTile& tile, uint32_t& flip, int& transposed,
                 ilCoordSpace to = ilSpaceOfImage);
    // Clips the box to the image (widened by the page border with useBorder);
    // ilTILE_CLIPPED when anything changed.
    ilStatus clipTile(int& x, int& y, int& z, int& nx, int& ny, int& nz, int useBorder);

    ilStatus setInput(ilImage* image, int index);
    int getNumInputs() const;

    // Tile interface.
    virtual ilStatus getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by, int bz,
                                  int bnx, int bny, int bnz, const ilConfig* config) = 0;
    virtual ilStatus setSubTile3D(int x, int y, int z, int nx, int ny, int nz, const void* data, int bx, int by,
                                  int bz, int bnx, int bny, int bnz, const ilConfig* config) = 0;
    // Copies a box between this image at (x, y, z) and other at (ox, oy, oz); from
    // other into this image when fromOther is non-zero.  config describes this
    // image's pixels as other sees them: its channel list or offset names, for
    // each channel of this image, the channel of other it corresponds to.
    virtual ilStatus copyTileCfg(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy,
                                 int oz, const ilConfig* config, int fromOther);
    ilStatus copyTile3D(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                        const int* chanList, int fromOther);
    // Sets the box, less the optional exclude box, to value (one pixel in config's
    // layout; null means zeros).
    virtual ilStatus fillTile3D(int x, int y, int z, int nx, int ny, int nz, const void* value,
                                const ilConfig* config, const ilTile* exclude);
    // One pixel; an empty pixel first takes the image's type and channel count.
    void getPixel3D(int x, int y, int z, ilPixel& pixel);
    void setPixel3D(int x, int y, int z, ilPixel& pixel);
    virtual ilStatus seekTile3D(int x, int y, int z, int nx, int ny, int nz, const ilConfig* config,
                                ilSemaphore* semaphore, ilImage* requester);
    virtual void evalXY(ilXYstruct<float>& out, const ilXYstruct<float>& in);
    virtual void evalUV(ilXYstruct<float>& out, const ilXYstruct<float>& in);
    virtual int hwEval(int mode);
    ilImage* getColorImg(ilColorModel model, ilImage* image);

    // Pages: direct access to pixel memory one page at a time.  The base serves
    // read-only copies made through getSubTile3D.
    virtual int hasPages();
    virtual ilStatus lockPageSet(ilLockRequest* requests, int mode, int count);
    virtual void unlockPageSet(ilLockRequest* requests, int count);
    // Locks every page the box touches; the caller deletes the result, which
    // unlocks them.  Null when the image is not usable.
    virtual ilLockedTile* lockTile3D(int x, int y, int z, int nx, int ny, int nz, const ilConfig* config,
                                     int mode);
    ilPage* lockPage(int x, int y, int z, int c, ilStatus& status, int mode);
    void unlockPage(ilPage* page);

protected:
    // Helpers for the resets of concrete images.
    void initColorModel(int general);
    void initMinMax(int force);
    void initPageSize(int px, int py, int pz, int pc);
    void checkColorModel();
    // Where every copyTileCfg starts: ilMISSING_TARGET without other, else this
    // image's reset status.
    ilStatus copyTargetStatus(ilImage* other);
    // Whether a copy with this layout must cross colour models.
    bool needsConversion(ilImage* other, const ilConfig* config) const;
    // Copy between images of different colour models.  The library has no colour
    // arithmetic, so the channels are moved as they are, in this image's space.
    ilStatus copyConverted(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                           const ilConfig* config, int fromOther);
    // The buffered copy of copyTileCfg, without the colour-model check.
    ilStatus copyBuffered(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                          const ilConfig* config, int fromOther);
    // Stores value in field: 29 when bit is not allowed, an unchanged value only
    // marks the attribute as set.
    template <class T>
    ilStatus setAttribute(T& field, T value, uint32_t bit);

    ilSize m_size{1, 1, 1, 1};
    ilType m_type = ilNoType;
    ilOrder m_order = ilNoOrder;
    ilColorModel m_colorModel = ilModelSameAsImage;
    int32_t m_classTag = 6;
    ilCoordSpace m_coordSpace = ilLowerLeft;
    ilPixel m_fill{ilNoType, 0};
    ilPixel m_minPixel{ilDouble, 1};
    ilPixel m_maxPixel{ilDouble, 1};
    double m_minValue = 0;
    double m_maxValue = 0;
    int64_t m_pageByteSize = 0;
    int32_t m_pageSizeX = 0, m_pageSizeY = 0, m_pageSizeZ = 0, m_pageChans = 0;
    int32_t m_pageBorderX = 0, m_pageBorderY = 0, m_pageBorderZ = 0;
    int32_t m_inputLimit = 0;
};

template <class T>
ilStatus ilImage::setAttribute(T& field, T value, uint32_t bit)
{
    if (!(m_allowed & bit))
        return ilNOT_ALLOWED;
    if (field == value) {
        m_setMask |= bit;
        return ilOKAY;
    }
    field = value;
    return setAltered(bit);
}
