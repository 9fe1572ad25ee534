// The animation undo records: which stacks a record frees when it dies, by
// whether it was undone; records that outlive their flipbook; their memory
// figures; and strokes on a frame's layer undone among frame edits.

#include "FlipbookTestSupport.h"

#include <functional>

namespace {

class AnimRecords : public FlipbookTest
{
protected:
    // Drops every record, oldest first, as the application's commands die.
    void flushAll()
    {
        // Index 0 is asked for anew on each pass, since the next oldest record takes that place
        // once the first is gone.
        while (records())
            undo.list().FlushUndoDatabase(undo.list().GetRecord(0)->GetID(), true);
    }
};

// One row of the table below: edit changes a flipbook with key frames 1, 5 and 9, leaving a single
// record, and returns the stack slots to look at once that record has died.
struct FreeCase
{
    const char* name;
    std::function<std::vector<int>(AnimRecords&, AnimFrames&)> edit; // the stacks the edit concerns
    // Whether the edit is undone before its record dies, which decides if the model or the record
    // is left holding the stacks.
    bool undoIt;
    bool freed;
};

TEST_F(AnimRecords, DestroyingARecordFreesTheStacksOnlyItKnows)
{
    const auto stackOfKey = [](AnimFrames& m, unsigned int n) { return m.getKeyFrame(n)->getLayerStackHandle(); };
    const FreeCase cases[] = {
        {"a delete kept", [&](AnimRecords&, AnimFrames& m) {
             const int s = stackOfKey(m, 5);
             m.deleteFrame(5, true);
             return std::vector<int>{s};
         }, false, true},
        {"a delete undone", [&](AnimRecords&, AnimFrames& m) {
             const int s = stackOfKey(m, 5);
             m.deleteFrame(5, true);
             return std::vector<int>{s};
         }, true, false},
        {"an add kept", [&](AnimRecords&, AnimFrames& m) {
             m.addKeyFrame(3, -1, nullptr, true, true);
             return std::vector<int>{stackOfKey(m, 3)};
         }, false, false},
        {"an add undone", [&](AnimRecords&, AnimFrames& m) {
             m.addKeyFrame(3, -1, nullptr, true, true);
             // The handle is taken while the new frame is still in the model; the loop below
             // undoes the add afterwards, which leaves the record as the stack's only holder.
             return std::vector<int>{stackOfKey(m, 3)};
         }, true, true},
        {"several adds undone", [&](AnimRecords&, AnimFrames& m) {
             std::vector<qo::Reference<AnimFrames::FrameImages>> two{new AnimFrames::FrameImages(),
                                                                      new AnimFrames::FrameImages()};
             m.addKeyFrames(2, two, true, false);
             return std::vector<int>{stackOfKey(m, 2), stackOfKey(m, 3)};
         }, true, true},
        {"a duplicate kept", [&](AnimRecords&, AnimFrames& m) {
             m.duplicateFrame(5, true);
             return std::vector<int>{stackOfKey(m, 6)};
         }, false, false},
        {"a duplicate undone", [&](AnimRecords&, AnimFrames& m) {
             m.duplicateFrame(5, true);
             return std::vector<int>{stackOfKey(m, 6)};
         }, true, true},
        {"all key frames deleted", [&](AnimRecords&, AnimFrames& m) {
             const std::vector<int> s{stackOfKey(m, 1), stackOfKey(m, 5), stackOfKey(m, 9)};
             m.deleteAllKeyFrames(true, true);
             return s;
         }, false, true},
        {"frames cut off by the count", [&](AnimRecords&, AnimFrames& m) {
             const std::vector<int> s{stackOfKey(m, 5), stackOfKey(m, 9)};
             // A count of 4 drops key frames 5 and 9 and keeps 1, so only the first two stacks are
             // expected to go.
             m.setFrameCount(4, true, true);
             return s;
         }, false, true},
        {"a reorder undone", [&](AnimRecords&, AnimFrames& m) {
             // The model holds this stack whether the frame stands at 5 or at 7, so the dying
             // record has nothing to free.
             const int s = stackOfKey(m, 5);
             m.reorderKeyFrame(5, 7, true, true);
             return std::vector<int>{s};
         }, true, false},
    };
    for (const FreeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once and runs TearDown once at the end. Tearing down
        // first keeps the two paired and gives each case a fresh flipbook.
        TearDown();
        SetUp();
        keys({5, 9});
        undo.list().FlushUndoDatabase();
        const std::vector<int> stacks = c.edit(*this, *model);
        ASSERT_EQ(records(), 1);
        if (c.undoIt) {
            ASSERT_TRUE(undoLast());
        }
        // Announced ids are counted besides the records, so a record made while stacks are being
        // freed shows even if it is flushed again at once.
        const size_t announced = undo.ids().size();
        flushAll();
        EXPECT_EQ(records(), 0);
        EXPECT_EQ(undo.ids().size(), announced) << "freeing adds no record";
        for (int stack : stacks) {
            EXPECT_EQ(PaintCore.GetLayerStack(stack) == nullptr, c.freed) << "stack " << stack;
        }
        // What the model still holds is intact.
        for (int i = 0; i < model->getKeyFrameCount(); ++i) {
            EXPECT_NE(PaintCore.GetLayerStack(model->getKeyFrameAt(i)->getLayerStackHandle()), nullptr);
        }
    }
}

TEST_F(AnimRecords, DeletedFramesComeBackWithTheirLayers)
{
    keys({5, 9});
    // This makes the stack of frame 5 current without leaving a record, so the delete below is the
    // step that undoLast takes back.
    model->gotoFrame(5, false, false, false, -1, -2, true, true);
    const int fifth = stackOf(5);
    paint(fifth, 1, ilTile(4, 4, 0, 8, 8, 1), 0xff00ff00u);
    PaintCore.SetCurrentLayer(1, fifth, false, false, true);
    const StackFingerprint kept = fingerprintOf(*PaintCore.GetLayerStack(fifth));
    ASSERT_TRUE(model->deleteFrame(5, true));
    EXPECT_NE(PaintCore.GetCurrentLayerStack(), fifth);
    EXPECT_NE(PaintCore.GetLayerStack(fifth), nullptr) << "kept for undo";
    ASSERT_TRUE(undoLast());
    EXPECT_EQ(numbers(), "1,5,9");
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), fifth);
    EXPECT_EQ(PaintCore.GetCurrentLayer(fifth), 1) << "the recorded layer is current again";
    EXPECT_EQ(fingerprintOf(*PaintCore.GetLayerStack(fifth)), kept);
}

TEST_F(AnimRecords, AnAddRecordWithoutAFrameDoesNothing)
{
    const AnimUndoOper::LayerStackInfo here;
    // The record names no frame and has the same frame list before and after. It is not in the
    // undo list, so its two operations are called directly.
    qo::Reference<AnimFrameAddUndoOper> record(
        new AnimFrameAddUndoOper(model.get(), here, here, nullptr, model->frames(), model->frames(), {}));
    const std::string before = fingerprint();
    // Both calls share this flag, so the one check after them shows that neither set it.
    bool deferred = false;
    EXPECT_FALSE(record->UndoOper(&deferred));
    EXPECT_FALSE(record->RedoOper(&deferred));
    EXPECT_FALSE(deferred);
    EXPECT_EQ(fingerprint(), before);
    EXPECT_EQ(record->GetAnimFrame().get(), nullptr);
}

// A document may close while its undo history lives on.
TEST_F(AnimRecords, RecordsOutlivingTheirFlipbookDoNothingAndStillFree)
{
    keys({5, 9});
    const int fifth = stackOf(5);
    ASSERT_TRUE(model->deleteFrame(5, true));
    model->gotoFrame(1, true, true, true, -1, -2, true, true);
    ASSERT_EQ(records(), 2);
    // The undo list keeps both records past this point. The background and the stacks of key
    // frames 1 and 9 go with the flipbook; the stack of frame 5 stays because the delete record
    // holds it.
    model.reset();
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 1) << "only the deleted frame's stack is left, for its record";
    EXPECT_FALSE(undo.list().Undo(undo.lastID(), nullptr));
    EXPECT_FALSE(undo.list().Undo(undo.list().GetRecord(0)->GetID(), nullptr));
    flushAll();
    EXPECT_EQ(PaintCore.GetLayerStack(fifth), nullptr);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 0);
}

// The engine's records count object sizes; a record that alone keeps
// canvases alive counts what they hold as well.
TEST_F(AnimRecords, MemoryFiguresCountTheStacksARecordAloneKeeps)
{
    keys({5, 9});
    paint(stackOf(5), 1, ilTile(0, 0, 0, 32, 32, 1), 0xff0000ffu);
    model->gotoFrame(2, true, true, true, -1, -2, true, true);
    // Going to a frame takes none out of the model, so this is the figure of a record that keeps
    // no stack.
    const int base = lastRecord()->GetBytesUsed();
    EXPECT_EQ(base, int(sizeof(PntUndoOper)));
    ASSERT_TRUE(model->reorderKeyFrame(9, 11, true, true));
    EXPECT_EQ(lastRecord()->GetBytesUsed(), base);
    ASSERT_TRUE(model->deleteFrame(5, true));
    AnimUndoOper* deletion = lastRecord();
    // The painted box alone is 32 x 32 pixels of 4 bytes, 4096 bytes. The stack may hold more,
    // hence a lower bound.
    EXPECT_GE(deletion->GetBytesUsed(), base + 32 * 32 * 4) << "the removed frame's pixels";
    ASSERT_TRUE(undoLast());
    // The undone record stays in the list, so the pointer is still good, and its figure follows
    // the record's present state.
    EXPECT_EQ(deletion->GetBytesUsed(), base) << "undone, the frame is the model's again";
    EXPECT_EQ(undo.list().GetBytesUsed(deletion->GetID()), base);
}

TEST_F(AnimRecords, StrokesOnFrameLayersUndoAmongFrameEdits)
{
    keys({5});
    // This leaves no record, and it makes the next line a real move to frame 5, the first of the
    // four records.
    model->gotoFrame(1, false, false, false, -1, -2, true, true);
    model->gotoFrame(5, true, true, true, -1, -2, true, true);
    const std::string atFive = fingerprint();
    stroke(5, 5, 30, 20);
    const std::string painted = fingerprint();
    // If the stroke left no trace, the comparisons after the undos would prove nothing.
    ASSERT_NE(painted, atFive);
    model->gotoFrame(1, true, true, true, -1, -2, true, true);
    stroke(10, 30, 40, 30);
    const std::string end = fingerprint();
    const int count = records();
    // In order: the move to 5, the first stroke, the move to 1, the second stroke.
    ASSERT_EQ(count, 4);
    // Undo back to the start, then redo to the end, one step at a time.
    std::vector<unsigned int> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(undo.list().GetRecord(i)->GetID());
    // Undo runs newest first: taking back ids[3] and ids[2] leaves frame 5 with its stroke, and
    // ids[1] then removes the stroke. The move to 5, ids[0], stays done, and the redos start from
    // the oldest undone step.
    ASSERT_TRUE(undo.list().Undo(ids[3], nullptr));
    ASSERT_TRUE(undo.list().Undo(ids[2], nullptr));
    EXPECT_EQ(fingerprint(), painted);
    ASSERT_TRUE(undo.list().Undo(ids[1], nullptr));
    EXPECT_EQ(fingerprint(), atFive);
    ASSERT_TRUE(undo.list().Redo(ids[1], nullptr));
    ASSERT_TRUE(undo.list().Redo(ids[2], nullptr));
    ASSERT_TRUE(undo.list().Redo(ids[3], nullptr));
    EXPECT_EQ(fingerprint(), end);
}

} // namespace
