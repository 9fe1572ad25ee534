/*
 * Builds class records whose operations answer with fixed failure values until a class sets its
 * own, and tests the record behind an object's id. The print variant runs the plain test first and
 * adds only the message and its own code.
 */
#include "agTopologyMethods.h"

#include "agMessage.h"

namespace {

ag_ob* noCopy(ag_ob*) { return nullptr; }
int noRead(void*, ag_ob*) { return -1; }
int noWrite(ag_ob*, void*) { return -1; }
int noBoxGet(ag_ob*, double*, double*) { return -1; }
int noBoxSet(ag_ob*, const double*, const double*) { return -1; }
int noMirror(ag_ob*, const double*, const double*) { return -1; }
int noScale(ag_ob*, const double*, double) { return -1; }
int noTransform(ag_ob*, const double* const*) { return -1; }
int noTranslate(ag_ob*, const double*) { return -1; }
// -2 keeps a class without a stream form distinct from the plain -1 answer.
int noFormRead(void*, ag_ob*) { return -2; }
int noFormWrite(ag_ob*, void*) { return -2; }

} // namespace

ag_class_record AGI_topology_record(int level, const char* name, int size, const ag_messages* messages)
{
    ag_class_record r = ag_abstract_record(level, name, size, messages);
    r.copy = noCopy;
    r.read = noRead;
    r.write = noWrite;
    // Relies on the level ids being ordered, with the geometric classes from AG_GOB_ID upwards.
    if (level >= AG_GOB_ID) {
        r.box_get = noBoxGet;
        r.box_set = noBoxSet;
        r.mirror = noMirror;
        r.scale = noScale;
        r.transform = noTransform;
        r.translate = noTranslate;
    }
    return r;
}

void AGI_no_stream_form(ag_class_record* record)
{
    // Overwrites the -1 slots, so it has to run on a record AGI_topology_record has already
    // filled.
    record->read = noFormRead;
    record->write = noFormWrite;
}

int AGI_check_record(const ag_ob* ob, int parent, const char* name, int size)
{
    // The id is read directly, so ob must not be null.
    return ag_check_class_rec(ob->id, parent, name, size) != 0 ? 1 : 0;
}

int AGI_check_print_record(const ag_ob* ob, int indent, int parent, const char* name, int size)
{
    if (AGI_check_record(ob, parent, name, size) == 0)
        return 0;
    ag_print_message(ob, 1, indent);
    return 100;
}
