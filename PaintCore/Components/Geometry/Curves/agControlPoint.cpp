/*
 * Divides the weight out of only those control points that are stored multiplied by it.
 */
#include "agControlPoint.h"

double ag_cp_cartesian(const double* Pw, int dim, int rat, double* P)
{
    const double w = rat != 0 ? Pw[dim] : 1.0;
    const bool scaled = rat < 0 && w != 0.0;
    for (int i = 0; i < dim; ++i)
        P[i] = scaled ? Pw[i] / w : Pw[i];
    return w;
}
