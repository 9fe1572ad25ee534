#pragma once

class TpServiceRegistry;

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
