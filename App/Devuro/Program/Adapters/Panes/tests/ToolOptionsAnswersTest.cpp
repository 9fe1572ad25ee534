// The panes port's options bar answers as the program installs them, over
// the real options bar on the toolkit's test factory.

#include <gtest/gtest.h>

#include <memory>

#include "PaneFrameworkTestSupport.h"
#include "TestFactory.h"
#include "TpPaneMgr.h"
#include "TpPanesAdapter.h"
#include "TpServiceRegistry.h"
#include "TpToolItems.h"
#include "TpToolOptionsPaneController.h"
#include "TpToolPaneController.h"
#include "qoUIWindowManager.h"

namespace {

// Builds a fresh pane toolkit with the real adapters for one test and takes it down again.
// TpToolItems is reset before the toolkit is made, so entries left by an earlier test don't reach
// this one.
struct OptionsBarProgram
{
    OptionsBarProgram()
    {
        TpToolItems::resetInstance();
        factory = freshPaneToolkit(qoUI::Rectangle(0, 0, 1000, 800));
        registerPanesAdapters(TpServiceRegistry::theOne());
    }
    // The port goes before the controllers and the pane manager it answers for, and the factory
    // before the window manager, so the next test finds fresh singletons.
    ~OptionsBarProgram()
    {
        TpServiceRegistry::theOne().remove<PanesPort>();
        TpToolOptionsPaneController::resetInstance();
        TpToolPaneController::resetInstance();
        TpPaneMgr::resetInstance();
        factory.reset();
        qoUI::WindowManager::resetInstance();
        TpToolItems::resetInstance();
    }

    std::unique_ptr<TestFactory> factory;
};

TEST(ToolOptionsAnswers, TheBarTheToolsFillShowsAndHidesThroughThePort)
{
    OptionsBarProgram program;
    TpToolOptionsPanelController* bar = TpToolOptionsPanelController::instance();
    // The tools fill the bar through the base class's instance while the port shows the concrete
    // one. Were they two objects, the button added below would never appear.
    ASSERT_EQ(bar, TpToolOptionsPaneController::instance()) << "installed for the tools";
    PanesPort& panes = tpPort<PanesPort>();

    panes.show(PanesPort::kToolOptions);
    EXPECT_FALSE(panes.isVisible(PanesPort::kToolOptions)) << "nothing in it";
    bar->addButton(11, L"Invert", L"select_invert.png");
    // The same call that left the empty bar hidden now shows it, because it holds one button.
    panes.show(PanesPort::kToolOptions);
    EXPECT_TRUE(panes.isVisible(PanesPort::kToolOptions));
    EXPECT_FALSE(panes.isVisible(PanesPort::kToolPane)) << "the tool bar is another pane";
    panes.hide(PanesPort::kToolOptions);
    EXPECT_FALSE(panes.isVisible(PanesPort::kToolOptions));
    // The tools' own view of the bar must agree with the port's answer.
    EXPECT_FALSE(bar->isVisible());
}

} // namespace
