#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "FakeHost.h"
#include "PCoreMemMgr.h"
#include "PCoreMemSetup.h"
#include "PaintManager.h"
#include "SmartImageCache.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilTile.h"
#include "qoReference.h"

// The masks of these tests live in real smart images under the engine's
// memory manager with a small ladder and the smallest page budget, so that
// pages come and go as they do in a long session.  Started once per program
// and never reset: the selection keeper holds pages until the end.
class SmallMemoryEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        constexpr uint32_t kMiB = 1u << 20;
        PCoreMemSetup setup = PCoreMemSetup::standard();
        const uint32_t sizes[kMemLevelCount] = {8, 4, 4, 4, 4, 2, 2, 2};
        for (int j = 0; j < kMemLevelCount; ++j)
            setup.levels[j] = {sizes[j] * kMiB, 1, 0};
        setup.budgetMB = 32;
        PCoreMemMgr::resetForTests(setup);
        PCoreMemMgr::startup(true);
        PCoreMemMgr::setPageCacheProvider(&SmartImageCache::MemoryManagerProvider);
        SmartImageCache::GetInstance()->SetImageCacheSize(SmartImageCache::kMinBudget);
    }
};

// Every program that includes this header runs under that manager.
inline const ::testing::Environment* const g_smallMemory =
    ::testing::AddGlobalTestEnvironment(new SmallMemoryEnvironment);

// A canvas of the given size as the current layer stack, under a fake host.
class CanvasFixture : public ::testing::Test
{
protected:
    void makeCanvas(int width, int height)
    {
        m_slot = PaintCore.AddLayerStack(FakeHost::viewerParms(width, height));
        ASSERT_NE(m_slot, -1);
        PaintCore.SetCurrentLayerStack(m_slot);
    }
    void TearDown() override { PaintCore.ResetForTests(); }

    FakeHost m_host;
    int m_slot = -1;
};

inline qo::Reference<ilSmartImage> emptyMask()
{
    const uint8_t zero = 0;
    return qo::Reference<ilSmartImage>(new ilSmartImage(ilPixel(ilUChar, 1, &zero)));
}

inline void fillMask(ilSmartImage* image, const ilTile& box, uint8_t value)
{
    image->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, &value, nullptr, nullptr);
}

inline uint8_t maskAt(ilSmartImage* image, int x, int y)
{
    uint8_t v = 0;
    image->getSubTile3D(x, y, 0, 1, 1, 1, &v, x, y, 0, 1, 1, 1, nullptr);
    return v;
}

inline std::vector<uint8_t> maskBytes(ilSmartImage* image, const ilTile& box)
{
    std::vector<uint8_t> bytes(size_t(box.nx) * size_t(box.ny));
    image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, bytes.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                        nullptr);
    return bytes;
}
