// The timeline's thumbnails of a flipbook restored from its auto-save copy,
// shown as the canvas view shows one: on a stack whose canvas is the view's
// size, larger than the frames, until populate names the flipbook's size.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "TimelineFixture.h"
#include "TpAutoSaveRestoreManager.h"
#include "TpDocumentCache.h"
#include "qoLayeredTiffIO.h"

namespace {

constexpr int kFrameWidth = 40, kFrameHeight = 30;
constexpr int kViewWidth = 96, kViewHeight = 64;
// A cell's thumbnail area, smaller than a frame: the picture is reduced.
constexpr int kThumbWidth = 30, kThumbHeight = 20;

unsigned redStripes(int x, int) { return x % 4 == 0 ? 0xff0000ffu : 0u; }
unsigned greenBlock(int x, int y) { return x >= 24 && y >= 16 ? 0xff00ff00u : 0u; }

TpAutoSaveRestoreManager& manager() { return TpAutoSaveRestoreManager::theOne(); }

std::vector<std::uint8_t> pixelsOf(const qo::Reference<ilVQMemoryImg>& image)
{
    if (!image)
        return {};
    const int width = image->getWidth(), height = image->getHeight();
    std::vector<std::uint8_t> pixels(size_t(width) * size_t(height) * 4);
    image->getSubTile3D(0, 0, 0, width, height, 1, pixels.data(), 0, 0, 0, width, height, 1, nullptr);
    return pixels;
}

// The thumbnail's pixels that are not transparent.
int shownPixels(const std::vector<std::uint8_t>& pixels)
{
    int shown = 0;
    for (size_t i = 3; i < pixels.size(); i += 4)
        shown += pixels[i] != 0;
    return shown;
}

class RestoredThumbnails : public ::testing::Test
{
public:
    void SetUp() override
    {
        manager().reset();
        qoLayeredTiffIO::initTiffLib();
    }
    void TearDown() override
    {
        timeline.world.closeDocument();
        manager().reset();
    }

    std::vector<std::uint8_t> thumbnail(unsigned int frame)
    {
        return pixelsOf(timeline.controller.getFrameThumbnail(frame, kThumbWidth, kThumbHeight));
    }

    // Frames 1 and 3 of 3 painted and auto-saved; the thumbnails the
    // timeline showed of them.
    void paintAndAutoSave()
    {
        TpAnimDocument& flipbook = attachedFlipbook(timeline.world, kFrameWidth, kFrameHeight, 3);
        addPaintedLayer(flipbook.GetFrameLayerStackHandle(1), "Ball", &redStripes);
        flipbook.setActiveFrame(3);
        ASSERT_TRUE(flipbook.addKeyFrame(0));
        addPaintedLayer(flipbook.GetFrameLayerStackHandle(3), "Ball", &greenBlock);
        flipbook.setActiveFrame(1);
        for (unsigned int frame : {1u, 3u})
            shown[frame] = thumbnail(frame);

        manager().onDocumentCreated(&flipbook);
        manager().onUndoQueueChange(true);
        manager().onAppIdle();
        ASSERT_TRUE(manager().cache() && manager().cache()->saving());
        while (manager().cache()->saving())
            manager().onRunIdleTimer();
        manager().onDocumentClosed(&flipbook);
        timeline.world.closeDocument();
    }

    // The next start's flipbook restored as the program shows it: the view's
    // stack populated, its canvas then the size populate returned, and
    // postOpen.
    TpAnimDocument& restore()
    {
        TpAnimDocument& flipbook = *TpDocumentManager::theOne()->createNewAnimDocument();
        flipbook.setRestoreFromAutoSave(true);
        ViewerParms view;
        view.m_canvasImage = new ilVQMemoryImg(ilSize(kViewWidth, kViewHeight, 1, 4), ilUChar, ilInterleaved);
        view.m_viewWidth = kViewWidth;
        view.m_viewHeight = kViewHeight;
        const int stack = PaintCore.AddLayerStack(view);
        PaintCore.SetDisplayUpdate(stack, true, true);
        bool opened = false;
        const qo::Reference<ilVQMemoryImg> canvas = flipbook.populateLayerStack(stack, opened);
        EXPECT_TRUE(opened);
        if (canvas) {
            ViewerParms resized = *flipbook.GetViewerParms();
            resized.m_canvasImage = canvas;
            flipbook.SetViewerParms(resized);
        }
        flipbook.postOpen();
        return flipbook;
    }

    TimelineWorld timeline;
    // By frame number.
    std::map<unsigned int, std::vector<std::uint8_t>> shown;
};

TEST_F(RestoredThumbnails, ARestoredFrameShowsTheThumbnailItShowedBeforeAtOnceAndWhenSteppedTo)
{
    paintAndAutoSave();
    ASSERT_GT(shownPixels(shown[1]), 0);
    ASSERT_GT(shownPixels(shown[3]), 0);
    TpAnimDocument& flipbook = restore();
    ASSERT_EQ(flipbook.getFrameSize().x, kFrameWidth);
    ASSERT_TRUE(timeline.controller.hasAnimationData());

    const struct {
        const char* name;
        unsigned int active;
    } moments[] = {
        {"at once", 1},
        {"frame 3 stepped to", 3},
        {"back on frame 1", 1},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        flipbook.setActiveFrame(moment.active);
        for (unsigned int frame : {1u, 3u})
            EXPECT_TRUE(thumbnail(frame) == shown[frame]) << "frame " << frame;
    }
}

} // namespace
