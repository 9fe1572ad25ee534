#pragma once

// A copy of a one-span spline: its type, rational flag, dimension, form, two
// knot values, m + 1 points and box bounds, into target when given (which must
// have the source's degree and point size; its sub-structures are dropped),
// else into a record of the span store (agBezStore.h), which the caller gives
// back with ag_Bez_ret.  node becomes node0; a precision form is copied along.
// Null for a missing source, a source or target that is not one span with its
// knots and points, a target of another shape, or when the form's copy is
// refused.
struct ag_spline;

ag_spline* ag_Bez_copy(ag_spline* bez, ag_spline* target);
