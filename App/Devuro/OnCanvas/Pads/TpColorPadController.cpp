/*
 * Turns a colour chosen on the pad into an action that names this controller as sender, the mark
 * by which notifyColorChanged() keeps the same change from being set on the pad twice.
 */
#include "TpColorPadController.h"

#include "TpBrushActions.h"
#include "TpColorPad.h"
#include "TpDevuroToolManager.h"
#include "qoPlaybackManager.h"

namespace {

constexpr unsigned kEyeDropperTool = 7;

} // namespace

TpColorPadController* TpColorPadController::theOne()
{
    static TpColorPadController controller;
    return &controller;
}

void TpColorPadController::notifyColorChanged(const PaintColor& colour, void* sender)
{
    // The pad already shows what it sent.
    if (sender == this)
        return;
    TpColorPad::instance()->setColor(colour);
}

void TpColorPadController::onColorChanged(const PaintColor& colour)
{
    qoPlaybackManager::instance()->addAction(new TpChangeColorAction(colour, this), true);
}

void TpColorPadController::onClick(TpView*)
{
    // This closes the palette indirectly: it enables the pad, and enable() closes a palette that
    // is still visible.
    TpColorPad::instance()->onCloseColorPalette();
    TpDevuroToolManager* tools = TpDevuroToolManager::instance();
    if (tools->isFloodFillActive())
        tools->activateMomentaryTool(kEyeDropperTool);
    else
        tools->activateTool(kEyeDropperTool);
}
