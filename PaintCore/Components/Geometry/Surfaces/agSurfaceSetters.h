#pragma once

// Data set up on or for a surface: its box and the box of one span, the
// derivative grids that the evaluators write into, the iteration record of a
// surface, the form codes read off the geometry, and the type of planar
// bilinear patches.

#include "agSurfaceRecords.h"

#include <cstddef>

struct ag_mmbox;

// The surface's box (created when missing) becomes the extremes of its control
// points, homogeneous ones divided by their weight, so that it holds the
// surface.  A homogeneous point whose weight is not positive lies nowhere in
// particular: the box then holds everything (-DBL_MAX to DBL_MAX), so that no
// search pruning by boxes loses the surface.  A procedural surface asks its
// definition.  Nothing for a missing surface or dim < 1.
void ag_set_box_srf(ag_surface* srf);
// The same box into `box` (dim values at each end), the surface untouched.
void AGI_srf_box(ag_surface* srf, ag_mmbox* box);
// The box of the control points of the span at the surface's node, in `box`
// or, when it is null, in a new one; the same rules.  Null when the span's
// points cannot be walked (a box made here is then freed).
ag_mmbox* ag_box_spsp(ag_surface* srf, ag_mmbox* box);
// Joins one stored control point into the box (the first one starts it):
// false when the point could not be placed and the box now holds everything.
bool AGI_srf_box_point(const ag_surface* srf, const double* Pw, ag_mmbox* box, bool first);

// Derivative grids: the node for the derivative (i, j) has the node (i + 1, j)
// as unext and (i, j + 1) as vnext while i + j + 1 is within the order, with
// the back links to match; every other link is null.  Nodes and vectors are
// given in the order S, Su, Sv (order 1), then Suu, Suv, Svv (order 2), then
// Suuu, Suuv, Suvv, Svvv (order 3).  Each answers the node S.
ag_spnode* ag_set_sp1(ag_spnode* S, ag_spnode* Su, ag_spnode* Sv, double* PS, double* PSu, double* PSv);
ag_spnode* ag_set_sp2(ag_spnode* S, ag_spnode* Su, ag_spnode* Sv, ag_spnode* Suu, ag_spnode* Suv, ag_spnode* Svv,
                      double* PS, double* PSu, double* PSv, double* PSuu, double* PSuv, double* PSvv);
// A grid of order 1, 2 or 3 laid out in one buffer of the caller: first the
// 3, 6 or 10 vectors of three doubles, then the nodes, each node's P at its
// vector.  Sizes of the buffers in bytes:
constexpr std::size_t AG_SPTS1_BYTES = 3 * (3 * sizeof(double) + sizeof(ag_spnode));
constexpr std::size_t AG_SPTS2_BYTES = 6 * (3 * sizeof(double) + sizeof(ag_spnode));
constexpr std::size_t AG_SPTS3_BYTES = 10 * (3 * sizeof(double) + sizeof(ag_spnode));
ag_spnode* ag_init_spts1(void* buffer);
ag_spnode* ag_init_spts2(void* buffer);
ag_spnode* ag_init_spts3(void* buffer);

// The form codes read off the geometry: a direction that is not periodic
// becomes closed (1) when its two boundary curves are the same curve (corners
// within AG_tol_dist, curves within AG_tol_dist after normalising their end
// weights), else open (0); periodic (2) stays.  Then ag_set_stype.
void ag_set_formuv(ag_surface* srf);
// A general (type 0) open polynomial bilinear patch whose four corners lie in a
// plane becomes AG_SRF_PLANE when they form a parallelogram, else
// AG_SRF_PLNQUAD; any other surface stays as it is.
void ag_set_stype(ag_surface* srf);

// The record of a surface in the iterations of the intersection and projection
// code: the surface, pointers to the current (u, v), the point, the first
// derivatives and the unit normal, the order-1 grid whose vectors are P, Su and
// Sv, and the box of parameters (two coordinates) the iteration may use.  It
// owns nothing.
struct ag_srfdat
{
    ag_surface* srf;
    double* uv;
    double* P;
    double* Su;
    double* Sv;
    double* N;
    ag_spnode* der;
    ag_mmbox* box;
};
using SRFDAT = ag_srfdat;

// Fills the record, and points the grid's S, Su and Sv nodes at P, Su and Sv.
void ag_set_srfdat(ag_surface* srf, double* uv, double* P, double* Su, double* Sv, double* N, ag_spnode* der,
                   ag_mmbox* box, ag_srfdat* out);
// For a plane: P becomes the first control point and uv (umin, vmin); then Su
// and Sv the first spans' sides over their lengths and N their unit cross
// product: 1.  0 with only P and uv set when a first span is shorter than
// AG_tol_knot, 0 with N zero when the normal vanishes (or for a missing record).
int ag_srfd_init_pl(ag_srfdat* sd);
