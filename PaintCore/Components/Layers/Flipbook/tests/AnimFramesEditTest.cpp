// The frame edits: what each does to the key frames, the current frame and
// the count, the frame numbers it announces, the one record it leaves, and
// that undoing and redoing the record give back the flipbook before and
// after the edit exactly.

#include "FlipbookTestSupport.h"

#include <functional>

namespace {

// Puts a flipbook through its edits with a table of cases and a few separate tests, all on the
// model, undo list and painting core that the FlipbookTest fixture provides. For each case
// prepare() builds the starting state, the edit runs once under a signal log, and the strings from
// numbers() and fingerprint() are compared. The helper here builds one-layer frames in memory for
// addKeyFrames(). The other tests cover what the table does not show: which stack a moved key
// frame keeps, where imported pixels land, what the can...() questions answer around the frame
// limit, and edits that leave no record.
qo::Reference<AnimFrames::FrameImages> importedFrame(std::uint32_t colour)
{
    qo::Reference<AnimFrames::FrameLayerImage> layer(new AnimFrames::FrameLayerImage());
    qo::Reference<ilSmartImage> image = colourImage();
    fillBox(image.get(), ilTile(2, 2, 0, 6, 6, 1), colour);
    layer->m_image = image.get();
    qo::Reference<AnimFrames::FrameImages> frame(new AnimFrames::FrameImages());
    frame->m_layers.push_back(layer);
    return frame;
}

// One row of the table: the flipbook to start from, the edit, and what must hold afterwards. The
// edit gets the model by reference and checks its own return value, so the loop only looks at the
// resulting state.
struct EditCase
{
    const char* name;
    // An initializer_list does not own its numbers. They live as long as the table that the row
    // was written in, so a row must not be kept beyond it.
    std::initializer_list<unsigned int> keys; // beyond key frame 1
    unsigned int count;
    unsigned int current;
    std::function<void(AnimFrames&)> edit;
    const char* numbers;
    unsigned int countAfter;
    unsigned int currentAfter;
    // The number before the colon equals the current frame after the edit, and the list behind it
    // holds the frames announced. "content 11:" is a signal with an empty list, which is not the
    // same as "", where no signal may come.
    const char* content; // the one content signal, "" for none
    bool records = true;
};

class FrameEdits : public FlipbookTest
{
protected:
    // The order matters: keys() leaves the last key frame it added current, so the move to the
    // wanted frame has to come last, after the count is set. The move asks for no undo record.
    void prepare(const EditCase& c)
    {
        keys(c.keys);
        model->setSettings(model->getSize(), c.count, 24);
        model->gotoFrame(c.current, false, false, false, -1, -2, true, true);
    }
};

TEST_F(FrameEdits, Table)
{
    // Both rows that add several key frames use these same two images; their lambdas capture the
    // vector by reference, so it has to be declared before the table and outlive it.
    std::vector<qo::Reference<AnimFrames::FrameImages>> two{importedFrame(0xff00ff00u), importedFrame(0xffff0000u)};
    // Two kinds of frame number run through the rows: key frames, and frames held by the key frame
    // before them. With keys 1, 5, 9 and 12 frames, deleting key frame 5 only lets key frame 1
    // hold longer, so the count stays 12. Deleting held frame 6 takes a frame out: key frame 9
    // becomes 8 and the count 11. An empty frame added at 4 goes in behind it as frame 5 and
    // pushes key frame 5 to 6. A frame number of 0 means the current frame, or for addKeyFrames()
    // the place after the last key frame.
    const EditCase cases[] = {
        {"duplicate into the next key frame", {2}, 2, 1, [](AnimFrames& m) { m.duplicateFrame(1, true); },
         "1,2,3", 3, 2, "content 2: 1,2,3"},
        {"duplicate a held frame", {5, 9}, 12, 1, [](AnimFrames& m) { m.duplicateFrame(3, true); }, "1,3,5,9", 12, 3,
         "content 3: 3,3"},
        {"duplicate the current frame (0)", {5}, 12, 6, [](AnimFrames& m) { m.duplicateFrame(0, true); }, "1,5,6", 12,
         6, "content 6: 6,6"},
        {"reorder within its own hold", {5, 9}, 12, 1,
         [](AnimFrames& m) { EXPECT_TRUE(m.reorderKeyFrame(5, 7, true, true)); }, "1,7,9", 12, 7, "content 7: 5,7"},
        {"reorder later with insertion", {5, 9}, 12, 1,
         [](AnimFrames& m) { EXPECT_TRUE(m.reorderKeyFrame(5, 9, true, true)); }, "1,9,10", 12, 9,
         "content 9: 5,9,10"},
        {"reorder later swapping", {5, 9}, 12, 1,
         [](AnimFrames& m) { EXPECT_TRUE(m.reorderKeyFrame(5, 9, false, true)); }, "1,5,9", 12, 9, "content 9: 5,9"},
        {"reorder earlier", {5, 9}, 12, 1, [](AnimFrames& m) { EXPECT_TRUE(m.reorderKeyFrame(9, 3, true, true)); },
         "1,3,5", 12, 3, "content 3: 3,9"},
        {"reorder from a held frame is refused", {5}, 12, 1,
         [](AnimFrames& m) { EXPECT_FALSE(m.reorderKeyFrame(3, 7, true, true)); }, "1,5", 12, 1, "", false},
        {"delete a key frame", {5, 9}, 12, 1, [](AnimFrames& m) { EXPECT_TRUE(m.deleteFrame(5, true)); }, "1,9", 12, 1,
         "content 1: 5"},
        {"delete a held frame", {5, 9}, 12, 1, [](AnimFrames& m) { EXPECT_TRUE(m.deleteFrame(6, true)); }, "1,5,8", 11,
         1, "content 1: 6,7,8,9,10,11"},
        {"delete the last frame while on it", {5}, 12, 12, [](AnimFrames& m) { EXPECT_TRUE(m.deleteFrame(0, true)); },
         "1,5", 11, 11, "content 11:"},
        {"delete beyond the count is refused", {5}, 12, 1,
         [](AnimFrames& m) { EXPECT_FALSE(m.deleteFrame(13, true)); }, "1,5", 12, 1, "", false},
        {"delete all key frames", {5, 9}, 12, 6, [](AnimFrames& m) { EXPECT_TRUE(m.deleteAllKeyFrames(true, true)); },
         "", 12, 6, "content 6: 1,5,9"},
        {"add an empty frame", {5}, 12, 1, [](AnimFrames& m) { EXPECT_TRUE(m.addEmptyFrame(4, 0, true, true)); },
         "1,6", 13, 5, "content 5: 5,6,7,8,9,10,11,12,13"},
        {"lower the frame count", {5, 9}, 12, 8, [](AnimFrames& m) { m.setFrameCount(6, true, true); }, "1,5", 6, 6,
         "content 6: 7,8,9,10,11,12"},
        {"raise the frame count", {5}, 12, 1, [](AnimFrames& m) { m.setFrameCount(14, true, true); }, "1,5", 14, 1,
         "content 1: 13,14"},
        // Count 0 would cut off every key frame and leave frame 0 current.
        {"a frame count of 0 is refused", {5, 9}, 12, 1, [](AnimFrames& m) { m.setFrameCount(0, true, true); },
         "1,5,9", 12, 1, "", false},
        {"add a key frame", {5}, 12, 1, [](AnimFrames& m) { EXPECT_TRUE(m.addKeyFrame(3, -1, nullptr, true, true)); },
         "1,3,5", 12, 3, "content 3: 3"},
        {"add a key frame after the current (0)", {5}, 12, 5,
         [](AnimFrames& m) { EXPECT_TRUE(m.addKeyFrame(0, -1, nullptr, true, true)); }, "1,5,6", 12, 6,
         "content 6: 6"},
        {"add a key frame where one is", {5}, 12, 1,
         [](AnimFrames& m) { EXPECT_FALSE(m.addKeyFrame(5, -1, nullptr, true, true)); }, "1,5", 12, 1, "", false},
        {"add key frames with a ripple", {4}, 12, 1,
         [&two](AnimFrames& m) { EXPECT_EQ(m.addKeyFrames(3, two, true, true), 2u); }, "1,3,4,5", 12, 4,
         "content 4: 3,4,5"},
        {"add key frames after the last (0)", {4}, 12, 1,
         [&two](AnimFrames& m) { EXPECT_EQ(m.addKeyFrames(0, two, true, true), 2u); }, "1,4,5,6", 12, 6,
         "content 6: 5,6"},
    };
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a fresh flipbook, so the fixture is taken down and set up by hand. The
        // calls stay paired with the framework's own: its SetUp is undone here first, and its
        // TearDown closes the last row.
        TearDown();
        SetUp();
        prepare(c);
        // Empties the list so that records() below counts the edit's record alone.
        undo.list().FlushUndoDatabase();
        const std::string before = fingerprint();
        // Created after prepare(), so the signals of the set-up are not in it. It goes out of
        // scope at the end of each pass, before the next TearDown() touches the model.
        FlipbookSignalLog log(*model);
        c.edit(*model);
        EXPECT_EQ(numbers(), c.numbers);
        EXPECT_EQ(model->getFrameCount(), c.countAfter);
        EXPECT_EQ(model->getCurrentFrameIndex(), c.currentAfter);
        const std::vector<std::string> content = log.of("content");
        if (*c.content) {
            EXPECT_EQ(content, std::vector<std::string>{c.content});
        } else {
            EXPECT_TRUE(content.empty());
        }
        ASSERT_EQ(records(), c.records ? 1 : 0);
        // A refused edit has no record to undo; the checks above have already shown that numbers,
        // count and current frame are unchanged.
        if (!c.records)
            continue;
        const std::string after = fingerprint();
        // The first undo also has to report true through its second argument; the later calls pass
        // null there.
        bool deferred = false;
        ASSERT_TRUE(undo.list().Undo(undo.lastID(), &deferred));
        EXPECT_TRUE(deferred);
        EXPECT_EQ(fingerprint(), before) << "after undo";
        ASSERT_TRUE(undo.list().Redo(undo.lastID(), nullptr));
        EXPECT_EQ(fingerprint(), after) << "after redo";
        // Undoing again after the redo shows that the record can be used more than once and that
        // redo put back everything undo needs.
        ASSERT_TRUE(undo.list().Undo(undo.lastID(), nullptr));
        EXPECT_EQ(fingerprint(), before) << "after the second undo";
    }
}

TEST_F(FrameEdits, SwappedKeyFramesKeepTheirStacks)
{
    keys({5, 9});
    const unsigned int fifth = key(5)->getFrameId(), ninth = key(9)->getFrameId();
    const int fifthStack = stackOf(5);
    // With insertion off and 9 already a key frame, the two trade places: the frame that was 5
    // becomes 9 and the other way round. The ids show that the frame objects moved, not just their
    // contents.
    ASSERT_TRUE(model->reorderKeyFrame(5, 9, false, false));
    EXPECT_EQ(key(5)->getFrameId(), ninth);
    EXPECT_EQ(key(9)->getFrameId(), fifth);
    EXPECT_EQ(stackOf(9), fifthStack);
    // The moved frame is the current one afterwards, now under number 9.
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), fifthStack);
}

TEST_F(FrameEdits, ImportedFramesGoIntoTheUpperLayer)
{
    std::vector<qo::Reference<AnimFrames::FrameImages>> one{importedFrame(0xff00ff00u)};
    // The frame brings one image and no stack, so a stack is made for it on the free frame 2.
    ASSERT_EQ(model->addKeyFrames(2, one, false, false), 1u);
    const int stack = stackOf(2);
    ASSERT_NE(stack, -1);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), stack);
    EXPECT_EQ(PaintCore.GetCurrentLayer(stack), 2);
    LayerStack* layers = PaintCore.GetLayerStack(stack);
    // Pixel 3,3 lies inside the filled box, which covers 2 to 7 both ways. The colour has to be on
    // layer 2 and in the composite, while layer 1 stays empty.
    EXPECT_EQ(pixelAt(layers->GetLayerFromIndex(2, true)->GetImage(), 3, 3), 0xff00ff00u);
    EXPECT_EQ(pixelAt(layers->GetLayerFromIndex(1, true)->GetImage(), 3, 3), 0u);
    ASSERT_NE(key(2)->getImage().get(), nullptr);
    EXPECT_EQ(pixelAt(key(2)->getImage().get(), 3, 3), 0xff00ff00u);
    EXPECT_EQ(layers->GetSelectionMaskLayer(), PaintCore.GetLayerStack(background())->GetSelectionMaskLayer());
}

TEST_F(FrameEdits, Rules)
{
    keys({5, 9});
    model->setSettings(model->getSize(), 12, 24);
    struct Case { const char* name; bool actual; bool expected; };
    // The answers are taken while this array is built, all on key frames 1, 5, 9 with 12 frames.
    // For canDuplicateFrame() 0 is a frame before the first key frame, not the current one as in
    // duplicateFrame().
    const Case cases[] = {
        {"add a key frame on a free frame", model->canAddKeyFrame(3), true},
        {"add a key frame where one is", model->canAddKeyFrame(5), false},
        {"add a key frame past the limit", model->canAddKeyFrame(1001), false},
        {"add a key frame on the limit", model->canAddKeyFrame(1000), true},
        {"add an empty frame", model->canAddEmptyFrame(4), true},
        {"add an empty frame past the limit", model->canAddEmptyFrame(1001), false},
        {"duplicate a held frame", model->canDuplicateFrame(3), true},
        {"duplicate before the first key frame", model->canDuplicateFrame(0), false},
        {"reorder earlier", model->canReorderKeyFrame(9, 2, true), true},
        {"reorder past the limit", model->canReorderKeyFrame(5, 1001, false), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    // Zero counts the room behind the last key frame: 10 to 1000 is 991 frames.
    EXPECT_EQ(model->canAddMultiKeyFrames(0), 1000u - 9u);
    // From 3 to 1000 there are 998 frames, and the key frames 5 and 9 among them have to keep a
    // place, which leaves 996.
    EXPECT_EQ(model->canAddMultiKeyFrames(3), 998u - 2u);
    EXPECT_EQ(model->canAddMultiKeyFrames(1001), 0u);

    // A full flipbook: no empty frame, and no duplicate once the last key
    // frame sits on the limit with no gap before it.
    model->setSettings(model->getSize(), 1000, 24);
    EXPECT_FALSE(model->canAddEmptyFrame(4));
    AnimFrames::setFrameMaxCount(10);
    // The key frames are now 1, 5, 9, 10. A copy of 9 would need 10 and push key frame 10 to 11,
    // past the limit.
    ASSERT_TRUE(model->addKeyFrame(10, -1, nullptr, false, false));
    EXPECT_TRUE(model->canDuplicateFrame(3)) << "the gap after key frame 1 absorbs it";
    EXPECT_FALSE(model->canDuplicateFrame(9)) << "no gap from 9 on";
    // Closes the gaps: 5 moves to 8, then 1 to 7, so the key frames fill 7 to 10 and nothing from
    // 8 on can move up.
    ASSERT_TRUE(model->reorderKeyFrame(5, 8, true, false));
    ASSERT_TRUE(model->reorderKeyFrame(1, 7, true, false));
    EXPECT_EQ(numbers(), "7,8,9,10");
    EXPECT_FALSE(model->canDuplicateFrame(8));
    EXPECT_FALSE(model->canAddKeyFrame(11));
}

TEST_F(FrameEdits, EditsWithoutUndoLeaveNoRecord)
{
    keys({5});
    // Key frames go from 1, 5 to 1, 5, 6, back to 1, 5, and after the reorder below to 1, 7. Each
    // call really changes something, so the zero records do not come from refused edits.
    model->duplicateFrame(5, false);
    model->deleteFrame(6, false);
    model->setFrameCount(20, false, false);
    EXPECT_TRUE(model->reorderKeyFrame(5, 7, true, false));
    EXPECT_EQ(records(), 0);
    ASSERT_TRUE(PaintCore.SuspendUndo(true) == false);
    // This edit does ask for a record; only the suspension keeps it out. Undo is switched on again
    // before the check so that nothing after it runs suspended.
    model->deleteFrame(7, true);
    PaintCore.SuspendUndo(false);
    EXPECT_EQ(records(), 0) << "undo suspended";
}

} // namespace
