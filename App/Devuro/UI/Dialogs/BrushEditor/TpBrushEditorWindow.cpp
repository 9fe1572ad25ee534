/*
 * Gives the window interface's virtual destructor its single out-of-line definition.
 */
#include "TpBrushEditorWindow.h"

TpBrushEditorWindow::~TpBrushEditorWindow() = default;
