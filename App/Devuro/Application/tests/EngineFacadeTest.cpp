// The engine port's own adapter against the real facade: a canvas made under
// the engine tests' fake host, with a plain, a locked and a text layer and a
// group, gives the menu manager's answers for paste, clear, select-all and
// the colour adjustments; the operation bracket, the symmetry settings and
// the selection mask read through.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "FakeHost.h"
#include "LayerStack.h"
#include "LayerTestSupport.h"
#include "LayerTextObj.h"
#include "PaintManager.h"
#include "ShellFakes.h"
#include "ShellTestSupport.h"
#include "Symmetry.h"
#include "TpDevuroMenuManager.h"
#include "TpEngineAdapter.h"

namespace {

// Each test gets a fresh canvas in the global PaintCore and the real adapter in the process-wide
// registry, so m_menu's answers come from live layers. The documents and the layer pane stay the
// fakes of m_shell, so a test has to keep the pane's selection in step with the engine itself,
// through makeCurrent().
class ShellEngineFacade : public ShellFolders
{
protected:
    void SetUp() override
    {
        ShellFolders::SetUp();
        m_slot = PaintCore.AddLayerStack(FakeHost::viewerParms(100, 80));
        ASSERT_NE(m_slot, -1);
        m_stack = PaintCore.GetLayerStack(m_slot);
        // m_shell is a member, so it is built before SetUp() runs; registering here comes later
        // and wins.
        registerEngineAdapters(TpServiceRegistry::theOne()); // over the fake engine port
        m_shell.documents.openDocument();

        // With an image on the clipboard, a false from canEditPaste() comes from the layer and not
        // from an empty clipboard.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(4, 4, QImage::Format_ARGB32).save(&buffer, "PNG");
        QMimeData* data = new QMimeData;
        data->setData(QStringLiteral("image/png"), png);
        QGuiApplication::clipboard()->setMimeData(data);
    }
    void TearDown() override
    {
        // Members are destroyed only after TearDown(), so m_host still stands while the engine is
        // reset.
        PaintCore.ResetForTests();
        ShellFolders::TearDown();
    }

    // Relies on AddLayer() making the new layer current: the name and the returned handle both go
    // through the current layer object. Callers keep handles, and makeCurrent() looks up the index
    // afresh each time.
    void* add(const char* name)
    {
        qo::Reference<ilSmartImage> colour = colourImage();
        m_stack->AddLayer(colour.get(), nullptr, false, false, false, false, ShapeType(0), -2, false, 0, 0, false,
                          nullptr, true);
        Layer* layer = m_stack->GetCurrentLayerObject();
        layer->SetLayerName(text(name));
        return layer->GetHandle();
    }

    // The current layer, and the layer pane selecting it alone.
    void makeCurrent(void* handle)
    {
        int layer = -1, stack = -1;
        PaintCore.GetLayerFromHandle(handle, layer, stack);
        m_stack->SetCurrentLayer(layer, false, true, true);
        m_shell.panes.m_selectedLayers = {PaintCore.GetCurrentLayer(-2)};
    }

    // Declared first, so it is built before the shell and the menu manager and destroyed after
    // them.
    FakeHost m_host;
    TpFakeShell m_shell;
    TpDevuroMenuManager m_menu;
    int m_slot = -1;
    LayerStack* m_stack = nullptr;
};

TEST_F(ShellEngineFacade, CurrentLayerAnswersThroughTheAdapter)
{
    // Without this check the table below could pass or fail on the answers of the fake port.
    ASSERT_NE(dynamic_cast<TpEngineAdapter*>(&tpPort<EnginePort>()), nullptr);
    ASSERT_EQ(PaintCore.GetCurrentLayerStack(), m_slot);
    void* plain = add("plain");
    void* locked = add("locked");
    m_stack->GetLayerFromHandle(locked)->SetLocked(true, true);
    void* words = add("words");
    const char* strings[] = {"hello"};
    Layer* textLayer = m_stack->GetLayerFromHandle(words);
    textLayer->SetTextObject(new LayerTextObj(strings, nullptr, 1, 1, 1, 0, LayerTextObj::Point()));
    textLayer->SetLayerFlag(LayerFlag::kText, true);
    void* group = m_stack->AddLayerGroup(text("group"), nullptr, -2, true);

    // A locked and a text layer refuse all four. The group tells the questions apart: it takes
    // paste, clear and select-all but no colour adjustment, so one shared check for all four would
    // fail here.
    const struct { const char* name; void* layer; bool paste, clear, selectAll, adjust; } cases[] = {
        {"a plain layer", plain, true, true, true, true},
        {"a locked layer", locked, false, false, false, false},
        {"a text layer", words, false, false, false, false},
        {"a group", group, true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        makeCurrent(c.layer);
        EXPECT_EQ(m_menu.canEditPaste(), c.paste);
        EXPECT_EQ(m_menu.canEditClear(), c.clear);
        EXPECT_EQ(m_menu.canEditSelectAll(), c.selectAll);
        EXPECT_EQ(m_menu.canImageColorAdjust(), c.adjust);
    }

    // The loop left the group current. The plain layer answered true in the table, so the false
    // below is due to hiding it alone.
    makeCurrent(plain);
    m_stack->GetLayerFromHandle(plain)->SetActive(false, kLayerActiveUser);
    EXPECT_FALSE(m_menu.canEditSelectAll()) << "a hidden layer takes no pixels";
}

TEST_F(ShellEngineFacade, OperationsSymmetryAndSelection)
{
    EnginePort& engine = tpPort<EnginePort>();
    EXPECT_FALSE(engine.InOperation());
    PaintCore.BeginOperation();
    EXPECT_TRUE(engine.InOperation());
    PaintCore.EndOperation(false);
    EXPECT_FALSE(engine.InBrushStroke());

    // Set on the engine and asked of the menu manager, which shows that the menu follows the
    // engine's setting in both directions.
    PaintCore.GetSymmetry()->setXSymmetry(true);
    EXPECT_TRUE(m_menu.isXSymmetryON());
    EXPECT_FALSE(m_menu.isYSymmetryON());
    PaintCore.GetSymmetry()->setXSymmetry(false);
    EXPECT_FALSE(m_menu.isXSymmetryON());

    // Untouched sizes would multiply to 1 (-1 * -1), so the product of 0 shows that the call wrote
    // them.
    int width = -1, height = -1, depth = -1;
    ASSERT_TRUE(engine.GetSelMaskImage(-2, width, height, depth)) << "the mask is there";
    EXPECT_EQ(width * height, 0) << "without coverage";
    EXPECT_FALSE(engine.hasSelection());
    EXPECT_FALSE(m_menu.canEditDeselect());
    // Four x, y pairs, and the 4 passed below counts points, not floats: a rectangle from (10, 10)
    // to (40, 30) on the 100 by 80 canvas, hence a selection that is not everything.
    const float box[] = {10, 10, 40, 10, 40, 30, 10, 30};
    PaintCore.LassoSelection(const_cast<float*>(box), 4, -2);
    ASSERT_TRUE(engine.GetSelMaskImage(-2, width, height, depth));
    EXPECT_GE(width, 1);
    EXPECT_GE(height, 1);
    EXPECT_EQ(depth, 1);
    EXPECT_FALSE(engine.isSelectedAll());
    EXPECT_FALSE(engine.GetSelMaskImage(7, width, height, depth)) << "no such stack";
    EXPECT_EQ(engine.GetCurrentLayer(7), -1);
}

} // namespace
