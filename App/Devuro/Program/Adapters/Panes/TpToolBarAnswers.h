#pragma once

#include "PanesPort.h"

// The tool bar's side of the panes port: whether it is shown, showing and
// hiding it, and the tools' reports of becoming active or inactive.  Also
// what the documents ask of it through their panes link: Undo and Redo
// follow the current document's undo manager.
namespace TpToolBarAnswers {

// Whether the pane is the tool bar's to answer.
bool answers(PanesPort::Pane pane);
bool isVisible(PanesPort::Pane pane);
void show(PanesPort::Pane pane);
void hide(PanesPort::Pane pane);
void onToolChanged(int toolKind, bool active);
// The documents' panes link asks this of the tool bar.
void updateUndoConnection();

// Gives the pane manager the tool bar and makes its controller.
void registerPanes();

} // namespace TpToolBarAnswers
