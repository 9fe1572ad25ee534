#pragma once

// The list of a curve-surface intersection: the AG_CSXD records under a
// curve-surface header, circular, ordered by the curve parameter t and free of
// duplicates, with the side codes `from` and `to` of points that coincide
// merged (-2 curve end, -1 below, 0 within, 1 above, 2 across the surface's
// domain boundary; 3 and 4 are provisional).  Nearness in (u, v) is measured
// against a hundredth of the surface's parameter ranges; points at the two ends
// of a direction whose surface points are one lie on a seam and are near too.

struct ag_csxd;
struct ag_spline;
struct ag_surface;
struct ag_xcs_header;

// Adds the detached record n (a ring of one) to the header's list: its (u, v)
// moved off a degenerate edge first, its side codes merged with those of the
// listed points at the same place (on a closed curve its two ends are the same
// place), then merged into a duplicate (the better geometry kept: 0, the
// caller frees n) or linked at its place by t (1).
int ag_csxd_add_data(ag_csxd* n, ag_xcs_header* header);

// Moves every record of the circular list *list into the header's list, as
// ag_csxd_add_data does, freeing those merged; *list ends null.
void ag_csxd_mrg_eps(ag_xcs_header* header, ag_csxd** list);

// Marks the points at the curve's first parameter with `from` -2 and those at
// its last with `to` -2 (within AG_tol_knot; a closed curve too); the first
// record, or null.
ag_csxd* ag_csxd_set_lr(ag_xcs_header* header);

// 1, with the parameter that is free along the edge set to the middle of its
// range, when uv lies on a degenerate edge of srf: u on a collapsed v = vmin
// or v = vmax edge, else v on a collapsed u edge; 0 otherwise.
int ag_srf_sing_uv(ag_surface* srf, double* uv);

// Removes the redundant records of one span's results against srf (the span a
// one-span spline): the inner points of an overlap whose distances are
// monotone, and of two close points whose midpoint lies on the surface, the
// one that is farther from it.  *list may change.
void ag_ply_biply_clean(ag_spline* span, ag_surface* srf, ag_csxd** list, double eps);

// Thins a finished list: duplicates at one place (the one at a curve end or a
// domain boundary, else the nearer one, kept), inner points of overlaps, and
// on a closed surface the seam codes of tangential points made definite.
void ag_thin_Hcs(ag_xcs_header* header);
