/*
 * Validates a trimming edge and compares two of them. One sequence of tests serves both checks:
 * the plain one stops at the first failure and returns its code, while the printing one reports
 * failures and carries on. Verdict holds that difference, and its fail tells the sequence whether
 * to return, so later tests must cope with objects that an earlier test found missing. The
 * sequence goes from links and twin to the curves, their domains and the surface points at both
 * ends, and closes with samples along the inside of the edge.
 */
#include "agTedgeCheck.h"

#include "agBox.h"
#include "agClosestPointDriver.h"
#include "agControlPoint.h"
#include "agCurve.h"
#include "agDispatch.h"
#include "agEvalEntries.h"
#include "agMessage.h"
#include "agSearch.h"
#include "agSpline.h"
#include "agSplineClass.h"
#include "agSurfaceEval.h"
#include "agSurfaceRecords.h"
#include "agTangentsNormals.h"
#include "agTedgeClass.h"
#include "agTolerance.h"
#include "agTopologyMethods.h"
#include "agVector.h"
#include "agVectorQuery.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSize = int(sizeof(ag_tedge));

// Collects the failed tests: the check stops at the first, the check with
// messages prints each and goes on.
class Verdict
{
public:
    Verdict(ag_tedge* te, bool printing, int indent) : m_te(te), m_printing(printing), m_indent(indent) {}

    // True when the tests must stop here.
    bool fail(int code)
    {
        // While printing, the answer is false, so a test written as condition && v.fail(code)
        // falls through to the next one. Otherwise the caller returns at once, which keeps m_first
        // at the first failure.
        if (m_printing) {
            ag_print_message(m_te, code, m_indent);
            m_any = true;
            return false;
        }
        m_first = code;
        return true;
    }
    bool printing() const { return m_printing; }
    // Printing gives 100 for any number of failures, the plain check the failed test's code; 0
    // means none in both.
    int result() const { return m_printing ? (m_any ? 100 : 0) : m_first; }

private:
    ag_tedge* m_te;
    bool m_printing;
    int m_indent;
    int m_first = 0;
    bool m_any = false;
};

// The direction of a trimming edge on its face's oriented surface.
int facing(const ag_tedge* te, const ag_face* face)
{
    // A revedge of 1 on a face with flipnorm set gives 0, the same as a revedge of 0 on an
    // unflipped face.
    const int d = te->revedge != 0 ? 1 : 0;
    return face->flipnorm ? 1 - d : d;
}

// The ends of each spline of the pedge against the spline's kept box.
bool pedgeBoxesHold(ag_curve* pedge, Verdict& v)
{
    ag_spline* bs = pedge->bs0;
    for (int k = 0; k < pedge->nbs && bs; ++k, bs = bs->next) {
        // A spline without a valid kept box has nothing to be compared with and is passed over.
        if (!ag_q_box_valid(bs->box) || bs->dim != 2)
            continue;
        double A[2], B[2];
        ag_cp_cartesian(bs->node0->Pw, 2, bs->rat, A);
        ag_cp_cartesian(ag_Pw_bsk(bs), 2, bs->rat, B);
        for (int i = 0; i < 2; ++i) {
            const double lo = std::min(A[i], B[i]);
            const double hi = std::max(A[i], B[i]);
            // Each coordinate is tested against both limits, so while printing one spline can
            // report code 38 up to four times.
            if (bs->box->min[i] - lo > AG_tol_mach && v.fail(38))
                return false;
            if (hi - bs->box->max[i] > AG_tol_mach && v.fail(38))
                return false;
        }
    }
    return true;
}

// Point A of the trimming edge against point S of the surface at one end.
bool endsMeet(const ag_tedge* te, const double* A, const double* S, const double* N, bool printing)
{
    const double tol = te->e_tol + te->pe_tol;
    // With practically no tolerance on the edge, the points must agree by the library's own test
    // for equal vectors.
    if (tol <= AG_tol_mach)
        return ag_q_V_equal(S, A, 3) != 0;
    // The normal N is evaluated only when not printing, so the printing check has to compare plain
    // distances and must not read N.
    if (printing)
        return ag_q_dist2(A, S, 3, tol * tol) != 0;
    return ag_V_proj_clspt_srf(A, S, N) <= tol;
}

// The tests in their order; each returns from here as soon as the verdict says
// stop, and a test whose object is missing is skipped.
void runTests(ag_tedge* te, Verdict& v)
{
    if (AGI_check_record(te, AG_POB1_ID, "AG_TEDGE", kSize) && v.fail(1))
        return;
    if (!te->prev || !te->next) {
        if (v.fail(2))
            return;
    } else if ((te->prev->next != te || te->next->prev != te) && v.fail(3)) {
        return;
    }
    ag_face* face = ag_face_of_te(te);
    if (!face && v.fail(4))
        return;
    if (ag_tedge* twin = te->twin) {
        if (twin == te && v.fail(5))
            return;
        // Tests 6 and 7 together demand that exactly one of two twins holds the 3-D curve. That is
        // why the curve is fetched below through ag_edge_of_te and not from the edge field.
        if (te->edge && twin->edge && v.fail(6))
            return;
        if (!te->edge && !twin->edge && v.fail(7))
            return;
        ag_face* twinFace = ag_face_of_te(twin);
        if (!twinFace && v.fail(8))
            return;
        // Twins must run in opposite directions once the orientation of each face is taken into
        // account.
        if (face && twinFace && facing(te, face) == facing(twin, twinFace) && v.fail(9))
            return;
    }
    ag_surface* srf = face ? face->srf : nullptr;
    if (face && !srf && v.fail(10))
        return;
    if (srf && ag_dim(srf) != 3 && v.fail(11))
        return;
    ag_curve* edge = ag_edge_of_te(te);
    // Only a trimming edge that ag_q_te_sing reports as singular may do without a 3-D curve.
    if (!edge && ag_q_te_sing(te, 1, nullptr) == 0 && v.fail(12))
        return;
    if (edge) {
        if (ag_check(edge) != 0 && v.fail(13))
            return;
        if (ag_dim(edge) != 3 && v.fail(14))
            return;
        if (ag_q_G1(edge) == 0 && v.fail(35))
            return;
    }
    ag_curve* pedge = te->pedge;
    if (!pedge && v.fail(15))
        return;
    if (pedge) {
        // Kinks are tolerated in the pedge but not in the edge. The result is stored first, so
        // that the setting is switched back before any return.
        ag__allow_kinks();
        const int bad = ag_check(pedge);
        ag__dont_allow_kinks();
        if (bad != 0 && v.fail(16))
            return;
        if (ag_dim(pedge) != 2 && v.fail(17))
            return;
    }
    if (te->mono != 1 && v.fail(36))
        return;
    if (pedge && !pedgeBoxesHold(pedge, v))
        return;

    double pd[2] = {};
    const bool hasPd = pedge && ag_domain(pedge, pd) == 0;
    if (pedge && !hasPd && v.fail(18))
        return;
    double ed[2] = {};
    const bool hasEd = edge && ag_domain(edge, ed) == 0;
    if (edge && !hasEd && v.fail(19))
        return;
    if (hasPd && hasEd) {
        const double tau = std::sqrt(AG_tol_mach) * (ed[1] - ed[0]);
        // A reversed pedge runs over the negated range of the edge: for an edge from 2 to 5 it
        // must run from -5 to -2, so that 2 + -2 and 5 + -5 both vanish. An unreversed one has the
        // same range. The slack tau grows with the length of the edge's range.
        if (te->revedge) {
            if (std::fabs(ed[0] + pd[1]) > tau && v.fail(20))
                return;
            if (std::fabs(ed[1] + pd[0]) > tau && v.fail(21))
                return;
        } else {
            if (std::fabs(ed[0] - pd[0]) > tau && v.fail(22))
                return;
            if (std::fabs(ed[1] - pd[1]) > tau && v.fail(23))
                return;
        }
    }
    if (hasPd && srf) {
        double A[2][3] = {}, uv[2][2] = {}, S[2][3] = {}, N[2][3] = {};
        // These flags let the printing check go on after a failed evaluation without using its
        // result. haveS needs its initial values because its loop can skip an end. The start and
        // the end have neighbouring codes, such as 24 and 25.
        bool haveA[2], haveUv[2], haveS[2] = {false, false};
        for (int end = 0; end < 2; ++end) {
            haveA[end] = ag_eval1_0(te, A[end], pd[end]) >= 0;
            if (!haveA[end] && v.fail(24 + end))
                return;
        }
        for (int end = 0; end < 2; ++end) {
            haveUv[end] = ag_eval1_0(pedge, uv[end], pd[end]) >= 0;
            if (!haveUv[end] && v.fail(26 + end))
                return;
        }
        for (int end = 0; end < 2; ++end) {
            if (!haveUv[end])
                continue;
            // The plain check needs the normal too, for the projection in endsMeet.
            haveS[end] = v.printing() ? ag_eval2_0(srf, S[end], uv[end][0], uv[end][1]) >= 0
                                      : ag_eval2_0normal(srf, 1, S[end], N[end], uv[end][0], uv[end][1]) >= 0;
            if (!haveS[end] && v.fail(28 + end))
                return;
        }
        for (int end = 0; end < 2; ++end)
            if (haveA[end] && haveS[end] && !endsMeet(te, A[end], S[end], N[end], v.printing()) && v.fail(30 + end))
                return;
        double sd[4];
        if (ag_domain(srf, sd) != 0) {
            if (v.fail(32))
                return;
        } else {
            // The domain is read as both lower limits followed by both upper ones, and widened by
            // AG_tol_knot so that rounding at the border does not fail.
            const double lo[2] = {sd[0] - AG_tol_knot, sd[1] - AG_tol_knot};
            const double hi[2] = {sd[2] + AG_tol_knot, sd[3] + AG_tol_knot};
            for (int end = 0; end < 2; ++end)
                for (int i = 0; i < 2 && haveUv[end]; ++i) {
                    if (uv[end][i] < lo[i] && v.fail(32))
                        return;
                    if (uv[end][i] > hi[i] && v.fail(32))
                        return;
                }
        }
    }
    if (!te->twin && te->gcon >= 0 && v.fail(33))
        return;
    if ((te->gcon < -2 || te->gcon > 2) && v.fail(39))
        return;
    // The cast turns negative values into large ones, so a single comparison rejects everything
    // except 0 and 1.
    if (static_cast<unsigned>(te->revedge) > 1 && v.fail(40))
        return;
    // A result of 1 is not a failure here; only 2 and the negative codes are reported.
    const int interior = AGI_te_interior_test(te);
    if (interior == 2 && v.fail(42))
        return;
    if (interior < 0 && v.fail(43))
        return;
}

// Goes through the library's vector equality with one component, so tolerances that differ by
// rounding alone do not count as different.
bool tolerancesDiffer(double a, double b)
{
    return ag_q_V_equal(&a, &b, 1) == 0;
}

} // namespace

// Compares the surface curve with the 3-D curve between the ends, which the end tests cannot see.
// Negative results mean that something was missing or an evaluation failed, each evaluation step
// having its own code; 0 also covers an edge without a 3-D curve, where there is nothing to
// compare.
int AGI_te_interior_test(ag_tedge* te)
{
    ag_curve* pedge = te->pedge;
    if (!pedge)
        return -1;
    ag_curve* edge = ag_edge_of_te(te);
    if (!edge)
        return 0;
    ag_face* face = ag_face_of_te(te);
    if (!face || !face->srf)
        return -1;
    // Never tighter than AG_tol_dist, even when both tolerances of the edge are zero.
    const double tau = std::max(te->e_tol + te->pe_tol, AG_tol_dist);
    double ed[2], pd[2];
    if (ag_domain(edge, ed) != 0 || ag_domain(pedge, pd) != 0)
        return -1;
    const double a = te->revedge ? ed[1] : ed[0];
    const double b = te->revedge ? ed[0] : ed[1];
    int note = 0;
    for (double f : {0.25, 0.5, 0.75}) {
        // For a pedge from 0 to 4 the samples lie at 1, 2 and 3.
        const double t = (1.0 - f) * pd[0] + f * pd[1];
        double uv[2], S[3], Q[3], s = 0.0;
        if (ag_eval1_0(pedge, uv, t) < 0)
            return -2;
        if (ag_eval2_0(face->srf, S, uv[0], uv[1]) < 0)
            return -3;
        // The closest point is searched on the whole edge, so the two curves need not match
        // parameter by parameter.
        if (rma_clspt_crv(edge, S, 0, &s) != 0)
            return -4;
        if (ag_eval1_0(edge, Q, s) < 0)
            return -5;
        // A sample out of tolerance is only noted; the loop goes on, and a failed evaluation at a
        // later sample still returns its own code.
        if (ag_q_dist2(Q, S, 3, tau * tau) == 0)
            note = 1;
    }
    const bool stalls = te->revedge ? b >= a - AG_tol_knot : b <= a + AG_tol_knot;
    return stalls ? 2 : note;
}

int AGI_te_check(ag_ob* ob)
{
    Verdict v(static_cast<ag_tedge*>(ob), false, 0);
    runTests(static_cast<ag_tedge*>(ob), v);
    return v.result();
}

int AGI_te_check_print(ag_ob* ob, int indent)
{
    Verdict v(static_cast<ag_tedge*>(ob), true, indent);
    runTests(static_cast<ag_tedge*>(ob), v);
    return v.result();
}

// Returns the number of the first difference, or 0 when there is none. The cheap fields come
// before the curves.
int AGI_te_compare(ag_ob* oa, ag_ob* ob)
{
    auto* a = static_cast<ag_tedge*>(oa);
    auto* b = static_cast<ag_tedge*>(ob);
    if (tolerancesDiffer(a->e_tol, b->e_tol))
        return 1;
    if (tolerancesDiffer(a->pe_tol, b->pe_tol))
        return 2;
    if (a->revedge != b->revedge)
        return 3;
    // A gcon of -1 on either side matches any value: -1 against 2 passes, while 0 against 2
    // returns 4. Equality here is therefore not transitive, and the result is no basis for sorting
    // or grouping.
    if (a->gcon != b->gcon && a->gcon != -1 && b->gcon != -1)
        return 4;
    if (a->mono != b->mono)
        return 5;
    if (ag_compare(ag_edge_of_te(a), ag_edge_of_te(b)) != 0)
        return 6;
    if (ag_compare(a->pedge, b->pedge) != 0)
        return 7;
    return 0;
}
