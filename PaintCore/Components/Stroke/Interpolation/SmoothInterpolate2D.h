#pragma once

#include "Interpolate2D.h"
#include "Smooth.h"
#include "qoReference.h"

// A smoothing filter in front of another path: each path point becomes n
// smoothed sub-points fed to the inner path as it needs them.  The inner path
// is another such stage while depth > 1, else straight segments.
class SmoothInterpolate2D : public Interpolate2D
{
public:
    SmoothInterpolate2D(float lag, float damping, int n, unsigned int depth);

    void add_point(const point& p) override;
    bool interpolate(float step, point& out, float* t) override;
    bool interpolate(point& out, float* t) override;
    bool dir(float& dx, float& dy) override;
    int kind() const override { return kSmooth; }

private:
    // Asks the inner path, feeding it sub-points while it has no answer.
    template <class Ask>
    bool drain(Ask ask, float* t);

    Smooth m_smoothX;
    Smooth m_smoothY;
    SmoothBuffer m_bufferX;
    SmoothBuffer m_bufferY;
    int m_n;
    int m_read = 0;
    int m_valid = 0;
    float m_inverseN;
    qo::Reference<Interpolate2D> m_inner;
};
