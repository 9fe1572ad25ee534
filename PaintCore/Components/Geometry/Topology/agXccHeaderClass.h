#pragma once

// The class of curve-curve results (AG_XCC_HEADER): its registration and its
// methods: create (eps -1), check of the curves and the list, compare of the
// curves and of the points in order (eps is not compared), copy with a new
// eps of -1, delete with its list of points, print, display of the points, no
// links, size, and no stream form (read and write give -2).  Its index is null
// and its count 0.

struct ag_class_record;

void ag__register_XCC_HEADER_ID(ag_class_record** table);
