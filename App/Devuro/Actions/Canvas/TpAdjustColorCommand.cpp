/*
 * Adjusts the colours of the current layer as one undo step. performCommand opens an undo group,
 * puts in it a command that itself changes nothing, has buildParameters turn the type and its
 * values into engine parameters, and hands those to PaintCore.ColorAdjust. The engine's record
 * joins the same group, so the group has to be set before the adjustment and taken away after it.
 */
#include "TpAdjustColorCommand.h"

#include <cmath>

#include "ColorAdjustParm.h"
#include "ImageAnalysisData.h"
#include "PaintManager.h"
#include "TpLayerCommandSupport.h"
#include "TpPaintCoreCommand.h"
#include "qoUndoManager.h"

TpAdjustColorCommand::TpAdjustColorCommand(qoUndo::Group* group) : qoUndo::Command(group, nullptr) {}

void TpAdjustColorCommand::buildParameters(AdjustType type, const float* values, ColorAdjustParm& parm)
{
    switch (type) {
    case kBrightnessContrast:
        parm.AccumulateBrightnessAndContrastParm(ColorAdjustParm::kAllRanges, values[0], values[1]);
        parm.SetAdjustType(ColorAdjustParm::kBrightnessContrast);
        break;
    // Hue goes in negated: a value of 30 is passed as a shift of -30, while saturation and
    // lightness keep their sign.
    case kHueSaturationLightness: {
        // A lightness of exactly 0 would leave the engine's lightness pass
        // out, which changes how hue and saturation combine.
        const float hue[2] = {0, -values[0]}, saturation[2] = {0, values[1]},
                    lightness[2] = {0, values[2] == 0 ? 0.01f : values[2]};
        parm.SetAdjustHueType(ColorAdjustParm::kShift);
        parm.AccumulateAllColorParm(false, hue, saturation, lightness);
        parm.SetAdjustType(ColorAdjustParm::kHSLAllColor);
        break;
    }
    // The sign of each of the first three values picks one of two opposite colours, and its size
    // the amount: -0.3 in values[0] gives 0.3 of cyan, 0.3 gives 0.3 of red.
    case kColorBalance:
        parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges,
                                        values[0] > 0 ? ColorAdjustParm::kRed : ColorAdjustParm::kCyan,
                                        std::fabs(values[0]));
        parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges,
                                        values[1] > 0 ? ColorAdjustParm::kGreen : ColorAdjustParm::kMagenta,
                                        std::fabs(values[1]));
        parm.AccumulateColorBalanceParm(ColorAdjustParm::kAllRanges,
                                        values[2] > 0 ? ColorAdjustParm::kBlue : ColorAdjustParm::kYellow,
                                        std::fabs(values[2]));
        parm.SetColorBalanceAddHueToGray(values[3] > 0);
        parm.SetAdjustType(ColorAdjustParm::kColorBalance);
        break;
    // Fixed figures: values is not read here, so a recording needs none for this type.
    case kGrayscale: {
        const float hue[2] = {0, 0}, saturation[2] = {0, -1}, lightness[2] = {0, 0.1f};
        parm.SetAdjustHueType(ColorAdjustParm::kShift);
        parm.AccumulateAllColorParm(false, hue, saturation, lightness);
        parm.SetAdjustType(ColorAdjustParm::kHSLAllColor);
        break;
    }
    default:
        parm.SetAdjustType(ColorAdjustParm::kColorInvert);
        break;
    }
}

bool TpAdjustColorCommand::performCommand(AdjustType type, const float* values)
{
    // Tested before the brush preview is cleared, so that a refusal leaves everything as it was.
    if (!qoUndo::getInstalledManager())
        return false;
    PaintCore.ClearBrushPreview(true, false);
    qoUndo::Group* group = TpLayerCommandSupport::newGroup("AdjustColor");
    if (!group)
        return false;
    TpPaintCoreCommand::setUndoGroup(group);
    new TpAdjustColorCommand(group);
    ColorAdjustParm parm;
    buildParameters(type, values, parm);
    qo::Reference<ImageAnalysisData> analysis;
    PaintCore.ColorAdjust(PaintCore.GetLayerHandle(PaintCore.GetCurrentLayer(-2), -2, true), -2, &parm, analysis);
    analysis = nullptr;
    // A group left set would go on taking the engine's records of later changes.
    TpPaintCoreCommand::setUndoGroup(nullptr);
    PaintCore.DamageScreenRegion(PaintCore.GetCanvasScrnBounds(-2), true, -2);
    PaintCore.ForceUpdate();
    return true;
}
