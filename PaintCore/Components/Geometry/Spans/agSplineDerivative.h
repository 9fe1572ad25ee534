#pragma once

// The derivative of a spline as a spline of its own, and the test whether a
// spline is C1 (or tangent-continuous) across its knots.

struct ag_spline;

// The derivative spline: degree m - 1 over the same domain (a polynomial line
// gives one span of its mean slope); a rational spline gives the homogeneous
// quotient-rule spline.  Where the spline is not C1 the result is a chain of
// splines, linked front to back by next and prev, one per C1 piece.  Null when
// the continuity test fails with a negative code or a piece gives nothing.
ag_spline* ag_bs_der(ag_spline* S);

// Continuity across the interior knots of multiplicity at least the degree, from
// the knot after node (when set) or after node0: mode 0 parametric C1, mode 1
// the tangent directions within the angle tol, mode -1 mode 0 on the
// homogeneous form.  1 continuous (node restored); 0 not, node on the failing
// knot's run; -1 node outside the domain; -2 a negative tol (or, in mode 1, one
// of pi/2 or more); -3 another mode.
int ag_q_bs_c1(ag_spline* S, int mode, double tol);
