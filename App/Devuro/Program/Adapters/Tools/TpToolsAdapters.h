#pragma once

class TpServiceRegistry;

// Installs for the rest of the process what reaches the tools: the canvas
// view's neighbours, the tools' own neighbours (the canvas widget takes the
// synthetic pen), the shell's tools port and the brush side of the recorded
// view actions.  The program calls it at start-up, after the canvas
// view's adapters.
void registerToolsAdapters(TpServiceRegistry& registry);

// The tools go at shutdown, once the window controller and the tool ring
// that refer to them are gone; the tool manager stays.
void shutDownTools();
