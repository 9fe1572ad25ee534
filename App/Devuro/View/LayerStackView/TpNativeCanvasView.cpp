/*
 * Gives the native view interface its virtual destructor, defined out of line.
 */
#include "TpNativeCanvasView.h"

TpNativeCanvasView::~TpNativeCanvasView() = default;
