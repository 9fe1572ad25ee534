/*
 * Builds, combines and inverts affine matrices and maps points and vectors through them. The rows
 * hold the images of the axes and the last row holds the image of the origin, so a transform put
 * in front of the existing one combines rows and never columns. In 3-D, rotate builds a separate
 * matrix and joins it through preMult, while translate and scale change the rows directly. The 2-D
 * double form is set from a frame and can be inverted to get from outer coordinates back to frame
 * coordinates; the float form offers the in-place transforms.
 */
#include "qoLinearMatrix.h"

#include "qoLinearTolerance.h"

#include <cmath>
#include <utility>

namespace qoLinear {

void AffineMatrix::identity()
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c)
            m[r][c] = (r == c) ? 1.0 : 0.0;
}

// The offset is taken through the linear rows before it reaches the last row, because it applies
// ahead of the existing transform. After scale(2, 2, 2), translate(1, 0, 0) moves the image of the
// origin by 2.
void AffineMatrix::translate(double x, double y, double z)
{
    for (int c = 0; c < 3; ++c)
        m[3][c] += x * m[0][c] + y * m[1][c] + z * m[2][c];
}

// The translation row stays as it is: scaling comes first, and scaling the origin leaves it in
// place.
void AffineMatrix::scale(double x, double y, double z)
{
    for (int c = 0; c < 3; ++c) {
        m[0][c] *= x;
        m[1][c] *= y;
        m[2][c] *= z;
    }
}

void AffineMatrix::rotate(double angle, const Normal& axis)
{
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    const double x = axis.x, y = axis.y, z = axis.z;
    AffineMatrix r;
    // Rotation about a unit axis, laid out for row vectors. For the z axis and a quarter turn, c =
    // 0, s = 1 and t = 1, so the first row is (0, 1, 0) and x turns into y.
    const double rows[3][3] = {{x * x * t + c, x * y * t + z * s, x * z * t - y * s},
                               {x * y * t - z * s, y * y * t + c, y * z * t + x * s},
                               {x * z * t + y * s, y * z * t - x * s, z * z * t + c}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r.m[i][j] = rows[i][j];
    r.m[3][0] = r.m[3][1] = r.m[3][2] = 0;
    preMult(*this, r);
}

void AffineMatrix::preMult(AffineMatrix& result, const AffineMatrix& other) const
{
    // The product is gathered apart, since writing into an operand would change entries that later
    // sums still read.
    AffineMatrix out;
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c) {
            double sum = other.m[i][0] * m[0][c] + other.m[i][1] * m[1][c] + other.m[i][2] * m[2][c];
            // The fourth column, which is not stored, is 0 in the first three rows and 1 in the
            // last, so this matrix's translation enters the last row alone.
            if (i == 3)
                sum += m[3][c];
            out.m[i][c] = sum;
        }
    }
    result = out;
}

Point operator*(const Point& p, const AffineMatrix& a)
{
    const auto& m = a.m;
    return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0],
            p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1],
            p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2]};
}

Vector operator*(const Vector& v, const AffineMatrix& a)
{
    const auto& m = a.m;
    return {v.x * m[0][0] + v.y * m[1][0] + v.z * m[2][0],
            v.x * m[0][1] + v.y * m[1][1] + v.z * m[2][1],
            v.x * m[0][2] + v.y * m[1][2] + v.z * m[2][2]};
}

void AffineMatrix2::identity()
{
    m[0][0] = 1; m[0][1] = 0;
    m[1][0] = 0; m[1][1] = 1;
    m[2][0] = 0; m[2][1] = 0;
}

// Maps (0, 0) to origin, (1, 0) to origin + u and (0, 1) to origin + v. The axes need be neither
// unit nor perpendicular, but parallel ones make invert fail.
void AffineMatrix2::setFrame(const Point2& origin, const Vector2& u, const Vector2& v)
{
    m[0][0] = u.x; m[0][1] = u.y;
    m[1][0] = v.x; m[1][1] = v.y;
    m[2][0] = origin.x; m[2][1] = origin.y;
}

bool AffineMatrix2::invert()
{
    // Gauss-Jordan elimination on a copy of the linear part: the steps that turn a into the
    // identity turn inv into the inverse. The members are written after both pivots have passed,
    // which is what keeps them unchanged on failure.
    double a[2][2] = {{m[0][0], m[0][1]}, {m[1][0], m[1][1]}};
    double inv[2][2] = {{1, 0}, {0, 1}};
    for (int col = 0; col < 2; ++col) {
        int pivotRow = col;
        // Taking the larger entry as pivot limits rounding and copes with a zero in the corner, as
        // in a quarter turn. The second column has one row left, so there is nothing to choose.
        if (col == 0 && std::fabs(a[1][0]) > std::fabs(a[0][0]))
            pivotRow = 1;
        if (pivotRow != col) {
            std::swap(a[0], a[1]);
            std::swap(inv[0], inv[1]);
        }
        const double pivot = a[col][col];
        // The limit is absolute, not relative to the matrix: a uniform scale of 1e-13 already
        // counts as singular.
        if (std::fabs(pivot) < epsilonTol)
            return false;
        for (int c = 0; c < 2; ++c) {
            a[col][c] /= pivot;
            inv[col][c] /= pivot;
        }
        const int other = 1 - col;
        const double factor = a[other][col];
        for (int c = 0; c < 2; ++c) {
            a[other][c] -= factor * a[col][c];
            inv[other][c] -= factor * inv[col][c];
        }
    }
    const double tx = m[2][0], ty = m[2][1];
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            m[r][c] = inv[r][c];
    // From q = p·A + t follows p = q·inv - t·inv, so the new translation is the old one taken
    // through the inverse and negated.
    m[2][0] = -(tx * inv[0][0] + ty * inv[1][0]);
    m[2][1] = -(tx * inv[0][1] + ty * inv[1][1]);
    return true;
}

AffineMatrix2 AffineMatrix2::inverse() const
{
    AffineMatrix2 copy = *this;
    copy.invert();
    return copy;
}

Point2 operator*(const Point2& p, const AffineMatrix2& a)
{
    const auto& m = a.m;
    return {p.x * m[0][0] + p.y * m[1][0] + m[2][0], p.x * m[0][1] + p.y * m[1][1] + m[2][1]};
}

Vector2 operator*(const Vector2& v, const AffineMatrix2& a)
{
    const auto& m = a.m;
    return {v.x * m[0][0] + v.y * m[1][0], v.x * m[0][1] + v.y * m[1][1]};
}

AffineMatrix2Flt::AffineMatrix2Flt(float s)
{
    m[0][0] = s; m[0][1] = 0;
    m[1][0] = 0; m[1][1] = s;
    m[2][0] = 0; m[2][1] = 0;
}

void AffineMatrix2Flt::identity() { *this = AffineMatrix2Flt(1); }

void AffineMatrix2Flt::translate(float x, float y)
{
    m[2][0] += x * m[0][0] + y * m[1][0];
    m[2][1] += x * m[0][1] + y * m[1][1];
}

void AffineMatrix2Flt::scale(float x, float y)
{
    m[0][0] *= x; m[0][1] *= x;
    m[1][0] *= y; m[1][1] *= y;
}

void AffineMatrix2Flt::rotate(float angle)
{
    if (angle == 0)
        return;
    const float c = std::cos(angle), s = std::sin(angle);
    for (int col = 0; col < 2; ++col) {
        // Both old entries are kept first, because each new row mixes the two.
        const float r0 = m[0][col], r1 = m[1][col];
        m[0][col] = c * r0 + s * r1;
        m[1][col] = -s * r0 + c * r1;
    }
}

Point2Flt operator*(const Point2Flt& p, const AffineMatrix2Flt& a)
{
    const auto& m = a.m;
    return {p.x * m[0][0] + p.y * m[1][0] + m[2][0], p.x * m[0][1] + p.y * m[1][1] + m[2][1]};
}

Vector2Flt operator*(const Vector2Flt& v, const AffineMatrix2Flt& a)
{
    const auto& m = a.m;
    return {v.x * m[0][0] + v.y * m[1][0], v.x * m[0][1] + v.y * m[1][1]};
}

} // namespace qoLinear

