#ifndef QOLINEARMATRIX_H
#define QOLINEARMATRIX_H

#include "qoLinearVector.h"
#include "qoLinearVector2.h"

// Affine matrices in the row-vector convention: a point p maps to p·M, the last row
// is the translation, and vectors map without it.  Operations that take a
// transform ("translate", "scale", "rotate") apply it before the existing one.

namespace qoLinear {

struct AffineMatrix {
    double m[4][3];

    AffineMatrix() { identity(); }

    void identity();
    void translate(double x, double y, double z);
    void scale(double x, double y, double z);
    // The axis must already be of unit length.
    void rotate(double angle, const Normal& axis);
    // result = other·this; result may be either operand.
    void preMult(AffineMatrix& result, const AffineMatrix& other) const;
};

Point operator*(const Point& p, const AffineMatrix& a);
Vector operator*(const Vector& v, const AffineMatrix& a);

struct AffineMatrix2 {
    double m[3][2];

    AffineMatrix2() { identity(); }

    void identity();
    void setFrame(const Point2& origin, const Vector2& u, const Vector2& v);
    // False, leaving the matrix unchanged, when it is singular.
    bool invert();
    AffineMatrix2 inverse() const;  // the unchanged copy when singular
};

Point2 operator*(const Point2& p, const AffineMatrix2& a);
Vector2 operator*(const Vector2& v, const AffineMatrix2& a);

struct AffineMatrix2Flt {
    float m[3][2];

    explicit AffineMatrix2Flt(float s = 1);  // s on the diagonal, no translation

    void identity();
    void translate(float x, float y);
    void scale(float x, float y);
    void rotate(float angle);
};

Point2Flt operator*(const Point2Flt& p, const AffineMatrix2Flt& a);
Vector2Flt operator*(const Vector2Flt& v, const AffineMatrix2Flt& a);

} // namespace qoLinear

#endif
