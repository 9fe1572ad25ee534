#pragma once

// Curves with known lengths for the length and distance tests, and the
// independent reference for the others: chord sums of the textbook evaluation.

#include "agSplineReference.h"

#include <vector>

struct ag_curve;
struct ag_spline;

// The arc length of the plain spline over [a, b] (inside its domain): per knot
// interval the chord sums at n and 2n samples, extrapolated as (4 L2n - Ln) / 3,
// n doubled until two extrapolations agree within 1e-12 relative.
double agReferenceLength(const agSplineData& s, double a, double b);

// A circle of radius r about (cx, cy) as a curve of four quarter arcs, starting
// at angle 0 and running counter-clockwise; its parameter starts at 0.
ag_curve* agCircleOfArcs(double cx, double cy, double r);

// A closed rational cubic like the French-curve templates: clamped uniform
// knots over [0, 8], control points on a wavy loop whose last point repeats the
// first, weights between 0.7 and 1.4.
ag_curve* agClosedRationalCubic();

// The polar angle of P about (cx, cy) in [0, 2 pi).
double agAngle(const double* P, double cx, double cy);
