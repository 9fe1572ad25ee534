/*
 * Answers for the tool options bar alone, passing requests to its controller.
 */
#include "TpToolOptionsAnswers.h"

#include "TpToolOptionsPaneController.h"
#include "TpToolOptionsPanel.h"

namespace {

TpToolOptionsPaneController& optionsBar() { return *TpToolOptionsPaneController::instance(); }

} // namespace

namespace TpToolOptionsAnswers {

bool answers(PanesPort::Pane pane) { return pane == PanesPort::kToolOptions; }

bool isVisible(PanesPort::Pane pane) { return answers(pane) && optionsBar().isVisible(); }

// Does nothing for other panes, which lets TpPanesAdapter call it without asking answers first.
void show(PanesPort::Pane pane)
{
    if (answers(pane))
        optionsBar().show();
}

void hide(PanesPort::Pane pane)
{
    if (answers(pane))
        optionsBar().hide();
}

void registerPanes()
{
    TpToolOptionsPanel::registerPane();
    // Makes the controller, after the panel is registered as with the tool bar.
    optionsBar();
}

} // namespace TpToolOptionsAnswers
