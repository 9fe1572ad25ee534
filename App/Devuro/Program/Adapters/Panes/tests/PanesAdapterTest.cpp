// The shell's panes port as the program installs it, asked on real
// flipbooks: the frame commands, the playback and its stop from inside the
// playback's own input filter.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "DocumentsOnDisk.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpLayerPaneController.h"
#include "TpDocumentManager.h"
#include "TpMacPlaybackController.h"
#include "TpPanesAdapter.h"
#include "TpServiceRegistry.h"
#include "TpTimelinePanelController.h"
#include "UndoCanvas.h"
#include "ViewerParms.h"

namespace {

// The application is the tests' own (QtTestApplication): the layer pane's
// rows draw text.

struct Program
{
    ~Program()
    {
        world.closeDocument();
        TpServiceRegistry::theOne().remove<PanesPort>();
    }

    // A new flipbook of 12 frames playing 1..12, shown on a canvas.
    TpAnimDocument& newFlipbook()
    {
        world.closeDocument();
        TpAnimDocument& flipbook = *TpDocumentManager::theOne()->createNewAnimDocument();
        flipbook.initialize(16, 16, 12, 12);
        ViewerParms parms;
        parms.m_canvasImage = new ilVQMemoryImg(ilSize(16, 16, 1, 4), ilUChar, ilInterleaved);
        parms.m_viewWidth = 16;
        parms.m_viewHeight = 16;
        const int stack = PaintCore.AddLayerStack(parms);
        PaintCore.SetDisplayUpdate(stack, true, true);
        bool opened = true;
        flipbook.populateLayerStack(stack, opened);
        return flipbook;
    }

    DocumentsOnDisk world;
    bool registered = (registerPanesAdapters(TpServiceRegistry::theOne()), true);
    PanesPort& panes = tpPort<PanesPort>();
};

TEST(PanesAdapter, FrameCommandsReachTheFlipbook)
{
    Program program;
    TpAnimDocument& flipbook = program.newFlipbook();
    PanesPort& panes = program.panes;
    ASSERT_EQ(flipbook.getActiveFrame(), 1u);

    panes.onGotoPreviousFrame();
    EXPECT_EQ(flipbook.getActiveFrame(), 12u) << "back from the first frame wraps to the last";
    panes.onGotoNextFrame();
    EXPECT_EQ(flipbook.getActiveFrame(), 1u);
    panes.addKeyFrameAtNext();
    EXPECT_TRUE(flipbook.isKeyFrame(2));
    EXPECT_EQ(flipbook.getActiveFrame(), 2u);
    flipbook.setActiveFrame(6);
    panes.addKeyFrameAtNext();
    EXPECT_TRUE(flipbook.isKeyFrame(7));
    flipbook.setActiveFrame(4);
    panes.gotoNextKeyFrame();
    EXPECT_EQ(flipbook.getActiveFrame(), 7u);
    panes.gotoPreviousKeyFrame();
    EXPECT_EQ(flipbook.getActiveFrame(), 2u);
    EXPECT_TRUE(panes.isVisible(PanesPort::kTimeline)) << "a flipbook shows the timeline";
}

TEST(PanesAdapter, PlaysAndStops)
{
    Program program;
    TpAnimDocument& flipbook = program.newFlipbook();
    PanesPort& panes = program.panes;
    EXPECT_FALSE(panes.isTimelinePlaying());
    panes.onPlayback();
    EXPECT_TRUE(panes.isTimelinePlaying());
    EXPECT_TRUE(flipbook.isPlaying());
    panes.stopTimelinePlayback();
    EXPECT_FALSE(panes.isTimelinePlaying());
    EXPECT_FALSE(flipbook.isPlaying());
    panes.onPlayback();
    panes.onPlayback();
    EXPECT_FALSE(panes.isTimelinePlaying()) << "play again stops";
}

// The filter belongs to the playback it stops; the playback goes only after
// the filter has returned (the sanitizer build sees any use after free).
TEST(PanesAdapter, TheFilterStopsThePlaybackThatOwnsIt)
{
    Program program;
    TpAnimDocument& flipbook = program.newFlipbook();
    program.panes.onPlayback();
    auto* playback = dynamic_cast<TpMacPlaybackController*>(TpTimelinePanelController::instance()->playback());
    ASSERT_NE(playback, nullptr);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    CocoaEvent routed;
    routed.event = &release;
    EXPECT_TRUE(playback->filter().ignoreEvent(&routed));
    EXPECT_FALSE(program.panes.isTimelinePlaying());
    EXPECT_FALSE(flipbook.isPlaying());
    QCoreApplication::processEvents();
    program.panes.onPlayback();
    EXPECT_TRUE(program.panes.isTimelinePlaying()) << "a new playback after the old one went";
    program.panes.stopTimelinePlayback();
}

// The layer pane's calls as the shell's commands and menus make them, on a
// plain document: the selection is the current layer, and each command
// changes the stack as the controller records it.
TEST(PanesAdapter, LayerCallsReachTheLayerPaneController)
{
    UndoCanvas canvas;
    registerPanesAdapters(TpServiceRegistry::theOne());
    PanesPort& panes = tpPort<PanesPort>();
    const int stack = canvas.stack();
    ASSERT_TRUE(panes.hasLayerPane());
    ASSERT_EQ(PaintCore.GetLayerCount(stack, true), 1);
    EXPECT_EQ(panes.getMultiSelectedLayer(), std::vector<int>{1});
    EXPECT_TRUE(panes.canAddLayer());
    EXPECT_FALSE(panes.isFlipbookMode()) << "a painting";
    EXPECT_FALSE(panes.canMergeLayerWithBelow()) << "one layer";
    EXPECT_FALSE(panes.canDeleteLayer()) << "one layer";

    panes.addLayer(false);
    ASSERT_EQ(PaintCore.GetLayerCount(stack, true), 2);
    EXPECT_EQ(std::string(PaintCore.GetLayerName(2, stack).asUTF8()), "Layer1");
    EXPECT_EQ(panes.getMultiSelectedLayer(), std::vector<int>{2});
    EXPECT_TRUE(panes.canMergeLayerWithBelow());
    EXPECT_TRUE(panes.canMergeAll());
    EXPECT_TRUE(panes.canDeleteLayer());
    EXPECT_TRUE(panes.canUseTransformTool());
    panes.selectLowerLayer();
    EXPECT_EQ(PaintCore.GetCurrentLayer(stack), 1);
    panes.selectUpperLayer();
    EXPECT_EQ(PaintCore.GetCurrentLayer(stack), 2);

    panes.addLayerGroup();
    ASSERT_EQ(PaintCore.GetLayerCount(stack, true), 3);
    EXPECT_TRUE(panes.isCurrentLayerIsGroup());
    EXPECT_TRUE(panes.isSelectedLayersHaveGroup());
    EXPECT_TRUE(panes.canUngroup());
    EXPECT_TRUE(panes.handleMenuSelection(595, false)) << "lock";
    EXPECT_TRUE(panes.isSelectedLayerAllLocked());
    EXPECT_TRUE(panes.selectedLayersHaveLockLayer());
    EXPECT_FALSE(panes.handleMenuSelection(540, false)) << "no layer command";

    panes.selectLowerLayer();
    panes.mergeLayerWithBelow();
    EXPECT_EQ(PaintCore.GetLayerCount(stack, true), 2) << "Layer1 merged into the first layer";
    EXPECT_FALSE(panes.isMultiLayerSelected());
    TpServiceRegistry::theOne().remove<PanesPort>();
}

// A flipbook: no layers are added, and the controller shows the active
// frame's stack, which during playback stays where it was.
TEST(PanesAdapter, TheLayerPaneFollowsTheFlipbooksFrames)
{
    Program program;
    TpAnimDocument& flipbook = program.newFlipbook();
    TpLayerPaneController& layers = *TpLayerPaneController::instance();
    EXPECT_TRUE(layers.isAnimationMode());
    PanesPort& panes = program.panes;
    EXPECT_TRUE(panes.isFlipbookMode());
    // A flipbook's frames keep their layers: only hiding, showing and text.
    for (bool answer : {panes.canAddLayer(), panes.canAddLayerGroup(), panes.canDeleteLayer(),
                        panes.canMergeLayerWithBelow(), panes.canMergeAll(), panes.canMergeGroup(),
                        panes.canUngroup(), panes.canLockOrUnLockLayers(), panes.canEditTextLayer()})
        EXPECT_FALSE(answer);
    EXPECT_TRUE(panes.canAddTextLayer()) << "the current layer is shown";
    const int before = PaintCore.GetLayerCount(layers.getLayerStack(), true);
    program.panes.addLayer(false);
    EXPECT_EQ(PaintCore.GetLayerCount(layers.getLayerStack(), true), before);

    flipbook.setActiveFrame(5);
    EXPECT_EQ(layers.getLayerStack(), flipbook.GetFrameLayerStackHandle(5));
    program.panes.onPlayback();
    ASSERT_TRUE(flipbook.isPlaying());
    layers.onActiveFrameChanged(8);
    EXPECT_EQ(layers.getLayerStack(), flipbook.GetFrameLayerStackHandle(5)) << "playing: only the count follows";
    program.panes.stopTimelinePlayback();
    EXPECT_EQ(layers.getLayerStack(), flipbook.GetFrameLayerStackHandle(flipbook.getActiveFrame()));
}

} // namespace
