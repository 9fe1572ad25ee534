// When a page of the saved content cannot be had for writing, flips and turns
// go through a scratch image and say so.  Page memory is made to run out by
// the memory manager's source, process-wide, so this has a program of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "FakeHost.h"
#include "LayerPixelsSupport.h"
#include "PCoreMemMgr.h"

namespace {

bool s_pagesRunOut = false;

// Page memory (64 KiB blocks) fails while the pages run out.
void* pageSource(size_t size)
{
    return s_pagesRunOut && size == 65536 ? nullptr : std::malloc(size);
}

class SlowPath : public ::testing::Test
{
protected:
    void SetUp() override
    {
        PCoreMemSetup setup = PCoreMemSetup::standard();
        setup.source.alloc = &pageSource;
        PCoreMemMgr::resetForTests(setup);
    }

    void TearDown() override
    {
        s_pagesRunOut = false;
        PCoreMemMgr::resetForTests(PCoreMemSetup::standard());
    }

    // Whole pages of content that a copy shares, so that writing them needs
    // new page memory.
    std::string printedWhilePagesRunOut(void (*edit)(Layer&))
    {
        qo::Reference<Layer> layer = paintLayer();
        paintPattern(layer->GetImage(), ilTile(0, 0, 0, 128, 256, 1));
        qo::Reference<Layer> copy = layer->Clone();
        s_pagesRunOut = true;
        testing::internal::CaptureStdout();
        edit(*layer);
        const std::string output = testing::internal::GetCapturedStdout();
        s_pagesRunOut = false;
        EXPECT_EQ(pixelAt(copy->GetImage(), 5, 6), patternAt(5, 6)) << "the copy keeps its pixels";
        return output;
    }

    FakeHost host;
};

TEST_F(SlowPath, FlipAndTurnReportIt)
{
    const std::string flip = printedWhilePagesRunOut([](Layer& layer) { layer.Flip(false, true); });
    EXPECT_NE(flip.find("PaintCore: Flip Layer fell into the slow path!\n"), std::string::npos) << flip;
    const std::string turn = printedWhilePagesRunOut([](Layer& layer) { layer.SimpleRotate(true); });
    EXPECT_NE(turn.find("PaintCore: Rotate Layer fell into the slow path!\n"), std::string::npos) << turn;
}

} // namespace
