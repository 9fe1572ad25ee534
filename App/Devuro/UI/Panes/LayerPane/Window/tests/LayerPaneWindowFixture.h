#pragma once

// The layer pane shown on the toolkit's test factory over a real stack, as
// the pane's tests find it, and the pointer as the platform's view delivers
// it.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "PaintManager.h"
#include "PaneFrameworkTestSupport.h"
#include "ShellFakes.h"
#include "TestFactory.h"
#include "TpCallLog.h"
#include "TpLayerLayout.h"
#include "TpLayerPane.h"
#include "TpLayerPaneController.h"
#include "TpLayerPaneFooterLayout.h"
#include "TpLayerPaneLink.h"
#include "TpLayersLayout.h"
#include "TpPaneMgr.h"
#include "TpPaneUtil.h"
#include "TpServiceRegistry.h"
#include "UndoCanvas.h"
#include "qoAction.h"
#include "qoActionList.h"
#include "qoPlaybackManager.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowManager.h"
#include "qoUndoManager.h"

// A canvas of `layers` layers named "A", "B", … bottom up, the top one
// current, and the layer pane shown on the test factory beside a main
// window at (0, 0, 1000, 800), recording what the user does.
class LayerPaneWindowTest : public testing::Test
{
protected:
    void SetUp() override { open(layerCount()); }
    virtual int layerCount() const { return 3; }
    void TearDown() override { close(); }

    void open(int layers)
    {
        for (int i = 1; i < layers; ++i)
            addLayer();
        for (int i = 1; i <= layers; ++i)
            PaintCore.SetLayerName(qoString::IString(std::wstring(1, wchar_t(L'A' + i - 1)).c_str()), i,
                                   canvas.stack());
        canvas.manager().clearAllGroups();
        TpPanesLink::install(&link);
        while (controller.updateBlockCount() > 0)
            controller.setUpdatesBlocked(false, false);
        controller.needClearMultiSelectedStatus(false);
        TpServiceRegistry::theOne().install<CanvasViewPort>(std::make_unique<FakeCanvasViewPort>(calls));
        factory = freshPaneToolkit(qoUI::Rectangle(0, 0, 1000, 800));
        TpLayerPane::registerPane();
        TpLayerPaneController::instance()->show();
        pane = dynamic_cast<TpLayerPane*>(TpLayerPaneController::instance()->pane());
        ASSERT_NE(pane, nullptr);
        pane->updateAllLayout(true);
        qoPlaybackManager::instance()->startRecording();
    }
    void close()
    {
        qoPlaybackManager::instance()->stopRecording();
        qoPlaybackManager::instance()->startRecording();
        qoPlaybackManager::instance()->stopRecording();
        TpPaneMgr::resetInstance();
        factory.reset();
        qoUI::WindowManager::resetInstance();
        // The application's shutdown may have deleted the controller.
        if (TpLayerPaneController* c = TpLayerPaneController::existingInstance())
            c->setLayerPane(nullptr);
        TpServiceRegistry::theOne().remove<CanvasViewPort>();
        TpPanesLink::install(&canvas.neighbours);
    }

    FakeCanvasViewPort& view() { return static_cast<FakeCanvasViewPort&>(tpPort<CanvasViewPort>()); }
    TpLayersLayout& list() { return *pane->list(); }
    TpLayerLayout& row(int layer) { return static_cast<TpLayerLayout&>(*list().rows()[layer - 1]); }
    qoActionList& recorded() { return qoPlaybackManager::instance()->getActions(); }
    std::string lastRecorded()
    {
        return recorded().numItems() ? recorded().at(recorded().numItems() - 1)->stringName().asChar() : "";
    }
    bool hidden(int layer) { return !PaintCore.isLayerActive(layer, canvas.stack(), nullptr); }

    qoUI::Rectangle region(qoUI::WindowLayoutItem* item)
    {
        qoUI::Rectangle r;
        TpPaneUtil::itemRegion(pane, item, r);
        return r;
    }
    void send(double x, double y, int newButton, int buttons, int modifiers = 0)
    {
        const qoUI::Rectangle f = pane->getFrame();
        qoUI::MouseEvent event(qoLinear::Point2(x, y), qoLinear::Point2(x, f.height() - y),
                               qoLinear::Point2(f.x() + x, f.y() + y), newButton, buttons, 1, modifiers);
        pane->onMouseEvent(event);
    }
    // A press and release at the item's centre, as the platform's view
    // delivers them; dragged: three moves with the button held in between.
    void click(qoUI::WindowLayoutItem* item, int modifiers = 0, bool dragged = false)
    {
        const qoUI::Rectangle r = region(item);
        const double x = r.x() + r.width() / 2, y = r.y() + r.height() / 2;
        const int left = qoUI::MouseEvent::kLeftButton;
        send(x, y, left, left, modifiers);
        for (int i = 1; dragged && i <= 3; ++i)
            send(x + i, y - i, 0, left, modifiers);
        send(x, y, left, 0, modifiers);
    }
    // A click on the row's picture, left of its gauge.
    void clickRow(int layer, int modifiers = 0)
    {
        const qoUI::Rectangle r = region(&row(layer));
        const int left = qoUI::MouseEvent::kLeftButton;
        send(r.x() + 60, r.y() + 10, left, left, modifiers);
        send(r.x() + 60, r.y() + 10, left, 0, modifiers);
    }
    // A plain layer above the current one, made current.
    void addLayer()
    {
        PaintCore.AddLayer(nullptr, nullptr, false, false, false, canvas.stack(), false, 0, 0, -2, true, false, false,
                           nullptr, true);
    }
    qo::vector<int> selection() { return list().getMultiSelectedLayer(); }
    std::string names()
    {
        std::string out;
        for (int i = 1; i <= PaintCore.GetLayerCount(canvas.stack(), true); ++i)
            out += PaintCore.GetLayerName(i, canvas.stack()).asUTF8();
        return out;
    }
    // A press at the item's point (fractions of its width and height from
    // its lower-left corner), then moves with the button held to each
    // point of the pane; no release.
    void pressAndDrag(qoUI::WindowLayoutItem* item, double fx, double fy, std::initializer_list<qoLinear::Point2> moves)
    {
        const qoUI::Rectangle r = region(item);
        const int left = qoUI::MouseEvent::kLeftButton;
        send(r.x() + r.width() * fx, r.y() + r.height() * fy, left, left);
        for (const qoLinear::Point2& p : moves)
            send(p.x, p.y, 0, left);
    }
    void release(double x, double y) { send(x, y, qoUI::MouseEvent::kLeftButton, 0); }
    // A point of the pane at fractions of the row's height from its bottom.
    qoLinear::Point2 inRow(int layer, double fy)
    {
        const qoUI::Rectangle r = region(&row(layer));
        return qoLinear::Point2(r.x() + 60, r.y() + r.height() * fy);
    }
    static qo::vector<int> layers(std::initializer_list<int> values)
    {
        qo::vector<int> out;
        for (int v : values)
            out.push_back(v);
        return out;
    }

    UndoCanvas canvas;
    TpLayerPaneLink link;
    TpCallLog calls;
    TpLayerPaneController& controller = *TpLayerPaneController::instance();
    std::unique_ptr<TestFactory> factory;
    TpLayerPane* pane = nullptr;
};
