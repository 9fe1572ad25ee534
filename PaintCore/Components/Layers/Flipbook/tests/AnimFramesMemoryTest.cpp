// A flipbook of the most frames there may be: 1000 key frames, each with a
// stroke on a layer of its own, played through once with every thumbnail
// asked for; how the slot table grows, what the frames share, and what memory
// stays flat or paged whatever the frame count.  Run on 256 x 256 canvases;
// DEVURO_FLIPBOOK_LARGE=1 runs it on 1920 x 1080 by hand, at the page
// cache's smallest budget, and prints the process's resident size as well.

#include "FlipbookTestSupport.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>

#include "PCoreMemMgr.h"
#include "PCoreMemSetup.h"
#include "SmartImageCache.h"
#include "ilVQMemoryImg.h"

namespace {

bool largeRun()
{
    const char* value = std::getenv("DEVURO_FLIPBOOK_LARGE");
    return value && std::string(value) == "1";
}

long residentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

struct PageFigures
{
    int pageRecords = 0;  // page records of every smart image
    int inMemory = 0;     // of them, with pixels in memory
    int swapped = 0;
    int images = 0;       // smart images alive
    int flatImages = 0;   // flat memory images alive
    unsigned long long usedBytes = 0;
    unsigned long long budget = 0;
};

PageFigures figures()
{
    SmartImageCache* cache = SmartImageCache::GetInstance();
    PageFigures f;
    f.pageRecords = cache->GetPageDataCount();
    f.inMemory = cache->GetInMemPageCount();
    f.swapped = cache->GetSwapListCount();
    f.images = cache->GetImageCount();
    f.flatImages = ilVQMemoryImg::MemoryImgCount;
    f.usedBytes = cache->GetUsedBytes();
    f.budget = cache->GetImageCacheSize();
    return f;
}

void print(const char* when, const PageFigures& f)
{
    std::printf("flipbook memory %-28s pages %7d in memory %6d swapped %6d smart images %7d flat images %5d "
                "used %6llu MiB of %llu MiB, manager %llu MiB, resident %ld MiB\n",
                when, f.pageRecords, f.inMemory, f.swapped, f.images, f.flatImages, f.usedBytes >> 20,
                f.budget >> 20, (unsigned long long)(PCoreMemMgr::pageMemory() >> 20), residentKiB() >> 10);
    std::fflush(stdout);
}

class FlipbookMemory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_width = largeRun() ? 1920 : 256;
        m_height = largeRun() ? 1080 : 256;
        if (largeRun()) {
            // The memory manager at its smallest budget holds the page memory.
            PCoreMemSetup setup = PCoreMemSetup::standard();
            setup.budgetMB = 1536;
            PCoreMemMgr::resetForTests(setup);
            PCoreMemMgr::startup(true);
        }
        // The stacks' shared screen buffer takes the display's size.
        host.setDisplaySize(m_width, m_height);
        PaintCore.InitPaintManager();
        PaintCore.SetAnimFrameMaxCount(1000);
        SmartImageCache::GetInstance()->SetImageCacheSize(SmartImageCache::kMinBudget);
        PaintCore.SetBrushParameters(roundBrush(6), true);
        StrokeParameters stroke;
        stroke.interpolationType = StrokeParameters::eInterpolateStraight;
        PaintCore.SetStrokeParameters(stroke);
        m_start = figures();
        print("at start", m_start);
        model.reset(new AnimFrames());
        model->setSettings(ilSize(m_width, m_height, 1, 4), 1, 24);
        ASSERT_TRUE(model->initialize(FakeHost::viewerParms(m_width, m_height), -1, text("Background"),
                                      text("Layer 1"), nullptr, true));
    }

    void TearDown() override
    {
        undo.list().FlushUndoDatabase();
        model.reset();
        PaintCore.ResetForTests();
    }

    // A stroke of its own on the current layer of frame n's stack.
    void strokeFor(unsigned int n)
    {
        const float y = float(8 + (n * 7) % unsigned(m_height - 16));
        PaintCore.BeginBrushStroke();
        for (int i = 0; i <= 4; ++i) {
            float x = 8 + float(i) * 10, py = y;
            PaintCore.CurrentLayerToScreenCoords(x, py, -2, -2);
            PaintCore.AddStrokePoint(npc::DrawStampParams{x, py, 6, 1, 1, 0, 1, 1}, false, false);
        }
        PaintCore.EndBrushStroke();
    }

    void flushAll()
    {
        while (undo.list().GetRecordCount())
            undo.list().FlushUndoDatabase(undo.list().GetRecord(0)->GetID(), true);
    }

    FakeHost host;
    FakeUndoCallback undo;
    std::unique_ptr<AnimFrames> model;
    int m_width = 0;
    int m_height = 0;
    PageFigures m_start;
};

TEST_F(FlipbookMemory, AThousandFrames)
{
    // ---- grow to 1000 key frames, by adding and by duplicating -------------------
    std::set<int> slotTables{PaintCore.GetLayerStackSlotCount()};
    strokeFor(1);
    for (unsigned int n = 2; n <= 1000; ++n) {
        if (n % 2 == 0) {
            ASSERT_TRUE(model->addKeyFrame(n, -1, nullptr, false, true)) << n;
        } else {
            model->duplicateFrame(n - 1, true);
            ASSERT_EQ(model->getKeyFrameCount(), int(n)) << n;
        }
        ASSERT_EQ(model->getForegroundLayerStackHandle(), PaintCore.GetCurrentLayerStack()) << n;
        strokeFor(n);
        slotTables.insert(PaintCore.GetLayerStackSlotCount());
        if (n % 100 == 0)
            host.clearLog();
    }
    EXPECT_EQ(slotTables, (std::set<int>{512, 768, 1152}));
    EXPECT_EQ(model->getKeyFrameCount(), 1000);
    EXPECT_EQ(model->getFrameCount(), 1000u);
    EXPECT_FALSE(model->canAddKeyFrame(1001));
    EXPECT_FALSE(model->addKeyFrame(1001, -1, nullptr, false, true));
    EXPECT_FALSE(model->canDuplicateFrame(1000));
    model->duplicateFrame(1000, true);
    EXPECT_EQ(model->getKeyFrameCount(), 1000);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 1001);

    // ---- every frame draws into the one viewer ----------------------------------------
    EXPECT_EQ(host.viewerCount(), 1);
    void* viewer = PaintCore.GetViewer(model->getBackgroundLayerStackHandle());
    for (int i = 0; i < model->getKeyFrameCount(); ++i)
        ASSERT_EQ(PaintCore.GetViewer(model->getKeyFrameAt(i)->getLayerStackHandle()), viewer) << i;
    const PageFigures grown = figures();
    print("1000 frames", grown);

    // ---- played through once, every thumbnail asked for ------------------------------
    model->gotoFrame(1, true, true, true, -1, -2, true, true);
    const PageFigures beforePlay = figures();
    model->startPlayback();
    for (unsigned int n = 1; n <= 1000; ++n) {
        model->gotoFrame(n, !model->isInTransientOperation(), true, true, -1, -2, true, true);
        ASSERT_NE(model->getUpdateImage(true).get(), nullptr) << n;
    }
    model->endPlayback();
    for (unsigned int n = 1; n <= 1000; ++n)
        ASSERT_NE(model->getFrameThumbnail(n, 64, 48).get(), nullptr) << n;
    const PageFigures played = figures();
    print("played, thumbnails made", played);
    // The flat images (canvas image, scratch, onion skins, image plane) stay
    // a fixed few; the frames' caches are smart images.
    // Each stack wraps the one viewer's image plane and the shared screen
    // buffer in flat images that own no pixels.
    EXPECT_LE(played.flatImages, beforePlay.flatImages + 4);
    EXPECT_LE(played.flatImages, 2 * PaintCore.GetLayerStackCount() + 16);
    EXPECT_GE(played.images, 1000) << "each frame's caches are smart images";
    EXPECT_LE(played.usedBytes, played.budget + (played.budget >> 2)) << "page memory under the budget";

    // ---- snapshots and records add no pixel pages ---------------------------------------
    // Swapping two key frames back and forth, and moving between them; the
    // first round makes the view caches of the frames involved.
    const auto swapAndMove = [&](int i) {
        EXPECT_TRUE(model->reorderKeyFrame(500, 501, false, true)) << i;
        model->gotoFrame(500 - unsigned(i % 2), true, true, true, -1, -2, true, true);
    };
    swapAndMove(0);
    swapAndMove(1);
    const PageFigures beforeEdits = figures();
    for (int i = 0; i < 50; ++i)
        swapAndMove(i);
    const PageFigures afterEdits = figures();
    print("100 recorded edits later", afterEdits);
    EXPECT_EQ(afterEdits.pageRecords, beforeEdits.pageRecords);

    // ---- all key frames deleted, kept for undo, freed with the records ---------------------
    ASSERT_TRUE(model->deleteAllKeyFrames(true, true));
    EXPECT_EQ(model->getKeyFrameCount(), 0);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 1001) << "the stacks wait for undo";
    ASSERT_TRUE(undo.list().Undo(undo.lastID(), nullptr));
    EXPECT_EQ(model->getKeyFrameCount(), 1000);
    for (int i = 0; i < model->getKeyFrameCount(); ++i)
        ASSERT_NE(PaintCore.GetLayerStack(model->getKeyFrameAt(i)->getLayerStackHandle()), nullptr) << i;
    ASSERT_TRUE(undo.list().Redo(undo.lastID(), nullptr));
    EXPECT_EQ(model->getKeyFrameCount(), 0);
    flushAll();
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 1) << "only the background is left";
    model->clearVFBImages();
    const PageFigures flushed = figures();
    print("records flushed", flushed);
    // What is left is the background's: its composite and thumbnail-free caches.
    EXPECT_LE(flushed.pageRecords, m_start.pageRecords + 2 * ((m_width + 127) / 128) * ((m_height + 127) / 128) + 8);
    model->deleteAll();
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 0);
    for (int slot = 0; slot < PaintCore.GetLayerStackSlotCount(); ++slot)
        ASSERT_EQ(PaintCore.GetLayerStack(slot), nullptr) << slot;
}

} // namespace
