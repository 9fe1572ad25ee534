#include "TpToolBarAnswers.h"

#include "TpPanesLink.h"
#include "TpToolPane.h"
#include "TpToolPaneController.h"

namespace {

TpToolPaneController& toolBar() { return *TpToolPaneController::instance(); }

// The documents reach the tool bar's undo buttons through this link.
class ToolBarPanesLink : public TpPanesLink
{
public:
    void updateToolPaneUndoConnection() override { toolBar().updateUndoConnection(); }
};

} // namespace

namespace TpToolBarAnswers {

bool answers(PanesPort::Pane pane) { return pane == PanesPort::kToolPane; }

bool isVisible(PanesPort::Pane pane) { return answers(pane) && toolBar().isVisible(); }

void show(PanesPort::Pane pane)
{
    if (answers(pane))
        toolBar().show();
}

void hide(PanesPort::Pane pane)
{
    if (answers(pane))
        toolBar().hide();
}

void onToolChanged(int toolKind, bool active) { toolBar().onToolChanged(toolKind, active); }

void registerPanes()
{
    static ToolBarPanesLink link;
    // The pane first: the controller takes it as it is made.
    TpToolPane::registerPane();
    toolBar();
    TpPanesLink::install(&link);
}

} // namespace TpToolBarAnswers
