#pragma once

#include "qoUndoCommand.h"

class ColorAdjustParm;

// Marks the undo step of a colour adjustment of the current layer; the
// change of pixels is the engine's record in the same step.
class TpAdjustColorCommand : public qoUndo::Command
{
public:
    enum AdjustType : int {
        kBrightnessContrast = 0,
        kHueSaturationLightness = 1,
        kColorBalance = 2,
        kGrayscale = 3,
        kInvert = 4, // and any later type
    };

    // An "AdjustColor" step with the four values of the type; false,
    // changing nothing, without an undo manager.
    static bool performCommand(AdjustType type, const float* values);
    // The engine's parameters for the type and its four values.
    static void buildParameters(AdjustType type, const float* values, ColorAdjustParm& parm);

    bool commandDoIt() override { return true; }
    bool commandUndoIt() override { return true; }

private:
    explicit TpAdjustColorCommand(qoUndo::Group* group);
};
