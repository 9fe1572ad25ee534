/*
 * Runs a real tool options bar against a recorded tool and a plain tool bar, with mouse events
 * made by hand. A test fills the bar through the controller, sends events in the bar's own
 * coordinates and reads the delegate's list for what came back. The controller, the pane manager
 * and the stored preferences are shared by the whole process, so they are reset around each test.
 * The pane creators are registered before the controller is asked for its panel, because the pane
 * manager makes the bar on its first request.
 */
#pragma once

#include <string>
#include <vector>

#include <QLabel>
#include <QMainWindow>

#include "PaneFrameworkTestSupport.h"
#include "TpModelessDialogManager.h"
#include "TpPaneMgr.h"
#include "TpPaneUtil.h"
#include "TpQHUDText.h"
#include "TpQWindowMgr.h"
#include "TpToolOptionsPaneController.h"
#include "TpToolOptionsPanel.h"
#include "qoPersistentData.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowLayout.h"
#include "qoUIWindowLayoutItem.h"
#include "qoUIWindowManager.h"

// What the bar told the tool, one line per call.
class RecordingDelegate : public IToolOptionsPanelDelegate
{
public:
    void onButtonClicked(unsigned id) override { log("clicked " + std::to_string(id)); }
    void onButtonDoubleClicked(unsigned id) override { log("double " + std::to_string(id)); }
    void onRegulatorValueChanged(unsigned id, int value) override
    {
        // The id comes before the value, so regulator 9 moved to 30 is logged as "value 9 30".
        log("value " + std::to_string(id) + " " + std::to_string(value));
    }
    void onRegulatorValueChangeFinished(unsigned id) override { log("finished " + std::to_string(id)); }
    void onNumberEditboxValueChanged(unsigned id, int value) override
    {
        log("number " + std::to_string(id) + " " + std::to_string(value));
    }
    void onReset() override { log("reset"); }

    void log(const std::string& line) { calls.push_back(line); }
    std::vector<std::string> calls;
};

// A stand-in for the tool bar: a pane of 400 x 44 at a place of the test's.
class StandInToolBar : public TpPane
{
public:
    void onInit() override
    {
        TpPane::onInit();
        auto* body = new qoUI::WindowLayoutItem("body");
        body->setSize(400, 44);
        rootLayout()->addItem(body);
        rootLayout()->calcAndUpdateLayoutRect();
    }
};

// The options bar on the test factory, its main window at (0, 0, 1000,
// 800), with the tool bar's slot holding the stand-in, the panes'
// preferences at their defaults, and a shown main window for the heads-up
// text.
class OptionsBarTest : public PaneFixture
{
protected:
    OptionsBarTest()
    {
        // Made by the first test to run and shared by the later ones; the static keeps a second
        // window from being made.
        static QMainWindow* hudHost = [] {
            auto* host = new QMainWindow();
            host->resize(800, 600);
            host->show();
            TpQWindowMgr::instance()->setMainWindow(host);
            return host;
        }();
        (void)hudHost;
        // A stored place outlives the test that set it and wins over the computed default, so it
        // is cleared before the bar exists.
        TpModelessDialogManager::theOne().OnToResetData(qoPersistentData::PrefResetType(16));
        TpPaneMgr::instance().registerCreator(TpPaneMgr::kToolPane,
                                              [] { return qo::Reference<TpPane>(new StandInToolBar()); });
        TpToolOptionsPanel::registerPane();
        controller = TpToolOptionsPaneController::instance();
        controller->setDelegate(&delegate);
        bar = controller->panel();
    }
    ~OptionsBarTest() override
    {
        TpQHUDText::theOne()->hide();
        TpToolOptionsPaneController::resetInstance();
        TpPaneMgr::resetInstance();
        // Comes after the panes are gone, so that a place stored during the test does not reach
        // the next one.
        TpModelessDialogManager::theOne().OnToResetData(qoPersistentData::PrefResetType(16));
    }

    // The tool bar shown with its frame.
    TpPane& shownToolBar(const qoUI::Rectangle& frame)
    {
        TpPane& toolBar = *TpPaneMgr::instance().toolPane();
        toolBar.realizeWindow();
        toolBar.raiseWindow();
        toolBar.setFrame(frame);
        return toolBar;
    }

    qoUI::Rectangle onBar(qoUI::WindowLayoutItem* item)
    {
        qoUI::Rectangle r;
        TpPaneUtil::itemRegion(bar, item, r);
        return r;
    }
    // Takes x and y from the bar's lower left corner, y growing upwards. For a bar 44 high at
    // (300, 456), the point (20, 10) is sent as (20, 10), as (20, 34) measured from the top, and
    // as (320, 466) outside the bar. newButton is the button that changed, 0 for a plain move;
    // buttons are those still held.
    void send(double x, double y, int newButton, int buttons, int clicks = 1)
    {
        const qoUI::Rectangle f = bar->getFrame();
        qoUI::MouseEvent event(qoLinear::Point2(x, y), qoLinear::Point2(x, f.height() - y),
                               qoLinear::Point2(f.x() + x, f.y() + y), newButton, buttons, clicks, 0);
        bar->onMouseEvent(event);
    }
    void press(double x, double y) { send(x, y, qoUI::MouseEvent::kLeftButton, qoUI::MouseEvent::kLeftButton); }
    void drag(double x, double y) { send(x, y, 0, qoUI::MouseEvent::kLeftButton); }
    void release(double x, double y) { send(x, y, qoUI::MouseEvent::kLeftButton, 0); }
    // A press and a release at the item's middle.
    void click(qoUI::WindowLayoutItem* item)
    {
        const qoUI::Rectangle r = onBar(item);
        press(r.x() + r.width() / 2, r.y() + r.height() / 2);
        release(r.x() + r.width() / 2, r.y() + r.height() / 2);
    }
    // The first item of the row with that name.
    qoUI::WindowLayoutItem* itemNamed(const char* name)
    {
        // Gives null when no item matches; the item stays the bar's, so the pointer is good only
        // until a reset drops it.
        for (const auto& item : bar->contentLayout()->items())
            if (item->name() == qoString::CString(name))
                return item.get();
        return nullptr;
    }
    static std::string hudText() { return TpQHUDText::theOne()->label()->text().toStdString(); }
    static bool hudShown() { return TpQHUDText::theOne()->label()->isVisible(); }

    RecordingDelegate delegate;
    // Both are borrowed. A test that resets the controller's instance has to fetch this pointer
    // again before using it.
    TpToolOptionsPaneController* controller = nullptr;
    TpToolOptionsPanel* bar = nullptr;
};
