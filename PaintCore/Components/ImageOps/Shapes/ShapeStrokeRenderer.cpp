/*
 * Builds a stroke's coverage by laying many overlapping round dabs along the stroke curve, then
 * draws the stroke texture through it. RenderShapeMask sets up a stamp from the shape's parameters
 * and passes each spline span to the host, which calls back into SpanStamper with positions; every
 * call composites one dab into the mask. RenderShape then uses the finished mask, so the mask has
 * to be built first. GetCrvBounds works from the curve's box alone and needs no mask.
 */
#include "ShapeStrokeRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "BrushProfile.h"
#include "PaintManager.h"
#include "PaintOps.h"
#include "PntHostGeometry.h"
#include "Shape.h"
#include "ShapeImageParms.h"
#include "Stamp.h"
#include "agBox.h"
#include "agCurve.h"
#include "agSpline.h"
#include "ilPixel.h"
#include "ilSmartImage.h"
#include "ilVQMemoryImg.h"

namespace {

const std::uint8_t kEmpty = 0;
// Where the stamps may land when the shape is not clipped to an image bound.
const ilTile kUnclipped(-4096, -4096, 0, 8192, 8192, 1);
// Stamps lie a quarter of the radius apart, never closer than half a pixel.
const double kSpacingPerRadius = 0.25;
const double kClosestSpacing = 0.5;

// Lays one stamp at each position the host reports along a span: a disc of
// the stamp's radius (squished and turned by its squish and angle) whose
// coverage follows the stamp's falloff, composited into the mask through
// the painter and kept inside the clip box.
class SpanStamper
{
public:
    // The painter and the stamp are held by reference and must outlive this object; the clip box
    // is copied.
    SpanStamper(PaintOps& painter, const Stamp& stamp, const ilTile& clip)
        : m_painter(painter), m_stamp(stamp), m_clip(clip)
    {
    }

    // The host takes a plain function and a context pointer, so the context must be the
    // SpanStamper itself.
    static void stampAt(void* context, double x, double y) { static_cast<SpanStamper*>(context)->stamp(x, y); }

private:
    void stamp(double x, double y)
    {
        const double r = m_stamp.radius();
        // The box has spare pixels around the disc for rounding. With x = 10.3 and r = 4 it starts
        // at 5 and is 12 wide, covering columns 5 to 16, while the disc runs from 6.3 to 14.3.
        const ilTile reach(int(std::floor(x - r)) - 1, int(std::floor(y - r)) - 1, 0, int(2 * r) + 4,
                           int(2 * r) + 4, 1);
        const ilTile box(reach, m_clip);
        if (box.isEmpty())
            return;
        qo::Reference<ilVQMemoryImg> dab(new ilVQMemoryImg(ilSize(box.nx, box.ny, 1, 1), ilUChar, ilInterleaved));
        std::uint8_t* out = dab->getData();
        const double turn = double(m_stamp.angle()) * M_PI / 180;
        const double c = std::cos(turn), s = std::sin(turn);
        // The lower limit keeps the division below away from zero, and the sign of the squish is
        // dropped.
        const double squish = std::max(std::fabs(double(m_stamp.squish())), 1.0 / 32);
        const GenericFunction* falloff = m_stamp.profile();
        for (int j = 0; j < box.ny; ++j) {
            for (int i = 0; i < box.nx; ++i) {
                const double dx = box.x + i + 0.5 - x, dy = box.y + j + 0.5 - y;
                // Turns the offset into the stamp's own axes. Dividing by the squish flattens the
                // disc: at 0.5, a pixel 2 away along v counts as 4 away.
                const double u = dx * c + dy * s, v = (dy * c - dx * s) / squish;
                const double d = std::sqrt(u * u + v * v) / r;
                double value = 0;
                if (d < 1)
                    value = std::clamp(falloff ? double((*falloff)(float(d))) : 1.0, 0.0, 1.0);
                // Rounds to the nearest byte: full falloff at opacity 0.5 is 127.5 and is stored
                // as 128.
                out[size_t(j) * size_t(box.nx) + size_t(i)] =
                    std::uint8_t(std::lround(value * double(m_stamp.opacity()) * 255));
            }
        }
        m_painter.rect_copy(box.x, box.y, box.nx, box.ny, dab.get(), 0, 0, nullptr, 1, 1);
    }

    PaintOps& m_painter;
    const Stamp& m_stamp;
    ilTile m_clip;
};

} // namespace

ilTile ShapeStrokeRenderer::GetCrvBounds(Shape* shape)
{
    ShapeImageParms* parms = shape ? shape->GetShapeParms() : nullptr;
    ag_mmbox* box = parms ? PntHost::AgBox(shape->GetStrokeCurve()) : nullptr;
    if (!ag_q_box_valid(box))
        return ilTile(0, 0, 0, 0, 0, 0);
    // With a curve from x = 100 to 200 and radius 4, r is 5, the box starts at 93 and its last
    // column is 214.
    const int r = int(parms->GetStrokeRadius() + 1);
    const int x = int(box->min[0] - 2 - r), y = int(box->min[1] - 2 - r);
    return ilTile(x, y, 0, int(box->max[0] + 4 + 2 * r) - x + 1, int(box->max[1] + 4 + 2 * r) - y + 1, 1);
}

void ShapeStrokeRenderer::RenderShapeMask(Shape* shape)
{
    ShapeImageParms* parms = shape ? shape->GetShapeParms() : nullptr;
    ag_curve* curve = shape ? shape->GetStrokeCurve() : nullptr;
    // Without parameters or a curve the dirty flag stays up, so a later call tries again.
    if (!m_maskDirty || !parms || !curve)
        return;
    // A new image replaces the old mask instead of clearing it, so anyone still holding a
    // reference to the old one keeps its pixels.
    SetShapeMask(new ilSmartImage(ilPixel(ilUChar, 1, &kEmpty)));
    if (parms->IsStrokeEnabled()) {
        const float radius = parms->GetStrokeRadius();
        qo::Reference<Stamp> stamp(new Stamp);
        stamp->set_opacity(parms->GetStrokeOpacity());
        stamp->set_radius(radius);
        stamp->set_squish(parms->GetStrokeSquish());
        stamp->set_angle(parms->GetStrokeAngle());
        stamp->set_color(1, 1, 1, 1);
        // A falloff set in the paint manager takes precedence over the shape brush's own profile.
        if (GenericFunction* falloff = PaintCore.GetBrushFalloff()) {
            stamp->set_profile(falloff);
        } else {
            const BrushProfile::BrushProfileType type = parms->GetShapeBrush().profile.type;
            stamp->set_profile_type(type);
            stamp->set_profile(MakeProfile(type, radius).get());
        }
        {
            qo::Reference<PaintOps> painter(new PaintOps(m_mask.get(), 1));
            painter->reset_tiles_modified();
            // Overlapping dabs build up without passing full coverage: 128 over 128 gives about
            // 192.
            painter->blend_func(kBlendOne, kBlendOneMinusSrcAlpha);
            SpanStamper stamper(*painter, *stamp, parms->IsUseImageBnd() ? parms->GetImageBnd() : kUnclipped);
            // Radius 4 puts the stamps 1 pixel apart; radius 1 would give 0.25 and is raised to
            // 0.5.
            const double spacing = std::max(kSpacingPerRadius * double(stamp->radius()), kClosestSpacing);
            ag_spline* span = curve->bs0;
            // The span count ends the walk, and the null test ends it earlier if the list is
            // shorter.
            for (int i = 0; i < curve->nbs && span; ++i, span = span->next) {
                int stamps = 0;
                PntHost::AgStrokeSpan(span, spacing, &SpanStamper::stampAt, &stamper, stamps);
            }
        }
        parms->PostProcessShapeMask(m_mask.get(), false);
        m_mask->ForceShrinkAttempt(false);
    }
    // A disabled stroke also counts as built: its empty mask is the valid result.
    m_maskDirty = false;
}

void ShapeStrokeRenderer::RenderShape(PaintOps* painter, Shape* shape)
{
    ShapeImageParms* parms = shape ? shape->GetShapeParms() : nullptr;
    if (m_mask && parms) {
        // The texture is requested at the size of the mask's bounds because ApplyMaskToImage lines
        // its origin up with their corner.
        const ilTile bounds = m_mask->getBounds();
        // A shape clipped to the stack paints nowhere else, inverted ones included.
        const ilTile* clip = parms->IsUseImageBnd() ? &parms->GetImageBnd() : nullptr;
        ApplyMaskToImage(m_mask.get(), parms->GetStrokeTexture(bounds.nx, bounds.ny), painter, clip);
    }
    m_renderNeeded = false;
}
