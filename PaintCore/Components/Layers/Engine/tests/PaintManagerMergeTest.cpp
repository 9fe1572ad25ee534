// The merges through the paint manager: each is one undo step of the record
// kind it makes, undone and redone by id to the stack exactly as it was, and
// the check-only forms leave no trace.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeUndoCallback.h"
#include "MergeTestSupport.h"
#include "PaintUndoList.h"
#include "PaintUndoRecords.h"
#include "StackFingerprint.h"

namespace {

// The names a record answers with, in index order. "ZuzOper" and "ZuzLayerStack" stand in both
// lists, so finding one of them would not tell the two kinds apart; the tests compare the whole
// list.
const std::vector<std::string> kStackRecord = {"ZuzOper", "ZuzLS", "ZuzLayer", "ZuzLayerStack"};
const std::vector<std::string> kMergeRecord = {"ZuzOper", "ZuzCombo", "ZuzLayerStack", "ZuzStroke"};

std::vector<std::string> idListOf(const PntUndoOper& record)
{
    std::vector<std::string> ids;
    for (int i = 0; i < record.IDCount(); ++i)
        ids.push_back(record.ID(i));
    return ids;
}

// Runs merges on the tree built by MergeTree and compares fingerprints taken before and after each
// step. An undo or redo may swap the stack in the slot, so checks go through live(), and a test
// that goes on using m_stack assigns it again first.
class PaintManagerMerge : public MergeTree
{
protected:
    void TearDown() override
    {
        // Records can keep whole stacks of their own, so they are dropped first, while what the
        // base class set up still stands.
        undo.list().FlushUndoDatabase();
        MergeTree::TearDown();
    }

    // The stack in the slot now: an undo record may have put another there.
    LayerStack& live() { return *PaintCore.GetLayerStack(m_slot); }
    StackFingerprint print() { return fingerprintOf(live()); }
    // Counts timer starts logged since the last clearLog(), so the log has to be cleared just
    // before the step under test.
    int thumbnailTimers() const { return int(host.entries("StartTimer(2030)").size()); }
    // The selection mask is addressed one past the layer count: a count of 1 gives index 2. A
    // merge changes the count, so the index is worked out again at each use and not kept.
    int maskIndex() { return live().GetLayerCount(true) + 1; }

    FakeUndoCallback undo;
    bool redrawLater = false;
};

TEST_F(PaintManagerMerge, EachMergeIsOneUndoStep)
{
    struct Case {
        const char* name;
        std::function<void()> merge;
        const std::vector<std::string>* ids;
        // The layer current before, by its index; the merged layer is not.
        std::function<int()> current;
    };
    const auto bottom = [] { return 1; };
    // The lambdas read the fixture's members when they are called, not when the table is built.
    // Layers and indexes therefore belong to the tree that the latest SetUp() made.
    const Case cases[] = {
        {"merge down", [&] { PaintCore.MergeLayerWithBelow(d->GetHandle()); }, &kMergeRecord, bottom},
        {"merge down the current layer", [&] { PaintCore.MergeLayerWithBelow(kCurrentLayerHandle); }, &kMergeRecord,
         [&] { return indexOf(f); }},
        {"merge visible into the bottom layer", [&] { PaintCore.MergeVisibleLayers(m_slot); }, &kMergeRecord,
         bottom},
        {"flatten", [&] { PaintCore.MergeAllLayers(-2); }, &kMergeRecord, bottom},
        {"merge a selection",
         [&] {
             EXPECT_TRUE(PaintCore.MergeLayers(qo::vector<int>{indexOf(A), indexOf(B)}, false, -1, m_slot, true));
         },
         &kStackRecord, bottom},
        {"merge a group", [&] { EXPECT_TRUE(PaintCore.MergeGroup(indexOf(M), false, -1, m_slot, true)); },
         &kStackRecord, bottom},
        {"merge the visible layers", [&] { EXPECT_TRUE(PaintCore.MergeVisibleLayers(false, -1, -2, true)); },
         &kStackRecord, bottom},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each case a new tree and an empty undo list. The calls stay paired with the test
        // framework's own SetUp() before the body and TearDown() after it.
        TearDown();
        SetUp();
        d->SetActive(false, kLayerActiveUser);
        // The index is asked for here, after SetUp(), because indexOf(f) has to look in the new
        // tree.
        live().SetCurrentLayer(c.current(), false, false, true);
        // Setting up may already have announced ids, so the checks count from here and not from
        // zero.
        const size_t idsBefore = undo.ids().size();
        const int recordsBefore = undo.list().GetRecordCount();
        const StackFingerprint before = print();
        host.clearLog();

        c.merge();
        const StackFingerprint after = print();
        // Without a real change the undo and redo comparisons below would hold for a merge that
        // did nothing.
        EXPECT_NE(after, before);
        // Fatal, because lastID() below stands for this merge only if exactly one id was added.
        ASSERT_EQ(undo.ids().size(), idsBefore + 1) << "one record";
        ASSERT_EQ(undo.list().GetRecordCount(), recordsBefore + 1);
        const unsigned int id = undo.lastID();
        EXPECT_EQ(idListOf(*undo.list().GetUndoOper(id)), *c.ids);
        EXPECT_GE(thumbnailTimers(), 1);

        EXPECT_TRUE(undo.list().Undo(id, &redrawLater));
        EXPECT_EQ(print(), before) << "undo";
        EXPECT_TRUE(undo.list().Redo(id, &redrawLater));
        EXPECT_EQ(print(), after) << "redo";
        // The second undo shows that a redo leaves the record fit to be undone again, not just the
        // stack looking right.
        EXPECT_TRUE(undo.list().Undo(id, &redrawLater));
        EXPECT_EQ(print(), before) << "undo again";
        // The undo may have put another stack in the slot, and the TearDown() of the next round
        // has to find the present one.
        m_stack = PaintCore.GetLayerStack(m_slot);
    }
}

TEST_F(PaintManagerMerge, CheckOnlyFormsAndRefusalsLeaveNoTrace)
{
    struct Case { const char* name; std::function<bool()> merge; bool answer; };
    // The check-only flag is the second argument of MergeLayers and MergeGroup but the first of
    // MergeVisibleLayers. A check answers true where the merge could be done; the refusals ask for
    // a real merge and get false.
    const Case cases[] = {
        {"selection, check only",
         [&] { return PaintCore.MergeLayers(qo::vector<int>{indexOf(A), indexOf(B)}, true, -1, m_slot, true); }, true},
        {"group, check only", [&] { return PaintCore.MergeGroup(indexOf(P), true, -1, m_slot, true); }, true},
        {"visible, check only", [&] { return PaintCore.MergeVisibleLayers(true, -1, m_slot, true); }, true},
        {"a selection of one layer",
         [&] { return PaintCore.MergeLayers(qo::vector<int>{indexOf(B)}, false, -1, m_slot, true); }, false},
        {"a group and its child",
         [&] { return PaintCore.MergeLayers(qo::vector<int>{indexOf(e), indexOf(M)}, false, -1, m_slot, true); },
         false},
        {"a layer as a group", [&] { return PaintCore.MergeGroup(indexOf(B), false, -1, m_slot, true); }, false},
        {"no such stack", [&] { return PaintCore.MergeGroup(indexOf(P), false, -1, 77, true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The tree is not rebuilt between cases: none of them may change it, and each compares
        // with a state taken just before its own call.
        const size_t ids = undo.ids().size();
        const StackFingerprint before = print();
        host.clearLog();
        EXPECT_EQ(c.merge(), c.answer);
        EXPECT_EQ(print(), before);
        EXPECT_EQ(undo.ids().size(), ids) << "no record";
        // The case's name decides whether the timer is checked, so renaming a "check only" case
        // would silently drop this test.
        if (std::string(c.name).find("check only") != std::string::npos) {
            EXPECT_EQ(thumbnailTimers(), 0) << "no timer";
        }
    }

    // Nothing is below the lowest layer, and the group P below e cannot be
    // merged into: nothing is merged or recorded.
    live().SetCurrentLayer(1, false, false, true);
    const StackFingerprint before = print();
    PaintCore.MergeLayerWithBelow(A->GetHandle());
    PaintCore.MergeLayerWithBelow(e->GetHandle());
    EXPECT_EQ(print(), before);
    // Counts from the start of the test, so it covers the cases above as well as the two merges
    // just tried.
    EXPECT_TRUE(undo.ids().empty());
}

TEST_F(PaintManagerMerge, TheLayerMergedIntoIsTheNextDownOfItsKind)
{
    // Masks m1 and m2 ride on f, a stencil layer between them.
    live().SetCurrentLayer(indexOf(f), false, false, true);
    Layer* m1 = layer(add("m1", -2, M->GetHandle(), 1));
    stencilLayer("s", ilTile(0, 0, 0, 4, 4, 1));
    Layer* m2 = layer(add("m2", -2, M->GetHandle(), 1));
    // The table below depends on this order, with s between the two masks and both masks above f.
    ASSERT_EQ(tree(), "A B cut P(c d) M(e f m1 s m2)");
    live().SetCurrentLayer(indexOf(d), false, false, true);

    struct Case { const char* name; void* layer; void* below; };
    // A mask pairs with the next mask down: m2 passes over s to reach m1, and m1 gets no partner
    // although f lies below it. Inside P, d finds c, and the current layer, set to d above, gives
    // the same answer.
    const Case cases[] = {
        {"the top mask", m2->GetHandle(), m1->GetHandle()},
        {"the lowest mask", m1->GetHandle(), kNoLayerHandle},
        {"a layer in a group", d->GetHandle(), c->GetHandle()},
        {"the current layer", kCurrentLayerHandle, c->GetHandle()},
        {"the lowest layer", A->GetHandle(), kNoLayerHandle},
        {"no layer", kNoLayerHandle, kNoLayerHandle},
        {"an unknown handle", LayerHandleOf(999999), kNoLayerHandle},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Cleared for each case, since two cases in a row expect c and a leftover answer would
        // pass for the second.
        void* below = nullptr;
        PaintCore.GetLayerHandleForMergeBelow(k.layer, below);
        EXPECT_EQ(below, k.below);
    }
}

TEST_F(PaintManagerMerge, AnActiveSelectionIsActiveAfterAMergeAndAfterItsUndo)
{
    fillBox(m_stack->GetSelectionMaskLayer()->GetImage(), ilTile(5, 5, 0, 30, 30, 1), 0xffu);
    // Undoing puts copies of the layers in place: they are named by handle.
    void* upper = d->GetHandle();
    struct Case { const char* name; std::function<void()> merge; };
    const Case cases[] = {
        {"merge visible", [&] { PaintCore.MergeVisibleLayers(m_slot); }},
        {"flatten", [&] { PaintCore.MergeAllLayers(m_slot); }},
        {"merge down", [&] { PaintCore.MergeLayerWithBelow(upper); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The undo at the end of each round restores the stack, so both states and the three
        // merges run on one tree without a new SetUp().
        for (bool active : {true, false}) {
            SCOPED_TRACE(active ? "active" : "inactive");
            live().SetMaskActive(active, maskIndex());
            ASSERT_EQ(live().isMaskActive(maskIndex()), active);
            const StackFingerprint before = print();
            const size_t ids = undo.ids().size();
            k.merge();
            ASSERT_EQ(undo.ids().size(), ids + 1);
            EXPECT_EQ(live().isMaskActive(maskIndex()), active) << "after the merge";
            EXPECT_TRUE(undo.list().Undo(undo.lastID(), &redrawLater));
            EXPECT_EQ(live().isMaskActive(maskIndex()), active) << "after the undo";
            EXPECT_EQ(print(), before);
        }
    }
}

TEST_F(PaintManagerMerge, MergingDownKeepsWhatTheCanvasShowed)
{
    // Both references are computed before the merge, which changes the layers they are made from:
    // one is the whole canvas, the other e and f by themselves.
    const MergeReference::Canvas look = MergeReference::display(live());
    const MergeReference::Canvas expected = MergeReference::of({e, f});
    PaintCore.MergeLayerWithBelow(f->GetHandle());
    // The merge may have put another stack in the slot, and the tree is read next.
    m_stack = &live();
    EXPECT_EQ(tree(), "A B cut P(c d) M(e)");
    Layer* merged = live().GetCurrentLayerObject();
    EXPECT_EQ(nameOf(merged), "e");
    EXPECT_TRUE(MergeReference::matches(merged->GetImage(), 0, 0, expected));
    EXPECT_TRUE(MergeReference::shows(live(), look));
}

TEST_F(PaintManagerMerge, FlatteningAStackWithoutLayersRecordsNothing)
{
    live().DeleteAllLayers();
    host.clearLog();
    PaintCore.MergeAllLayers(m_slot);
    EXPECT_TRUE(undo.ids().empty());
    EXPECT_EQ(live().GetLayerCount(true), 0);
    // The timer is started once even though there was nothing to flatten and no record was made.
    EXPECT_EQ(thumbnailTimers(), 1);
}

} // namespace
