#pragma once

// The library's process-wide tolerances, read by name everywhere and written only
// by the set-up.  They hold their values from static initialisation on, so every
// routine works before the set-up has run and whatever the order of start-up.
extern double AG_tol_mach;      // 2^-52
extern double AG_tol_mach2;     // 2^-104
extern double AG_tol_mach10;    // 10 * 2^-52
extern double AG_tol_machsqrt;  // 2^-26
extern double AG_tol_dist;      // 1e-6, the distance tolerance
extern double AG_tol_dist2;     // its square
extern double AG_tol_dist10;    // 10 * 1e-6 in doubles: 9.999999999999999e-06, not 1e-5
extern double AG_tol_ortho;     // sin 0.5 degree: directions this close to a right angle are orthogonal
extern double AG_tol_ortho2;    // its square
extern double AG_tol_parall;    // cos 0.5 degree: directions this close are parallel
extern double AG_tol_dot;       // the same value as AG_tol_parall
extern double AG_tol_knot;      // 1e-10: knots closer than this are equal
extern double AG_tol_knot2;     // its square
extern double AG_tol_cfit;      // 0.01, curve fitting
extern double AG_tol_sfit;      // 0.01, surface fitting

// Writes every tolerance again with its value, in the set-up's order (mach, mach2,
// mach10, machsqrt, dist, dist2, dist10, ortho, parall, ortho2, knot, knot2, cfit,
// sfit, dot).
void ag_init_tolerances();
