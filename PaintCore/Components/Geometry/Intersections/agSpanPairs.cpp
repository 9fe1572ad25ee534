/*
 * Finds where two spans meet or come closest by descending two trees of capsules together.
 * ag_x_ply_ply_pairs drops pieces whose capsules lie more than eps apart, splits bent or undecided
 * ones into four pairs, and hands the rest to ag_ply_ply_approach, a damped Newton iteration on
 * both parameters. Where the tangents are nearly parallel, that iteration takes its step from
 * ag_md_inc_cxc, which compares the curves as graphs over a common axis. Accepted parameters enter
 * the request as records with their tolerances. The walk never clears *err, so its caller sets it
 * to 0 first.
 */
#include "agSpanPairs.h"

#include "agBuild.h"
#include "agCap.h"
#include "agCpList.h"
#include "agCurveDerivatives.h"
#include "agCurveSetters.h"
#include "agEvalPower.h"
#include "agHooks.h"
#include "agPolyZero.h"
#include "agPrecisionForm.h"
#include "agPrecisionQueries.h"
#include "agSpanForm.h"
#include "agSpanMeet.h"
#include "agSpanRecord.h"
#include "agSpanSpan.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Paces the abort test; shared by all requests, unsigned so that it wraps.
unsigned sm_calls = 0;

// Point and derivatives 0 .. nd of a power-form span at t.
bool evaluate(ag_spline* pow, double t, int nd, double D[4][3])
{
    // Zeroed first, so that a coordinate or derivative the evaluator leaves alone reads as 0 in
    // the three-component copies and products.
    for (int k = 0; k < 4; ++k)
        std::fill(D[k], D[k] + 3, 0.0);
    ag_cpoint c[4];
    ag_set_cp3(&c[0], &c[1], &c[2], &c[3], D[0], D[1], D[2], D[3]);
    return ag_eval_pow(t, nd, pow, &c[0]) == 0;
}

double firstKnot(const ag_spline* bs)
{
    return *bs->node0->t;
}

double lastKnot(const ag_spline* bs)
{
    return *bs->noden->t;
}

// The range of a node widened by the parameter change that moves AG_tol_dist
// along its capsule, plus the knot tolerance.
void rangeOf(const ag_ss_tr* node, double* lo, double* hi)
{
    const double len = node->cap->length;
    // A piece over t = 0 to 1 with length 10 is widened by a tenth of AG_tol_dist plus
    // AG_tol_knot; a capsule of no length gets the knot tolerance alone, which avoids the division
    // by zero.
    const double m = (len > 0 ? (node->t1 - node->t0) / len * AG_tol_dist : 0.0) + AG_tol_knot;
    *lo = node->t0 - m;
    *hi = node->t1 + m;
}

// Records the result at (s, t): false when the record cannot be built.
bool record(ag_ply_pair* req, double s, double t, double tolS, double tolT)
{
    int e = 0;
    ag_ccxd* rec = ag_st_to_ply_plyd(req, &e, s, t);
    if (!rec)
        return false;
    // A record that the request does not take is released here and still counts as success: only a
    // failed build returns false.
    if (ag_ply_pair_ins(req, rec, tolS, tolT) == 0)
        ag_db_ccxd_eps(&rec);
    return true;
}

// The Taylor series c (derivatives at x0) as power coefficients in x.
void taylorAt(const double* c, int n, double x0, double* out)
{
    // The terms are accumulated, so out starts at zero. With c = {5, 3, 2} and x0 = 1 the series 5
    // + 3(x - 1) + (x - 1)^2 becomes out = {3, 1, 1}.
    std::fill(out, out + n + 1, 0.0);
    double factorial = 1.0;
    for (int k = 0; k <= n; ++k) {
        if (k > 0)
            factorial *= k;
        // c_k / k! (x - x0)^k expanded.
        double binom = 1.0;
        for (int j = 0; j <= k; ++j) {
            out[j] += c[k] / factorial * binom * std::pow(-x0, k - j);
            binom = binom * (k - j) / (j + 1);
        }
    }
}

double polyAt(const double* p, int n, double x)
{
    double v = 0.0;
    for (int k = n; k >= 0; --k)
        v = v * x + p[k];
    return v;
}

} // namespace

// Parameter increments that bring two nearly parallel curves together, or as near as their series
// show. c1 and c2 hold point and derivatives; all four row pointers are read even when n is less
// than 3. xlo and xhi bound the search along the common axis U, measured from the midpoint M. *err
// is 1 when a tangent vanishes or a graph cannot be formed, and both increments are then 0.
void ag_md_inc_cxc(double* const* c1, double* const* c2, int dim, int n, double* du1, double* du2, double xlo,
                   double xhi, int* err)
{
    *err = 0;
    *du1 = *du2 = 0.0;
    n = std::min(std::max(n, 1), 3);
    double T1[3] = {0, 0, 0}, T2[3] = {0, 0, 0}, U[3] = {0, 0, 0}, S[3] = {0, 0, 0};
    if (!ag_V_unit_eps(c1[1], T1, dim, AG_tol_mach) || !ag_V_unit_eps(c2[1], T2, dim, AG_tol_mach)) {
        *err = 1;
        return;
    }
    // Curves running opposite ways are aligned first; otherwise their unit tangents would nearly
    // cancel in the sum that gives U.
    if (ag_v_dot(T1, T2, dim) < 0)
        ag_V_neg(T2, T2, dim);
    ag_V_ApB(T1, T2, S, dim);
    if (!ag_V_unit_eps(S, U, dim, AG_tol_mach)) {
        *err = 1;
        return;
    }
    double M[3] = {0, 0, 0}, D[3] = {0, 0, 0}, N[3] = {0, 0, 0}, V[3] = {0, 0, 0};
    for (int i = 0; i < dim; ++i) {
        M[i] = 0.5 * (c1[0][i] + c2[0][i]);
        D[i] = c1[0][i] - c2[0][i];
    }
    const double l1 = ag_v_len1(D, dim);
    // Coincident points need no move, and their difference could not be scaled to a direction: the
    // increments stay 0 with *err 0.
    if (l1 <= AG_tol_mach * AG_tol_dist)
        return;
    for (int i = 0; i < dim; ++i)
        N[i] = D[i] / l1;
    if (dim == 2) {
        V[0] = -U[1];
        V[1] = U[0];
        if (ag_v_dot(V, N, 2) < 0)
            ag_V_neg(V, V, 2);
    } else {
        double W[3];
        // (U x N) x U is the part of the gap direction N perpendicular to U. It vanishes when the
        // gap runs along U, and V is then taken from a basis built on U.
        ag_V_AxB(U, N, W);
        ag_V_AxB(W, U, V);
        if (ag_v_len1(V, 3) < AG_tol_mach) {
            double X[3], Y[3];
            ag_V_basis_3d(U, X, V, Y);
        } else if (!ag_V_unit_eps(V, V, 3, AG_tol_mach)) {
            *err = 1;
            return;
        }
    }
    // Each curve as a graph over U through M: its height and its parameter as
    // series in x about its own point.
    double h1[4] = {0, 0, 0, 0}, h2[4] = {0, 0, 0, 0}, p1[4] = {0, 0, 0, 0}, p2[4] = {0, 0, 0, 0};
    ag_cpoint a[4], b[4];
    ag_set_cp3(&a[0], &a[1], &a[2], &a[3], c1[0], c1[1], c1[2], c1[3]);
    ag_set_cp3(&b[0], &b[1], &b[2], &b[3], c2[0], c2[1], c2[2], c2[3]);
    if (ag_der1_crv_xy(&a[0], n, M, U, V, h1, 0.0, p1, dim) != 0 ||
        ag_der1_crv_xy(&b[0], n, M, U, V, h2, 0.0, p2, dim) != 0) {
        *err = 1;
        return;
    }
    // The two series are about different origins, x1 and x2, on the axis through M; both must be
    // rewritten in the same x before they can be subtracted.
    double x1 = 0.0, x2 = 0.0;
    for (int i = 0; i < dim; ++i) {
        x1 += (c1[0][i] - M[i]) * U[i];
        x2 += (c2[0][i] - M[i]) * U[i];
    }
    double q1[4], q2[4], h[4];
    taylorAt(h1, n, x1, q1);
    taylorAt(h2, n, x2, q2);
    for (int k = 0; k <= n; ++k)
        h[k] = q1[k] - q2[k];
    double zeros[8];
    int nz = ag_ply_zero(h, n, 1, 1, zeros, xlo, xhi);
    double x = 0.0;
    // Equal heights mean a crossing as seen in the plane of U and V. The zero nearest M is taken,
    // since the series lose accuracy away from their points.
    if (nz > 0) {
        x = zeros[0];
        for (int i = 1; i < nz; ++i)
            if (std::fabs(zeros[i]) < std::fabs(x))
                x = zeros[i];
    } else {
        // Without a zero, the candidates are the nearest stationary point of the height difference
        // on either side of M, or the end of the interval where a side has none.
        double dh[3] = {0, 0, 0};
        for (int k = 1; k <= n; ++k)
            dh[k - 1] = k * h[k];
        nz = ag_ply_zero(dh, n - 1, 1, 1, zeros, xlo, xhi);
        double plus = xhi, minus = xlo;
        if (nz > 0) {
            bool havePlus = false, haveMinus = false;
            for (int i = 0; i < nz; ++i) {
                if (zeros[i] > 0 && (!havePlus || zeros[i] < plus)) {
                    plus = zeros[i];
                    havePlus = true;
                }
                if (zeros[i] < 0 && (!haveMinus || zeros[i] > minus)) {
                    minus = zeros[i];
                    haveMinus = true;
                }
            }
            if (!havePlus)
                plus = xhi;
            if (!haveMinus)
                minus = xlo;
        }
        const double h0 = std::fabs(polyAt(h, n, 0.0)), hp = std::fabs(polyAt(h, n, plus)),
                     hm = std::fabs(polyAt(h, n, minus));
        // M itself wins unless a candidate is strictly lower. For h = x^2 - 2x + 3 on -1 to 4, the
        // stationary point 1 gives 2, the end -1 gives 6 and M gives 3, so x = 1.
        x = hm < h0 && hm < hp ? minus : hp < h0 ? plus : 0.0;
    }
    // The parameter series: derivatives of t(x) at each point's own x.
    p1[0] = p2[0] = 0.0;
    *du1 = ag_eval_taylor_fn_0(p1, n, x - x1);
    *du2 = ag_eval_taylor_fn_0(p2, n, x - x2);
}

// Moves (s, t) from (s0, t0) within the given ranges until the gap is perpendicular to both
// tangents. Returns 1 when that holds within AG_tol_dist; the length of the gap is not tested, so
// 1 does not mean that the curves meet. *tolS and *tolT come out as three times the last step plus
// the knot tolerance, hence never zero after convergence.
int ag_ply_ply_approach(ag_spline* powA, ag_spline* powB, double* sOut, double* tOut, double* tolS, double* tolT,
                        double slo, double shi, double tlo, double thi, double s0, double t0, int* err)
{
    *err = 0;
    const int dim = powA->dim;
    static const double kFactors[4] = {0.1, 0.3, 0.7, 1.0};
    double s = s0, t = t0, step = 0.0, lastStep = -1.0, ds = 0.0, dt = 0.0;
    double prevA[3] = {0, 0, 0}, prevB[3] = {0, 0, 0};
    double DA[4][3], DB[4][3];
    double FA = 0.0, FB = 0.0, a11 = 0.0, a22 = 0.0;
    bool evaluated = false;
    for (int it = 0; it < 10; ++it) {
        if (!evaluate(powA, s, 1, DA) || !evaluate(powB, t, 1, DB))
            break;
        evaluated = true;
        if (it >= 1) {
            // A step of exactly zero ends the loop, as when both parameters are held at their
            // limits. Otherwise a small step ends it only once steps no longer shrink more than
            // fourfold, so fast convergence is followed further.
            const bool still = ag_v_dist2(prevA, DA[0], dim) <= AG_tol_dist2 && ag_v_dist2(prevB, DB[0], dim) <= AG_tol_dist2;
            if (step == 0.0 || (step >= 0.25 * lastStep && (step <= AG_tol_knot || still)))
                break;
        }
        std::copy(DA[0], DA[0] + 3, prevA);
        std::copy(DB[0], DB[0] + 3, prevB);
        double F[3] = {0, 0, 0};
        ag_V_AmB(DB[0], DA[0], F, dim);
        a11 = ag_v_dot(DB[1], DB[1], dim);
        const double a12 = ag_v_dot(DB[1], DA[1], dim);
        a22 = ag_v_dot(DA[1], DA[1], dim);
        FA = ag_v_dot(F, DA[1], dim);
        FB = ag_v_dot(F, DB[1], dim);
        // Newton's equations for the least distance, without second derivatives. With A' = (1, 0),
        // B' = (0, 1) and F = (2, 3), det is -1, dt is -3 and ds is 2, which closes the gap in one
        // full step.
        const double det = a12 * a12 - a11 * a22;
        // det tends to 0 as the tangents become parallel; the test is relative to its own terms,
        // so it does not depend on how the spans are parametrised.
        if (std::fabs(det) > (a12 * a12 + std::fabs(a11 * a22)) * 10000.0 * AG_tol_mach) {
            dt = (FB * a22 - FA * a12) / det;
            ds = (a11 * -FA + a12 * FB) / det;
        } else {
            // Nearly parallel tangents: the step comes from where A crosses the
            // plane normal to B at B(t), by the graphs over the common tangent.
            if (!evaluate(powB, t, 3, DB))
                break;
            std::vector<double> params(std::size_t(powA->degree + 2 + 10));
            int np = 0;
            if (ag_q_bs_prc(powA)) {
                np = ag_x_ipl_prc_bs(DB[0], DB[1], powA, params.data(), 10);
            } else {
                np = ag_x_pow_ipl(powA, DB[0], DB[1], params.data());
            }
            if (np <= 0) {
                lastStep = step;
                break;
            }
            // The first crossing is the starting choice; a later one replaces it only if it lies
            // within A's range and nearer to B(t).
            double r = params[0], best = 0.0;
            double Dr[4][3];
            if (evaluate(powA, r, 0, Dr))
                best = ag_v_dist2(Dr[0], DB[0], dim);
            for (int i = 1; i < np; ++i) {
                const double c = params[std::size_t(i)];
                if (c < slo || c > shi || !evaluate(powA, c, 0, Dr))
                    continue;
                const double d = ag_v_dist2(Dr[0], DB[0], dim);
                if (d < best) {
                    best = d;
                    r = c;
                }
            }
            if (!evaluate(powA, r, 3, Dr))
                break;
            const double k = 2.0 * AG_tol_dist + 1.0;
            double* cB[4] = {DB[0], DB[1], DB[2], DB[3]};
            double* cA[4] = {Dr[0], Dr[1], Dr[2], Dr[3]};
            int e = 0;
            // B goes in as the first curve, so the first increment is dt. The second is measured
            // from r, not from s, and is converted below.
            ag_md_inc_cxc(cB, cA, dim, 3, &dt, &ds, (tlo - t) * k, (thi - t) * k, &e);
            if (e != 0) {
                *err = 1;
                break;
            }
            ds = r + ds - s;
        }
        // The first three steps are shortened: a full ds of 2 moves s by only 0.2 in the first
        // pass. The clamp comes before the tolerances are taken, so they measure the move actually
        // made.
        const double f = it < 4 ? kFactors[it] : 1.0;
        const double sn = std::clamp(s + f * ds, slo, shi), tn = std::clamp(t + f * dt, tlo, thi);
        *tolS = std::fabs(sn - s);
        *tolT = std::fabs(tn - t);
        s = sn;
        t = tn;
        lastStep = step;
        step = *tolS + *tolT;
        if (!std::isfinite(s) || !std::isfinite(t))
            break;
    }
    *tolS = 3.0 * (*tolS + AG_tol_knot);
    *tolT = 3.0 * (*tolT + AG_tol_knot);
    *sOut = s;
    *tOut = t;
    // The loop may end just after a move, so points and tangents are evaluated afresh at the final
    // parameters.
    if (!evaluated || !std::isfinite(s) || !std::isfinite(t) || !evaluate(powA, s, 1, DA) || !evaluate(powB, t, 1, DB))
        return 0;
    double F[3] = {0, 0, 0};
    ag_V_AmB(DB[0], DA[0], F, dim);
    FA = ag_v_dot(F, DA[1], dim);
    FB = ag_v_dot(F, DB[1], dim);
    a22 = ag_v_dot(DA[1], DA[1], dim);
    a11 = ag_v_dot(DB[1], DB[1], dim);
    // The squared lengths of the gap's components along the two tangents; a vanished tangent adds
    // nothing.
    const double g = (a22 > 0 ? FA * FA / a22 : 0.0) + (a11 > 0 ? FB * FB / a11 : 0.0);
    return g < AG_tol_dist2 ? 1 : 0;
}

// Handles one pair of tree nodes and, by recursion, their descendants. *err is 1 for missing input
// or a failed crossing, 2 for a failed touching search, 3 when a span form or a split is not to be
// had, and 4 on abort. Records made before a failure stay in the request.
void ag_x_ply_ply_pairs(ag_ply_pair* req, ag_ss_tr* a, ag_ss_tr* b, int* err)
{
    if (!req || !a || !b || !a->cap || !b->cap) {
        *err = 1;
        return;
    }
    // The counter runs across recursion and requests, so the abort hook is asked on every 5000th
    // call in total, not per request.
    if (++sm_calls % 5000 == 0 && ag_check_abort()) {
        *err = 4;
        req->stopped = 1;
        return;
    }
    ag_spline* A = ag_Bez_ply(req->plyA);
    ag_spline* B = ag_Bez_ply(req->plyB);
    ag_spline* powA = ag_pow_ply(req->plyA);
    ag_spline* powB = ag_pow_ply(req->plyB);
    if (!A || !B || !powA || !powB) {
        *err = 3;
        return;
    }
    const int dim = A->dim;
    const ag_cap& ca = *a->cap;
    const ag_cap& cb = *b->cap;
    const double eps = req->eps;
    // This test prunes the recursion: pieces farther apart than eps end here without an error.
    const double d = ag_d_cap2(&ca, &cb, dim);
    if (d > eps)
        return;
    // Tiny sub-spans go; a piece whose ends meet (a loop: no axis, but wide)
    // is split like any curved one.
    const auto tiny = [](const ag_cap& c) { return c.length + c.radius < 0.01 * AG_tol_dist; };
    if (tiny(ca) || tiny(cb))
        return;

    enum class Course { Split, Crossing, Touching } course = Course::Split;
    if (ca.cone_measure > 0.09 || cb.cone_measure > 0.09) {
        course = Course::Split;
    } else {
        // With unit axes c is the cosine of their angle and sigma the squared sine; the product
        // form keeps its digits when c is near 1. At 30 degrees sigma is 0.25, and with cone
        // measures of 0.01 each the bound is about 0.04, so the axes count as clearly transversal.
        // Nearly parallel axes go to Touching if the shorter piece drifts sideways by less than
        // about 3.2 eps, or if both pieces are nearly straight.
        const double c = ag_v_dot(ca.direction, cb.direction, dim);
        const double sigma = (1.0 - c) * (1.0 + c);
        if (sigma > 2.0 * (ca.cone_measure + cb.cone_measure) + AG_tol_machsqrt)
            course = d <= AG_tol_dist ? Course::Crossing : Course::Touching;
        else if (10.0 * eps * eps > sigma * std::pow(std::min(ca.length, cb.length), 2))
            course = Course::Touching;
        else if (ca.cone_measure >= 0.02)
            course = Course::Split;
        else
            course = cb.cone_measure < 0.02 ? Course::Touching : Course::Split;
    }

    if (course == Course::Split) {
        // Ends the recursion when both parameter ranges have become this small without a decision;
        // one short range alone does not stop it.
        if (std::fabs(a->t0 - a->t1) < AG_tol_dist && std::fabs(b->t0 - b->t1) < AG_tol_dist) {
            *err = 3;
            return;
        }
        int ea = 0, eb = 0;
        // A node takes part in several pairs, so this call also meets nodes that already have
        // children.
        ag_ss_tr_spl(a, A, &ea);
        ag_ss_tr_spl(b, B, &eb);
        if (ea != 0 || eb != 0 || !a->left || !a->right || !b->left || !b->right) {
            *err = 3;
            return;
        }
        // References keep the children while their pairs run.
        ag_ss_tr* const kids[4][2] = {{a->left, b->left}, {a->left, b->right}, {a->right, b->left}, {a->right, b->right}};
        for (const auto& pair : kids) {
            // Only an abort stops the remaining pairs. After any other failure they still run, and
            // *err keeps the code of the last one.
            ag_x_ply_ply_pairs(req, pair[0], pair[1], err);
            if (*err == 4)
                return;
        }
        return;
    }

    double slo, shi, tlo, thi;
    rangeOf(a, &slo, &shi);
    rangeOf(b, &tlo, &thi);
    const double sm = 0.5 * (slo + shi), tm = 0.5 * (tlo + thi);
    double s = 0.0, t = 0.0, tolS = 0.0, tolT = 0.0;
    int e = 0;
    if (course == Course::Crossing) {
        if (ca.length < AG_tol_mach || cb.length < AG_tol_mach) {
            *err = 1;
            return;
        }
        // Transversal pieces have one solution to look for, so one start from the middle is
        // enough. Not converging is no error, and a result on the edge of the widened range is
        // kept, unlike in the touching case.
        const int converged = ag_ply_ply_approach(powA, powB, &s, &t, &tolS, &tolT, slo, shi, tlo, thi, sm, tm, &e);
        if (e != 0)
            *err = 1;
        if (converged && !record(req, s, t, tolS, tolT))
            *err = 1;
        return;
    }

    // Touching: from the middle, then from two corners.
    const double a0 = firstKnot(A), a1 = lastKnot(A), b0 = firstKnot(B), b1 = lastKnot(B);
    // The clamp returns the limit itself, so exact comparison detects a search that was stopped at
    // the edge of its range. Results at the ends of the whole spans are refused too.
    const auto accepted = [&](double x, double y) {
        return x != slo && x != shi && y != tlo && y != thi && x > a0 && x < a1 && y > b0 && y < b1;
    };
    bool failed = false, middle = false;
    double ms = 0.0, mt = 0.0;
    if (ag_ply_ply_approach(powA, powB, &s, &t, &tolS, &tolT, slo, shi, tlo, thi, sm, tm, &e) && accepted(s, t)) {
        middle = true;
        ms = s;
        mt = t;
        failed = !record(req, s, t, tolS, tolT);
    }
    failed = failed || e != 0;
    const bool sameWay = ag_v_dot(ca.direction, cb.direction, dim) > 0;
    // Each start pairs ends that lie on the same side: both upper limits when the axes agree, the
    // upper of one with the lower of the other when they oppose. This finds separate solutions on
    // either side of the middle.
    const double corners[2][2] = {{shi, sameWay ? thi : tlo}, {slo, sameWay ? tlo : thi}};
    for (const auto& corner : corners) {
        e = 0;
        const int ok =
            ag_ply_ply_approach(powA, powB, &s, &t, &tolS, &tolT, slo, shi, tlo, thi, corner[0], corner[1], &e);
        failed = failed || e != 0;
        // A result counts as new only if it differs from the middle one in both parameters by at
        // least its tolerances. record stands first in the expression so that it runs even after
        // an earlier failure.
        if (ok && accepted(s, t) && (!middle || (std::fabs(s - ms) >= tolS && std::fabs(t - mt) >= tolT)))
            failed = !record(req, s, t, tolS, tolT) || failed;
    }
    if (failed)
        *err = 2;
}
