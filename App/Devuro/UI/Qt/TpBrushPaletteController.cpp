/*
 * Keeps the one installed brush palette controller as a borrowed pointer.
 */
#include "TpBrushPaletteController.h"

namespace {

// Answers a reference, so install() can assign through it; it is null until then.
TpBrushPaletteController*& installed()
{
    static TpBrushPaletteController* controller = nullptr;
    return controller;
}

} // namespace

TpBrushPaletteController* TpBrushPaletteController::instance()
{
    return installed();
}

void TpBrushPaletteController::install(TpBrushPaletteController* controller)
{
    installed() = controller;
}

TpBrushPaletteController::~TpBrushPaletteController() = default;
