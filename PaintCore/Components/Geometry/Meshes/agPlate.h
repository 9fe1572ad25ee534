#pragma once

// The geometry of plates.  A boundary point (s, t) lies at
// P00 + (s / |P10 - P00|)(P10 - P00) + (t / |P01 - P00|)(P01 - P00) - shift N,
// N = unit((P10 - P00) x (P01 - P00)): on the plate's top face; the plate fills
// the slab from there a further thickness along -N.

#include "agMeshRecords.h"

struct ag_curve;

// The points a boundary holds: the sum of its kinds, and its end point when the
// last kind is 0 (an open boundary).
int AGI_plate_boundary_points(const ag_plate_boundary* boundary);

// The frame's unit normal: 0, or -1 when its axes are negligible or parallel.
int AGI_plate_normal(const ag_plate* plate, double* N);

// The box of the slab's eight corners into min and max (either may be null): 0,
// or -1 for a null plate or a frame without a normal.
int AGI_plate_slab_box(const ag_plate* plate, double* min, double* max);

// Boundary index as a closed curve in space (open when its last kind is 0): a
// line for each straight segment, an arc for each circular one (two lines where
// the arc's three points lie in a line), the k-th spline over [k, k + 1].  A new
// curve the caller owns, empty for a boundary of no segment; null for an index
// out of range, a missing plate, array or boundary, a frame without a normal, a
// boundary whose points run short, or a segment that cannot be made.
ag_curve* ag_get_plate_boundary_curve(const ag_plate* plate, int index);

// Adds x to the shift and moves the frame by x N, so that the top face stays
// where it is: 0, or -1 (nothing changed) for a null plate or a frame without a
// normal.
int ag_shift_plate(ag_plate* plate, double x);
