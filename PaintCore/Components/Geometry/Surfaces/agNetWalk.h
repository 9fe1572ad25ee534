#pragma once

// Walking a surface's net and reading its control points.  Direction 0 runs
// along u (from column to column), 1 along v (from row to row); the neighbours
// and knots of a node in a direction are AGI_snode_next, AGI_snode_prev and
// AGI_snode_knot (agSurfaceRecords.h).  A knot's multiplicity is the length of
// the run of nodes sharing its double, never a comparison of values.

#include "agSurfaceRecords.h"

// The node `count` steps along the direction (backwards for a negative count),
// or null where the net ends first.
inline ag_snode* AGI_snode_step(ag_snode* n, int direction, int count)
{
    for (; n && count > 0; --count)
        n = AGI_snode_next(n, direction);
    for (; n && count < 0; ++count)
        n = AGI_snode_prev(n, direction);
    return n;
}
// The first and the last node of the run of nodes that share n's knot.
ag_snode* AGI_snode_run_first(ag_snode* n, int direction);
ag_snode* AGI_snode_run_last(ag_snode* n, int direction);

// The surface's values in one direction.
inline int AGI_srf_degree(const ag_surface* srf, int direction)
{
    return direction == 0 ? srf->mu : srf->mv;
}
inline int AGI_srf_spans(const ag_surface* srf, int direction)
{
    return direction == 0 ? srf->nu : srf->nv;
}
inline int AGI_srf_rat(const ag_surface* srf, int direction)
{
    return direction == 0 ? srf->ratu : srf->ratv;
}
inline int AGI_srf_form(const ag_surface* srf, int direction)
{
    return direction == 0 ? srf->formu : srf->formv;
}
// Lines of the net in the direction: nu + 2mu - 1 columns, nv + 2mv - 1 rows
// (0 for counts below 1); control lines: nu + mu, nv + mv.
long long AGI_srf_lines(const ag_surface* srf, int direction);
long long AGI_srf_control_lines(const ag_surface* srf, int direction);

// The domain [lo, hi] of a direction: 0, or -1 without node0, noden or their knots.
int AGI_srf_range(const ag_surface* srf, int direction, double* lo, double* hi);

// Stored control points.  The surface is rational when either flag is not 0; its
// points are homogeneous when either flag is -1.
inline bool AGI_srf_rational(const ag_surface* srf)
{
    return srf->ratu != 0 || srf->ratv != 0;
}
inline bool AGI_srf_homogeneous(const ag_surface* srf)
{
    return srf->ratu == -1 || srf->ratv == -1;
}
inline int AGI_srf_point_size(const ag_surface* srf)
{
    return srf->dim + (AGI_srf_rational(srf) ? 1 : 0);
}
// The point in homogeneous form into H (dim coordinates times the weight, then
// the weight; the dim coordinates alone when not rational).
inline void AGI_srf_to_hom_point(const ag_surface* srf, const double* Pw, double* H)
{
    const int dim = srf->dim;
    if (!AGI_srf_rational(srf)) {
        for (int i = 0; i < dim; ++i)
            H[i] = Pw[i];
        return;
    }
    const double w = Pw[dim];
    const double f = AGI_srf_homogeneous(srf) ? 1.0 : w;
    for (int i = 0; i < dim; ++i)
        H[i] = Pw[i] * f;
    H[dim] = w;
}
// H (as above) back into the surface's storage form.
void AGI_srf_from_hom_point(const ag_surface* srf, const double* H, double* Pw);
// The point's dim Euclidean coordinates into P: false, with P untouched, for a
// homogeneous point whose weight is not positive, which no division can place.
bool AGI_srf_real_point(const ag_surface* srf, const double* Pw, double* P);
