#pragma once

// The algebra of polynomials in power form with which geometric conditions are
// turned into scalar polynomials for the zero finders (agPolyZero.h).
//
// A scalar polynomial is c[0] + c[1] s + .. + c[deg] s^deg with an int degree;
// degree -1 is the zero polynomial, whose coefficients are never read or
// written.  Every operation writes its result degree through the out pointer,
// also when it writes no coefficient, and the caller supplies output arrays
// with room for that degree plus one.  Results are never trimmed: a leading
// coefficient that cancels to 0 keeps its place and the degree.  An output may
// be an input of the element-wise operations (copy, derivative, multiple, sum
// and difference), never of the products.
//
// A vector-valued span is a one-span spline in power form (AG_POWER or
// AG_POWER01, agSpanForm.h): its degree + 1 control nodes, from node0 along
// next, hold the coefficient vectors a_0, a_1, ..; a rational one is
// homogeneous, its weight coordinate (index dim) the weight polynomial's.

struct ag_spline;

// Copies deg + 1 coefficients (none for a negative degree); out = deg, or -1
// for a negative one.
void ag_pow_copy(const double* P, int deg, double* R, int* outDeg);
// The derivative: R[i - 1] = i P[i] for i = 1..deg, out = deg - 1; for deg <= 0
// nothing is written and out = -1.
void ag_pow_der(const double* P, int deg, double* R, int* outDeg);
// a P; for a exactly 0 (or P of degree -1) nothing is written and out = -1.
void ag_pow_aP(const double* P, int deg, double* R, int* outDeg, double a);
// P + Q and P - Q over the larger degree: the common coefficients combined, the
// longer operand's others copied (negated when they are Q's in the difference).
void ag_pow_PpP(const double* P, int degP, const double* Q, int degQ, double* R, int* outDeg);
void ag_pow_PmQ(const double* P, int degP, const double* Q, int degQ, double* R, int* outDeg);
// P Q, of degree degP + degQ; -1 when either is the zero polynomial.
void ag_pow_PQ(const double* P, int degP, const double* Q, int degQ, double* R, int* outDeg);

// The scalar polynomial A(s).B(s) over the first dim coordinates of two
// vector-valued spans, of degree deg A + deg B; -1 when either span is missing.
void ag_pow_PdotP(const ag_spline* A, const ag_spline* B, double* R, int* outDeg, int dim);
// The weight polynomial of a span: the weight coordinates of its coefficient
// vectors, of the span's degree; the constant 1 (degree 0) for a polynomial
// span; -1 for a missing one.
void ag_pow_wts(const ag_spline* span, double* R, int* outDeg);

// The derivative of a vector-valued span of degree m >= 1, as a span of degree
// m - 1 (its weight coordinates too when rational): into R when given (of that
// degree and point size, else null), otherwise into a record of the span store
// (agBezStore.h) that the caller gives back with ag_Bez_ret.  Its node0 takes
// the span's first knot value and, for m >= 2, its second node the span's
// second one.  A derivative of degree 0 is one node with its coefficient
// vector and knot (no noden): the store cannot hold such a record, so it is
// built new and ag_Bez_ret frees it.  Null for a missing span or m <= 0.
ag_spline* ag_bs_Pow_der(const ag_spline* span, ag_spline* R);
