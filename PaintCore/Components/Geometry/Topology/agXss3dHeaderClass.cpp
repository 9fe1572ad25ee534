/*
 * Gives headers of surface-surface results in space their behaviour as a class, through a record
 * filled by makeRecord and entered in the table by the register function. A header shares its two
 * surfaces but owns three results: a list of curves, a set of points and a second list of curves.
 * Copy therefore duplicates the three and passes the surfaces on, and delete, display and size
 * deal with the three only. Index and count look at the first list of curves alone. Most functions
 * walk the fields in a fixed order that also sets the message codes.
 */
#include "agXss3dHeaderClass.h"

#include "agCurve.h"
#include "agIntersectionRecords.h"
#include "agMemory.h"
#include "agMessage.h"
#include "agPrint.h"
#include "agResultHeaderMethods.h"
#include "agSurface.h"
#include "agTopologyMethods.h"

#include <initializer_list>
#include <new>

namespace {

// Codes 2 to 6 follow the order of the fields array in runTests, so a field added to one must be
// added to the other at the same place.
const char* const kCheck[] = {
    "0: 7 (number of valid AG_XSS_3D_HEADER ag_check() messages)",
    "1: The AG_XSS_3D_HEADER object class record is corrupt.",
    "2: ->srfA is bad",
    "3: ->srfB is bad",
    "4: ->x_crvs is bad",
    "5: ->x_pts is bad",
    "6: ->x_crvs_ov is bad",
    "7: ->ftol < 0.0",
};
const char* const kCompare[] = {
    "0: 6 (number of valid AG_XSS_3D_HEADER ag_compare() messages)",
    "1: different ->srfA values",
    "2: different ->srfB values",
    "3: different ->x_crvs values",
    "4: different ->x_xpts values",
    "5: different ->x_crvs_ov values",
    "6: different ->ftol values",
};
const ag_messages kMessages = {kCheck, kCompare};

constexpr int kSize = int(sizeof(ag_xss_3d_header));

ag_xss_3d_header* asHeader(ag_ob* ob)
{
    return static_cast<ag_xss_3d_header*>(ob);
}

// A field that is set must check.
bool bad(ag_ob* field)
{
    return field && ag_check(field) != 0;
}

// Tests stop as soon as report answers true.
template <typename Report>
void runTests(ag_xss_3d_header* header, Report report)
{
    if (AGI_check_record(header, AG_OB_ID, "AG_XSS_3D_HEADER", kSize) != 0 && report(1))
        return;
    ag_ob* const fields[] = {header->srfA, header->srfB, header->x_crvs, header->x_pts, header->x_crvs_ov};
    // The code moves on with every field, whether it is good, unset or reported. x_pts is fourth
    // in the array, so a bad one gives 2 + 3 = 5.
    int code = 2;
    for (ag_ob* field : fields) {
        if (bad(field) && report(code))
            return;
        ++code;
    }
    if (header->ftol < 0.0)
        report(7);
}

int check(ag_ob* ob)
{
    return AGI_first_failure([&](auto report) { runTests(asHeader(ob), report); });
}

int checkPrint(ag_ob* ob, int indent)
{
    return AGI_print_failures(ob, indent, [&](auto report) { runTests(asHeader(ob), report); });
}

// A field that is null in the first header is not compared.
int compare(ag_ob* oa, ag_ob* ob)
{
    ag_xss_3d_header* a = asHeader(oa);
    ag_xss_3d_header* b = asHeader(ob);
    const struct
    {
        ag_ob* x;
        ag_ob* y;
    } fields[] = {{a->srfA, b->srfA},
                  {a->srfB, b->srfB},
                  {a->x_crvs, b->x_crvs},
                  {a->x_pts, b->x_pts},
                  {a->x_crvs_ov, b->x_crvs_ov}};
    // A skipped field still takes up its code: with srfA null in the first header and srfB
    // different, the answer is 2.
    int code = 1;
    for (const auto& f : fields) {
        if (f.x && ag_compare(f.x, f.y) != 0)
            return code;
        ++code;
    }
    // The tolerance is compared last and exactly.
    return a->ftol != b->ftol ? 6 : 0;
}

ag_ob* create(int)
{
    void* memory = ag_al_mem(sizeof(ag_xss_3d_header));
    if (!memory)
        return nullptr;
    ag_xss_3d_header* header = new (memory) ag_xss_3d_header();
    header->id = AG_XSS_3D_HEADER_ID;
    return header;
}

int deleteHeader(ag_ob** ob)
{
    ag_xss_3d_header* header = asHeader(*ob);
    // The surfaces may be in use by a copy or by others, so they are only let go. The three
    // results are this header's own and are deleted before its memory is given back.
    header->srfA = header->srfB = nullptr;
    ag_delete(&header->x_crvs);
    ag_delete(&header->x_pts);
    ag_delete(&header->x_crvs_ov);
    void* memory = header;
    ag_dal_mem(&memory, sizeof(ag_xss_3d_header));
    *ob = nullptr;
    return 0;
}

// A copy of an owned field, or of nothing; false when a set field does not copy.
template <typename T>
bool copied(T* from, T** to)
{
    *to = from ? static_cast<T*>(ag_copy(from)) : nullptr;
    // A null target is a failure only when there was something to copy, so an unset field still
    // answers true.
    return !from || *to;
}

ag_ob* copy(ag_ob* ob)
{
    ag_xss_3d_header* src = asHeader(ob);
    auto* header = static_cast<ag_xss_3d_header*>(ag_create(AG_XSS_3D_HEADER_ID));
    if (!header)
        return nullptr;
    header->ftol = src->ftol;
    header->srfA = src->srfA;
    header->srfB = src->srfB;
    // The first field that fails ends the chain. Copies already made sit in the new header, so
    // deleting it frees them too, while the source keeps its own.
    if (!copied(src->x_crvs, &header->x_crvs) || !copied(src->x_pts, &header->x_pts) ||
        !copied(src->x_crvs_ov, &header->x_crvs_ov)) {
        ag_delete(&header);
        return nullptr;
    }
    return header;
}

int print(ag_ob* ob, int level)
{
    if (level <= 0)
        return 0;
    ag_xss_3d_header* header = asHeader(ob);
    AGI_printf("ssx header ponter:  %p\n", static_cast<void*>(header));
    AGI_printf("->ftol              %g\n", header->ftol);
    AGI_printf("->srfA              %p\n", static_cast<void*>(header->srfA));
    AGI_printf("->srfB              %p\n", static_cast<void*>(header->srfB));
    AGI_printf("->x_crvs            %p  ( %d curves )\n", static_cast<void*>(header->x_crvs), ag_count(header->x_crvs));
    AGI_printf("->x_pts             %p  ( %d points )\n", static_cast<void*>(header->x_pts), ag_count(header->x_pts));
    AGI_printf("->x_crvs_ov         %p  ( %d curves )\n", static_cast<void*>(header->x_crvs_ov),
               ag_count(header->x_crvs_ov));
    // Level 1 gives pointers and counts only. From level 2 on each of the five fields is printed
    // at a lower level.
    if (level != 1) {
        const int below = AGI_lower_level(level, 2);
        // The casts give the braced list a single element type, which the loop needs; x_pts is an
        // ag_ob pointer already.
        for (ag_ob* field : {static_cast<ag_ob*>(header->srfA), static_cast<ag_ob*>(header->srfB),
                             static_cast<ag_ob*>(header->x_crvs), header->x_pts,
                             static_cast<ag_ob*>(header->x_crvs_ov)})
            ag_print(field, below);
    }
    return 0;
}

int display(ag_ob* ob)
{
    ag_xss_3d_header* header = asHeader(ob);
    int result = 0;
    // Unset fields are skipped. A field that fails makes the result -1, but the ones after it are
    // still shown.
    for (ag_ob* field : {static_cast<ag_ob*>(header->x_crvs), header->x_pts, static_cast<ag_ob*>(header->x_crvs_ov)})
        if (field && ag_display(field) != 0)
            result = -1;
    return result;
}

// The curve i nodes along the chain of intersection curves; the chain has no
// ring, so a negative i finds nothing.
ag_ob* index(ag_ob* ob, int i)
{
    const ag_crvs_list* curves = asHeader(ob)->x_crvs;
    ag_crvs* node = curves ? AGI_ring_index(curves->crvs0, i) : nullptr;
    // The curve is returned as it stands in the list, not as a copy, so it goes when the header is
    // deleted.
    return node ? node->crv : nullptr;
}

int count(ag_ob* ob)
{
    const ag_crvs_list* curves = asHeader(ob)->x_crvs;
    // Takes the stored n rather than walking the chain, so whoever adds or removes a node must
    // keep n in step.
    return curves ? curves->n : 0;
}

int listSize(const ag_crvs_list* curves)
{
    if (!curves)
        return 0;
    int bytes = int(sizeof(ag_crvs_list));
    // The walk ends at a null next, so the chain must not be closed into a ring. Two nodes give
    // the list, two node records and the sizes of their two curves.
    for (const ag_crvs* node = curves->crvs0; node; node = node->next)
        bytes += int(sizeof(ag_crvs)) + ag_size(node->crv);
    return bytes;
}

int size(ag_ob* ob)
{
    ag_xss_3d_header* header = asHeader(ob);
    // Only what the header owns is added; the surfaces are left out.
    return kSize + listSize(header->x_crvs_ov) + listSize(header->x_crvs) + ag_size(header->x_pts);
}

ag_class_record makeRecord()
{
    ag_class_record r = AGI_topology_record(AG_OB_ID, "AG_XSS_3D_HEADER", kSize, &kMessages);
    r.check = check;
    r.check_print = checkPrint;
    r.compare = compare;
    r.copy = copy;
    r.create = create;
    r.del = deleteHeader;
    AGI_no_stream_form(&r);
    r.index = index;
    r.count = count;
    r.print = print;
    r.size_of = size;
    r.display = display;
    return r;
}

} // namespace

void ag__register_XSS_3D_HEADER_ID(ag_class_record** table)
{
    // Made on the first call and reused after that. Being static, it is still there when the table
    // is used later.
    static ag_class_record record = makeRecord();
    ag__register_record(table, AG_XSS_3D_HEADER_ID, AG_OB_ID, &record);
}
