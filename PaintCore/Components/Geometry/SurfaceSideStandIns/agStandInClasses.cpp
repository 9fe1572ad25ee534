// Throwaway stand-ins for the classes whose own code comes with later parts of
// the library: each has its class's name, parent and object size, a create that
// allocates a zeroed record and a delete that frees only the record, and answers
// everything else with failure (or nothing).  The part that builds a class
// replaces its registration function here by its own.

#include "agStandInClasses.h"

#include "agObject.h"
#include "agPlaceholders.h"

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
    {AG_COMPACT_SURFACE_ID, AG_POB2_ID, "AG_COMPACT_SURFACE", 24},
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

void ag__register_COMPACT_SURFACE_ID(ag_class_record** table) { registerStandIn(table, AG_COMPACT_SURFACE_ID); }
