/*
 * Keeps the settings that decide how a shape is filled and stroked, and tracks whether they
 * changed since the last draw. The setters go through one comparison, so an equal value costs
 * nothing, while a new one marks both the parameters and the masks as changed. The two textures
 * keep dirty states of their own, which IsParmsDirty adds in. Inverting a finished fill mask also
 * happens here.
 */
#include "ShapeImageParms.h"

#include "PaintOps.h"
#include "PntHost.h"
#include "ilPageGeometry.h"
#include "ilPixel.h"
#include "ilSmartImage.h"

namespace {

const char* const kSolidGenerator = "ImageGeneratorSolid";
// The host's debug code that shrinks masks around their inversion.
const int kShrinkDebugCode = 8220;

} // namespace

ShapeImageParms::ShapeImageParms(unsigned shapeType) : m_shapeType(shapeType)
{
    Initialize();
}

ShapeImageParms::ShapeImageParms(const ShapeImageParms* other) : m_shapeType(other ? other->m_shapeType : 0)
{
    // The defaults come first, so a null other leaves a usable object of type 0, and the textures
    // have generators before Copy runs.
    Initialize();
    if (!other)
        return;
    m_fillOpacity = other->m_fillOpacity;
    m_warpDetail = other->m_warpDetail;
    m_showWarpGrid = other->m_showWarpGrid;
    m_strokeOpacity = other->m_strokeOpacity;
    m_strokeSquish = other->m_strokeSquish;
    m_strokeAngle = other->m_strokeAngle;
    m_brush = other->m_brush;
    m_strokeBelowFill = other->m_strokeBelowFill;
    m_fillEnabled = other->m_fillEnabled;
    m_strokeEnabled = other->m_strokeEnabled;
    m_useImageBnd = other->m_useImageBnd;
    m_imageBnd = other->m_imageBnd;
    m_parmsChanged = other->m_parmsChanged;
    m_maskChanged = other->m_maskChanged;
    m_inverse = other->m_inverse;
    // Copy leaves a texture dirty, so the new object reports dirty parameters even when other was
    // clean.
    m_fillTexture.Copy(&other->m_fillTexture);
    m_strokeTexture.Copy(&other->m_strokeTexture);
}

void ShapeImageParms::Initialize()
{
    m_fillOpacity = 1;
    m_warpDetail = 40;
    m_showWarpGrid = false;
    m_strokeOpacity = 1;
    m_strokeSquish = 1;
    m_strokeAngle = 0;
    m_brush.profile.type = BrushProfile::eHardSolid;
    m_brush.minRadius = 4;
    m_brush.maxRadius = 4;
    m_brush.minOpacity = 1;
    m_brush.maxOpacity = 1;
    m_strokeBelowFill = false;
    m_fillEnabled = true;
    m_strokeEnabled = true;
    // Both flags start set so that the first draw builds the masks.
    m_parmsChanged = true;
    m_maskChanged = true;
    // When the host has no maker for this type, the texture getters return null.
    m_fillTexture.SetGeneratorType(kSolidGenerator);
    m_strokeTexture.SetGeneratorType(kSolidGenerator);
}

void ShapeImageParms::CopyTo(qo::Reference<ShapeImageParms>* target) const
{
    // The reference lets go of what it held before; a null target does nothing.
    if (target)
        *target = new ShapeImageParms(this);
}

ilZUZImage* ShapeImageParms::GetFillTexture(int width, int height)
{
    // Fetching the image also makes the texture clean, so drawing is what ends its dirty state.
    return m_fillTexture.GetImage(width, height);
}

ilZUZImage* ShapeImageParms::GetStrokeTexture(int width, int height)
{
    return m_strokeTexture.GetImage(width, height);
}

bool ShapeImageParms::IsParmsDirty() const
{
    return m_fillTexture.IsDirty() || m_strokeTexture.IsDirty() || m_parmsChanged;
}

template <class T>
void ShapeImageParms::change(T& member, const T& value)
{
    // Shape::Render sets the clipping again on each call; without this test every draw would
    // rebuild the masks.
    if (member == value)
        return;
    member = value;
    m_parmsChanged = m_maskChanged = true;
}

void ShapeImageParms::SetInverse(bool inverse)
{
    change(m_inverse, inverse);
}

void ShapeImageParms::SetImageBnd(ilTile bound)
{
    // The depth of the box is not part of the bound.
    const ilTile& b = m_imageBnd;
    if (bound.x == b.x && bound.y == b.y && bound.nx == b.nx && bound.ny == b.ny)
        return;
    m_imageBnd = bound;
    m_parmsChanged = m_maskChanged = true;
}

void ShapeImageParms::SetUseImageBnd(bool use)
{
    change(m_useImageBnd, use);
}

void ShapeImageParms::SetFillOpacity(float opacity)
{
    // The opacity is multiplied into the mask's coverage, so a new value needs a new mask and not
    // just a redraw.
    change(m_fillOpacity, opacity);
}

void ShapeImageParms::SetFillEnabled(bool enabled)
{
    change(m_fillEnabled, enabled);
}

void ShapeImageParms::SetStrokeEnabled(bool enabled)
{
    change(m_strokeEnabled, enabled);
}

void ShapeImageParms::SetStrokeBelowFill(bool below)
{
    change(m_strokeBelowFill, below);
}

void ShapeImageParms::SetWarpDetail(float detail)
{
    change(m_warpDetail, detail);
}

void ShapeImageParms::SetShowWarpGrid(bool show)
{
    change(m_showWarpGrid, show);
}

void ShapeImageParms::InvertImage(ilZUZImage* mask) const
{
    if (!mask)
        return;
    ilTile box = mask->getBounds();
    // The box is snapped outwards first; painting inverts all of it, and the area beyond follows
    // from the flipped fill value below.
    SnapOutTile(box);
    qo::Reference<PaintOps> painter(new PaintOps(mask, 1));
    // Source times one minus destination: 255 becomes 255 - v.
    painter->blend_func(kBlendOneMinusDstAlpha, kBlendZero);
    unsigned char full[4] = {255, 255, 255, 255};
    // Coverage 200 becomes 55, and empty pixels become 255.
    painter->rect_fill(box.x, box.y, box.nx, box.ny, full, nullptr);
    // An inverted mask must count as covered outside its stored pixels too, so a fill of 0 becomes
    // 255 and any other becomes 0.
    const unsigned char fill = mask->getFill().getElem(0) == 0 ? 255 : 0;
    mask->setFill(ilPixel(ilUChar, 1, &fill));
}

void ShapeImageParms::PostProcessShapeMask(ilSmartImage* mask, bool isFill)
{
    // Only the fill is inverted; a stroke mask passes through unchanged.
    if (!mask || !isFill || !m_inverse)
        return;
    const bool shrink = PntHost::CellDebug() == kShrinkDebugCode;
    if (shrink)
        mask->ForceShrinkAttempt(false);
    InvertImage(mask);
    // Added after the inversion, so the bounds reach over the whole image bound and not just the
    // area around the outline.
    mask->AddToBounds_(m_imageBnd);
    if (shrink)
        mask->ForceShrinkAttempt(false);
}
