// The paint manager's selection edits, crops, flips, turns of the canvas and
// colour adjustments: each is one undo step of the record its row names (or
// none), undo gives back the stack exactly as it was and redo as the edit
// left it; and the turns place every layer in the turned canvas.

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "BrushParameters.h"
#include "ColorAdjustParm.h"
#include "FakeUndoCallback.h"
#include "ImageAnalysisData.h"
#include "ImagePaintObj.h"
#include "LayerImages.h"
#include "LayerPixelsSupport.h"
#include "PaintUndoList.h"
#include "PaintUndoRecords.h"
#include "StackFingerprint.h"
#include "StackTestSupport.h"
#include "ilVQMemoryImg.h"
#include "qoUtilAsyncTaskProgress.h"

namespace {

// The tests compare pixels as whole 32-bit values, so this constant and the next are written and
// read back bit for bit, with no tolerance.
const std::uint32_t kGlaze = 0x80402010u;
const std::uint32_t kTeal = 0xc0806000u;

// Sets only the adjustment type and leaves every other field as the constructor made it. Callers
// keep the result in a local variable because ColorAdjust takes the parameters by pointer.
ColorAdjustParm inverting()
{
    ColorAdjustParm parm;
    parm.SetAdjustType(ColorAdjustParm::kColorInvert);
    return parm;
}

class Canvas : public StackTest
{
protected:
    // The current stack (100 x 80): A (a pattern, offset (3, 2), a stencil),
    // G holding g, and B, the current layer; a selection with a hole.  A
    // second stack of 100 x 50, not current, holds one layer.
    void SetUp() override
    {
        // The base goes first: the lines below work on m_stack and m_slot, which this class
        // inherits and doesn't set itself. Tests that loop over a table call SetUp again for every
        // row, so everything here must also work right after ResetForTests.
        StackTest::SetUp();
        a = add("A");
        // The pattern's colour depends on the position, so a pixel that ends up in the wrong place
        // can be told from the right one. With the offset of (3, 2) set below, the box covers
        // columns 13 to 72 and rows 10 to 59 of the canvas.
        paintPattern(layer(a)->GetImage(), ilTile(10, 8, 0, 60, 50, 1));
        fillBox(layer(a)->GetStencil(), ilTile(12, 10, 0, 20, 20, 1), 0x60u);
        layer(a)->SetOffset(3, 2);
        g = addGroup("G");
        x = add("g", -2, g);
        fillBox(layer(x)->GetImage(), ilTile(30, 20, 0, 40, 30, 1), kGlaze);
        m_stack->SetCurrentLayer(m_stack->GetIndexFromLayer(layer(g), true), false, false, true);
        b = add("B");
        fillBox(layer(b)->GetImage(), ilTile(0, 0, 0, 30, 80, 1), kTeal);
        m_stack->FillSelectionMask();
        // The hole takes columns 20 to 69 and rows 15 to 54 out of a mask that was filled first,
        // so the selection is the border around it. A point such as (15, 5) stays selected.
        fillBox(m_stack->GetSelectionMaskLayer()->GetImage(), ilTile(20, 15, 0, 50, 40, 1), 0u);
        m_stack->SetSelectionMaskActive(true);
        m_stack->RedrawEntireCanvas(true, true);
        m_stack->EndUpdate();

        // Adding a stack makes it the current one, which is why m_slot is made current again at
        // the end. Its height of 50 differs from the first stack's 80, so an edit that measures
        // the wrong stack gives a different result.
        other = PaintCore.AddLayerStack(FakeHost::viewerParms(100, 50));
        LayerStack* second = PaintCore.GetLayerStack(other);
        second->AddLayer(colourImage(4).get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0,
                         false, nullptr, true);
        otherLayer = second->GetCurrentLayerObject();
        paintPattern(otherLayer->GetImage(), ilTile(10, 5, 0, 20, 10, 1));
        PaintCore.SetCurrentLayerStack(m_slot);
        // Empties what building the stacks has logged, so that a test can require an empty log
        // after its own calls.
        host.clearLog();
    }

    void TearDown() override
    {
        // The undo records are dropped while the stacks they were made on still exist. The table
        // loops keep the same order, with the flush before ResetForTests.
        undo.list().FlushUndoDatabase();
        StackTest::TearDown();
    }

    // Finds the stack by its slot on every call instead of keeping a pointer, so it can be used
    // before and after an edit, an undo and a redo alike.
    StackFingerprint fingerprint(int slot) const { return fingerprintOf(*PaintCore.GetLayerStack(slot)); }

    FakeUndoCallback undo;
    int other = -1;
    // Belongs to the stack in other and is set anew by each SetUp. It's used only to prepare the
    // layer; after a flip or turn the tests ask the stack for its current layer again.
    Layer* otherLayer = nullptr;
    // Undo and Redo need somewhere to write this answer; no test reads it.
    bool redrawLater = false;
};

// The kind of record a row must leave. For none the undo list stays empty and nothing is
// announced; the other two choose the last ID the single record must carry, ZuzLayerStack or
// ZuzStroke.
enum class Record { none, stack, stroke };

struct Operation
{
    const char* name;
    Record record;
    bool otherStack; // the row edits the stack that is not current
    std::function<void()> run;
};

class CanvasOps : public Canvas
{
public:
    // The rows name their targets by slot and handle as well as by -2 and kCurrentLayerHandle, so
    // both ways are covered. 77 names no stack here, and 987654 names no layer. The lambdas
    // capture the fixture, not the handles, because the table is built once, before the loop sets
    // the fixture up again.
    std::vector<Operation> operations()
    {
        // Read when a row runs: every row gets a fresh fixture.
        return {
            {"a lasso", Record::stroke, false, [this] {
                 // Four points as x, y pairs, so the count passed on is half the length of the
                 // array. The rectangle reaches well beyond the hole, which ends at column 69 and
                 // row 54, so selected pixels are certain to change.
                 float points[] = {60, 50, 90, 50, 90, 70, 60, 70};
                 PaintCore.LassoSelection(points, 4, m_slot);
             }},
            {"clearing the selection", Record::stroke, false,
             [this] { EXPECT_TRUE(PaintCore.ClearSelectionMask(m_slot)); }},
            {"filling the selection", Record::stroke, false, [this] { PaintCore.FillSelectionMask(-2); }},
            {"clearing a layer through the selection", Record::stroke, false,
             [this] { PaintCore.ClearLayerImageBySelMask(a, true); }},
            {"cropping a layer", Record::stroke, false,
             [this] { PaintCore.CropLayer(ilTile(20, 10, 0, 30, 40, 1), a, true); }},
            {"cropping the current layer", Record::stroke, false,
             [] { PaintCore.CropLayer(ilTile(5, 5, 0, 10, 10, 1), kCurrentLayerHandle, true); }},
            {"flipping a layer", Record::stroke, false,
             [this] { PaintCore.FlipImageLayer(true, false, false, a); }},
            {"flipping a layer cut to the canvas first", Record::stroke, false,
             [this] { PaintCore.FlipImageLayer(false, true, true, a); }},
            {"flipping the canvas", Record::stack, false, [this] { PaintCore.FlipCanvas(true, true, m_slot); }},
            {"flipping a canvas that is not current", Record::stack, true,
             [this] { PaintCore.FlipCanvas(true, false, other); }},
            {"turning the canvas right", Record::stack, false,
             [this] { PaintCore.SimpleRotateLayerStack(true, m_slot, nullptr); }},
            {"turning a canvas that is not current left", Record::stack, true, [this] {
                 // The turn to the right passes no progress object and this one does; the record
                 // must be the same kind either way.
                 qoUtil::AsyncTaskProgress progress;
                 PaintCore.SimpleRotateLayerStack(false, other, &progress);
             }},
            {"adjusting the colours of a layer that is not current", Record::stroke, false, [this] {
                 // B is the current layer, so this row shows that the handle decides which layer
                 // is adjusted.
                 ColorAdjustParm parm = inverting();
                 qo::Reference<ImageAnalysisData> analysis;
                 EXPECT_TRUE(PaintCore.ColorAdjust(a, m_slot, &parm, analysis));
             }},
            {"adjusting the colours of the current layer", Record::stroke, false, [] {
                 ColorAdjustParm parm = inverting();
                 qo::Reference<ImageAnalysisData> analysis;
                 EXPECT_TRUE(PaintCore.ColorAdjust(kCurrentLayerHandle, -2, &parm, analysis));
             }},
            // Without an engine record.
            {"cropping unrecorded", Record::none, false,
             [this] { PaintCore.CropLayer(ilTile(20, 10, 0, 30, 40, 1), a, false); }},
            {"clearing an empty selection", Record::none, false, [this] {
                 // The stack's own call empties the selection without leaving a record; if it left
                 // one, the row would fail. The manager then finds nothing to clear and answers
                 // false.
                 m_stack->ClearSelectionMask();
                 EXPECT_FALSE(PaintCore.ClearSelectionMask(m_slot));
                 EXPECT_FALSE(m_stack->IsSelectionVisible());
             }},
            {"clearing the selection of no stack", Record::none, false,
             [] { EXPECT_FALSE(PaintCore.ClearSelectionMask(77)); }},
            {"flipping neither way", Record::none, false, [this] {
                 PaintCore.FlipCanvas(false, false, m_slot);
                 PaintCore.FlipImageLayer(false, false, true, a);
             }},
            {"adjusting the colours of a group", Record::none, false, [this] {
                 ColorAdjustParm parm = inverting();
                 qo::Reference<ImageAnalysisData> analysis;
                 EXPECT_FALSE(PaintCore.ColorAdjust(g, m_slot, &parm, analysis));
             }},
            {"adjusting the colours of an empty layer", Record::none, false, [] {
                 ColorAdjustParm parm = inverting();
                 qo::Reference<ImageAnalysisData> analysis;
                 // Adding the layer must go unrecorded as well, since the row expects an empty
                 // undo list when it ends.
                 void* empty = PaintCore.AddLayer(colourImage(4).get(), nullptr, false, true, false, -2, false, 0, 0,
                                                  -2, true, false, true, kNoLayerHandle, true);
                 EXPECT_FALSE(PaintCore.ColorAdjust(empty, -2, &parm, analysis));
             }},
            {"picking up a texture", Record::none, false,
             [] { EXPECT_TRUE(PaintCore.PickupTexture(40, 30, 8, 30, 0.5f, -2)); }},
            {"an edit of a layer that is not there", Record::none, false, [] {
                 // Each call has to return without effect when its layer or stack can't be found,
                 // and without leaving a record.
                 PaintCore.CropLayer(ilTile(0, 0, 0, 5, 5, 1), LayerHandleOf(987654), true);
                 PaintCore.FlipImageLayer(true, true, true, LayerHandleOf(987654));
                 PaintCore.FlipCanvas(true, true, 77);
                 PaintCore.SimpleRotateLayerStack(true, 77, nullptr);
             }},
        };
    }
};

// Each row runs on a freshly built fixture. It takes a fingerprint before and after the edit,
// checks the record, then undoes and redoes it and compares with the two fingerprints.
TEST_F(CanvasOps, EachOperationIsOneUndoStepOfItsKind)
{
    const std::vector<Operation> rows = operations();
    for (const Operation& row : rows) {
        SCOPED_TRACE(row.name);
        undo.list().FlushUndoDatabase();
        PaintCore.ResetForTests();
        SetUp();
        const int slot = row.otherStack ? other : m_slot;
        const StackFingerprint before = fingerprint(slot);
        // The announced IDs pile up over the rows, so a row is judged by how many it adds and not
        // by the total.
        const size_t announced = undo.ids().size();
        row.run();
        const StackFingerprint after = fingerprint(slot);
        // The fingerprints are not compared here because some of these rows do change the stack,
        // such as the unrecorded crop and the cleared selection. Only the absence of a record is
        // checked.
        if (row.record == Record::none) {
            EXPECT_EQ(undo.ids().size(), announced);
            EXPECT_EQ(undo.list().GetRecordCount(), 0);
            continue;
        }
        // These two are assertions because the lines below read record 0 and the last ID. A
        // failure ends the whole test, so the rows after it don't run.
        ASSERT_EQ(undo.ids().size(), announced + 1);
        ASSERT_EQ(undo.list().GetRecordCount(), 1);
        // Without this, an edit that did nothing would pass the undo and redo checks, as both
        // fingerprints would be equal.
        EXPECT_NE(after, before);
        const PntUndoOper* record = undo.list().GetRecord(0);
        // The first ID is the one common to all records, the last is the record's own kind.
        EXPECT_STREQ(record->ID(0), "ZuzOper");
        EXPECT_STREQ(record->ID(record->IDCount() - 1), row.record == Record::stack ? "ZuzLayerStack" : "ZuzStroke");
        // Kept in a local because the same ID serves both calls: Redo has to bring back the record
        // that Undo took away.
        const unsigned int id = undo.lastID();
        EXPECT_TRUE(undo.list().Undo(id, &redrawLater));
        EXPECT_EQ(fingerprint(slot), before) << "undo";
        EXPECT_TRUE(undo.list().Redo(id, &redrawLater));
        EXPECT_EQ(fingerprint(slot), after) << "redo";
        EXPECT_EQ(PaintCore.GetCurrentLayerStack(), m_slot) << "the current stack stays";
    }
}

// Goes further than the table's row of the same calls, which looks only at the undo list: here the
// pixels, the host's log and the timers must stay as they were too.
TEST_F(Canvas, FlippingNeitherWayDoesNothingAtAll)
{
    const StackFingerprint before = fingerprint(m_slot);
    // Building the fixture may leave timers running, so the count is compared with this one and
    // not with zero.
    const int timers = host.runningTimerCount();
    PaintCore.FlipCanvas(false, false, m_slot);
    PaintCore.FlipImageLayer(false, false, true, a);
    EXPECT_EQ(fingerprint(m_slot), before);
    EXPECT_TRUE(host.log().empty());
    EXPECT_EQ(host.runningTimerCount(), timers);
    EXPECT_TRUE(undo.ids().empty());
}

// A canvas of 100 x 50 whose layer holds content over (10, 5) of 20 x 10
// turns into a canvas of 50 x 100, rows running upward: turned right, what
// was at (x, y) lies at (y, 99 - x); turned left, at (49 - y, x).
TEST_F(Canvas, ATurnPlacesTheLayersInTheTurnedCanvas)
{
    // The boxes follow from the mapping. Columns 10 to 29 and rows 5 to 14 turned right give
    // columns 5 to 14 and rows 99 - 29 = 70 to 99 - 10 = 89. Turned left they give columns 49 - 14
    // = 35 to 49 - 5 = 44 and rows 10 to 29.
    const struct Case {
        const char* name;
        bool right;
        bool current;
        ilTile box;
    } cases[] = {
        {"right, the current stack", true, true, ilTile(5, 70, 0, 10, 20, 1)},
        {"left, the current stack", false, true, ilTile(35, 10, 0, 10, 20, 1)},
        {"right, a stack that is not current", true, false, ilTile(5, 70, 0, 10, 20, 1)},
        {"left, a stack that is not current", false, false, ilTile(35, 10, 0, 10, 20, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        undo.list().FlushUndoDatabase();
        PaintCore.ResetForTests();
        SetUp();
        if (c.current)
            PaintCore.SetCurrentLayerStack(other);
        PaintCore.SimpleRotateLayerStack(c.right, other, nullptr);
        Layer* turned = PaintCore.GetLayerStack(other)->GetCurrentLayerObject();
        // The bounds are in the layer image's own coordinates, so the offset is added to get the
        // place on the canvas. The test doesn't care how a turn divides the position between image
        // and offset.
        ilTile box = turned->getLayerBounds(true);
        int ox = 0, oy = 0;
        turned->GetOffset(ox, oy);
        box.x += ox;
        box.y += oy;
        EXPECT_EQ(box, c.box);
        // Both loops stop at the first wrong pixel, so a failed turn gives one message per case
        // and not two hundred.
        bool same = true;
        for (int y = 5; y < 15 && same; ++y) {
            for (int x = 10; x < 30 && same; ++x) {
                // For example, (10, 5) goes to (5, 89) when turned right and to (44, 10) when
                // turned left. The offset is then taken off again to find the pixel in the layer's
                // image.
                const int tx = c.right ? y : 49 - y, ty = c.right ? 99 - x : x;
                same = pixelAt(turned->GetImage(), tx - ox, ty - oy) == patternAt(x, y);
                EXPECT_TRUE(same) << "from " << x << ", " << y;
            }
        }
    }
}

// A flip mirrors about the flipped stack's own canvas centre: on 100 x 50,
// (x, y) goes to (99 - x, y) across and to (x, 49 - y) upright.
TEST_F(Canvas, AFlipMirrorsAboutTheStacksOwnCentre)
{
    const struct { const char* name; bool horizontal, vertical; } cases[] = {
        {"across", true, false}, {"upright", false, true}, {"both", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        undo.list().FlushUndoDatabase();
        PaintCore.ResetForTests();
        SetUp();
        // With an offset the flip has to mirror the place on the canvas, not the place in the
        // image. The pattern now covers columns 14 to 33 and rows 2 to 11, still wholly inside the
        // canvas.
        otherLayer->SetOffset(4, -3);
        PaintCore.FlipCanvas(c.horizontal, c.vertical, other);
        Layer* flipped = PaintCore.GetLayerStack(other)->GetCurrentLayerObject();
        int ox = 0, oy = 0;
        flipped->GetOffset(ox, oy);
        bool same = true;
        for (int y = 5; y < 15 && same; ++y) {
            for (int x = 10; x < 30 && same; ++x) {
                const int sx = x + 4, sy = y - 3;
                // Image pixel (10, 5) is seen at (14, 2). Across it goes to (85, 2), upright to
                // (14, 47). Mirrored by the current stack's height of 80 it would land at row 77
                // instead.
                const int tx = c.horizontal ? 99 - sx : sx, ty = c.vertical ? 49 - sy : sy;
                same = pixelAt(flipped->GetImage(), tx - ox, ty - oy) == patternAt(x, y);
                EXPECT_TRUE(same) << "from " << x << ", " << y;
            }
        }
    }
}

TEST_F(Canvas, ATurnReportsEachLayerUpTo98Percent)
{
    // Tops the fixture's own layers up to 49, counted in the same way as the assertion below and
    // the count in the task's information.
    for (int i = m_stack->GetLayerCount(true); i < 49; ++i)
        add("more");
    ASSERT_EQ(m_stack->GetLayerCount(true), 49);
    qoUtil::AsyncTaskProgress progress;
    PaintCore.SimpleRotateLayerStack(true, m_slot, &progress);
    EXPECT_TRUE(progress.started());
    EXPECT_FLOAT_EQ(progress.get(), 0.98f);
    const qoUtil::AsyncTaskProgress::TaskInfo info = progress.getTaskInfo();
    // The size reported is that of the canvas before the turn; afterwards it would be 80 x 100.
    EXPECT_EQ(info.width, 100);
    EXPECT_EQ(info.height, 80);
    EXPECT_EQ(info.count, 49);
}

TEST_F(Canvas, ALassoFarOffTheCanvasCostsNothingAndChangesNoPixel)
{
    Layer* mask = m_stack->GetSelectionMaskLayer();
    const std::string pixels = imageHash(mask->GetImage());
    // -3e9 lies below the range of a 32-bit int, where converting a float is undefined, so such
    // points must be clipped while they are still floats.
    float far[] = {-3e9f, -3e9f, -2e9f, -3e9f, -2e9f, -2e9f};
    PaintCore.LassoSelection(far, 3, m_slot);
    EXPECT_EQ(imageHash(PaintCore.GetLayerStack(m_slot)->GetSelectionMaskLayer()->GetImage()), pixels);

    // Reaching in from far off, it cuts only the canvas.
    float reaching[] = {-1e9f, -1e9f, 10, -1e9f, 10, 10, -1e9f, 10};
    PaintCore.LassoSelection(reaching, 4, m_slot);
    ilImage* cut = PaintCore.GetLayerStack(m_slot)->GetSelectionMaskLayer()->GetImage();
    // (5, 5) lies inside the lasso and loses its selection, while (15, 5) lies outside and keeps
    // the value from SetUp. Only the low byte is compared.
    EXPECT_EQ(pixelAt(cut, 5, 5) & 0xffu, 0u);
    EXPECT_EQ(pixelAt(cut, 15, 5) & 0xffu, 255u);
    const ilTile stored = LayerImages::bounds(cut);
    // The limits leave room for some growth around the canvas, but not for a mask that follows the
    // lasso a thousand million pixels to the left.
    EXPECT_GE(stored.x, -256);
    EXPECT_LE(stored.nx, 100 + 512);
}

TEST_F(Canvas, APickedUpTextureBecomesTheBrushTexture)
{
    // The refused call comes first, while the brush has no texture yet, so the next line can show
    // that it set none.
    EXPECT_FALSE(PaintCore.PickupTexture(40, 30, 8, 0, 1, 77));
    EXPECT_FALSE(PaintCore.GetBrushParameters().texture);
    ASSERT_TRUE(PaintCore.PickupTexture(40, 30, 8, 0, 1, -2));
    const qo::Reference<ImagePaintObj> texture = PaintCore.GetBrushParameters().texture;
    ASSERT_TRUE(texture);
    // The texture is twice as wide as the size of 8 passed in, while PickupImage below returns an
    // image exactly as wide as its 12.
    EXPECT_EQ(texture->images()[0]->getWidth(), 16);

    EXPECT_FALSE(PaintCore.PickupImage(40, 30, 12, 0, 0, 77));
    const qo::Reference<ilImage> image = PaintCore.PickupImage(10, 30, 12, 0, 0, -2);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->getWidth(), 12);
    EXPECT_EQ(pixelAt(image.get(), 0, 0), kTeal) << "from B, the current layer";
}

TEST_F(Canvas, ThumbnailsAndSelectionQueriesAnswerForTheStackNamed)
{
    EXPECT_FALSE(PaintCore.getLayerThumbnailImage(a, 77, 1.0f));
    EXPECT_FALSE(PaintCore.getLayerCurrentThumbnailImage(a, 77, 1.0f));
    EXPECT_EQ(PaintCore.GetThumbnailNotReadyLayerCount(77), 0);
    const int stale = PaintCore.GetThumbnailNotReadyLayerCount(m_slot);
    // At least one thumbnail must be waiting, or the count one lower that is expected below would
    // mean nothing.
    EXPECT_GT(stale, 0);
    const qo::Reference<ilVQMemoryImg> thumbnail = PaintCore.getLayerThumbnailImage(a, m_slot, 1.0f);
    ASSERT_TRUE(thumbnail);
    EXPECT_GT(thumbnail->getWidth(), 0);
    EXPECT_EQ(PaintCore.GetThumbnailNotReadyLayerCount(m_slot), stale - 1) << "A's is built now";
    const qo::Reference<ilVQMemoryImg> again = PaintCore.getLayerCurrentThumbnailImage(a, m_slot, 1.0f);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getWidth(), thumbnail->getWidth());
    EXPECT_EQ(PaintCore.GetThumbnailNotReadyLayerCount(m_slot), stale - 1) << "and kept while A stays as it is";

    // Compares addresses: the caller gets the mask layer's own image, not a copy of it.
    EXPECT_EQ(PaintCore.GetSelMaskImage(m_slot), m_stack->GetSelectionMaskLayer()->GetImage());
    PaintCore.SetSelectionMaskActive(m_slot, false);
    EXPECT_EQ(PaintCore.GetSelMaskImage(m_slot), nullptr) << "a selection switched off";
    EXPECT_EQ(PaintCore.GetSelMaskImage(77), nullptr);
    // Values other than the mask's real offset of (0, 0), so it shows that an unknown stack leaves
    // both arguments alone and a known one writes them.
    int x = 5, y = 6;
    PaintCore.GetSelMaskOffset(x, y, 77);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    PaintCore.GetSelMaskOffset(x, y, m_slot);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// A canvas of 1000 x 800 copied at 0.5 fills a canvas of 500 x 400 from its
// origin: the copy is scaled about the centre, moved by (250, 200) and back
// to the origin by (-250, -200).
TEST_F(Canvas, AScaledCopyShowsTheWholeCanvasAtTheScale)
{
    const int big = PaintCore.AddLayerStack(FakeHost::viewerParms(1000, 800));
    LayerStack* source = PaintCore.GetLayerStack(big);
    source->AddLayer(colourImage(4).get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0, false,
                     nullptr, true);
    fillBox(source->GetCurrentLayerObject()->GetImage(), ilTile(0, 0, 0, 1000, 800, 1), kTeal);
    // Taken before the copy. The refusals at the end compare with one more than this, as the good
    // copy stays in place.
    const int stacks = PaintCore.GetLayerStackCount();

    const int copy = PaintCore.ScaleCopyLayerStack(FakeHost::viewerParms(500, 400), 0.5f, big, false);
    ASSERT_NE(copy, -1);
    EXPECT_EQ(PaintCore.GetLayerStackCount(), stacks + 1);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), big) << "the copy does not become current";
    LayerStack* scaled = PaintCore.GetLayerStack(copy);
    ASSERT_EQ(scaled->GetLayerCount(true), 1);
    Layer* layer = scaled->GetCurrentLayerObject();
    ASSERT_TRUE(layer);
    ilTile box = layer->getLayerBounds(true);
    int ox = 0, oy = 0;
    layer->GetOffset(ox, oy);
    box.x += ox;
    box.y += oy;
    EXPECT_EQ(box, ilTile(0, 0, 0, 500, 400, 1));
    // A pixel from the middle of an evenly coloured area comes through the scaling unchanged, so
    // it can be compared exactly.
    EXPECT_EQ(pixelAt(layer->GetImage(), 250 - ox, 200 - oy), kTeal);
    EXPECT_EQ(scaled->GetBackgroundColor()->r, source->GetBackgroundColor()->r);

    // A NaN fails every ordered comparison, so a check such as scale <= 0 alone would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct { const char* name; float scale; int stack; } refused[] = {
        {"scale 0", 0, big}, {"a negative scale", -1, big}, {"a scale that is no number", nan, big},
        {"a scale past the canvas limits", 1000, big}, {"no stack", 0.5f, 77},
    };
    for (const auto& r : refused) {
        // The count is checked after every refusal because a stack added before the scale was
        // rejected would be left behind.
        EXPECT_EQ(PaintCore.ScaleCopyLayerStack(FakeHost::viewerParms(50, 40), r.scale, r.stack, false), -1) << r.name;
        EXPECT_EQ(PaintCore.GetLayerStackCount(), stacks + 1) << r.name;
    }
}

} // namespace
