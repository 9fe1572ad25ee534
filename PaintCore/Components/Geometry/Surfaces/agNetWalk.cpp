/*
 * Finds the runs of nodes on one knot, counts a net's lines, reads its domain and converts control
 * points out of homogeneous form. The rational flags alone decide how a stored point is read.
 */
#include "agNetWalk.h"

ag_snode* AGI_snode_run_first(ag_snode* n, int direction)
{
    while (n && AGI_snode_prev(n, direction) &&
           AGI_snode_knot(AGI_snode_prev(n, direction), direction) == AGI_snode_knot(n, direction))
        n = AGI_snode_prev(n, direction);
    return n;
}

ag_snode* AGI_snode_run_last(ag_snode* n, int direction)
{
    while (n && AGI_snode_next(n, direction) &&
           AGI_snode_knot(AGI_snode_next(n, direction), direction) == AGI_snode_knot(n, direction))
        n = AGI_snode_next(n, direction);
    return n;
}

long long AGI_srf_lines(const ag_surface* srf, int direction)
{
    const long long m = AGI_srf_degree(srf, direction), n = AGI_srf_spans(srf, direction);
    // Each end adds m - 1 lines to the n + 1 knots: degree 3 with 2 spans gives 2 + 6 - 1 = 7.
    return m < 1 || n < 1 ? 0 : n + 2 * m - 1;
}

long long AGI_srf_control_lines(const ag_surface* srf, int direction)
{
    const long long m = AGI_srf_degree(srf, direction), n = AGI_srf_spans(srf, direction);
    return m < 1 || n < 1 ? 0 : n + m;
}

int AGI_srf_range(const ag_surface* srf, int direction, double* lo, double* hi)
{
    // On failure lo and hi keep their values.
    if (!srf || !srf->node0 || !srf->noden)
        return -1;
    const double* a = AGI_snode_knot(srf->node0, direction);
    const double* b = AGI_snode_knot(srf->noden, direction);
    if (!a || !b)
        return -1;
    *lo = *a;
    *hi = *b;
    return 0;
}

void AGI_srf_from_hom_point(const ag_surface* srf, const double* H, double* Pw)
{
    const int dim = srf->dim;
    // Only a rational net that is not homogeneous stores plain coordinates beside the weight: in
    // 3-D, H = (4, 6, 2, 2) becomes (2, 3, 1, 2). A zero weight leaves the coordinates undivided.
    const bool divide = AGI_srf_rational(srf) && !AGI_srf_homogeneous(srf) && H[dim] != 0.0;
    for (int i = 0; i < dim; ++i)
        Pw[i] = divide ? H[i] / H[dim] : H[i];
    if (AGI_srf_rational(srf))
        Pw[dim] = H[dim];
}

bool AGI_srf_real_point(const ag_surface* srf, const double* Pw, double* P)
{
    const int dim = srf->dim;
    if (!AGI_srf_homogeneous(srf)) {
        for (int i = 0; i < dim; ++i)
            P[i] = Pw[i];
        return true;
    }
    const double w = Pw[dim];
    // Written as a negation so that a NaN weight is refused too.
    if (!(w > 0.0))
        return false;
    for (int i = 0; i < dim; ++i)
        P[i] = Pw[i] / w;
    return true;
}
