// The flipbook model: set-up, key-frame lookup, moving between frames,
// playback and scrubbing, layers across stacks, and the one selection mask
// all its stacks share.

#include "FlipbookTestSupport.h"

#include "ilVQMemoryImg.h"

namespace {

// Follows one flipbook through its life: set-up, lookup of the key frame that covers a frame,
// moves between frames, and release of its stacks. Most tests add key frames with keys(), act on
// the model, then compare three things that must agree: the model's frame number, the painting
// core's current stack and the signals or undo records left behind. Frame number and stack are
// separate state, since several frame numbers share one key frame's stack and the background's
// stack can be current on any frame. Layer and frame numbers start at 1, and -1 stands for no
// stack.
const std::uint32_t kRed = 0xff0000ffu;

// Adds a plain layer to the given stack. On a new frame, which has two layers, it becomes layer 3
// and the stack's current layer; the tests below rely on both.
void* addLayerTo(int stack)
{
    return PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, false, false, false,
                              nullptr, true);
}

class Flipbook : public FlipbookTest
{
};

TEST_F(Flipbook, InitializeMakesTheOwnedBackgroundAndKeyFrameOne)
{
    const int bg = background();
    ASSERT_NE(bg, -1);
    // A new flipbook holds two stacks, the background's and key frame 1's. The background has one
    // layer over opaque white; the key frame has two layers over a fully transparent colour, so
    // that the background can show through.
    ASSERT_EQ(model->getKeyFrameCount(), 1);
    const int first = stackOf(1);
    ASSERT_NE(first, -1);
    EXPECT_NE(first, bg);

    EXPECT_EQ(PaintCore.GetLayerCount(bg, true), 1);
    EXPECT_EQ(std::string(PaintCore.GetLayerName(1, bg).asUTF8()), "Background");
    EXPECT_TRUE(PaintCore.IsBackgroundColorOn(bg));
    EXPECT_EQ(PaintCore.GetBackgroundColor(bg)->GetABGR(), 0xffffffffu);

    EXPECT_EQ(PaintCore.GetLayerCount(first, true), 2);
    EXPECT_EQ(PaintCore.GetCurrentLayer(first), 2);
    EXPECT_EQ(std::string(PaintCore.GetLayerName(2, first).asUTF8()), "Layer 1");
    EXPECT_FALSE(PaintCore.IsBackgroundColorOn(first));
    EXPECT_EQ(PaintCore.GetBackgroundColor(first)->GetABGR(), 0u);

    LayerStack* bgStack = PaintCore.GetLayerStack(bg);
    LayerStack* keyStack = PaintCore.GetLayerStack(first);
    EXPECT_EQ(keyStack->GetSelectionMaskLayer(), bgStack->GetSelectionMaskLayer());
    // Every frame draws into the background's viewer, so one image plane.
    EXPECT_EQ(keyStack->GetViewer(), bgStack->GetViewer());
    EXPECT_EQ(host.viewerCount(), 1);

    EXPECT_EQ(model->getCurrentFrameIndex(), 1u);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), first);
    EXPECT_NE(model->getBackground()->getImage().get(), nullptr);
    EXPECT_EQ(records(), 0) << "set-up leaves no undo step";
}

TEST_F(Flipbook, CreateLayerStackIsAnEmptyFrameSharingTheMask)
{
    LayerStackTransform view;
    // A scale other than the usual one makes it visible that the new stack takes over the view of
    // the stack it is made from.
    view.m_scaleX = view.m_scaleY = 2;
    PaintCore.SetLayerStackTransform(view, background());
    const int made = AnimFrames::createLayerStack(background());
    ASSERT_NE(made, -1);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), made);
    EXPECT_EQ(PaintCore.GetLayerCount(made, true), 2);
    EXPECT_EQ(PaintCore.GetCurrentLayer(made), 2);
    EXPECT_EQ(std::string(PaintCore.GetLayerName(2, made).asUTF8()), "Foreground");
    EXPECT_FALSE(PaintCore.IsBackgroundColorOn(made));
    EXPECT_EQ(PaintCore.GetLayerStack(made)->GetSelectionMaskLayer(),
              PaintCore.GetLayerStack(background())->GetSelectionMaskLayer());
    EXPECT_EQ(PaintCore.GetLayerStackTransform(made)->m_scaleX, 2);
    // A stack just made must not count as changed, although layers were added to it on the way.
    EXPECT_EQ(PaintCore.GetLayerStack(made)->GetDirtyCount(), 0);
    EXPECT_EQ(records(), 0);

    // A handle without a stack gives -1 and makes nothing.
    EXPECT_EQ(AnimFrames::createLayerStack(777), -1);
    // No key frame refers to this stack, so the test has to delete it itself.
    PaintCore.DeleteLayerStack(made);
}

TEST_F(Flipbook, FrameIdsAndClones)
{
    qo::Reference<AnimFrame> frame(new AnimFrame());
    const unsigned int id = frame->getFrameId();
    EXPECT_EQ(id, AnimFrame::s_frameMaxId);
    frame->setFrameIndex(7);
    frame->setLayerStackHandle(3);
    // The order of the two clones matters for the ids expected below. With id 10 the plain clone
    // is 10 too and the fresh one 12, so ids rise but are not gapless. Both copy the frame number
    // and the stack handle, so a clone names the same stack as its source.
    const qo::Reference<AnimFrame> same = frame->clone(false);
    const qo::Reference<AnimFrame> fresh = frame->clone(true);
    EXPECT_EQ(same->getFrameId(), id);
    EXPECT_EQ(fresh->getFrameId(), id + 2);
    EXPECT_EQ(fresh->getFrameIndex(), 7u);
    EXPECT_EQ(fresh->getLayerStackHandle(), 3);
}

TEST_F(Flipbook, KeyFrameLookup)
{
    keys({5, 9});
    struct Case { const char* name; unsigned int frame; int covering; bool isKey; int position; };
    // With key frames 1, 5 and 9 a frame belongs to the last key frame at or before it: 6 gives 5
    // and 999 gives 9. The position is the index of that covering key frame, filled in even when
    // the frame itself is not a key frame.
    const Case cases[] = {
        {"on the first", 1, 1, true, 0},   {"held by the first", 4, 1, false, 0},
        {"on the second", 5, 5, true, 1},  {"held by the second", 6, 5, false, 1},
        {"on the last", 9, 9, true, 2},    {"far after the last", 999, 9, false, 2},
        {"before the first", 0, 0, false, -1},
    };
    for (const Case& c : cases) {
        AnimFrame* covering = model->getKeyFrame(c.frame);
        // Null is turned into 0, which no key frame has as its number, so the row for frame 0 can
        // expect "none".
        EXPECT_EQ(covering ? int(covering->getFrameIndex()) : 0, c.covering) << c.name;
        // Set anew for each row, so a position from the row before cannot pass for an answer.
        int position = -1;
        EXPECT_EQ(model->isKeyFrame(c.frame, &position), c.isKey) << c.name;
        EXPECT_EQ(position, c.position) << c.name;
    }
}

TEST_F(Flipbook, GotoWithinOneKeyFrameOnlyChangesTheNumber)
{
    // Starts on frame 2 without a record, so the recorded move from 2 to 3 stays under key frame 1
    // and is the only one.
    model->gotoFrame(2, false, false, false, -1, -2, true, true);
    const int stack = PaintCore.GetCurrentLayerStack();
    const qo::Reference<ilSmartImage> composite = key(1)->getImage();
    FlipbookSignalLog log(*model);
    model->gotoFrame(3, true, true, true, -1, -2, true, true);
    EXPECT_EQ(model->getCurrentFrameIndex(), 3u);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stack);
    // Compares the image objects, not their pixels: a composite made again would be a different
    // object even if it looked the same.
    EXPECT_EQ(key(1)->getImage(), composite) << "no caching";
    EXPECT_EQ(log.entries, std::vector<std::string>{"active 3"});
    ASSERT_EQ(records(), 1);
    // The move is recorded although the stack stays the same, because undo also has to bring back
    // the frame number.
    auto* record = dynamic_cast<AnimFrameSwitchUndoOper*>(lastRecord());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->FromFrame(), 2);
    EXPECT_EQ(record->ToFrame(), 3);
    EXPECT_STREQ(record->Name(), "AnimFrameOper");
    ASSERT_EQ(record->IDCount(), 1);
    EXPECT_STREQ(record->ID(0), "ZuzOper");
}

TEST_F(Flipbook, GotoAnotherKeyFrameCachesSwitchesAndCarriesTheView)
{
    keys({5});
    // keys() left frame 5 current; the move has to start from key frame 1.
    model->gotoFrame(1, false, false, false, -1, -2, true, true);
    const int first = stackOf(1), fifth = stackOf(5);
    ASSERT_EQ(PaintCore.GetCurrentLayerStack(), first);
    addLayerTo(first);
    ASSERT_EQ(PaintCore.GetCurrentLayer(first), 3);
    // The box covers 10 to 14 both ways, so pixel 12,12 checked below is inside it. The paint is
    // on a layer added after the set-up, so it only shows up if the composite is made when the
    // frame is left.
    paint(first, 3, ilTile(10, 10, 0, 5, 5, 1), kRed);
    LayerStackTransform view;
    view.m_scaleX = view.m_scaleY = 0.5f;
    view.m_offsetX = 3;
    PaintCore.SetLayerStackTransform(view, first);

    FlipbookSignalLog log(*model);
    // Frame 6 is held by key frame 5, so the stack becomes that of 5 while the frame number
    // becomes 6.
    model->gotoFrame(6, false, true, true, -1, -2, true, true);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), fifth);
    EXPECT_EQ(model->getCurrentFrameIndex(), 6u);
    ASSERT_NE(key(1)->getImage().get(), nullptr);
    EXPECT_EQ(pixelAt(key(1)->getImage().get(), 12, 12), kRed) << "the composite was cached first";
    EXPECT_FALSE(key(1)->isCompositeStale());
    EXPECT_EQ(PaintCore.GetLayerStackTransform(fifth)->m_scaleX, 0.5f);
    EXPECT_EQ(PaintCore.GetLayerStackTransform(fifth)->m_offsetX, 3);
    // The layer number is carried over as well, but the new stack has only two layers, so 3
    // becomes 2.
    EXPECT_EQ(PaintCore.GetCurrentLayer(fifth), 2) << "layer 3 capped at the count";
    // The order is part of the check: the layer signal comes before the one for the frame.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"layer " + std::to_string(fifth) + " 2", "active 6"}));
    EXPECT_EQ(records(), 0);
}

TEST_F(Flipbook, GotoKeepsTheBackgroundWhileItIsEdited)
{
    keys({5});
    // From here the background is being edited. A move then changes the frame number but must not
    // take the user off the background's stack.
    model->setCurrentLayer(background(), 1);
    ASSERT_EQ(PaintCore.GetCurrentLayerStack(), background());
    model->gotoFrame(5, false, true, true, -1, -2, true, true);
    EXPECT_EQ(model->getCurrentFrameIndex(), 5u);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), background());
}

TEST_F(Flipbook, GotoWithoutKeyFramesShowsTheBackgroundAndWithoutBackgroundNothing)
{
    ASSERT_TRUE(model->deleteAllKeyFrames(false, false));
    // Without key frames there is no stack to switch to, yet the number still moves to 3.
    model->gotoFrame(3, false, false, false, -1, -2, true, true);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), background());
    EXPECT_EQ(model->getCurrentFrameIndex(), 3u);

    AnimFrames empty;
    const int stack = PaintCore.GetCurrentLayerStack();
    // A flipbook that was never initialized ignores the move entirely: its number stays 1, the
    // current stack is left alone, and no record appears although one is asked for.
    empty.gotoFrame(4, true, true, true, -1, -2, true, true);
    EXPECT_EQ(empty.getCurrentFrameIndex(), 1u);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stack);
    EXPECT_EQ(records(), 0);
}

// The record's "from" layer is the current stack's current layer, so that
// undo comes back to the layer the user was on.
TEST_F(Flipbook, SwitchRecordComesBackToTheLayerOfTheStackLeft)
{
    keys({5});
    model->gotoFrame(1, false, false, false, -1, -2, true, true);
    const int first = stackOf(1);
    addLayerTo(first);
    // The added layer 3 had become current. Going to layer 1 makes the expected layer differ from
    // the top one, so an undo that picked the top layer would fail.
    PaintCore.SetCurrentLayer(1, first, false, false, true);
    model->gotoFrame(5, true, true, true, -1, -2, true, true);
    ASSERT_EQ(records(), 1);
    auto* record = dynamic_cast<AnimFrameSwitchUndoOper*>(lastRecord());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Before().stack, first);
    EXPECT_EQ(record->Before().layer, 1);
    EXPECT_EQ(record->After().stack, stackOf(5));
    ASSERT_TRUE(undoLast());
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), first);
    EXPECT_EQ(PaintCore.GetCurrentLayer(first), 1);
    EXPECT_EQ(model->getCurrentFrameIndex(), 1u);
    ASSERT_TRUE(undo.list().Redo(undo.lastID(), nullptr));
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stackOf(5));
    EXPECT_EQ(model->getCurrentFrameIndex(), 5u);
}

TEST_F(Flipbook, PlaybackLeavesOneSwitchRecordFromStartToEnd)
{
    keys({5, 9});
    // Frame 3 is held by key frame 1, and the steps up to 7 cross key frame 5, so a switch of
    // stacks is due but has to wait for the end.
    model->gotoFrame(3, false, false, false, -1, -2, true, true);
    const int first = stackOf(1);
    model->startPlayback();
    EXPECT_TRUE(model->isPlaying());
    for (unsigned int frame = 4; frame <= 7; ++frame) {
        // The second argument asks for a record, and it is false during playback, so the steps
        // leave none.
        model->gotoFrame(frame, !model->isInTransientOperation(), true, true, -1, -2, true, true);
        EXPECT_EQ(PaintCore.GetCurrentLayerStack(), first) << "playback never switches stacks, frame " << frame;
    }
    // Count and log are taken just before the end, so what they show comes from endPlayback()
    // alone. It makes up for the steps: it switches to the stack of key frame 5 and leaves one
    // record from 3 to 7.
    const int before = records();
    FlipbookSignalLog log(*model);
    model->endPlayback();
    EXPECT_FALSE(model->isPlaying());
    EXPECT_FALSE(model->isInTransientOperation());
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stackOf(5));
    EXPECT_EQ(model->getCurrentFrameIndex(), 7u);
    ASSERT_EQ(records(), before + 1);
    auto* record = dynamic_cast<AnimFrameSwitchUndoOper*>(lastRecord());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->FromFrame(), 3);
    EXPECT_EQ(record->ToFrame(), 7);
    EXPECT_EQ(log.of("stop").size(), 1u);
}

TEST_F(Flipbook, ScrubbingBackToTheStartOnlyAsksForARedraw)
{
    keys({5});
    model->gotoFrame(2, false, false, false, -1, -2, true, true);
    const int before = records();
    model->startScrub();
    // Frame 6 lies under the other key frame, so the scrub really leaves key frame 1 before it
    // returns to 2, where it began.
    model->gotoFrame(6, !model->isInTransientOperation(), true, true, -1, -2, true, true);
    model->gotoFrame(2, !model->isInTransientOperation(), true, true, -1, -2, true, true);
    // Logging starts after the moves, so only the signals of endScrub() are seen. Start and end
    // are the same frame, so there is nothing to switch or record.
    FlipbookSignalLog log(*model);
    model->endScrub();
    EXPECT_EQ(log.entries, std::vector<std::string>{"update"});
    EXPECT_EQ(records(), before);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stackOf(1));
}

TEST_F(Flipbook, SetCurrentLayerSwitchesStacksWithoutChangingTheFrame)
{
    keys({5});
    FlipbookSignalLog log(*model);
    model->setCurrentLayer(background(), 1);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), background());
    EXPECT_EQ(model->getCurrentFrameIndex(), 5u);
    EXPECT_EQ(log.entries, (std::vector<std::string>{"layer " + std::to_string(background()) + " 1", "update"}));
    // A key frame starts on layer 2, so finding layer 1 afterwards shows that this call set the
    // layer as well as the stack.
    model->setCurrentLayer(stackOf(5), 1);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stackOf(5));
    EXPECT_EQ(PaintCore.GetCurrentLayer(-2), 1);
}

TEST_F(Flipbook, LayerVisibilityInOtherStacks)
{
    keys({5, 9});
    // Visits 9 and leaves it for 5, so that 9 is not the current frame. The assertion below makes
    // sure it has a composite; otherwise the check that it survives would prove nothing.
    model->gotoFrame(9, false, false, false, -1, -2, true, true);
    model->gotoFrame(5, false, false, false, -1, -2, true, true);
    ASSERT_NE(key(9)->getImage().get(), nullptr);
    // Neither current, the background's nor the current key frame's: only
    // the visibility changes.
    const qo::Reference<ilSmartImage> cached = key(9)->getImage();
    model->setLayerVisibility(stackOf(9), 1, false);
    EXPECT_FALSE(PaintCore.isLayerActive(1, stackOf(9), nullptr));
    EXPECT_EQ(key(9)->getImage(), cached);
    // The background's: its composite goes.
    model->setLayerVisibility(background(), 1, false);
    EXPECT_FALSE(PaintCore.isLayerActive(1, background(), nullptr));
    EXPECT_EQ(model->getBackground()->getImage().get(), nullptr);
    // The current stack's: plainly.
    model->setLayerVisibility(stackOf(5), 2, false);
    EXPECT_FALSE(PaintCore.isLayerActive(2, stackOf(5), nullptr));
}

// A stack record of a frame puts a copy of the stack into the slot; the
// copy keeps the flipbook's one mask object, before and after undo.
TEST_F(Flipbook, StackRecordsAndSnapshotsKeepTheSharedMask)
{
    const int first = stackOf(1);
    // One Layer object serves all stacks of the flipbook, so the checks compare addresses. The
    // stack is fetched by its handle each time, because recording and undoing can put another
    // object into the slot.
    Layer* mask = PaintCore.GetLayerStack(background())->GetSelectionMaskLayer();
    ASSERT_NE(PaintCore.AddUndoLayerStack(first, true).get(), nullptr);
    EXPECT_EQ(PaintCore.GetLayerStack(first)->GetSelectionMaskLayer(), mask);
    PaintCore.DeleteCurrentLayer(first);
    EXPECT_EQ(PaintCore.GetLayerStack(first)->GetSelectionMaskLayer(), mask);
    ASSERT_TRUE(undoLast());
    EXPECT_EQ(PaintCore.GetLayerStack(first)->GetSelectionMaskLayer(), mask);
    // Drops the records one by one until none is left, so the snapshot part starts with an empty
    // undo list.
    while (records())
        undo.list().FlushUndoDatabase(undo.list().GetRecord(0)->GetID(), true);

    const int snapshot = model->makeLayerStackSnapshot(first);
    ASSERT_NE(snapshot, -1);
    EXPECT_EQ(PaintCore.GetLayerStack(first)->GetSelectionMaskLayer(), mask);
    EXPECT_EQ(PaintCore.GetLayerStack(snapshot)->GetSelectionMaskLayer(), mask);
    // The snapshot is a stack of its own that the caller has to delete; the shared mask must not
    // depend on it.
    PaintCore.DeleteLayerStack(snapshot);

    // A stack of no flipbook still clones its mask.
    const int other = PaintCore.AddLayerStack(FakeHost::viewerParms(8, 8));
    // Used only as an address to compare with, never followed, since the slot holds another stack
    // after the next call.
    Layer* own = PaintCore.GetLayerStack(other)->GetSelectionMaskLayer();
    ASSERT_NE(PaintCore.AddUndoLayerStack(other, true).get(), nullptr);
    EXPECT_NE(PaintCore.GetLayerStack(other)->GetSelectionMaskLayer(), own);
}

TEST_F(Flipbook, DeleteAllFreesTheStacksItHolds)
{
    keys({5});
    const int slots = PaintCore.GetLayerStackCount();
    model->deleteAll();
    EXPECT_EQ(model->getKeyFrameCount(), 0);
    EXPECT_EQ(model->getCurrentFrameIndex(), 1u);
    // Three stacks go: the background's and those of key frames 1 and 5. A second deleteAll()
    // finds nothing left and must not lower the count again.
    EXPECT_EQ(PaintCore.GetLayerStackCount(), slots - 3);
    EXPECT_EQ(records(), 0);
    model->deleteAll();
    EXPECT_EQ(PaintCore.GetLayerStackCount(), slots - 3);
}

TEST_F(Flipbook, InitializeOnAnExistingStack)
{
    AnimFrames read;
    // A failed set-up leaves the object usable; the next call on it succeeds.
    EXPECT_FALSE(read.initialize(-1, nullptr));
    // This stack is made outside the flipbook and stays the caller's, which decides what
    // deleteAll() may free at the end.
    const int stack = PaintCore.AddLayerStack(FakeHost::viewerParms(kWidth, kHeight));
    ASSERT_TRUE(read.initialize(stack, nullptr));
    EXPECT_EQ(read.getBackgroundLayerStackHandle(), stack);
    EXPECT_FALSE(PaintCore.IsBackgroundColorOn(stack));
    // A reader's key frame on a stack made from the background's.
    const int frame = AnimFrames::createLayerStack(stack);
    // Passing a handle instead of -1 gives the key frame an existing stack. The flipbook takes it
    // over, so deleteAll() deletes it together with the key frame.
    ASSERT_TRUE(read.addKeyFrame(1, frame, nullptr, false, false));
    // Finishes the opening: the key frame's stack becomes current and its composite is there at
    // once, without a move to the frame.
    read.postOpen();
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), frame);
    EXPECT_NE(read.getKeyFrameAt(0)->getImage().get(), nullptr);
    read.deleteAll();
    EXPECT_EQ(PaintCore.GetLayerStack(frame), nullptr);
    EXPECT_NE(PaintCore.GetLayerStack(stack), nullptr) << "a stack it did not make stays";
}

} // namespace
