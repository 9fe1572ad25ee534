/*
 * Gives the delegate interface's virtual destructor its single out-of-line definition.
 */
#include "TpBrushEditorDialogDelegate.h"

TpBrushParameterDelegate::~TpBrushParameterDelegate() = default;
