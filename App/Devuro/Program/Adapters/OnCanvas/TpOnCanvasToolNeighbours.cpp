/*
 * Passes the tools' calls to three receivers: the colour pad, the tool ring and the colour editor.
 * The pad and the editors are reached through their single instances, while the ring is looked up
 * on each call and may be absent; then the icon and colour calls do nothing. No state is kept
 * here.
 */
#include "TpOnCanvasToolNeighbours.h"

#include "TpColorPad.h"
#include "TpColorPadController.h"
#include "TpDevuroZavedu.h"
#include "TpOnCanvasRing.h"
#include "TpQColorEditorWindowController.h"
#include "TpSystemColorEditorController.h"

bool TpOnCanvasToolNeighbours::colorPadHandleEvent(const TpPenEvent& event)
{
    return TpColorPad::instance()->HandleEvent(event);
}

bool TpOnCanvasToolNeighbours::colorPadPenMoveInAir(const TpPenEvent& event)
{
    return TpColorPad::instance()->OnPenMoveInAir(event);
}

void TpOnCanvasToolNeighbours::colorPadPreviewColor(const PaintColor& colour, void* sender)
{
    // The sender travels with the colour, so that the controller can tell whose change it is.
    TpColorPadController::theOne()->notifyColorChanged(colour, sender);
}

void TpOnCanvasToolNeighbours::setColorPadEnabled(bool enabled)
{
    TpColorPad::instance()->enable(enabled);
}

bool TpOnCanvasToolNeighbours::isPenOverZavedu(int x, int y)
{
    TpDevuroZavedu* ring = TpOnCanvasRing::ring();
    // Without a ring the pen is over nothing, so the tool keeps the event.
    return ring && ring->isPenOverZavedu(x, y);
}

void TpOnCanvasToolNeighbours::setCurrentToolIcon(ilVQMemoryImg* normal, ilVQMemoryImg* highDensity)
{
    if (TpDevuroZavedu* ring = TpOnCanvasRing::ring())
        ring->SetCurrentToolIcon(normal, highDensity);
}

void TpOnCanvasToolNeighbours::setZaveduColor(const PaintColor& colour)
{
    if (TpDevuroZavedu* ring = TpOnCanvasRing::ring())
        ring->SetCurrentColor(colour);
}

void TpOnCanvasToolNeighbours::pushEyeDropperButton(bool systemEditor)
{
    // The caller says which editor is meant; the preference is not consulted here. The pop has to
    // be given the same flag as its push to reach the same controller.
    if (systemEditor)
        TpSystemColorEditorController::theOne()->pushEyeDropperButton();
    else
        TpQColorEditorWindowController::instance()->pushEyeDropperButton();
}

void TpOnCanvasToolNeighbours::popEyeDropperButton(bool systemEditor)
{
    if (systemEditor)
        TpSystemColorEditorController::theOne()->popEyeDropperButton();
    else
        TpQColorEditorWindowController::instance()->popEyeDropperButton();
}

void TpOnCanvasToolNeighbours::colorEditorPreviewColor(const PaintColor& colour)
{
    TpQColorEditorWindowController::instance()->onEyeDropperChangedColor(colour);
}

void TpOnCanvasToolNeighbours::colorEditorRestorePreColor()
{
    TpQColorEditorWindowController::instance()->restorePreColor();
}
