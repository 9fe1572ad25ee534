#pragma once

// The span array class (AG_SP_ARRAY, record ag_sp_array in agSurfaceRecords.h):
// an nu by nv grid of points of dim coordinates, linked both ways in both
// directions, that the surface evaluators write partial derivatives into.  The
// array owns its nodes, their points and its box.  An array with nu = nv = 0 is
// empty and has no nodes; otherwise both counts are positive.
//
// The class's slots: check (23 messages) and compare (5), copy, creation and
// deletion, the print form, the stream form (I dim, nu, nv; the points row by
// row from sp1, dim doubles each; the box; only arrays with nodes are written
// or read, and a read checks the counts against the library's ceilings before
// it builds the grid point by point as the points arrive), size, display, the
// box (the extremes of the points, on demand), dim, and the four transforms,
// which move every point as a point object (agPoint.h) through one scratch
// point; so they, and display, are not reentrant.  Scale and translate move a
// valid box with the points; mirror and transform mark it invalid.

struct ag_class_record;

void ag__register_SP_ARRAY_ID(ag_class_record** table);
