#include "agSurfaceType.h"

#include "agMemory.h"
#include "agSubStructure.h"
#include "agSurface.h"
#include "agSurfaceRecords.h"

#include <cstring>

namespace {

// The kind of the record kept for a type and its size, kind 0 for types
// without one.
struct Slot
{
    int kind;
    int size;
};

Slot slotOf(int type)
{
    switch (type) {
    case AG_SRF_PLANE:
    case AG_SRF_PLNQUAD: return {AG_SUB_SURFACE_PLANE, int(sizeof(ag_pln_props))};
    case AG_SRF_CYLINDER: return {AG_SUB_SURFACE_CYLINDER, int(sizeof(ag_cyl_props))};
    case AG_SRF_CONE: return {AG_SUB_SURFACE_CONE, int(sizeof(ag_cne_props))};
    case AG_SRF_SPHERE: return {AG_SUB_SURFACE_SPHERE, int(sizeof(ag_sph_props))};
    case AG_SRF_TORUS: return {AG_SUB_SURFACE_TORUS, int(sizeof(ag_tor_props))};
    case AG_SRF_REVOLUTION: return {AG_SUB_SURFACE_REVOLUTION, int(sizeof(ag_srv_props))};
    default: return {0, 0};
    }
}

int build(ag_surface* srf, int type, void* record)
{
    switch (type) {
    case AG_SRF_PLANE:
    case AG_SRF_PLNQUAD: return ag_set_pro_pln(srf, static_cast<ag_pln_props*>(record));
    case AG_SRF_CYLINDER: return ag_set_pro_cyl(srf, static_cast<ag_cyl_props*>(record));
    case AG_SRF_CONE: return ag_set_pro_cne(srf, static_cast<ag_cne_props*>(record));
    case AG_SRF_SPHERE: return ag_set_pro_sph(srf, static_cast<ag_sph_props*>(record));
    case AG_SRF_TORUS: return ag_set_pro_tor(srf, static_cast<ag_tor_props*>(record));
    case AG_SRF_REVOLUTION: return ag_set_pro_srv(srf, static_cast<ag_srv_props*>(record));
    default: return 0;
    }
}

// The kept record of the surface's type, built and kept when missing or stale
// (another surface's); null when it cannot be had.
void* keptRecord(ag_surface* srf)
{
    const Slot slot = slotOf(srf->stype);
    if (slot.kind == 0)
        return nullptr;
    void* kept = ag_sub_str_get(&srf->sub_str, slot.kind);
    // Every record begins with the surface it describes.
    if (kept && *static_cast<ag_surface**>(kept) == srf)
        return kept;
    void* record = ag_al_mem(std::size_t(slot.size));
    if (!record)
        return nullptr;
    std::memset(record, 0, std::size_t(slot.size));
    // A new record goes in front of any stale one of its kind.
    if (build(srf, srf->stype, record) == 1 && ag_sub_str_add(&srf->sub_str, record, slot.kind, slot.size, 3) == 1)
        return record;
    if (slot.kind == AG_SUB_SURFACE_REVOLUTION)
        ag_db_srf_rev_pro(&record, slot.size);
    else
        ag_dal_mem(&record, std::size_t(slot.size));
    return nullptr;
}

} // namespace

int ag_get_srf_type(ag_surface* srf)
{
    if (!srf || ag_q_srf_prc(srf))
        return 0;
    if (slotOf(srf->stype).kind == 0)
        return srf->stype;
    return keptRecord(srf) ? srf->stype : 0;
}

void* ag_get_srf_pro(ag_surface* srf, int* error)
{
    if (error)
        *error = 0;
    if (!srf || ag_q_srf_prc(srf))
        return nullptr;
    return keptRecord(srf);
}

int ag_pro_srf(ag_surface* srf, ag_srf_props* out)
{
    if (!out)
        return 0;
    out->type = srf ? srf->stype : 0;
    if (!srf || slotOf(out->type).kind == 0)
        return 0;
    return build(srf, out->type, &out->pln);
}
