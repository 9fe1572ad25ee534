#include "TpFillLinePicture.h"

#include "BrushParameters.h"
#include "BrushPreset.h"
#include "PaintManager.h"
#include "StrokeParameters.h"
#include "TpBrush.h"
#include "TpGuideOutline.h"
#include "ViewerParms.h"
#include "ilVQMemoryImg.h"

namespace TpFillLinePicture {

qo::vector<Pass> dottedLine()
{
    const BrushPreset* pencil = &BrushPreset::s_PENCIL_HB();
    return {{pencil, PaintColor(1, 1, 1, 1), 1.5f}, {pencil, PaintColor(0, 0, 0, 1), 6.5f}};
}

bool draw(ilVQMemoryImg* picture, const Point& from, const Point& to, const qo::vector<Pass>& passes)
{
    if (!picture)
        return false;
    if (PaintCore.InProxy(-2))
        PaintCore.EndProxy(-2);
    TpGuideEngineState state;
    ViewerParms parms;
    parms.m_canvasImage = picture;
    parms.m_viewWidth = picture->getWidth();
    parms.m_viewHeight = picture->getHeight();
    const int stack = PaintCore.AddLayerStack(parms);
    if (stack < 0)
        return false;
    PaintCore.AddLayer(nullptr, nullptr, false, true, true, -2, false, 0, 0, -2, true, false, true, nullptr, true);
    PaintCore.SetCurrentLayerStack(stack);
    PaintCore.SetDisplayUpdate(stack, false, true);
    PaintCore.SetBackgroundColor(PaintColor(0, 0, 0, 0), true, -2, true);
    PaintCore.ClearCurrentLayerImage(-2);
    PaintCore.SuspendLayerStackComposites(-2);
    for (const Pass& pass : passes) {
        BrushParameters brush;
        StrokeParameters stroke;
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
            PaintCore.AddStrokePoint(p.x, p.y, radius, flow, pass.preset->getSquish(), pass.preset->getAngle(), true,
                                     false, 1.0f);
        PaintCore.EndBrushStroke();
        PaintCore.EndOperation(true);
    }
    PaintCore.ResumeLayerStackComposites(-2);
    PaintCore.DamageRegion(ilTile(0, 0, 0, picture->getWidth(), picture->getHeight(), 1), -2);
    PaintCore.UpdateImagePlaneBits(true, true, -2, true);
    PaintCore.DeleteLayerStack(stack);
    return true;
}

} // namespace TpFillLinePicture
