#pragma once

// A two-dimensional affine matrix of six floats (a, b, tx, c, d, ty), mapping
// (x, y) to (a x + b y + tx, c x + d y + ty): the transform of selections and
// layers that the transform and selection tools build and their undo steps
// keep.  Begun with what those undo steps need; the selection tools' work
// adds the products, the standard matrices and the layer-stack form.
struct TpXFormMatrix
{
    float a = 1, b = 0, tx = 0;
    float c = 0, d = 1, ty = 0;

    // Exactly equal, every element.
    bool equals(const TpXFormMatrix& other) const;
};
