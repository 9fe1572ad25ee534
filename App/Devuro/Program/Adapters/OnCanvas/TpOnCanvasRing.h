#pragma once

class TpDevuroZavedu;
class TpMM;
class TpZaveduLink;

// The program's one tool ring, made for the canvas view that asks for it and
// reached by the canvas view's, the tools' and the recorded actions'
// neighbours, whose calls name no view: the ring of the last view made
// answers them.  Main thread only.
namespace TpOnCanvasRing {

// Null before a view made it and after its release.
TpDevuroZavedu* ring();
// A new ring for the current canvas view, in place of any earlier one;
// false without a view.
bool make();
void release();
// The application's tool-ring menus; null before the shell made them.
TpMM* menus();
// What the documents install to reach the ring: its undo buttons follow the
// current document's undo manager.
TpZaveduLink& link();

} // namespace TpOnCanvasRing
