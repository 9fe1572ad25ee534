#pragma once

// How a canvas is shown: image-plane coordinates are scaled per axis, moved
// back by the offset and turned by the angle (degrees) about the centre, which
// lies in screen coordinates.  Callers keep the centre at (0, 0) while the
// angle is 0.  A plain value: copy it freely.
//
// The derived fields hold only after RegenMatrix(); whoever changes the scale
// or the angle calls it.  The mappings run in single precision, step by step,
// so that points land on exactly the same pixels as the canvas view's.
class LayerStackTransform
{
public:
    // Passed to both mappings; every caller passes 0 and no result depends on it.
    enum ScaleStrategy : int { kDefaultScale = 0 };

    // The identity, its derived fields made.
    LayerStackTransform() = default;

    // The inverse scales (0 for a scale of 0) and the sines and cosines of
    // the angle and of its negation.
    void RegenMatrix();

    // Image plane to screen, in place; skipRotation leaves the angle out.
    void XformCoords(float& x, float& y, ScaleStrategy strategy, bool skipRotation) const;
    // Screen to image plane, in place; the inverse of XformCoords with the
    // same skipRotation.
    void InvXformCoords(float& x, float& y, ScaleStrategy strategy, bool skipRotation) const;

    float m_offsetX = 0, m_offsetY = 0;
    float m_scaleX = 1, m_scaleY = 1;
    float m_centreX = 0, m_centreY = 0;
    float m_angle = 0;
    // Derived.
    float m_inverseScaleX = 1, m_inverseScaleY = 1;
    float m_sine = 0, m_cosine = 1;
    float m_inverseSine = 0, m_inverseCosine = 1;
};
