#pragma once

// The library's one bracketing root finder for continuous functions of one
// variable: bisection, secant and inverse quadratic steps, with the bracket kept
// round the zero.  It keeps all state in locals and allocates nothing.

// f(data, x); data is handed through unchanged.
using ag_zeroin_fn = double (*)(void* data, double x);

// A zero of f in [a, b] (in either order), whose ends must not have values of the
// same strict sign.  Returns a when |f(a)| < AG_tol_mach, else b when
// |f(b)| < AG_tol_mach; otherwise iterates until the bracket is below
// 2 AG_tol_mach |x| + tol / 2 or the value is exactly 0.  tol 0 asks for the
// accuracy of the machine.
//
// The iteration stops after AG_ZEROIN_PASSES passes (one evaluation each) with
// the end of the bracket whose value is the smaller finite one: several times
// the 53 halvings that bring a bracket to the machine's accuracy, so the limit
// is met only where the bracket cannot shrink, as where f is not a number.
double ag_zeroin(ag_zeroin_fn f, void* data, double a, double b, double tol);

// The same with fa = f(a) and fb = f(b) already known; neither end is evaluated.
// When an end or its value is not finite, a is returned at once.
double ag_zeroin2(ag_zeroin_fn f, void* data, double a, double b, double fa, double fb, double tol);

constexpr int AG_ZEROIN_PASSES = 200;
