#include "agPlaceholders.h"

#include "agMemory.h"

int ag_display_pob2(ag_ob*)
{
    return 0;
}

void ag_set_srf_sim_knu(ag_surface*)
{
}

void ag_set_srf_sim_knv(ag_surface*)
{
}

ag_curve* ag_crv_srf_uv_e(ag_surface*, int)
{
    return nullptr;
}

ag_curve* ag_crv_srf_e(ag_surface*, int)
{
    return nullptr;
}

void ag_crv_rev_par(ag_curve*)
{
}

int ag_tes_pre_bnd(ag_tedge*, ag_tedge*, ag_surface*, int*)
{
    return 0;
}

int ag_db_xss_sing_pt(ag_xss_sing_pt** p)
{
    return p && *p ? 0 : 1;
}

void ag_bs_db_prc(void** data)
{
    ag_dal_mem(data, 0);
}

void ag_srf_db_prc(void** data)
{
    ag_dal_mem(data, 0);
}

void ag_db_srf_rev_pro(void** data, int size)
{
    ag_dal_mem(data, size > 0 ? std::size_t(size) : 0);
}
