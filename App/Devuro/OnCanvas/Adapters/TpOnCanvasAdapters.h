#pragma once

class TpServiceRegistry;

// Installs for the rest of the process what reaches the on-canvas controls:
// the shell's on-canvas port.  The program calls it at start-up.
void registerOnCanvasAdapters(TpServiceRegistry& registry);
