/*
 * Gives each fill test a newly started memory manager and page cache, and offers helpers that
 * write and read boxes of pixels on smart images. SetUp installs the host callbacks first, then
 * starts the manager and last sizes the cache; TearDown resets the manager before it lets the
 * callbacks go.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "PCoreMemMgr.h"
#include "PntCallBackTable.h"
#include "SmartImageCache.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "qoReference.h"

using SmartImageRef = qo::Reference<ilSmartImage>;

// The fills' tests run on real smart images with the memory manager started
// on a small ladder of blocks and the page cache at its smallest budget, so
// that large images page out while a fill walks them.
class FillFixture : public ::testing::Test {
protected:
    static constexpr uint64_t kMiB = 1ull << 20;

    // Both callbacks answer in KiB: 2 GiB in total and 64 MiB available, whatever the real machine
    // has.
    static std::int64_t totalKiB() { return 2048 * 1024; }
    static std::int64_t availableKiB() { return 64 * 1024; }

    void SetUp() override
    {
        PntCallBackTable table;
        table.m_totalPhysicalMemory = &totalKiB;
        table.m_availablePhysicalMemory = &availableKiB;
        m_host = std::make_unique<PntScopedCallBacks>(table);
        PCoreMemSetup setup = PCoreMemSetup::standard();
        // Block sizes in MiB for each level, 30 together. Should kMemLevelCount grow past eight,
        // the entries not listed here would be zero.
        const uint32_t sizes[kMemLevelCount] = {8, 4, 4, 4, 4, 2, 2, 2};
        for (int j = 0; j < kMemLevelCount; ++j)
            setup.levels[j] = {uint32_t(sizes[j] * kMiB), 1, 0};
        setup.budgetMB = 32;
        PCoreMemMgr::resetForTests(setup);
        PCoreMemMgr::startup(true);
        PCoreMemMgr::setPageCacheProvider(&SmartImageCache::MemoryManagerProvider);
        SmartImageCache::GetInstance()->SetImageCacheSize(SmartImageCache::kMinBudget);
    }

    void TearDown() override
    {
        // The manager is reset while the callbacks are still installed; m_host goes last.
        PCoreMemMgr::resetForTests(PCoreMemSetup::standard());
        m_host.reset();
    }

    static SmartImageRef colourImage() { return SmartImageRef(new ilSmartImage(NullPixel)); }
    static SmartImageRef maskImage() { return SmartImageRef(new ilSmartImage(NullMaskPixel)); }

    // Writes a box of 4-byte (or 1-byte) pixels given row after row from the
    // bottom.
    static void write(ilSmartImage* image, const ilTile& box, const void* pixels)
    {
        // A failed ASSERT leaves only this helper, and the calling test carries on. It also needs
        // a void function, which is why the readers below use EXPECT.
        ASSERT_EQ(image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels, box.x, box.y, 0, box.nx, box.ny, 1,
                                      nullptr),
                  ilOKAY);
    }
    static std::vector<uint8_t> readMask(ilSmartImage* image, const ilTile& box)
    {
        // Filled with a value that is neither empty nor full coverage, so bytes the read leaves
        // untouched stand out.
        std::vector<uint8_t> bytes(size_t(box.nx) * size_t(box.ny), 0xee);
        EXPECT_EQ(image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, bytes.data(), box.x, box.y, 0, box.nx,
                                      box.ny, 1, nullptr),
                  ilOKAY);
        return bytes;
    }
    static std::vector<uint32_t> readColour(ilSmartImage* image, const ilTile& box)
    {
        std::vector<uint32_t> pixels(size_t(box.nx) * size_t(box.ny), 0xdeadbeefu);
        EXPECT_EQ(image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx,
                                      box.ny, 1, nullptr),
                  ilOKAY);
        return pixels;
    }

private:
    std::unique_ptr<PntScopedCallBacks> m_host;
};

constexpr uint32_t kWhite = 0xffffffffu;
constexpr uint32_t kBlack = 0xff000000u;

// An opaque grey.
constexpr uint32_t grey(int v)
{
    // Red, green and blue are equal, so their byte order does not matter: grey(200) is 0xffc8c8c8.
    return 0xff000000u | uint32_t(v) << 16 | uint32_t(v) << 8 | uint32_t(v);
}
