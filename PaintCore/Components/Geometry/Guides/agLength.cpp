/*
 * Measures the arc length of spans, splines and curves. A curve adds up its splines and a spline
 * its spans; a span is solved in closed form when it is straight or circular, and otherwise its
 * speed is integrated numerically. The span to measure is chosen through the spline's current
 * node, which ag_len_bs moves as it walks. The total and the span lengths are kept in a record on
 * the spline, so a later request with a similar or looser tolerance is answered without measuring.
 * Trouble is reported in flags and counts beside the length.
 */
#include "agLength.h"

#include "agBezStore.h"
#include "agBuild.h"
#include "agCpList.h"
#include "agCurve.h"
#include "agEvalPower.h"
#include "agEvalSpan.h"
#include "agSpanForm.h"
#include "agSpline.h"
#include "agSubStructure.h"
#include "agTolerance.h"
#include "agVector.h"

#include <cmath>
#include <limits>

namespace {

// The number of refinement rows bounds the work on one integral: the last row adds 262144
// midpoints, and a full run evaluates the integrand 524289 times.
constexpr int kRows = 20;

long sm_integrandCalls = 0;

bool powerForm(const ag_spline* bs)
{
    return bs->ctype == AG_POWER || bs->ctype == AG_POWER01;
}

bool emptySpan(const ag_cnode* node)
{
    return !node->next || node->t == node->next->t || *node->t == *node->next->t;
}

// The Euclidean coordinates of a control point into P.
void euclidean(const ag_spline* bs, const double* Pw, double* P)
{
    // A weight of 0 gives the factor 0, hence the origin, instead of a division by zero. Stored
    // values (6, 4) with weight 2 give (3, 2).
    if (bs->rat == -1)
        ag_V_aA(Pw, P, bs->dim, Pw[bs->dim] != 0 ? 1 / Pw[bs->dim] : 0);
    else
        ag_V_copy(Pw, P, bs->dim);
}

} // namespace

long AGI_len_integrand_calls()
{
    return sm_integrandCalls;
}

void ag_len_context(agLengthContext* context, ag_spline* bs)
{
    context->bs = bs;
}

double ag_len_integrand(void* context, double t)
{
    ++sm_integrandCalls;
    auto* c = static_cast<agLengthContext*>(context);
    ag_spline* bs = c->bs;
    // Two linked points receive the evaluation: the position goes to c->P and the first derivative
    // to c->D, whose length is the speed.
    ag_cpoint second = {nullptr, nullptr, c->D};
    ag_cpoint first = {&second, nullptr, c->P};
    second.prev = &first;
    int status;
    if (powerForm(bs))
        status = bs->rat != 0 ? ag_eval_pow(t, 1, bs, &first) : ag_eval_pow_dP(bs, c->D, t);
    else
        status = ag_eval_span(t, 1, bs, &first);
    // A failed evaluation travels through the integrator as NaN, which it recognises and answers
    // with code 1.
    if (status < 0)
        return std::numeric_limits<double>::quiet_NaN();
    return ag_v_len(c->D, bs->dim);
}

int ag_integ_fn(agIntegrand f, void* context, double* result, double a, double b, double tol)
{
    const double eps = tol > AG_tol_mach ? tol : AG_tol_mach;
    const double h = b - a;
    *result = 0;
    double previous[kRows + 1];
    double current[kRows + 1];
    const double fa = f(context, a);
    const double fb = f(context, b);
    if (!std::isfinite(fa) || !std::isfinite(fb))
        return 1;
    // Row 1 is the trapezoid over the whole interval. Each later row halves the step by adding the
    // midpoints, and then extrapolates. For the square of t from 0 to 2, row 1 is 4; the midpoint
    // value 1 gives (4 + 2 * 1) / 2 = 3, and the extrapolation (4 * 3 - 4) / 3 = 8/3 is exact.
    previous[1] = (fa + fb) * h / 2;
    long n = 1;
    for (int k = 2; k <= kRows; ++k, n *= 2) {
        const double hk = h / double(n);
        double sum = 0;
        for (long i = 1; i <= n; ++i) {
            const double v = f(context, a + (double(i) - 0.5) * hk);
            if (!std::isfinite(v)) {
                *result = previous[k - 1];
                return 1;
            }
            sum += v;
        }
        current[1] = (previous[1] + hk * sum) / 2;
        double power = 1;
        for (int j = 2; j <= k; ++j) {
            power *= 4;
            current[j] = (power * current[j - 1] - previous[j - 1]) / (power - 1);
        }
        *result = current[k];
        // Two extrapolations of the row must agree, and the row's best with the
        // previous row's: the first test alone is met by chance on speeds that
        // dip towards 0, with errors far above the tolerance.
        if (k >= 3 && std::fabs(current[k] - current[k - 1]) < eps &&
            std::fabs(current[k] - previous[k - 1]) < eps)
            return 0;
        for (int j = 1; j <= k; ++j)
            previous[j] = current[j];
    }
    // Not converged: the last extrapolation is still the best estimate, and
    // counting the span as 0 would make a walk along the curve jump over it.
    return 1;
}

double ag_len_seg_Rom(ag_spline* bs, int* flag, double t0, double t1, double tol)
{
    if (flag)
        *flag = 0;
    if (!bs || !bs->node)
        return 0;
    agLengthContext context;
    ag_len_context(&context, bs);
    double length = 0;
    // The evaluators read the span from the spline's current node, so t0 and t1 must belong to
    // that span. The length is returned even when the flag is set.
    const int code = ag_integ_fn(ag_len_integrand, &context, &length, t0, t1, tol);
    if (flag)
        *flag = code;
    return length;
}

double ag_len_carc_3pt(const double* P0, const double* P1, const double* P2, int dim)
{
    const double a2 = ag_v_dist2(P0, P1, dim);
    const double b2 = ag_v_dist2(P1, P2, dim);
    const double c2 = ag_v_dist2(P0, P2, dim);
    const double a = std::sqrt(a2), b = std::sqrt(b2);
    if (a * b <= AG_tol_dist2)
        return 0;
    // The cosine of the angle at P1, by the law of cosines. Rounding can carry it just past 1 or
    // -1, so it is clamped before the root and acos.
    double cosine = (a2 + b2 - c2) / (2 * a * b);
    cosine = cosine < -1 ? -1 : (cosine > 1 ? 1 : cosine);
    const double s = std::sqrt(std::fabs(1 - cosine * cosine));
    // The chord divided by the sine of the angle at P1 is the circle's diameter, and acos(-cosine)
    // is half the arc's angle. For (1, 0), (0, 1), (-1, 0) the cosine is 0, the sine 1 and the
    // chord 2, which gives pi.
    if (s >= AG_tol_machsqrt)
        return std::acos(-cosine) * std::sqrt(c2) / s;
    // Without a usable sine the points are either nearly in line, and the two chords add up, or P0
    // and P2 coincide. The second is a full circle, with a as its diameter provided P1 lies
    // opposite.
    return cosine < 0 ? a + b : M_PI * a;
}

double ag_len_sp(ag_spline* bs, int* flag, double tol)
{
    if (flag)
        *flag = 0;
    if (!bs || !bs->node || !bs->node->t || emptySpan(bs->node))
        return 0;
    ag_cnode* node = bs->node;
    const double t0 = *node->t, t1 = *node->next->t;
    // The distance between the end points holds for rational spans too, since weights change the
    // speed along a straight span but not its length.
    if (bs->degree == 1 && !powerForm(bs) && node->Pw && node->next->Pw) {
        double A[AG_MAX_DIM], B[AG_MAX_DIM];
        euclidean(bs, node->Pw, A);
        euclidean(bs, node->next->Pw, B);
        return ag_v_dist(A, B, bs->dim);
    }
    if (bs->ctype == AG_BS_CIRCLE && bs->degree == 2) {
        double A[AG_MAX_DIM], M[AG_MAX_DIM], B[AG_MAX_DIM];
        if (ag_eval_span_0(bs, A, t0) < 0 || ag_eval_span_0(bs, M, (t0 + t1) / 2) < 0 ||
            ag_eval_span_0(bs, B, t1) < 0) {
            if (flag)
                *flag = 1;
            return 0;
        }
        return ag_len_carc_3pt(A, M, B, bs->dim);
    }
    // The parameter of this form runs from 0 to 1 on the span, not between its knots.
    if (bs->ctype == AG_POWER01)
        return ag_len_seg_Rom(bs, flag, 0, 1, tol);
    return ag_len_seg_Rom(bs, flag, t0, t1, tol);
}

double ag_len_bs(ag_spline* bs, int* errors, double tol)
{
    if (errors)
        *errors = 0;
    if (!bs || !bs->node0 || bs->span_count < 1)
        return 0;
    if (!(tol > 0))
        tol = AG_tol_dist;
    auto* kept = static_cast<ag_lbs*>(ag_sub_str_get(&bs->sub, AG_SUB_LENGTH));
    // A kept record serves unless the request is tighter by AG_tol_dist or more. Measured in that
    // unit, a record made at 3 answers a request for 2.5, while a request for 2 measures again.
    // The kept error count is reported along with the length.
    if (kept && tol > kept->tolerance - AG_tol_dist) {
        if (errors)
            *errors = kept->errors;
        return kept->length;
    }
    if (kept) {
        kept = static_cast<ag_lbs*>(ag_sub_str_rem(&bs->sub, AG_SUB_LENGTH));
        ag_db_lbs(&kept);
    }

    ag_lbs* record = ag_bld_lbs(tol);
    // The tolerance is shared out among the spans so that their errors together stay near tol.
    const double spanTol = tol / bs->span_count;
    // Conversion is meant for spans that will be integrated; straight, circular and power-form
    // ones are measured as they stand.
    const bool convert = !powerForm(bs) && bs->degree > 1 && bs->ctype != AG_BS_CIRCLE;
    ag_spline* pow = nullptr;
    ag_lsp* last = nullptr;
    double total = 0;
    int failed = 0;
    ag_cnode* node = bs->node0;
    for (int k = 0; k < bs->span_count && node && node->next; ++k, node = node->next) {
        if (emptySpan(node))
            continue;
        bs->node = node;
        int flag = 0;
        double length;
        // The converted span is handed back in on the next turn for reuse. When a conversion gives
        // nothing, the span is measured on bs itself, through the node set above.
        ag_spline* span = convert ? ag_bs_sp_to_pow(bs, pow, &flag) : nullptr;
        if (span) {
            pow = span;
            pow->node = pow->node0;
            length = ag_len_sp(pow, &flag, spanTol);
        } else {
            length = ag_len_sp(bs, &flag, spanTol);
        }
        if (flag)
            ++failed;
        total += length;
        if (record) {
            ag_lsp* entry = ag_bld_lsp(last, node);
            // Without room for an entry the whole record is given up, since one lacking a span
            // would mislead later distance queries. The summing goes on, so the caller still gets
            // the length.
            if (!entry) {
                ag_db_lbs(&record);
                continue;
            }
            entry->length = length;
            if (!last)
                record->first_span = entry;
            last = entry;
        }
    }
    if (pow)
        ag_Bez_ret(&pow);
    if (record) {
        record->length = total;
        record->errors = failed;
        if (!ag_sub_str_add(&bs->sub, record, AG_SUB_LENGTH, int(sizeof(ag_lbs)), 2))
            ag_db_lbs(&record);
    }
    if (errors)
        *errors = failed;
    return total;
}

double AGI_crv_spline_tol(const ag_curve* crv, double tol)
{
    // Raises the tolerance to at least AG_tol_dist, NaN included, before dividing it among the
    // splines; four splines get a quarter each, which may be below AG_tol_dist.
    if (!(tol > AG_tol_dist))
        tol = AG_tol_dist;
    return crv && crv->nbs > 0 ? tol / crv->nbs : tol;
}

double ag_len_crv(ag_curve* crv, int* errors, double tol)
{
    if (errors)
        *errors = 0;
    if (!crv || !crv->bs0)
        return 0;
    const double splineTol = AGI_crv_spline_tol(crv, tol);
    double total = 0;
    int failed = 0;
    ag_spline* bs = crv->bs0;
    for (int k = 0; k < crv->nbs && bs; ++k, bs = bs->next) {
        int spans = 0;
        total += ag_len_bs(bs, &spans, splineTol);
        // Counts splines with trouble, not spans: three failed spans in one spline add 1.
        if (spans)
            ++failed;
    }
    if (errors)
        *errors = failed;
    return total;
}
