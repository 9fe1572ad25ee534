/*
 * Builds the method table for trimmed faces and registers it under AG_FACE_ID. The functions
 * receive a plain ag_ob, cast it to ag_face and hand most of the work to the surface and to the
 * ring of boundaries that starts at ob. The face's box is a kept value: box fills it on demand,
 * mirror and transform mark it invalid, and scale and translate move it along with the shape. read
 * has to take things in exactly the order in which write puts them, and after a failure it leaves
 * a partly filled face behind.
 */
#include "agFaceClass.h"

#include "agBox.h"
#include "agCurve.h"
#include "agDispatch.h"
#include "agFaceCopy.h"
#include "agFaceIso.h"
#include "agLinks.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agStream.h"
#include "agTangentsNormals.h"
#include "agTwinTable.h"
#include "agEvalEntries.h"
#include "agMemory.h"
#include "agSubStructure.h"
#include "agSurfaceRecords.h"
#include "agTopologyMethods.h"
#include "agTopologyRecords.h"

#include <new>

namespace {

// The index of a text is the code given to Verdict::fail, so a new test needs its text at the
// matching place and a higher count in entry 0.
const char* const kCheck[] = {
    "0: 14 (number of valid AG_FACE ag_check() messages)",
    "1: The AG_FACE class record is corrupt",
    "2: The face has a bad boundary component",
    "3: The face has a boundary with a NULL ->prev.",
    "4: The face has a boundary with a NULL ->next.",
    "5: The face has a boundary with bnd->prev->next != bndt",
    "6: The face has a boundary with bnd->next->prev != bnd.",
    "7: The face has a boundary with boundary->owner != face.",
    "8: face->ob->btype != 0 (first boundary is not outer).",
    "9: Tne face has an inner boundary with ->btype != 1.",
    "10: The face has a NULL boundary component.",
    "11: The face has a bad ->srf",
    "12: ->flipnorm < 0 or ->flipnorm > 1",
    "13: ->ftype < 0",
    "14: face is not G1",
};
const char* const kCompare[] = {
    "0: 6 (number of valid AG_FACE ag_compare() messages)",
    "1: different ->srf objects",
    "2: different numbers of boundary components",
    "3: different boundaries",
    "4: different ->flipnorm values",
    "5: different ->ftype values",
    "6: different ->box values",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_face));

ag_face* asFace(ag_ob* ob)
{
    return static_cast<ag_face*>(ob);
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_face));
    if (!memory)
        return nullptr;
    // Constructing in place runs the record's initialisers on the raw memory; deleteFace later
    // gives the block back with the same size.
    ag_face* face = new (memory) ag_face();
    face->id = AG_FACE_ID;
    return face;
}

int dimension(ag_ob* ob)
{
    return ag_dim(asFace(ob)->srf);
}

// Collects the failed tests: the check stops at the first, the check with
// messages prints each and goes on.
class Verdict
{
public:
    Verdict(ag_face* face, bool printing, int indent) : m_face(face), m_printing(printing), m_indent(indent) {}
    // True tells the caller to stop. With printing on it returns false, so every "&& v.fail(n)" in
    // runTests falls through to the next test.
    bool fail(int code)
    {
        if (m_printing) {
            ag_print_message(m_face, code, m_indent);
            m_any = true;
            return false;
        }
        m_first = code;
        return true;
    }
    // A printing run answers 100 for any number of failures, while a silent run answers the code
    // of the first one, or 0.
    int result() const { return m_printing ? (m_any ? 100 : 0) : m_first; }

private:
    ag_face* m_face;
    bool m_printing;
    int m_indent;
    int m_first = 0;
    bool m_any = false;
};

// Shared by check and checkPrint. In a printing run the tests go on after a failure, so a later
// test cannot rely on an earlier one having passed.
void runTests(ag_face* face, Verdict& v)
{
    if (AGI_check_record(face, AG_POB2_ID, "AG_FACE", kSize) && v.fail(1))
        return;
    ag_boundary* ob = face->ob;
    // Without a first boundary both kinds of run end here, and the surface and flag tests are not
    // reached.
    if (!ob) {
        v.fail(10);
        return;
    }
    for (ag_boundary* b = ob; b;) {
        if (ag_check(b) != 0 && v.fail(2))
            return;
        if (!b->prev && v.fail(3))
            return;
        if (!b->next && v.fail(4))
            return;
        // The link is tested for null again because a printing run arrives here even after code 3
        // was reported.
        if (b->prev && b->prev->next != b && v.fail(5))
            return;
        if (b->next && b->next->prev != b && v.fail(6))
            return;
        if (b->owner != face && v.fail(7))
            return;
        if (b == ob && b->btype != 0 && v.fail(8))
            return;
        if (b != ob && b->btype != 1 && v.fail(9))
            return;
        b = b->next;
        if (b == ob)
            break;
        // Reached in a printing run after code 4: a null next is then reported a second time as
        // 10, and the walk ends since there is nothing left to follow.
        if (!b) {
            v.fail(10);
            return;
        }
    }
    if (ag_check(face->srf) != 0 && v.fail(11))
        return;
    if (ag_q_G1(face) == 0 && v.fail(14))
        return;
    // The cast turns a negative value into a large one, so one comparison rejects both sides: with
    // a 32-bit int, -1 becomes 4294967295, which is greater than 1.
    if (static_cast<unsigned>(face->flipnorm) > 1 && v.fail(12))
        return;
    if (face->ftype < 0 && v.fail(13))
        return;
}

int check(ag_ob* ob)
{
    Verdict v(asFace(ob), false, 0);
    runTests(asFace(ob), v);
    return v.result();
}

int checkPrint(ag_ob* ob, int indent)
{
    Verdict v(asFace(ob), true, indent);
    runTests(asFace(ob), v);
    return v.result();
}

// Returns the kCompare index of the first difference found, or 0. The boundaries are matched by
// position from ob, so two rings with the same members but different starting boundaries can count
// as different.
int compare(ag_ob* oa, ag_ob* ob)
{
    ag_face* a = asFace(oa);
    ag_face* b = asFace(ob);
    if (ag_compare(a->srf, b->srf) != 0)
        return 1;
    const int n = AGI_ring_count(a->ob);
    if (n != AGI_ring_count(b->ob))
        return 2;
    ag_boundary* ba = a->ob;
    ag_boundary* bb = b->ob;
    for (int i = 0; i < n && ba && bb; ++i, ba = ba->next, bb = bb->next)
        if (ag_compare(ba, bb) != 0)
            return 3;
    if (a->flipnorm != b->flipnorm)
        return 4;
    if (a->ftype != b->ftype)
        return 5;
    return 0;
}

// Twins in other faces are not carried over, and their continuity with them
// is no longer known.
ag_ob* copy(ag_ob* ob)
{
    // The 1 asks for private curves, so an edge that borrowed its 3-D curve from a twin in another
    // face gets its own copy of it.
    ag_face* face = ag_face_copy(asFace(ob), 1);
    if (face)
        AGI_visit_ring(face->ob, [](ag_boundary* b) {
            // The copied edges still carry the gcon of their sources. Those left without a twin
            // after the pairing inside the copy are put back to -1, the value that ag_gcon_of_te
            // takes as not yet known.
            AGI_visit_ring(b->te0, [](ag_tedge* te) {
                if (!te->twin)
                    te->gcon = -1;
            });
        });
    return face;
}

int print(ag_ob* ob, int level)
{
    // Level 0 prints nothing, level 1 stops after the head lines, and higher levels pass level - 2
    // on to the parts: with 3, the boundaries and the surface are printed at level 1.
    if (level <= 0)
        return 0;
    ag_face* face = asFace(ob);
    AGI_printf("->owner %p  ->prev %p  ->next %p\n", static_cast<void*>(face->owner), static_cast<void*>(face->prev),
               static_cast<void*>(face->next));
    AGI_printf("->flipnorm %d\n", face->flipnorm);
    AGI_printf("->ftype %d\n", face->ftype);
    const int n = AGI_ring_count(face->ob);
    AGI_printf("Face has %d boundary component%s", n, n == 1 ? ".\n" : "s.\n");
    if (level == 1)
        return 0;
    int failed = 0;
    if (face->box)
        failed |= ag_box_print(face->box, dimension(face));
    ag_boundary* b = face->ob;
    for (int i = 1; i <= n && b; ++i, b = b->next) {
        AGI_printf("\nFace Boundary %d of %d %s", i, n, i == 1 ? "(outer): " : "(inner): ");
        failed |= ag_print(b, level - 2);
    }
    AGI_printf("\nFace Surface: ");
    failed |= ag_print(face->srf, level - 2);
    return failed ? -1 : 0;
}

// The order is surface flag, surface, boundaries, twin table, the two flags, box. A 1 goes before
// each boundary and a 0 closes the list, so two boundaries give 1, first, 1, second, 0 and no
// count is needed.
int write(ag_ob* ob, void* stream)
{
    ag_face* face = asFace(ob);
    if (!face->ob)
        return -1;
    const int hasSurface = face->srf ? 1 : 0;
    if (ag_fwrite_ints(&hasSurface, 1, stream) != 1 || (face->srf && ag_write(face->srf, stream) != 0))
        return -1;
    const int one = 1, zero = 0;
    int failed = 0;
    // The callback returns nothing and so cannot end the walk; once failed is set, the remaining
    // visits write nothing. A negative result from the walk counts as a failure too.
    if (AGI_visit_ring(face->ob, [&](ag_boundary* b) {
            if (!failed && (ag_fwrite_ints(&one, 1, stream) != 1 || ag_write(b, stream) != 0))
                failed = 1;
        }) < 0 ||
        failed || ag_fwrite_ints(&zero, 1, stream) != 1)
        return -1;
    if (AGI_write_twin_table(face, 1, stream) != 0)
        return -1;
    const int ints[2] = {face->flipnorm, face->ftype};
    if (ag_fwrite_ints(ints, 2, stream) != 2)
        return -1;
    return ag_box_write(face->box, 3, stream) == 0 ? 0 : -1;
}

// Whatever has been read is hung on the face at once, so that after a -1 deleting the face also
// removes the parts read so far.
int read(void* stream, ag_ob* ob)
{
    ag_face* face = asFace(ob);
    // The face has to be a ring of one before the first possible failure, because deleteFace takes
    // it out of its ring.
    face->next = face->prev = face;
    int hasSurface = 0;
    if (ag_fread_ints(&hasSurface, 1, stream) != 1)
        return -1;
    if (hasSurface) {
        ag_ob* srf = ag_read(stream);
        if (!srf)
            return -1;
        face->srf = static_cast<ag_surface*>(srf);
        if (srf->id != AG_SURFACE_ID)
            return -1;  // the face's delete takes it
    }
    ag_boundary* last = nullptr;
    for (;;) {
        int marker = 0;
        if (ag_fread_ints(&marker, 1, stream) != 1 || (marker != 0 && marker != 1))
            return -1;
        if (marker == 0)
            break;
        ag_ob* read = ag_read(stream);
        if (!read)
            return -1;
        // An object of the wrong class was never attached to the face, so it has to be deleted
        // here or it would leak.
        if (read->id != AG_BOUNDARY_ID) {
            ag_delete(&read);
            return -1;
        }
        auto* b = static_cast<ag_boundary*>(read);
        b->owner = face;
        // Appending behind last keeps the order of the stream, and the first boundary read becomes
        // ob, the outer one.
        AGI_ring_insert(b, static_cast<ag_boundary*>(nullptr), last);
        if (!face->ob)
            face->ob = b;
        last = b;
    }
    // The twin table refers to trimming edges, so it can be read only after all boundaries are in
    // place. A face without boundaries is refused here, as write refuses to put one out.
    if (!face->ob || AGI_read_twin_table(face, 1, stream) != 0)
        return -1;
    int ints[2];
    if (ag_fread_ints(ints, 2, stream) != 2)
        return -1;
    face->flipnorm = ints[0];
    face->ftype = ints[1];
    return AGI_box_read(stream, 3, &face->box);
}

int deleteFace(ag_ob** ob)
{
    ag_face* face = asFace(*ob);
    // The dimension comes from the surface, so it has to be fetched before the surface is deleted;
    // releasing the box needs it.
    const int dim = dimension(face);
    AGI_leave_ring(face, face->owner ? &face->owner->face0 : nullptr);
    ag_db_mmbox(&face->box, dim);
    ag_sub_str_clr(&face->sub);
    ag_delete(&face->srf);
    AGI_delete_ring(face->ob);
    void* memory = face;
    ag_dal_mem(&memory, sizeof(ag_face));
    *ob = nullptr;
    return 0;
}

ag_ob* next(ag_ob* ob) { return asFace(ob)->next; }
ag_ob* prev(ag_ob* ob) { return asFace(ob)->prev; }
ag_ob* owner(ag_ob* ob) { return asFace(ob)->owner; }
ag_ob* index(ag_ob* ob, int i) { return AGI_ring_index(asFace(ob)->ob, i); }
int count(ag_ob* ob) { return AGI_ring_count(asFace(ob)->ob); }

int size(ag_ob* ob)
{
    ag_face* face = asFace(ob);
    return kSize + AGI_ring_size(face->ob) + ag_size(face->srf) + ag_box_size(face->box, dimension(face));
}

// A part that fails does not stop the others from being displayed; the failure is remembered and
// returned as -1 at the end.
int display(ag_ob* ob)
{
    int result = 0;
    if (AGI_visit_ring(asFace(ob)->ob, [&](ag_boundary* boundary) {
            if (ag_display(boundary) != 0)
                result = -1;
        }) < 0)
        result = -1;
    if (ag_display_pob2(ob) != 0)
        result = -1;
    return result;
}

// The box of the whole surface, not of the trimmed region.
ag_mmbox* box(ag_ob* ob, int)
{
    ag_face* face = asFace(ob);
    const int dim = dimension(face);
    if (dim < 2)
        return nullptr;
    ag_mmbox* kept = AGI_kept_box(&face->box, dim);
    // A valid box is returned as it stands. An invalid one is filled again in place from the
    // surface, and if that fails the caller gets null and the box is not handed out.
    if (!kept || ag_q_box_valid(kept))
        return kept;
    return ag_box_get(face->srf, kept->min, kept->max) == 0 ? kept : nullptr;
}

// Marks the boxes of every face of the ring, and of their surfaces, invalid.
int boxdel(ag_ob* ob, int)
{
    AGI_visit_ring(asFace(ob), [](ag_face* face) {
        AGI_box_invalidate(face->box);
        ag_boxdel(face->srf);
    });
    return 0;
}

int boxGet(ag_ob* ob, double* min, double* max)
{
    return AGI_box_out(box(ob, 2), dimension(ob), min, max);
}

int boxSet(ag_ob* ob, const double* min, const double* max)
{
    const int dim = dimension(ob);
    return dim > 0 ? AGI_box_in(&asFace(ob)->box, dim, min, max) : -1;
}

// The surface first; when it moved, every boundary from the one after the
// first round to the first, up to the first that fails.
template <typename Change>
int changeAll(ag_face* face, Change change)
{
    // When the surface cannot be changed the boundaries are left untouched. A failure further on
    // is not rolled back, so -1 can leave a face that is partly changed.
    if (face->srf && change(face->srf) != 0)
        return -1;
    ag_boundary* first = face->ob;
    if (!first)
        return 0;
    // With boundaries A, B, C the order is B, C, A. In a ring of one, first->next is first itself,
    // which is changed once.
    for (ag_boundary* boundary = first->next;; boundary = boundary->next) {
        if (!boundary || change(boundary) != 0)
            return -1;
        if (boundary == first)
            return 0;
    }
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    const int result = changeAll(asFace(ob), [&](ag_ob* part) { return ag_mirror(part, P, N); });
    // Runs whatever the result, since the surface may already have moved before a boundary failed.
    // boxdel walks the face's whole ring, so the boxes of its neighbours are computed afresh as
    // well.
    boxdel(ob, 2);
    return result;
}

int transform(ag_ob* ob, const double* const* M)
{
    const int result = changeAll(asFace(ob), [&](ag_ob* part) { return ag_transform(part, M); });
    boxdel(ob, 2);
    return result;
}

int scale(ag_ob* ob, const double* P, double s)
{
    ag_face* face = asFace(ob);
    const int result = changeAll(face, [&](ag_ob* part) { return ag_scale(part, P, s); });
    // Scaling about a point or shifting turns an axis-parallel box into another one, so the kept
    // box can be changed directly. Under a general transform this does not hold, and there the box
    // is marked invalid.
    if (face->box)
        ag_tr_box_scl(face->box, P, dimension(face), s);
    return result;
}

int translate(ag_ob* ob, const double* V)
{
    ag_face* face = asFace(ob);
    const int result = changeAll(face, [&](ag_ob* part) { return ag_translate(part, V); });
    if (face->box)
        ag_tr_box_trn(face->box, V, dimension(face));
    return result;
}

int closePoint(ag_ob*, const double*, double*)
{
    return -1;  // not available for faces
}

// The parameter box of the outer boundary, else the surface's domain.
int domain(ag_ob* ob, double* range)
{
    ag_face* face = asFace(ob);
    // The range is laid out as low u, low v, high u, high v. It encloses the outer boundary, so it
    // can include parameter points that are trimmed away.
    if (ag_mmbox* b = ag_box(face->ob)) {
        range[0] = b->min[0];
        range[1] = b->min[1];
        range[2] = b->max[0];
        range[3] = b->max[1];
        return 0;
    }
    return ag_domain(face->srf, range);
}

int pointOn(ag_ob* ob, const double* P, double* uv, double tol)
{
    // Only the surface is asked and the boundaries play no part, so a point lying in a hole of the
    // face is found as well.
    return ag_point_on(asFace(ob)->srf, P, uv, tol);
}

int parameterPosition(ag_ob*, double, double)
{
    return -1;  // not available for faces
}

int evaluate(ag_ob* ob, int quadrant, int n, double** P, double u, double v)
{
    return ag_eval2_n(asFace(ob)->srf, quadrant, n, P, u, v);
}

int spanCount(ag_ob* ob, int* nu, int* nv)
{
    return ag_span2_count(asFace(ob)->srf, nu, nv);
}

int spanVector(ag_ob* ob, double* U, double* V)
{
    return ag_span2_vector(asFace(ob)->srf, U, V);
}

// The face's curve along the parameter line: direction 1 u = t, else v = t.
ag_ob* isoCurve(ag_ob* ob, int direction, double t)
{
    ag_face* face = asFace(ob);
    int error = 0;
    // Any direction other than 1 is taken as v = t.
    ag_curve* curve = direction == 1 ? ag_crv_uface(face->srf, face, &error, t)
                                     : ag_crv_vface(face->srf, face, &error, t);
    if (error)
        ag_delete(&curve);
    return curve;
}


ag_class_record makeRecord()
{
    // Starts from the common topology record; slots not set below keep what that record holds.
    ag_class_record r = AGI_topology_record(AG_POB2_ID, "AG_FACE", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteFace;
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
    r.close_point = closePoint;
    r.domain = domain;
    r.domain_dim = 2;
    r.point_on = pointOn;
    r.par_pos2 = parameterPosition;
    r.eval2 = evaluate;
    r.span2_count = spanCount;
    r.span2_vector = spanVector;
    r.onetwo = isoCurve;
    return r;
}

} // namespace

void ag__register_FACE_ID(ag_class_record** table)
{
    // The record is static because the table is handed its address, which has to stay valid after
    // this function returns. A repeated call registers the same record.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_FACE_ID, AG_POB2_ID, &record);
}
