/*
 * Builds affine matrices for moving, turning and scaling, multiplies them, and turns one into the
 * offset, scales and angle of a view transform. The turn and the scale fold their centre into tx
 * and ty, so a single matrix carries the whole operation and products need no separate centre.
 */
#include "TpXFormMatrix.h"

#include <cmath>

bool TpXFormMatrix::equals(const TpXFormMatrix& o) const
{
    return a == o.a && b == o.b && tx == o.tx && c == o.c && d == o.d && ty == o.ty;
}

void TpXFormMatrix::xFormVector(float& x, float& y) const
{
    // Both results are worked out before either is stored, because each reads the old x and y.
    const float nx = (a * x + b * y + tx) - tx;
    const float ny = (c * x + d * y + ty) - ty;
    x = nx;
    y = ny;
}

TpXFormMatrix TpXFormMatrix::operator*(const TpXFormMatrix& m) const
{
    TpXFormMatrix r;
    r.a = a * m.a + b * m.c;
    r.b = a * m.b + b * m.d;
    // The first matrix's translation passes through this linear part: a move by 5 after a doubling
    // takes x = 1 to 7.
    r.tx = a * m.tx + b * m.ty + tx;
    r.c = c * m.a + d * m.c;
    r.d = c * m.b + d * m.d;
    r.ty = c * m.tx + d * m.ty + ty;
    return r;
}

TpXFormMatrix TpXFormMatrix::translateMatrix(float x, float y)
{
    TpXFormMatrix r;
    r.tx = x;
    r.ty = y;
    return r;
}

TpXFormMatrix TpXFormMatrix::rotateMatrix(float cx, float cy, float degrees)
{
    // The factor is rounded to single precision first, the angle then taken
    // in double: recorded transforms replay to the same floats.
    const float perDegree = float(1.0 / 180.0);
    const double radians = double(degrees) * 3.14159265358979323846 * double(perDegree);
    const float cs = float(std::cos(radians)), sn = float(std::sin(radians));
    TpXFormMatrix r;
    r.a = cs;
    r.b = -sn;
    r.tx = sn * cy - cs * cx + cx;
    r.c = sn;
    r.d = cs;
    r.ty = -cx * sn - cs * cy + cy;
    return r;
}

TpXFormMatrix TpXFormMatrix::scaleMatrix(float cx, float cy, float sx, float sy)
{
    TpXFormMatrix r;
    r.a = sx;
    // Keeps the centre fixed: doubling about 10 gives tx = -10, so 10 stays and 11 goes to 12.
    r.tx = cx - sx * cx;
    r.d = sy;
    r.ty = cy - sy * cy;
    return r;
}

LayerStackTransform TpXFormMatrix::asLayerStackTransform() const
{
    LayerStackTransform t;
    t.m_offsetX = tx;
    t.m_offsetY = ty;
    t.m_scaleX = std::sqrt(a * a + c * c);
    t.m_scaleY = std::sqrt(b * b + d * d);
    t.m_centreX = t.m_centreY = 0;
    t.RegenMatrix();
    float cosine = t.m_scaleY != 0 ? d / t.m_scaleY : 1;
    // Rounding can push the ratio just past 1, where acos would give NaN.
    cosine = std::fmax(-1.0f, std::fmin(1.0f, cosine));
    float angle = std::acos(cosine) * 57.29578f;
    // The arc cosine yields 0 to 180 and loses the sign; a positive b marks a negative turn, as
    // rotateMatrix stores b as minus the sine.
    if (t.m_scaleX != 0 && b / t.m_scaleX > 0)
        angle = -angle;
    t.m_angle = angle;
    // The angle was set after the last regeneration, so the derived fields are made again.
    t.RegenMatrix();
    return t;
}
