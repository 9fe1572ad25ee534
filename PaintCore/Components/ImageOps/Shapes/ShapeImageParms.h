#pragma once

#include "BrushParameters.h"
#include "ImageGntrController.h"
#include "Resource.h"
#include "ilTile.h"
#include "qoReference.h"

class ilSmartImage;
class ilZUZImage;

// What a vector shape draws with: the fill and stroke settings, the brush
// the stroke is stamped with, the box the shape is clipped to, and the two
// texture generators.  Two change flags tell the shape what to redo: the
// parameters changed (the layer must be drawn again) and the mask changed
// (the coverage masks must be rebuilt from the curves); the setters raise
// both when a value really changes, and the shape clears them once drawn.
class ShapeImageParms : public Resource
{
public:
    explicit ShapeImageParms(unsigned shapeType = 0);
    // A copy of other (of its type when other is null).
    explicit ShapeImageParms(const ShapeImageParms* other);

    // Fill opacity 1, warp detail 40, no warp grid, stroke opacity, squish 1
    // and angle 0, the shape brush (hard solid profile, radius 4), fill and
    // stroke on, the stroke above the fill, both flags raised, both textures
    // "ImageGeneratorSolid".  The shape type stays.
    virtual void Initialize();
    // Stores a new copy of these parameters in target.
    void CopyTo(qo::Reference<ShapeImageParms>* target) const;

    // The generators' images for a box of that size; null without one.
    ilZUZImage* GetFillTexture(int width, int height);
    ilZUZImage* GetStrokeTexture(int width, int height);
    ImageGntrController& GetFillTextureController() { return m_fillTexture; }
    ImageGntrController& GetStrokeTextureController() { return m_strokeTexture; }

    // A generator is dirty, or the parameters changed.
    bool IsParmsDirty() const;
    bool IsParmsChanged() const { return m_parmsChanged; }
    bool IsMaskChanged() const { return m_maskChanged; }
    void ClearChangeFlags() { m_parmsChanged = m_maskChanged = false; }

    // The inverted mask: 255 - v over whole pages of the mask's bounds, and
    // a fill that turns from 0 to 255 (anything else to 0).
    void InvertImage(ilZUZImage* mask) const;
    // A fill mask of an inverse shape is inverted and its bounds take in the
    // image bound.
    void PostProcessShapeMask(ilSmartImage* mask, bool isFill);

    // A ShapeType: kShapeWarp for a warp shape.
    unsigned GetShapeType() const { return m_shapeType; }
    // The warp lattice's spacing is this x 0.0025 x the larger canvas side.
    float GetWarpDetail() const { return m_warpDetail; }
    bool IsShowWarpGrid() const { return m_showWarpGrid; }
    float GetFillOpacity() const { return m_fillOpacity; }
    float GetStrokeOpacity() const { return m_strokeOpacity; }
    float GetStrokeSquish() const { return m_strokeSquish; }
    float GetStrokeAngle() const { return m_strokeAngle; }
    const BrushParameters& GetShapeBrush() const { return m_brush; }
    // The stroke's stamp radius.
    float GetStrokeRadius() const { return m_brush.maxRadius; }
    bool IsStrokeBelowFill() const { return m_strokeBelowFill; }
    bool IsFillEnabled() const { return m_fillEnabled; }
    bool IsStrokeEnabled() const { return m_strokeEnabled; }
    bool IsInverse() const { return m_inverse; }
    bool IsUseImageBnd() const { return m_useImageBnd; }
    const ilTile& GetImageBnd() const { return m_imageBnd; }

    // Each raises both change flags when the value differs from the present one.
    void SetInverse(bool inverse);
    void SetImageBnd(ilTile bound);
    void SetUseImageBnd(bool use);
    void SetFillOpacity(float opacity);
    void SetFillEnabled(bool enabled);
    void SetStrokeEnabled(bool enabled);
    void SetStrokeBelowFill(bool below);
    void SetWarpDetail(float detail);
    void SetShowWarpGrid(bool show);

private:
    template <class T>
    void change(T& member, const T& value);

    float m_fillOpacity = 1;
    float m_warpDetail = 40;
    bool m_showWarpGrid = false;
    float m_strokeOpacity = 1;
    float m_strokeSquish = 1;
    float m_strokeAngle = 0;
    BrushParameters m_brush;
    bool m_strokeBelowFill = false;
    bool m_fillEnabled = true;
    bool m_strokeEnabled = true;
    bool m_useImageBnd = false;
    ilTile m_imageBnd;
    bool m_parmsChanged = true;
    bool m_maskChanged = true;
    unsigned m_shapeType = 0;
    bool m_inverse = false;
    ImageGntrController m_fillTexture;
    ImageGntrController m_strokeTexture;
};
