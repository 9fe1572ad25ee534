#pragma once

// The geometric methods of the spline class: check and compare with their
// message tables, copy, the print and stream forms, the box, mirror, scale,
// translate and transform, the close point, the point test, evaluation with its
// span search, and cutting.  The generic entries (agDispatch.h) reach a spline
// through these slots.
//
// Evaluation answers 0, or the warning 1 when t sits on an interior knot at
// which the derivatives asked for are not continuous (the degree less the
// knot's multiplicity is below the order); only negative results are failures.

struct ag_class_record;
struct ag_spline;

// Fills these slots into the spline class's record; the set-up calls it once
// the class is registered (ag__register_SPLINE_ID, agSpline.h).
void AGI_spline_class_methods(ag_class_record* record);

// The kink flag, process-wide and clear at first: while it is set, checks do
// not ask splines of degree 2 and more to be tangent-continuous.
void ag__allow_kinks();
void ag__dont_allow_kinks();
int AGI_kinks_allowed();

// Would hand the spline, span by span, to the display hook; splines are not
// drawn yet, so it answers -1.
int ag_display_bs(ag_spline* bs);

// The rational Bezier box: the degree + 1 homogeneous points (dim + 1 values
// each) bounded by their Euclidean images where every weight has the first
// one's sign, else by halves of the span, down to a nesting depth of 64.  0,
// -1 when the end weights differ in sign or one is 0, -2 past the depth; on
// failure the box is marked invalid.
int AGI_rat_Bez_box(int dim, int degree, const double* points, double* min, double* max, int depth);
