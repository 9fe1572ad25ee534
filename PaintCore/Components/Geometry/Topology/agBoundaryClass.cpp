/*
 * Gives the class of a trimming loop its methods and enters them in the class table. The loop is
 * the ring of tedges that starts at te0; the methods walk that ring and hand the work on each
 * tedge to the general calls such as ag_check, ag_copy or ag_write, so they depend on te0, next
 * and the count agreeing. The two kinds of check share runTests, with Verdict deciding whether a
 * failure ends the run. The box is a cache in the parameter plane: box fills it when it is not
 * valid and boxdel makes it invalid. The stream order is the count, the tedges, btype and the box,
 * and read must keep to what write puts out.
 */
#include "agBoundaryClass.h"

#include "agBox.h"
#include "agDispatch.h"
#include "agLinks.h"
#include "agCurve.h"
#include "agEvalEntries.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agStream.h"
#include "agTedgeDeltaArea.h"
#include "agTolerance.h"
#include "agVectorQuery.h"
#include "agSurfaceRecords.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"

#include <algorithm>
#include <new>

namespace {

// The number that opens each text is the code runTests or orientation reports; entry 0 gives how
// many texts follow. A new test therefore needs its own code, a text at that place and a higher
// count in entry 0.
const char* const kCheck[] = {
    "0: 15 (number of valid AG_BOUNDARY ag_check() messages)",
    "1: The AG_BOUNDARY object class record is corrupt.",
    "2: The boundary contains a bad tedge.",
    "3: The boundary has a tedge with a NULL tedge->prev.",
    "4: The boundary has a tedge with a NULL tedge->next.",
    "5: The boundary has a tedge with tedge->prev->next != tedge.",
    "6: The boundary has a tedge with tedge->next->prev != tedge.",
    "7: The boundary has a tedge with tedge->owner != boundary.",
    "8: The pedge's do not form a continuous curve.",
    "9: The boundary contains a NULL tedge.",
    "10: End of last pedge not equal to the start of first pedge.",
    "11: Outer boundary does not have counter-clockwise orientation",
    "12: Inner boundary does not have clockwise orientation",
    "13: ->btype has illegal value (!=0 and !=1)",
    "14: The tedges's 3D edges do not form a continuous curve.",
    "15: End of last tedge not equal to the start of first tedge.",
};
const char* const kCompare[] = {
    "0: 4 (number of valid AG_BOUNDARY ag_compare() messages)",
    "1: Different ->btype flags.",
    "2: Different numbers of tedges.",
    "3: Different tedges.",
    "4: Different parameter space boxes",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_boundary));
constexpr int kPlane = 2;  // the box lies in the surface's parameter plane

ag_boundary* asBoundary(ag_ob* ob)
{
    return static_cast<ag_boundary*>(ob);
}

// The memory comes from ag_al_mem and the placement new only constructs in it, so it must go back
// through ag_dal_mem with the same size, as deleteBoundary does. copy relies on te0 being null in
// the result.
ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_boundary));
    if (!memory)
        return nullptr;
    ag_boundary* boundary = new (memory) ag_boundary();
    boundary->id = AG_BOUNDARY_ID;
    return boundary;
}

// Collects the failed tests: the check stops at the first, the check with
// messages prints each and goes on.
class Verdict
{
public:
    Verdict(ag_boundary* boundary, bool printing, int indent)
        : m_boundary(boundary), m_printing(printing), m_indent(indent)
    {
    }
    // Returns true when the caller must stop. The tests are written as "failed && v.fail(code)": a
    // plain check leaves at once with that code, while a printing one gets false, falls through
    // and goes on to the next test.
    bool fail(int code)
    {
        if (m_printing) {
            ag_print_message(m_boundary, code, m_indent);
            m_any = true;
            return false;
        }
        m_first = code;
        return true;
    }
    bool printing() const { return m_printing; }
    // A printing run answers 100 for one or more messages, never the code itself; a plain run
    // answers the first code, or 0 when no test failed.
    int result() const { return m_printing ? (m_any ? 100 : 0) : m_first; }

private:
    ag_boundary* m_boundary;
    bool m_printing;
    int m_indent;
    int m_first = 0;
    bool m_any = false;
};

// The ends of a trimming edge, in the parameter plane and in space.
struct Ends
{
    double uv0[2], uv1[2], P0[3], P1[3];
    bool ok;
};

Ends endsOf(ag_tedge* te)
{
    Ends e{};
    double d[2];
    // The chain stops at the first call that fails, which leaves ok false and the later points at
    // 0, so the points count only while ok is true. The space points are taken on the tedge at the
    // parameters of its pedge's domain.
    e.ok = te->pedge && ag_domain(te->pedge, d) == 0 && ag_eval1_0(te->pedge, e.uv0, d[0]) >= 0 &&
           ag_evalb1_0(te->pedge, e.uv1, d[1]) >= 0 && ag_eval1_0(te, e.P0, d[0]) >= 0 &&
           ag_evalb1_0(te, e.P1, d[1]) >= 0;
    return e;
}

// The signed area the pedges enclose, sampled with n; false when it cannot be
// had.
bool loopArea(ag_boundary* boundary, int n, double* area)
{
    // Each tedge adds its signed share, and only the sum over the closed ring is the enclosed
    // area. After one failure the visit runs on without sampling, and an empty ring also gives
    // false, so an area of 0 from no tedges is not taken for a result.
    double sum = 0.0;
    bool ok = true;
    const int visited = AGI_visit_ring(boundary->te0, [&](ag_tedge* te) {
        double a = 0.0;
        if (ok && ag_get_te_delta_area(te->pedge, &a, n) == 0)
            sum += a;
        else
            ok = false;
    });
    *area = sum;
    return ok && visited > 0;
}

// Orientation: the outer boundary encloses positive area, an inner one
// negative.  An area within the knot tolerance of 0 is sampled again more
// finely before the test fails.
int orientation(ag_boundary* boundary, bool printing)
{
    int result = 0;
    // A plain check tries n = 0, 3 and 6 and leaves at the first that passes; a printing one uses
    // 3 alone. Every result but 0 leads to the next n, a clear wrong sign included, and the last
    // result stands. An outer boundary with area -0.5 at each n thus ends with 11, and an inner
    // one passes at n = 0.
    for (int n : {0, 3, 6}) {
        if (printing && n != 3)
            continue;
        double area = 0.0;
        const bool found = loopArea(boundary, n, &area);
        const int turn = !found ? 0 : area > AG_tol_knot ? 1 : area < -AG_tol_knot ? -1 : 0;
        if (turn == 0)
            result = boundary->btype == 0 ? 11 : 12;
        else if (boundary->btype == 0)
            result = turn > 0 ? 0 : 11;
        else if (boundary->btype == 1)
            result = turn < 0 ? 0 : 12;
        else
            result = 13;
        if (result == 0)
            return 0;
    }
    return result;
}

bool meets3d(const Ends& a, const Ends& b, double tol, bool printing)
{
    // Printing compares the two points with ag_q_V_equal, which gets no tolerance from here; the
    // plain check allows a gap up to tol, squared because the distance is compared squared. The
    // tol passed in belongs to the tedge that starts at the joint.
    if (printing)
        return ag_q_V_equal(a.P1, b.P0, 3) != 0;
    return ag_q_dist2(a.P1, b.P0, 3, tol * tol) != 0;
}

void runTests(ag_boundary* boundary, Verdict& v)
{
    // The record is tested first because all later tests read the members of the boundary.
    if (AGI_check_record(boundary, AG_GOB_ID, "AG_BOUNDARY", kSize) && v.fail(1))
        return;
    ag_tedge* te0 = boundary->te0;
    // Without a first tedge there is nothing to walk, so this ends the run in both modes.
    if (!te0) {
        v.fail(9);
        return;
    }
    Ends first{}, previous{};
    ag_tedge* te = te0;
    bool closed = false;
    // The walk ends where next leads back to te0, or at a null next, which leaves closed false.
    for (int i = 0; te; ++i) {
        if (ag_check(te) != 0 && v.fail(2))
            return;
        if (!te->prev && v.fail(3))
            return;
        if (!te->next && v.fail(4))
            return;
        if (te->prev && te->prev->next != te && v.fail(5))
            return;
        if (te->next && te->next->prev != te && v.fail(6))
            return;
        if (te->owner != boundary && v.fail(7))
            return;
        const Ends ends = endsOf(te);
        // The first tedge has no predecessor yet; its joint with the last one is tested after the
        // loop. Where the ends of either tedge could not be evaluated, the joint is passed over
        // and not reported as a gap.
        if (i > 0 && ends.ok && previous.ok) {
            if (!ag_q_V_equal(previous.uv1, ends.uv0, 2) && v.fail(8))
                return;
            if (!meets3d(previous, ends, te->e_tol, v.printing()) && v.fail(14))
                return;
        }
        if (i == 0)
            first = ends;
        previous = ends;
        if (te->next == te0) {
            closed = true;
            break;
        }
        te = te->next;
    }
    // Only a printing run gets here with an open ring: a plain check has already stopped with code
    // 4 at the null next.
    if (!closed) {
        if (v.fail(9))
            return;
    } else if (first.ok && previous.ok) {
        // In a ring of one tedge, first and previous are the same ends, so the tedge's own end
        // must meet its own start.
        if (!ag_q_V_equal(previous.uv1, first.uv0, 2) && v.fail(10))
            return;
        if (!meets3d(previous, first, te0->e_tol, v.printing()) && v.fail(15))
            return;
    }
    // The enclosed area has a meaning only for a closed ring, so orientation comes last and is
    // left out for an open one.
    if (!closed)
        return;
    if (const int code = orientation(boundary, v.printing()))
        v.fail(code);
}

int check(ag_ob* ob)
{
    Verdict v(asBoundary(ob), false, 0);
    runTests(asBoundary(ob), v);
    return v.result();
}

int checkPrint(ag_ob* ob, int indent)
{
    Verdict v(asBoundary(ob), true, indent);
    runTests(asBoundary(ob), v);
    return v.result();
}

// The cheap tests come first, and equal counts let the two rings be walked in step. Tedges are
// paired from each te0 on, so the same loop begun at another tedge is compared with shifted pairs.
int compare(ag_ob* oa, ag_ob* ob)
{
    ag_boundary* a = asBoundary(oa);
    ag_boundary* b = asBoundary(ob);
    if (a->btype != b->btype)
        return 1;
    const int n = AGI_ring_count(a->te0);
    if (n != AGI_ring_count(b->te0))
        return 2;
    ag_tedge* ta = a->te0;
    ag_tedge* tb = b->te0;
    for (int i = 0; i < n && ta && tb; ++i, ta = ta->next, tb = tb->next)
        if (ag_compare(ta, tb) != 0)
            return 3;
    return 0;
}

ag_ob* copy(ag_ob* ob)
{
    // A boundary without tedges has no copy: null comes back, as it does for a failure.
    ag_boundary* src = asBoundary(ob);
    if (!src->te0)
        return nullptr;
    auto* boundary = static_cast<ag_boundary*>(create(AG_BOUNDARY_ID));
    if (!boundary)
        return nullptr;
    // The copy stands alone in a ring of its own and is not linked to the source's siblings.
    boundary->next = boundary->prev = boundary;
    boundary->btype = src->btype;
    bool failed = false;
    ag_tedge* last = nullptr;
    AGI_visit_ring(src->te0, [&](ag_tedge* te) {
        // The visit cannot be broken off from inside, so after a failure the remaining calls do
        // nothing.
        if (failed)
            return;
        auto* c = static_cast<ag_tedge*>(ag_copy(te));
        if (!c) {
            failed = true;
            return;
        }
        // The copied tedge must point to the new boundary, or the check would report code 7. Each
        // one goes in after the last, and the first becomes te0, which keeps the order and the
        // starting tedge of the source.
        c->owner = boundary;
        AGI_ring_insert(c, static_cast<ag_tedge*>(nullptr), last);
        if (!boundary->te0)
            boundary->te0 = c;
        last = c;
    });
    // Only a valid box is taken over; otherwise the copy's box is left for its own box method to
    // work out.
    if (!failed && ag_q_box_valid(src->box))
        failed = AGI_box_in(&boundary->box, kPlane, src->box->min, src->box->max) != 0;
    // The tedges copied so far already hang on the new boundary, so deleting it releases them too.
    if (failed) {
        ag_ob* doomed = boundary;
        ag_delete(&doomed);
        return nullptr;
    }
    return boundary;
}

// Level 0 or less prints nothing, level 1 the links, btype and the count, and a higher level adds
// the box and the tedges. Each tedge gets level - 2, so level 3 prints the tedges at level 1. A
// failed part does not stop the rest but makes the result -1.
int print(ag_ob* ob, int level)
{
    if (level <= 0)
        return 0;
    ag_boundary* boundary = asBoundary(ob);
    AGI_printf("->owner %p  ->prev %p  ->next %p\n", static_cast<void*>(boundary->owner),
               static_cast<void*>(boundary->prev), static_cast<void*>(boundary->next));
    AGI_printf("->btype %d (%s", boundary->btype,
               boundary->btype == 0   ? "outer boundary)\n"
               : boundary->btype == 1 ? "inner boundary)\n"
                                      : "illegal value)\n");
    const int n = AGI_ring_count(boundary->te0);
    AGI_printf("Boundary has %d boundary tedge%s", n, n == 1 ? ".\n" : "s.\n");
    if (level == 1)
        return 0;
    int failed = 0;
    if (boundary->box)
        failed |= ag_box_print(boundary->box, kPlane);
    ag_tedge* te = boundary->te0;
    for (int i = 1; i <= n && te; ++i, te = te->next) {
        AGI_printf("\nBoundary Tedge %d of %d: ", i, n);
        failed |= ag_print(te, level - 2);
    }
    return failed ? -1 : 0;
}

// The count goes first because read needs it to know how many tedges to expect before btype.
int write(ag_ob* ob, void* stream)
{
    ag_boundary* boundary = asBoundary(ob);
    const int n = AGI_ring_count(boundary->te0);
    if (ag_fwrite_ints(&n, 1, stream) != 1)
        return -1;
    ag_tedge* te = boundary->te0;
    for (int i = 0; i < n && te; ++i, te = te->next)
        if (ag_write(te, stream) != 0)
            return -1;
    if (ag_fwrite_ints(&boundary->btype, 1, stream) != 1)
        return -1;
    return ag_box_write(boundary->box, kPlane, stream) == 0 ? 0 : -1;
}

// Each trimming edge is read whole, so a count the stream does not back ends
// at its first short read.
int read(void* stream, ag_ob* ob)
{
    // The boundary exists already, and each tedge is linked to it as soon as it is read. After a
    // failure the tedges read so far stay in its ring, and the -1 tells the caller that it is
    // incomplete. A count of 0 or less is refused.
    ag_boundary* boundary = asBoundary(ob);
    boundary->next = boundary->prev = boundary;
    int n = 0;
    if (ag_fread_ints(&n, 1, stream) != 1 || n <= 0)
        return -1;
    ag_tedge* last = nullptr;
    for (int i = 0; i < n; ++i) {
        ag_ob* read = ag_read(stream);
        if (!read)
            return -1;
        // ag_read builds whatever class the stream names, so the id is tested before the cast. An
        // object of another class is deleted here because nothing else holds it yet.
        if (read->id != AG_TEDGE_ID) {
            ag_delete(&read);
            return -1;
        }
        auto* te = static_cast<ag_tedge*>(read);
        te->owner = boundary;
        AGI_ring_insert(te, static_cast<ag_tedge*>(nullptr), last);
        if (!boundary->te0)
            boundary->te0 = te;
        last = te;
    }
    if (ag_fread_ints(&boundary->btype, 1, stream) != 1)
        return -1;
    return AGI_box_read(stream, kPlane, &boundary->box);
}


// The boundary leaves its siblings' ring before its memory goes, with the address of the owner's
// ob passed along so that the head of that ring can be kept right. Its box and tedges are released
// while their pointers can still be read, and the caller's pointer ends as null.
int deleteBoundary(ag_ob** ob)
{
    ag_boundary* boundary = asBoundary(*ob);
    ag_db_mmbox(&boundary->box, kPlane);
    AGI_leave_ring(boundary, boundary->owner ? &boundary->owner->ob : nullptr);
    AGI_delete_ring(boundary->te0);
    void* memory = boundary;
    ag_dal_mem(&memory, sizeof(ag_boundary));
    *ob = nullptr;
    return 0;
}

ag_ob* next(ag_ob* ob) { return asBoundary(ob)->next; }
ag_ob* prev(ag_ob* ob) { return asBoundary(ob)->prev; }
ag_ob* owner(ag_ob* ob) { return asBoundary(ob)->owner; }
ag_ob* index(ag_ob* ob, int i) { return AGI_ring_index(asBoundary(ob)->te0, i); }
int count(ag_ob* ob) { return AGI_ring_count(asBoundary(ob)->te0); }

int size(ag_ob* ob)
{
    ag_boundary* boundary = asBoundary(ob);
    return kSize + AGI_ring_size(boundary->te0) + ag_box_size(boundary->box, kPlane);
}

int display(ag_ob* ob)
{
    ag_boundary* boundary = asBoundary(ob);
    const int n = count(ob);
    ag_tedge* te = boundary->te0;
    for (int i = 0; i < n && te; ++i, te = te->next)
        ag_display(te);
    return 0;
}

// The union of the pedges' boxes, kept within the domain of the face's surface;
// without a pedge box, the domain itself is kept and null returned.
ag_mmbox* box(ag_ob* ob, int)
{
    ag_boundary* boundary = asBoundary(ob);
    // A valid box is returned as it stands, so a change to a pedge shows only after boxdel.
    ag_mmbox* kept = AGI_kept_box(&boundary->box, kPlane);
    if (!kept || ag_q_box_valid(kept))
        return kept;
    bool found = false;
    AGI_visit_ring(boundary->te0, [&](ag_tedge* te) {
        // A tedge without an owner is given this boundary, so asking for the box can change the
        // ring.
        if (!te->owner)
            te->owner = boundary;
        const ag_mmbox* pedgeBox = ag_box(te->pedge);
        if (!pedgeBox)
            return;
        // The kept box holds no usable values at this point, so the first pedge box is copied over
        // it and only the later ones are joined.
        if (found)
            ag_box_box_join(kept, pedgeBox, kept, kPlane);
        else
            ag_box_copy(pedgeBox, kept, kPlane);
        found = true;
    });
    double domain[4];
    // The domain holds both lower limits, then both upper ones. Pedge boxes joined to 0.2 .. 1.1
    // in u become 0.2 .. 1 on a surface whose u runs from 0 to 1. Without an owner the union stays
    // unclipped.
    if (boundary->owner && ag_domain(boundary->owner->srf, domain) == 0) {
        for (int i = 0; i < kPlane; ++i) {
            if (!found) {
                kept->min[i] = domain[i];
                kept->max[i] = domain[kPlane + i];
            } else {
                kept->min[i] = std::max(kept->min[i], domain[i]);
                kept->max[i] = std::min(kept->max[i], domain[kPlane + i]);
            }
        }
    }
    return found ? kept : nullptr;
}

int boxdel(ag_ob* ob, int)
{
    AGI_box_invalidate(asBoundary(ob)->box);
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    // Going through box means the limits are worked out first if the cache is not valid; boxSet
    // writes to the cache directly, without looking at the pedges.
    return AGI_box_out(box(ob, 2), kPlane, min, max);
}

int boxSet(ag_ob* ob, const double* min, const double* max)
{
    return AGI_box_in(&asBoundary(ob)->box, kPlane, min, max);
}

int dimension(ag_ob* ob)
{
    ag_boundary* boundary = asBoundary(ob);
    // A boundary that belongs to no face takes its dimension from its first tedge.
    return boundary->owner ? ag_dim(boundary->owner) : ag_dim(boundary->te0);
}

// Each change goes to every trimming edge, as many as the count; the box, in
// the parameter plane, stays.
template <typename Change>
int changeEach(ag_ob* ob, Change change)
{
    // A failure does not end the loop, and nothing is undone. If the second of three tedges fails,
    // the first and third are changed all the same and the result is -1.
    ag_boundary* boundary = asBoundary(ob);
    const int n = count(ob);
    int result = 0;
    ag_tedge* te = boundary->te0;
    for (int i = 0; i < n && te; ++i, te = te->next)
        if (change(te) != 0)
            result = -1;
    return result;
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    return changeEach(ob, [&](ag_tedge* te) { return ag_mirror(te, P, N); });
}

int scale(ag_ob* ob, const double* P, double s)
{
    return changeEach(ob, [&](ag_tedge* te) { return ag_scale(te, P, s); });
}

int transform(ag_ob* ob, const double* const* M)
{
    return changeEach(ob, [&](ag_tedge* te) { return ag_transform(te, M); });
}

int translate(ag_ob* ob, const double* V)
{
    return changeEach(ob, [&](ag_tedge* te) { return ag_translate(te, V); });
}

ag_class_record makeRecord()
{
    // The record starts from the values common to the topology classes; a method that is not set
    // below keeps what it has from there.
    ag_class_record r = AGI_topology_record(AG_GOB_ID, "AG_BOUNDARY", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteBoundary;
    r.print = print;
    r.read = read;
    r.write = write;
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

void ag__register_BOUNDARY_ID(ag_class_record** table)
{
    // The table is given the address of the record, so the record must outlive the call; as a
    // static it is built once, at the first registration.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_BOUNDARY_ID, AG_GOB_ID, &record);
}
