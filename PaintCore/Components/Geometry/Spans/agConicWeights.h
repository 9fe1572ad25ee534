#pragma once

// Small constructions for conic arcs and rational Bezier pieces, on plain
// coordinate arrays.  A conic arc runs from P0 to P2 with end tangent
// directions T0 and T2, both pointing from their end towards the apex P1 (the
// meeting of the end tangents), which carries the weight w (the ends carry 1);
// a shoulder point S is a point of the arc.  Degenerate input is reported
// through the error hook (agHooks.h) into the caller's error cell.

// The apex and weight of the conic through the shoulder S, in the plane.  From
// the tangents when they meet ahead of both ends and the shoulder gives a weight
// within [0.01, 99]: that weight and the meeting's result (non-zero).
// Otherwise P1 is the reflection through S of the foot of S on the chord and w
// comes from the same construction when it gives an acceptable value, else 1;
// the result is 0.  A chord shorter than the machine tolerance reports error
// 1349 and leaves w unwritten (result 0).
int ag_set_Pw1_sh2d(const double* P0, const double* T0, const double* S, const double* P2, const double* T2,
                    double* P1, double* w, int* err);

// The same in space, in the plane of normal N: from the tangents when they
// meet (w from the triple products, or 1 when they disagree), result 0.
// Otherwise w = 1 and the apex of the parabola through S, P1 = 2S - M for the
// chord's midpoint M, result 0; or, with S on the chord, P1 = M and result 1.
// A chord shorter than the distance tolerance reports error 1375 and leaves w
// unwritten (result 0).
int ag_set_Pw1_sh3d(const double* P0, const double* T0, const double* S, const double* P2, const double* T2,
                    const double* N, double* P1, double* w, int* err);

// The rho value and shoulder parameter s of a conic from the tangent points P
// and Q, the chord midpoint R and a point S of the curve (3 coordinates each),
// by the tangent code kind (0 none, 1 the tangents meet, else skew): 1 when a
// usable rho in (0.1, 0.9) was found, else 0 with rho and s 0.5 (rho keeps its
// value for kind 1 when S is off the line of R and the tangent midpoint).
// tol keeps s away from the ends of the piece.
int ag_set_rho_rs(const double* P, const double* Q, int kind, const double* R, const double* S, double* rho,
                  double tol, double* s);

// The inner points and weights of the rational cubic Bezier P0, P1, P2, P3 with
// the shape numbers a (rho) and b (s): P1 and P2 (3 coordinates) move along
// their tangent lines, in place, and w1, w2 receive their weights.  0 done;
// -1 when the construction divides by zero (a = 1, among others): nothing is
// changed and error 1392 goes to the error hook.
int ag_set_Pw12_rBez(const double* P0, double* P1, double* P2, const double* P3, double* w1, double* w2, double a,
                     double b);

// The unit normal N (3 doubles) of the plane through P0, P1, P2 of dim 2 or 3
// coordinates, from (P0 - P1) x (P2 - P1): 0, or 1 when the points do not span
// a plane (in 2-D N is (0, 0, 1) or (0, 0, -1) by the turning sense; in 3-D a
// unit vector perpendicular to a leg that does not vanish).  Other dimensions
// give 1 and (0, 0, 1) without reading the points.
int ag_nrm_3pt(const double* P0, const double* P1, const double* P2, int dim, double* N);

// The middle control point V and its weight w of the circular arc from P0 to P1
// about O (3 coordinates each): V the meeting of the tangents at the ends and w
// the mean radius over |V - O|, the cosine of half the arc's angle.  *err is
// cleared; collinear points (a half circle) leave V and w as they were.  A V at
// the centre (an arc of nearly 180 degrees) reports error 1141 through the error
// hook and gives w = 1 and *err = 1.
void ag_pt_elp_vtx_3d(const double* P0, const double* P1, const double* O, double* V, double* w, int* err);
