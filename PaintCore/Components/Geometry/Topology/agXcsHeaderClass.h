#pragma once

// The class of curve-surface results (AG_XCS_HEADER): its registration and its
// methods: create (eps 0), check of the curve, the surface, eps and each
// point's distance, compare of the curve, the surface, the points in order and
// eps, copy, delete with its list of points, print, display of the points and
// of the pieces of curve within the surface, no links, the count of its
// points, size, and no stream form (read and write give -2).

struct ag_class_record;

void ag__register_XCS_HEADER_ID(ag_class_record** table);
