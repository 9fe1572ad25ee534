#pragma once

#include "OnCanvasPort.h"

// The shell's on-canvas port in the program: the colour puck is the colour
// pad.
class TpOnCanvasPortAdapter : public OnCanvasPort
{
public:
    bool isColorPuckVisible() override;
    void toggleColorPuck() override;
    void initColorPuck() override;
};
