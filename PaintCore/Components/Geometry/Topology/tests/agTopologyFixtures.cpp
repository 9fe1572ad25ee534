#include "agTopologyFixtures.h"

#include "agGeometry.h"

#include <algorithm>

ag_surface* agBilinear(const double (&corners)[4][3])
{
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 1, 1, 0, 0, 0, 0);
    int k = 0;
    for (ag_snode* row = srf->node0; row; row = row->vnext)
        for (ag_snode* n = row; n && k < 4; n = n->unext, ++k)
            std::copy(corners[k], corners[k] + 3, n->Pw);
    return srf;
}

ag_surface* agUnitPlane(double x0)
{
    const double corners[4][3] = {{x0, 0, 0}, {x0 + 1, 0, 0}, {x0, 1, 0}, {x0 + 1, 1, 0}};
    return agBilinear(corners);
}

ag_face* agFaceOver(ag_surface* srf)
{
    ag_boundary* boundary = ag_bld_srf_bnd(srf, 1);
    return ag_bld_face(nullptr, nullptr, nullptr, srf, 0, 0, boundary);
}

ag_tedge* agSide(ag_face* face, int side)
{
    ag_tedge* te = face->ob->te0;
    for (int i = 0; i < side; ++i)
        te = te->next;
    return te;
}
