#pragma once

#include "Interpolate2D.h"

// Straight segments between the path points.  Continuous mode carries the
// distance left over at the end of a segment into the next one, so steps stay
// evenly spaced along the whole path; otherwise each segment starts from the
// position reached.
class FltInterpolate2D : public Interpolate2D
{
public:
    explicit FltInterpolate2D(bool continuous);

    void add_point(const point& p) override;
    bool interpolate(float step, point& out, float* t) override;
    bool interpolate(point& out, float* t) override;
    bool dir(float& dx, float& dy) override;
    int kind() const override { return kStraight; }

private:
    void emit(point& out, float* t) const;

    int m_count = 0;
    point m_previous;
    point m_current;
    point m_position;
    float m_length = 0;
    float m_inverseLength = 0;
    float m_remaining = 0; // from the position to the end of the segment
    float m_dx = 0;
    float m_dy = 0;
    float m_carry = 0;
    bool m_firstCall = true;
    bool m_continuous;
};
