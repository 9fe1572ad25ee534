// The layer pane over a flipbook's frames: the rows of the background stack
// under those of the foreground stack, filled up to two with rows of no
// layer, the pool grown for stacks that need more rows than it holds, a
// click that makes a layer of the other stack current, the rows' frame
// numbers, and the pane without its scroll bar.  And a pass over a pane
// whose rows no longer match the stack lays them out anew first.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FakeHost.h"
#include "PaintManager.h"
#include "PaneFrameworkTestSupport.h"
#include "ShellFakes.h"
#include "TestFactory.h"
#include "TpAnimDocument.h"
#include "TpBackgroundLayerLayout.h"
#include "TpCallLog.h"
#include "TpDocumentManager.h"
#include "TpLayerLayout.h"
#include "TpLayerPane.h"
#include "TpLayerPaneController.h"
#include "TpLayerPaneLink.h"
#include "TpLayersLayout.h"
#include "TpPaneMgr.h"
#include "TpPanTextItem.h"
#include "TpPanTextItemRep.h"
#include "TpPaneScrollBar.h"
#include "TpPaneUtil.h"
#include "TpServiceRegistry.h"
#include "UndoCanvas.h"
#include "qoPlaybackManager.h"
#include "qoUIImageUtil.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowManager.h"

namespace {

// The layer pane on the test factory beside a main window at (0, 0, 1000,
// 800), over a canvas of three layers or, with flipbook, over a new
// flipbook of 15 frames attached as the canvas view attaches one.
class LayerPaneFrames : public testing::Test
{
protected:
    // SetUp asks this to choose the document. The call comes from SetUp and not from a
    // constructor, so a derived fixture's override takes effect.
    virtual bool flipbook() const { return true; }

    // A failed ASSERT in here skips the test body, but TearDown still runs. That is why TearDown
    // tests frames for null and never goes through pane.
    void SetUp() override
    {
        // Starts at 1 because the canvas already has one layer; two more make the three.
        for (int i = 1; i < 3; ++i)
            addLayer(canvas.stack());
        TpPanesLink::install(&link);
        // The controller is a single instance that outlives each test, so blocks left on it are
        // counted down to zero before this pane is built.
        while (controller.updateBlockCount() > 0)
            controller.setUpdatesBlocked(false, false);
        TpServiceRegistry::theOne().install<CanvasViewPort>(std::make_unique<FakeCanvasViewPort>(calls));
        factory = freshPaneToolkit(qoUI::Rectangle(0, 0, 1000, 800));
        TpLayerPane::registerPane();
        if (flipbook()) {
            // The document is created, initialized and given its stack before the controller hears
            // of it, because onDocCreated is what the animation mode asserted below depends on.
            frames = TpDocumentManager::theOne()->createNewAnimDocument();
            frames->initialize(16, 16, 12, 15);
            const int stack = PaintCore.AddLayerStack(FakeHost::viewerParms(16, 16));
            PaintCore.SetDisplayUpdate(stack, true, true);
            bool opened = true;
            frames->populateLayerStack(stack, opened);
            controller.onDocCreated(frames);
            ASSERT_TRUE(controller.isAnimationMode());
        }
        controller.show();
        pane = dynamic_cast<TpLayerPane*>(controller.pane());
        ASSERT_NE(pane, nullptr);
        pane->updateAllLayout(true);
        // Recording starts last, so nothing done while building the pane counts among the actions
        // a test looks at.
        qoPlaybackManager::instance()->startRecording();
    }
    void TearDown() override
    {
        qoPlaybackManager::instance()->stopRecording();
        if (frames) {
            // The controller is told of the closing while the document still exists; only then is
            // the document released.
            controller.onDocClosed(frames);
            TpDocumentManager::theOne()->releaseDevuroDocument(frames);
        }
        TpPaneMgr::resetInstance();
        factory.reset();
        qoUI::WindowManager::resetInstance();
        // The controller lives on into the next test and must not keep this test's pane.
        controller.setLayerPane(nullptr);
        TpServiceRegistry::theOne().remove<CanvasViewPort>();
        // link is declared after canvas and so is destroyed before it. The canvas's own neighbours
        // take its place again while both are still alive.
        TpPanesLink::install(&canvas.neighbours);
    }

    static void addLayer(int stack)
    {
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, stack, false, 0, 0, -2, true, false, false, nullptr,
                           true);
    }
    TpLayersLayout& list() { return *pane->list(); }
    int background() const { return frames->GetBackgroundLayerStackHandle(); }
    int foreground() const { return frames->GetForegroundLayerStackHandle(); }
    // The rows bottom up, each as "stack:layer", the stacks named b, f and
    // "-" for none; a row that takes no pointer is marked "~".
    std::string rowsShown()
    {
        // A stack that is neither of the two comes out as "?", so a row bound to a wrong stack
        // fails the comparison instead of passing unnoticed. Each entry ends in a space, which the
        // expected strings must have too.
        std::string out;
        for (const qo::Reference<TpLayerItem>& row : list().rows()) {
            const int stack = row->getLayerStack();
            out += stack == background() ? "b" : stack == foreground() ? "f" : stack == -1 ? "-" : "?";
            out += ":" + std::to_string(row->getLayerIndex()) + (row->isHitable() ? "" : "~") + " ";
        }
        return out;
    }
    // Presses and releases the left button 60 right of and 10 above the row's lower-left corner. A
    // failed ASSERT leaves only this helper; the calling test goes on.
    void clickRow(TpLayerItem& row)
    {
        qoUI::Rectangle r;
        ASSERT_TRUE(TpPaneUtil::itemRegion(pane, &row, r));
        const qoUI::Rectangle f = pane->getFrame();
        const double x = r.x() + 60, y = r.y() + 10;
        const int left = qoUI::MouseEvent::kLeftButton;
        // The buttons still held: left for the press, none for the release.
        for (int buttons : {left, 0}) {
            // The same point three ways: in the pane with y up, in the pane with y down, and on
            // the screen, moved by the origin of the pane's frame.
            qoUI::MouseEvent event(qoLinear::Point2(x, y), qoLinear::Point2(x, f.height() - y),
                                   qoLinear::Point2(f.x() + x, f.y() + y), left, buttons, 1, 0);
            pane->onMouseEvent(event);
        }
    }

    UndoCanvas canvas;
    TpLayerPaneLink link;
    TpCallLog calls;
    // Bound when the fixture is constructed, before SetUp, so the instance must not be deleted and
    // made anew while a test runs.
    TpLayerPaneController& controller = *TpLayerPaneController::instance();
    std::unique_ptr<TestFactory> factory;
    TpLayerPane* pane = nullptr;
    TpAnimDocument* frames = nullptr;
};

TEST_F(LayerPaneFrames, TheFramesShowTheBackgroundStackUnderTheForegroundFilledToTwoRows)
{
    ASSERT_EQ(controller.getBackgroundLayerNum(), 1);
    EXPECT_EQ(controller.getForegroundLayerStack(), foreground());
    EXPECT_EQ(controller.getForegroundLayerNum(), 2);
    EXPECT_EQ(rowsShown(), "b:1 f:1 f:2 ");
    qo::vector<int> upper;
    upper.push_back(2);
    ASSERT_TRUE(PaintCore.DeleteLayers(upper, foreground(), false, true));
    ASSERT_EQ(controller.getForegroundLayerNum(), 1);
    pane->updateAllLayout(true);
    EXPECT_EQ(rowsShown(), "b:1 f:1 -:2~ ") << "a row of no layer fills the foreground";
    // A row step is 67, the row's 66 and its margin of 1. Three rows make 201, and the background
    // row adds 67.
    EXPECT_EQ(list().getFullHeight(), 268) << "three row steps over the background row";
    ASSERT_FALSE(list().items().empty());
    EXPECT_EQ(list().items().front().get(), list().backgroundRow()) << "the background row lies lowest";
    EXPECT_FALSE(list().needSyncLayout());

    TpLayerItem* active = list().getActiveLayer();
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->getLayerStack(), foreground());
    EXPECT_EQ(active->getLayerIndex(), PaintCore.GetCurrentLayer(foreground()));
    EXPECT_TRUE(active->isSelected());

    // Only the foreground's rows show the frame they stand for.
    for (const qo::Reference<TpLayerItem>& row : list().rows()) {
        // The filler row belongs to no stack, so nothing is asked of its frame number.
        if (row->getLayerStack() == -1)
            continue;
        EXPECT_EQ(static_cast<TpLayerLayout&>(*row).frameNumItem()->isVisible(), row->getLayerStack() == foreground())
            << "stack " << row->getLayerStack();
    }

    const auto frameShown = [&](TpLayerItem& row) {
        return std::string(static_cast<TpLayerLayout&>(row).frameNumItem()->textRep()->text().asUTF8());
    };
    // Row 0 is the background's only layer, so row 1 is the foreground's layer 1.
    TpLayerItem& front = *list().rows()[1];
    EXPECT_EQ(frameShown(front), "1f") << "frames count from 1";
    // No layout is asked for here: the change of frame alone must reach the row already shown.
    frames->setActiveFrame(12);
    EXPECT_EQ(frameShown(front), "12f");

    EXPECT_FALSE(pane->scrollBar()->isVisible());
    EXPECT_EQ(list().rowWidth(), int(pane->getFrame().width()) - 3) << "the rows take the scroll bar's room";
}

TEST_F(LayerPaneFrames, StacksThatNeedMoreRowsThanThePoolHoldsGrowItFirst)
{
    // The count is read from the pool, so the test overfills it whatever its size. With a pool of
    // 6, the background gets 6 + 1 layers and the foreground has 2, which makes 9 rows and a
    // height of 10 * 67 = 670.
    const int pool = list().poolSize();
    for (int i = 0; i < pool; ++i)
        addLayer(background());
    pane->updateAllLayout(true);
    const int rows = pool + 1 + 2;
    ASSERT_EQ(int(list().rows().size()), rows);
    EXPECT_GE(list().poolSize(), rows);
    // A pool row handed out twice would still give the right number of rows, so the rows are
    // compared pair by pair.
    for (int i = 0; i < rows; ++i)
        for (int j = i + 1; j < rows; ++j)
            EXPECT_NE(list().rows()[i].get(), list().rows()[j].get()) << "rows " << i << " and " << j;
    EXPECT_EQ(list().getFullHeight(), (rows + 1) * 67) << "every row has its room";
}

TEST_F(LayerPaneFrames, AClickOnTheBackgroundStacksRowMakesItsLayerCurrentThere)
{
    // The lower foreground layer alone, under a row of no layer.
    qo::vector<int> upper;
    upper.push_back(2);
    ASSERT_TRUE(PaintCore.DeleteLayers(upper, foreground(), false, true));
    pane->updateAllLayout(true);
    // Taken after the refresh, which binds the rows anew; the checks below compare these very row
    // objects by address.
    TpLayerItem& behind = *list().rows()[0];
    TpLayerItem& front = *list().rows()[1];
    ASSERT_EQ(PaintCore.GetCurrentLayerStack(), foreground());
    ASSERT_EQ(list().getActiveLayer(), &front);

    clickRow(behind);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), background());
    EXPECT_EQ(list().getActiveLayer(), &behind);
    EXPECT_TRUE(behind.isSelected());
    EXPECT_FALSE(front.isSelected());
    EXPECT_EQ(front.getStatus(), TpLayerItem::kNormal);
    // Recording has run since the end of SetUp, so this count takes in the deletion and the
    // refresh above as well as the click.
    EXPECT_EQ(qoPlaybackManager::instance()->getActions().numItems(), 1) << "one recorded change of layer";

    clickRow(*list().rows()[2]);
    EXPECT_EQ(PaintCore.GetCurrentLayerStack(), background()) << "a row of no layer takes no click";
}

// The same pane over the canvas's own stack. frames stays null here, so tests of this fixture must
// not call background(), foreground() or rowsShown().
class LayerPaneCanvas : public LayerPaneFrames
{
protected:
    bool flipbook() const override { return false; }
};

TEST_F(LayerPaneCanvas, APassOverRowsThatNoLongerMatchTheStackLaysThemOutFirst)
{
    ASSERT_EQ(list().rows().size(), 3u);
    EXPECT_TRUE(pane->scrollBar()->isVisible());
    const double height = pane->getFrame().height();
    // The layer goes straight to the engine and no refresh follows, which leaves three rows for
    // four layers.
    addLayer(canvas.stack());
    ASSERT_TRUE(list().needSyncLayout());

    const qoUI::Rectangle f = pane->getFrame();
    qo::Reference<qoUI::Image> image = qoUIImageUtil::create(int(f.width()), int(f.height()));
    runUpdatePass(*pane, image.get(), {});
    EXPECT_EQ(list().rows().size(), 4u);
    EXPECT_FALSE(list().needSyncLayout());
    EXPECT_EQ(pane->getFrame().height(), height + 67) << "the pane grew by the new row";

    // The cast holds because SetUp installed a FakeCanvasViewPort for this port.
    FakeCanvasViewPort& view = static_cast<FakeCanvasViewPort&>(tpPort<CanvasViewPort>());
    view.m_canvasView = true;
    view.m_layerStackBusy = true;
    // The stack now has five layers against four rows, the same mismatch that made the pass above
    // lay the rows out.
    addLayer(canvas.stack());
    runUpdatePass(*pane, image.get(), {});
    EXPECT_EQ(list().rows().size(), 4u) << "nothing relaid out while the stack is busy";
    view.m_layerStackBusy = false;
}

} // namespace
