// Throwaway stand-ins for the classes whose own code comes with later parts of
// the library: each has its class's name, parent and object size, a create that
// allocates a zeroed record and a delete that frees only the record, and answers
// everything else with failure (or nothing).  The part that builds a class
// replaces its registration function here by its own.

#include "agStandInClasses.h"

#include "agObject.h"
#include "agPlaceholders.h"
#include "agTopologyRecords.h"

namespace {

struct StandIn
{
    int id;
    int parent;
    const char* name;
    int size;
};

// Record sizes of the classes' own layouts.
constexpr StandIn kStandIns[] = {
    {AG_XCC_HEADER_ID, AG_OB_ID, "AG_XCC_HEADER", 40},
    {AG_MESH_ID, AG_GOB_ID, "AG_MESH", 40},
    {AG_MESHVERTEX_ID, AG_GOB_ID, "AG_MESHVERTEX", 64},
    {AG_MESHEDGE_ID, AG_POB1_ID, "AG_MESHEDGE", 104},
    {AG_MESHFACE_ID, AG_POB2_ID, "AG_MESHFACE", 56},
    {AG_TRIBEZIER_ID, AG_POB2_ID, "AG_TRIBEZIER", 72},
    {AG_XCS_HEADER_ID, AG_OB_ID, "AG_XCS_HEADER", 40},
    {AG_XSS_3D_HEADER_ID, AG_OB_ID, "AG_XSS_3D_HEADER", 56},
    {AG_XSS_HEADER_ID, AG_OB_ID, "AG_XSS_HEADER", 64},
    {AG_TEDGE_ID, AG_POB1_ID, "AG_TEDGE", int(sizeof(ag_tedge))},
    {AG_BOUNDARY_ID, AG_GOB_ID, "AG_BOUNDARY", int(sizeof(ag_boundary))},
    {AG_FACE_ID, AG_POB2_ID, "AG_FACE", int(sizeof(ag_face))},
    {AG_SHELL_ID, AG_GOB_ID, "AG_SHELL", int(sizeof(ag_shell))},
    {AG_PART_ID, AG_GOB_ID, "AG_PART", int(sizeof(ag_part))},
    {AG_ASSEMBLY_ID, AG_GOB_ID, "AG_ASSEMBLY", int(sizeof(ag_assembly))},
    {AG_XFF_HEADER_ID, AG_OB_ID, "AG_XFF_HEADER", 48},
    {AG_PLATE_ID, AG_GOB_ID, "AG_PLATE", 120},
    {AG_TSS_MESH_ID, AG_GOB_ID, "AG_TSS_MESH", 64},
};

const StandIn* standIn(int id)
{
    for (const StandIn& s : kStandIns)
        if (s.id == id)
            return &s;
    return nullptr;
}

int check(ag_ob* ob)
{
    const StandIn* s = standIn(ob->id);
    return !s || ag_check_class_rec(s->id, s->parent, s->name, s->size) != 0 ? 1 : 0;
}

int checkPrint(ag_ob* ob, int)
{
    return check(ob) ? 100 : 0;
}

void registerStandIn(ag_class_record** table, int id)
{
    static ag_class_record sm_records[AG_CLASS_TABLE_SIZE];
    const StandIn* s = standIn(id);
    ag_class_record& r = sm_records[id];
    if (!r.name) {
        r = ag_abstract_record(s->parent, s->name, s->size, nullptr);
        r.check = check;
        r.check_print = checkPrint;
        ag_placeholder_slots(&r);
    }
    ag__register_record(table, id, s->parent, &r);
}

} // namespace

void ag__register_XCC_HEADER_ID(ag_class_record** table) { registerStandIn(table, AG_XCC_HEADER_ID); }
void ag__register_MESH_ID(ag_class_record** table) { registerStandIn(table, AG_MESH_ID); }
void ag__register_MESHVERTEX_ID(ag_class_record** table) { registerStandIn(table, AG_MESHVERTEX_ID); }
void ag__register_MESHEDGE_ID(ag_class_record** table) { registerStandIn(table, AG_MESHEDGE_ID); }
void ag__register_MESHFACE_ID(ag_class_record** table) { registerStandIn(table, AG_MESHFACE_ID); }
void ag__register_TRIANGLE_ID(ag_class_record** table) { registerStandIn(table, AG_TRIBEZIER_ID); }
void ag__register_XCS_HEADER_ID(ag_class_record** table) { registerStandIn(table, AG_XCS_HEADER_ID); }
void ag__register_XSS_3D_HEADER_ID(ag_class_record** table) { registerStandIn(table, AG_XSS_3D_HEADER_ID); }
void ag__register_XSS_HEADER_ID(ag_class_record** table) { registerStandIn(table, AG_XSS_HEADER_ID); }
void ag__register_TEDGE_ID(ag_class_record** table) { registerStandIn(table, AG_TEDGE_ID); }
void ag__register_BOUNDARY_ID(ag_class_record** table) { registerStandIn(table, AG_BOUNDARY_ID); }
void ag__register_FACE_ID(ag_class_record** table) { registerStandIn(table, AG_FACE_ID); }
void ag__register_SHELL_ID(ag_class_record** table) { registerStandIn(table, AG_SHELL_ID); }
void ag__register_PART_ID(ag_class_record** table) { registerStandIn(table, AG_PART_ID); }
void ag__register_ASSEMBLY_ID(ag_class_record** table) { registerStandIn(table, AG_ASSEMBLY_ID); }
void ag__register_XFF_HEADER_ID(ag_class_record** table) { registerStandIn(table, AG_XFF_HEADER_ID); }
void ag__register_PLATE_ID(ag_class_record** table) { registerStandIn(table, AG_PLATE_ID); }
void ag__register_TSS_MESH_ID(ag_class_record** table) { registerStandIn(table, AG_TSS_MESH_ID); }
