/*
 * Builds the patches, faces and loops that the topology tests start from. agUnitPlane shapes its
 * patch through agBilinear, agFaceOver puts a boundary and a face around a surface, and agSide
 * steps along that face's ring; agLoop chains its own edges without a surface.
 */
#include "agTopologyFixtures.h"

#include "agGeometry.h"

#include <algorithm>

ag_surface* agBilinear(const double (&corners)[4][3])
{
    ag_surface* srf = ag_bld_srf_Bez(3, 0, 1, 1, 0, 0, 0, 0);
    int k = 0;
    // Rows follow v and the nodes in a row follow u, so corner 1 lands at (1, 0) and corner 2 at
    // (0, 1).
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

ag_boundary* agLoop(const std::vector<std::array<double, 2>>& uv, int btype, double x0)
{
    ag_tedge* last = nullptr;
    ag_tedge* first = nullptr;
    for (std::size_t i = 0; i < uv.size(); ++i) {
        const auto& a = uv[i];
        // The modulo joins the last point back to the first.
        const auto& b = uv[(i + 1) % uv.size()];
        const double A[3] = {a[0] + x0, a[1], 0}, B[3] = {b[0] + x0, b[1], 0};
        ag_curve* pedge = ag_crv_line_2pt(a.data(), b.data(), 2);
        ag_curve* edge = ag_crv_line_2pt(A, B, 3);
        last = ag_bld_te(nullptr, last, nullptr, edge, 0, -1, 0.0, 0.0, 1, pedge, nullptr);
        if (!first)
            first = last;
    }
    return ag_bld_bnd(nullptr, nullptr, nullptr, btype, first);
}
