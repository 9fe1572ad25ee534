#pragma once

#include "TpGuideOutline.h"
#include "agShared.h"
#include "qoIString.h"
#include "qoReference.h"

class TpBSplineDataProvider;

// The French-curve guide's geometry: the current template built as a spline
// in template coordinates (centred on the template's origin, the guide's
// place on the view added by the tool), scaled, turned and flipped.  It
// snaps pen positions to the outline, samples the outline for drawing and
// places the handles.  One template unit covers getScale() view pixels.
// Main thread only.
class TpBSplineCurveDefinition
{
public:
    using Point = TpGuideOutline::Point;
    static constexpr float kResetScale = 12.0f;
    // The smallest shown height of the outline, in view pixels.
    static constexpr float kMinimumHeight = 8.0f;

    float getScale() const { return m_scale; }
    float getRotate() const { return m_rotate; }
    float getDefaultScale() const { return m_defaultScale; }
    // Absolute scale and rotation (radians); false, with nothing changed,
    // for a change below the skip threshold, or a value that is not finite.
    // A scale that would show the outline less than kMinimumHeight high is
    // raised to the one that shows it so high.
    bool setScale(float scale);
    bool setRotate(float radians);
    bool resetScale() { return setScale(kResetScale); }
    bool resetRotate() { return setRotate(0); }
    // Flips the template across its own turned y axis.
    void mirror();
    bool mirrored() const;

    // Moves (x, y), relative to the guide's centre, onto the closest point
    // of the outline, then offset along its left normal; false, leaving the
    // point, when the closest point cannot be found.
    bool calculateSnapPoint(float& x, float& y, float offset) const;
    // Appends 201 points along the outline (101 when coarse), the last
    // equal to the first.
    void getDescriptionPoints(TpGuideOutline::Points& points, float offset, bool coarse) const;
    // Offsets from the centre to the middles of the turned box's sides,
    // margin pixels out: +y side, -x side, +x side, -y side.
    void getBounds(int margin, Point& p1, Point& p2, Point& p3, Point& p4) const;

    bool setCenter(float x, float y)
    {
        m_center = Point(x, y);
        return true;
    }
    bool resetCenter() { return setCenter(0, 0); }

    // Makes a template current, shown as high as the one before (at
    // kResetScale the first time), at the same rotation and flipped if it
    // was flipped when last shown.  The provider is borrowed.
    void setDataProvider(TpBSplineDataProvider* provider);
    // Builds the provider's unscaled spline and measures it.
    void create(TpBSplineDataProvider* provider);

    // The current spline, shared; callers that change it copy it first.
    qo::Reference<AgSplineRef> getCurve() const { return m_curve; }
    const qoString::IString& getCurveImageName() const { return m_curveImageName; }
    // Twice the largest distance of the unscaled template's box from its
    // origin along x and y; -1 before a template is set.
    float width() const { return m_width; }
    float height() const { return m_height; }

private:
    ag_spline* spline() const { return m_curve ? m_curve->object() : nullptr; }
    void mirrorSpline();

    float m_scale = kResetScale;
    float m_rotate = 0;
    Point m_center{0, 0};
    qo::Reference<AgSplineRef> m_curve;
    float m_width = -1, m_height = -1;
    qoString::IString m_curveImageName;
    float m_defaultScale = 1;
    TpBSplineDataProvider* m_dataProvider = nullptr;
};
