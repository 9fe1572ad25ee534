#pragma once

// The two inverse questions of arc length, at curve, spline and span level: how
// far along the curve from its start a parameter lies, and which parameter and
// point lie at a given distance from the start.  A stroke along a guide curve
// asks the second at every stamp.  Both rest on the per-span lengths a spline
// keeps (agLength.h): whole splines and spans are skipped by their kept lengths,
// and only the span holding the answer is measured.  Straight spans (rational
// ones too) and circular arcs are solved in closed form; other spans by a
// bracketing search on the arc length.
//
// Every function clears its error flag (optional) on entry and sets it to 1 when
// a measurement or the arc solver reported trouble; the best value found is
// still given.  Tolerances are absolute lengths; the point-at-a-distance
// functions raise them to at least AG_tol_dist.  The queries move the current
// spline of a curve and the current node of a spline, and may build or replace
// the splines' length records.

struct ag_curve;
struct ag_spline;

// The arc length from the curve's (spline's) start to t: 0 before the start, the
// whole length beyond the end; 0 for a missing curve (spline).
double ag_crvd_fs_crv(ag_curve* crv, int* err, double t, double tol);
double ag_crvd_fs_bs(ag_spline* bs, int* err, double t, double tol);
// From the start of the span at the spline's node to t (inside the span).
double ag_crvd_fs_sp(ag_spline* bs, int* err, double t, double tol);

// Writes the point (P, optional, dim doubles) and the parameter (t, optional) at
// arc length s from the curve's start: 1 inside; 2 the start, when s lies before
// it, when s is not a number (with the flag) or when the curve has no length; 3
// the end, when s lies beyond it.  0 for a missing curve or one without splines.
int ag_crvp_fs_crv(ag_curve* crv, double* P, double* t, int* err, double s, double tol);
// The same on one spline; 0 for a missing spline.
int ag_crvp_fs_bs(ag_spline* bs, double* P, double* t, int* err, double s, double tol);
// The same inside the span at the spline's node, s measured from the span's
// start and the span's length given: 1, or 0 for a missing spline or span.  The
// bracketing search stops after 100 steps with its best parameter and the flag.
int ag_crvp_fs_sp(ag_spline* bs, double* P, double* t, int* err, double s, double spanLength, double tol);

// The parameter u in [0, 1] of the point at arc-length fraction d from P0 along
// the circular arc given as the rational quadratic Bezier span P0, P1, P2 with end
// weights w0 and w2.  On degenerate input the flag is set and u is d.
void ag_carc_par_at_frac(const double* P0, const double* P1, const double* P2, double* u, int dim, int* err,
                         double w0, double w2, double d);
