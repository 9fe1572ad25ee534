#pragma once

// The real roots of a Bezier polynomial p(s) = sum c_i B(i, n)(s) on [0, 1]: the
// one-span solver of the spline zero finder.  Exact degree reductions first, then
// the roots of the derivative split [0, 1] into pieces on which p is monotone,
// and each piece with a sign change is solved in closed form (quadratics) or by
// derivative steps kept inside the bracket, the bracketing finder taking over
// when those do not settle.  No heap.

// The roots in increasing order, into roots (room for n values); their number.
// c[0..*n] may be rewritten by a reduction, and *n becomes the reduced degree.
// 0 for a degree outside 1..AG_MAX_DEGREE or coefficients that are not finite.
// passes (optional) receives the most derivative steps any one root took.
int AGI_Bez_roots(double* c, int* n, double* roots, int* passes);

// The most derivative steps one root may take: enough for the bracket to shrink
// from 1 to the machine's resolution by halving, and ten more.
int AGI_Bez_root_passes();
