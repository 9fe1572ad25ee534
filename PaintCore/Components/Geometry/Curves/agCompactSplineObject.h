#pragma once

// The compact spline as an object (class AG_COMPACT_SPLINE): a small record that
// owns one compact spline (agCompactSpline.h), so that the generic entries copy,
// delete, stream, box and evaluate it.  Its stream form is a flag, then (for 1)
// the equivalent spline object in full; the compact form itself is never
// written.  An object without a compact spline is empty: it streams as the flag
// 0, has the domain [0, 0] and fails to evaluate.  Its points cannot be moved
// through the object: the mirror, scale, transform, translate and box setter
// slots answer 0 and change nothing; the span queries answer 0, check finds no
// fault and compare answers -5 (not supported).
//
// The queries that only a spline answers (the close point, the point test and
// the display) ask a temporary spline made from the compact one; the set-up
// adds them (AGI_compact_spline_class_methods, agCompactSplineClass.h), since
// they stand on the spline's methods above this part.

#include "agObject.h"

namespace qoAG {
class agCompactSpline;
}

struct ag_compact_spline : ag_ob
{
    qoAG::agCompactSpline* compact;  // owned; null for an empty object
    ag_mmbox* box;                   // owned; built on the first box request
};

// Registers the class with the slots of agCompactSplineObject.cpp.
void ag__register_COMPACT_SPLINE_ID(ag_class_record** table);
