/*
 * Gives plates their class behaviour as free functions gathered in one class record, which is what
 * gets registered. Checking and printing failures run one list of tests, and reading and writing
 * share one stream layout. A boundary holds n kinds, one byte apiece, and points of two doubles;
 * no point count is stored, so copying, reading and freeing derive it from the kinds. Mirror,
 * scale, transform and translate first clear the shift, then move the three frame points, then
 * pass the change on to the NURBS representation if there is one.
 */
#include "agPlateClass.h"

#include "agCurve.h"
#include "agDispatch.h"
#include "agHeldArray.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPlate.h"
#include "agPrint.h"
#include "agStream.h"
#include "agTolerance.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <initializer_list>
#include <new>
#include <utility>

namespace {

const char* const kCheck[] = {
    "0: 7 (number of valid AG_PLATE ag_check() messages)",
    "1: The AG_PLATE object class record is corrupt.",
    "2: (->P10 - ->P00) and (->P01 - ->P00) are not orthoganal",
    "3: ->thickness <= 0.0",
    "4: ->boundary_count <= 0",
    "5: ->boundary[] array has a NULL boundary",
    "6: ->boundary[] array has a bad boundary component",
    "7: ->nurbs_representation is bad",
};
const char* const kCompare[] = {
    "0: 8 (number of valid AG_PLATE ag_compare() messages)",
    "1: Different P00",
    "2: Different P01",
    "3: Different P10",
    "4: Different thickness",
    "5: Different boundary_count",
    "6: Unable to compare boundaries",
    "7: Different boundary components",
    "8: Different shift",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_plate));

ag_plate* asPlate(ag_ob* ob)
{
    // The cast is unchecked, so ob must really be a plate.
    return static_cast<ag_plate*>(ob);
}

void freeBoundary(ag_plate_boundary** boundary)
{
    ag_plate_boundary* b = *boundary;
    if (!b)
        return;
    // The points go before the kinds because their number is worked out from the kinds. Kinds 1,
    // 2, 1 give 4 points, so 8 doubles are given back. With the kinds freed first, that size could
    // no longer be found.
    ag_dal_dbl(&b->points, 2 * AGI_plate_boundary_points(b));
    void* kinds = b->kinds;
    ag_dal_mem(&kinds, b->n > 0 ? std::size_t(b->n) : 0);
    void* memory = b;
    ag_dal_mem(&memory, sizeof(ag_plate_boundary));
    *boundary = nullptr;
}

void freeBoundaries(ag_plate* plate)
{
    if (!plate->boundary)
        return;
    for (int i = 0; i < plate->boundary_count; ++i)
        freeBoundary(&plate->boundary[i]);
    void* memory = plate->boundary;
    // The size handed back comes from boundary_count, so the count must still be the one the array
    // was allocated with. The count itself is left as it is, since the plate is about to go.
    ag_dal_mem(&memory, std::size_t(std::max(plate->boundary_count, 0)) * sizeof(ag_plate_boundary*));
    plate->boundary = nullptr;
}

// The tests in their order; report(code) answers whether to stop.
template <typename Report>
void runChecks(ag_plate* p, Report report)
{
    if (ag_check_class_rec(p->id, AG_GOB_ID, "AG_PLATE", kSize) != 0 && report(1))
        return;
    double e1[3], e2[3], cross[3];
    ag_V_AmB(p->P10, p->P00, e1, 3);
    ag_V_AmB(p->P01, p->P00, e2, 3);
    if (ag_V_AxB_ok(e1, e2, cross) != 0 && report(2))
        return;
    // Compares the squared cosine of the angle between the axes with the tolerance, multiplied out
    // so that there is no root and no division by a length of zero. For axes (2, 0, 0) and (1, 1,
    // 0) the dot product is 2, and 4 is set against the tolerance times 4 * 2, a squared cosine of
    // 0.5.
    const double dot = ag_v_dot(e1, e2, 3);
    if (dot * dot > AG_tol_ortho2 * ag_v_dot(e1, e1, 3) * ag_v_dot(e2, e2, 3) && report(2))
        return;
    // Written as a negation so that a thickness that is not a number is reported too.
    if (!(p->thickness > 0.0) && report(3))
        return;
    if (p->boundary_count <= 0 && report(4))
        return;
    for (int i = 0; i < p->boundary_count; ++i) {
        const ag_plate_boundary* b = p->boundary ? p->boundary[i] : nullptr;
        if (!b) {
            if (report(5))
                return;
            // Without an array every index would give the same finding, so it is reported once and
            // the loop ends. A single null entry only skips to the next boundary.
            if (!p->boundary)
                break;
            continue;
        }
        if ((b->n < 2 || !b->kinds || !b->points) && report(6))
            return;
        // Reached with null kinds only when report chose to go on after code 6; the loop below
        // would otherwise read through the null pointer.
        if (!b->kinds)
            continue;
        // Only 1 and 2 pass here, so the closing 0 of an open boundary is reported as well.
        for (int k = b->n - 1; k >= 0; --k)
            if (b->kinds[k] != 1 && b->kinds[k] != 2 && report(6))
                return;
    }
    if (p->nurbs_representation && ag_check(p->nurbs_representation) != 0)
        report(7);
}

int check(ag_ob* ob)
{
    // The tests live in runChecks alone; this function and checkPrint differ only in the report
    // they pass, one wanting the first failing code and the other a printout of the failures.
    return AGI_first_failure([&](auto report) { runChecks(asPlate(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runChecks(asPlate(ob), report); });
}

bool same(const double* a, const double* b, int n)
{
    return ag_q_V_equal(a, b, n) != 0;
}

int compare(ag_ob* a, ag_ob* b)
{
    const ag_plate* pa = asPlate(a);
    const ag_plate* pb = asPlate(b);
    if (!same(pa->P00, pb->P00, 3))
        return 1;
    if (!same(pa->P10, pb->P10, 3))
        return 3;
    if (!same(pa->P01, pb->P01, 3))
        return 2;
    if (!same(&pa->thickness, &pb->thickness, 1))
        return 4;
    if (pa->boundary_count != pb->boundary_count)
        return 5;
    // Plates that both lack boundaries are not equal here: the answer is 6, unable to compare.
    if (pa->boundary_count <= 0 || !pa->boundary || !pb->boundary)
        return 6;
    for (int i = pa->boundary_count - 1; i >= 0; --i) {
        const ag_plate_boundary* x = pa->boundary[i];
        const ag_plate_boundary* y = pb->boundary[i];
        if (!x || !y || x->n < 2 || !x->kinds || !x->points || !y->kinds || !y->points ||
            AGI_plate_boundary_points(x) < 3 || AGI_plate_boundary_points(y) < 3)
            return 6;
        // The lengths are compared first so that std::equal cannot run past the end of y's kinds.
        // Equal kinds also mean equal point counts, which lets the next loop index both point
        // arrays with x's count.
        if (x->n != y->n || !std::equal(x->kinds, x->kinds + x->n, y->kinds))
            return 7;
        for (int k = 0; k < AGI_plate_boundary_points(x); ++k)
            if (!same(x->points + 2 * k, y->points + 2 * k, 2))
                return 7;
    }
    return same(&pa->shift, &pb->shift, 1) ? 0 : 8;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_plate));
    if (!memory)
        return nullptr;
    // The allocator hands over raw memory, so the record is constructed in place before the id is
    // set. Copying and deleting both rely on the pointers starting out null.
    ag_plate* plate = new (memory) ag_plate();
    plate->id = AG_PLATE_ID;
    return plate;
}

int deletePlate(ag_ob** ob)
{
    ag_plate* plate = asPlate(*ob);
    ag_delete(&plate->nurbs_representation);
    freeBoundaries(plate);
    void* memory = plate;
    ag_dal_mem(&memory, sizeof(ag_plate));
    *ob = nullptr;
    return 0;
}

// A copy with kinds and points of its own; what the source lacks, the copy
// lacks too.
ag_plate_boundary* copyBoundary(const ag_plate_boundary* source)
{
    auto* b = static_cast<ag_plate_boundary*>(ag_al_mem(sizeof(ag_plate_boundary)));
    if (!b)
        return nullptr;
    b->n = source->n;
    // Both pointers are nulled before anything else is allocated, so that freeBoundary can be
    // called on a half-made copy.
    b->kinds = nullptr;
    b->points = nullptr;
    const int points = AGI_plate_boundary_points(source);
    if (source->kinds && source->n > 0) {
        b->kinds = static_cast<unsigned char*>(ag_al_mem(std::size_t(source->n)));
        if (!b->kinds) {
            freeBoundary(&b);
            return nullptr;
        }
        std::copy(source->kinds, source->kinds + source->n, b->kinds);
    }
    if (source->points && points > 0) {
        b->points = ag_al_dbl(2 * points);
        if (b->points)
            std::copy(source->points, source->points + 2 * points, b->points);
    }
    if (source->points && points > 0 && !b->points) {
        freeBoundary(&b);
        return nullptr;
    }
    return b;
}

ag_ob* copy(ag_ob* ob)
{
    const ag_plate* source = asPlate(ob);
    ag_ob* result = create(AG_PLATE_ID);
    if (!result)
        return nullptr;
    ag_plate* plate = asPlate(result);
    std::copy(source->P00, source->P00 + 3, plate->P00);
    std::copy(source->P10, source->P10 + 3, plate->P10);
    std::copy(source->P01, source->P01 + 3, plate->P01);
    plate->shift = source->shift;
    plate->thickness = source->thickness;
    if (source->boundary_count > 0 && source->boundary) {
        void* memory = ag_al_mem(std::size_t(source->boundary_count) * sizeof(ag_plate_boundary*));
        if (!memory) {
            deletePlate(&result);
            return nullptr;
        }
        plate->boundary = static_cast<ag_plate_boundary**>(memory);
        // The entries are nulled and the count set before the first boundary is copied. If a later
        // copy fails, deletePlate can then walk the whole array, freeing what was made and
        // skipping the rest. The NURBS representation is not carried over to the copy.
        std::fill(plate->boundary, plate->boundary + source->boundary_count, nullptr);
        plate->boundary_count = source->boundary_count;
        for (int i = 0; i < source->boundary_count; ++i)
            if (source->boundary[i] && !(plate->boundary[i] = copyBoundary(source->boundary[i]))) {
                deletePlate(&result);
                return nullptr;
            }
    } else {
        plate->boundary_count = std::max(source->boundary_count, 0);
    }
    return plate;
}

int print(ag_ob* ob, int level)
{
    if (level == 0)
        return 0;
    const ag_plate* p = asPlate(ob);
    AGI_printf("  P00            %g %g %g\n", p->P00[0], p->P00[1], p->P00[2]);
    AGI_printf("  P10            %g %g %g\n", p->P10[0], p->P10[1], p->P10[2]);
    AGI_printf("  P01            %g %g %g\n", p->P01[0], p->P01[1], p->P01[2]);
    AGI_printf("  thickness      %g\n", p->thickness);
    AGI_printf("  shift          %g\n", p->shift);
    AGI_printf("  boundary_count %d\n", p->boundary_count);
    const char* name = p->nurbs_representation ? ag_name(unsigned(p->nurbs_representation->id)) : nullptr;
    AGI_printf("  nurbs_representation: %s\n", name ? name : "NULL");
    if (level == 1 || !p->boundary)
        return 0;
    for (int i = 0; i < p->boundary_count; ++i) {
        const ag_plate_boundary* b = p->boundary[i];
        if (i == 0)
            ag_prstr("  OUTER PLATE BOUNDARY\n");
        else
            AGI_printf("  INNER PLATE BOUNDARY %d\n", i);
        if (!b || !b->kinds || !b->points)
            continue;
        const int points = AGI_plate_boundary_points(b);
        // The index of the current segment's start point. A line moves it on by 1 and an arc by 2,
        // since an arc also owns its middle point. Kinds 1, 2 give a line from point 0 and an arc
        // from point 1 through point 2, which ends at point 0, printed again last to show the
        // closing.
        int at = 0;
        for (int k = 0; k < b->n && at < points; ++k) {
            const int kind = b->kinds[k];
            AGI_printf("    point %d:  %g %g\n", at, b->points[2 * at], b->points[2 * at + 1]);
            if (kind == 1)
                ag_prstr("      line segment\n");
            else if (kind == 2 && at + 1 < points)
                AGI_printf("      arc segment through %g %g\n", b->points[2 * at + 2], b->points[2 * at + 3]);
            else
                AGI_printf("      unknown segment ( %d )\n", kind);
            at += std::max(kind, 1);
        }
        if (points > 0)
            AGI_printf("    point 0:  %g %g\n", b->points[0], b->points[1]);
    }
    return 0;
}

// A boundary whose kinds and points agree, as the stream gives it; null for one
// that is refused.
ag_plate_boundary* readBoundary(void* stream)
{
    int n = 0;
    if (ag_fread_ints(&n, 1, stream) != 1 || n < 0)
        return nullptr;
    unsigned char* kinds = n > 0 ? AGI_fread_byte_array(n, stream) : nullptr;
    if (n > 0 && !kinds)
        return nullptr;
    ag_plate_boundary probe = {n, kinds, nullptr};
    bool sound = std::all_of(kinds, kinds + n, [](unsigned char k) { return k <= 2; });
    const int points = AGI_plate_boundary_points(&probe);
    int m = 0;
    sound = sound && ag_fread_ints(&m, 1, stream) == 1 && m == 2 * points;
    double* values = sound && m > 0 ? AGI_fread_double_array(m, stream) : nullptr;
    sound = sound && (m == 0 || values);
    ag_plate_boundary* b = sound ? static_cast<ag_plate_boundary*>(ag_al_mem(sizeof(ag_plate_boundary))) : nullptr;
    // Until the record exists, the two arrays belong to this function and are given back on any
    // refusal. After that the record takes them over without copying.
    if (!b) {
        void* memory = kinds;
        ag_dal_mem(&memory, std::size_t(n));
        ag_dal_dbl(&values, m);
        return nullptr;
    }
    b->n = n;
    b->kinds = kinds;
    b->points = values;
    return b;
}

int read(void* stream, ag_ob* ob)
{
    ag_plate* plate = asPlate(ob);
    double frame[11];
    int count = 0;
    if (ag_fread_doubles(frame, 11, stream) != 11 || ag_fread_ints(&count, 1, stream) != 1 || count < 0)
        return -1;
    std::copy(frame, frame + 3, plate->P00);
    std::copy(frame + 3, frame + 6, plate->P10);
    std::copy(frame + 6, frame + 9, plate->P01);
    plate->thickness = frame[9];
    plate->shift = frame[10];
    // The boundaries are held until the stream has given them all.
    AGI_held_array<ag_plate_boundary*> held;
    bool sound = true;
    for (int i = 0; i < count && sound; ++i) {
        ag_plate_boundary* b = readBoundary(stream);
        // A boundary that could not be pushed is not in held, so the clean-up below would miss it;
        // it is freed here instead.
        sound = b && held.push(b);
        if (b && !sound)
            freeBoundary(&b);
    }
    // The pointer array is allocated only after count boundaries have really arrived, so a count
    // larger than the stream can supply fails in reading, not in one huge allocation.
    void* memory = sound && count > 0 ? ag_al_mem(std::size_t(count) * sizeof(ag_plate_boundary*)) : nullptr;
    if (!sound || (count > 0 && !memory)) {
        for (std::size_t i = 0; i < held.size(); ++i)
            freeBoundary(&held[i]);
        return -1;
    }
    // Ownership passes from held to the plate. Whatever boundary pointed to before is overwritten,
    // not freed, so the plate should be newly created.
    plate->boundary = static_cast<ag_plate_boundary**>(memory);
    plate->boundary_count = count;
    for (int i = 0; i < count; ++i)
        plate->boundary[i] = held[std::size_t(i)];
    return 0;
}

int write(ag_ob* ob, void* stream)
{
    const ag_plate* p = asPlate(ob);
    // The order is the one read expects: P00, P10, P01, thickness, shift, then the count, and for
    // each boundary n, the kinds, the number of doubles and the doubles. Change both functions
    // together. The NURBS representation is not written.
    const double frame[11] = {p->P00[0], p->P00[1], p->P00[2], p->P10[0],  p->P10[1], p->P10[2],
                              p->P01[0], p->P01[1], p->P01[2], p->thickness, p->shift};
    if (p->boundary_count < 0 || (p->boundary_count > 0 && !p->boundary) ||
        ag_fwrite_doubles(frame, 11, stream) != 11 || ag_fwrite_ints(&p->boundary_count, 1, stream) != 1)
        return -1;
    for (int i = 0; i < p->boundary_count; ++i) {
        const ag_plate_boundary* b = p->boundary[i];
        if (!b || b->n < 2 || !b->kinds || !b->points)
            return -1;
        const int m = 2 * AGI_plate_boundary_points(b);
        if (ag_fwrite_ints(&b->n, 1, stream) != 1 || ag_fwrite(b->kinds, 1, std::size_t(b->n), stream) != std::size_t(b->n) ||
            ag_fwrite_ints(&m, 1, stream) != 1 || ag_fwrite_doubles(b->points, m, stream) != m)
            return -1;
    }
    return 0;
}

ag_ob* none(ag_ob*) { return nullptr; }
ag_ob* noIndex(ag_ob*, int) { return nullptr; }
int zero(ag_ob*) { return 0; }

int size(ag_ob* ob)
{
    const ag_plate* p = asPlate(ob);
    int bytes = kSize;
    if (p->boundary) {
        bytes += p->boundary_count * int(sizeof(ag_plate_boundary*));
        for (int i = 0; i < p->boundary_count; ++i)
            if (const ag_plate_boundary* b = p->boundary[i])
                bytes += int(sizeof(ag_plate_boundary)) + std::max(b->n, 0) +
                         2 * AGI_plate_boundary_points(b) * int(sizeof(double));
    }
    const int nurbs = ag_size(p->nurbs_representation);
    return bytes + (nurbs > 0 ? nurbs : 0);
}

int display(ag_ob* ob)
{
    const ag_plate* p = asPlate(ob);
    if (p->nurbs_representation)
        return ag_display(p->nurbs_representation);
    int result = 0;
    for (int i = 0; i < p->boundary_count; ++i) {
        ag_curve* crv = ag_get_plate_boundary_curve(p, i);
        // A failure is remembered but does not end the loop, so the remaining boundaries are still
        // shown. The curve is made for this call only and is deleted in each pass.
        if (!crv || ag_display(crv) != 0)
            result = -1;
        ag_delete(&crv);
    }
    return result;
}

// A plate stores no box: there is none to return or delete, and setting one is refused with -1.
// boxGet works the box out from the frame at each call.
ag_mmbox* noBox(ag_ob*, int) { return nullptr; }
int noBoxdel(ag_ob*, int) { return 0; }
int noBoxSet(ag_ob*, const double*, const double*) { return -1; }
int dimension(ag_ob*) { return 3; }

int boxGet(ag_ob* ob, double* min, double* max)
{
    return AGI_plate_slab_box(asPlate(ob), min, max);
}

// Brings the shift to 0, the plate staying where it is.
void unshift(ag_plate* plate)
{
    // The shift is a distance along the normal, which moving the three frame points would not
    // carry along. With shift 0.5, normal +z and P00 at z = 2, the top face is at 1.5; afterwards
    // P00 is at 1.5 and the shift is 0.
    if (plate->shift != 0.0)
        ag_shift_plate(plate, -plate->shift);
}

// After a change that turns space inside out: the frame's axes trade places,
// and so do the coordinates of every boundary point, so that the normal points
// where the old one went and the points stay where they went.
void keepHandedness(ag_plate* plate)
{
    // Take P00 at the origin, P10 = (1, 0, 0), P01 = (0, 1, 0) and a mirror in z = 0. The three
    // points stay put, but the slab must pass from below to above. Swapping the axes turns the
    // normal to -z, which does that, and boundary point (3, 1), now (1, 3), still lies at (3, 1,
    // 0).
    for (int i = 0; i < 3; ++i)
        std::swap(plate->P10[i], plate->P01[i]);
    if (!plate->boundary)
        return;
    for (int k = 0; k < plate->boundary_count; ++k) {
        ag_plate_boundary* b = plate->boundary[k];
        if (!b || !b->points)
            continue;
        const int points = AGI_plate_boundary_points(b);
        for (int j = 0; j < points; ++j)
            std::swap(b->points[2 * j], b->points[2 * j + 1]);
    }
}

int mirror(ag_ob* ob, const double* P, const double* N)
{
    ag_plate* plate = asPlate(ob);
    unshift(plate);
    // Each point moves by twice its distance to the plane along N, which is a reflection only if N
    // has length 1. With the plane z = 0 and a point at z = 3 the factor is -6, giving z = -3.
    for (double* Q : {plate->P00, plate->P10, plate->P01})
        ag_V_ApbB(Q, N, Q, 3, 2.0 * ag_v_difdot(P, Q, N, 3));
    keepHandedness(plate);
    return plate->nurbs_representation ? ag_mirror(plate->nurbs_representation, P, N) : 0;
}

int scale(ag_ob* ob, const double* P, double s)
{
    ag_plate* plate = asPlate(ob);
    unshift(plate);
    // The thickness takes the size of s so that it stays positive: s = -2 turns 0.1 into 0.2. The
    // sign is dealt with by keepHandedness.
    plate->thickness *= s < 0.0 ? -s : s;
    for (double* Q : {plate->P00, plate->P10, plate->P01})
        ag_V_aApbB(Q, P, Q, 3, s, 1.0 - s);
    if (s < 0.0)
        keepHandedness(plate);
    return plate->nurbs_representation ? ag_scale(plate->nurbs_representation, P, s) : 0;
}

int transform(ag_ob* ob, const double* const* M)
{
    ag_plate* plate = asPlate(ob);
    unshift(plate);
    for (double* Q : {plate->P00, plate->P10, plate->P01}) {
        const double w = M[3][0] * Q[0] + M[3][1] * Q[1] + M[3][2] * Q[2] + M[3][3];
        if (w == 0.0)
            return -1;
        // The image is collected apart because each of its coordinates needs all three old ones;
        // writing straight into Q would spoil the later rows.
        double image[3];
        for (int k = 0; k < 3; ++k)
            image[k] = (M[k][0] * Q[0] + M[k][1] * Q[1] + M[k][2] * Q[2] + M[k][3]) / w;
        std::copy(image, image + 3, Q);
    }
    // The sign of the upper left 3 x 3 determinant tells whether space is turned inside out.
    // Negating one axis gives -1 and the frame is swapped; negating two gives +1, a rotation, and
    // it is left alone.
    const double det = M[0][0] * (M[1][1] * M[2][2] - M[1][2] * M[2][1]) -
                       M[0][1] * (M[1][0] * M[2][2] - M[1][2] * M[2][0]) +
                       M[0][2] * (M[1][0] * M[2][1] - M[1][1] * M[2][0]);
    if (det < 0.0)
        keepHandedness(plate);
    return plate->nurbs_representation ? ag_transform(plate->nurbs_representation, M) : 0;
}

int translate(ag_ob* ob, const double* V)
{
    ag_plate* plate = asPlate(ob);
    unshift(plate);
    for (double* Q : {plate->P00, plate->P10, plate->P01})
        ag_V_ApB(Q, V, Q, 3);
    return plate->nurbs_representation ? ag_translate(plate->nurbs_representation, V) : 0;
}

ag_class_record makeRecord()
{
    // Starts from the abstract record, so an entry not assigned below keeps what that record gave
    // it.
    ag_class_record r = ag_abstract_record(AG_GOB_ID, "AG_PLATE", kSize, &kMessages);
    r.parent = AG_GOB_ID;  // held from the start
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deletePlate;
    r.print = print;
    r.read = read;
    r.write = write;
    r.next = none;
    r.prev = none;
    r.owner = none;
    r.index = noIndex;
    r.count = zero;
    r.size_of = size;
    r.display = display;
    r.box = noBox;
    r.boxdel = noBoxdel;
    r.box_get = boxGet;
    r.box_set = noBoxSet;
    r.dim = dimension;
    r.mirror = mirror;
    r.scale = scale;
    r.transform = transform;
    r.translate = translate;
    return r;
}

} // namespace

void ag__register_PLATE_ID(ag_class_record** table)
{
    // Static, so that the address handed to the registration stays valid after the return; it is
    // filled in once, at the first call.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_PLATE_ID, AG_GOB_ID, &record);
}
