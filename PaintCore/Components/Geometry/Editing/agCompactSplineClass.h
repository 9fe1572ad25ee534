#pragma once

// The queries of the compact spline class (agCompactSplineObject.h) that only a
// spline answers: the close point, the point test and the display each convert
// the compact spline to a temporary spline, ask it and delete it.  An empty
// object answers 0 to
// each, and -1 comes when the temporary cannot be made.

struct ag_class_record;

// Fills these slots into the class's record; the set-up calls it once the class
// is registered (ag__register_COMPACT_SPLINE_ID).
void AGI_compact_spline_class_methods(ag_class_record* record);
