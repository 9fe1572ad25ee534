// The layer-pane operations of the paint manager: each is one undo step of
// the kind its row names (or none), undo gives back the stack exactly as it
// was and redo as the operation left it, and the image plane shows the tree.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CompositeTestSupport.h"
#include "FakeUndoCallback.h"
#include "PaintUndoList.h"
#include "ReferenceComposite.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"

namespace {

// The canvas is small enough for the tests to compare every pixel, and it is wider than it is
// high, so mixing up x and y would show.
constexpr int kWidth = 100;
constexpr int kHeight = 80;
const std::uint32_t kRed = 0xff2040c0u;
const std::uint32_t kTeal = 0xc0806000u;
const std::uint32_t kBlue = 0x80400000u;
const std::uint32_t kPaper = 0xffe0e0e0u;
const std::uint32_t kWhite = 0xffffffffu;

using Indices = std::vector<int>;

// The engine calls take qo::vector, which the rows fill from a brace list through this helper.
// Order and duplicates are kept. Its int elements also pick the overload that works by index,
// where handles() picks the one that works by handle.
qo::vector<int> list(const Indices& indices)
{
    qo::vector<int> out;
    for (int i : indices)
        out.append(i);
    return out;
}

qo::vector<void*> handles(std::initializer_list<void*> given)
{
    qo::vector<void*> out;
    for (void* h : given)
        out.append(h);
    return out;
}

// Builds the same small tree for every test. The handles stay with their layers while indices
// shift as soon as something is added, moved or deleted, so an index in a test refers to the tree
// as SetUp leaves it.
class PaneOpsTest : public StackTest
{
protected:
    // From the bottom: A (Normal), P (pass-through at 0.5: p, Screen), M
    // (Multiply: m), B (hidden); the current layer is A.  Indices counted
    // with children: A 1, p 2, P 3, m 4, M 5, B 6.
    void SetUp() override
    {
        StackTest::SetUp();
        a = add("A");
        fillBox(layer(a)->GetImage(), ilTile(0, 0, 0, kWidth, kHeight, 1), kRed);
        pass = addGroup("P");
        layer(pass)->SetOpacity(0.5f);
        p = add("p", -2, pass);
        fillBox(layer(p)->GetImage(), ilTile(10, 10, 0, 50, 40, 1), kTeal);
        layer(p)->SetLayerBlendMode(kPSDBlendScreen);
        // Index 3 is P, now that A is 1 and p is 2. With P current, the next group lands above it
        // at the top level.
        m_stack->SetCurrentLayer(3, false, false, true);
        multiply = addGroup("M");
        layer(multiply)->SetLayerBlendMode(kPSDBlendMultiply);
        mm = add("m", -2, multiply);
        fillBox(layer(mm)->GetImage(), ilTile(30, 20, 0, 60, 50, 1), kBlue);
        // The same step for M, which is index 5 once m has become 4, so that B comes to lie on top
        // of M.
        m_stack->SetCurrentLayer(5, false, false, true);
        b = add("B");
        fillBox(layer(b)->GetImage(), ilTile(0, 0, 0, 20, 20, 1), kTeal);
        // B is hidden but has paint on it. It would show in the plane comparison if it were
        // composited, and it gives the operations on hidden layers something to delete.
        layer(b)->SetActive(false, kLayerActiveUser);
        // Makes A current again, since the rows that work on the current layer count on it being a
        // plain painted layer.
        m_stack->SetCurrentLayer(1, true, true, true);
        // The plane is brought up to date only when the tree is complete, so what an operation
        // leaves there is compared from a known start.
        m_stack->RedrawEntireCanvas(true, true);
        m_stack->EndUpdate();
        // Drops the host calls made while building, so the log begins with the test's own work.
        host.clearLog();
    }

    void TearDown() override
    {
        // The undo records go before the base class tears down, while the stack they were made
        // from is still there.
        undo.list().FlushUndoDatabase();
        StackTest::TearDown();
    }

    // Looks the stack up by slot on each call, so no pointer is held across an undo, a redo or a
    // reset.
    LayerStack* live() const { return PaintCore.GetLayerStack(m_slot); }
    StackFingerprint fingerprint() const { return fingerprintOf(*live()); }

    // Every pixel of the image plane against the reference of the visible
    // tree over the white background.
    ::testing::AssertionResult planeShowsTheTree() const
    {
        // Starting from white makes the background part of the reference: where no visible layer
        // has paint, white is expected. The cast comes before the product so that the size is
        // computed in size_t.
        std::vector<std::uint32_t> expected(size_t(kWidth) * kHeight, kWhite);
        referenceComposite(live()->GetFirstLayer(), expected, kWidth);
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const std::uint32_t actual = pixelAt(live()->GetImagePlane(), x, y);
                // Rows lie one after another, so the pixel at 30, 20 is element 20 * 100 + 30 =
                // 2030.
                const std::uint32_t wanted = expected[size_t(y) * kWidth + size_t(x)];
                // A small distance is allowed because the engine and the reference may round a
                // blend differently. The first pixel beyond it ends the scan and is reported with
                // its position.
                if (channelDistance(actual, wanted) > kBlendTolerance)
                    return ::testing::AssertionFailure()
                           << "at " << x << ", " << y << ": " << hex(actual) << ", expected " << hex(wanted);
            }
        }
        return ::testing::AssertionSuccess();
    }

    // Collects the announced ids and the records. It is a member of the fixture and outlives the
    // resets between rows, so counts of ids are taken relative to the start of a row.
    FakeUndoCallback undo;
    void* pass = nullptr;
    void* p = nullptr;
    void* multiply = nullptr;
    void* mm = nullptr;
    // The records' own redraw would composite; the checks look at the state.
    bool redrawLater = false;
};

// What an operation must leave in the undo list: nothing, a record whose last ID is ZuzLayerStack,
// or one whose last ID is ZuzStroke. The value none serves both for changes without a record and
// for refused calls.
enum class Record { none, stack, stroke };

// One row of the table. The callable captures the fixture, so a row must not outlive the test that
// made it; it may also hold expectations about the call's own result.
struct Operation
{
    const char* name;
    Record record;
    std::function<void()> run;
};

class PaneOps : public PaneOpsTest
{
public:
    // To cover another operation, add a row with the kind of record it leaves. The lambdas capture
    // only this, so the handles they use are those of the latest SetUp, not those from when the
    // table was built.
    std::vector<Operation> operations()
    {
        // Read when a row runs: every row gets a fresh fixture.
        return {
            {"add a layer", Record::stack, [this] {
                 // The reference keeps the image alive through the call. Both the paint and the
                 // offset of 5, 7 are non-zero, so a redo that lost either would not match.
                 qo::Reference<ilSmartImage> image = colourImage(4);
                 fillBox(image.get(), ilTile(0, 0, 0, 10, 10, 1), kPaper);
                 PaintCore.AddLayer(image.get(), nullptr, false, true, true, m_slot, false, 5, 7, -2, true, false, true,
                                    kNoLayerHandle, true);
             }},
            {"add a layer into a group", Record::stack, [this] {
                 // This overload takes the parent group first. The temporary image lives until the
                 // end of the full expression, which covers the call.
                 PaintCore.AddLayer(pass, colourImage(4).get(), nullptr, false, true, true, m_slot, false, 0, 0, 1, true,
                                    false, true, true);
             }},
            {"add a group", Record::stack,
             [this] { PaintCore.AddLayerGroup(text("Q"), true, m_slot, kNoLayerHandle, -2, true); }},
            {"add a child layer", Record::stack,
             [this] { PaintCore.AddChildLayer(multiply, nullptr, true, m_slot, -1, nullptr, 0, 0, true); }},
            {"add a text layer", Record::stack, [this] {
                 // The text object is created with new and not deleted here; the layer keeps that
                 // very pointer, as the child layer test below checks.
                 const char* words[] = {"hi"};
                 PaintCore.AddTextLayer(new LayerTextObj(words, nullptr, 1, 1, 1, 0, LayerTextObj::Point()), 3, 4, 0);
             }},
            {"delete the current layer", Record::stack, [this] { PaintCore.DeleteCurrentLayer(m_slot); }},
            {"delete several layers", Record::stack,
             [this] { PaintCore.DeleteLayers(list({2, 6}), m_slot, false, true); }},
            {"delete the hidden layers", Record::stack,
             [this] { PaintCore.DeleteInvisibleLayers(false, m_slot, true); }},
            {"clear the current layer", Record::stroke, [this] { PaintCore.ClearCurrentLayer(m_slot); }},
            {"duplicate the current layer", Record::stack,
             [this] { PaintCore.DuplicateCurrentLayer(false, m_slot); }},
            {"duplicate layers", Record::stack, [this] {
                 // The call needs somewhere to put its result, but the row does not read it: the
                 // fingerprint already covers the copies. Index 5 is a group, so its child is
                 // duplicated along with a plain layer.
                 qo::vector<int> copies;
                 PaintCore.DuplicateLayers(list({1, 5}), copies, m_slot);
             }},
            {"move layers", Record::stack,
             [this] { PaintCore.MoveLayers(list({1}), 3, m_slot, kNoLayerHandle, false, false, true); }},
            {"move layers by handle", Record::stack, [this] {
                 // The handle form of the move, with M as the target group, so A changes its
                 // parent and not just its place.
                 PaintCore.MoveLayers(handles({a}), 1, m_slot, multiply, false, true, true);
             }},
            {"group layers", Record::stack, [this] { PaintCore.GroupLayers(list({1, 6}), m_slot, true); }},
            {"ungroup layers", Record::stack, [this] { PaintCore.UngroupLayers(list({3}), m_slot, true); }},
            {"ungroup layers by handle", Record::stack,
             [this] { PaintCore.UngroupLayers(handles({multiply}), m_slot, false); }},
            {"build a hierarchy", Record::stack, [this] {
                 // Parents run parallel to the handles and count from 1 within that list: 2 names
                 // the second handle, M, as the parent of A, and 0 leaves M at the top level.
                 qo::vector<int> parents;
                 parents.append(2);
                 parents.append(0);
                 PaintCore.BuildLayerHierarchy(handles({a, multiply}), parents, m_slot);
             }},
            {"copy an image into the current layer", Record::stroke, [this] {
                 // Only pixels of the current layer change here and the tree stays as it is, hence
                 // a stroke record and not a stack record.
                 qo::Reference<ilSmartImage> image = colourImage(4);
                 fillBox(image.get(), ilTile(5, 5, 0, 10, 10, 1), kPaper);
                 PaintCore.CopyImageToLayer(image.get());
             }},
            {"replace a layer's image", Record::stroke, [this] {
                 qo::Reference<ilSmartImage> image = colourImage(4);
                 fillBox(image.get(), ilTile(0, 0, 0, 30, 30, 1), kPaper);
                 PaintCore.ReplaceLayerImage(image.get(), a, 0, true, true);
             }},
            // Without an engine record: the application keeps their undo.
            {"delete all layers", Record::none, [this] { PaintCore.DeleteAllLayers(m_slot); }},
            {"clear the current layer's image", Record::none,
             [this] { PaintCore.ClearCurrentLayerImage(m_slot); }},
            {"make a layer current", Record::none,
             [this] { PaintCore.SetCurrentLayer(4, m_slot, true, false, true); }},
            {"name", Record::none, [this] { PaintCore.SetLayerName(text("Z"), 1, m_slot); }},
            {"name by handle", Record::none, [this] { PaintCore.SetLayerName(text("Z"), a, m_slot); }},
            {"opacity", Record::none, [this] { PaintCore.SetLayerOpacity(0.25f, 1, m_slot); }},
            {"colour label", Record::none, [this] { PaintCore.SetLayerColorLabel(3, 1, m_slot); }},
            {"visibility", Record::none,
             [this] { PaintCore.SetLayerActive(true, 6, m_slot, kLayerActiveUser); }},
            {"lock", Record::none, [this] { PaintCore.SetLayerLocked(true, 1, m_slot); }},
            {"channel lock", Record::none, [this] { PaintCore.SetChannelLock(1, 1, m_slot); }},
            {"flags", Record::none, [this] { PaintCore.SetLayerFlags(0x205, a, m_slot); }},
            {"blend mode", Record::none,
             [this] { PaintCore.SetLayerBlendMode(kPSDBlendScreen, a, m_slot); }},
            {"metadata", Record::none, [this] { PaintCore.SetLayerMetadata("note", a, m_slot); }},
            {"text object", Record::none, [this] {
                 const char* words[] = {"x"};
                 PaintCore.SetLayerTextObject(new LayerTextObj(words, nullptr, 1, 1, 1, 0, LayerTextObj::Point()),
                                              a, m_slot);
             }},
            // Refused or check-only: nothing changes and nothing is recorded.
            {"a group moved into itself", Record::none,
             [this] { EXPECT_FALSE(PaintCore.MoveLayers(list({5}), 1, m_slot, multiply, false, false, true)); }},
            {"a check-only move", Record::none,
             [this] { EXPECT_TRUE(PaintCore.MoveLayers(list({1}), 3, m_slot, nullptr, true, false, true)); }},
            {"grouping nothing", Record::none,
             [this] { EXPECT_EQ(PaintCore.GroupLayers(list({0, 40}), m_slot, true), kNoLayerHandle); }},
            {"ungrouping a plain layer", Record::none,
             [this] { EXPECT_FALSE(PaintCore.UngroupLayers(list({1}), m_slot, true)); }},
            {"deleting nothing", Record::none,
             [this] { EXPECT_FALSE(PaintCore.DeleteLayers(list({40}), m_slot, false, true)); }},
            {"a check-only deletion", Record::none,
             [this] { EXPECT_TRUE(PaintCore.DeleteLayers(list({1}), m_slot, true, true)); }},
            {"duplicating nothing", Record::none, [this] {
                 // The highest index in the fixture is 6, so 40 names no layer and the list comes
                 // down to nothing.
                 qo::vector<int> copies;
                 PaintCore.DuplicateLayers(list({40}), copies, m_slot);
             }},
            {"an operation on a stack that is not there", Record::none,
             [this] { PaintCore.ClearCurrentLayer(77); PaintCore.DuplicateCurrentLayer(false, 77); }},
        };
    }
};

TEST_F(PaneOps, EachOperationIsOneUndoStepOfItsKind)
{
    // The table is built once, while the tree is built anew for each row, so no row sees what an
    // earlier one did.
    const std::vector<Operation> rows = operations();
    for (const Operation& row : rows) {
        SCOPED_TRACE(row.name);
        // Follows the order of TearDown: records first, then the engine, then a new tree. SetUp is
        // called by hand because the framework runs it only once per test.
        undo.list().FlushUndoDatabase();
        PaintCore.ResetForTests();
        SetUp();
        const StackFingerprint before = fingerprint();
        // Taken after SetUp, so that only ids announced by the row itself are counted.
        const size_t announced = undo.ids().size();
        row.run();
        const StackFingerprint after = fingerprint();
        if (row.record == Record::none) {
            EXPECT_EQ(undo.ids().size(), announced);
            EXPECT_EQ(undo.list().GetRecordCount(), 0);
            // The fingerprints are not compared for these rows, since many of them, such as the
            // name or the opacity, do change the stack without a record.
            continue;
        }
        // These two are assertions because the code below reads record 0 and the last id. A
        // failure here ends the whole test, so later rows do not run.
        ASSERT_EQ(undo.ids().size(), announced + 1);
        ASSERT_EQ(undo.list().GetRecordCount(), 1);
        // Without a visible change the undo and redo comparisons below would hold even if both did
        // nothing.
        EXPECT_NE(after, before);
        // The plane is checked before the undo, because the undo and redo below are judged by the
        // state of the stack alone.
        EXPECT_TRUE(planeShowsTheTree());
        const PntUndoOper* record = undo.list().GetRecord(0);
        // A record carries a chain of IDs, with the general one first and its own kind last.
        EXPECT_STREQ(record->ID(0), "ZuzOper");
        EXPECT_STREQ(record->ID(record->IDCount() - 1), row.record == Record::stack ? "ZuzLayerStack" : "ZuzStroke");
        const unsigned int id = undo.lastID();
        // The same id serves undo and redo. The state is compared after each step, so an undo that
        // did nothing cannot be hidden by the redo.
        EXPECT_TRUE(undo.list().Undo(id, &redrawLater));
        EXPECT_EQ(fingerprint(), before) << "undo";
        EXPECT_TRUE(undo.list().Redo(id, &redrawLater));
        EXPECT_EQ(fingerprint(), after) << "redo";
    }
}

TEST_F(PaneOps, CheckOnlyFormsStartNoTimer)
{
    // Building the tree may have left the thumbnail timer running. It is stopped first, or the
    // edit at the end could not raise the count by one.
    PaintCore.StopTimers();
    const int timers = host.runningTimerCount();
    const StackFingerprint before = fingerprint();
    EXPECT_TRUE(PaintCore.MoveLayers(list({1}), 3, m_slot, nullptr, true, false, true));
    // Index 5 is M itself, so a check-only call must also refuse to move a group into itself.
    EXPECT_FALSE(PaintCore.MoveLayers(list({5}), 1, m_slot, multiply, true, false, true));
    EXPECT_TRUE(PaintCore.MoveLayers(handles({a}), 3, m_slot, kNoLayerHandle, true, false, false));
    EXPECT_TRUE(PaintCore.DeleteLayers(list({1}), m_slot, true, true));
    // B is the hidden layer that makes the answer yes, yet it must still be there afterwards.
    EXPECT_TRUE(PaintCore.DeleteInvisibleLayers(true, m_slot, true));
    EXPECT_EQ(host.runningTimerCount(), timers);
    EXPECT_EQ(fingerprint(), before);
    EXPECT_TRUE(undo.ids().empty());
    // The same move as the first check, now with the check-only flag off. It shows that the timer
    // count would have caught a check that really edited.
    PaintCore.MoveLayers(list({1}), 3, m_slot, nullptr, false, false, true);
    EXPECT_EQ(host.runningTimerCount(), timers + 1) << "the edit itself starts the thumbnail timer";
}

TEST_F(PaneOps, AOneLayerStackMovesNothingAndSaysYes)
{
    // Deleting all layers leaves no undo record, so the empty id list at the end speaks for the
    // move alone.
    PaintCore.DeleteAllLayers(m_slot);
    add("only");
    const StackFingerprint before = fingerprint();
    // With a single layer there is nowhere to move it, and the call answers true without changing
    // or recording anything.
    EXPECT_TRUE(PaintCore.MoveLayers(list({1}), 0, m_slot, nullptr, false, false, true));
    EXPECT_EQ(fingerprint(), before);
    EXPECT_TRUE(undo.ids().empty());
}

TEST_F(PaneOps, DeletingTheLastLayerClearsItWithOneStrokeRecord)
{
    PaintCore.DeleteAllLayers(m_slot);
    void* only = add("only");
    // Paints straight into the image, past the engine's operations, so the only record to come is
    // that of the deletion.
    fillBox(layer(only)->GetImage(), ilTile(0, 0, 0, 10, 10, 1), kRed);
    PaintCore.DeleteCurrentLayer(m_slot);
    // The stack keeps its last layer: the deletion empties the pixels instead, which is why the
    // record is a stroke and not a stack change.
    EXPECT_EQ(live()->GetLayerCount(true), 1);
    EXPECT_EQ(pixelAt(live()->GetLayerFromIndex(1, true)->GetImage(), 5, 5), 0u);
    ASSERT_EQ(undo.list().GetRecordCount(), 1);
    EXPECT_STREQ(undo.list().GetRecord(0)->Name(), "ZuzStroke");
    EXPECT_TRUE(undo.list().Undo(undo.lastID(), &redrawLater));
    // The point 5, 5 lies inside the 10 by 10 box, so the undo must bring back exactly the red
    // painted there.
    EXPECT_EQ(pixelAt(live()->GetLayerFromIndex(1, true)->GetImage(), 5, 5), kRed);
}

TEST_F(PaneOps, DeletingAllLayersLeavesTheStackOffsetAtZero)
{
    // A non-zero offset comes first, so that the zeros below can only be the work of the deletion.
    live()->SetLayerStackOffset(7, 9);
    PaintCore.DeleteAllLayers(m_slot);
    // The start value of -1 shows that the getter really writes both numbers.
    int x = -1, y = -1;
    live()->GetLayerStackOffset(x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(PaintCore.GetLayerCount(m_slot, true), 0);
    EXPECT_TRUE(undo.ids().empty());
}

TEST_F(PaneOps, AddingMovesTheNewLayerOnlyWhenAnOffsetIsGiven)
{
    struct Case { const char* name; int x, y; };
    // The cases share one stack and their layers pile up, so each new layer is found by its handle
    // and not by an index.
    for (const Case& c : {Case{"no offset", 0, 0}, Case{"five to the right", 5, 0}, Case{"both", -3, 4}}) {
        SCOPED_TRACE(c.name);
        void* made = PaintCore.AddLayer(colourImage(4).get(), nullptr, false, true, false, m_slot, false, c.x, c.y,
                                        -2, false, false, true, kNoLayerHandle, true);
        ASSERT_NE(made, kNoLayerHandle);
        // Starting at 1 keeps the case without an offset honest: its zeros must come from the
        // layer.
        float x = 1, y = 1;
        live()->GetLayerFromHandle(made)->GetOffset(x, y);
        EXPECT_EQ(x, float(c.x));
        EXPECT_EQ(y, float(c.y));
    }
    // There is no stack in slot 77, so nothing is made and the result is the value for no layer.
    EXPECT_EQ(PaintCore.AddLayer(colourImage(4).get(), nullptr, false, true, true, 77, false, 0, 0, -2, false, false,
                                 true, kNoLayerHandle, true),
              kNoLayerHandle);
    EXPECT_EQ(PaintCore.AddLayerGroup(text("none"), true, 77, kNoLayerHandle, -2, true), nullptr);
}

// The text settings go to the layer made in the stack named, not to the
// current stack's current layer.
TEST_F(PaneOps, AChildLayerInAnotherStackGetsItsOwnTextSettings)
{
    const int other = PaintCore.AddLayerStack(FakeHost::viewerParms(kWidth, kHeight));
    // Makes the fixture's stack current again, so that the stack named in the call and the current
    // one differ.
    PaintCore.SetCurrentLayerStack(m_slot);
    const std::uint32_t currentFlags = live()->GetCurrentLayerObject()->GetLayerFlags();
    const char* words[] = {"note"};
    LayerTextObj* note = new LayerTextObj(words, nullptr, 1, 1, 1, 0, LayerTextObj::Point());
    void* made = PaintCore.AddChildLayer(kNoLayerHandle, nullptr, false, other, -1, note, 0, 0, true);
    ASSERT_NE(made, kNoLayerHandle);
    Layer* child = PaintCore.GetLayerStack(other)->GetLayerFromHandle(made);
    ASSERT_TRUE(child);
    // Masking asks for all the bits of 0x0A5 and ignores the rest: 0x1A5 would pass, 0x0A4 would
    // not.
    EXPECT_EQ(child->GetLayerFlags() & 0x0A5u, 0x0A5u);
    EXPECT_EQ(child->GetTextObject(), note);
    EXPECT_FALSE(child->IsEdited());
    // The current layer of the other stack must be left alone; its flags would differ if the text
    // settings had gone there.
    EXPECT_EQ(live()->GetCurrentLayerObject()->GetLayerFlags(), currentFlags);
    EXPECT_EQ(PaintCore.AddChildLayer(a, nullptr, false, m_slot, -1, nullptr, 0, 0, true), kNoLayerHandle)
        << "a parent that is no group";
}

TEST_F(PaneOps, ATextLayerIsMarkedAndNotEdited)
{
    const char* words[] = {"label"};
    void* made = PaintCore.AddTextLayer(new LayerTextObj(words, nullptr, 1, 1, 1, 0, LayerTextObj::Point()), 5, 0, 99);
    ASSERT_NE(made, kNoLayerHandle);
    // This query takes an index, so the handle is converted first, counting children as the
    // fixture's indices do.
    EXPECT_TRUE(PaintCore.isTextLayer(live()->GetLayerIndex(made, true), m_slot));
    EXPECT_FALSE(PaintCore.isLayerEdited(-2, m_slot));
    float x = 0, y = 0;
    live()->GetLayerFromHandle(made)->GetOffset(x, y);
    EXPECT_EQ(x, 5.0f);
}

TEST_F(PaneOps, LeafLayersListAGroupsChildrenOnce)
{
    // A group stands for its children, and the result runs from the highest index down. Groups 3
    // and 5 give m as 4 and then p as 2; naming both p and its group P still gives 2 just once.
    struct Case { const char* name; Indices given; Indices expected; };
    // A 1, p 2, P 3, m 4, M 5, B 6.
    const Case cases[] = {
        {"a group and its child", {2, 3}, {2}},
        {"plain layers from the last", {1, 6}, {6, 1}},
        {"two groups", {3, 5}, {4, 2}},
        {"nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qo::vector<int> out;
        // The return value must equal the number of indices written, which is 0 for an empty list.
        EXPECT_EQ(PaintCore.GetLeafLayers(list(c.given), out, m_slot), int(c.expected.size()));
        EXPECT_EQ(Indices(out.begin(), out.end()), c.expected);
    }
}

TEST_F(PaneOps, AHierarchyIsBuiltOnlyFromParentsThatNameGroups)
{
    void* c = add("C");
    // handles: A, P, C, M; parents: A -> M (4), P -> 0, C -> -3, M -> 9.
    qo::vector<int> parents;
    // Only 4 names a group in the list of four handles. 0, the negative -3 and 9, which is past
    // the end, all leave their layer at the top level.
    for (int parent : {4, 0, -3, 9})
        parents.append(parent);
    // The call would otherwise leave a stack record, as its row in the table shows. The earlier
    // state is kept and put back, not simply switched on.
    const bool was = PaintCore.SuspendUndo(true);
    PaintCore.BuildLayerHierarchy(handles({a, pass, c, multiply}), parents, m_slot);
    PaintCore.SuspendUndo(was);
    // Listed from the bottom: A has left its place for M, where it lies above m, so C is now the
    // lowest.
    EXPECT_EQ(tree(), "C P(p) M(m A) B");
    EXPECT_TRUE(undo.ids().empty());
}

TEST_F(PaneOps, PropertiesByIndexAndByHandle)
{
    PaintCore.SetLayerName(text("first"), 1, m_slot);
    EXPECT_EQ(PaintCore.GetLayerName(1, m_slot).asUTF8(), std::string("first"));
    EXPECT_EQ(PaintCore.GetLayerName(1, 77).asUTF8(), std::string(""));
    PaintCore.SetLayerOpacity(0.5f, 1, m_slot);
    EXPECT_EQ(PaintCore.GetLayerOpacity(1, m_slot), 0.5f);
    // An unknown index or slot gives -1, which cannot be mistaken for an opacity from 0 to 1.
    EXPECT_EQ(PaintCore.GetLayerOpacity(40, m_slot), -1.0f);
    EXPECT_EQ(PaintCore.GetLayerOpacity(1, 77), -1.0f);
    bool ancestors = false;
    // Index 2 is p, whose parent P is visible, so the flag set to false above must come back true.
    // The next call on B shows that the pointer may be null.
    EXPECT_TRUE(PaintCore.isLayerActive(2, m_slot, &ancestors));
    EXPECT_TRUE(ancestors);
    EXPECT_FALSE(PaintCore.isLayerActive(6, m_slot, nullptr));
    PaintCore.SetLayerLocked(true, 1, m_slot);
    EXPECT_TRUE(PaintCore.isLayerLocked(1, m_slot));
    // Set by index and read by handle: both ways must reach the same layer.
    EXPECT_TRUE(PaintCore.isLayerLocked(a, m_slot));
    PaintCore.SetLayerBlendMode(kPSDBlendScreen, a, m_slot);
    EXPECT_EQ(PaintCore.GetLayerBlendMode(a, m_slot), kPSDBlendScreen);
    // A handle that belongs to no layer reads as Normal, and not as the Screen mode just set on A.
    EXPECT_EQ(PaintCore.GetLayerBlendMode(reinterpret_cast<void*>(0x7ffffff0), m_slot), kPSDBlendNormal);
    // The handle for the current layer resolves to A, which SetUp left current, so the text is
    // read back through a.
    PaintCore.SetLayerMetadata("kept", kCurrentLayerHandle, m_slot);
    EXPECT_STREQ(PaintCore.GetLayerMetadata(a, m_slot), "kept");
    EXPECT_EQ(PaintCore.GetLayerMetadata(a, 77), nullptr);
    // The values checked below start out as the opposite of what is expected, so a call that
    // returned true without filling them in would fail.
    bool isGroup = false, isText = true, active = false, locked = false, channel = true;
    PSDBlendMode mode = kPSDBlendNormal;
    EXPECT_TRUE(PaintCore.GetLayerProperties(3, isGroup, isText, active, locked, channel, mode, m_slot, true));
    EXPECT_TRUE(isGroup);
    EXPECT_FALSE(isText);
    EXPECT_EQ(mode, kPSDBlendPassThrough);
    EXPECT_EQ(PaintCore.GetSelectionMaskHandle(m_slot), live()->GetSelectionMaskLayer()->GetHandle());
    EXPECT_EQ(PaintCore.GetSelectionMaskHandle(77), kNoLayerHandle);
    // The same layer has two positions: 2 when counted through the whole stack, and 1 as the first
    // child within P.
    EXPECT_EQ(PaintCore.GetLayerIndexInGroup(p, m_slot, kNoLayerHandle, true), 2);
    EXPECT_EQ(PaintCore.GetLayerIndexInGroup(p, m_slot, pass, true), 1);
    EXPECT_EQ(PaintCore.GetGroup(p, m_slot), pass);
    EXPECT_EQ(PaintCore.GetLayerDepth(2, m_slot, true), 1);
}

} // namespace
