#pragma once

// The geometric methods of the curve and curve-list classes: checks and compares
// with their message tables, copy, print and stream forms, the box, the changes,
// the close point through one spline, the point test, evaluation across the
// joints and cutting; the curve list's box corners.
//
// A curve's evaluation answers 0, or the warning 1 when t lies on a joint
// between splines on the side evaluated (the open curve's own ends aside), or
// the spline's warning; only negative results are failures.

struct ag_class_record;

// Fill these slots into the records of the two classes; the set-up calls them
// once the classes are registered (agCurve.h).
void AGI_curve_class_methods(ag_class_record* record);
void AGI_curve_list_class_methods(ag_class_record* record);
