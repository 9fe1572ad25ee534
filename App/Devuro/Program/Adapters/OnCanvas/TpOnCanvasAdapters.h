#pragma once

class TpServiceRegistry;
namespace qoRTB {
class SignalVoid;
}

// Installs for the rest of the process what reaches the controls over the
// canvas: the shell's on-canvas port (the colour puck, the tool-ring menus
// file, the marking menus), the canvas view's, the tools' and the recorded
// view actions' neighbours, which answer for the tool ring and the colour pad
// and otherwise as the tools' do, and the documents' link to the ring.  The program calls it at start-up, after the
// tools' adapters.
void registerOnCanvasAdapters(TpServiceRegistry& registry);

// The tool ring and the colour pad go at shutdown, before the tools and the
// marking menus.
void shutDownOnCanvas();

// After start-up: the application's shutdown signal takes the tool ring and
// the colour pad, then the tools, ahead of what start-up connected to it
// (the brush manager's and the auto-save's handlers), and so before the
// brush database and the engine shut down.
void shutDownOnCanvasAndToolsAt(qoRTB::SignalVoid& shutdown);
