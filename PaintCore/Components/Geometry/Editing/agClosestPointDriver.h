#pragma once

// The closest point on a curve near a guess, as the topology code asks for it:
// a local search from the caller's parameter that stays by it, and the exact
// closest point (agClosestPoint.h) only when that fails.  So of two equally
// near parts of a curve the one by the guess wins, and on a closed curve whose
// nearest point is its seam the parameter comes back on the guess's side.
//
// The local search works on any curve class through the generic entries, in 2
// to 16 dimensions: Newton steps on the squared distance, each kept within the
// neighbouring span; once the minimum is passed, halving of the bracket until a
// point inside it is nearer than both ends; then a minimisation by golden
// sections and parabolic steps.  Each of the three phases evaluates the curve at
// most max(max_iter, 5) times.  The exact search exists for splines, curves and
// trimming edges (on the edge's curve, the parameter negated for an edge that
// runs against it).

struct ag_ob;

// pt has the object's dimension; *t holds the guess and receives the result.
// max_iter at most 0 asks for the exact search only (the guess is then not
// read).  Returns 0 on success (or the exact search's error code); -1 for a
// null argument, an object without a class or a trimming edge without a curve.
// When the point (or, with a local search asked for, the guess) is not finite,
// or no search finds a point: with a local search asked for -2 for a spline,
// -3 for a curve or edge, -4 for another class; without it -5 for a spline and
// -6 for anything else.
int rma_clspt_crv(ag_ob* ob, const double* pt, int max_iter, double* t);
