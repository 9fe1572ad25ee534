// The quick transform tool over the real selection and layer transform
// tools on an engine canvas with the undo bridge.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>

#include <algorithm>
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
#include "TpClipboard.h"
#include "TpCoords.h"
#include "TpDevuroToolManager.h"
#include "TpCopiedImageInfoManager.h"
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
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"
#include "qoAlertMessage.h"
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
        clearSelection();
        m_canvas.stroke(20);
        m_canvas.stroke(30);
    }
    ~Rig()
    {
        TpDevuroToolManager::resetForTests();
        TpToolsLink::install(nullptr);
        TpServiceRegistry::theOne().clear();
        clearSelection();
        destroyRecordedActions();
    }
    // The selection and the outlines drawn around it and its transform.
    static void clearSelection()
    {
        MaskImageManager& keeper = *MaskImageManager::instance();
        keeper.paintCoreSelectionMaskImage()->clear();
        keeper.clearMaskingBoundaryPoints();
        keeper.clearTempMaskingBoundaryPoints();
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


namespace {

// The titles of the alerts shown, each answered by its first button.
class Alerts : public qoAlertMessage::Presenter
{
public:
    Alerts() : m_before(qoAlertMessage::setPresenter(this)) {}
    ~Alerts() override { qoAlertMessage::setPresenter(m_before); }
    int present(const qoAlertMessage::Alert& alert) override
    {
        m_titles.emplace_back(alert.messageText.asUTF8());
        return 0;
    }
    std::vector<std::string> m_titles;

private:
    qoAlertMessage::Presenter* m_before;
};

// The pixels of an image's box, row by row.
std::vector<std::uint32_t> boxPixels(ilImage& image, const ilTile& box)
{
    std::vector<std::uint32_t> pixels(size_t(box.nx * box.ny), 0);
    image.getSubTile3D(box.x, box.y, 0, box.nx, box.ny, 1, pixels.data(), box.x, box.y, 0, box.nx, box.ny, 1,
                       nullptr);
    return pixels;
}

// The current layer's pixels over the canvas.
std::vector<std::uint32_t> layerPixels()
{
    int x = 0, y = 0;
    ilSmartImage* layer = PaintCore.GetRawLayerImage(x, y, PaintCore.GetLayerHandle(-2, -2, true), -2);
    return layer ? boxPixels(*layer, ilTile(-x, -y, 0, 100, 80, 1)) : std::vector<std::uint32_t>();
}

// The box of the pixels with any alpha in rows of the width: x, y, width,
// height.
std::vector<int> paintedBox(const std::vector<std::uint32_t>& pixels, int width)
{
    int x0 = width, y0 = int(pixels.size()) / width, x1 = -1, y1 = -1;
    for (size_t i = 0; i < pixels.size(); ++i)
        if (pixels[i] >> 24) {
            const int x = int(i) % width, y = int(i) / width;
            x0 = std::min(x0, x);
            y0 = std::min(y0, y);
            x1 = std::max(x1, x);
            y1 = std::max(y1, y);
        }
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

const char kEmpty[] = "The current selection is empty, so cannot be copied.";

} // namespace

// Copy and Cut while the quick transform runs take the floating pixels from
// where they lie, also when the canvas had not yet traced the selection's
// outline; the select phase holds none, and says so even where an outline
// is still drawn.
TEST(QuickTransform, CopyAndCutTakeTheFloatingPixelsAndNothingInTheSelectPhase)
{
    const struct
    {
        const char* name;
        bool floating, cut, traced;
    } cases[] = {{"copy, floating", true, false, true},
                 {"cut, floating", true, true, true},
                 {"copy, floating before the canvas traced the outline", true, false, false},
                 {"copy, selecting", false, false, true},
                 {"cut, selecting", false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Rig rig;
        Alerts alerts;
        QGuiApplication::clipboard()->clear();
        const std::vector<std::uint32_t> before = layerPixels();
        rig.tools().activateTool(Quick::kToolId);
        // The outline the canvas traces around a selection, as it draws it.
        MaskImageManager::Points2D box;
        box.count = 4;
        box.points.reset(new float[8]{5, 45, 60, 45, 60, 10, 5, 10});
        if (c.floating) {
            rig.select().setShapeType(TpSelectNew::kRectangle);
            rig.rectangle(5, 10, 60, 45);
            if (c.traced)
                MaskImageManager::instance()->getMaskingBoundaryPoints().push_back(std::move(box));
            rig.awaitPhase(Quick::kTransform);
        } else {
            MaskImageManager::instance()->getTempMaskingBoundaryPoints().push_back(std::move(box));
        }
        ASSERT_TRUE(Rig::selected()) << "Copy and Cut are offered";
        const qo::Reference<ilImage> floating = rig.quick().getTempLayerImage();
        EXPECT_EQ(bool(floating), c.floating);

        if (c.cut)
            rig.select().onCut();
        else
            rig.select().onCopy();

        const qo::Reference<ilVQMemoryImg> copied = TpClipboard::theOne().getImage();
        if (!c.floating) {
            EXPECT_EQ(alerts.m_titles, std::vector<std::string>{kEmpty});
            EXPECT_FALSE(copied);
            EXPECT_EQ(layerPixels(), before) << "nothing is cleared";
            continue;
        }
        EXPECT_TRUE(alerts.m_titles.empty());
        ASSERT_TRUE(copied);
        ilSmartImage& lifted = *isSmartImage(floating.get());
        const ilTile bounds = lifted.getBounds();
        EXPECT_EQ((std::vector<int>{copied->getSize().x, copied->getSize().y}),
                  (std::vector<int>{bounds.nx, bounds.ny}));
        EXPECT_EQ(boxPixels(*copied, ilTile(0, 0, 0, bounds.nx, bounds.ny, 1)), boxPixels(lifted, bounds));
        // The paste returns them to where they were: the box of what was
        // painted there, though the outline reaches beyond it.
        int x = 0, y = 0;
        ASSERT_TRUE(TpCopiedImageInfoManager::instance()->getOffset(copied.get(), x, y));
        const std::vector<int> painted = paintedBox(before, 100);
        std::vector<int> pasted = paintedBox(boxPixels(*copied, ilTile(0, 0, 0, bounds.nx, bounds.ny, 1)), bounds.nx);
        pasted[0] += x;
        pasted[1] += y;
        EXPECT_EQ(pasted, painted);
        // Cut empties the floating pixels and selects again; Copy leaves
        // them floating.
        EXPECT_EQ(rig.quick().phase(), c.cut ? Quick::kSelect : Quick::kTransform);
        if (c.cut) {
            const std::vector<std::uint32_t> after = layerPixels();
            for (int row = 10; row < 45; ++row)
                for (int column = 5; column < 60; ++column)
                    ASSERT_EQ(after[size_t(row * 100 + column)], 0u) << column << ", " << row;
            EXPECT_NE(after, before);
        }
    }
}
