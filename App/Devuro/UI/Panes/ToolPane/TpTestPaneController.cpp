/*
 * Keeps a single controller for the test panes and ties it to the main one of the two. The pane
 * manager owns the making of the panes: creators are registered with it, and the controller asks
 * it for a pane when one is needed. Building the controller therefore requests the test pane as
 * well.
 */
#include "TpTestPaneController.h"

#include <cstdlib>
#include <memory>

#include "TpPane.h"
#include "TpPaneMgr.h"
#include "TpResizeTestPane.h"
#include "TpTestPane.h"

namespace {

std::unique_ptr<TpTestPaneController>& controller()
{
    static std::unique_ptr<TpTestPaneController> made;
    return made;
}

} // namespace

TpTestPaneController* TpTestPaneController::instance()
{
    // The pane manager outlives the controller at the process's end.
    TpPaneMgr::instance();
    std::unique_ptr<TpTestPaneController>& made = controller();
    if (!made)
        made = std::make_unique<TpTestPaneController>();
    return made.get();
}

bool TpTestPaneController::exists()
{
    return controller() != nullptr;
}

void TpTestPaneController::resetInstance()
{
    controller().reset();
}

void TpTestPaneController::registerPanes()
{
    TpPaneMgr& panes = TpPaneMgr::instance();
    panes.registerCreator(TpPaneMgr::kTestPane, [] { return qo::Reference<TpPane>(new TpTestPane()); });
    panes.registerCreator(TpPaneMgr::kResizeTestPane,
                          [] { return qo::Reference<TpPane>(new TpResizeTestPane()); });
}

bool TpTestPaneController::wanted()
{
    // Only the variable's presence counts, so setting it to 0 or to nothing still asks for the
    // panes.
    return std::getenv(kShowVariable) != nullptr;
}

TpTestPaneController::TpTestPaneController()
{
    // This is the one place where the class attaches itself. If no pane comes back here, a later
    // request does not make up for it.
    if (TpPane* made = testPane())
        made->setController(this);
}

TpTestPaneController::~TpTestPaneController()
{
    // Detaches only while the pane still points at this object, so a controller set since then
    // stays in place.
    if (TpPane* made = TpPaneMgr::instance().existingPane(TpPaneMgr::kTestPane))
        if (made->controller() == this)
            made->setController(nullptr);
}

TpPane* TpTestPaneController::pane()
{
    return testPane();
}

TpPane* TpTestPaneController::testPane()
{
    return TpPaneMgr::instance().testPane();
}

TpPane* TpTestPaneController::testResizePane()
{
    return TpPaneMgr::instance().resizeTestPane();
}

void TpTestPaneController::onClose()
{
    hide();
}
