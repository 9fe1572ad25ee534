// The layer pane on screen over a real stack, on the toolkit's test factory:
// where a row puts its items, the gauge, the eye and lock as the user
// presses them (one recorded, undoable action each), clicks with and
// without modifiers, the list's heights and its selection across refreshes,
// and the pane's size, its busy guard and its close button.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>

#include "LayerTypes.h"
#include "PaintManager.h"
#include "PaneFrameworkTestSupport.h"
#include "ShellFakes.h"
#include "TestFactory.h"
#include "TpActionTypes.h"
#include "TpBackgroundLayerLayout.h"
#include "TpColorPaletteController.h"
#include "TpDevuroDocument.h"
#include "TpPaneScrollBar.h"
#include "qoUICursor.h"
#include "qoUIImageUtil.h"
#include "TpCallLog.h"
#include "TpLayerDoubleStateLayoutItem.h"
#include "TpLayerGroupFolderItem.h"
#include "TpLayerLayout.h"
#include "TpLayerLayoutItem.h"
#include "TpLayerPane.h"
#include "TpLayerPaneController.h"
#include "TpLayerPaneActions.h"
#include "TpLayerPaneLink.h"
#include "TpLayersLayout.h"
#include "TpModelessDialogManager.h"
#include "TpPaneMgr.h"
#include "TpPaneUtil.h"
#include "TpServiceRegistry.h"
#include "UndoCanvas.h"
#include "TpPanTextItem.h"
#include "qoAction.h"
#include "qoActionList.h"
#include "qoPersistentData.h"
#include "qoPlaybackManager.h"
#include "RecordingResourceManager.h"
#include "qoUIGenericLayoutItemRep.h"
#include "qoUIImage.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowManager.h"
#include "qoUndoManager.h"

#include "LayerPaneWindowFixture.h"

// Drives a live layer pane with pointer events and direct calls, then compares the paint core, the
// recorded actions and the drawn pixels with what the gesture should have done. A gesture goes
// from click or pressAndDrag through the pane to a row's item and on to the core; rows are then
// read back, some at once and some after updateAllLayout. Reorders and auto-scrolling run on the
// test factory's clock, so a test has to advance it before looking. Pictures and pane coordinates
// both count y from the bottom. The action types are registered during static initialisation,
// before a test can record or undo an action.
const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Item = qoUI::WindowLayoutItem;
using Eye = TpLayerDoubleStateLayoutItem;
constexpr int kCtrl = 8, kShift = 1;


// The frame as the item itself holds it, counted inside its parent: the opacity marker of the top
// row answers a y between 0 and 59 wherever that row stands. Use the fixture's region() for a
// place to send the pointer to, since that is in the pane's coordinates.
qoUI::Rectangle frameOf(const Item* item) { return item->getFrame(); }

// kBlue and kIndent have to equal what the pane paints by itself, the drop marks and the indent of
// grouped rows. The colours below them, apart from kIndent, are put into replacement artwork by
// the tests, so their values are free as long as they stay distinct from one another.
const Rgba kBlue{24, 141, 251, 255};
const Rgba kIndent{225, 225, 225, 255};
const Rgba kTile{200, 190, 180, 255};
const Rgba kGroupMark{9, 9, 9, 255};
const Rgba kStrip{200, 210, 220, 255};
const Rgba kLock{255, 0, 0, 255};
const Rgba kFolder{250, 200, 0, 255};

// A missing picture is a mismatch, even when both are missing, so a comparison cannot succeed
// because nothing was drawn. Sizes are compared first, which keeps the loops below inside both
// images.
bool samePixels(ilVQMemoryImg* a, ilVQMemoryImg* b)
{
    if (!a || !b || a->getWidth() != b->getWidth() || a->getHeight() != b->getHeight())
        return false;
    for (int y = 0; y < a->getHeight(); ++y)
        for (int x = 0; x < a->getWidth(); ++x)
            if (pixelAt(a, x, y) != pixelAt(b, x, y))
                return false;
    return true;
}

// The picture a row shows, as its rep holds it.
ilVQMemoryImg* pictureOf(TpLayerLayout& r)
{
    // Null when the row has no picture rep yet or the rep has no image. The result is a bare
    // pointer with no reference taken here, so ask again after a redraw, or wrap it in a
    // qo::Reference as the long-name test does when an older picture must outlive the next one.
    qoUI::Image* image = r.pictureRep() ? r.pictureRep()->stateImage() : nullptr;
    return image ? image->memImg() : nullptr;
}
// Rows of pixels count from the bottom, so height - 1 is the top edge, where the blue band of a
// kMoveOnto mark is drawn. Without a picture a default Rgba comes back instead of a read through
// null.
Rgba topMiddleOf(TpLayerLayout& r)
{
    ilVQMemoryImg* image = pictureOf(r);
    return image ? pixelAt(image, image->getWidth() / 2, image->getHeight() - 1) : Rgba{};
}
// The leftmost column with dark ink (the rows' text is black) between the
// rows y0 and y1 (from the bottom), inside the selection frame; -1 without
// any.
int leftmostText(ilVQMemoryImg* image, int y0, int y1)
{
    // Columns are the outer loop, so the first hit is the leftmost one whatever its height.
    // Starting at 2 and stopping 2 short skips the selection frame, y1 itself is not examined, and
    // a null image ends the loop before its first round.
    for (int x = 2; image && x < image->getWidth() - 2; ++x)
        for (int y = y0; y < y1; ++y) {
            // Ink needs some cover and both red and blue below 128. That passes over the coloured
            // parts of a row: kBlue fails on its blue of 251, kFolder on its red of 250 and kLock
            // on its red of 255, so an icon left of the name is not taken for text.
            const Rgba p = pixelAt(image, x, y);
            if (p.a > 64 && p.r < 128 && p.b < 128)
                return x;
        }
    return -1;
}

TEST_F(LayerPaneWindowTest, TheRowPutsItsItemsAtTheirPlaces)
{
    // The row is built outside the pane and its frames are read before the first update, so the
    // numbers are those its construction gives. The list is declared first because the row is
    // handed its address and must be destroyed before it.
    TpLayersLayout alone("list", nullptr);
    TpLayerLayout r(&alone);
    struct Case
    {
        const char* what;
        const Item* item;
        double x, y;
    } cases[] = {
        {"eye", r.eye(), 0, 44},          {"colour label", r.colorLabelItem(), 0, 2},
        {"gauge", r.opacityGauge(), 127, 1}, {"move handle", r.moveItem(), 2, 36},
        {"lock", r.lock(), 2, 5},         {"frame number", r.frameNumItem(), 137, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameOf(c.item).x(), c.x) << c.what;
        EXPECT_EQ(frameOf(c.item).y(), c.y) << c.what;
    }
    EXPECT_EQ(frameOf(&r).width(), 172);
    EXPECT_EQ(frameOf(&r).height(), 66);
    // The menu area ends exactly 45 points from the right edge: x = 172 - 45 = 127 still belongs
    // to it and 128 does not. 127 is also where the gauge's frame begins.
    EXPECT_FALSE(r.IsMarkingMenuArea(qoLinear::Point2(25, 30)));
    EXPECT_TRUE(r.IsMarkingMenuArea(qoLinear::Point2(172 - 45, 30)));
    EXPECT_FALSE(r.IsMarkingMenuArea(qoLinear::Point2(172 - 44, 30)));

    // A row bound to no stack shows no eye, label or lock.
    r.update(true);
    EXPECT_FALSE(r.eye()->isVisible());
    EXPECT_FALSE(r.colorLabelItem()->isVisible());
    EXPECT_FALSE(r.lock()->isVisible());
}

TEST_F(LayerPaneWindowTest, EachRowShowsTheControllersPictureOfItsLayer)
{
    // Named images added here stand in for the pane's artwork. Rows drawn earlier keep their old
    // pictures, so the artwork has to be added first and the pane laid out again before pixels are
    // read.
    RecordingResourceManager resources;
    resources.add("layer_bg.png", solidImage(8, 66, kTile));
    pane->updateAllLayout(true);
    // The expected picture is drawn afresh with the row's present moving status and selection, so
    // the comparison holds for the current row as well as for the others, and can be repeated
    // after the layer's state changes.
    const auto expectControllers = [&](const char* when) {
        for (int layer = 1; layer <= 3; ++layer) {
            TpLayerLayout& r = row(layer);
            const TpLayerPaneController::Image drawn = controller.updateLayerItemImage(
                canvas.stack(), layer, false, false, r.getMovingStatus(), false, r.isSelected(), false);
            EXPECT_TRUE(samePixels(pictureOf(r), drawn.get())) << "row " << layer << " " << when;
        }
    };
    expectControllers("at first");
    EXPECT_EQ(pictureOf(row(2))->getWidth(), int(frameOf(&row(2)).width())) << "the picture spans its row";
    EXPECT_EQ(pixelAt(pictureOf(row(2)), 60, 10), kTile) << "the row's tile, not a colour of its own";

    resources.add("layer_reorder_bg.png", solidImage(20, 70, kStrip));
    // The picture that follows the pointer is separate from the one in the row. It is as high as
    // the reorder artwork, 70 here, while the row's own picture keeps the row's 66.
    const qo::Reference<qoUI::Image> preview = row(3).getPreviewImage();
    ASSERT_TRUE(preview);
    const TpLayerPaneController::Image dragged = controller.updateLayerItemImage(
        canvas.stack(), 3, false, false, TpLayerPaneController::kMoveNone, true, false, false);
    EXPECT_TRUE(samePixels(preview->memImg(), dragged.get())) << "the dragged row's picture is the controller's";
    EXPECT_EQ(preview->height(), 70) << "on the reorder strip";

    PaintCore.SetLayerActive(false, 2, canvas.stack(), kLayerActiveUser);
    pane->updateAllLayout(true);
    expectControllers("after a refresh");
    EXPECT_LT(pixelAt(pictureOf(row(2)), 60, 10).a, 255) << "a hidden layer's row is dimmed";
}

// On a screen of twice the density every row's picture is drawn at twice
// the row's size, from the artwork's double-size images.
TEST_F(LayerPaneWindowTest, TheRowPicturesAreDrawnAtTheWindowsScale)
{
    RecordingResourceManager resources;
    resources.add("layer_bg.png", solidImage(8, 66, kTile));
    resources.add("layer_bg@2x.png", solidImage(16, 132, kStrip));
    // Going to 2 and then back to 1 shows that the pictures follow a change of scale in both
    // directions. A row of 172 by 66 points gives 344 by 132 pixels at scale 2, and the colour at
    // (60, 10) tells which of the two images was used.
    for (const float scale : {2.0f, 1.0f}) {
        SCOPED_TRACE(scale);
        pane->setScaleFactor(scale);
        pane->updateAllLayout(true);
        for (int layer = 1; layer <= 3; ++layer) {
            ilVQMemoryImg* picture = pictureOf(row(layer));
            ASSERT_NE(picture, nullptr) << "row " << layer;
            EXPECT_EQ(picture->getWidth(), int(frameOf(&row(layer)).width() * scale)) << "row " << layer;
            EXPECT_EQ(picture->getHeight(), int(frameOf(&row(layer)).height() * scale)) << "row " << layer;
            EXPECT_EQ(pixelAt(picture, 60, 10), scale == 2 ? kStrip : kTile) << "row " << layer;
        }
    }
}

TEST_F(LayerPaneWindowTest, TheGaugeFillsAndPlacesItsMarkerByOpacity)
{
    struct Case
    {
        float opacity;
        // The fill is 64 points high at full opacity and the marker travels 59. At 0.5 that makes
        // a fill of 32, and 29.5 for the marker, which is cut to 29. Opacities outside 0 to 1 are
        // clamped, so 1.5 draws like 1 and -1 like 0.
        double fill, marker;
    } cases[] = {{0, 0, 0}, {0.5f, 32, 29}, {1, 64, 59}, {1.5f, 64, 59}, {-1, 0, 0}};
    TpLayerLayout& r = row(3);
    for (const Case& c : cases) {
        r.doChangeTransparency(c.opacity, true);
        EXPECT_EQ(frameOf(r.opacityFill()).height(), c.fill) << c.opacity;
        EXPECT_EQ(frameOf(r.opacityMarker()).y(), c.marker) << c.opacity;
    }
    // The active row shows its layer's opacity.
    PaintCore.SetLayerOpacity(0.25f, 3, canvas.stack());
    // The opacity was set in the core behind the row's back, so the row has to read its layer
    // again: 0.25 * 64 = 16.
    r.update(false);
    EXPECT_EQ(frameOf(r.opacityFill()).height(), 16);
}

TEST_F(LayerPaneWindowTest, AClickOnAnEyeHidesItsLayerAsOneUndoableAction)
{
    ASSERT_TRUE(row(2).eye()->isVisible());
    click(row(2).eye());
    EXPECT_TRUE(hidden(2));
    EXPECT_FALSE(hidden(1));
    EXPECT_FALSE(hidden(3));
    ASSERT_EQ(recorded().numItems(), 1);
    // No layout call stands between the click and this check: running the action itself has to
    // bring the row up to date.
    EXPECT_EQ(row(2).eye()->state(), Eye::kOff) << "the row follows the layer";

    bool refresh = false;
    // Undo restores the layer but takes nothing out of the recording, which is why the next click
    // on an eye makes the count 2 and not 1.
    ASSERT_TRUE(canvas.manager().undoIt(&refresh));
    EXPECT_FALSE(hidden(2));

    // A press dragged across the eye flips it once.
    click(row(1).eye(), 0, true);
    // The press is followed by three moves with the button held. Were each of these four events to
    // flip the eye, the layer would end up shown again, so being hidden proves that the moves were
    // ignored.
    EXPECT_TRUE(hidden(1));
    EXPECT_EQ(recorded().numItems(), 2);
}

TEST_F(LayerPaneWindowTest, TheLockOfTheActiveRowLocksItsTransparency)
{
    ASSERT_TRUE(row(3).lock()->isVisible()) << "the active row shows its lock";
    EXPECT_FALSE(row(2).lock()->isVisible());
    click(row(3).lock());
    // Bit 0 of the channel lock is the transparency lock. Masking it leaves the other channel bits
    // out of the check. A group's lock button acts on the layer lock instead, as the test of the
    // group's lock shows.
    EXPECT_EQ(PaintCore.GetChannelLock(3, canvas.stack()) & 1u, 1u);
    EXPECT_EQ(recorded().numItems(), 1);
    click(row(3).lock());
    EXPECT_EQ(PaintCore.GetChannelLock(3, canvas.stack()) & 1u, 0u);
}

TEST_F(LayerPaneWindowTest, TheGaugeDragsTheOpacityAndRecordsItOnceAtTheRelease)
{
    TpLayerLayout& r = row(3);
    ASSERT_TRUE(r.opacityGauge()->isVisible());
    // The opacity is the pointer's height over the gauge's bottom edge divided by the gauge's
    // height. The x does not enter into it, so 5 points in is as good as any other place.
    const qoUI::Rectangle g = region(r.opacityGauge());
    pressAndDrag(r.opacityGauge(), 0.5, 0, {});
    EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(3, canvas.stack()), 0) << "the bottom edge";
    send(g.x() + 5, g.y() + g.height() * 0.75, 0, qoUI::MouseEvent::kLeftButton);
    EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(3, canvas.stack()), 0.75f);
    // The pointer is now 40 points above the gauge and still changes its value: after the press,
    // moves go on to the gauge wherever they fall, and the result is clamped rather than the drag
    // ended.
    send(g.x() + 5, g.y() + g.height() + 40, 0, qoUI::MouseEvent::kLeftButton);
    EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(3, canvas.stack()), 1) << "clamped above the top";
    send(g.x() + 5, g.y() + g.height() * 0.5, 0, qoUI::MouseEvent::kLeftButton);
    EXPECT_EQ(recorded().numItems(), 0) << "live while dragging";
    release(g.x() + 5, g.y() + g.height() * 0.5);
    // The core went through 0, 0.75, 1 and 0.5 during the drag, yet a single action carries the
    // last value. Its undo has to lead to the opacity from before the press and not to one of the
    // values in between.
    ASSERT_EQ(recorded().numItems(), 1);
    EXPECT_EQ(lastRecorded(), "LayerTransparency");
    EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(3, canvas.stack()), 0.5f);
    bool refresh = false;
    ASSERT_TRUE(canvas.manager().undoIt(&refresh));
    EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(3, canvas.stack()), 1) << "one step back to the start";
}

TEST_F(LayerPaneWindowTest, AnOpacityDragWithoutItsReleaseIsRecordedAtTheNextPress)
{
    TpLayerLayout& r = row(3);
    const qoUI::Rectangle g = region(r.opacityGauge());
    // The button is pressed and moved but not let go, so the new opacity is in the core while no
    // action for it exists yet.
    pressAndDrag(r.opacityGauge(), 0.5, 0.25, {qoLinear::Point2(g.x() + 5, g.y() + g.height() * 0.25)});
    // A modal dialog took the release; the next press is elsewhere.
    clickRow(1);
    EXPECT_FALSE(pane->isDraggingOpacity());
    ASSERT_GE(recorded().numItems(), 1);
    // Index 0 matters: the unfinished drag is recorded before the press on row 1 is handled, so it
    // comes ahead of whatever that click records. The count above is a lower bound for the same
    // reason.
    EXPECT_EQ(std::string(recorded().at(0)->stringName().asChar()), "LayerTransparency");
    EXPECT_FLOAT_EQ(PaintCore.GetLayerOpacity(3, canvas.stack()), 0.25f);
    // The pointer leaving the pane ends one too.
    const int before = recorded().numItems();
    // Row 1 became current through the click above. Leaving the pane must close its drag in the
    // same way, adding exactly one action.
    pressAndDrag(row(1).opacityGauge(), 0.5, 0.5, {});
    ASSERT_TRUE(pane->isDraggingOpacity());
    pane->onLeave();
    EXPECT_FALSE(pane->isDraggingOpacity());
    EXPECT_EQ(recorded().numItems(), before + 1);
    EXPECT_EQ(lastRecorded(), "LayerTransparency");
}

TEST_F(LayerPaneWindowTest, AHiddenOrLockedLayersGaugeStartsNoDrag)
{
    click(row(3).eye());
    ASSERT_TRUE(hidden(3));
    EXPECT_FALSE(row(3).opacityGauge()->isHitable());
    // The layer is shown again first, so that the lock alone accounts for the gauge refusing the
    // pointer. Both changes go straight to the core, and row(3).update(false) then makes the row
    // read them.
    PaintCore.SetLayerActive(true, 3, canvas.stack(), kLayerActiveUser);
    PaintCore.SetLayerLocked(true, 3, canvas.stack());
    row(3).update(false);
    EXPECT_FALSE(row(3).opacityGauge()->isHitable());
}

TEST_F(LayerPaneWindowTest, TheMoveHandleDragsTheLayerAndTheReorderRunsAfterTheRelease)
{
    ASSERT_EQ(names(), "ABC");
    ASSERT_TRUE(row(3).moveItem()->isVisible());
    // The pointer passes over B and ends on A. One row at a time carries the drop mark: B was
    // marked on the way and has to be cleared when the pointer goes on to A.
    pressAndDrag(row(3).moveItem(), 0.5, 0.5, {inRow(2, 0.5), inRow(1, 0.5)});
    EXPECT_TRUE(pane->isMovingLayers());
    EXPECT_EQ(pane->dropDestination(), 1);
    EXPECT_EQ(row(1).getMovingStatus(), TpLayerPaneController::kMoveOnto);
    EXPECT_EQ(topMiddleOf(row(1)), kBlue) << "the drop band along the row's top edge";
    EXPECT_EQ(row(2).getMovingStatus(), TpLayerPaneController::kMoveNone) << "the mark follows the pointer";
    const qoLinear::Point2 at = inRow(1, 0.5);
    release(at.x, at.y);
    EXPECT_EQ(names(), "ABC") << "not before the next timer pass";
    EXPECT_NE(topMiddleOf(row(1)), kBlue);
    // The release clears the marks but leaves the reorder to a timer, so the order of the layers
    // changes only once the factory's clock moves. A test that reads names() directly after a
    // release sees the old order.
    factory->advance(0.01);
    EXPECT_EQ(names(), "ACB") << "C dropped at A's place, above it";
    EXPECT_EQ(lastRecorded(), "ReorderLayers");
}

TEST_F(LayerPaneWindowTest, DropsBelowTheRowsGoToTheBottomAndNoDestinationStartsNoReorder)
{
    // Ten points under the lowest row lies on the background row. A drop there has a status of its
    // own rather than a layer as its target.
    const qoUI::Rectangle lowest = region(&row(1));
    pressAndDrag(row(3).moveItem(), 0.5, 0.5, {qoLinear::Point2(lowest.x() + 60, lowest.y() - 10)});
    EXPECT_EQ(pane->dropStatus(), TpLayerPaneController::kMoveToBackground);
    EXPECT_EQ(list().backgroundRow()->getMovingStatus(), TpLayerPaneController::kMoveToBackground)
        << "the band on the background row";
    EXPECT_EQ(row(1).getMovingStatus(), TpLayerPaneController::kMoveNone);
    release(lowest.x() + 60, lowest.y() - 10);
    factory->advance(0.01);
    // names() lists the layers bottom up, so index 0 is the bottom layer.
    EXPECT_EQ(names().find('C'), 0u) << "C at the bottom: " << names();

    // Pressed and released on the handle: no place found, no reorder.
    const std::string before = names();
    const int recordings = recorded().numItems();
    // C is no longer layer 3 after the drop, so the current row is asked of the list. It has to be
    // the current one, as the handle is pressed again.
    TpLayerLayout& top = static_cast<TpLayerLayout&>(*list().getActiveLayer());
    ASSERT_TRUE(top.moveItem()->isVisible());
    // Without a move no drop place is worked out. The release then finds no destination, and
    // neither the order nor the recording may change.
    pressAndDrag(top.moveItem(), 0.5, 0.5, {});
    const qoUI::Rectangle handle = region(top.moveItem());
    release(handle.x() + 5, handle.y() + 5);
    factory->advance(0.01);
    EXPECT_EQ(names(), before);
    EXPECT_EQ(recorded().numItems(), recordings);
}

TEST_F(LayerPaneWindowTest, NoReorderWhileTheStackIsBusy)
{
    pressAndDrag(row(3).moveItem(), 0.5, 0.5, {inRow(1, 0.5)});
    const qoLinear::Point2 at = inRow(1, 0.5);
    release(at.x, at.y);
    // The stack becomes busy after the release and before the timer pass that would reorder. That
    // pass uses up the drop, so a second pass with the stack free again finds nothing left to do.
    // The drop is given up, not put off.
    view().m_canvasView = true;
    view().m_layerStackBusy = true;
    factory->advance(0.01);
    EXPECT_EQ(names(), "ABC");
    view().m_layerStackBusy = false;
    factory->advance(0.01);
    EXPECT_EQ(names(), "ABC") << "the drop was let go";
}

TEST_F(LayerPaneWindowTest, ClicksSelectOneRowToggleOneOrSelectARange)
{
    clickRow(1);
    EXPECT_EQ(PaintCore.GetCurrentLayer(canvas.stack()), 1);
    EXPECT_EQ(list().getActiveLayerIndex(), 1);
    EXPECT_EQ(selection(), layers({1}));

    // Ctrl on the only selected row does nothing.
    const int before = recorded().numItems();
    clickRow(1, kCtrl);
    EXPECT_EQ(recorded().numItems(), before);
    EXPECT_EQ(selection(), layers({1}));

    clickRow(3, kCtrl);
    // Ctrl adds the clicked row, and a second Ctrl click takes it out again. It does not take out
    // the last selected row, as checked above, so these clicks cannot empty the selection.
    EXPECT_EQ(selection(), layers({1, 3}));
    EXPECT_TRUE(list().isMultiSelected());
    clickRow(3, kCtrl);
    EXPECT_EQ(selection(), layers({1}));

    clickRow(3, kShift);
    // The range runs from row 1, which the Ctrl click left as the sole selection, to the clicked
    // row 3 and includes row 2 between them.
    EXPECT_EQ(selection(), layers({1, 2, 3}));
    // A plain click leaves one row selected.
    clickRow(2);
    EXPECT_EQ(selection(), layers({2}));
    EXPECT_FALSE(list().isMultiSelected());
}

class LayerPaneFiveLayers : public LayerPaneWindowTest
{
protected:
    // The base class asks for the count in SetUp and not in its constructor. By then the object is
    // complete, so the override is the one that answers.
    int layerCount() const override { return 5; }
};

class LayerPaneOneLayer : public LayerPaneWindowTest
{
protected:
    int layerCount() const override { return 1; }
};

// A and B in the group G, under C: rows A B G C bottom up.
class LayerPaneGroups : public LayerPaneWindowTest
{
protected:
    void SetUp() override
    {
        LayerPaneWindowTest::SetUp();
        // The group takes index 3, directly above its two members, and C moves from 3 to 4. Tests
        // of this class therefore use 3 for the group and 4 for the plain layer on top.
        void* group = PaintCore.GroupLayers(layers({1, 2}), canvas.stack(), false);
        PaintCore.SetLayerName(qoString::IString(L"G"), group, canvas.stack());
        // Forgets the undo steps of the grouping, so that an undo in a test cannot reach back into
        // the setup.
        canvas.manager().clearAllGroups();
        pane->updateAllLayout(true);
    }
    TpLayerGroupFolderItem* groupRow() { return dynamic_cast<TpLayerGroupFolderItem*>(&row(3)); }
    // Where the group's name picture starts in the row's picture: its text
    // is drawn 6 in.
    int nameLeft() { return leftmostText(pictureOf(*groupRow()), 20, 46) - 6; }
    // Answers -1 both when nothing is recorded and when the last action is of another type, so a
    // comparison with an expected operation fails cleanly in either case.
    int lastOperation()
    {
        const int n = recorded().numItems();
        auto* op = n ? dynamic_cast<TpLayersEditorOperationAction*>(recorded().at(n - 1)) : nullptr;
        return op ? op->operation() : -1;
    }
};

TEST_F(LayerPaneGroups, TheGroupsRowFoldsAndUnfoldsItsLayers)
{
    ASSERT_EQ(names(), "ABGC");
    ASSERT_NE(groupRow(), nullptr);
    EXPECT_EQ(dynamic_cast<TpLayerGroupFolderItem*>(&row(2)), nullptr);
    EXPECT_NEAR(nameLeft(), 57, 2) << "level 0";
    EXPECT_EQ(frameOf(groupRow()->folderIcon()).x(), 30);
    EXPECT_NE(pixelAt(pictureOf(*groupRow()), 10, 33), kIndent);
    EXPECT_EQ(pixelAt(pictureOf(row(1)), 10, 33), kIndent) << "a layer in the group is indented";
    EXPECT_EQ(list().getFullHeight(), 4 * 67 + 67) << "the rows and the background row";

    click(groupRow()->folderIcon());
    EXPECT_EQ(lastOperation(), TpLayerPaneController::kCollapseGroup);
    pane->updateAllLayout(true);
    EXPECT_FALSE(row(1).isVisible());
    EXPECT_FALSE(row(2).isHitable());
    // Folding takes two rows of 67 out of the height, from 335 to 201. The folded rows stay in the
    // list, invisible and not hitable, so row(1) still finds A and the indices of the others do
    // not shift.
    EXPECT_EQ(list().getFullHeight(), 2 * 67 + 67) << "folded rows take no room";
    EXPECT_EQ(groupRow()->folderIcon()->state(), TpLayerDoubleStateLayoutItem::kOn) << "the closed folder";

    click(groupRow()->folderIcon());
    EXPECT_EQ(lastOperation(), TpLayerPaneController::kExpandGroup);
    pane->updateAllLayout(true);
    EXPECT_TRUE(row(1).isVisible());

    // Deeper groups move the icon and the name right.
    groupRow()->setContentOffsetLevel(2);
    // A level is 21 points wide: level 2 puts the icon at 30 + 2 * 21 = 72, and the name at 57 + 2
    // * 21 = 99.
    EXPECT_EQ(frameOf(groupRow()->folderIcon()).x(), 72);
    // The icon is an item and moves at once, but the name is painted into the row's picture, which
    // has to be redrawn before its new place can be measured.
    groupRow()->updateThumbnail(false, false);
    EXPECT_NEAR(nameLeft(), 99, 2);
    EXPECT_EQ(pixelAt(pictureOf(*groupRow()), 59, 33), kIndent);
    const double w = frameOf(groupRow()).width();
    // The menu area of a group's row ends 58 points from the right edge, further in than the 45 of
    // a plain layer's row.
    EXPECT_TRUE(groupRow()->IsMarkingMenuArea(qoLinear::Point2(w - 58, 30)));
    EXPECT_FALSE(groupRow()->IsMarkingMenuArea(qoLinear::Point2(w - 57, 30)));
}

TEST_F(LayerPaneGroups, TheGroupsPictureShowsItsMarkItsDropMarksAndItsHiding)
{
    RecordingResourceManager resources;
    resources.add("layer_bg.png", solidImage(8, 66, kTile));
    resources.add("layer_groupMark.png", solidImage(10, 4, kGroupMark));
    pane->updateAllLayout(true);
    // A selected row draws a frame along its edges, where the marks below are looked for, so the
    // group must not be selected here.
    ASSERT_FALSE(groupRow()->isSelected());
    // The picture is fetched again at each call, because updateThumbnail draws the row anew
    // between the checks.
    const auto at = [&](int x, int y) { return pixelAt(pictureOf(*groupRow()), x, y); };
    EXPECT_EQ(at(30, 65), kGroupMark) << "the group mark against the top edge at 30";
    EXPECT_EQ(at(29, 65), kTile);

    using C = TpLayerPaneController;
    struct Case
    {
        C::MOVE_LAYER_STATUS status;
        bool top, left, bottom;
    } cases[] = {
        {C::kMoveNone, false, false, false},        {C::kMoveOnto, true, false, false},
        {C::kMoveIntoGroup, true, true, true},      {C::kMoveBelow, false, false, true},
        {C::kMoveToBackground, false, false, false},
    };
    // Dropping into the group marks its top, left and bottom edges, while dropping onto or below
    // it marks one edge. A drop at the very bottom leaves the group unmarked, since the background
    // row shows that one. The status alone changes no pixels: the thumbnail has to be drawn again.
    for (const Case& c : cases) {
        groupRow()->setMovingStatus(c.status);
        groupRow()->updateThumbnail(false, false);
        EXPECT_EQ(at(80, 64) == kBlue, c.top) << "status " << c.status;
        EXPECT_EQ(at(1, 33) == kBlue, c.left) << "status " << c.status;
        EXPECT_EQ(at(80, 1) == kBlue, c.bottom) << "status " << c.status;
    }
    groupRow()->setMovingStatus(C::kMoveNone);

    PaintCore.SetLayerActive(false, 3, canvas.stack(), kLayerActiveUser);
    groupRow()->updateThumbnail(false, false);
    // 0.7 * 255 = 178.5, so 178 to 180 is accepted to leave room for rounding.
    EXPECT_NEAR(at(80, 33).a, 179, 1) << "a hidden group's row at 70 %";
}

// The current row's menu button lies over the middle of its picture.  A
// long name, a group's (in the middle of the row's height) or a layer's (on
// the bottom line), ends before it: the name's ink, where the named and the
// unnamed row differ, keeps clear of the button's pixels.
TEST_F(LayerPaneGroups, ALongNameEndsBeforeTheCurrentRowsMenuButton)
{
    const Rgba kButton{0, 255, 0, 255};
    RecordingResourceManager resources;
    resources.add("PrimeMMBlue.png", solidImage(20, 20, kButton));
    // A box of pixels, x right and y up as the pictures hold them.
    struct Box
    {
        // Starts inside out, with the left edge far right of the right one. The first pixel added
        // therefore sets all four edges, and a box that received none is recognised by right <
        // left.
        int left = 1 << 20, bottom = 1 << 20, right = -1, top = -1;
        void add(int x, int y)
        {
            left = std::min(left, x), right = std::max(right, x);
            bottom = std::min(bottom, y), top = std::max(top, y);
        }
        bool empty() const { return right < left; }
        bool overlaps(const Box& o) const
        {
            // The edges belong to the box, so two boxes that share a single column and row of
            // pixels overlap. An empty box overlaps nothing, which is why the test asserts first
            // that both the name and the button were found.
            return !empty() && !o.empty() && left <= o.right && o.left <= right && bottom <= o.top &&
                   o.bottom <= top;
        }
    };
    struct Case { const char* what; int layer; };
    for (const Case& c : {Case{"the group's row", 3}, Case{"a layer's row", 4}}) {
        clickRow(c.layer);
        ASSERT_EQ(list().getActiveLayerIndex(), c.layer) << c.what;
        // Renames the layer in the core, lays the pane out again and holds the new picture by
        // reference. The first picture must survive the second call, as the two are compared pixel
        // by pixel afterwards.
        const auto drawn = [&](const wchar_t* name) {
            PaintCore.SetLayerName(qoString::IString(name), c.layer, canvas.stack());
            pane->updateAllLayout(true);
            return qo::Reference<ilVQMemoryImg>(pictureOf(row(c.layer)));
        };
        const qo::Reference<ilVQMemoryImg> named = drawn(L"A name longer than the row has room for");
        const qo::Reference<ilVQMemoryImg> unnamed = drawn(L"");
        ASSERT_TRUE(named && unnamed) << c.what;
        Box name, button;
        for (int y = 0; y < named->getHeight(); ++y)
            for (int x = 0; x < named->getWidth(); ++x) {
                // The button is found by its exact colour in the named row's picture. All of its
                // 20 columns must still be there, so a name painted over one of its sides would
                // already show in the width.
                if (pixelAt(named.get(), x, y) == kButton)
                    button.add(x, y);
                if (pixelAt(named.get(), x, y) != pixelAt(unnamed.get(), x, y))
                    name.add(x, y);
            }
        ASSERT_EQ(button.right - button.left + 1, 20) << c.what << ": the button shows";
        ASSERT_FALSE(name.empty()) << c.what << ": the name shows";
        EXPECT_FALSE(name.overlaps(button)) << c.what << ": the name spans " << name.left << " to " << name.right
                                            << ", the button " << button.left << " to " << button.right;
    }
}

TEST_F(LayerPaneGroups, TheDraggedGroupShowsItsIconLockAndNameOnTheReorderStrip)
{
    RecordingResourceManager resources;
    resources.add("layer_reorder_bg.png", solidImage(20, 70, kStrip));
    resources.add("LockOverlayImage.png", solidImage(10, 12, kLock));
    resources.add("layergroup_open.png", solidImage(25, 25, kFolder));
    PaintCore.SetLayerLocked(true, 3, canvas.stack());
    pane->updateAllLayout(true);
    const qo::Reference<qoUI::Image> preview = groupRow()->getPreviewImage();
    ASSERT_TRUE(preview);
    ilVQMemoryImg* image = preview->memImg();
    ASSERT_EQ(image->getHeight(), 70);
    const int W = image->getWidth();
    EXPECT_EQ(W, int(frameOf(groupRow()).width()));
    EXPECT_EQ(pixelAt(image, 100, 2), kStrip);
    // The middle of the 25 by 25 folder image, whose lower-left corner is at (30, 24).
    EXPECT_EQ(pixelAt(image, 30 + 12, 19 + 5 + 12), kFolder) << "the folder icon, 5 up";
    // The badge is 10 wide and 12 high. Half of 35 - 12 is 11 in whole numbers, and the 5 points
    // that the contents are raised make its lower edge 16; 6 more reach its middle at y = 22. W -
    // 5 is the middle of a badge that ends at the right edge.
    EXPECT_EQ(pixelAt(image, W - 5, (35 - 12) / 2 + 5 + 6), kLock) << "the lock badge at the right edge";
    EXPECT_NEAR(leftmostText(image, 20, 50) - 6, 57, 2) << "the name right of the icon";
}

TEST_F(LayerPaneGroups, TheMiddleThirdOfAGroupsRowDropsIntoIt)
{
    struct Case
    {
        double fy;
        TpLayerPaneController::MOVE_LAYER_STATUS status;
    } cases[] = {{0.5, TpLayerPaneController::kMoveIntoGroup},
                 {0.9, TpLayerPaneController::kMoveOnto},
                 {0.1, TpLayerPaneController::kMoveOnto}};
    // Each round must leave the order at ABGC, because the next one again takes row 4 for C and
    // row 3 for the group.
    for (const Case& c : cases) {
        pressAndDrag(row(4).moveItem(), 0.5, 0.5, {inRow(3, c.fy)});
        EXPECT_EQ(pane->dropDestination(), 3) << c.fy;
        EXPECT_EQ(pane->dropStatus(), c.status) << c.fy;
        // Over the title there is no drop place: the release moves nothing.
        const double title = pane->getFrame().height() - 5;
        send(60, title, 0, qoUI::MouseEvent::kLeftButton);
        EXPECT_EQ(pane->dropDestination(), -1);
        release(60, title);
        factory->advance(0.01);
        EXPECT_EQ(names(), "ABGC");
    }
}

TEST_F(LayerPaneGroups, TheGroupsLockLocksTheGroup)
{
    clickRow(3);
    ASSERT_EQ(list().getActiveLayerIndex(), 3);
    ASSERT_TRUE(groupRow()->lock()->isVisible());
    click(groupRow()->lock());
    // A group's button sets the lock of the whole layer. The check that follows makes sure that
    // bit 0 of the channel lock, which the same button sets on a plain layer, stays clear.
    EXPECT_TRUE(PaintCore.isLayerLocked(3, canvas.stack()));
    EXPECT_EQ(PaintCore.GetChannelLock(3, canvas.stack()) & 1u, 0u) << "not its transparency";
}

TEST_F(LayerPaneFiveLayers, AMultiSelectionSurvivesARefreshOfTheSameLayers)
{
    clickRow(2);
    clickRow(4, kShift);
    ASSERT_EQ(selection(), layers({2, 3, 4}));
    // A rename and a move keep the layer count: the selection follows the
    // layers by handle.
    PaintCore.SetLayerName(qoString::IString(L"Renamed"), 3, canvas.stack());
    pane->updateAllLayout(true);
    EXPECT_EQ(selection(), layers({2, 3, 4}));
    // The move gives the layers other indices while their count stays 5, so remembered indices
    // would point at the wrong rows. The number of selected rows is compared, not the places they
    // end up in.
    controller.reorderLayers(layers({2, 3, 4}), 5, TpLayerPaneController::kMoveOnto);
    pane->updateAllLayout(true);
    EXPECT_EQ(selection().size(), 3u) << "the three moved layers stay selected";
}

TEST_F(LayerPaneWindowTest, TheListAnswersItsHeights)
{
    EXPECT_EQ(list().getOneLayerHeight(), 67);
    EXPECT_EQ(list().getFullHeight(), 3 * 67 + 67) << "the rows and the background row";
    EXPECT_EQ(list().getNumberLayerHeight(2), 2 * 67);
    // Layers count from 1, so with three of them both 0 and 4 are out of range and are refused
    // with false.
    EXPECT_FALSE(list().onToggleSelected(0, canvas.stack()));
    EXPECT_FALSE(list().onToggleSelected(4, canvas.stack()));

    for (int i = 0; i < 2; ++i)
        addLayer();
    // The layers were added without a layout, so the list still holds the rows of the old stack. A
    // difference of two asks for an ordinary sync, and one of three for a forced refresh.
    EXPECT_TRUE(list().needSyncLayout());
    EXPECT_FALSE(list().needForceRefresh()) << "two layers added";
    addLayer();
    EXPECT_TRUE(list().needForceRefresh()) << "three layers added";
    view().m_canvasView = true;
    view().m_layerStackBusy = true;
    EXPECT_FALSE(list().needSyncLayout()) << "not while the stack is busy";
}

TEST_F(LayerPaneWindowTest, ThePaneFitsItsHeightToTheRowsAndKeepsItsTopEdge)
{
    // The title, the bottom and the footer, which sits between the title
    // and the top row.
    const int fixed = pane->calculateNoScrollHeight();
    const qoUI::Rectangle bar = region(pane->footer());
    EXPECT_EQ(fixed, 19 + 13 + int(bar.height()));
    const qoUI::Rectangle three = pane->getFrame();
    EXPECT_EQ(bar.y() + bar.height(), three.height() - 19) << "under the title";
    // A row is 66 high but takes up 67 in the list. The top row touches the footer, so the spare
    // point lies below a row and not above it.
    EXPECT_EQ(region(&row(3)).y() + 66, bar.y()) << "the top row under the footer";
    EXPECT_EQ(three.width(), 200);
    EXPECT_EQ(int(bar.height()), 67) << "the footer's two rows";
    // 19 + 67 + 201 + 67 + 13 = 367.
    EXPECT_EQ(three.height(), 19 + 67 + 3 * 67 + 67 + 13)
        << "the title, the footer, three rows, the background row and the bottom";
    const double top = three.y() + three.height();

    addLayer();
    pane->updateAllLayout(true);
    EXPECT_EQ(pane->getFrame().height(), 19 + 67 + 4 * 67 + 67 + 13);
    // y grows upward and the frame starts at the lower edge, so keeping the top in place means
    // that the extra row pushes y down by 67.
    EXPECT_EQ(pane->getFrame().y() + pane->getFrame().height(), top);

    for (int i = 0; i < 16; ++i)
        addLayer();
    pane->updateAllLayout(true);
    // Twenty layers would need 19 + 67 + 20 * 67 + 67 + 13 = 1506 points. The pane stops at 820
    // and the rest of the list has to be scrolled.
    EXPECT_EQ(pane->getFrame().height(), 820) << "never taller";

    // Nothing is laid out while the canvas view holds the stack busy.
    view().m_canvasView = true;
    view().m_layerStackBusy = true;
    const int rows = int(list().rows().size());
    addLayer();
    pane->updateAllLayout(true);
    EXPECT_EQ(int(list().rows().size()), rows);
}

TEST_F(LayerPaneOneLayer, OneRowWithTheFooterAndTheBackgroundRowStandsAboveTheMinimumHeight)
{
    // The title, the footer, the row, the background row and the bottom:
    // more than the 182 points the pane keeps at least.
    EXPECT_EQ(pane->getFrame().height(), 19 + 67 + 67 + 67 + 13);
    // 233 points are needed for a single layer, so the minimum height does not come into play
    // here.
    EXPECT_GT(pane->getFrame().height(), TpLayerPane::kMinHeight);
    EXPECT_FALSE(row(1).moveItem()->isVisible()) << "no handle with one row";
}

TEST_F(LayerPaneWindowTest, TheCloseButtonRecordsTheEditorsAction)
{
    TpLayerPaneController::instance()->onClose();
    // onClose records the action and leaves the pane on screen. Taking it down is the work of
    // hide().
    EXPECT_EQ(lastRecorded(), "DisplayEditors");
    EXPECT_TRUE(TpLayerPaneController::instance()->isVisible());
    TpLayerPaneController::instance()->hide();
    EXPECT_FALSE(TpLayerPaneController::instance()->isVisible());
}

TEST_F(LayerPaneWindowTest, ShowingAndHidingKeepTheStoredVisibility)
{
    TpLayerPaneController* window = TpLayerPaneController::instance();
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    window->hide();
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(stored.getLayersEditorVisible());
    window->show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(stored.getLayersEditorVisible());
}

// The place is kept as the pane's top-left corner (y grows upward): a pane
// of another height comes back with its top where it was.
TEST_F(LayerPaneWindowTest, AMovedPaneKeepsItsTopLeftCorner)
{
    TpLayerPaneController* window = TpLayerPaneController::instance();
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    const qoUI::Rectangle before = pane->getFrame();
    ASSERT_TRUE(window->movePane(-40, 25));
    int x = 0, y = 0;
    stored.getLayersEditorPosition(x, y);
    EXPECT_EQ(x, int(before.x()) - 40);
    // The stored y is the top edge, the frame's y plus its height, and not the frame's own y.
    EXPECT_EQ(y, int(before.y() + before.height()) + 25);
    EXPECT_EQ(stored.getLayersEditorDockPositon(), pane->getDockPos(pane->getDefaultDockTarget()));

    window->hide();
    // The hidden pane is made 90 points taller, so that placing it by its lower edge would give
    // another result than placing it by its top.
    pane->setFrame(qoUI::Rectangle(before.x(), before.y(), before.width(), before.height() + 90));
    stored.setLayersEditorPosition(100, 600);
    stored.setLayersEditorDockPositon(0);
    window->positionPane();
    EXPECT_EQ(pane->getFrame().x(), 100);
    EXPECT_EQ(pane->getFrame().y() + pane->getFrame().height(), 600);
    // A corner whose pane would hang below the screen is not taken: the
    // pane goes back to the main window's right edge.
    stored.setLayersEditorPosition(100, 10);
    // With its top at 10 the lower edge of a pane of this height falls far below 0. The stored
    // corner is then passed over, and the pane's right side lines up with the main window's at
    // 1000.
    window->positionPane();
    EXPECT_EQ(pane->getFrame().x() + pane->getFrame().width(), 1000);
    // The dialog manager is shared and the fixture's close() does not clear it, so the places
    // stored here are reset before another test opens the pane.
    stored.OnToResetData(qoPersistentData::PrefResetType(TpModelessDialogManager::kResetPanes));
}

// A preference reset through the preferences' own path: the layout resets
// put the pane back at its default place, shown or hidden as the reset
// stored, and store nothing of the places they pass through; other resets
// leave it where the user put it.
TEST_F(LayerPaneWindowTest, ALayoutResetPutsThePaneBackAsStored)
{
    struct Case {
        unsigned type;
        bool placedAgain;
    };
    const Case cases[] = {
        {TpModelessDialogManager::kResetPanes, true},
        {TpModelessDialogManager::kResetAll, true},
        {TpModelessDialogManager::kResetColours, false},
    };
    TpLayerPaneController* window = TpLayerPaneController::instance();
    TpModelessDialogManager& stored = TpModelessDialogManager::theOne();
    ASSERT_TRUE(window->movePane(-60, 30));
    // The first reset is there to learn the default place: the pane is moved away, reset, and its
    // frame taken as home for the comparisons below.
    qoPersistentData::reset(qoPersistentData::PrefResetType(TpModelessDialogManager::kResetPanes), true);
    const qoUI::Rectangle home = pane->getFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The reset of the round before may have left the pane hidden or at home, so each round
        // shows it and moves it away again. Otherwise a reset that did nothing could not be told
        // from one that worked.
        window->show();
        ASSERT_TRUE(window->movePane(-60, 30));
        const qoUI::Rectangle moved = pane->getFrame();
        ASSERT_NE(moved.x(), home.x());
        qoPersistentData::reset(qoPersistentData::PrefResetType(c.type), true);
        int x = 0, y = 0;
        stored.getLayersEditorPosition(x, y);
        if (c.placedAgain) {
            EXPECT_EQ(window->isVisible(), stored.getLayersEditorVisible());
            // The stored x stays at the default marker although the pane now stands at home.x().
            // Placing the pane during a reset must not write its place back as if the user had
            // moved it there.
            EXPECT_EQ(x, int(TpModelessDialogManager::kDefaultPosition.x)) << "a reset's place is not stored";
            EXPECT_EQ(pane->getFrame().x(), home.x());
            EXPECT_EQ(pane->getFrame().y(), home.y());
        } else {
            EXPECT_TRUE(window->isVisible());
            EXPECT_EQ(x, int(moved.x()));
            EXPECT_EQ(pane->getFrame().x(), moved.x());
            EXPECT_EQ(pane->getFrame().y(), moved.y());
        }
    }
    stored.OnToResetData(qoPersistentData::PrefResetType(TpModelessDialogManager::kResetPanes));
}

// The panes' reset with the pane never shown (the factory reset of the
// preferences) makes no pane: the selection stays the current layer.  A
// pane made but not yet built answers that it has none, rather than asking
// the controller back.
TEST_F(LayerPaneWindowTest, APaneNotYetBuiltAnswersTheSelectionWithoutAskingBack)
{
    TpLayerPaneController* window = TpLayerPaneController::instance();
    TpPaneMgr::instance().destroyPanes();
    // The fixture's pointer refers to a pane that has just been destroyed. Clear it, and do not
    // use row(), list() or region() for the rest of this test; close() does not touch it.
    pane = nullptr;
    ASSERT_EQ(TpPaneMgr::instance().existingPane(TpPaneMgr::kLayerPane), nullptr);
    qoPersistentData::reset(qoPersistentData::PrefResetType(TpModelessDialogManager::kResetPanes), true);
    ASSERT_FALSE(TpModelessDialogManager::theOne().getLayersEditorVisible());
    // existingPane looks without making a pane, whereas layerPane() below creates one. Checking
    // with the latter would bring about the very pane whose absence is tested.
    EXPECT_EQ(TpPaneMgr::instance().existingPane(TpPaneMgr::kLayerPane), nullptr);
    EXPECT_EQ(window->getTopSelectedLayer(), 3);

    TpPane* made = TpPaneMgr::instance().layerPane();
    ASSERT_NE(made, nullptr);
    ASSERT_FALSE(made->isRealized());
    EXPECT_TRUE(dynamic_cast<TpLayerPane&>(*made).getMultiSelectedLayer().empty());
    // -1 and not 3: once a pane exists, its answer counts even though it has no rows yet. Showing
    // the pane builds it, and the current layer comes back as the selection.
    EXPECT_EQ(window->getTopSelectedLayer(), -1);
    window->show();
    EXPECT_EQ(window->getTopSelectedLayer(), 3);
}

} // namespace

// ---- the background row -----------------------------------------------------------------

TpBackgroundLayerLayout& backgroundOf(TpLayersLayout& list) { return *list.backgroundRow(); }

// The well's mask (a square of full cover) and its frame (a one-point rim).
class LayerPaneBackground : public LayerPaneWindowTest
{
protected:
    // Runs before SetUp opens the pane, so the background row finds this artwork when it is first
    // drawn. As a member, the manager also outlives TearDown, where the pane is closed.
    LayerPaneBackground()
    {
        resources.add("layer_colorWell_mask.png", solidImage(42, 42, Rgba{255, 255, 255, 255}));
        resources.add("layer_colorWell.png", makeImage(42, 42, [](int x, int y) {
                          // The rim is opaque and the inside fully transparent, so the well's
                          // colour shows through the middle while the edge keeps the frame's grey.
                          const bool rim = x == 0 || y == 0 || x == 41 || y == 41;
                          return rim ? Rgba{90, 90, 90, 255} : Rgba{0, 0, 0, 0};
                      }));
    }
    RecordingResourceManager resources;
};

TEST_F(LayerPaneBackground, TheBackgroundRowsEyeSwitchesTheColourOffAsOneUndoableAction)
{
    TpBackgroundLayerLayout& bg = backgroundOf(list());
    ASSERT_TRUE(canvas.document().IsBackgroundColorOn());
    const Rgba shown = pixelAt(bg.backgroundImage(), 100, 10);
    EXPECT_EQ(shown.a, 255);
    EXPECT_TRUE(bg.colorWell()->isHitable());

    click(bg.eye());
    EXPECT_FALSE(canvas.document().IsBackgroundColorOn());
    EXPECT_EQ(lastRecorded(), "ChangeBackground");
    EXPECT_EQ(bg.eye()->state(), Eye::kOff);
    // Off, the row and the well are drawn at 70 % and the well takes no press.
    EXPECT_NEAR(pixelAt(bg.backgroundImage(), 100, 10).a, 0.7 * 255, 2);
    ASSERT_NE(bg.wellImage(), nullptr);
    EXPECT_NEAR(pixelAt(bg.wellImage(), 0, 0).a, 0.7 * 255, 2);
    EXPECT_FALSE(bg.colorWell()->isHitable());

    bool refresh = false;
    // The row is not laid out by the test after the undo, so its eye and its well must follow the
    // document by themselves.
    ASSERT_TRUE(canvas.manager().undoIt(&refresh));
    EXPECT_TRUE(canvas.document().IsBackgroundColorOn());
    EXPECT_EQ(bg.eye()->state(), Eye::kOn) << "the row follows the undo";
    EXPECT_TRUE(bg.colorWell()->isHitable());
}

TEST_F(LayerPaneBackground, TheWellOpensThePaletteForTheBackgroundWhoseColoursItTakes)
{
    TpBackgroundLayerLayout& bg = backgroundOf(list());
    TpColorPaletteController& palette = *TpColorPaletteController::theOne();
    const PaintColor white = canvas.document().GetBackgroundColor();
    click(bg.colorWell());
    EXPECT_EQ(palette.effectiveStyle(), TpColorPaletteController::kBackgroundStyle) << "opened for the background";

    const int before = recorded().numItems();
    const PaintColor red(1, 0, 0, 1);
    palette.onUpdateColor(red, true);
    EXPECT_EQ(canvas.document().GetBackgroundColor(), red);
    EXPECT_EQ(recorded().numItems(), before + 1);
    EXPECT_EQ(lastRecorded(), "ChangeBackground");
    ASSERT_NE(bg.wellImage(), nullptr);
    EXPECT_EQ(pixelAt(bg.wellImage(), 21, 21), (Rgba{255, 0, 0, 255})) << "the well shows it";
    EXPECT_EQ(pixelAt(bg.wellImage(), 0, 21), (Rgba{90, 90, 90, 255})) << "under its frame";

    // The palette's transparent choice keeps the colour and switches it off.
    palette.onUpdateColor(PaintColor(0, 0, 0, 0), true);
    EXPECT_FALSE(canvas.document().IsBackgroundColorOn());
    EXPECT_EQ(canvas.document().GetBackgroundColor(), red);
    EXPECT_EQ(palette.effectiveStyle(), TpColorPaletteController::kBrushStyle) << "and the palette closed";

    // The palette's canvas picker, started from a palette the well opened,
    // picks for the background.
    click(bg.eye());
    // The transparent choice switched the background off, and the well takes no press in that
    // state. The eye has to switch it on again before the well can open the palette.
    ASSERT_TRUE(canvas.document().IsBackgroundColorOn());
    click(bg.colorWell());
    palette.onButtonColorPicker();
    EXPECT_TRUE(palette.isPickerColorForBackground());
    const PaintColor blue(0, 0, 1, 1);
    palette.onUpdateColor(blue, true); // the picked pixel, as the eye dropper hands it over
    EXPECT_EQ(canvas.document().GetBackgroundColor(), blue);
    palette.finishPickerBackgroundColor();
    EXPECT_FALSE(palette.isPickerColorForBackground());
    palette.onClose();

    bool refresh = false;
    // Four steps were recorded on the way: red, the transparent choice, the eye, and the picked
    // blue. Opening and closing the palette or the picker adds none, so four undos arrive at the
    // first colour.
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(canvas.manager().undoIt(&refresh));
    EXPECT_EQ(canvas.document().GetBackgroundColor(), white);
}

TEST_F(LayerPaneWindowTest, OnlyADropAtTheBottomMarksTheBackgroundRowsTopEdge)
{
    TpBackgroundLayerLayout& bg = backgroundOf(list());
    const int H = bg.backgroundImage()->getHeight();
    for (auto status : {TpLayerPaneController::kMoveNone, TpLayerPaneController::kMoveOnto,
                        TpLayerPaneController::kMoveToBackground}) {
        // The same layer is passed each time, so the status alone decides whether the background
        // row is marked. The band covers the two topmost rows of pixels, and H - 3 is the first
        // one outside it.
        list().moveLayerTo(1, status);
        const bool marked = status == TpLayerPaneController::kMoveToBackground;
        EXPECT_EQ(pixelAt(bg.backgroundImage(), 50, H - 1) == kBlue, marked) << status;
        EXPECT_EQ(pixelAt(bg.backgroundImage(), 50, H - 2) == kBlue, marked) << "2 points high";
        EXPECT_NE(pixelAt(bg.backgroundImage(), 50, H - 3), kBlue);
    }
}

// ---- a list longer than the pane ----------------------------------------------------------

class LayerPaneTwentyLayers : public LayerPaneWindowTest
{
protected:
    int layerCount() const override { return 20; }
    // Both conditions are needed: a row scrolled out of the list's part must not take the pointer,
    // whatever its visible flag says.
    bool shown(int layer) { return row(layer).isVisible() && row(layer).isHitable(); }
    // Counts from the bottom of the list, so 0 shows the background row and larger values lie
    // further up. The slider runs the other way: 0 is the top of the list and 1 its bottom.
    double viewY() { return list().getVisibleRect().y(); }
    void slider(double value) { pane->onSliderScroll(pane->scrollBar(), value); }
};

TEST_F(LayerPaneWindowTest, AListThatFitsShowsWholeWithTheBarAtTheTop)
{
    EXPECT_FALSE(list().isScrolled());
    EXPECT_DOUBLE_EQ(pane->scrollBar()->value(), 0);
    EXPECT_FALSE(pane->scrollBar()->isActive());
    for (int layer = 1; layer <= 3; ++layer)
        EXPECT_TRUE(row(layer).isVisible() && row(layer).isHitable()) << layer;
    EXPECT_FALSE(list().scrollUp());
    EXPECT_FALSE(list().scrollDown());
    EXPECT_FALSE(pane->partialDisplay(&row(3)));

    // Made lower by the user, the pane shows the top rows and scrolls.
    const qoUI::Rectangle f = pane->getFrame();
    // Raises the lower edge and leaves the top where it was. 99 of the 182 points go to the title,
    // the footer and the bottom, which leaves 83 for the list: one place of 67 and 16 points of
    // the next.
    pane->processSizeChange(qoUI::Rectangle(f.x(), f.y() + f.height() - 182, f.width(), 182));
    ASSERT_TRUE(list().isScrolled());
    EXPECT_EQ(list().getVisibleRect().height(), 182 - pane->calculateNoScrollHeight());
    EXPECT_EQ(list().getVisibleRectTopSpan(), 0);
    EXPECT_TRUE(pane->scrollBar()->isActive());
    // 83 points under the footer: the top row whole, 16 points of the
    // next, none of the lowest.
    EXPECT_TRUE(row(3).isHitable());
    EXPECT_TRUE(row(2).isHitable());
    EXPECT_TRUE(pane->partialDisplay(&row(2))) << "16 points of it show";
    EXPECT_FALSE(row(1).isHitable());
    EXPECT_FALSE(list().backgroundRow()->isHitable());
}

TEST_F(LayerPaneTwentyLayers, ThePaneShowsThePartOfTheListItHasRoomFor)
{
    EXPECT_EQ(pane->getFrame().height(), 820);
    ASSERT_TRUE(list().isScrolled());
    const int full = 21 * 67;
    EXPECT_EQ(list().getFullHeight(), full);
    // 820 - 99 = 721 points for a list of 1407, so the view starts with its lower edge at 686 when
    // the top rows are shown.
    EXPECT_EQ(list().getVisibleRect().height(), 820 - pane->calculateNoScrollHeight());
    // The bar stands beside the rows' shown part, under the footer.
    const qoUI::Rectangle bar = region(pane->scrollBar()), rows = region(&list()), footer = region(pane->footer());
    EXPECT_EQ(bar.height(), rows.height());
    EXPECT_EQ(bar.y() + bar.height(), footer.y());
    EXPECT_EQ(rows.y() + rows.height(), footer.y());
    EXPECT_GE(bar.x(), rows.x() + rows.width());
    EXPECT_EQ(list().getVisibleRectTopSpan(), 0) << "the top rows first";
    EXPECT_DOUBLE_EQ(pane->scrollBar()->value(), 0);
    EXPECT_EQ(pane->scrollBar()->contentSize(), full);
    EXPECT_TRUE(shown(20));
    EXPECT_FALSE(shown(1));
    EXPECT_FALSE(list().backgroundRow()->isHitable());
    EXPECT_EQ(list().getTopVisibleLayerIndex(), 20);

    // The slider's end shows the bottom rows and the background row.
    slider(1);
    EXPECT_EQ(viewY(), 0);
    EXPECT_TRUE(shown(1));
    EXPECT_FALSE(shown(20));
    EXPECT_TRUE(list().backgroundRow()->isHitable());
    EXPECT_LT(list().getTopVisibleLayerIndex(), 20);
    slider(0);
    EXPECT_TRUE(shown(20));
}

TEST_F(LayerPaneTwentyLayers, TheListScrollsARowAtATimeAndStopsAtItsEnds)
{
    const qoUI::Rectangle view = list().getVisibleRect();
    const double full = list().getFullCachedHeight();
    list().setVisibleRect(qoUI::Rectangle(0, 30, view.width(), view.height()));
    // A whole step of 67 from 30 would end at -37. The view stops at 0 instead, and the call still
    // answers true because it moved; false means that nothing was left to scroll.
    EXPECT_TRUE(list().scrollDown());
    EXPECT_EQ(viewY(), 0);
    EXPECT_FALSE(list().scrollDown()) << "at the bottom";
    EXPECT_TRUE(list().scrollUp());
    EXPECT_EQ(viewY(), 67);
    // scrollUp answers false at the top, which ends the loop. The last step is a short one: after
    // 670 the view has 16 points left to 686.
    while (list().scrollUp()) {
    }
    EXPECT_EQ(viewY() + view.height(), full) << "the top at the full height";
    EXPECT_EQ(list().getVisibleRectTopSpan(), 0);
}

TEST_F(LayerPaneTwentyLayers, TheWheelScrollsAndAnEyeBroughtIntoViewHidesItsLayer)
{
    ASSERT_FALSE(shown(1));
    const qoUI::Rectangle f = pane->getFrame();
    // The bar turns a unit of the wheel into four points of the list.
    for (int i = 0; i < 1000 && viewY() > 0; ++i) {
        // One unit downward for each event: 686 points at 4 a unit take 172 events. The limit of
        // 1000 merely keeps the test from hanging should the wheel stop working.
        qoUI::WheelEvent wheel(-1, true, qoLinear::Point2(100, 300), qoLinear::Point2(100, f.height() - 300),
                               qoLinear::Point2(f.x() + 100, f.y() + 300), 0, 0);
        pane->onWheelEvent(wheel);
    }
    ASSERT_TRUE(shown(1)) << "the wheel reaches the bottom rows";
    const double y = viewY();
    click(row(1).eye());
    EXPECT_TRUE(hidden(1));
    EXPECT_EQ(lastRecorded(), "LayersEditorOperation");
    pane->updateAllLayout(true);
    EXPECT_EQ(viewY(), y) << "a relayout keeps the part shown";
    EXPECT_TRUE(shown(1));
}

TEST_F(LayerPaneTwentyLayers, ARowHalfOutOfTheListIsDrawnOnlyInsideIt)
{
    const double scale = 1;
    const qoUI::Rectangle f = pane->getFrame();
    auto render = [&] {
        qo::Reference<qoUI::Image> image = qoUIImageUtil::create(int(f.width() * scale), int(f.height() * scale));
        image->setScaleFactor(float(scale));
        runUpdatePass(*pane, image.get(), {});
        return image;
    };
    qoUI::Rectangle shownPart;
    ASSERT_TRUE(TpPaneUtil::itemRegion(pane, &list(), shownPart));
    // Three points above the list's upper edge, where a row that is not clipped would be painted
    // over the footer.
    const int above = int((shownPart.y() + shownPart.height() + 3) * scale);
    const Rgba before = pixelAt(render().get(), int(60 * scale), above);

    // The top row half out over the top edge of the list.
    const qoUI::Rectangle view = list().getVisibleRect();
    list().setVisibleRect(qoUI::Rectangle(0, view.y() - 30, view.width(), view.height()));
    EXPECT_TRUE(pane->partialDisplay(&row(20)));
    EXPECT_FALSE(pane->partialDisplay(&row(19)));
    EXPECT_FALSE(pane->partialDisplay(&list()));
    EXPECT_EQ(pixelAt(render().get(), int(60 * scale), above), before) << "nothing drawn over the list's edge";
}

TEST_F(LayerPaneTwentyLayers, NothingScrollsWhileTheStackIsBusy)
{
    view().m_canvasView = true;
    view().m_layerStackBusy = true;
    const double y = viewY();
    slider(1);
    EXPECT_EQ(viewY(), y);
}

TEST_F(LayerPaneTwentyLayers, ADragHeldAboveThePaneScrollsUntilTheTopAndStopsInside)
{
    slider(1);
    ASSERT_EQ(viewY(), 0);
    const qoUI::Rectangle f = pane->getFrame();
    clickRow(1);
    ASSERT_TRUE(row(1).moveItem()->isVisible());
    // The handle shows on the current row, hence the click on row 1 before. The pointer then goes
    // 20 points above the pane with the button held, which starts the scrolling timer.
    pressAndDrag(row(1).moveItem(), 0.5, 0.5, {qoLinear::Point2(60, f.height() + 20)});
    ASSERT_TRUE(pane->isMovingLayers());
    EXPECT_TRUE(pane->isAutoScrolling());
    EXPECT_EQ(viewY(), 0) << "nothing before the first tick";
    factory->advance(0.1);
    EXPECT_EQ(viewY(), 67);
    factory->advance(0.1);
    EXPECT_EQ(viewY(), 2 * 67);
    // Back inside: the scrolling stops at once.
    send(60, f.height() / 2, 0, qoUI::MouseEvent::kLeftButton);
    EXPECT_FALSE(pane->isAutoScrolling());
    // Half a second would be five more rows if the timer were still running.
    factory->advance(0.5);
    EXPECT_EQ(viewY(), 2 * 67);
    // Above again, until the top.
    send(60, f.height() + 20, 0, qoUI::MouseEvent::kLeftButton);
    // From 134 to 686 takes nine ticks, the last one shorter. The remaining ticks show that the
    // timer has ended at the top and does not push the view further.
    for (int i = 0; i < 30; ++i)
        factory->advance(0.1);
    EXPECT_EQ(list().getVisibleRectTopSpan(), 0);
    EXPECT_FALSE(pane->isAutoScrolling());
    release(60, f.height() + 20);
}

TEST_F(LayerPaneWindowTest, TheHandleShowsThePointingHandAndTheDraggedRowIsThePointer)
{
    TpLayerLayout& top = row(3);
    ASSERT_TRUE(top.moveItem()->isVisible());
    const qoUI::Rectangle handle = region(top.moveItem());
    // With no button given this is a plain hover, which is enough to choose the cursor.
    send(handle.x() + 5, handle.y() + 5, 0, 0);
    ASSERT_NE(pane->cursor(), nullptr);
    EXPECT_EQ(pane->cursor()->kind(), qoUI::Cursor::kPointHand);
    const qoLinear::Point2 picture = inRow(3, 0.5);
    send(picture.x, picture.y, 0, 0);
    EXPECT_EQ(pane->cursor()->kind(), qoUI::Cursor::kArrow) << "not over the row's picture";

    pressAndDrag(top.moveItem(), 0.5, 0.5, {inRow(1, 0.5)});
    ASSERT_NE(pane->previewCursor(), nullptr);
    // During the drag the row's picture replaces the pointer itself. The release has to drop the
    // preview, and the cursor falls back to the arrow.
    EXPECT_EQ(pane->cursor(), pane->previewCursor());
    EXPECT_EQ(pane->cursor()->kind(), qoUI::Cursor::kMemImage);
    const qoLinear::Point2 at = inRow(1, 0.5);
    release(at.x, at.y);
    EXPECT_EQ(pane->previewCursor(), nullptr);
    EXPECT_EQ(pane->cursor()->kind(), qoUI::Cursor::kArrow);
}
