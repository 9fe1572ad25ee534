#pragma once

#include "PanesPort.h"

// The tool options bar's side of the panes port: whether it is shown,
// showing it (only with content) and hiding it.
namespace TpToolOptionsAnswers {

// Whether the pane is the options bar's to answer.
bool answers(PanesPort::Pane pane);
bool isVisible(PanesPort::Pane pane);
void show(PanesPort::Pane pane);
void hide(PanesPort::Pane pane);

// Gives the pane manager the options bar and installs its controller as
// the bar the tools fill.
void registerPanes();

} // namespace TpToolOptionsAnswers
