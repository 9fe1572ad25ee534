#pragma once

// The min-max box of geometric objects.  The record does not know its dimension:
// every operation takes it, and callers pass the dimension of the object that
// owns the box.  A new box is empty (every min +1, every max -1); a box is valid
// when max[0] >= min[0] (only the first coordinate is looked at) and its bounds
// are closed.  The owner holds its box; boxes are never shared.

struct ag_mmbox
{
    double* min;
    double* max;
};
struct ag_assembly;

// A new empty box of dim coordinates, or null for dim < 1 (or no memory).
ag_mmbox* ag_bld_mmbox(int dim);
// Frees both arrays and the record and nulls *box; nothing for a null box.
void ag_db_mmbox(ag_mmbox** box, int dim);

int ag_q_box_valid(const ag_mmbox* box);  // 1 when present and max[0] >= min[0]

// out = the smallest box holding a and b; with only one of them present, a copy
// of it; nothing without out or without both.  out may be a or b.
void ag_box_box_join(const ag_mmbox* a, const ag_mmbox* b, ag_mmbox* out, int dim);
// Copies dim coordinates of both corners; nothing when a box is missing.
void ag_box_copy(const ag_mmbox* from, ag_mmbox* to, int dim);
// out = the smallest box holding box and P: without box the point itself, without
// P a copy of box.  out may be box, to grow a box point by point.
void ag_box_V_join(const ag_mmbox* box, const double* P, ag_mmbox* out, int dim);

// 1 when P lies in the box (note: the point comes first); 1 for dim 0.
int ag_box_Vin(const double* P, const ag_mmbox* box, int dim);
// 1 when box a lies in box b.
int ag_box_Xin(const ag_mmbox* a, const ag_mmbox* b, int dim);
// Squared distance from P to the box; 0 inside and for dim <= 0.
double ag_box_Vld2(const ag_mmbox* box, const double* P, int dim);
// 1 when P's squared distance to the box is at most eps2; the sum stops as soon
// as it passes eps2.
int ag_box_pt_eps2(const ag_mmbox* box, const double* P, int dim, double eps2);
// 0 when the boxes are farther apart than eps along some axis, else 1; a negative
// eps asks for an overlap of at least |eps| along every axis.  1 for dim <= 0.
int ag_box_Xover(const ag_mmbox* a, const ag_mmbox* b, int dim, double eps);
// Squared distance between the boxes; 0 when they overlap.
double ag_box_Xld2(const ag_mmbox* a, const ag_mmbox* b, int dim);
// out = the box's centre.
void ag_pt_mid_box(const ag_mmbox* box, double* out, int dim);
// 1 when the segment P0-P1 meets the box widened by eps on every side.
int ag_q_box_line(const ag_mmbox* box, const double* P0, const double* P1, int dim, double eps);

// Move the box with its owner: add V; scale by s about centre, bounds not
// reordered (a negative factor leaves the box invalid, to be recomputed).  0, or
// -1 for a missing box, array or argument, or dim <= 0.
int ag_tr_box_trn(ag_mmbox* box, const double* V, int dim);
int ag_tr_box_scl(ag_mmbox* box, const double* centre, int dim, double s);

// 0 for a missing or sound box; 1 dim < 0; 2 or 3 dim 0 with min or max present;
// 4 or 5 dim > 0 with min or max missing; 6 some min[i] > max[i].
int ag_box_check(const ag_mmbox* box, int dim);
// Bytes the box holds: 0 for none, else the record and the arrays present.
int ag_box_size(const ag_mmbox* box, int dim);
// Prints the corners through the print hook; 0.
int ag_box_print(const ag_mmbox* box, int dim);

// The binary form: an int count n (0 for a missing box or array, or a negative
// dim), then n min and n max doubles.  Write: 0, or -1 for no stream or a short
// write.  Read: a new box, or null for no stream, a short read or a count that
// is not from 1 to AG_MAX_DIM.
int ag_box_write(const ag_mmbox* box, int dim, void* stream);
ag_mmbox* ag_box_read(void* stream);
// The box of an object of dimension dim, as its reader needs it: 0 with *box
// null for a count of 0 or with the box read for a count of dim; -1 (nothing
// kept) for any other count or a short read.
int AGI_box_read(void* stream, int dim, ag_mmbox** box);

// The assembly's box (which must exist) becomes the union of the boxes of its
// parts' outer shells (dimension 3); shells without a box add nothing, and with
// none the box stays as it was.
void ag_set_box_assy(ag_assembly* assembly);

// The kept boxes of objects that own one.
// Marks the box invalid (min[0] 1, max[0] -1); nothing for a null box.
void AGI_box_invalidate(ag_mmbox* box);
// *box, built empty when missing; null when it cannot be built.
ag_mmbox* AGI_kept_box(ag_mmbox** box, int dim);
// Copies dim coordinates of each corner into the arrays given: 0, or -1
// without a box.
int AGI_box_out(const ag_mmbox* box, int dim, double* min, double* max);
// Copies each array given into *box, built when missing: 0, or -1 when it
// cannot be built.
int AGI_box_in(ag_mmbox** box, int dim, const double* min, const double* max);
