/*
 * Builds curve-curve, curve-surface, surface-surface, 3-D surface-surface and face-face result
 * headers by hand and checks what they report and free. The lists are filled through appended(),
 * or by the library's own builders, with curves from line(). Counts, indices and sizes are read
 * while the lists stand, then the headers are deleted and agCountingHooks shows whether an
 * allocation is left over. The hooks therefore have to exist before the first object is made, and
 * whatever a header only borrows must be deleted before the final count.
 */
#include "agAllocate.h"
#include "agCountingHooks.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agLinks.h"
#include "agTestSeams.h"

#include <gtest/gtest.h>

namespace {

using agResultHeader = agLibraryTest;

// A straight 3-D curve from (x, 0, 0) to (x, 1, 0). The result belongs to the caller until it is
// hung on a record whose header frees it.
ag_curve* line(double x)
{
    const double P0[] = {x, 0, 0}, P1[] = {x, 1, 0};
    return ag_crv_line_t2pt(P0, P1, 3, 0, 1);
}

// Adds a zero-argument record at the tail of a ring: it goes between the last item, which is
// first->prev, and the head. On an empty list there is no prev to read, so null is passed and the
// new item becomes the head. Three calls thus leave the items in call order, with the head
// unchanged after the first.
template <typename T>
T* appended(T** first)
{
    T* item = AGI_alloc_record<T>();
    AGI_ring_insert(item, *first, *first ? (*first)->prev : nullptr);
    if (!*first)
        *first = item;
    return item;
}

// New headers: a curve-curve header has eps -1, every other field is null or
// 0; none has a stream form (their checks are in agResultHeaderMethodsTest).
TEST_F(agResultHeader, NewHeaders)
{
    for (int id : {AG_XCC_HEADER_ID, AG_XCS_HEADER_ID, AG_XSS_HEADER_ID, AG_XSS_3D_HEADER_ID, AG_XFF_HEADER_ID}) {
        SCOPED_TRACE(ag_name(unsigned(id)));
        ag_ob* header = ag_create(id);
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->id, id);
        EXPECT_EQ(ag_next(header), nullptr);
        EXPECT_EQ(ag_owner(header), nullptr);
        EXPECT_EQ(ag_count(header), 0);
        EXPECT_EQ(ag_index(header, 0), nullptr);
        EXPECT_EQ(ag_size(header), ag_get_class_record(unsigned(id))->size);
        agMemoryStream stream;
        const ag_class_record* record = ag_get_class_record(unsigned(id));
        // The class record's own functions answer -2; the same refusal through ag_write comes out
        // as -1.
        EXPECT_EQ(record->write(header, stream.handle()), -2);
        EXPECT_EQ(record->read(stream.handle(), header), -2);
        EXPECT_EQ(ag_write(header, stream.handle()), -1);
        ag_delete(&header);
    }
    auto* xcc = static_cast<ag_xcc_header*>(ag_create(AG_XCC_HEADER_ID));
    EXPECT_EQ(xcc->eps, -1.0);
    EXPECT_EQ(xcc->ccxd0, nullptr);
    ag_delete(&xcc);
    auto* xcs = static_cast<ag_xcs_header*>(ag_create(AG_XCS_HEADER_ID));
    EXPECT_EQ(xcs->eps, 0.0);
    ag_delete(&xcs);
}

// Each header frees what it owns, never what it borrows, and counts and sizes
// its lists.
TEST_F(agResultHeader, ListsCountSizeAndRelease)
{
    agCountingHooks hooks;
    ag_curve* borrowed = line(-1);

    auto* xcc = static_cast<ag_xcc_header*>(ag_create(AG_XCC_HEADER_ID));
    // One curve stands in both places here and again in the curve-surface header, so a header that
    // freed it would free it more than once.
    xcc->crvA = xcc->crvB = borrowed;
    const double P[] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        xcc->ccxd0 = ag_bld_ccxd_eps(xcc->ccxd0, nullptr, P, P, 0, 3, i, i, 0);
    EXPECT_EQ(ag_count(xcc), 0) << "a curve-curve header does not count its points";
    EXPECT_EQ(ag_size(xcc), int(sizeof(ag_xcc_header)) + 3 * int(sizeof(ag_ccxd)));

    auto* xcs = static_cast<ag_xcs_header*>(ag_create(AG_XCS_HEADER_ID));
    xcs->crv = borrowed;
    appended(&xcs->csxd0);
    appended(&xcs->csxd0);
    EXPECT_EQ(ag_count(xcs), 2);
    // This header counts its points but gives none of them out by index.
    EXPECT_EQ(ag_index(xcs, 0), nullptr);
    EXPECT_EQ(ag_size(xcs), int(sizeof(ag_xcs_header)) + 2 * int(sizeof(ag_csxd)));

    auto* xss = static_cast<ag_xss_header*>(ag_create(AG_XSS_HEADER_ID));
    ag_curve* segmentCurves[3];
    int curveBytes = 0;
    // Every segment owns two curves. Their sizes are asked from ag_size and summed, because the
    // header's size includes the curves and not only the segment records.
    for (int i = 0; i < 3; ++i) {
        ag_xss_cseg* cseg = appended(&xss->cseg0);
        cseg->crv = segmentCurves[i] = line(i);
        cseg->pcrvA = line(10 + i);
        curveBytes += ag_size(cseg->crv) + ag_size(cseg->pcrvA);
    }
    ag_xss_pseg* pseg = appended(&xss->pseg0);
    for (int i = 0; i < 2; ++i) {
        ag_xss_pseg_pt* node = AGI_alloc_record<ag_xss_pseg_pt>();
        // These points are linked by next alone. The first node points to itself; the second takes
        // over that link and is put behind the first, which closes a ring of two.
        node->next = pseg->pt0 ? pseg->pt0->next : node;
        if (pseg->pt0)
            pseg->pt0->next = node;
        else
            pseg->pt0 = node;
    }
    appended(&xss->refpt0);
    // Only the three curve segments count; the pseg and the reference point do not.
    EXPECT_EQ(ag_count(xss), 3);
    // The index walks the segment ring and wraps at both ends: with three segments, 3 is the first
    // again and -1 the last. The answer is the segment's crv, not the segment.
    const struct
    {
        int index;
        int segment;
    } steps[] = {{0, 0}, {1, 1}, {3, 0}, {-1, 2}};
    for (const auto& step : steps)
        EXPECT_EQ(ag_index(xss, step.index), segmentCurves[step.segment]) << "index " << step.index;
    EXPECT_EQ(ag_size(xss), int(sizeof(ag_xss_header)) + 3 * int(sizeof(ag_xss_cseg)) + curveBytes +
                                int(sizeof(ag_xss_pseg)) + 2 * int(sizeof(ag_xss_pseg_pt)) +
                                int(sizeof(ag_xss_refpt)));

    auto* xss3 = static_cast<ag_xss_3d_header*>(ag_create(AG_XSS_3D_HEADER_ID));
    xss3->srfA = nullptr;
    xss3->x_crvs = static_cast<ag_crvs_list*>(ag_create(AG_CRVS_LIST_ID));
    ag_curve* first = line(20);
    ag_curve* second = line(21);
    ag_crvl_app_crv(xss3->x_crvs, first);
    ag_crvl_app_crv(xss3->x_crvs, second);
    xss3->x_pts = agMakePoint({1, 2, 3});
    // The count comes from x_crvs alone; the point in x_pts adds nothing to it.
    EXPECT_EQ(ag_count(xss3), 2);
    EXPECT_EQ(ag_index(xss3, 0), first);
    EXPECT_EQ(ag_index(xss3, 1), second);
    EXPECT_EQ(ag_index(xss3, -1), nullptr) << "the curves are a chain, not a ring";
    EXPECT_EQ(ag_index(xss3, 2), nullptr);

    auto* xff = static_cast<ag_xff_header*>(ag_create(AG_XFF_HEADER_ID));
    // Two records go on the A list and one on the B list. The trimming edges are built from equal
    // arguments, so the size of one, times three, serves for all of them below.
    for (ag_tedl** list : {&xff->nteAdp, &xff->nteAdp, &xff->nteBdp}) {
        ag_tedl* record = appended(list);
        record->te = ag_bld_te(nullptr, nullptr, nullptr, line(30), 0, -1, 0, 0, 0, nullptr, nullptr);
    }
    EXPECT_EQ(ag_count(xff), 0);
    EXPECT_EQ(ag_index(xff, 0), nullptr);
    EXPECT_EQ(ag_size(xff), int(sizeof(ag_xff_header)) + 3 * int(sizeof(ag_tedl)) + 3 * ag_size(xff->nteBdp->te));

    // Deletion clears only the local pointer; xcc, xcs, xss, xss3 and xff dangle after this loop
    // and must not be used again.
    for (ag_ob* header : std::initializer_list<ag_ob*>{xcc, xcs, xss, xss3, xff}) {
        ag_ob* doomed = header;
        ag_delete(&doomed);
        EXPECT_EQ(doomed, nullptr);
    }
    // This has to come after the headers are gone and before the curve's own deletion, or it would
    // not show that they left it alone.
    EXPECT_EQ(ag_check(borrowed), 0) << "borrowed curves stay";
    ag_delete(&borrowed);
    EXPECT_EQ(hooks.outstanding(), 0);
    EXPECT_TRUE(hooks.sizesMatched());
}

// The release of a surface-surface header's lists leaves it empty and usable.
TEST_F(agResultHeader, SegmentListsReleasedInPlace)
{
    agCountingHooks hooks;
    auto* xss = static_cast<ag_xss_header*>(ag_create(AG_XSS_HEADER_ID));
    // The curve hangs on pcrvB here, where the test above used pcrvA, so the release of that side
    // is counted too.
    appended(&xss->cseg0)->pcrvB = line(0);
    appended(&xss->refpt0);
    ag_db_Hsegs_contents(xss);
    EXPECT_EQ(xss->cseg0, nullptr);
    // This list was never filled, so the release also meets an empty one.
    EXPECT_EQ(xss->pseg0, nullptr);
    EXPECT_EQ(xss->refpt0, nullptr);
    EXPECT_EQ(hooks.outstanding(), 1) << "the header alone";
    // A null header is accepted and changes nothing.
    ag_db_Hsegs_contents(nullptr);
    ag_delete(&xss);
    EXPECT_EQ(hooks.outstanding(), 0);
}

} // namespace
