#pragma once

// What the canvas-wide undo commands share.
namespace TpCanvasCrop {

// Cuts every layer of the stack (-2: the current one) to the canvas, each as
// an engine record of the open undo group, so that a flip or turn of the
// canvas moves only what shows; the current layer stays current.
void cropLayersToCanvas(int stack);

} // namespace TpCanvasCrop
