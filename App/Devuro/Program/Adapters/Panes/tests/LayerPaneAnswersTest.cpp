// The panes port's layer pane answers as the program installs them, over
// the real layer pane on the toolkit's test factory and a real document.

#include <gtest/gtest.h>

#include <memory>

#include "PaintManager.h"
#include "PaneFrameworkTestSupport.h"
#include "TestFactory.h"
#include "TpLayerPane.h"
#include "TpLayerPaneController.h"
#include "TpLayersLayout.h"
#include "TpPaneMgr.h"
#include "TpPanesAdapter.h"
#include "TpServiceRegistry.h"
#include "UndoCanvas.h"
#include "qoUIWindowManager.h"

namespace {

TEST(LayerPaneAnswers, TheLayerPaneShowsWithTheDocumentsLayersAndHides)
{
    UndoCanvas canvas;
    PaintCore.AddLayer(nullptr, nullptr, false, false, false, canvas.stack(), false, 0, 0, -2, true, false, false,
                       nullptr, true);
    std::unique_ptr<TestFactory> factory = freshPaneToolkit(qoUI::Rectangle(0, 0, 1000, 800));
    registerPanesAdapters(TpServiceRegistry::theOne());
    PanesPort& panes = tpPort<PanesPort>();

    EXPECT_FALSE(panes.isVisible(PanesPort::kLayerPane));
    // A document closing hides the pane: one never shown is not made then.
    panes.hide(PanesPort::kLayerPane);
    EXPECT_EQ(TpPaneMgr::instance().existingPane(TpPaneMgr::kLayerPane), nullptr) << "made on first show";
    panes.show(PanesPort::kLayerPane);
    EXPECT_TRUE(panes.isVisible(PanesPort::kLayerPane));
    auto* pane = dynamic_cast<TpLayerPane*>(TpPaneMgr::instance().existingPane(TpPaneMgr::kLayerPane));
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(TpLayerPaneController::instance()->layerPane(), pane) << "the controller's view";
    EXPECT_EQ(pane->list()->rows().size(), 2u) << "a row per layer";
    const qoUI::Rectangle frame = pane->getFrame();
    EXPECT_EQ(frame.x() + frame.width(), 1000) << "at the main window's right edge";

    panes.hide(PanesPort::kLayerPane);
    EXPECT_FALSE(panes.isVisible(PanesPort::kLayerPane));
    panes.show(PanesPort::kLayerPane);
    EXPECT_TRUE(panes.isVisible(PanesPort::kLayerPane));

    TpServiceRegistry::theOne().remove<PanesPort>();
    TpPaneMgr::resetInstance();
    factory.reset();
    qoUI::WindowManager::resetInstance();
}

} // namespace
