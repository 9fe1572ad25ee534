#pragma once

// Exact algebra on splines: products of two splines in five kinds, the
// reciprocal of a scalar spline, sums and differences.  Results are new splines
// (the inputs stay as they are); a rational result is homogeneous (rat -1).
// The intersection code builds cross-product and difference splines with these
// and looks for their zeros.

#include <vector>

struct ag_spline;

// Combinations of a point of A with a point of B: the product's writes the
// output dimension's values into out; the sum's writes into its last argument,
// which is the point of A.
using ag_bs_mult_fn = void (*)(const double* a, const double* b, void* data, double* out);
using ag_bs_add_fn = void (*)(const double* a, const double* b, void* data, double* aOut);

// Product kinds: 0 the routine's combination into outDim values; 1 scalar times
// vector (one operand one-dimensional, in either order); 2 dot product (equal
// dimensions, result 1-D); 3 cross product (both 3-D); 4 componentwise (equal
// dimensions).  The product of degrees p and q has degree p + q and full
// multiplicity at every knot; its domain is [0, 1] when either factor has type
// AG_BEZIER01 or the domains differ.  Null when the kind's operand rule fails,
// the degree would pass AG_MAX_DEGREE, a point would pass AG_MAX_DIM, or the
// first factor has no span.
ag_spline* ag_bs_mult_bs(ag_spline* A, ag_spline* B, int kind, ag_bs_mult_fn fn, void* data, int outDim);
ag_spline* ag_bs_times_bs(ag_spline* A, ag_spline* B);

// 1 / S as a homogeneous rational spline with S's degree and knots; null when S
// is not one-dimensional.
ag_spline* ag_bs_invert(ag_spline* S);

// Sum kinds: 1 A + B, 2 A - B, 0 the routine's combination.  The lower degree is
// raised to the higher; rational operands with the same weights keep them, else
// the result's weights are wA * wB.  Null when the dimensions differ or a degree
// cannot be raised.
ag_spline* ag_bs_add_bs(ag_spline* A, ag_spline* B, int kind, ag_bs_add_fn fn, void* data);
ag_spline* ag_bs_minus_bs(ag_spline* A, ag_spline* B);

// A spline as plain arrays: the knots of its whole node chain and the points from
// node0 on, each point's values as stored (dim, and the weight when rational).
struct AGI_bs_arrays
{
    int degree = 0;
    int dim = 0;
    int rat = 0;
    std::vector<double> knots;
    std::vector<double> points;
    int pointSize() const { return dim + (rat != 0 ? 1 : 0); }
    int spans() const { return int(knots.size()) - 2 * degree + 1; }
};
// False for a spline short of knots or points.
bool AGI_bs_to_arrays(const ag_spline* bs, AGI_bs_arrays* out);
// The spline of the arrays (rat -1 and 1 store the weight last without any test
// of its sign), flags set; null when the builder refuses.
ag_spline* AGI_bs_from_arrays(const AGI_bs_arrays& arrays);
// The polynomial spline of count values of each point, from value first on,
// with the spline's knots: the coordinates or the weight of a homogeneous
// spline taken as polynomials.  Null for values outside the point.
ag_spline* AGI_bs_values(const ag_spline* bs, int first, int count);
// The homogeneous spline with N's coordinates and W's (one-dimensional) values
// as weights, after giving copies of both one degree and the same knots; null
// when they cannot be matched.  N and W stay as they are.
ag_spline* AGI_bs_join_weights(ag_spline* N, ag_spline* W);
