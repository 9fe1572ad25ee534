#pragma once

// The curve pairs intersected in closed form or by root finding on the spans,
// before any subdivision: a line against a line, a line against any spline, a
// circle or circular arc against any spline.  Their records go into the
// request's ordered list (agCurveCurveList.h) with side codes taken from a
// table of sampled distances along the first curve, which is how overlaps of
// lines and arcs are reported.

struct ag_spline;
struct ag_xcc_header;

// The type that decides the special pairs: 1 (a line) for a polynomial spline
// of degree 1 and one span, else its ctype (AG_BS_CIRCLE an arc).
int ag_bs_spec_type(const ag_spline* bs);

// Looks at the current splines (`bs`) of the request's curves: 1 when the pair
// is special and has been handled (also when a failure was reported), 0 when
// nothing was done.  *err 0, or 1 when a span pair failed (other dimensions,
// no tangent in the property pass, a failure of the general way); the other
// span pairs are still done and the records found stay.
int ag_x_bs_bs_spec_eps(ag_xcc_header* header, int* err);
