// The engine's undo records on real canvases, undone and redone by id through
// the undo list: every restore must give back the stack's fingerprint from
// before or after the change exactly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeUndoCallback.h"
#include "LayerEditCases.h"
#include "PaintUndoList.h"
#include "StackFingerprint.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace {

// The ids run from the general to the specific, beginning with the one shared by all records, so
// the order is part of what the callers compare.
std::vector<std::string> idListOf(const PntUndoOper& record)
{
    std::vector<std::string> ids;
    for (int i = 0; i < record.IDCount(); ++i)
        ids.push_back(record.ID(i));
    return ids;
}

// Joins the base fixture's canvas, reached through m_slot and m_stack, with an undo list of its
// own. m_stack is a plain pointer to a stack object; records may put another object into the slot,
// so tests that go on afterwards read it again from the slot.
class PaintUndoRecords : public LayerEditTest
{
protected:
    void TearDown() override
    {
        // The list is emptied before the base class clears up, because a record that leaves can
        // still work on PaintCore, for example by freeing its snapshot slot.
        undo.list().FlushUndoDatabase();
        LayerEditTest::TearDown();
    }

    // Looks the stack up by slot on every call, since undo and redo can exchange the object there.
    // The slot must not be empty, as the result is dereferenced without a check.
    StackFingerprint live() { return fingerprintOf(*PaintCore.GetLayerStack(m_slot)); }

    // A stroke record of the layer at index, announced to the application.
    qo::Reference<PntUndoStroke> strokeRecord(int index)
    {
        LayerStack* stack = PaintCore.GetLayerStack(m_slot);
        // The flag makes the index count the children of groups too, so index 2 can name a layer
        // inside a group. The record must be made before painting: it takes the layer's images as
        // they are now and gives the layer a copy to paint on.
        Layer* target = stack->GetLayerFromIndex(index, true);
        qo::Reference<PntUndoStroke> record(new PntUndoStroke(&PaintCore, m_slot, index, stack, target,
                                                              target->GetImage(), target->GetStencil(),
                                                              "ZuzStroke"));
        EXPECT_TRUE(undo.list().AddUndoOperation(record));
        return record;
    }

    // Owns the list under test and remembers announced ids, which is how a test finds a record
    // that PaintCore made itself.
    FakeUndoCallback undo;
    // The records' own redraw composites the canvas, which leaves caches in
    // the fingerprinted images; the tests look at the state, not the screen.
    bool redrawLater = false;
};

TEST_F(PaintUndoRecords, EveryEditRestoresThroughAStackRecord)
{
    for (const StackEdit& c : layerModelEdits()) {
        SCOPED_TRACE(c.name);
        // Remembers the object in the slot before the record is made. The record keeps this object
        // and a copy takes its place, so the edit has to fetch the stack from the slot again.
        LayerStack* resolved = PaintCore.GetLayerStack(m_slot);
        const StackFingerprint before = live();
        ASSERT_TRUE(PaintCore.AddUndoLayerStack(m_slot, true));
        const unsigned int id = undo.lastID();
        EXPECT_NE(PaintCore.GetLayerStack(m_slot), resolved) << "a copy in the slot takes the change";

        c.edit(*PaintCore.GetLayerStack(m_slot));
        EXPECT_EQ(fingerprintOf(*resolved), before) << "the stack the record keeps is untouched";
        const StackFingerprint after = live();
        // Guards the checks below: if an edit changed nothing, undo and redo would seem to work
        // without doing anything.
        EXPECT_NE(after, before);

        EXPECT_TRUE(undo.list().Undo(id, &redrawLater));
        EXPECT_EQ(live(), before) << "undo";
        EXPECT_TRUE(undo.list().Redo(id, &redrawLater));
        EXPECT_EQ(live(), after) << "redo";
        // Ends each round undone, so that every edit starts from the same canvas and none builds
        // on the one before it.
        EXPECT_TRUE(undo.list().Undo(id, &redrawLater));
        // The undo has exchanged the object in the slot, so the fixture's pointer has to follow.
        m_stack = PaintCore.GetLayerStack(m_slot);
    }
}

TEST_F(PaintUndoRecords, StrokeRecordsRestorePixelsInOrder)
{
    struct Case
    {
        const char* name;
        PaintManager::ApplicationMethod method;
        int index;  // layer counted with children
        bool stencil;
    };
    const Case cases[] = {
        {"colour of a top-level layer", PaintManager::kPaintColor, 1, false},
        {"colour of a layer in a group", PaintManager::kPaintColor, 2, false},
        {"stencil", PaintManager::kPaintStencil, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before any record is made, so that the method agrees with the image the row paints:
        // the stencil in the last row, colour in the other two.
        PaintCore.SetPaintApplication(c.method);
        // Fetches the image anew for each stroke, because making a record replaces the layer's
        // image; a pointer kept from before would paint on the wrong one.
        const auto paint = [&](std::uint32_t value, int x) {
            Layer* target = m_stack->GetLayerFromIndex(c.index, true);
            fillBox(c.stencil ? target->GetStencil() : target->GetImage(), ilTile(x, 5, 0, 20, 20, 1), value);
        };
        const StackFingerprint start = live();
        qo::Reference<PntUndoStroke> first = strokeRecord(c.index);
        EXPECT_EQ(live(), start) << "the seeded copy shows the same pixels";
        paint(0xff0000ffu, 0);
        const StackFingerprint afterFirst = live();
        qo::Reference<PntUndoStroke> second = strokeRecord(c.index);
        // This box covers columns 10 to 29 and the first one 0 to 19. They overlap in 10 to 19, so
        // a record that restored the wrong stage would show in the fingerprint.
        paint(c.stencil ? 0x10u : 0x8000ff00u, 10);
        const StackFingerprint afterSecond = live();
        EXPECT_EQ(second->GetID(), first->GetID() + 1);
        EXPECT_EQ(undo.ids().back(), second->GetID());

        // Strokes are undone newest first and redone oldest first, with a comparison at each
        // stage, so the middle state is checked from both directions.
        EXPECT_TRUE(undo.list().Undo(second->GetID(), &redrawLater));
        EXPECT_EQ(live(), afterFirst);
        EXPECT_TRUE(undo.list().Undo(first->GetID(), &redrawLater));
        EXPECT_EQ(live(), start);
        EXPECT_TRUE(undo.list().Redo(first->GetID(), &redrawLater));
        EXPECT_EQ(live(), afterFirst);
        EXPECT_TRUE(undo.list().Redo(second->GetID(), &redrawLater));
        EXPECT_EQ(live(), afterSecond);

        // The oldest leaves with archiving; the chain to the second is cut and
        // the second still undoes and redoes exactly.
        undo.list().FlushUndoDatabase();
        // The flush emptied the list but the canvas stays painted, so these two records form a new
        // pair on top of the earlier strokes. Their boxes, from columns 30 and 40, overlap as
        // well.
        qo::Reference<PntUndoStroke> third = strokeRecord(c.index);
        paint(c.stencil ? 0x20u : 0xff00ff00u, 30);
        const StackFingerprint beforeFourth = live();
        qo::Reference<PntUndoStroke> fourth = strokeRecord(c.index);
        paint(c.stencil ? 0x30u : 0xffffffffu, 40);
        const StackFingerprint afterFourth = live();
        // The third record leaves while the fourth is still done. The fourth must then restore the
        // state that includes the third stroke, not the one before it.
        EXPECT_TRUE(undo.list().FlushUndoDatabase(third->GetID(), true));
        EXPECT_TRUE(undo.list().Undo(fourth->GetID(), &redrawLater));
        EXPECT_EQ(live(), beforeFourth);
        EXPECT_TRUE(undo.list().Redo(fourth->GetID(), &redrawLater));
        EXPECT_EQ(live(), afterFourth);
        // Only the records go. The next row starts from the painted canvas, which is why it takes
        // its own starting fingerprint.
        undo.list().FlushUndoDatabase();
    }
}

// A stack record between two stroke records of a layer leaves the later one
// on the copy it made: the two are no chain.  Fault: archiving the earlier
// took the later for its next link and printed "Broken ilImage Chain".
TEST_F(PaintUndoRecords, AStackRecordBetweenStrokeRecordsEndsTheirChain)
{
    // Goes through the slot each time, because the stack record in the middle of this test puts a
    // copy there and the last stroke has to land on that copy.
    const auto paint = [this](std::uint32_t value, int x) {
        fillBox(PaintCore.GetLayerStack(m_slot)->GetLayerFromIndex(1, true)->GetImage(), ilTile(x, 5, 0, 20, 20, 1),
                value);
    };
    const StackFingerprint start = live();
    qo::Reference<PntUndoStroke> earlier = strokeRecord(1);
    paint(0xff0000ffu, 0);
    const StackFingerprint afterEarlier = live();
    ASSERT_TRUE(PaintCore.AddUndoLayerStack(m_slot, true));
    const unsigned int stackRecord = undo.lastID();
    // Gives the stack record a change of its own, so that undoing it can be told apart from
    // undoing the later stroke.
    PaintCore.GetLayerStack(m_slot)->SetLayerName(text("Renamed"), 3);
    const StackFingerprint renamed = live();
    qo::Reference<PntUndoStroke> later = strokeRecord(1);
    paint(0xff00ff00u, 30);
    const StackFingerprint afterLater = live();

    // Captures from just before the flush, so the empty output speaks for archiving alone.
    testing::internal::CaptureStdout();
    const unsigned int earlierID = earlier->GetID();
    // The id is read first, then the test's own reference is given up, so that the record is not
    // kept alive past the flush.
    earlier.reset();
    EXPECT_TRUE(undo.list().FlushUndoDatabase(earlierID, true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(live(), afterLater);

    // The order matters: the later stroke belongs to the copy, so it is undone while the copy is
    // still in the slot, and redone only after the stack record has put the copy back.
    EXPECT_TRUE(undo.list().Undo(later->GetID(), &redrawLater));
    EXPECT_EQ(live(), renamed);
    EXPECT_TRUE(undo.list().Undo(stackRecord, &redrawLater));
    EXPECT_EQ(live(), afterEarlier) << "the earlier change stays after it left the list";
    EXPECT_TRUE(undo.list().Redo(stackRecord, &redrawLater));
    EXPECT_TRUE(undo.list().Redo(later->GetID(), &redrawLater));
    EXPECT_EQ(live(), afterLater);
    // Shows that the first stroke did change the canvas; without that, finding it still present
    // above would prove nothing.
    EXPECT_NE(start, afterEarlier);
}

TEST_F(PaintUndoRecords, StrokeRecordOfAFlatImageKeepsItsPixels)
{
    // A plain 16 by 16 image of four bytes per pixel, filled with one colour, so any pixel that is
    // lost or blanked differs from 0xff336699.
    qo::Reference<ilVQMemoryImg> flat(new ilVQMemoryImg(ilSize(16, 16, 1, 4), ilUChar, ilInterleaved));
    fillBox(flat.get(), ilTile(0, 0, 0, 16, 16, 1), 0xff336699u);
    Layer* target = m_stack->GetLayerFromIndex(1, true);
    target->SetImage(flat.get());
    // Taken after the flat image is in the layer, so undo has to lead back to this state and not
    // to the fixture's original layer.
    const StackFingerprint before = live();

    qo::Reference<PntUndoStroke> record = strokeRecord(1);
    ASSERT_TRUE(record->BeforeColor());
    EXPECT_EQ(pixelAt(target->GetImage(), 3, 3), 0xff336699u) << "the layer is not blanked";
    // The box covers pixels 0 to 3 in both directions. Pixel (1, 1), read after the undo, lies
    // inside it, so it would be black if nothing had been restored.
    fillBox(target->GetImage(), ilTile(0, 0, 0, 4, 4, 1), 0xff000000u);
    EXPECT_TRUE(undo.list().Undo(record->GetID(), &redrawLater));
    ASSERT_TRUE(target->GetImage());
    EXPECT_EQ(pixelAt(target->GetImage(), 1, 1), 0xff336699u);
    EXPECT_EQ(pixelAt(flat.get(), 1, 1), 0xff336699u) << "the flat image itself is never written";
    EXPECT_EQ(live(), before);
}

TEST_F(PaintUndoRecords, StrokeRecordOfAReplacedStackDoesNothing)
{
    qo::Reference<PntUndoStroke> record = strokeRecord(1);
    // Gives the record something to restore. Without a painted box, an undo that wrongly ran would
    // leave the fingerprint unchanged and go unnoticed.
    fillBox(m_stack->GetLayerFromIndex(1, true)->GetImage(), ilTile(0, 0, 0, 8, 8, 1), 0xff00ff00u);
    const qo::Reference<LayerStack> other(new LayerStack(m_stack));
    // The slot now holds a different object with the same layers. The record names the old object,
    // so both directions must answer false and leave the shown canvas alone.
    PaintCore.ReplaceLayerStack(other.get(), m_slot);
    const StackFingerprint shown = live();
    EXPECT_FALSE(undo.list().Undo(record->GetID(), &redrawLater));
    EXPECT_FALSE(undo.list().Redo(record->GetID(), &redrawLater));
    EXPECT_EQ(live(), shown);
}

TEST_F(PaintUndoRecords, LayersImageRecordRestoresColourAndStencil)
{
    // Only layers 1 and 5 are edited below. The 99 is there to show that such an index among the
    // others does not keep the record from being made or from working.
    const int indices[] = {1, 5, 99};
    const StackFingerprint before = live();
    qo::Reference<PntUndoLayersImageChange> record(
        new PntUndoLayersImageChange(&PaintCore, m_slot, m_stack, 3, indices, "ZuzLayerTrans"));
    ASSERT_TRUE(undo.list().AddUndoOperation(record));
    EXPECT_EQ(live(), before);
    for (int index : {1, 5}) {
        Layer* changed = m_stack->GetLayerFromIndex(index, true);
        fillBox(changed->GetImage(), ilTile(0, 0, 0, 10, 10, 1), 0xff808080u);
        fillBox(changed->GetStencil(), ilTile(2, 2, 0, 6, 6, 1), 0x22u);
        // Moves the layer as well, so the edit is more than changed pixels.
        changed->SetOffset(4, 6);
    }
    const StackFingerprint after = live();

    // A fresh flag, unlike the fixture's, shows that this record really asks for the redraw to be
    // put off.
    bool defer = false;
    EXPECT_TRUE(undo.list().Undo(record->GetID(), &defer));
    EXPECT_TRUE(defer);
    EXPECT_EQ(live(), before);
    EXPECT_TRUE(undo.list().Redo(record->GetID(), &redrawLater));
    EXPECT_EQ(live(), after);
    // Undo after redo has to find the old images again, so neither direction may use up what the
    // other needs.
    EXPECT_TRUE(undo.list().Undo(record->GetID(), &redrawLater));
    EXPECT_EQ(live(), before) << "a second undo";
}

TEST_F(PaintUndoRecords, CombinationAndMatching)
{
    LayerStack* stack = PaintCore.GetLayerStack(m_slot);
    qo::Reference<PntUndoLayerStack> stackRecord = PaintCore.AddUndoLayerStack(m_slot, false);
    // Two records of layer 2 and one of layer 1, made in a row. If the stack record has id 20,
    // these are 21, 22 and 23, and the combination gets 24.
    qo::Reference<PntUndoStroke> stroke = strokeRecord(2);
    qo::Reference<PntUndoStroke> sameLayer = strokeRecord(2);
    qo::Reference<PntUndoStroke> otherLayer = strokeRecord(1);
    qo::Reference<PntUndoCombo> combo(new PntUndoCombo(stackRecord.get(), sameLayer.get(), nullptr, nullptr,
                                                       nullptr, false, false, "ZuzCombo"));
    // For its parts the combination lists just their names, not their whole id lists; the stack
    // record and the stroke each add one entry.
    EXPECT_EQ(idListOf(*combo), (std::vector<std::string>{"ZuzOper", "ZuzCombo", "ZuzLayerStack", "ZuzStroke"}));
    EXPECT_EQ(idListOf(*stroke), (std::vector<std::string>{"ZuzOper", "ZuzLS", "ZuzLayer", "ZuzStroke"}));
    EXPECT_EQ(idListOf(*stackRecord), (std::vector<std::string>{"ZuzOper", "ZuzLS", "ZuzLayer", "ZuzLayerStack"}));
    EXPECT_EQ(stroke->GetID(), stackRecord->GetID() + 1) << "one counter for every class";
    EXPECT_EQ(combo->GetID(), otherLayer->GetID() + 1);

    struct Case
    {
        const char* name;
        PntUndoOper* asker;
        PntUndoOper* other;
        PntUndoOper* expected;
    };
    // A match inside a combination yields the part and not the combination: the stroke asking
    // finds sameLayer, and the stack record finds itself. A shared layer is not enough, as a
    // stroke does not match a stack record.
    const Case cases[] = {
        {"a stroke against a stack record of its layer", stroke.get(), stackRecord.get(), nullptr},
        {"a stroke against a stroke of the same layer", stroke.get(), sameLayer.get(), sameLayer.get()},
        {"a stroke against a stroke of another layer", stroke.get(), otherLayer.get(), nullptr},
        {"a stroke against a combination holding one of its layer", stroke.get(), combo.get(), sameLayer.get()},
        {"a stack record against the combination", stackRecord.get(), combo.get(), stackRecord.get()},
        {"against nothing", stroke.get(), nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No match is an empty reference, so the raw pointers are compared and null is a normal
        // result.
        EXPECT_EQ(c.asker->CompareOperFromIDList(c.other).get(), c.expected);
    }

    // Undo runs the stack record first, redo the stroke record first: the
    // stroke's pixels land in the stack that the stack record puts back.
    stack = PaintCore.GetLayerStack(m_slot);
    fillBox(stack->GetLayerFromIndex(2, true)->GetImage(), ilTile(0, 0, 0, 6, 6, 1), 0xff0000ffu);
    // Called on the combination directly, since it was not added to the list; only its parts were.
    EXPECT_TRUE(combo->UndoOper(&redrawLater));
    EXPECT_TRUE(sameLayer->IsUndone());
    EXPECT_TRUE(stackRecord->IsUndone());
    EXPECT_TRUE(combo->RedoOper(&redrawLater));
    EXPECT_FALSE(stackRecord->IsUndone());
}

// ---- canvases in slots ----------------------------------------------------------

TEST_F(PaintUndoRecords, DeletingTheCurrentCanvasLeavesOneStackRecord)
{
    // Set before the fingerprint and the deletion, so the record has to carry the text along with
    // the layers.
    PaintCore.SetLayerStackMetadata("kept", m_slot);
    const StackFingerprint before = live();
    PaintCore.DeleteLayerStack(m_slot);
    EXPECT_EQ(PaintCore.GetLayerStack(m_slot), nullptr);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), -1);
    // Stops here if the count is wrong, because the next line dereferences the first record.
    ASSERT_EQ(undo.list().GetRecordCount(), 1);
    EXPECT_STREQ(undo.list().GetRecord(0)->Name(), "ZuzLayerStack");
    EXPECT_EQ(undo.ids().size(), 1u);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 0);

    EXPECT_EQ(PaintCore.GetLayerStackSize(), ilTile(0, 0, 0, 0, 0, 0)) << "no current stack";
    EXPECT_EQ(PaintCore.GetCurrentViewerParms(), nullptr);

    // The refused undo must leave both the slot and the record as they were; the same record
    // succeeds below once the host shows the stack again.
    host.setShowsStack(false);
    EXPECT_FALSE(undo.list().Undo(undo.lastID(), &redrawLater)) << "another canvas is shown";
    EXPECT_EQ(PaintCore.GetLayerStack(m_slot), nullptr);
    host.setShowsStack(true);

    // Forgets earlier host calls, so the single VerifyLSH entry must come from this undo.
    host.clearLog();
    EXPECT_TRUE(undo.list().Undo(undo.lastID(), &redrawLater));
    EXPECT_EQ(host.count("VerifyLSH(" + std::to_string(m_slot) + ")"), 1);
    // Has to stop on failure, because live() dereferences the stack in the slot.
    ASSERT_NE(PaintCore.GetLayerStack(m_slot), nullptr);
    EXPECT_EQ(live(), before);
    EXPECT_STREQ(PaintCore.GetLayerStackMetadata(m_slot), "kept");
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), -1) << "the restored stack is not made current";
}

TEST_F(PaintUndoRecords, UndoIntoAnOccupiedSlotTakesOverItsViewer)
{
    const StackFingerprint before = live();
    // The -2 stands for the current canvas here. Its slot is emptied, and the next canvas added
    // takes that slot, which sets up the conflict this test is about.
    PaintCore.DeleteLayerStack(-2);
    const unsigned int id = undo.lastID();
    const int reused = PaintCore.AddLayerStack(FakeHost::viewerParms(60, 40));
    ASSERT_EQ(reused, m_slot) << "the lowest empty slot";
    // Copied by value, because the undo below replaces the occupant and the expected sizes must
    // outlive it.
    const ViewerParms occupantParms = *PaintCore.GetViewerParms(m_slot);
    LayerStackTransform view;
    // The half values tell the rounding rules apart: 2.5 becomes 3 and -2.5 becomes -3, where
    // rounding halves to even would give 2 and -2.
    view.m_offsetX = 2.5f;
    view.m_offsetY = -2.5f;
    view.m_scaleX = view.m_scaleY = 2;
    view.RegenMatrix();
    PaintCore.SetLayerStackTransform(view, m_slot);
    EXPECT_EQ(PaintCore.GetLayerStackTransform(m_slot)->m_offsetX, 3) << "halves away from zero";
    EXPECT_EQ(PaintCore.GetLayerStackTransform(m_slot)->m_offsetY, -3);
    // These offsets differ from those already stored, so if the call for slot 400 reached the
    // canvas by mistake, the later check for 3 would fail.
    view.m_offsetX = 0.4f;
    view.m_offsetY = -0.4f;
    PaintCore.SetLayerStackTransform(view, 400);  // names no stack: nothing
    EXPECT_EQ(PaintCore.GetLayerStackTransform(400), nullptr);

    // The old layers return but the viewer settings of the canvas in between stay. Here the slot
    // is still the current one afterwards, whereas an undo into an empty slot leaves no current
    // canvas.
    EXPECT_TRUE(undo.list().Undo(id, &redrawLater));
    EXPECT_EQ(live(), before);
    ASSERT_NE(PaintCore.GetViewerParms(m_slot), nullptr);
    EXPECT_EQ(PaintCore.GetViewerParms(m_slot)->m_viewWidth, occupantParms.m_viewWidth);
    EXPECT_EQ(PaintCore.GetViewerParms(m_slot)->m_viewHeight, occupantParms.m_viewHeight);
    EXPECT_EQ(PaintCore.GetLayerStackTransform(m_slot)->m_offsetX, 3) << "the occupant's view transform";
    EXPECT_EQ(PaintCore.GetLayerStackTransform(m_slot)->m_scaleX, 2);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), m_slot);
    EXPECT_EQ(PaintCore.GetViewerParms(-2), nullptr) << "-2 is not resolved here";
}

TEST_F(PaintUndoRecords, DeletingAnotherCanvasLeavesNoRecord)
{
    const int second = PaintCore.AddLayerStack(FakeHost::viewerParms(30, 30));
    // Makes sure the canvas about to be deleted is not the current one, since deleting the current
    // one does leave a record.
    PaintCore.SetCurrentLayerStack(m_slot);
    // Drops the entries from adding and selecting canvases, so that the log shows only what the
    // deletion reports.
    host.clearLog();
    PaintCore.DeleteLayerStack(second);
    EXPECT_EQ(PaintCore.GetLayerStack(second), nullptr);
    EXPECT_EQ(undo.list().GetRecordCount(), 0);
    EXPECT_TRUE(host.entries("NotifyLayerStackChanged").empty());
    EXPECT_EQ(PaintCore.GetLayerStackCount(), 1);
}

TEST_F(PaintUndoRecords, SnapshotMovesTheObjectAndLeavesACopy)
{
    // Identity is the point of this test: the object itself moves to the snapshot slot and the
    // copy stays in the live one, so older pointers now lead to the snapshot.
    LayerStack* original = m_stack;
    const StackFingerprint before = live();
    const int count = PaintCore.GetLayerStackCount();
    const int snapshot = PaintCore.MakeLayerStackSnapshot(m_slot);
    ASSERT_NE(snapshot, -1);
    EXPECT_EQ(PaintCore.GetLayerStack(snapshot), original);
    LayerStack* copy = PaintCore.GetLayerStack(m_slot);
    EXPECT_NE(copy, original);
    EXPECT_EQ(fingerprintOf(*copy), before) << "the same layers with the same handles";
    EXPECT_EQ(copy->GetLayerHandle(3, true), original->GetLayerHandle(3, true));
    // The snapshot takes up a slot but is not counted as a canvas.
    EXPECT_EQ(PaintCore.GetLayerStackCount(), count);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), m_slot);
}

TEST_F(PaintUndoRecords, SnapshotRecordRestoresAndFreesItsSlot)
{
    struct Case
    {
        const char* name;
        bool undoneWhenItDies;
    };
    // The record is dropped once while done and once while undone, because it holds a different
    // side of the change in each state and must leave the shown one alone.
    for (const Case& c : {Case{"dies done", false}, Case{"dies undone", true}}) {
        SCOPED_TRACE(c.name);
        const int count = PaintCore.GetLayerStackCount();
        const StackFingerprint before = live();
        const int snapshot = PaintCore.MakeLayerStackSnapshot(m_slot);
        LayerStack* stack = PaintCore.GetLayerStack(m_slot);
        // The snapshot's slot number is handed to the record, which from then on is responsible
        // for it: the slot is freed when the record goes, not by this test.
        qo::Reference<PntUndoOper> record(new PntUndoLayerStack(&PaintCore, m_slot, stack->GetCurrentLayer(), stack,
                                                                stack->GetCurrentLayerObject(), snapshot,
                                                                "ZuzLayerStack"));
        ASSERT_TRUE(undo.list().AddUndoOperation(record));
        stack->SetLayerName(text("Renamed"), 1);
        fillBox(stack->GetLayerFromIndex(1, true)->GetImage(), ilTile(0, 0, 0, 5, 5, 1), 0xff123456u);
        const StackFingerprint after = live();

        EXPECT_TRUE(undo.list().Undo(record->GetID(), &redrawLater));
        EXPECT_EQ(live(), before);
        EXPECT_TRUE(undo.list().Redo(record->GetID(), &redrawLater));
        EXPECT_EQ(live(), after);
        if (c.undoneWhenItDies) {
            EXPECT_TRUE(undo.list().Undo(record->GetID(), &redrawLater));
        }
        // The state the canvas must keep: the changed one in the first round, the one from before
        // the change in the second.
        const StackFingerprint kept = live();

        const unsigned int id = record->GetID();
        // Gives up the test's reference, so that the flush can end the record's life and with it
        // the use of the snapshot slot.
        record.reset();
        EXPECT_TRUE(undo.list().FlushUndoDatabase(id, true));
        EXPECT_EQ(PaintCore.GetLayerStack(snapshot), nullptr) << "the snapshot slot is free again";
        EXPECT_EQ(live(), kept) << "the live canvas stays";
        EXPECT_EQ(PaintCore.GetLayerStackCount(), count);
        m_stack = PaintCore.GetLayerStack(m_slot);
    }
}

// A change given up unrecorded puts the snapshot's stack back: the records
// made before it name that stack, and undo and redo through it.
TEST_F(PaintUndoRecords, ARestoredSnapshotIsTheStackEarlierRecordsWereMadeOn)
{
    const StackFingerprint start = live();
    // Made before the snapshot, so this record names the original stack object. It works later
    // only if that very object returns to the slot.
    qo::Reference<PntUndoStroke> earlier = strokeRecord(1);
    fillBox(m_stack->GetLayerFromIndex(1, true)->GetImage(), ilTile(0, 0, 0, 8, 8, 1), 0xff00ff00u);
    const StackFingerprint painted = live();
    LayerStack* original = m_stack;
    const int count = PaintCore.GetLayerStackCount();
    const int snapshot = PaintCore.MakeLayerStackSnapshot(m_slot);
    ASSERT_NE(snapshot, -1);
    // Changes the copy in the live slot; the change is lost when the snapshot returns, so the
    // fingerprint must be the painted one again.
    PaintCore.GetLayerStack(m_slot)->SetLayerName(text("Given up"), 1);

    EXPECT_FALSE(PaintCore.RestoreLayerStackSnapshot(m_slot, m_slot)) << "a live slot is no snapshot";
    // A refusal must not use up the snapshot, as the next call still restores from it. There -2
    // names the current canvas as the target.
    EXPECT_FALSE(PaintCore.RestoreLayerStackSnapshot(snapshot, 400)) << "no stack to put it in";
    ASSERT_TRUE(PaintCore.RestoreLayerStackSnapshot(snapshot, -2));
    EXPECT_EQ(PaintCore.GetLayerStack(m_slot), original);
    EXPECT_EQ(PaintCore.GetLayerStack(snapshot), nullptr) << "the snapshot slot is free again";
    EXPECT_EQ(PaintCore.GetLayerStackCount(), count);
    EXPECT_EQ(live(), painted);
    EXPECT_FALSE(PaintCore.RestoreLayerStackSnapshot(snapshot, -2)) << "only once";

    // If an equal copy were in the slot instead of the original, this would answer false, as it
    // does for a replaced stack.
    EXPECT_TRUE(undo.list().Undo(earlier->GetID(), &redrawLater));
    EXPECT_EQ(live(), start);
    EXPECT_TRUE(undo.list().Redo(earlier->GetID(), &redrawLater));
    EXPECT_EQ(live(), painted);
}

TEST_F(PaintUndoRecords, ReplicateAndCanvasProperties)
{
    const int second = PaintCore.AddLayerStack(FakeHost::viewerParms(100, 80));
    // The first argument is the slot that receives the layers, the second the one they come from.
    PaintCore.ReplicateLayerStack(second, m_slot);
    LayerStack* copy = PaintCore.GetLayerStack(second);
    EXPECT_EQ(copy->GetLayerCount(true), m_stack->GetLayerCount(true));
    // Unlike a snapshot, whose copy keeps the handles, a replica gets new ones, so layers of the
    // two canvases cannot be mistaken for each other.
    EXPECT_NE(copy->GetLayerHandle(1, true), m_stack->GetLayerHandle(1, true)) << "fresh handles";
    PaintCore.ReplicateLayerStack(second, 400);  // names no stack: nothing

    PaintCore.SetLayerStackMetadata("note", second);
    EXPECT_STREQ(PaintCore.GetLayerStackMetadata(second), "note");
    // Null removes the text, and reading it then gives null and not an empty string.
    PaintCore.SetLayerStackMetadata(nullptr, second);
    EXPECT_EQ(PaintCore.GetLayerStackMetadata(second), nullptr);
    EXPECT_EQ(PaintCore.GetLayerStackMetadata(400), nullptr);
    copy->SetBackgroundColor(PaintColor(0, 0, 0, 1), true, false);
    // Makes sure there is something to clear; otherwise the zero below would hold without
    // ClearDirty doing anything.
    EXPECT_GT(copy->GetDirtyCount(), 0);
    PaintCore.ClearDirty(second);
    EXPECT_EQ(copy->GetDirtyCount(), 0);
    EXPECT_EQ(PaintCore.GetLayerStackSize(), *copy->GetSize());
}

// Fault: the redraw that a record does itself read the selection mask's
// pages through the painter, which grew the mask's extent to whole pages.
// What the display only reads stays as it was.
TEST_F(PaintUndoRecords, ARecordsOwnRedrawLeavesTheStackAsItWas)
{
    const StackFingerprint before = live();
    ASSERT_TRUE(PaintCore.AddUndoLayerStack(m_slot, true));
    const unsigned int id = undo.lastID();
    PaintCore.GetLayerStack(m_slot)->SetLayerName(text("Other"), 3);
    const StackFingerprint after = live();
    // Null in place of the flag leaves the record no way to put the redraw off, so it redraws at
    // once. The other tests pass a flag to avoid just that.
    EXPECT_TRUE(undo.list().Undo(id, nullptr));
    EXPECT_EQ(live(), before) << "undo";
    EXPECT_TRUE(undo.list().Redo(id, nullptr));
    EXPECT_EQ(live(), after) << "redo";
    // Checked on its own besides the fingerprint: the mask must still start at (5, 5) and measure
    // 10 by 10 after both redraws.
    const ilTile mask = isSmartImage(PaintCore.GetLayerStack(m_slot)->GetSelectionMaskLayer()->GetImage())->getBounds();
    EXPECT_EQ(mask, ilTile(5, 5, 0, 10, 10, 1));
}

} // namespace
