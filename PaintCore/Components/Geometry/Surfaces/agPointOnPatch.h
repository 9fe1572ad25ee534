#pragma once

// Whether a 3-D point lies on one bi-Bezier patch within a distance, and
// where: the patch's subdivision tree (agPatchTree.h) is descended through the
// nodes whose bounds the point lies near until one is flat enough; the
// point's place in that node's rectangle gives a start in its parameter box,
// and derivative steps find the foot of the perpendicular from there.  The
// surface class's point test asks this of each of its patches.

struct ag_biply;
struct ag_sp2_tree;
struct ag_surface;

// What the point test of a patch finds: the two blocks that fix a boundary
// parameter (cleared; no caller fixes one), whether the point lies on the
// patch, the parameters and the point of the foot, and the signed distance to
// it.
struct ag_pt_sply
{
    struct Boundary
    {
        int flag;
        double t;
        double data[12];
    } boundary[2];
    int on;
    double uv[2];
    double foot[3];
    double dist;
};

// 1 when P lies on the patch within eps, with result filled (on, the foot's
// uv and point, the distance, negative when P lies on the side opposite to
// Su x Sv); else 0, with result->on 0.  *error is set when the patch's tree
// cannot be built (or P is not finite, or eps not a distance).
int ag_pt_on_sply(const double* P, ag_biply* patch, ag_pt_sply* result, int* error, double eps);

// The descent from node at depth (at most 16 levels): 1 when the foot was
// found in this node (uv, foot and dist written), 0 when not, -1 when the depth
// limit was met or a split failed (*error then set).
int ag_pt_on_sply_tree(ag_surface* patch, ag_sp2_tree* node, const double* P, int depth, double* uv,
                       double* foot, double eps, double* dist, int* error);

// Derivative steps towards the foot of the perpendicular from P on the patch,
// from uv, each kept in the patch's box, at most 10.  1 converged to a
// perpendicular foot, 2 stopped by the step limit at one; 0 when the last step
// was clamped or moved in one direction only (a singular system near a pole);
// -1 when no step is possible or the end is not a perpendicular foot.  uv,
// foot and dist are written except for -1 before the first step.
int ag_pt_on_sply_it(ag_surface* patch, const double* P, double* uv, double* foot, double* dist);
