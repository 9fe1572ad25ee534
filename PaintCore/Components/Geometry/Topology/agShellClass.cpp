/*
 * Gives a shell, a ring of faces whose trimming edges are paired as twins, its entry in the
 * topology class table, and makes deep copies of it. The checks run one list of tests through a
 * Verdict, which either stops at the first failure or prints them all. Twins cross from face to
 * face, so writing, reading and copying handle the faces first and the pairing afterwards, over
 * the whole ring. The box is a cache built from the faces on demand: mirror and transform
 * invalidate it, while scale and translate carry it along.
 */
#include "agShellClass.h"

#include "agBox.h"
#include "agBuild.h"
#include "agDispatch.h"
#include "agFaceCopy.h"
#include "agLinks.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agStream.h"
#include "agTwinTable.h"
#include "agMemory.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"

#include <new>
#include <vector>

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

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_shell));
    if (!memory)
        return nullptr;
    ag_shell* shell = new (memory) ag_shell();
    shell->id = AG_SHELL_ID;
    return shell;
}

// Collects the failed tests: the check stops at the first, the check with
// messages prints each and goes on.
class Verdict
{
public:
    Verdict(ag_shell* shell, bool printing, int indent) : m_shell(shell), m_printing(printing), m_indent(indent) {}
    // True tells the caller to stop. While printing it is false, so the tests written as condition
    // && v.fail(code) fall through to the next one.
    bool fail(int code)
    {
        if (m_printing) {
            ag_print_message(m_shell, code, m_indent);
            m_any = true;
            return false;
        }
        m_first = code;
        return true;
    }
    // A shell with a wrong owner on a face and a wrong outer of 0 gives 7 without printing, and
    // 100 after both messages with it.
    int result() const { return m_printing ? (m_any ? 100 : 0) : m_first; }

private:
    ag_shell* m_shell;
    bool m_printing;
    int m_indent;
    int m_first = 0;
    bool m_any = false;
};

// Why a face that holds a bad boundary is bad: 15 a boundary bad in itself,
// 14 twins running the same way, 16 another bad trimming edge, 17 none found.
int badBoundaryCode(ag_face* face)
{
    ag_boundary* b = face->ob;
    for (int i = 0, n = ag_count(face); i < n && b; ++i, b = b->next) {
        const int code = ag_check(b);
        if (code == 0)
            continue;
        // A boundary answers 2 when one of its trimming edges is bad; with another code the
        // trouble is its own and the edges need no search.
        if (code != 2)
            return 15;
        ag_tedge* te = b->te0;
        for (int j = 0, m = ag_count(b); j < m && te; ++j, te = te->next) {
            const int tc = ag_check(te);
            // An edge's code 9 means twins running the same way, which makes the normals of the
            // two faces disagree, hence 14.
            if (tc != 0)
                return tc == 9 ? 14 : 16;
        }
        return 17;
    }
    return 17;
}

// A trimming edge with its own 3-D curve and no twin.
bool hasFreeEdge(ag_face* face)
{
    ag_boundary* b = face->ob;
    for (int i = 0, n = ag_count(face); i < n && b; ++i, b = b->next) {
        ag_tedge* te = b->te0;
        // An edge without a twin counts only if it has a curve of its own; one with neither does
        // not open the shell.
        for (int j = 0, m = ag_count(b); j < m && te; ++j, te = te->next)
            if (te->edge && !te->twin)
                return true;
    }
    return false;
}

// The order of the tests decides the code that check returns, since it stops at the first failure;
// moving one changes the answer for a shell that fails several.
void runTests(ag_shell* shell, Verdict& v)
{
    if (AGI_check_record(shell, AG_GOB_ID, "AG_SHELL", kSize) && v.fail(1))
        return;
    bool anyFree = false;
    ag_face* face = shell->face0;
    for (int i = 0, n = AGI_ring_count(shell->face0); i < n && face; ++i, face = face->next) {
        const int code = ag_check(face);
        // Answer 2 from a face means a bad boundary and gets its finer code below; other failures
        // are plain 2.
        if (code != 0 && code != 2 && v.fail(2))
            return;
        if (code == 2 && v.fail(badBoundaryCode(face)))
            return;
        if (!face->prev && v.fail(3))
            return;
        if (!face->next && v.fail(4))
            return;
        // prev is tested again because a null one does not end the run while printing.
        if (face->prev && face->prev->next != face && v.fail(5))
            return;
        if (face->next && face->next->prev != face && v.fail(6))
            return;
        if (face->owner != shell && v.fail(7))
            return;
        anyFree = anyFree || hasFreeEdge(face);
    }
    if (shell->outer < -1 && v.fail(8))
        return;
    // An outer of 2 on a shell with free edges gives 9 alone, or 9 and then 10 while printing.
    if (shell->outer > 1 && v.fail(9))
        return;
    if (anyFree && shell->outer > 0 && v.fail(10))
        return;
    if (anyFree && shell->outer < 0 && v.fail(11))
        return;
    // A shell without faces has no free edge either, so outer 0 fails it with 12.
    if (!anyFree && shell->outer == 0 && v.fail(12))
        return;
    if (shell->box && ag_box_check(shell->box, kSpace) != 0 && v.fail(13))
        return;
}

int check(ag_ob* ob)
{
    Verdict v(asShell(ob), false, 0);
    runTests(asShell(ob), v);
    return v.result();
}

int checkPrint(ag_ob* ob, int indent)
{
    Verdict v(asShell(ob), true, indent);
    runTests(asShell(ob), v);
    return v.result();
}

int compare(ag_ob* oa, ag_ob* ob)
{
    ag_shell* a = asShell(oa);
    ag_shell* b = asShell(ob);
    if (a->outer != b->outer)
        return 1;
    const int n = AGI_ring_count(a->face0);
    if (n != AGI_ring_count(b->face0))
        return 2;
    ag_face* fa = a->face0;
    ag_face* fb = b->face0;
    for (int i = 0; i < n && fa && fb; ++i, fa = fa->next, fb = fb->next)
        if (ag_compare(fa, fb) != 0)
            return 3;
    return 0;
}

ag_ob* copy(ag_ob* ob)
{
    return ag_sh_copy(asShell(ob));
}

int print(ag_ob* ob, int level)
{
    if (level <= 0)
        return 0;
    ag_shell* shell = asShell(ob);
    AGI_printf("->owner %p  ->prev %p  ->next %p\n", static_cast<void*>(shell->owner), static_cast<void*>(shell->prev),
               static_cast<void*>(shell->next));
    AGI_printf("->outer %d\n", shell->outer);
    const int n = AGI_ring_count(shell->face0);
    AGI_printf("Shell has %d face%s", n, n == 1 ? ".\n" : "s.\n");
    if (level == 1)
        return 0;
    int failed = 0;
    if (shell->box)
        failed |= ag_box_print(shell->box, kSpace);
    ag_face* face = shell->face0;
    for (int i = 1; i <= n && face; ++i, face = face->next) {
        AGI_printf("\nShell Face %d of %d: ", i, n);
        failed |= ag_print(face, level - 2);
    }
    return failed ? -1 : 0;
}

// The faces' own bodies carry no twins: the shell's table pairs them all, so
// each face is written while its twins are hidden and then given them back.
int write(ag_ob* ob, void* stream)
{
    ag_shell* shell = asShell(ob);
    // Refused before anything is written: read demands at least one face and an outer from -1 to
    // 1.
    if (shell->outer < -1 || shell->outer > 1 || !shell->face0)
        return -1;
    const int faces = AGI_ring_count(shell->face0);
    const std::vector<ag_tedge*> edges = AGI_edges_of(shell->face0, faces);
    std::vector<ag_tedge*> twins(edges.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        twins[i] = edges[i]->twin;
        edges[i]->twin = nullptr;
    }
    // A 1 goes before each face and a 0 after the last, so two faces give 1, face, 1, face, 0,
    // then the twin table, outer and the box; read takes them in that order.
    const int one = 1, zero = 0;
    int failed = 0;
    ag_face* face = shell->face0;
    for (int i = 0; i < faces && face && !failed; ++i, face = face->next)
        failed = ag_fwrite_ints(&one, 1, stream) != 1 || ag_write(face, stream) != 0;
    // This runs whether or not a face failed, so the shell in memory keeps its twins, and it must
    // come before the table, which is written from them.
    for (std::size_t i = 0; i < edges.size(); ++i)
        edges[i]->twin = twins[i];
    if (failed || ag_fwrite_ints(&zero, 1, stream) != 1)
        return -1;
    if (AGI_write_twin_table(shell->face0, faces, stream) != 0)
        return -1;
    if (ag_fwrite_ints(&shell->outer, 1, stream) != 1)
        return -1;
    return ag_box_write(shell->box, kSpace, stream) == 0 ? 0 : -1;
}

int read(void* stream, ag_ob* ob)
{
    ag_shell* shell = asShell(ob);
    shell->next = shell->prev = shell;
    int marker = 0;
    // The first marker has to be 1, so a stream with no face is refused.
    if (ag_fread_ints(&marker, 1, stream) != 1 || marker != 1)
        return -1;
    ag_face* last = nullptr;
    while (marker == 1) {
        ag_ob* read = ag_read(stream);
        if (!read)
            return -1;
        if (read->id != AG_FACE_ID) {
            ag_delete(&read);
            return -1;
        }
        auto* face = static_cast<ag_face*>(read);
        face->owner = shell;
        // The face joins the ring before the next marker is read, so after a failure there it is
        // still reached from the shell and goes with it on delete.
        AGI_ring_insert(face, static_cast<ag_face*>(nullptr), last);
        if (!shell->face0)
            shell->face0 = face;
        last = face;
        if (ag_fread_ints(&marker, 1, stream) != 1 || (marker != 0 && marker != 1))
            return -1;
    }
    // The faces arrive without twins of their own; a face that brought some
    // would be paired twice.
    const std::vector<ag_tedge*> edges = AGI_edges_of(shell->face0, AGI_ring_count(shell->face0));
    for (ag_tedge* te : edges)
        if (te->twin)
            return -1;
    if (AGI_read_twin_table(shell->face0, AGI_ring_count(shell->face0), stream) != 0)
        return -1;
    if (ag_fread_ints(&shell->outer, 1, stream) != 1 || shell->outer < -1 || shell->outer > 1)
        return -1;
    return AGI_box_read(stream, kSpace, &shell->box);
}


int deleteShell(ag_ob** ob)
{
    ag_shell* shell = asShell(*ob);
    ag_db_mmbox(&shell->box, kSpace);
    // This needs the shell's links and its owner, so it has to come before the memory is given
    // back.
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
    // A valid box is handed back without a look at the faces, so code that moves a face must
    // invalidate or move the box too, or the old one is returned. The pointer stays the shell's
    // own.
    if (!kept || ag_q_box_valid(kept))
        return kept;
    bool found = false;
    AGI_visit_ring(shell->face0, [&](ag_face* face) {
        const ag_mmbox* faceBox = ag_box(face);
        if (!faceBox)
            return;
        // The first face with a box overwrites the stale contents and the later ones widen them;
        // joining from the start would keep the old extent.
        if (found)
            ag_box_box_join(kept, faceBox, kept, kSpace);
        else
            ag_box_copy(faceBox, kept, kSpace);
        found = true;
    });
    // Null when no face had a box, the empty shell included; the kept box then stays invalid.
    return found ? kept : nullptr;
}

int boxdel(ag_ob* ob, int)
{
    // The box is marked invalid, not freed, and box fills it again when next asked.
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
    // A box lying along the axes does not generally map to another such box under a mirror or
    // transform, so it is built afresh from the changed faces.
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
    // Scaling about a point keeps the box along the axes, so it can be carried over: with P at 0
    // and s 2, a side from 1 to 3 becomes 2 to 6.
    if (shell->box)
        ag_tr_box_scl(shell->box, P, kSpace, s);
    return result;
}

int translate(ag_ob* ob, const double* V)
{
    ag_shell* shell = asShell(ob);
    const int result = changeEach(shell, [&](ag_face* face) { return ag_translate(face, V); });
    // A shift moves both corners by V, so no rebuild is needed.
    if (shell->box)
        ag_tr_box_trn(shell->box, V, kSpace);
    return result;
}

ag_class_record makeRecord()
{
    // Slots not assigned below keep what AGI_topology_record put there; unlike a part, a shell
    // also fills box_set.
    ag_class_record r = AGI_topology_record(AG_GOB_ID, "AG_SHELL", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.print = print;
    r.read = read;
    r.write = write;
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

// The faces are copied with their surfaces and boundaries, the twins among
// them paired as in the source.  The copy belongs to no part: an owner that
// did not hold it would be left dangling once that part went.
ag_shell* ag_sh_copy(ag_shell* shell)
{
    if (!shell)
        return nullptr;
    ag_face* first = nullptr;
    ag_face* last = nullptr;
    bool failed = false;
    AGI_visit_ring(shell->face0, [&](ag_face* face) {
        if (failed)
            return;
        ag_face* c = ag_face_copy(face, 0);
        if (!c) {
            failed = true;
            return;
        }
        AGI_ring_insert(c, static_cast<ag_face*>(nullptr), last);
        if (!first)
            first = c;
        last = c;
    });
    // Until ag_bld_sh succeeds the copied faces belong to this function, so a failure of either
    // kind deletes them from first.
    ag_shell* copy = failed ? nullptr : ag_bld_sh(nullptr, nullptr, nullptr, shell->outer, first);
    if (!copy) {
        AGI_delete_ring(first);
        return nullptr;
    }
    const int faces = AGI_ring_count(shell->face0);
    // Pairing goes by position: if edges 0 and 3 of the source are twins, so become 0 and 3 of the
    // copy. It holds because the faces were copied in ring order.
    AGI_pair_like(AGI_edges_of(shell->face0, faces), AGI_edges_of(copy->face0, faces));
    // A stale box is not copied; the copy works out its own when asked.
    if (ag_q_box_valid(shell->box) && AGI_box_in(&copy->box, kSpace, shell->box->min, shell->box->max) != 0) {
        ag_ob* doomed = copy;
        ag_delete(&doomed);
        return nullptr;
    }
    return copy;
}
