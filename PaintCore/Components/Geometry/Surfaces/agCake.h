#pragma once

// The slab of a Bezier surface patch: an oblique box aligned with the patch's
// tangent plane at its middle, which holds the whole patch, with a measure of
// how far the patch turns away from that plane.  Subdivision searches over
// patches prune with it, against points and against the capsules of curve
// pieces (agCap.h).
//
// The slab is origin + a axis1 + b axis2 + c normal for a in [0, extent1], b in
// [0, extent2] and c in [-half_thickness, half_thickness].  The oblique
// coordinates of a point X are (r1 . (X - origin), r2 . (X - origin),
// normal . (X - origin)) with the reciprocal vectors of ag_cake_reciprocals.

struct ag_cap;
struct ag_surface;

struct ag_cake
{
    double origin[3];  // corner of the mid-plane parallelogram
    double axis1[3];   // unit, along the u tangent
    double axis2[3];   // unit, along the v tangent; not always at right angles to axis1
    double normal[3];  // unit, axis1 x axis2 normalised
    double extent1;
    double extent2;
    double half_thickness;
    // 0 when the patch lies flat in its mid-plane, growing with the steepest
    // leg of the net out of it; 1 means no useful bound.
    double cone_measure;
};
using CAKE = ag_cake;

// A slab from the memory hooks, its contents unset until built; null when
// refused.
ag_cake* ag_bld_cake();
// Frees the slab and nulls *cake; nothing for a missing handle or slab.
void ag_db_cake(ag_cake** cake);

// The slab of a patch of one span each way (3-D), from its control net: 0.  A
// patch with a procedural definition is bounded by sampling (ag_cake_prc_Bez,
// agSurfaceProcedural.h), whose answer this is.  -1 for a missing patch or
// slab, a patch that is not 3-D or one whose middle cannot be evaluated.
// Degenerate tangents fall back to other frames, degenerate extents to
// cone_measure 1.  The patch's node moves to its span.
int ag_cake_Bez(ag_surface* patch, ag_cake* cake);

// 1 when P lies within tol of the slab, else 0.  *d2 (when given) receives the
// squared distance from P to the mid-plane parallelogram, and foot (when given)
// the parallelogram's nearest point.
int ag_q_pt_on_cake(const ag_cake* cake, const double* P, double* foot, double tol, double* d2);

// The distance between a 3-D capsule and the slab, 0 when they meet.
double ag_d_cap_cake(const ag_cap* cap, const ag_cake* cake);

// The reciprocal vectors of an oblique frame: r1 = (normal x axis2) /
// ((normal x axis2) . axis1), r2 = (normal x axis1) / ((normal x axis1) .
// axis2), so that r1 . axis1 = r2 . axis2 = 1 and r1 . axis2 = r2 . axis1 = 0.
// 1, or 0 (both zero) when the axes are parallel.
int ag_cake_reciprocals(const double* axis1, const double* axis2, const double* normal, double* r1, double* r2);
