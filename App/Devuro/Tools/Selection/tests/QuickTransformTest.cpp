// The quick transform tool over the real selection and layer transform
// tools on an engine canvas with the undo bridge.

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdint>
#include <string>
#include <vector>

#include "LayerStack.h"
#include "MaskImageManager.h"
#include "PaintManager.h"
#include "RecordedActions.h"
#include "SelectionTestApplication.h"
#include "StackFingerprint.h"
#include "TpActionTypes.h"
#include "TpCoords.h"
#include "TpDevuroToolManager.h"
#include "TpHeadlessRazereVivaController.h"
#include "TpPenEvent.h"
#include "TpQuickTransformLayerTool.h"
#include "TpSelectNew.h"
#include "TpServiceRegistry.h"
#include "TpToolNeighbours.h"
#include "TpToolsAdapters.h"
#include "TpToolsLink.h"
#include "TpTransformLayerTool.h"
#include "UndoCanvas.h"
#include "qoUndoManager.h"

const bool sActionTypes = (TpActionTypes::registerAll(), true);

namespace {

using Quick = TpQuickTransformLayerTool;

// A 100 x 80 document with strokes on its layer and the tools registered.
class Rig
{
public:
    Rig()
    {
        selectionTestApplication();
        TpDevuroToolManager::resetForTests();
        registerToolsAdapters(TpServiceRegistry::theOne());
        m_view.setDocument(&m_canvas.document(), false, false);
        PaintCore.GetLayerStack(m_canvas.stack())->SetVirtualFrameBuffer(m_frame.data(), 100, 80);
        MaskImageManager::instance()->paintCoreSelectionMaskImage()->clear();
        m_canvas.stroke(20);
        m_canvas.stroke(30);
    }
    ~Rig()
    {
        TpDevuroToolManager::resetForTests();
        TpToolsLink::install(nullptr);
        TpServiceRegistry::theOne().clear();
        MaskImageManager::instance()->paintCoreSelectionMaskImage()->clear();
        destroyRecordedActions();
    }

    TpDevuroToolManager& tools() { return *TpDevuroToolManager::instance(); }
    Quick& quick() { return *Quick::find(); }
    TpSelectNew& select() { return *TpSelectNew::find(); }
    TpTransformLayerTool& transform()
    {
        return *dynamic_cast<TpTransformLayerTool*>(tools().getTool(TpTransformLayerTool::kToolId));
    }
    qoUndo::Manager& undo() { return m_canvas.manager(); }
    unsigned active() { return tools().activeTool()->getToolName(); }

    static TpPenEvent pen(float x, float y)
    {
        TpCoords::convertToScreenCoords(x, y);
        return TpPenEvent(x, y, 0.5f, 0, 90, 0, 0, TpPenEvent::kInputStylus, 1);
    }
    // A rectangle drawn with the selection tool, whichever tool runs it.
    void rectangle(float x0, float y0, float x1, float y1)
    {
        select().onHandleDeferPenDown(pen(x0, y0));
        select().onHandleDeferPenDrag(pen((x0 + x1) / 2, (y0 + y1) / 2));
        select().onHandleDeferPenDrag(pen(x1, y1));
        select().onHandleDeferPenUp(pen(x1, y1));
    }
    // Runs the main loop until the quick transform reaches the phase.
    void awaitPhase(Quick::EPhase phase)
    {
        for (int turn = 0; turn < 1000 && quick().phase() != phase; ++turn)
            QCoreApplication::processEvents();
        ASSERT_EQ(quick().phase(), phase);
    }
    static bool selected() { return MaskImageManager::instance()->hasSelection(); }

    UndoCanvas m_canvas{100, 80};
    std::vector<unsigned int> m_frame = std::vector<unsigned int>(100 * 80, 0);
    TpHeadlessRazereVivaController m_view{100, 80};
};

// A layer pane that refuses every transform.
class LockedLayers : public TpToolNeighbours
{
public:
    bool canUseTransformTool() override { return false; }
};

} // namespace

TEST(QuickTransform, StartsWithTheLassoAndKeepsTheShapeChosenInItForTheNextTime)
{
    Rig rig;
    rig.tools().activateTool(Quick::kToolId);
    EXPECT_EQ(rig.quick().phase(), Quick::kSelect);
    EXPECT_TRUE(rig.select().isInClassicMode());
    EXPECT_EQ(rig.select().getShapeType(), TpSelectNew::kLasso);
    EXPECT_TRUE(TpToolsLink::theOne().isQuickTransformActive());

    rig.select().setShapeType(TpSelectNew::kOval);
    rig.tools().activateTool(TpDevuroToolManager::kBrushTool);
    EXPECT_FALSE(TpToolsLink::theOne().isQuickTransformActive());
    EXPECT_EQ(rig.select().getShapeType(), TpSelectNew::kRectangle) << "the selection tool's own shape is back";
    EXPECT_FALSE(rig.select().isInClassicMode());

    rig.tools().activateTool(Quick::kToolId);
    EXPECT_EQ(rig.select().getShapeType(), TpSelectNew::kOval);
}

TEST(QuickTransform, ASelectionPresentIsTransformedAtOnceButNotOnceDeselected)
{
    Rig rig;
    rig.tools().activateTool(TpSelectNew::kToolId);
    rig.rectangle(10, 10, 40, 40);
    ASSERT_TRUE(Rig::selected());
    rig.tools().activateTool(Quick::kToolId);
    EXPECT_EQ(rig.quick().phase(), Quick::kTransform);

    rig.tools().activateTool(TpSelectNew::kToolId);
    rig.select().onDeselect();
    ASSERT_FALSE(Rig::selected());
    rig.tools().activateTool(Quick::kToolId);
    EXPECT_EQ(rig.quick().phase(), Quick::kSelect);
}

TEST(QuickTransform, TheSelectionAndItsTransformUndoTogetherAndUndoBeforeThemLeavesTheTool)
{
    Rig rig;
    const StackFingerprint before = rig.m_canvas.fingerprint();
    rig.tools().activateTool(Quick::kToolId);
    rig.select().setShapeType(TpSelectNew::kRectangle);
    rig.rectangle(5, 15, 60, 35);
    ASSERT_TRUE(Rig::selected());
    rig.awaitPhase(Quick::kTransform);
    // Clear lifts the selected pixels away and ends the transform.
    rig.quick().onClear();
    EXPECT_EQ(rig.quick().phase(), Quick::kSelect);
    EXPECT_FALSE(rig.m_canvas.fingerprint() == before);
    EXPECT_EQ(rig.active(), Quick::kToolId);

    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    rig.tools().onUndo();
    // One undo takes back both the lifted pixels and the selection.
    EXPECT_TRUE(rig.m_canvas.fingerprint() == before);
    EXPECT_FALSE(Rig::selected());
    EXPECT_EQ(rig.active(), TpDevuroToolManager::kBrushTool) << "undone past the tool's first step";
}

TEST(QuickTransform, TheTransformCommandAndSelectAllTransformTheWholeLayer)
{
    for (bool selectAll : {false, true}) {
        Rig rig;
        if (selectAll) {
            rig.tools().activateTool(Quick::kToolId);
            rig.select().onSelectAll();
        } else {
            rig.tools().activateTool(TpDevuroToolManager::kTransformLayerTool);
        }
        EXPECT_EQ(rig.active(), Quick::kToolId) << selectAll;
        EXPECT_TRUE(rig.quick().isEntireLayer()) << selectAll;
        EXPECT_EQ(rig.quick().phase(), Quick::kTransform) << selectAll;
        EXPECT_EQ(rig.select().getShapeType(), TpSelectNew::kEntireLayer) << selectAll;

        rig.quick().switchBackFromTransform();
        EXPECT_EQ(rig.active(), Quick::kToolId) << selectAll;
        EXPECT_FALSE(rig.quick().isEntireLayer()) << selectAll;
        EXPECT_EQ(rig.quick().phase(), Quick::kSelect) << selectAll;
    }
}

// The main window comes forward for a transform of the whole layer, and
// not when the layer cannot be transformed or a selection is made.
TEST(QuickTransform, TheWholeLayersTransformBringsTheMainWindowForward)
{
    struct Windows : TpToolNeighbours
    {
        bool canUseTransformTool() override { return m_transformable; }
        void showMainWindow() override { ++m_shown; }
        bool m_transformable = true;
        int m_shown = 0;
    };
    struct Case
    {
        bool entireLayer, transformable;
        int shown;
    } const cases[] = {{true, true, 1}, {true, false, 0}, {false, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entireLayer) + " " + std::to_string(c.transformable));
        Rig rig;
        Windows windows;
        windows.m_transformable = c.transformable;
        TpToolNeighbours::install(&windows);
        rig.tools().activateTool(c.entireLayer ? TpDevuroToolManager::kTransformLayerTool : Quick::kToolId);
        EXPECT_EQ(windows.m_shown, c.shown);
        rig.tools().activateTool(TpDevuroToolManager::kBrushTool);
        TpToolNeighbours::install(nullptr);
    }
}

TEST(QuickTransform, ALayerThatCannotBeTransformedStartsNeitherTool)
{
    Rig rig;
    LockedLayers locked;
    TpToolNeighbours::install(&locked);
    const StackFingerprint before = rig.m_canvas.fingerprint();
    rig.tools().activateTool(Quick::kToolId);
    EXPECT_EQ(rig.quick().phase(), Quick::kSelect);
    EXPECT_FALSE(rig.select().hookedUpSignals()) << "the selection tool does not listen";
    EXPECT_EQ(rig.m_view.currentCursorId(), 33);
    rig.tools().activateTool(TpDevuroToolManager::kBrushTool);
    TpToolNeighbours::install(nullptr);
    EXPECT_TRUE(rig.m_canvas.fingerprint() == before);
}

// Where Return (the transform's bake-down) leaves the pen: a transform the
// selection handed over goes back to selecting; the transform command's and
// a paste's end in the brush, so the pen paints.
TEST(QuickTransform, ABakeDownSelectsAgainOnlyAfterTheSelectionsHandOver)
{
    const struct
    {
        const char* name;
        bool fromSelection;
    } cases[] = {{"after a selection's hand-over", true}, {"after the transform command", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        if (c.fromSelection) {
            rig.tools().activateTool(Quick::kToolId);
            rig.select().setShapeType(TpSelectNew::kRectangle);
            rig.rectangle(5, 15, 60, 35);
            rig.awaitPhase(Quick::kTransform);
        } else {
            rig.tools().activateTool(TpDevuroToolManager::kTransformLayerTool);
            ASSERT_EQ(rig.quick().phase(), Quick::kTransform);
        }
        rig.transform().BakeDown(true);
        if (c.fromSelection) {
            EXPECT_EQ(rig.active(), Quick::kToolId);
            EXPECT_EQ(rig.quick().phase(), Quick::kSelect);
        } else {
            EXPECT_EQ(rig.active(), TpDevuroToolManager::kBrushTool);
        }
    }
}

// An undo back past what started a whole-layer transform ends the tool.
TEST(QuickTransform, UndoingWhatStartedAWholeLayerTransformLeavesTheTool)
{
    Rig rig;
    rig.tools().activateTool(TpDevuroToolManager::kTransformLayerTool);
    ASSERT_EQ(rig.active(), Quick::kToolId);
    ASSERT_TRUE(rig.undo().undoIt(nullptr));
    rig.tools().onUndo();
    EXPECT_EQ(rig.active(), TpDevuroToolManager::kBrushTool);
}
