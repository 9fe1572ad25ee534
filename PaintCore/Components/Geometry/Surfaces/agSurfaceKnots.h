#pragma once

// Changes of a surface's structure that keep its shape (clamping, removing a
// knot, transposing), the copy, splitting a bi-Bezier patch and the domain.
// Multiplicities and empty spans are read from the sharing of knot doubles
// along the net's first row and column, never from values.

struct ag_snode;
struct ag_surface;

// Clamps u (v): the start knot becomes s0 and the end knot s1, each of full
// multiplicity, by inserting them into the first and the last span in place
// and dropping the parts of the surface outside; a start below the domain (an
// end above it) keeps the domain's, and only the box changes where the ends are
// clamped already.  0; -1, the surface unchanged, for a missing surface or net,
// a start beyond the first span or an end before the last one (both are tested
// before anything changes).
int ag_srf_knmeu(ag_surface* srf, double s0, double s1);
int ag_srf_knmev(ag_surface* srf, double s0, double s1);

// One occurrence of the knot at the surface's node in u (direction 0) or v,
// with Tiller's one-sided recurrence over the degree's knots and points on
// either side.  Measuring (mode not 0) answers the largest one-norm deviation
// that removing would make, over every line across, and changes nothing.
// Removing (mode 0) drops the run's first line across, keeps the knot double
// while the run goes on, and moves the surface's node to the node after the
// one it was on; it answers 0.  *error: 0, or 1 (the surface untouched) for a
// missing surface or node, a third argument other than -1, or a knot whose
// window runs off the net.
double ag_srf_rem_kn(ag_surface* srf, int direction, int minusOne, int mode, int* error);

// Removes the occurrences of u (v) knots beyond the degree, one at a time with
// ag_srf_rem_kn; those that cannot be removed stay.  The node ends on node0.
void AGI_removeOverMultipleKnotsInU(ag_surface* srf);
void AGI_removeOverMultipleKnotsInV(ag_surface* srf);

// The multiplicity of the node's knot in u (direction 0) or v: the length of its
// run of shared doubles; 0 for a missing node or knot.
int ag_mlt_kn_srf(ag_snode* node, int direction);

// Exchanges u and v in place: the links and knots of every node and the
// record's pairs of values.  Type and box stay; the sub-structure list goes.
void ag_srf_trns(ag_surface* srf);

// A copy standing alone with fresh knot doubles in the source's pattern of
// sharing, its pole flags, control points, a valid box when the source's is
// valid and the procedural definition; a clamped one-span surface comes as a
// patch from the store.  Into `target` (of the same shape: trusted) when given.
// Null for a missing source or when memory is refused.
ag_surface* ag_srf_copy(ag_surface* srf, ag_surface* target);

// Splits a bi-Bezier patch at u (v) = value, or at the local parameter value of
// [0, 1] for type AG_BEZIER01: the first patch keeps the part above, the second
// (of the same degrees) receives the part below, by de Casteljau's steps on the
// stored values (so rational patches are split in homogeneous form).  Where the
// patch is narrower than AG_tol_knot2 the split is at local parameter 0.
void ag_Bezs_spl_u(ag_surface* patch, ag_surface* lower, double value);
void ag_Bezs_spl_v(ag_surface* patch, ag_surface* lower, double value);

// The domain [umin, umax] into urange and [vmin, vmax] into vrange; nothing is
// written for a missing surface or domain.
void ag_dom_def_srf(ag_surface* srf, double* urange, double* vrange);
