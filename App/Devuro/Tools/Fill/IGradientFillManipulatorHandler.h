#pragma once

#include "PaintColor.h"
#include "TpGradientFillCommand.h"
#include "qoReference.h"

// What the gradient's on-canvas editor asks of the gradient fill that owns
// it: an edit as one step of the open gradient, the gradient drawn again
// from the fill context, and a stop that became the selected one.
class IGradientFillManipulatorHandler
{
public:
    virtual ~IGradientFillManipulatorHandler() = default;

    virtual void onPushUndoCommand(TpGradientFillCommand::commandID id,
                                   qo::Reference<TpGradientFillCommandState> before,
                                   qo::Reference<TpGradientFillCommandState> after) = 0;
    // The palette is told of the stops too when asked; false when nothing
    // could be drawn.
    virtual bool onChangeFillContext(bool notifyPalette) = 0;
    virtual void onSelectedColorMainpChanged(const PaintColor& colour, void* sender) = 0;
};
