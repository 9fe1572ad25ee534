/*
 * Forwards the shell's colour puck calls to the single TpColorPad and keeps no state itself.
 */
#include "TpOnCanvasPortAdapter.h"

#include "TpColorPad.h"

bool TpOnCanvasPortAdapter::isColorPuckVisible()
{
    return TpColorPad::instance()->visible();
}

void TpOnCanvasPortAdapter::toggleColorPuck()
{
    TpColorPad::instance()->toggle();
}

void TpOnCanvasPortAdapter::initColorPuck()
{
    TpColorPad::instance()->init();
}
