#pragma once

#include "Resource.h"
#include "ilXY.h"

// A path through the pen positions of a stroke, walked in steps of a given
// length.  Counted; held with qo::Reference.
class Interpolate2D : public Resource
{
public:
    using point = ilXYobj<ilXYstruct<float>, float>;

    // Kinds, numbered as the stroke parameters' interpolation types.
    enum Kind { kStraight = 0, kSmooth = 1, kCurve = 2 };

    ~Interpolate2D() override;

    // Appends a path point.
    virtual void add_point(const point& p) = 0;
    // Advances by step along the path.  t (may be null) receives the
    // position's fraction, 0 .. 1, along the current input segment.  False
    // when the path so far cannot supply a further step.
    virtual bool interpolate(float step, point& out, float* t) = 0;
    // The end of the path reached so far, once.
    virtual bool interpolate(point& out, float* t) = 0;
    // Unit direction of travel at the current position; false when there is none.
    virtual bool dir(float& dx, float& dy) = 0;
    virtual int kind() const = 0;
};
