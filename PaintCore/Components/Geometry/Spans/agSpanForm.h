#pragma once

// One span of a spline as a one-span Bezier spline (its m + 1 Bezier points
// over the span's own two knots), Bezier points as power coefficients and back,
// the homogeneous and the non-homogeneous storage of rational points, and
// reparametrisations that keep a spline's shape.  Bezier records come from the
// span store (agBezStore.h) when the caller gives none; whoever takes one gives
// it back with ag_Bez_ret.
//
// A power-form span holds coefficient vectors a_0 .. a_m at its nodes, so that
// the span is P(s) = sum a_i s^i for s in [0, 1] across the span; a rational
// one is homogeneous (its weight polynomial in the last coordinate).

struct ag_curve;
struct ag_spline;
struct ag_surface;

// The span that starts at the spline's node as a Bezier of the same degree,
// written into bez when given (it must have the spline's degree and point
// size), else into a record of the store.  The Bezier has the span's two knot
// values and is homogeneous exactly when the spline is (a non-homogeneous
// rational spline gives a non-homogeneous Bezier).  Null for a missing spline or
// node, an empty span, a span without its m neighbours' knots and points, or a
// bez of another shape; a record of the store is then not taken.
ag_spline* ag_bs_sp_to_Bez(ag_spline* bs, ag_spline* bez);
// The same span in power form (ag_bs_Bez_to_pow), *flag set to 0; a record
// taken from the store for a span that cannot be converted is given back (null).
ag_spline* ag_bs_sp_to_pow(ag_spline* bs, ag_spline* bez, int* flag);

// Bezier points to power coefficients, in place; a non-homogeneous rational span
// becomes homogeneous, and the type becomes AG_POWER01 (from AG_BEZIER01) or
// AG_POWER.  Null, with nothing changed, for a missing span or a degree above
// AG_MAX_DEGREE.
ag_spline* ag_bs_Bez_to_pow(ag_spline* bez);
// Power coefficients to Bezier points, in place; a homogeneous result is made
// non-homogeneous, the type becomes AG_BEZIER01 (from AG_POWER01) or AG_BEZIER
// and is then set anew from the shape.  Null as above.
ag_spline* ag_bs_pow_to_Bez(ag_spline* pow);

// Non-homogeneous rational (rat 1) to homogeneous (rat -1), and back; points of
// weight exactly 1 or 0 are left as they are on the way back.  Other splines
// are left alone.
void ag_bs_to_hom(ag_spline* bs);
void ag_bs_to_real(ag_spline* bs);

// Linear maps of the knots onto [0, 1] and onto [a, b], the ends set exactly.
// A domain shorter than AG_tol_mach is only shifted by [0, 1]; onto [a, b] a
// domain of length 0 is left as it is.  The curve form maps all its splines
// together, from its first spline's start to its last one's end.
void ag_bs_chv_ln01(ag_spline* bs);
void ag_bs_chv_ln(ag_spline* bs, double a, double b);
void ag_crv_chv_ln(ag_curve* crv, double a, double b);

// The fractional linear change of parameter u = s / ((1 - x) s + x) over the
// domain taken as [0, 1], with the weights changed so that the shape stays:
// 1 done; 0 when it cannot be done (x not positive and finite, a spline that
// cannot be made rational, a weight spline that would not match), the spline
// then as it was up to rounding.
int ag_bs_chv_fln(ag_spline* bs, double x);
// Reparametrises so that the first and last weights become w0 and w1 (both
// positive): 1 done (at once when all four are 1), 0 refused.  A homogeneous
// spline is worked on in non-homogeneous form, so that the shape stays.
int ag_bs_wtab(ag_spline* bs, double w0, double w1);

// The iso-curve of a one-patch surface at the start (side 0) or end (side 1) of
// its u range, as a Bezier in v (ag_bs_Bez_vkn: at the v ends, in u), into bez
// when given (of the right degree and point size), else a record of the store.
// A surface carrying a precision form gives its own iso-curve.  Null for a
// missing surface or net.
ag_spline* ag_bs_Bez_ukn(int side, ag_surface* srf, ag_spline* bez);
ag_spline* ag_bs_Bez_vkn(int side, ag_surface* srf, ag_spline* bez);

// The power coefficients of a scalar from its derivatives 0..k at the origin:
// out[j] = in[j] / j!; nothing for k < 0.
void ag_der1_to_pow_1(const double* in, double* out, int k);
