#pragma once

// Splines as plain data, references that evaluate them by the textbook
// formulas, and the library's splines and curves built from them.

#include <vector>

struct ag_curve;
struct ag_spline;

// A spline of degree m with n spans: the n + 2m - 1 knots of the library's node
// chain and m + n control points of dim coordinates, each followed by its
// weight when rational.
struct agSplineData
{
    int degree;
    int dim;
    bool rational;
    std::vector<double> knots;
    std::vector<double> points;

    int spans() const { return int(knots.size()) - 2 * degree + 1; }
    int pointSize() const { return dim + (rational ? 1 : 0); }
};

// Position and derivatives 1..nd at t (out[k] holds dim values) from the
// Cox-de Boor basis on the classical knot vector and its derivative recurrence,
// the quotient rule applied to the homogeneous sums of a rational spline.  The
// span used is the one that starts at t at a knot, the last one at the domain's
// end, the first below and the last above the domain.
std::vector<std::vector<double>> agReferenceEval(const agSplineData& s, double t, int nd);

// The same for one span given by its m + 1 Bezier points over [a, b], by
// repeated linear interpolation of the points (and of the differences that give
// the derivatives); rational points are interpolated homogeneously.
std::vector<std::vector<double>> agBezierEval(const agSplineData& s, double a, double b, double t, int nd);

// The spline through ag_bs_array (null with a test failure when it refuses).
ag_spline* agMakeSpline(const agSplineData& s);

// A curve owning the splines (in order, linked into one ring), with the form given.
ag_curve* agMakeCurve(const std::vector<ag_spline*>& splines, int form);

// The knot values along the spline's node chain, first to last.
std::vector<double> agNodeKnots(const ag_spline* bs);
