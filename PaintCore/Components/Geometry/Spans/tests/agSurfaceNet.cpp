/*
 * Gives all nodes of one line across the chosen direction a shared knot double, so values needs
 * one entry per line.
 */
#include "agSurfaceNet.h"

#include "agGeometry.h"

void agFillKnots(ag_surface* srf, int direction, const double* values)
{
    int i = 0;
    for (ag_snode* line = AGI_getFirstSurfaceNode(srf); line; line = AGI_snode_next(line, direction), ++i) {
        double* t = ag_al_dbl(1);
        *t = values[i];
        for (ag_snode* n = line; n; n = AGI_snode_next(n, 1 - direction))
            (direction == 0 ? n->u : n->v) = t;
    }
}
