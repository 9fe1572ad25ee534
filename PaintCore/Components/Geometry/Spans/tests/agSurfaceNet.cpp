#include "agSurfaceNet.h"

#include "agAllocate.h"
#include "agGeometry.h"

#include <set>

void agFreeSurface(ag_surface* srf)
{
    std::set<double*> knots;
    const int size = srf->dim + (srf->ratu || srf->ratv ? 1 : 0);
    for (ag_snode* row = AGI_getFirstSurfaceNode(srf); row;) {
        ag_snode* above = row->vnext;
        for (ag_snode* n = row; n;) {
            ag_snode* right = n->unext;
            knots.insert(n->u);
            knots.insert(n->v);
            ag_dal_dbl(&n->Pw, size);
            AGI_free_record(&n);
            n = right;
        }
        row = above;
    }
    for (double* t : knots)
        ag_dal_dbl(&t, 1);
    srf->node0 = srf->noden = srf->node = nullptr;
    ag_delete(&srf);
}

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
