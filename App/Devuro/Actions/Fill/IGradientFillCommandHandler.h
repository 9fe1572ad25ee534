#pragma once

class TpGradientFillCommandState;

// What a gradient sub-tool does when one of its edits is undone or redone:
// it shows the state handed to it (or reverses its colour stops).
class IGradientFillCommandHandler
{
public:
    virtual ~IGradientFillCommandHandler() = default;

    virtual void commandSwitchFillManipulators(TpGradientFillCommandState* state) = 0;
    virtual void commandChangePositionOfManipulator(TpGradientFillCommandState* state) = 0;
    virtual void commandChangePositionOfColorBar(TpGradientFillCommandState* state) = 0;
    virtual void commandChangeColorOfColorPoint(TpGradientFillCommandState* state) = 0;
    virtual void commandAddColorPoint(TpGradientFillCommandState* state) = 0;
    virtual void commandDelColorPoint(TpGradientFillCommandState* state) = 0;
    virtual void commandReverseColorSequence() = 0;
    virtual void commandGradientColorChanged(TpGradientFillCommandState* state) = 0;
};
