/*
 * Answers for the tool bar alone, passing requests to its controller and ignoring those that name
 * another pane.
 */
#include "TpToolBarAnswers.h"

#include "TpToolPane.h"
#include "TpToolPaneController.h"

namespace {

TpToolPaneController& toolBar() { return *TpToolPaneController::instance(); }

} // namespace

namespace TpToolBarAnswers {

bool answers(PanesPort::Pane pane) { return pane == PanesPort::kToolPane; }

// The pane is checked first, so asking about another pane gives false without reaching the
// controller.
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

void updateUndoConnection() { toolBar().updateUndoConnection(); }

void registerPanes()
{
    // The pane first: the controller takes it as it is made.
    TpToolPane::registerPane();
    // Called for its effect of making the controller.
    toolBar();
}

} // namespace TpToolBarAnswers
