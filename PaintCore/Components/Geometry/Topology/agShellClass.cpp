#include "agShellClass.h"

#include "agBox.h"
#include "agMemory.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"

#include <new>

namespace {

const char* const kCheck[] = {
    "0: 17 (number of valid AG_SHELL ag_check() messages)",
    "1: The AG_SHELL object class record is corrupt.",
    "2: The shell has a bad face.",
    "3: The shell has a face with a NULL ->prev.",
    "4: The shell has a face with a NULL ->next.",
    "5: The shell has a face with face->prev->next != face.",
    "6: The shell has a face with face->next->prev != face.",
    "7: The shell has a face with face->owner != shell.",
    "8: The shell's ->outer flag is < -1.",
    "9: The shell's ->outer flag is > 1",
    "10: The ->outer flag is > 0 and there are unpaired tedges.",
    "11: The ->outer flag is < 0 and there are unpaired tedges.",
    "12: The ->outer flag is 0 but there are no unpaired tedges.",
    "13: The shell's bounding box may be incorrectly set.",
    "14: The shell's faces have inconsistant normals.",
    "15: The shell has a face with a bad boundary.",
    "16: The shell has a boundary with a bad tedge.",
    "17: The shell has a bad face, but the problem is subtle.",
};
const char* const kCompare[] = {
    "0: 4 (number of valid AG_SHELL ag_compare() messages)",
    "1: Shells have different ->outer flags",
    "2: Shells have different numbers of faces",
    "3: Shells have different faces",
    "4: Shells have different bounding boxes",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_shell));
constexpr int kSpace = 3;

ag_shell* asShell(ag_ob* ob)
{
    return static_cast<ag_shell*>(ob);
}

int check(ag_ob* ob)
{
    return AGI_check_record(ob, AG_GOB_ID, "AG_SHELL", kSize);
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_check_print_record(ob, indent, AG_GOB_ID, "AG_SHELL", kSize);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_shell));
    if (!memory)
        return nullptr;
    ag_shell* shell = new (memory) ag_shell();
    shell->id = AG_SHELL_ID;
    return shell;
}

int deleteShell(ag_ob** ob)
{
    ag_shell* shell = asShell(*ob);
    ag_db_mmbox(&shell->box, kSpace);
    AGI_leave_ring(shell, shell->owner ? &shell->owner->oshell : nullptr);
    AGI_delete_ring(shell->face0);
    void* memory = shell;
    ag_dal_mem(&memory, sizeof(ag_shell));
    *ob = nullptr;
    return 0;
}

ag_ob* next(ag_ob* ob) { return asShell(ob)->next; }
ag_ob* prev(ag_ob* ob) { return asShell(ob)->prev; }
ag_ob* owner(ag_ob* ob) { return asShell(ob)->owner; }
ag_ob* index(ag_ob* ob, int i) { return AGI_ring_index(asShell(ob)->face0, i); }
int count(ag_ob* ob) { return AGI_ring_count(asShell(ob)->face0); }

int size(ag_ob* ob)
{
    ag_shell* shell = asShell(ob);
    return kSize + AGI_ring_size(shell->face0) + ag_box_size(shell->box, kSpace);
}

int display(ag_ob* ob)
{
    ag_shell* shell = asShell(ob);
    if (!shell->face0)
        return -1;
    int result = 0;
    if (AGI_visit_ring(shell->face0, [&](ag_face* face) {
            if (ag_display(face) != 0)
                result = -1;
        }) < 0)
        result = -1;
    return result;
}

ag_mmbox* box(ag_ob* ob, int)
{
    ag_shell* shell = asShell(ob);
    ag_mmbox* kept = AGI_kept_box(&shell->box, kSpace);
    if (!kept || ag_q_box_valid(kept))
        return kept;
    bool found = false;
    AGI_visit_ring(shell->face0, [&](ag_face* face) {
        const ag_mmbox* faceBox = ag_box(face);
        if (!faceBox)
            return;
        if (found)
            ag_box_box_join(kept, faceBox, kept, kSpace);
        else
            ag_box_copy(faceBox, kept, kSpace);
        found = true;
    });
    return found ? kept : nullptr;
}

int boxdel(ag_ob* ob, int)
{
    AGI_box_invalidate(asShell(ob)->box);
    return 0;
}

int dimension(ag_ob* ob)
{
    return ag_dim(asShell(ob)->face0);
}

// The shell's box is always one of space, faces or not.
int boxGet(ag_ob* ob, double* min, double* max)
{
    return AGI_box_out(box(ob, 2), kSpace, min, max);
}

int boxSet(ag_ob* ob, const double* min, const double* max)
{
    return AGI_box_in(&asShell(ob)->box, kSpace, min, max);
}

// Every face takes the change, whether or not one before it failed.
template <typename Change>
int changeEach(ag_shell* shell, Change change)
{
    int result = 0;
    AGI_visit_ring(shell->face0, [&](ag_face* face) {
        if (change(face) != 0)
            result = -1;
    });
    return result;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    const int result = changeEach(asShell(ob), [&](ag_face* face) { return ag_mirror(face, P, N); });
    boxdel(ob, 2);
    return result;
}

int transform(ag_ob* ob, const double* const* M)
{
    const int result = changeEach(asShell(ob), [&](ag_face* face) { return ag_transform(face, M); });
    boxdel(ob, 2);
    return result;
}

int scale(ag_ob* ob, const double* P, double s)
{
    ag_shell* shell = asShell(ob);
    const int result = changeEach(shell, [&](ag_face* face) { return ag_scale(face, P, s); });
    if (shell->box)
        ag_tr_box_scl(shell->box, P, kSpace, s);
    return result;
}

int translate(ag_ob* ob, const double* V)
{
    ag_shell* shell = asShell(ob);
    const int result = changeEach(shell, [&](ag_face* face) { return ag_translate(face, V); });
    if (shell->box)
        ag_tr_box_trn(shell->box, V, kSpace);
    return result;
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_GOB_ID, "AG_SHELL", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.create = create;
    r.del = deleteShell;
    r.next = next;
    r.prev = prev;
    r.owner = owner;
    r.index = index;
    r.count = count;
    r.size_of = size;
    r.display = display;
    r.box = box;
    r.boxdel = boxdel;
    r.box_get = boxGet;
    r.box_set = boxSet;
    r.dim = dimension;
    r.mirror = mirror;
    r.scale = scale;
    r.transform = transform;
    r.translate = translate;
    return r;
}

} // namespace

void ag__register_SHELL_ID(ag_class_record** table)
{
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_SHELL_ID, AG_GOB_ID, &record);
}
