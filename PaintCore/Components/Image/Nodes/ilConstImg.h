#pragma once

#include "ilImage.h"

// An image with one value everywhere and no edges: the value (its fill pixel) is
// returned for any position.  It cannot be written.
class ilConstImg : public ilImage {
public:
    static constexpr ilClassList classList{"ilConstImg", &ilImage::classList};

    // One unsigned 8-bit channel of 0.
    ilConstImg();
    // The value may later change through setFill.
    explicit ilConstImg(const ilPixel& value);

    const char* getDefaultDescription() const override;
    const ilClassList* getClassId() const override;
    void reset() override;

    ilStatus getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by, int bz,
                          int bnx, int bny, int bnz, const ilConfig* config) override;
    ilStatus setSubTile3D(int x, int y, int z, int nx, int ny, int nz, const void* data, int bx, int by, int bz,
                          int bnx, int bny, int bnz, const ilConfig* config) override;
    // Only towards other, as a fill of the box with the value.
    ilStatus copyTileCfg(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                         const ilConfig* config, int fromOther) override;

private:
    bool fillsDirectly(const ilConfig* config, int bnz) const;
    void fillRows(uint8_t* data, int x, int y, int nx, int ny, int bx, int by, int bnx, int bny) const;
};

// Transparent black everywhere (a constant image of NullPixel), for the whole
// process.  It holds a count of its own, so holders' releases never delete it.
extern ilConstImg* const NullImg;
