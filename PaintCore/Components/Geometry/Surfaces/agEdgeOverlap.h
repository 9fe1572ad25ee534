#pragma once

// Pieces of the test whether two trimming edges lie on each other, which the
// joining of faces along shared edges asks: whether an edge curve has shrunk
// to a point, and the nearest place on a pedge to a (u, v) that respects the
// surface's seams and collapsed sides, where one point of space has two
// parameter pairs.

struct ag_curve;
struct ag_surface;
struct ag_tedge;

// The pieces of two trimming edges that lie on each other: for each edge its
// number of pieces (1 to 3), the piece boundaries as edge-curve parameters
// and as pedge parameters (start, up to two break points, end; slots past the
// last piece repeat the end), and for each piece the 1-based number of its
// partner on the other edge (0: none).
struct rma_te_overlap
{
    int counts[2];
    double edge_par[2][4];
    double pcrv_par[2][4];
    int pairs[2][3];
};

// 1 when the curve's start, middle and end points lie within 1e-5 of each
// other (squared distances), 0 when not, -1 for a missing curve or one that
// cannot be evaluated.
int rma_crv_is_point(ag_curve* crv);

// The parameter of pcrv (a curve in srf's parameter plane) nearest to uv.
// Where uv lies off an end of a parameter direction (by more than 1e-6) but
// srf has the same point there (squared distance below 1e-10: a seam or a
// collapsed side), the pair with that end in its place is tried too and taken
// when pcrv passes nearer to it; u first, then v.  On failure *err = -1 and the
// result is 0.
double rma_pcrv_clspt_seam(ag_surface* srf, ag_curve* pcrv, const double* uv, int* err);

// Whether the place at tA on pcrvA, on srfA, lies on edgeB within tol: the
// nearest point of edgeB gives a start for the nearest point of srfB, which
// rma_pcrv_clspt_seam puts on pcrvB at *tB; *dist receives the gap in space.
// 1 when the gap is at most tol, -2 when it is larger or no point is found,
// -1 when an evaluation fails, 0 for a missing input.
int rma_te_pt_match(ag_curve* pcrvA, ag_curve* pcrvB, double* tB, ag_surface* srfA, ag_surface* srfB, double tA,
                    double tol, ag_curve* edgeB, double* dist);

// 1 when the piece [a0, a1] of teA's pedge lies on teB within tol by seven
// probes (at a half, the quarters and the eighths), each matched with
// rma_te_pt_match; the largest probe gap raises *max_gap.  On a closed edge
// the matches at the quarters must run the way sense says (0: against, 1:
// along).  0 otherwise, and when both edge curves are points.
int rma_te_piece_overlap(ag_tedge* teA, ag_tedge* teB, int sense, ag_surface* srfA, double a0, double a1,
                         double tol, ag_surface* srfB, int closedA, int closedB, double* max_gap);

// The pieces of the free trimming edges te1 and te2 (no twin, an edge curve
// and a pedge each) that lie on each other within the edges' tolerances, at
// least max(AG_tol_dist, tol_edge), their ends matched within tol_pt, into
// *table.  The number of matched pairs; 0 when the edges do not overlap or
// only touch at a vertex.  *max_gap (optional) is raised to the largest probe
// gap of a matched pair.
int rma_get_te_overlap(ag_tedge* te1, ag_tedge* te2, rma_te_overlap* table, double tol_edge, double tol_pt,
                       ag_surface* srf1, ag_surface* srf2, double* max_gap);
