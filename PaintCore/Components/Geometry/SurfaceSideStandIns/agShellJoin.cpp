#include "agShellJoin.h"

#include "agTopologyRecords.h"

ag_face* ag_face_srf(ag_surface*)
{
    return nullptr;
}

ag_shell* ag_sh_face(ag_face*)
{
    return nullptr;
}

int ag_sh_join_face_e(ag_shell*, ag_face*, int, int, double, double)
{
    return 0;
}

int ag_sh_join_sh(ag_shell*, ag_shell*, int* count, double)
{
    if (count)
        *count = 0;
    return 0;
}

void ag_face_trns(ag_face*) {}

void ag_sh_flipnrm(ag_shell*) {}

ag_curve* ag_edge_of_te(ag_tedge* te)
{
    if (!te)
        return nullptr;
    if (te->edge)
        return te->edge;
    return te->twin ? te->twin->edge : nullptr;
}
