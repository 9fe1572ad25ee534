#pragma once

// Maps a point of a quadrilateral back to coordinates in the unit square.  The
// quadrilateral's corners are the images of the unit square's corners: Q0 of
// (0, 0), Q1 of (0, 1), Q2 of (1, 1), Q3 of (1, 0).  Callers fill the fields and
// then query; queries change nothing, so one solver may serve several threads.
class QuadSolver
{
public:
    struct Corner
    {
        float x = 0.0f;
        float y = 0.0f;
    };

    QuadSolver() = default;
    // quad holds x0, y0, x1, y1, x2, y2, x3, y3.
    QuadSolver(const float quad[8], float width, float height, double exponentU, double exponentV);
    virtual ~QuadSolver();

    // Replaces (x, y) by its unit coordinates (u, v), which lie outside 0 .. 1
    // for points outside the quadrilateral; false (point unchanged) when the
    // point cannot be placed.
    virtual bool getUnitUVForXY(float& x, float& y) const = 0;

    // The point in target coordinates: the unit result, each coordinate raised
    // to its exponent unless that is exactly 1 (in single precision), then
    // scaled by width and height.  False, point unchanged, as for the unit
    // result.  Every caller that wants target coordinates goes through here.
    bool getTargetUVForXY(float& x, float& y) const;

    Corner m_q0, m_q1, m_q2, m_q3;
    // Size of the target area: callers scale the unit result by it.
    float m_width = 1.0f;
    float m_height = 1.0f;
    // Exponents a caller applies to u and v before scaling (1 leaves them).
    double m_exponentU = 1.0;
    double m_exponentV = 1.0;
};
