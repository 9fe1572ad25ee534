#pragma once

#include "LayerStackTransform.h"

// A two-dimensional affine matrix of six floats (a, b, tx, c, d, ty), mapping
// (x, y) to (a x + b y + tx, c x + d y + ty): the transform of selections and
// layers that the transform and selection tools build and their undo steps
// keep.  A plain value: the products and the standard matrices are returned
// by value.
struct TpXFormMatrix
{
    float a = 1, b = 0, tx = 0;
    float c = 0, d = 1, ty = 0;

    void identity() { *this = TpXFormMatrix(); }
    void set(const TpXFormMatrix& other) { *this = other; }
    // Exactly equal, every element (a NaN is equal to nothing).
    bool equals(const TpXFormMatrix& other) const;
    bool isIdentity() const { return equals(TpXFormMatrix()); }

    // The linear part applied to a vector: the image of (x, y) less the
    // image of the origin.
    void xFormVector(float& x, float& y) const;

    // This matrix after `first`: first applies, then this one.
    TpXFormMatrix operator*(const TpXFormMatrix& first) const;

    static TpXFormMatrix translateMatrix(float x, float y);
    // A turn by the angle (degrees) about (cx, cy).
    static TpXFormMatrix rotateMatrix(float cx, float cy, float degrees);
    // Scaling by (sx, sy) about (cx, cy).
    static TpXFormMatrix scaleMatrix(float cx, float cy, float sx, float sy);

    // The engine's view transform with the same effect on points: offset the
    // image of the origin, scales the lengths of the columns, centre (0, 0)
    // and the angle of the second column, its derived fields made.
    LayerStackTransform asLayerStackTransform() const;
};
