#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <unistd.h>
#include <string>
#include <vector>

#include "PCoreMemMgr.h"
#include "PageData.h"
#include "PntCallBackTable.h"
#include "SmartImageCache.h"
#include "ilSmartImage.h"
#include "ilSmartImageCheck.h"
#include "qoAppOutput.h"
#include "qoReference.h"

constexpr uint64_t kMiB = 1ull << 20;
constexpr uint64_t kTestBudget = 32 * kMiB;

// What a test host reports: plenty of memory in all, too little available for
// the page cache's budget to grow, so that paging starts at the budget.
inline std::int64_t testTotalKiB() { return 2048 * 1024; }
inline std::int64_t testAvailableKiB() { return 64 * 1024; }

inline PntCallBackTable testHost()
{
    PntCallBackTable table;
    table.m_totalPhysicalMemory = &testTotalKiB;
    table.m_availablePhysicalMemory = &testAvailableKiB;
    return table;
}

// The diagnostics of the paging machinery, taken into a file of their own while
// the capture lives.
class CapturedReport {
public:
    CapturedReport() : m_file(std::tmpfile()) { ilSmartImageCheck::Messages().setDestination(m_file, false); }
    ~CapturedReport()
    {
        ilSmartImageCheck::Messages().setDestination(stdout, false);
        std::fclose(m_file);
    }
    CapturedReport(const CapturedReport&) = delete;
    CapturedReport& operator=(const CapturedReport&) = delete;

    // Everything printed since the last clear.
    std::string text() const
    {
        std::fflush(m_file);
        std::string text;
        std::rewind(m_file);
        for (int c = std::fgetc(m_file); c != EOF; c = std::fgetc(m_file))
            text += char(c);
        return text;
    }
    void clear()
    {
        std::fflush(m_file);
        EXPECT_EQ(ftruncate(fileno(m_file), 0), 0);
        std::rewind(m_file);
    }

private:
    FILE* m_file;
};

using SmartImageRef = qo::Reference<ilSmartImage>;

inline SmartImageRef colourImage()
{
    return SmartImageRef(new ilSmartImage(NullPixel));
}

inline SmartImageRef maskImage()
{
    return SmartImageRef(new ilSmartImage(NullMaskPixel));
}

inline SmartImageRef seededImage(ilImage* seed)
{
    return SmartImageRef(new ilSmartImage(seed, 0, 0, 0, -1));
}

// Pixels of a box of a 4-channel image, row after row from the bottom.
inline std::vector<uint32_t> readPixels(ilImage* image, const ilTile& box)
{
    std::vector<uint32_t> pixels(size_t(box.nx) * size_t(box.ny), 0xdeadbeefu);
    EXPECT_EQ(image->getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx,
                                  box.ny, 1, nullptr),
              ilOKAY);
    return pixels;
}

inline ilStatus writePixels(ilImage* image, const ilTile& box, const std::vector<uint32_t>& pixels)
{
    return image->setSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny,
                               1, nullptr);
}

inline ilStatus fillBox(ilImage* image, const ilTile& box, uint32_t value)
{
    return image->fillTile3D(box.x, box.y, 0, box.nx, box.ny, 1, &value, nullptr, nullptr);
}

inline uint32_t pixelAt(ilImage* image, int x, int y)
{
    return readPixels(image, ilTile(x, y, 0, 1, 1, 1))[0];
}

// The page record behind the page of image that holds (x, y).
inline PageData* dataAt(ilSmartImage* image, int x, int y)
{
    int ox = 0, oy = 0;
    SmartImgPage::FindOrigin(x, y, ox, oy);
    return image->pageTable().FindPageFromOrigin(ox, oy, 0)->data();
}

// Every test of the paging machinery starts from a quiet cache at the 32 MiB
// budget with the memory manager off, captures the diagnostics, and must leave
// no page memory and no page record behind.
class SmartImageFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_host = std::make_unique<PntScopedCallBacks>(testHost());
        m_cache = SmartImageCache::GetInstance();
        ilSmartImageFlags::GoingDown = 0;
        m_cache->SetImageCacheSize(kTestBudget);
        m_report = std::make_unique<CapturedReport>();
        m_records = PageData::GetCount();
    }

    void TearDown() override
    {
        if (m_expectLatch)
            EXPECT_EQ(ilSmartImageFlags::GoingDown, 1);
        else
            EXPECT_EQ(ilSmartImageFlags::GoingDown, 0) << report();
        m_report.reset();
        ilSmartImageFlags::GoingDown = 0;
        EXPECT_EQ(m_cache->GetUsedBytes(), 0u);
        EXPECT_EQ(m_cache->GetInMemPageCount(), 0);
        EXPECT_EQ(m_cache->GetSwapListCount(), 0);
        EXPECT_EQ(m_cache->GetLockedPageCount(), 0);
        EXPECT_EQ(PageData::GetCount(), m_records);
        m_host.reset();
    }

    std::string report() const { return m_report->text(); }
    void clearReport() { m_report->clear(); }

    SmartImageCache* m_cache = nullptr;
    bool m_expectLatch = false;

private:
    std::unique_ptr<PntScopedCallBacks> m_host;
    std::unique_ptr<CapturedReport> m_report;
    int m_records = 0;
};
// A ladder of the given sizes in MiB, count blocks each, and the budget.
inline PCoreMemSetup ladderOf(const uint32_t (&sizesMiB)[kMemLevelCount], int32_t count, uint64_t budgetMB)
{
    PCoreMemSetup setup = PCoreMemSetup::standard();
    for (int j = 0; j < kMemLevelCount; ++j)
        setup.levels[j] = {uint32_t(sizesMiB[j] * kMiB), count, 0};
    setup.budgetMB = budgetMB;
    return setup;
}

// The same paging tests with the memory manager off (false) and on (true), the
// manager on the ladder the test names.
class ManagerOffOrOnFixture : public SmartImageFixture, public ::testing::WithParamInterface<bool> {
protected:
    explicit ManagerOffOrOnFixture(PCoreMemSetup (*ladder)()) : m_ladder(ladder) {}
    void SetUp() override
    {
        SmartImageFixture::SetUp();
        if (!GetParam())
            return;
        PCoreMemMgr::resetForTests(m_ladder());
        PCoreMemMgr::startup(true);
        PCoreMemMgr::setPageCacheProvider(&SmartImageCache::MemoryManagerProvider);
    }
    void TearDown() override
    {
        SmartImageFixture::TearDown();
        if (GetParam())
            PCoreMemMgr::resetForTests(PCoreMemSetup::standard());
    }

private:
    PCoreMemSetup (*m_ladder)();
};
