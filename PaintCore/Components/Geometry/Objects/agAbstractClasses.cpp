// The five abstract classes at the top of the class tree (AG_OB, AG_GOB, AG_POB,
// AG_POB1, AG_POB2) and the trivial slots they give every class that starts from
// them.

#include "agMemory.h"
#include "agMessage.h"
#include "agObject.h"
#include "agEvalEntries.h"

#include <cstring>

namespace {

// What the class record of an abstract class has to show; checkAbstract() looks the entry up by
// id.
struct Expected
{
    int id;
    // 0 for the root class, as in its registration.
    int parent;
    const char* name;
};
// Repeats the ids, parents and names that the register functions at the end pass on, so both
// places must change together.
constexpr Expected kAbstract[] = {
    {AG_OB_ID, 0, "AG_OB"},     {AG_GOB_ID, AG_OB_ID, "AG_GOB"},     {AG_POB_ID, AG_GOB_ID, "AG_POB"},
    {AG_POB1_ID, AG_POB_ID, "AG_POB1"}, {AG_POB2_ID, AG_POB_ID, "AG_POB2"},
};
// The abstract classes add no fields of their own, so one size serves all five. It is also the
// least size createZeroed() accepts.
constexpr int kHeaderSize = int(sizeof(ag_ob));

// Goes by the object's own id. An id outside the table, such as that of a derived class that kept
// this slot, counts as a failure. Any failure becomes 1, the number of the "corrupt" text in the
// message lists below.
int checkAbstract(ag_ob* ob)
{
    for (const Expected& e : kAbstract)
        if (e.id == ob->id)
            return ag_check_class_rec(e.id, e.parent, e.name, kHeaderSize) != 0 ? 1 : 0;
    return 1;
}

// Prints message 1, the only failure checkAbstract() reports, and turns it into the return value
// 100.
int checkPrintAbstract(ag_ob* ob, int indent)
{
    if (checkAbstract(ob) == 0)
        return 0;
    ag_print_message(ob, 1, indent);
    return 100;
}

// Takes the size from the class record, so a derived class that keeps this slot gets a block of
// its own full size, zeroed except for the id. Returns null for an unknown id, a size that is too
// small or a failed allocation.
ag_ob* createZeroed(int id)
{
    const ag_class_record* record = ag_get_class_record(unsigned(id));
    // A smaller block could not hold the header that the id is written into. The test also stops a
    // negative size before the cast to std::size_t would make it huge.
    if (!record || record->size < kHeaderSize)
        return nullptr;
    void* memory = ag_al_mem(std::size_t(record->size));
    if (!memory)
        return nullptr;
    std::memset(memory, 0, std::size_t(record->size));
    ag_ob* ob = static_cast<ag_ob*>(memory);
    ob->id = id;
    return ob;
}

// Gives a zeroed object of the same class and carries over no contents. A class with data needs a
// copy slot of its own.
ag_ob* copyEmpty(ag_ob* ob)
{
    return createZeroed(ob->id);
}

// Releases the object's own block only, not what its fields point to, and clears the caller's
// pointer. *ob must not be null, because its id is read.
int deleteRecord(ag_ob** ob)
{
    // The id lies inside the block, so the size has to be found before the block is given back.
    const ag_class_record* record = ag_get_class_record(unsigned((*ob)->id));
    void* memory = *ob;
    ag_dal_mem(&memory, record ? std::size_t(record->size) : 0);
    *ob = nullptr;
    return 0;
}

// Counts the object's fixed record alone, and gives 0 for a class that is not registered.
int recordSize(ag_ob* ob)
{
    const ag_class_record* record = ag_get_class_record(unsigned(ob->id));
    return record ? record->size : 0;
}

// Slots differ in signature, so each shape needs its own empty function.
int zero(ag_ob*) { return 0; }
int zeroInt(ag_ob*, int) { return 0; }
int noPrint(ag_ob*, int) { return 0; }
int noRead(void*, ag_ob*) { return 0; }
int noWrite(ag_ob*, void*) { return 0; }
int noCompare(ag_ob*, ag_ob*) { return 0; }
ag_ob* none(ag_ob*) { return nullptr; }
ag_ob* noIndex(ag_ob*, int) { return nullptr; }

ag_mmbox* noBox(ag_ob*, int) { return nullptr; }
int noBoxGet(ag_ob*, double*, double*) { return 0; }
int noBoxSet(ag_ob*, const double*, const double*) { return 0; }
int noMirror(ag_ob*, const double*, const double*) { return 0; }
int noScale(ag_ob*, const double*, double) { return 0; }
int noTransform(ag_ob*, const double* const*) { return 0; }
int noTranslate(ag_ob*, const double*) { return 0; }

// These report -1 and leave their outputs untouched, so a caller must test the result before
// reading the point or domain.
int noClosePoint(ag_ob*, const double*, double*) { return -1; }
int noDomain(ag_ob*, double*) { return -1; }
int noPointOn(ag_ob*, const double*, double*, double) { return -1; }

int noInDomain(ag_ob*, double) { return 0; }
int noEval(ag_ob*, int, int, double**, double) { return -1; }
int noEval2(ag_ob*, int, int, double**, double, double) { return 0; }
int noSpanCount(ag_ob*) { return 0; }
// Either pointer may be null. The counts are set to 0, so a loop over the spans does not run.
int noSpan2Count(ag_ob*, int* nu, int* nv)
{
    if (nu)
        *nu = 0;
    if (nv)
        *nv = 0;
    return 0;
}
int noSpanVector(ag_ob*, double*) { return 0; }
int noSpan2Vector(ag_ob*, double*, double*) { return -1; }
ag_ob* noDivide(ag_ob*, double) { return nullptr; }
ag_ob* noDivide2(ag_ob*, int, double) { return nullptr; }

// In these lists the position is the code that the check returns, and entry 0 states how many
// messages follow. Adding a message means raising that number too.
const char* const kObCheck[] = {"0: 1 (number of valid AG_OB ag_check() messages)",
                                "1: The AG_OB object class record is corrupt."};
const char* const kObCompare[] = {"0: 0 (number of valid AG_OB ag_compare() messages)"};
const char* const kGobCheck[] = {"0: 1 (number of valid AG_GOB ag_check() messages)",
                                 "1: The AG_GOB object class record is corrupt."};
const char* const kGobCompare[] = {"0: 0 (number of valid AG_GOB ag_compare() messages)"};
const char* const kPobCheck[] = {"0: 1 (number of valid AG_POB ag_check() messages)",
                                 "1: The AG_POB object class record is corrupt."};
const char* const kPobCompare[] = {"0: 0 (number of valid AG_POB ag_compare() messages)"};
const char* const kPob1Check[] = {"0: 1 (number of valid AG_POB1 ag_check() messages)",
                                  "1: The AG_POB1 class record has been corrupted."};
const char* const kPob1Compare[] = {"0: 0 (number of valid AG_POB1 ag_compare() messages)"};
const char* const kPob2Check[] = {"0: 1 (number of valid AG_POB2 ag_check() messages)",
                                  "1: The AG_POB2 class record has been corrupted."};
const char* const kPob2Compare[] = {"0: 0 (number of valid AG_POB2 ag_compare() messages)"};

// The records keep pointers to these pairs, so they have to live as long as the program.
const ag_messages kObMessages = {kObCheck, kObCompare};
const ag_messages kGobMessages = {kGobCheck, kGobCompare};
const ag_messages kPobMessages = {kPobCheck, kPobCompare};
const ag_messages kPob1Messages = {kPob1Check, kPob1Compare};
const ag_messages kPob2Messages = {kPob2Check, kPob2Compare};

} // namespace

// Fills the slots in layers: the ones for all classes, then those from AG_GOB_ID up, then those
// from AG_POB_ID up, and last the one- or two-parameter set. For AG_GOB_ID it returns before
// close_point. The record comes back by value, so a caller can replace single slots before
// registering it.
ag_class_record ag_abstract_record(int level, const char* name, int size, const ag_messages* messages)
{
    ag_class_record r;
    // Slots that a level does not reach stay null; for AG_POB_ID these include eval and eval2.
    std::memset(&r, 0, sizeof r);
    r.name = name;
    r.size = size;
    r.messages = messages;

    r.check = checkAbstract;
    r.check_print = checkPrintAbstract;
    r.compare = noCompare;
    r.copy = copyEmpty;
    r.create = createZeroed;
    r.del = deleteRecord;
    r.print = noPrint;
    r.read = noRead;
    r.write = noWrite;
    r.next = none;
    r.prev = none;
    r.owner = none;
    r.index = noIndex;
    r.count = zero;
    r.size_of = recordSize;
    r.display = zero;
    // Relies on the ids rising from AG_OB_ID through AG_GOB_ID and AG_POB_ID to the two below it.
    if (level < AG_GOB_ID)
        return r;

    r.box = noBox;
    r.boxdel = zeroInt;
    r.box_get = noBoxGet;
    r.box_set = noBoxSet;
    r.dim = zero;
    r.mirror = noMirror;
    r.scale = noScale;
    r.transform = noTransform;
    r.translate = noTranslate;
    if (level < AG_POB_ID)
        return r;

    r.close_point = noClosePoint;
    r.domain = noDomain;
    r.domain_dim = 0;
    r.point_on = noPointOn;
    // Tested by equality, since AG_POB1 and AG_POB2 are siblings and neither includes the other's
    // slots.
    if (level == AG_POB1_ID) {
        r.domain_dim = 1;
        r.in_domain = noInDomain;
        r.eval = noEval;
        r.span_count = noSpanCount;
        r.span_vector = noSpanVector;
        r.divide = noDivide;
        r.divide2 = noDivide2;
    } else if (level == AG_POB2_ID) {
        r.domain_dim = 2;
        r.in_domain = noInDomain;
        r.eval2 = noEval2;
        r.span2_count = noSpan2Count;
        r.span2_vector = noSpan2Vector;
        r.divide = noDivide;
        r.divide2 = noDivide2;
        // Replaces the empty display slot set above.
        r.display = ag_display_pob2;
    }
    return r;
}

void ag__register_OB_ID(ag_class_record** table)
{
    // Static because the table is handed its address. It is built on the first call, and later
    // calls pass the same record again.
    static ag_class_record record = ag_abstract_record(AG_OB_ID, "AG_OB", kHeaderSize, &kObMessages);
    ag__register_record(table, AG_OB_ID, 0, &record);
}

void ag__register_GOB_ID(ag_class_record** table)
{
    static ag_class_record record = ag_abstract_record(AG_GOB_ID, "AG_GOB", kHeaderSize, &kGobMessages);
    ag__register_record(table, AG_GOB_ID, AG_OB_ID, &record);
}

void ag__register_POB_ID(ag_class_record** table)
{
    static ag_class_record record = ag_abstract_record(AG_POB_ID, "AG_POB", kHeaderSize, &kPobMessages);
    ag__register_record(table, AG_POB_ID, AG_GOB_ID, &record);
}

void ag__register_POB1_ID(ag_class_record** table)
{
    static ag_class_record record = ag_abstract_record(AG_POB1_ID, "AG_POB1", kHeaderSize, &kPob1Messages);
    // The parent is AG_POB_ID, as it is for AG_POB2 below.
    ag__register_record(table, AG_POB1_ID, AG_POB_ID, &record);
}

void ag__register_POB2_ID(ag_class_record** table)
{
    static ag_class_record record = ag_abstract_record(AG_POB2_ID, "AG_POB2", kHeaderSize, &kPob2Messages);
    ag__register_record(table, AG_POB2_ID, AG_POB_ID, &record);
}
