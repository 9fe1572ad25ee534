#pragma once

#include <cstdint>
#include <memory>

#include "ilZUZImage.h"

class ilPage;

// An image whose pixels lie in one block of memory in the image's own type and
// order: a block of its own (allocated at reset) or a caller's.  It may take its
// contents from an input image once, or at every reset (follow).  The whole image
// is one page.  A memory image that failed keeps its status for good.
class ilMemoryImg : public ilZUZImage {
public:
    static constexpr ilClassList classList{"ilMemoryImg", &ilImage::classList};

    // Not configured: size (0, 0, 1, 0), no type or order, no memory.
    ilMemoryImg();
    // Allocates its block at its first reset.
    ilMemoryImg(const ilSize& size, ilType type, ilOrder order);
    // Over caller memory holding the whole image; it must outlive the image and is
    // never resized or freed by it.
    ilMemoryImg(void* data, const ilSize& size, ilType type, ilOrder order);
    // Takes size, type and order from input, which becomes input 0 and the seed.
    // follow 0 reads the input's pixels once, now; otherwise at every reset.
    // Without an input the image fails with ilBAD_INPUT.
    ilMemoryImg(ilImage* input, int follow);
    ~ilMemoryImg() override;

    const char* getDefaultDescription() const override;
    const ilClassList* getClassId() const override;
    void reset() override;

    ilStatus getSubTile3D(int x, int y, int z, int nx, int ny, int nz, void* data, int bx, int by, int bz,
                          int bnx, int bny, int bnz, const ilConfig* config) override;
    ilStatus setSubTile3D(int x, int y, int z, int nx, int ny, int nz, const void* data, int bx, int by, int bz,
                          int bnx, int bny, int bnz, const ilConfig* config) override;
    ilStatus copyTileCfg(int x, int y, int z, int nx, int ny, int nz, ilImage* other, int ox, int oy, int oz,
                         const ilConfig* config, int fromOther) override;
    ilStatus fillTile3D(int x, int y, int z, int nx, int ny, int nz, const void* value, const ilConfig* config,
                        const ilTile* exclude) override;
    ilStatus lockPageSet(ilLockRequest* requests, int mode, int count) override;
    void unlockPageSet(ilLockRequest* requests, int count) override;
    // The seed copies the whole image in; ilNO_SEED without one.
    ilStatus MergeChangesIntoSeed() override;

    // Frees the owned block and uses data (not owned) instead.
    ilStatus setDataPtr(void* data);
    // The pixel block (null until the first reset allocates it).
    uint8_t* getData() { resetCheck(); return m_data; }

protected:
    // Whether the image can hold pixels at all.
    bool isConfigured() const;
    int64_t pixelCount() const;
    void freeOwnedBlock();
    void takeAttributesFrom(ilImage* input);
    ilStatus readInput();

    std::unique_ptr<ilPage> m_page; // the one page describing the whole block, made on demand
    int64_t m_ownedSize = 0;  // bytes of the block the image allocated itself
    int32_t m_follow = 0;
    ilImage* m_input = nullptr; // input 0 as seen by the last reset; the slot holds the count
    uint8_t* m_data = nullptr;

private:
    void initFixedAttributes(const ilSize& size, ilType type, ilOrder order);
    // Converts the request between the caller's buffer and the pixel block:
    // into the buffer, with the fill outside the image, when reading; out of
    // it when writing.
    void transferWithBuffer(bool reading, const void* data, const ilTile& request, const ilTile& buffer,
                            const ilConfig* config);
};
