/*
 * Saves three PaintCore settings on construction and writes them back on destruction, so nested
 * scopes must end in reverse order to restore the outer values.
 */
#include "TpPopulateScope.h"

#include "PaintManager.h"

TpPopulateScope::TpPopulateScope()
    : m_undoSuspended(PaintCore.SuspendUndo(true)), m_blur(PaintCore.IsBlurBrush()),
      m_sharpen(PaintCore.IsSharpenBrush())
{
    PaintCore.SetBlurBrush(false, false);
    PaintCore.SetSharpenBrush(false, false);
}

TpPopulateScope::~TpPopulateScope()
{
    PaintCore.SetBlurBrush(m_blur, false);
    PaintCore.SetSharpenBrush(m_sharpen, false);
    PaintCore.SuspendUndo(m_undoSuspended);
}
