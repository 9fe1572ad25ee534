// The shell's panes port as the program installs it, asked on real
// flipbooks: the frame commands, the playback and its stop from inside the
// playback's own input filter.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include "DocumentsOnDisk.h"
#include "PaintManager.h"
#include "TpAnimDocument.h"
#include "TpDocumentManager.h"
#include "TpMacPlaybackController.h"
#include "TpPanesAdapter.h"
#include "TpServiceRegistry.h"
#include "TpTimelinePanelController.h"
#include "ViewerParms.h"

namespace {

// QCoreApplication keeps references to argc and argv, so these must live as long as it does. They
// are defined ahead of it at file scope, which also constructs the application before any test
// body runs.
int sArgc = 1;
char sName[] = "PanesAdaptersTests";
char* sArgv[] = {sName, nullptr};
QCoreApplication sApplication(sArgc, sArgv);

// Sets up the program for one test. Members are constructed in the order declared: the world, then
// the registration, then the reference to the port, which must already be installed when it is
// looked up.
struct Program
{
    ~Program()
    {
        // The document is closed while the port is still installed; the members, world among them,
        // are destroyed only after this body.
        world.closeDocument();
        TpServiceRegistry::theOne().remove<PanesPort>();
    }

    // A new flipbook of 12 frames playing 1..12, shown on a canvas.
    TpAnimDocument& newFlipbook()
    {
        // Closes the document of an earlier call, so the new flipbook is the one the timeline
        // commands act on.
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
    // The comma expression lets a function call serve as a member initializer, placing the
    // registration between the two other members; the value itself is just true.
    bool registered = (registerPanesAdapters(TpServiceRegistry::theOne()), true);
    PanesPort& panes = tpPort<PanesPort>();
};

// Frames count from 1. The key frames added at 2 and 7 are the ones the later jumps must find:
// from 4 the next is 7, and from 7 the previous is 2, passing over the frames between.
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
    // addKeyFrameAtNext works from the active frame, so standing on 6 puts the key frame on 7.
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

// Checks the port and the flipbook together, since both have to agree on whether playback is
// running.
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
    // onPlayback is a toggle: the first call starts the playback and the second stops it.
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
    // The cast reaches the platform's playback class, which has the filter. The playback is
    // fetched after onPlayback has started it.
    auto* playback = dynamic_cast<TpMacPlaybackController*>(TpTimelinePanelController::instance()->playback());
    ASSERT_NE(playback, nullptr);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(3, 3), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    CocoaEvent routed;
    routed.event = &release;
    // Hands the mouse release straight to the filter instead of posting it; true means the event
    // is swallowed, and the playback has stopped by the time the call returns.
    EXPECT_TRUE(playback->filter().ignoreEvent(&routed));
    EXPECT_FALSE(program.panes.isTimelinePlaying());
    EXPECT_FALSE(flipbook.isPlaying());
    // Gives events still queued after the stop their turn before the next playback is started.
    QCoreApplication::processEvents();
    program.panes.onPlayback();
    EXPECT_TRUE(program.panes.isTimelinePlaying()) << "a new playback after the old one went";
    program.panes.stopTimelinePlayback();
}

} // namespace
