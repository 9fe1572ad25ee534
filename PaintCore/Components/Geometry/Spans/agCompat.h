#pragma once

// Making two splines compatible: the same degree, the same rational form, the
// same domain and the same knots with the same multiplicities, as the arithmetic
// of splines and the surface code need.  Every step keeps each curve's shape (a
// homogeneous spline is worked on in non-homogeneous form for that).

struct ag_spline;

// Degrees raised, ends clamped when one of the two is, weights normalised and
// both rational when either is, domains mapped onto their mean, nearly equal
// knots moved together (tA and tB, scaled with each domain's change of length,
// say how far each spline's knots may move), missing knots inserted and the
// multiplicities matched.  0 done; 1 a spline missing or an end that cannot be
// clamped (the splines may then be partly changed already).
int ag_bs_compat_eps(ag_spline* A, ag_spline* B, double tA, double tB);
// ag_bs_compat_eps with both tolerances AG_tol_knot.
int ag_bs_compat(ag_spline* A, ag_spline* B);

// Moves knots of A and B that lie within tA + tB of each other onto one value,
// weighted so that a spline of tolerance 0 keeps its knot and the other moves
// onto it.  Nothing when tA + tB is not above AG_tol_mach.
void ag_kn_compat_eps(ag_spline* A, ag_spline* B, double tA, double tB);

// Inserts into each spline the interior knots of the other that it lacks (more
// than eps away from its own); both are first mapped onto [0, 1] when their
// domains differ.  0, or 1 for a missing spline, eps < 0 or a domain of length 0.
int ag_bs_kn_refine_eps(ag_spline* A, ag_spline* B, double eps);

// Raises multiplicities so that interior knots within eps of each other have the
// same multiplicity in both (up to each one's degree).  0, or 1 for a missing
// spline.
int ag_bs_knmlt_compat_eps(ag_spline* A, ag_spline* B, double eps);
