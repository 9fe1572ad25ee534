/*
 * Strokes a straight line into a picture through the paint engine, with one engine operation for
 * each pass. draw gives its strokes as a callback to TpGuideOutline::drawOnPicture, whose result
 * it returns.
 */
#include "TpFillLinePicture.h"

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "PaintManager.h"
#include "StrokeParameters.h"
#include "TpBrush.h"
#include "TpGuideOutline.h"

namespace TpFillLinePicture {

qo::vector<Pass> dottedLine()
{
    const BrushPreset* pencil = &BrushPreset::s_PENCIL_HB();
    // Order matters: the black pass goes on top of the white one, and its wider spacing, 6.5
    // against 1.5, leaves white showing between the dots.
    return {{pencil, PaintColor(1, 1, 1, 1), 1.5f}, {pencil, PaintColor(0, 0, 0, 1), 6.5f}};
}

bool draw(ilVQMemoryImg* picture, const Point& from, const Point& to, const qo::vector<Pass>& passes)
{
    return TpGuideOutline::drawOnPicture(picture, [&] {
        for (const Pass& pass : passes) {
            BrushParameters brush;
            StrokeParameters stroke;
            // The preset fills both structures, so the pass's own colour, spacing and straight
            // interpolation have to be set after this call.
            TpBrush::GetParmsFromPreset(*pass.preset, true, brush, stroke);
            brush.color = pass.colour;
            stroke.interpolationType = StrokeParameters::eInterpolateStraight;
            stroke.spacingBias = pass.spacing;
            PaintCore.SetBrushParameters(brush, false);
            PaintCore.SetStrokeParameters(stroke);
            const float radius = pass.preset->getRadius().maximum * float(TpGuideOutline::resolutionFactor());
            const float flow = pass.preset->getFlow().maximum;
            PaintCore.BeginOperation();
            PaintCore.BeginBrushStroke();
            for (const Point& p : {from, to})
                PaintCore.AddStrokePoint(p.x, p.y, radius, flow, pass.preset->getSquish(), pass.preset->getAngle(),
                                         true, false, 1.0f);
            PaintCore.EndBrushStroke();
            PaintCore.EndOperation(true);
        }
    }, true);
}

} // namespace TpFillLinePicture
