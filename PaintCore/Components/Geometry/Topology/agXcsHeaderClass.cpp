/*
 * Gives headers of curve-surface results their behaviour as a class, through one record that
 * makeRecord fills and the register function puts in the table. A header shares its curve and
 * surface with others but owns its list of points, so copy duplicates the list alone and delete
 * frees it alone. Each point holds a curve parameter, surface parameters, the two positions and
 * their distance, and codes for where the curve comes from and goes to. Check tests the distance
 * against the positions, while print and display turn the codes into words and into drawn pieces
 * of the curve.
 */
#include "agXcsHeaderClass.h"

#include "agBuild.h"
#include "agCurve.h"
#include "agEvalEntries.h"
#include "agIntersectionRecords.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agResultHeaderMethods.h"
#include "agSurface.h"
#include "agTolerance.h"
#include "agTopologyMethods.h"
#include "agVectorQuery.h"

#include <cmath>
#include <new>

namespace {

// The index of an entry is the code reported for it, with the highest code in entry 0. The numbers
// in runTests must keep to this order.
const char* const kCheck[] = {
    "0: 5 (number of valid AG_XCS_HEADER ag_check() messages)",
    "1: The AG_XCS_HEADER object class record is corrupt.",
    "2: ->crv is bad",
    "3: ->srf is bad",
    "4: ->eps < 0.0",
    "5: |->C - ->S| != ->dist",
};
const char* const kCompare[] = {
    "0: 18 (number of valid AG_XCS_HEADER ag_compare() messages)",
    "1: different ->crv values",
    "2: different ->srf values",
    "3: different numbers of data points",
    "4: data points have different ->t values",
    "5: data points have different ->uv[0] values",
    "6: data points have different ->uv[1] values",
    "7: data points have different ->C values",
    "8: data points have different ->S values",
    "9: data points have different ->at_t_knot values",
    "10: data points have different ->at_u_knot values",
    "11: data points have different ->at_v_knot values",
    "12: data points have different ->md_C_to_su values",
    "13: data points have different ->md_C_to_sv values",
    "14: data points have different ->md_S_to_C values",
    "15: data points have different ->parallel values",
    "16: data points have different ->from values",
    "17: data points have different ->to values",
    "18: different ->eps values",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_xcs_header));

ag_xcs_header* asHeader(ag_ob* ob)
{
    return static_cast<ag_xcs_header*>(ob);
}

// |dist^2 - |C - S|^2| within AG_tol_mach.
bool distanceConsistent(const ag_csxd* x)
{
    // Comparing squares saves the square root. For C = (0, 0, 0) and S = (3, 4, 0), d2 is 25, so a
    // dist of 5 gives a difference of 0, while 5.1 gives 26.01 - 25 = 1.01.
    double d2 = 0.0;
    for (int i = 0; i < 3; ++i)
        d2 += (x->C[i] - x->S[i]) * (x->C[i] - x->S[i]);
    return std::fabs(x->dist * x->dist - d2) <= AG_tol_mach;
}

// A true answer from report stops the tests and a false one lets them go on, which lets one body
// serve both check and checkPrint. A curve or surface that is not set passes, and so does an empty
// list.
template <typename Report>
void runTests(ag_xcs_header* header, Report report)
{
    if (AGI_check_record(header, AG_OB_ID, "AG_XCS_HEADER", kSize) != 0 && report(1))
        return;
    if (header->crv && ag_check(header->crv) != 0 && report(2))
        return;
    if (header->srf && ag_check(header->srf) != 0 && report(3))
        return;
    if (header->eps < 0.0 && report(4))
        return;
    // Every inconsistent point is reported for as long as report answers false, so code 5 can come
    // up more than once.
    for (const ag_csxd* x = header->csxd0; x; x = AGI_list_next(x, header->csxd0))
        if (!distanceConsistent(x) && report(5))
            return;
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runTests(asHeader(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runTests(asHeader(ob), report); });
}

// The first difference of two records, by compare code; 0 when alike.
int recordDifference(const ag_csxd* a, const ag_csxd* b)
{
    // Parameters may differ by up to AG_tol_knot and still count as alike. The codes follow the
    // order here: t is 4, uv[0] is 5 and uv[1] is 6.
    const double params[][2] = {{a->t, b->t}, {a->uv[0], b->uv[0]}, {a->uv[1], b->uv[1]}};
    int code = 4;
    for (const auto& pair : params) {
        if (std::fabs(pair[0] - pair[1]) > AG_tol_knot)
            return code;
        ++code;
    }
    // The positions are held to a tolerance on the squared distance, and their codes 7 and 8 are
    // written out.
    if (!ag_q_dist2(a->C, b->C, 3, AG_tol_dist2))
        return 7;
    if (!ag_q_dist2(a->S, b->S, 3, AG_tol_dist2))
        return 8;
    const int ints[][2] = {{a->at_t_knot, b->at_t_knot}, {a->at_u_knot, b->at_u_knot},
                           {a->at_v_knot, b->at_v_knot}, {a->md_C_to_su, b->md_C_to_su},
                           {a->md_C_to_sv, b->md_C_to_sv}, {a->md_S_to_C, b->md_S_to_C},
                           {a->parallel, b->parallel},     {a->from, b->from},
                           {a->to, b->to}};
    // The first loop left code at 7, so it is set afresh to the code of at_t_knot. A difference in
    // parallel, the seventh pair, then gives 9 + 6 = 15.
    code = 9;
    for (const auto& pair : ints) {
        if (pair[0] != pair[1])
            return code;
        ++code;
    }
    return 0;
}

int compare(ag_ob* oa, ag_ob* ob)
{
    ag_xcs_header* a = asHeader(oa);
    ag_xcs_header* b = asHeader(ob);
    if (ag_compare(a->crv, b->crv) != 0)
        return 1;
    if (ag_compare(a->srf, b->srf) != 0)
        return 2;
    // The lengths are compared before any point, so lists of unequal length give 3 whatever their
    // points hold. The loop below can then step through both and end on both at once.
    if (AGI_ring_count(a->csxd0) != AGI_ring_count(b->csxd0))
        return 3;
    const ag_csxd* pa = a->csxd0;
    const ag_csxd* pb = b->csxd0;
    for (; pa && pb; pa = AGI_list_next(pa, a->csxd0), pb = AGI_list_next(pb, b->csxd0))
        if (const int code = recordDifference(pa, pb))
            return code;
    // eps comes last and must match exactly, with no tolerance.
    return a->eps != b->eps ? 18 : 0;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_xcs_header));
    if (!memory)
        return nullptr;
    ag_xcs_header* header = new (memory) ag_xcs_header();
    header->id = AG_XCS_HEADER_ID;
    return header;
}

int deleteHeader(ag_ob** ob)
{
    ag_xcs_header* header = asHeader(*ob);
    // The curve and the surface are shared with any copy of this header, so the pointers are
    // dropped without deleting what they point at.
    header->crv = nullptr;
    header->srf = nullptr;
    ag_db_csxdl_eps(&header->csxd0);
    void* memory = header;
    ag_dal_mem(&memory, sizeof(ag_xcs_header));
    *ob = nullptr;
    return 0;
}

ag_ob* copy(ag_ob* ob)
{
    ag_xcs_header* src = asHeader(ob);
    auto* header = static_cast<ag_xcs_header*>(ag_create(AG_XCS_HEADER_ID));
    if (!header)
        return nullptr;
    header->eps = src->eps;
    header->crv = src->crv;
    header->srf = src->srf;
    bool failed = false;
    header->csxd0 = AGI_list_copy(src->csxd0, &failed);
    // On failure the half-made header is deleted, which leaves the shared curve and surface alone,
    // and the caller gets null.
    if (failed) {
        ag_delete(&header);
        return nullptr;
    }
    return header;
}

const char* knotMark(int atKnot)
{
    // Any nonzero flag counts as a knot: t = 0.5 with the flag set prints as crv(0.5(knot)).
    return atKnot ? "(knot)" : "";
}

const char* fromText(int from)
{
    switch (from) {
    case -2: return "left end of curve";
    case -1: return "below surface";
    case 0: return "within surface";
    case 1: return "above surface";
    default: return "";
    }
}

// These texts close the sentence, so they carry the full stop and the line end that those of
// fromText lack.
const char* toText(int to)
{
    switch (to) {
    case -2: return "right end of curve.\n";
    case -1: return "below surface.\n";
    case 0: return "within surface.\n";
    case 1: return "above surface.\n";
    default: return "";
    }
}

void printRecord(const ag_csxd* x)
{
    AGI_printf("\nC = crv(%g%s) = (%g  %g  %g)\n", x->t, knotMark(x->at_t_knot), x->C[0], x->C[1], x->C[2]);
    AGI_printf("S = srf(%g%s  %g%s) = (%g  %g  %g)\n", x->uv[0], knotMark(x->at_u_knot), x->uv[1],
               knotMark(x->at_v_knot), x->S[0], x->S[1], x->S[2]);
    AGI_printf("|C - S| = %g\n", x->dist);
    if (x->parallel) {
        ag_prstr("The curve's tangent is perpidicular to ");
        ag_prstr("the surface's normal.\n");
    }
    // The sentence is gathered in pieces and printed as a whole. With from -1 and to 0 it reads
    // "Curve is from below surface, to within surface."
    AGI_line line;
    line.add("Curve is from %s", fromText(x->from));
    line.add(", to ");
    line.add("%s", toText(x->to));
    line.print();
}

int print(ag_ob* ob, int level)
{
    if (level <= 0)
        return 0;
    ag_xcs_header* header = asHeader(ob);
    AGI_printf("eps = %g  crv = %p  srf = %p  %d intersection points.\n", header->eps,
               static_cast<void*>(header->crv), static_cast<void*>(header->srf), AGI_ring_count(header->csxd0));
    // Level 2 gives the points without the curve and surface, level 1 the curve and surface
    // without the points, and higher levels give both.
    if (level != 1)
        for (const ag_csxd* x = header->csxd0; x; x = AGI_list_next(x, header->csxd0))
            printRecord(x);
    if (level != 2) {
        // At level 1 the curve and the surface are named only.
        ag_print(header->crv, AGI_lower_level(level, 2));
        ag_print(header->srf, AGI_lower_level(level, 2));
    }
    return 0;
}

// The points of the records, and each piece of the curve that runs within the
// surface from a record to the next.
int display(ag_ob* ob)
{
    ag_xcs_header* header = asHeader(ob);
    for (ag_csxd* x = header->csxd0; x; x = AGI_list_next(x, header->csxd0)) {
        AGI_display_coordinates(3, x->C);
        if (x->dist > 0.0)
            AGI_display_coordinates(3, x->S);
        const ag_csxd* next = AGI_list_next(x, header->csxd0);
        // A piece is drawn only when the curve leaves this point and reaches the next one within
        // the surface, and t grows. Points at t = 0.2 and 0.6 with to and from both 0 give the
        // piece from 0.2 to 0.6. The last point has no next one, so nothing is drawn back to the
        // first.
        if (header->crv && next && x->to == 0 && next->from == 0 && next->t > x->t) {
            ag_ob* piece = ag_trim1(header->crv, x->t, next->t);
            // The trimmed piece belongs to this function and is deleted once shown. If there is
            // none, it is skipped and the result is still 0.
            if (piece) {
                ag_display(piece);
                ag_delete(&piece);
            }
        }
    }
    return 0;
}

int count(ag_ob* ob)
{
    return AGI_ring_count(asHeader(ob)->csxd0);
}

int size(ag_ob* ob)
{
    // Counts the header and its points, but not the shared curve and surface.
    return kSize + count(ob) * int(sizeof(ag_csxd));
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_OB_ID, "AG_XCS_HEADER", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteHeader;
    AGI_no_stream_form(&r);
    r.count = count;
    r.print = print;
    r.size_of = size;
    r.display = display;
    return r;
}

} // namespace

void ag__register_XCS_HEADER_ID(ag_class_record** table)
{
    // A static record, made once on the first call, so the pointer given to the table does not go
    // stale when the function returns.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_XCS_HEADER_ID, AG_OB_ID, &record);
}
