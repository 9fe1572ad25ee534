#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CommandTestSupport.h"
#include "PaneFrameworkTestSupport.h"
#include "RecordingResourceManager.h"
#include "TestFactory.h"
#include "TpPaneMgr.h"
#include "TpPaneUtil.h"
#include "TpToolItems.h"
#include "TpToolPane.h"
#include "TpToolPaneController.h"
#include "qoUIMouseEvent.h"
#include "qoUIWindowLayoutItem.h"
#include "qoUIWindowManager.h"

// The tool bar over the shell's real command manager with a fake of every
// port (whose log records the commands' effects), on the toolkit's test
// factory with the application's fake main window at (0, 0, 1000, 800).
class ToolBarTest : public CommandTest
{
protected:
    static inline const qoUI::Rectangle kMainFrame{0, 0, 1000, 800};

    void SetUp() override
    {
        CommandTest::SetUp();
        TpToolItems::resetInstance();
        TpToolPaneController::resetInstance();
        resources.emplace();
        factory = freshPaneToolkit(kMainFrame);
        main = factory->fakeMainWindow();
        TpToolPane::registerPane();
        controller = TpToolPaneController::instance();
    }
    void TearDown() override
    {
        TpToolPaneController::resetInstance();
        TpPaneMgr::resetInstance();
        factory.reset();
        qoUI::WindowManager::resetInstance();
        resources.reset();
        TpToolItems::resetInstance();
        CommandTest::TearDown();
    }

    // The bar shown, as Window > Toolbar shows it.
    TpToolPane& shownBar()
    {
        controller->show();
        return *controller->toolPane();
    }
    qoUI::WindowLayoutItem* button(unsigned int id) { return controller->toolPane()->findItem(id); }
    qoUI::WindowLayoutItemRep::EState look(unsigned int id) { return button(id)->itemRep()->state(); }

    // A left press and release at the middle of the button, as the
    // platform's view delivers them.
    void click(unsigned int id)
    {
        TpToolPane& bar = *controller->toolPane();
        const qoUI::Rectangle r = frameOnBar(button(id));
        const double x = r.x() + r.width() / 2, y = r.y() + r.height() / 2;
        send(bar, x, y, qoUI::MouseEvent::kLeftButton, qoUI::MouseEvent::kLeftButton);
        send(bar, x, y, qoUI::MouseEvent::kLeftButton, 0);
    }
    void hover(unsigned int id)
    {
        const qoUI::Rectangle r = frameOnBar(button(id));
        send(*controller->toolPane(), r.x() + r.width() / 2, r.y() + r.height() / 2, 0, 0);
    }
    static void send(TpToolPane& bar, double x, double y, int newButton, int buttons)
    {
        const qoUI::Rectangle f = bar.getFrame();
        qoUI::MouseEvent event(qoLinear::Point2(x, y), qoLinear::Point2(x, f.height() - y),
                               qoLinear::Point2(f.x() + x, f.y() + y), newButton, buttons, 1, 0);
        bar.onMouseEvent(event);
    }
    // The item's rectangle on the bar.
    qoUI::Rectangle frameOnBar(qoUI::WindowLayoutItem* item)
    {
        qoUI::Rectangle r;
        TpPaneUtil::itemRegion(controller->toolPane(), item, r);
        return r;
    }

    std::optional<RecordingResourceManager> resources;
    std::unique_ptr<TestFactory> factory;
    qoUI::FakeMainWindow* main = nullptr;
    TpToolPaneController* controller = nullptr;
};
