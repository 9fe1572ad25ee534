#pragma once

#include <vector>

#include "DrawStampParams.h"
#include "agShared.h"
#include "Interpolate2D.h"
#include "Poly1D.h"
#include "StrokeParameters.h"
#include "qoLinearMatrix.h"
#include "qoReference.h"

namespace npc {

// r / pi * 180, pi as a float.
float radiansToDegrees(float radians);

// Turns the pen samples of a stroke into evenly spaced stamps.  Positions come
// from a path interpolator; every other stamp value runs linearly between the
// last two samples; jitter is applied; and each stamp's size sets the step to
// the next one.  Reused from stroke to stroke: init() starts a new path.
class StrokeInterpolator
{
public:
    // Converts a guide's control point from screen to current-layer pixels.
    using PointConverter = void (*)(float& x, float& y);

    StrokeInterpolator();
    virtual ~StrokeInterpolator();
    StrokeInterpolator(const StrokeInterpolator&) = delete;
    StrokeInterpolator& operator=(const StrokeInterpolator&) = delete;

    // Starts a stroke with the renderer's copy of the parameters, which must
    // outlive the stroke; null keeps the path and the settings.
    virtual void init(StrokeParameters* params);
    // Adds a pen sample; its rotation may be brought into 0 .. 360.
    virtual void addGuidePointParams(DrawStampParams& sample);
    // The next stamp; false when it lies beyond the samples given so far.
    virtual bool getInterpolatedPointParams(DrawStampParams& out);
    // The direction of travel, (0, 0) before the first sample; left as given
    // when the path has none.
    virtual void getLastDirection(float& dx, float& dy);
    // A stamp drawn outside the path (ink bleed) as this interpolator would
    // hand it out: the stamp itself, or with its copies.
    virtual void copiesOf(const DrawStampParams& stamp, std::vector<DrawStampParams>& out) const;

    void setSpacingBias(float bias) { m_spacingBias = bias; }
    float spacingBias() const { return m_spacingBias; }
    // The step from stamp s to the next: a percentage of its size
    // radius x squish^2 that falls as the stamp grows, times the spacing
    // bias, with the spacing noise; never below 1/8 pixel.
    float stepLength(const DrawStampParams& s) const;

    // Screen to current layer through the paint manager; tests replace it.
    static void screenToCurrentLayer(float& x, float& y);
    void setGuideConverter(PointConverter converter) { m_toLayer = converter; }

protected:
    enum Channel { kRadius, kFlow, kStrokeOpacity, kRotation, kStretch, kSquish, kChannels };

    // A new path of the given kind; a guide path follows m_guide.
    qo::Reference<Interpolate2D> makePath(int kind) const;

    qo::Reference<Interpolate2D> m_interp;
    StrokeParameters* m_params = nullptr; // not owned
    DrawStampParams m_current;  // the last sample
    DrawStampParams m_previous; // the last stamp handed out
    Poly1D m_channels[kChannels];
    bool m_rotateToStroke = false;
    qoLinear::AffineMatrix2Flt m_transform;
    float m_t = 0.001f;
    float m_step = 0;
    float m_spacingBias = 1.0f;
    bool m_first = true;
    // The guide in layer pixels: a private copy, so the shared guide keeps its
    // screen coordinates for every later stroke.
    qo::Reference<AgSplineRef> m_guide;
    PointConverter m_toLayer = &screenToCurrentLayer;
};

} // namespace npc
