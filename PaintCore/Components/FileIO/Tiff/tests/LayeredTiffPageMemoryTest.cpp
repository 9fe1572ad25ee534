// When the pages of a layer being read cannot be had, the open fails and
// leaves one empty layer: a document with holes where pixels were must not
// open as if it were whole.  Page memory is made to run out by the memory
// manager's source, process-wide, so this has a program of its own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "HeadlessEngine.h"
#include "LayerStack.h"
#include "PCoreMemMgr.h"
#include "RunProgram.h"
#include "ilVQMemoryImg.h"
#include "qoFileIOContext.h"
#include "qoLayeredTiffIO.h"
#include "qoLayeredTiffStrips.h"

namespace {

bool s_pagesRunOut = false;

// Page memory (64 KiB blocks) fails while the pages run out.
void* pageSource(size_t size)
{
    return s_pagesRunOut && size == 65536 ? nullptr : std::malloc(size);
}

qo::Reference<ilVQMemoryImg> pattern(int side, int seed)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(side, side, 1, 4), ilUChar, ilInterleaved));
    unsigned char* p = image->getData();
    for (int i = 0; i < side * side; ++i, p += 4) {
        p[3] = static_cast<unsigned char>(128 + (i + seed) % 128);
        p[0] = p[1] = p[2] = static_cast<unsigned char>(i % (p[3] + 1));
    }
    return image;
}

class PagesRunOut : public ::testing::Test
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
        qoLayeredTiffStripWriter::setThreads(0);
        PCoreMemMgr::resetForTests(PCoreMemSetup::standard());
    }
};

TEST_F(PagesRunOut, TheOpenFailsAndLeavesOneEmptyLayer)
{
    // On one thread the strips are written by the reading thread, on many
    // by the workers that decode them.
    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        TestFolder folder;
        HeadlessEngine engine(600, 600);
        engine.addLayer("Lower", pattern(600, 1).get());
        engine.addLayer("Upper", pattern(600, 2).get());
        qoFileIOContext save;
        save.m_layerStack = engine.stack();
        save.m_image = pattern(600, 3);
        const std::string path = folder.file("doc.tif");
        ASSERT_TRUE(qoLayeredTiffIO::Instance_()->saveTiffImg(save, path.c_str()));

        qoLayeredTiffStripWriter::setThreads(threads);
        qoFileIOContext read;
        read.m_layerStack = engine.stack();
        s_pagesRunOut = true;
        const bool opened = qoLayeredTiffIO::Instance_()->open(read, path.c_str());
        s_pagesRunOut = false;
        EXPECT_FALSE(opened);
        EXPECT_FALSE(read.m_layersLoaded);
        EXPECT_EQ(engine.layerStack()->GetLayerCount(true), 1);
    }
}

} // namespace
