// The checks, compares, copies, prints and displays of the five result
// headers, on small hand-made lists.

#include "agAllocate.h"
#include "agCountingHooks.h"
#include "agDisplayRecorder.h"
#include "agGeometry.h"
#include "agLibraryState.h"
#include "agLinks.h"
#include "agTestSeams.h"
#include "agTopologyFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

namespace {

using agResultHeaderMethods = agLibraryTest;

// Runs from (x, 0, 0) to (x, 1, 0), so different x give curves that differ at every point. With
// dim 2 the z value goes unused and the line can stand as a parameter curve.
ag_curve* line(double x, int dim = 3)
{
    const double P0[] = {x, 0, 0}, P1[] = {x, 1, 0};
    return ag_crv_line_t2pt(P0, P1, dim, 0, 1);
}

// Links the new record between the last one and the first, which puts it at the end of the ring.
// An empty ring has no neighbours to pass, and there the record becomes the first. The ring
// belongs to the header from then on.
template <typename T>
T* appended(T** first)
{
    T* item = AGI_alloc_record<T>();
    AGI_ring_insert(item, *first, *first ? (*first)->prev : nullptr);
    if (!*first)
        *first = item;
    return item;
}

// Calls the class's check with messages straight from its record. It answers 100 for a faulty
// object whatever the fault, so the number of the failed test has to be read from the printed
// text.
int checkPrint(ag_ob* ob)
{
    return ag_get_class_record(unsigned(ob->id))->check_print(ob, 0);
}

// The printed text with every pointer written as "P".
std::string masked(const std::string& text)
{
    return std::regex_replace(text, std::regex("0x[0-9a-f]+|\\(nil\\)"), "P");
}

// A curve-curve header over two borrowed lines with points at s = 0.25 i.
ag_xcc_header* curveCurve(ag_curve* a, ag_curve* b, int points)
{
    auto* h = static_cast<ag_xcc_header*>(ag_create(AG_XCC_HEADER_ID));
    h->crvA = a;
    h->crvB = b;
    for (int i = 0; i < points; ++i) {
        // A and B differ by 0.5 in z, which matches the distance passed below. The parameter on
        // the second curve is 0.5 i, twice that on the first, so an exchange of the two would show
        // in the printed text.
        const double A[] = {0.0, 0.25 * i, 0.0}, B[] = {0.0, 0.25 * i, 0.5};
        // The previous record of the first is the last one, so points are added at the end and
        // keep the order of i. Only the first point is stored in the header.
        ag_ccxd* x = ag_bld_ccxd_eps(h->ccxd0, h->ccxd0 ? h->ccxd0->prev : nullptr, A, B, 0, 3, 0.25 * i,
                                     0.5 * i, 0.5);
        if (!h->ccxd0)
            h->ccxd0 = x;
    }
    return h;
}

// Adds a record that is consistent in itself: C = (t, 0, 0) and S = (t, 0, 0.5) lie exactly dist =
// 0.5 apart. A test can then spoil one field and know which check must answer.
ag_csxd* csxdAt(ag_xcs_header* h, double t)
{
    ag_csxd* x = appended(&h->csxd0);
    x->t = t;
    x->uv[0] = t;
    x->uv[1] = 0.5;
    x->C[0] = t;
    x->S[0] = t;
    x->S[2] = 0.5;
    x->dist = 0.5;
    return x;
}

} // namespace

// What a new header's check finds, and that the check with messages prints it.
TEST_F(agResultHeaderMethods, NewHeadersCheck)
{
    const struct
    {
        int id;
        int code;
        const char* message;
    } cases[] = {
        {AG_XCC_HEADER_ID, 4, "4: ->ccxd0 is NULL"},
        {AG_XCS_HEADER_ID, 0, nullptr},  // null curve and surface are not tested, eps 0
        {AG_XSS_HEADER_ID, 2, "2: ->srfA is bad"},
        {AG_XSS_3D_HEADER_ID, 0, nullptr},
        {AG_XFF_HEADER_ID, 2, "2: ->fA is bad"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(ag_name(unsigned(c.id)));
        ag_ob* header = ag_create(c.id);
        EXPECT_EQ(ag_check(header), c.code);
        agPrintCapture capture;
        // The plain check returns the number of the failing test, while the printing one returns
        // 100 and puts that number at the start of its message.
        EXPECT_EQ(checkPrint(header), c.code ? 100 : 0);
        if (c.message)
            EXPECT_NE(capture.text().find(c.message), std::string::npos) << capture.text();
        else
            EXPECT_EQ(capture.text(), "");
        ag_delete(&header);
    }
}

// Each failing test of a check, one header per case; the check with messages
// prints a per-record test once for each failing record.
TEST_F(agResultHeaderMethods, ChecksFindTheirFaults)
{
    ag_curve* a = line(0);
    ag_surface* plane = agUnitPlane();

    // One point and a null second curve: the list is in order, so the missing curve is the only
    // fault, and supplying it clears the check.
    ag_xcc_header* xcc = curveCurve(a, nullptr, 1);
    EXPECT_EQ(ag_check(xcc), 3);
    xcc->crvB = a;
    EXPECT_EQ(ag_check(xcc), 0);
    ag_delete(&xcc);

    auto* xcs = static_cast<ag_xcs_header*>(ag_create(AG_XCS_HEADER_ID));
    xcs->crv = a;
    xcs->srf = plane;
    csxdAt(xcs, 0.1);
    // C and S stay 0.5 apart while dist says 0.4 here and 0.6 on the next record, so the fault is
    // met once from each side. The first record is left correct.
    csxdAt(xcs, 0.2)->dist = 0.4;
    csxdAt(xcs, 0.3)->dist = 0.6;
    EXPECT_EQ(ag_check(xcs), 5);
    {
        agPrintCapture capture;
        EXPECT_EQ(checkPrint(xcs), 100);
        const std::string text = capture.text();
        int n = 0;
        // Each search starts one character after the last find, so repeated messages are counted
        // separately. Two bad records must give two messages, though ag_check stops with its code
        // at the first.
        for (std::size_t at = text.find("5: |->C - ->S| != ->dist"); at != std::string::npos;
             at = text.find("5: |->C - ->S| != ->dist", at + 1))
            ++n;
        EXPECT_EQ(n, 2) << text;
    }
    // The two bad distances are still there; 4 comes back because eps is tested before the points.
    xcs->eps = -1e-6;
    EXPECT_EQ(ag_check(xcs), 4);
    // Cleared first so that deleting the header cannot reach the curve and the plane, which this
    // test still needs and deletes at its end.
    xcs->crv = nullptr;
    xcs->srf = nullptr;
    ag_delete(&xcs);

    auto* xss = static_cast<ag_xss_header*>(ag_create(AG_XSS_HEADER_ID));
    xss->srfA = xss->srfB = plane;
    ag_xss_cseg* cseg = appended(&xss->cseg0);
    // The segment gets its curves one at a time: with the space curve and the first parameter
    // curve it still fails with 9, and the second parameter curve makes it pass.
    cseg->crv = line(1);
    cseg->pcrvA = line(2, 2);
    EXPECT_EQ(ag_check(xss), 9) << "a missing parameter curve is bad";
    cseg->pcrvB = line(3, 2);
    EXPECT_EQ(ag_check(xss), 0);
    xss->ftol = -1;
    EXPECT_EQ(ag_check(xss), 5);
    xss->ftol = 0;
    ag_xss_refpt* refpt = appended(&xss->refpt0);
    appended(&xss->refpt0);
    // Breaks only the backward link of the second reference point. The forward walk still closes,
    // so the check has to compare both directions to find it.
    refpt->next->prev = nullptr;
    EXPECT_EQ(ag_check(xss), 11);
    refpt->next->prev = refpt;
    ag_xss_cseg* second = appended(&xss->cseg0);
    // This segment has no curves either, so the result 6 shows that the links are tested before
    // the contents of the segments.
    second->next = nullptr;
    EXPECT_EQ(ag_check(xss), 6);
    {
        agPrintCapture capture;
        EXPECT_EQ(checkPrint(xss), 100);
        EXPECT_EQ(capture.text().find("7:"), std::string::npos) << "a broken list is walked no further";
    }
    // The ring is closed again before the header is deleted, so that both segments can be reached
    // through it.
    second->next = cseg;
    xss->srfA = xss->srfB = nullptr;
    ag_delete(&xss);

    auto* xss3 = static_cast<ag_xss_3d_header*>(ag_create(AG_XSS_3D_HEADER_ID));
    xss3->ftol = -0.5;
    EXPECT_EQ(ag_check(xss3), 7);
    ag_delete(&xss3);

    ag_face* face = agFaceOver(agUnitPlane());
    auto* xff = static_cast<ag_xff_header*>(ag_create(AG_XFF_HEADER_ID));
    xff->fA = face;
    // The faces are tested in order and the tolerance after them: 2 without a first face, 3
    // without a second, and 4 once both are there and ftol is negative. One face may stand on both
    // sides.
    EXPECT_EQ(ag_check(xff), 3);
    xff->fB = face;
    xff->ftol = -1;
    EXPECT_EQ(ag_check(xff), 4);
    ag_delete(&xff);
    ag_delete(&face);
    ag_delete(&plane);
    ag_delete(&a);
}

// The first difference each compare finds, through the dispatcher (+500).
TEST_F(agResultHeaderMethods, ComparesFindTheFirstDifference)
{
    ag_curve* a = line(0);
    ag_curve* other = line(5);

    // Each row builds two equal headers of three points and changes one thing in the second. The
    // code names the field found different, with 500 added by the dispatcher; eps is left out of
    // this compare, so changing it gives 0.
    const struct
    {
        const char* name;
        std::function<void(ag_xcc_header*)> change;
        int code;
    } xccCases[] = {
        {"alike, eps aside", [](ag_xcc_header* h) { h->eps = 0.25; }, 0},
        {"other crvA", [&](ag_xcc_header* h) { h->crvA = other; }, 501},
        {"fewer points", [](ag_xcc_header* h) { ag_ccxd* last = h->ccxd0->prev; ag_db_ccxd_eps(&last); }, 503},
        {"s", [](ag_xcc_header* h) { h->ccxd0->next->s += 1e-6; }, 505},
        {"s within rounding", [](ag_xcc_header* h) { h->ccxd0->next->s *= 1 + 1e-17; }, 0},
        {"A", [](ag_xcc_header* h) { h->ccxd0->A[2] = 1e-3; }, 507},
        {"dist", [](ag_xcc_header* h) { h->ccxd0->dist = 0.7; }, 509},
        {"parallel", [](ag_xcc_header* h) { h->ccxd0->prev->parallel = -1; }, 514},
        {"to", [](ag_xcc_header* h) { h->ccxd0->to = 1; }, 516},
    };
    for (const auto& c : xccCases) {
        SCOPED_TRACE(c.name);
        ag_xcc_header* x = curveCurve(a, a, 3);
        ag_xcc_header* y = curveCurve(a, a, 3);
        c.change(y);
        EXPECT_EQ(ag_compare(x, y), c.code);
        ag_delete(&x);
        ag_delete(&y);
    }
    {
        // The code tells which list ran out: 503 when the second header has fewer points, 504 when
        // the first has.
        ag_xcc_header* x = curveCurve(a, a, 2);
        ag_xcc_header* y = curveCurve(a, a, 3);
        EXPECT_EQ(ag_compare(y, x), 503);
        EXPECT_EQ(ag_compare(x, y), 504);
        ag_delete(&x);
        ag_delete(&y);
    }

    // Here eps does count, but it is compared last. The tolerances are bracketed from both sides:
    // t may move by 0.5e-10 but not by 2e-10, and S by 0.5e-6 but not by 2e-6. An extra point in
    // the second list gives 503, unlike the 504 of the curve-curve compare.
    const struct
    {
        const char* name;
        std::function<void(ag_xcs_header*)> change;
        int code;
    } xcsCases[] = {
        {"alike", [](ag_xcs_header*) {}, 0},
        {"eps only", [](ag_xcs_header* h) { h->eps = 1e-3; }, 518},
        {"t closer than the knot tolerance", [](ag_xcs_header* h) { h->csxd0->t += 0.5e-10; }, 0},
        {"t apart", [](ag_xcs_header* h) { h->csxd0->t += 2e-10; }, 504},
        {"v apart", [](ag_xcs_header* h) { h->csxd0->next->uv[1] += 1e-9; }, 506},
        {"S within the squared tolerance", [](ag_xcs_header* h) { h->csxd0->S[1] += 0.5e-6; }, 0},
        {"S apart", [](ag_xcs_header* h) { h->csxd0->S[1] += 2e-6; }, 508},
        {"md_C_to_sv", [](ag_xcs_header* h) { h->csxd0->md_C_to_sv = 1; }, 513},
        {"one more point", [](ag_xcs_header* h) { csxdAt(h, 0.9); }, 503},
    };
    for (const auto& c : xcsCases) {
        SCOPED_TRACE(c.name);
        ag_xcs_header* x = static_cast<ag_xcs_header*>(ag_create(AG_XCS_HEADER_ID));
        csxdAt(x, 0.25);
        csxdAt(x, 0.5);
        // The second header is a copy of the first, so the row without a change also shows that a
        // copy compares equal.
        ag_xcs_header* y = static_cast<ag_xcs_header*>(ag_copy(x));
        c.change(y);
        EXPECT_EQ(ag_compare(x, y), c.code);
        ag_delete(&x);
        ag_delete(&y);
    }

    auto* one = static_cast<ag_xss_header*>(ag_create(AG_XSS_HEADER_ID));
    auto* two = static_cast<ag_xss_header*>(ag_create(AG_XSS_HEADER_ID));
    // Two separate curves of the same shape: the compare must look at the geometry, since the
    // pointers differ.
    appended(&one->cseg0)->crv = line(1);
    appended(&two->cseg0)->crv = line(1);
    for (ag_xss_header* h : {one, two}) {
        ag_xss_refpt* r = appended(&h->refpt0);
        r->Va[0] = 1;
        r->dist = 0.5;
    }
    EXPECT_EQ(ag_compare(one, two), 0) << "the same segment and reference points";
    two->cseg0->lhsB = 2;
    EXPECT_EQ(ag_compare(one, two), 517);
    // The first segments still differ in lhsB, yet 505 is returned: the number of segments is
    // compared before their contents.
    appended(&two->cseg0)->crv = line(2);
    EXPECT_EQ(ag_compare(one, two), 505);
    // The first header is then given the same lhsB and the same second segment, which leaves the
    // reference point's type as the only difference, and the result moves on to 525.
    two->refpt0->ptype = 1;
    one->cseg0->lhsB = 2;
    appended(&one->cseg0)->crv = line(2);
    EXPECT_EQ(ag_compare(one, two), 525);
    ag_delete(&one);
    ag_delete(&two);

    auto* p = static_cast<ag_xss_3d_header*>(ag_create(AG_XSS_3D_HEADER_ID));
    auto* q = static_cast<ag_xss_3d_header*>(ag_create(AG_XSS_3D_HEADER_ID));
    q->x_pts = agMakePoint({1, 2, 3});
    // The compare is not symmetric. With p first its null x_pts skips the field; with q first the
    // point is looked for in p and missed, which gives 504.
    EXPECT_EQ(ag_compare(p, q), 0) << "a field null in the first header is not compared";
    EXPECT_EQ(ag_compare(q, p), 504);
    q->ftol = 1e-3;
    EXPECT_EQ(ag_compare(p, q), 506);
    ag_delete(&p);
    ag_delete(&q);

    ag_ob* f = ag_create(AG_XFF_HEADER_ID);
    ag_ob* g = ag_create(AG_XFF_HEADER_ID);
    // The tolerances differ and the result is still 0, so equality of two face-face headers says
    // nothing about their fields.
    static_cast<ag_xff_header*>(g)->ftol = 1;
    EXPECT_EQ(ag_compare(f, g), 0) << "never a dispatcher's negative code";
    ag_delete(&f);
    ag_delete(&g);
    ag_delete(&other);
    ag_delete(&a);
}

// Copies: a curve-curve copy is a new header (eps -1) with every point; a
// curve-surface copy keeps eps; the surface-surface copy in 3-D copies what it
// owns; the segment and face-face headers have no copy.
TEST_F(agResultHeaderMethods, Copies)
{
    // Set up before the first allocation, so the count of 0 at the end covers each object made in
    // this test.
    agCountingHooks hooks;
    ag_curve* a = line(0);
    ag_xcc_header* xcc = curveCurve(a, a, 3);
    // A value that the copy must not take over. The compare further down still returns 0, because
    // for curve-curve headers it ignores eps.
    xcc->eps = 0.001;
    xcc->ccxd0->next->from = -1;
    auto* copy = static_cast<ag_xcc_header*>(ag_copy(xcc));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->eps, -1.0);
    // The curves are shared between the header and its copy, but the points are new records.
    // Deleting the copy therefore leaves the original usable, as the refused copy below needs.
    EXPECT_EQ(copy->crvA, a);
    EXPECT_NE(copy->ccxd0, xcc->ccxd0);
    EXPECT_EQ(copy->ccxd0->next->from, -1);
    EXPECT_EQ(copy->ccxd0->prev->next, copy->ccxd0) << "a circular list";
    EXPECT_EQ(ag_compare(xcc, copy), 0);
    ag_delete(&copy);

    auto* xcs = static_cast<ag_xcs_header*>(ag_create(AG_XCS_HEADER_ID));
    xcs->eps = 1e-4;
    csxdAt(xcs, 0.5);
    auto* xcsCopy = static_cast<ag_xcs_header*>(ag_copy(xcs));
    ASSERT_NE(xcsCopy, nullptr);
    EXPECT_EQ(xcsCopy->eps, 1e-4);
    EXPECT_EQ(ag_compare(xcs, xcsCopy), 0);
    ag_delete(&xcsCopy);

    auto* xss3 = static_cast<ag_xss_3d_header*>(ag_create(AG_XSS_3D_HEADER_ID));
    xss3->x_pts = agMakePoint({1, 2, 3});
    xss3->ftol = 0.01;
    auto* xss3Copy = static_cast<ag_xss_3d_header*>(ag_copy(xss3));
    ASSERT_NE(xss3Copy, nullptr);
    // The point list is duplicated, while a list that is null in the source stays null in the
    // copy.
    EXPECT_NE(xss3Copy->x_pts, xss3->x_pts);
    EXPECT_EQ(xss3Copy->x_crvs, nullptr);
    EXPECT_EQ(ag_compare(xss3, xss3Copy), 0);
    ag_delete(&xss3Copy);

    for (int id : {AG_XSS_HEADER_ID, AG_XFF_HEADER_ID}) {
        ag_ob* h = ag_create(id);
        EXPECT_EQ(ag_copy(h), nullptr) << ag_name(unsigned(id));
        ag_delete(&h);
    }

    // A refused allocation part way leaves nothing behind.
    const int before = hooks.outstanding();
    // The third allocation fails, when the copy has already taken memory. The count must return to
    // its former value, so the copy has to free its unfinished parts itself.
    hooks.refuseAllocation(3);
    EXPECT_EQ(ag_copy(xcc), nullptr);
    // Lifts the refusal again.
    hooks.refuseAllocation(0);
    EXPECT_EQ(hooks.outstanding(), before);

    ag_delete(&xss3);
    ag_delete(&xcs);
    ag_delete(&xcc);
    ag_delete(&a);
    EXPECT_EQ(hooks.outstanding(), 0);
}

// The level decides the depth: 2 lists the records and 1 stops after the summary. Whole texts are
// compared, so field widths and line breaks count as well.
TEST_F(agResultHeaderMethods, Prints)
{
    ag_curve* a = line(0);
    ag_xcc_header* xcc = curveCurve(a, a, 2);
    xcc->eps = 1e-6;
    {
        agPrintCapture capture;
        EXPECT_EQ(ag_print(xcc, 2), 0);
        EXPECT_EQ(masked(capture.text()),
                  "CLASS: AG_XCC_HEADER\n"
                  "eps = 1e-06  crvA = P  crvB = P  2 points.\n"
                  "crvA(         0) =            0    crvB(         0) =            0    |A-B| =        0.5\n"
                  "                              0                                  0\n"
                  "                              0                                0.5\n"
                  "crvA(      0.25) =            0    crvB(       0.5) =            0    |A-B| =        0.5\n"
                  "                           0.25                               0.25\n"
                  "                              0                                0.5\n");
    }
    {
        // Numbers wider than their fields make a line longer than the print
        // line holds: it is cut, never written past.
        xcc->ccxd0->s = xcc->ccxd0->t = xcc->ccxd0->A[0] = xcc->ccxd0->B[0] = xcc->ccxd0->dist = -1.23457e+100;
        agPrintCapture capture;
        EXPECT_EQ(ag_print(xcc, 2), 0);
        const std::string text = capture.text();
        const std::size_t at = text.find("crvA(-1.23457e+100)");
        ASSERT_NE(at, std::string::npos) << text;
        // Measures the one overlong line, from its start to the line break, which must still be
        // there after the cut.
        const std::size_t end = text.find('\n', at);
        EXPECT_LE(end - at, 99u);
    }
    {
        agPrintCapture capture;
        ag_print(xcc, 1);
        // The two line breaks end the class line and the summary line.
        EXPECT_EQ(std::count(capture.text().begin(), capture.text().end(), '\n'), 2) << "summary only";
    }
    ag_delete(&xcc);

    auto* xcs = static_cast<ag_xcs_header*>(ag_create(AG_XCS_HEADER_ID));
    ag_csxd* x = csxdAt(xcs, 0.5);
    // These flags choose the words expected below: from -2 reads as the left end of the curve, to
    // 1 as above the surface, and at_u_knot marks u alone with (knot), since v has no flag set.
    x->from = -2;
    x->to = 1;
    x->at_u_knot = 1;
    x->parallel = 1;
    {
        agPrintCapture capture;
        EXPECT_EQ(ag_print(xcs, 2), 0);
        EXPECT_EQ(masked(capture.text()),
                  "CLASS: AG_XCS_HEADER\n"
                  "eps = 0  crv = P  srf = P  1 intersection points.\n"
                  "\nC = crv(0.5) = (0.5  0  0)\n"
                  "S = srf(0.5(knot)  0.5) = (0.5  0  0.5)\n"
                  "|C - S| = 0.5\n"
                  "The curve's tangent is perpidicular to the surface's normal.\n"
                  "Curve is from left end of curve, to above surface.\n");
    }
    {
        // At level 1 the curve is named, at level 0, not at level -1.
        xcs->crv = a;
        agPrintCapture capture;
        EXPECT_EQ(ag_print(xcs, 1), 0);
        EXPECT_EQ(masked(capture.text()),
                  "CLASS: AG_XCS_HEADER\n"
                  "eps = 0  crv = P  srf = P  1 intersection points.\n"
                  "CLASS: AG_CURVE\n");
        xcs->crv = nullptr;
    }
    ag_delete(&xcs);

    auto* xff = static_cast<ag_xff_header*>(ag_create(AG_XFF_HEADER_ID));
    // Only the B list is filled, so the counts 0 and 1 show that the two lists are counted
    // separately.
    ag_tedl* d = appended(&xff->nteBdp);
    d->V_id0 = 7;
    d->t1 = 0.5;
    {
        agPrintCapture capture;
        EXPECT_EQ(ag_print(xff, 2), 0);
        const std::string text = masked(capture.text());
        EXPECT_NE(text.find("Number new face A tedges:  0\nNumber new face B tedges:  1\n"), std::string::npos) << text;
        EXPECT_NE(text.find("\nList of AG_TEDLs in ->nteBdp\n->nteAdp   0:     V_id0 =    7     V_id1 =    0\n"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("                ->te = P\note0: P\n\note1: P\n\n"), std::string::npos) << text;
    }
    ag_delete(&xff);

    auto* xss = static_cast<ag_xss_header*>(ag_create(AG_XSS_HEADER_ID));
    {
        agPrintCapture capture;
        // The same header prints at level 1 without error, so the null surface matters only when
        // the print goes deeper than the summary.
        EXPECT_EQ(ag_print(xss, 2), -1) << "the missing first surface does not print";
        EXPECT_EQ(ag_print(xss, 1), 0);
    }
    ag_delete(&xss);
    ag_delete(&a);
}

// Displays show the records' points (and the overlap of a curve within a
// surface as a piece of the curve); a curve-curve header without its curves
// shows nothing.
TEST_F(agResultHeaderMethods, Displays)
{
    ag_curve* a = line(0);
    agDisplayRecorder recorder;
    ag_xcc_header* xcc = curveCurve(a, a, 2);
    // The two points of this record now count as one, and only A is shown for it. The second
    // record keeps 0.5 and shows both, which makes 1 + 2 = 3 events, the last being B = (0, 0.25,
    // 0.5).
    xcc->ccxd0->dist = 0.0;
    EXPECT_EQ(ag_display(xcc), 0);
    ASSERT_EQ(recorder.events().size(), 3u) << "A of both, B of the one apart";
    EXPECT_EQ(recorder.events()[2].values, (std::vector<double>{0, 0.25, 0.5}));
    xcc->crvB = nullptr;
    EXPECT_EQ(ag_get_class_record(AG_XCC_HEADER_ID)->display(xcc), -1);
    ag_delete(&xcc);

    auto* xcs = static_cast<ag_xcs_header*>(ag_create(AG_XCS_HEADER_ID));
    xcs->crv = a;
    // The curve enters the surface at 0.25, where to is 0, and leaves it at 0.75, where from is 0.
    // The stretch between two such records is what gets drawn as a curve.
    csxdAt(xcs, 0.25)->to = 0;
    csxdAt(xcs, 0.75)->from = 0;
    // The recorder still holds the curve-curve events, so only those from this index on are
    // counted.
    const std::size_t before = recorder.events().size();
    EXPECT_EQ(ag_display(xcs), 0);
    int curves = 0;
    for (std::size_t i = before; i < recorder.events().size(); ++i)
        curves += recorder.events()[i].kind == "curve";
    EXPECT_EQ(curves, 1) << "the overlap from 0.25 to 0.75";
    // Two records with C and S apart give four points, and the overlap adds one curve.
    EXPECT_EQ(recorder.events().size() - before, 5u);
    xcs->crv = nullptr;
    ag_delete(&xcs);
    ag_delete(&a);
}

// A stream naming a header reads back null: the headers have no stream form.
TEST_F(agResultHeaderMethods, StreamNamingAHeaderReadsNull)
{
    agCountingHooks hooks;
    for (const char* name : {"AG_XCC_HEADER", "AG_XCS_HEADER", "AG_XSS_HEADER", "AG_XSS_3D_HEADER", "AG_XFF_HEADER"}) {
        // The added 1 takes in the terminating zero of the name, so the reader meets a complete
        // class name followed by the end of the stream.
        std::vector<std::uint8_t> bytes(name, name + std::string(name).size() + 1);
        agMemoryStream in(bytes);
        EXPECT_EQ(ag_read(in.handle()), nullptr) << name;
    }
    // A refused name must not leave a header behind that was created before the refusal.
    EXPECT_EQ(hooks.outstanding(), 0);
}
