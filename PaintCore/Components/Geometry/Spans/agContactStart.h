#pragma once

// Where the refinement of a contact between a curve span and a surface patch
// starts: the curve span taken as a segment, the patch as a parallelogram in its
// plane, and the parameters of the point where the segment comes nearest the
// patch.  Both approximations are built by the intersection code; everything is
// in three dimensions.

// A curve span over [t0, t1] as the segment from A along the unit direction D
// of length L.
struct ag_span_segment
{
    double t0, t1;
    double A[3];
    double D[3];
    double L;
};

// A patch over [umin, umax] x [vmin, vmax] as the parallelogram from the corner
// O along the unit edge directions U and V, of edge lengths Lu and Lv, with the
// unit normal N.
struct ag_patch_parallelogram
{
    double umin, umax, vmin, vmax;
    double O[3];
    double U[3];
    double V[3];
    double N[3];
    double Lu, Lv;
};

// The starting parameters (t, u, v) for the point of the segment at the fraction
// r of its length (0 to 1).  A negative r asks for the fraction where the
// segment's line meets the patch's plane, kept on the segment; a segment
// parallel to the plane, or of no length, starts at its middle.  (u, v) is that
// point's foot on the parallelogram; when the foot falls outside it, it is kept
// on the parallelogram and the fraction becomes that of the segment's point
// nearest to it.  Null outputs are not written.  0, or -1 for a null segment or
// patch.
int ag_sbx_tuv(const ag_span_segment* crv, const ag_patch_parallelogram* srf, double* t, double* u, double* v,
               double r);
