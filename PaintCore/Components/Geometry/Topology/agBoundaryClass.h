#pragma once

// The boundary class (AG_BOUNDARY): a closed ring of trimming edges that meet
// end to end, counter-clockwise in the parameter plane for the outer boundary
// (btype 0), clockwise for a hole (btype 1).  Its registration and methods:
// the check of the ring, its joints and its orientation, compare, copy,
// print, stream, index and count over its trimming edges, its box in the
// parameter plane, and the changes of shape, which it passes to its trimming
// edges.

struct ag_class_record;

void ag__register_BOUNDARY_ID(ag_class_record** table);
