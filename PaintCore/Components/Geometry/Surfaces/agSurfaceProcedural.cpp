#include "agSurfaceProcedural.h"

#include "agSubStructure.h"
#include "agSurfaceRecords.h"

int ag_eval_srf_prc(int nu, int nv, ag_surface* srf, ag_spnode* grid, double u, double v)
{
    if (!srf)
        return 0;
    const auto* definition = static_cast<ag_srf_prc*>(ag_sub_str_get(&srf->sub_str, AG_SUB_SURFACE_PRECISE));
    if (!definition)
        return 0;
    return definition->ops.eval ? definition->ops.eval(nu, nv, srf, grid, u, v) : -1;
}
