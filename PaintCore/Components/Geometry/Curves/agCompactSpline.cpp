/*
 * Converts between a spline record and one flat block of doubles, and evaluates the flat form.
 * Data enters through fromAG or assignment, and both shape the block with initialize before
 * filling it. An evaluation borrows a pooled workspace, finds the span, copies that span's knots
 * and points into it and lets the workspace compute the derivatives. Null storage marks an empty
 * object, which eval_n, toAG and getBoundingBox test for before they touch the pointers into the
 * block.
 */
#include "agCompactSpline.h"

#include "agCompactSplineEval.h"
#include "agCurveRecords.h"
#include "agKnotShare.h"
#include "agMemory.h"
#include "agSpline.h"
#include "agTolerance.h"
#include "agVector.h"

#include <algorithm>
#include <cmath>

namespace qoAG {

agCompactSpline::agCompactSpline(const ag_spline* bs)
{
    fromAG(bs);
}

// The base is default-constructed rather than copied, so the new object does not take over the
// state of the other's reference count.
agCompactSpline::agCompactSpline(const agCompactSpline& other) : qo::ReferenceCount()
{
    *this = other;
}

agCompactSpline& agCompactSpline::operator=(const agCompactSpline& other)
{
    if (this == &other)
        return *this;
    clear();
    if (!other.storage)
        return *this;
    initialize(other.spanCount, other.degree, other.form, other.dim, other.inputRational);
    reallyRational = other.reallyRational;
    boxValid = other.boxValid;
    std::copy(other.boxMin, other.boxMin + dim, boxMin);
    std::copy(other.boxMax, other.boxMax + dim, boxMax);
    std::copy(other.knots + firstKnotIndex, other.knots + lastKnotIndex + 1, knots + firstKnotIndex);
    std::copy(other.points, other.points + pointCount * dimh, points);
    lastInterval = 0;
    return *this;
}

agCompactSpline::~agCompactSpline() = default;

// The raw pointers all point into storage, so they must be nulled together with it.
void agCompactSpline::clear()
{
    storage.reset();
    spanCount = degree = form = dim = dimh = 0;
    inputRational = reallyRational = boxValid = false;
    boxMin = boxMax = knots = points = nullptr;
    lastInterval = pointCount = order = firstKnotIndex = lastKnotIndex = 0;
}

void agCompactSpline::initialize(int n, int m, int newForm, int newDim, bool rational)
{
    // dimh need not be compared, since it follows from dim and rational. The form may differ
    // because it does not affect the layout.
    if (storage && n == spanCount && m == degree && newDim == dim && rational == inputRational) {
        form = newForm;
        reallyRational = inputRational;
        boxValid = false;
        lastInterval = 0;
        return;
    }
    clear();
    spanCount = n;
    degree = m;
    form = newForm;
    dim = newDim;
    inputRational = reallyRational = rational;
    dimh = dim + (rational ? 1 : 0);
    pointCount = lastKnotIndex = n + m;
    order = m + 1;
    firstKnotIndex = -m;
    // The block holds the knots, then the points, then the two box corners. For n = 2, m = 3, dim
    // = 3 and rational, that is 9 knots, 5 points of 4 values and 6 box values, 35 doubles in all.
    const std::size_t knotCount = std::size_t(n + 2 * m + 1);
    storage.reset(new double[knotCount + std::size_t(pointCount) * std::size_t(dimh) + 2 * std::size_t(dim)]);
    // Offsetting by m makes the negative indices valid: with m = 3, knots[-3] is the first double
    // of the block.
    knots = storage.get() + m;
    points = storage.get() + knotCount;
    boxMin = points + pointCount * dimh;
    boxMax = boxMin + dim;
    lastInterval = 0;
}

void agCompactSpline::fromAG(const ag_spline* bs)
{
    if (!bs || !bs->node0 || bs->degree < 1 || bs->span_count < 1 || bs->dim < 1) {
        clear();
        return;
    }
    const int m = bs->degree, n = bs->span_count;
    // A homogeneous spline's weighted coordinates and weight are taken as plain
    // coordinates of a non-rational one.
    initialize(n, m, bs->form, bs->rat < 0 ? bs->dim + 1 : bs->dim, bs->rat == 1);
    // The knots start at the head of the chain, ahead of node0, while the points below are read
    // from node0 onwards.
    const ag_cnode* node = bs->node0;
    while (node->prev)
        node = node->prev;
    for (int i = 1 - m; i <= n + m - 1 && node; ++i, node = node->next)
        knots[i] = node->t ? *node->t : 0.0;
    // With degree 3, 2 spans and record knots -2 .. 4 holding those same values, d0 and d1 are
    // both 1, so the made-up outer knots become -3 and 5.
    const double d0 = m != 1 ? knots[2 - m] - knots[1 - m] : 0.0;
    const double d1 = m != 1 ? knots[n + m - 1] - knots[n + m - 2] : 0.0;
    knots[-m] = knots[1 - m] - d0;
    knots[n + m] = knots[n + m - 1] + d1;
    node = bs->node0;
    for (int i = 0; i < pointCount && node; ++i, node = node->next)
        if (node->Pw)
            std::copy(node->Pw, node->Pw + dimh, points + i * dimh);
}

ag_spline* agCompactSpline::toAG() const
{
    if (!storage)
        return nullptr;
    ag_spline* bs = ag_bld_bs(dim, nullptr, nullptr, 0, degree, spanCount, inputRational ? 1 : 0, form);
    if (!bs)
        return nullptr;
    ag_cnode* node = AGI_getFirstSplineNode(bs);
    // The two outermost knots are left out, as the record has no place for them; fromAG makes them
    // up again.
    for (int i = 1 - degree; i <= spanCount + degree - 1 && node; ++i, node = node->next) {
        if (!(node->t = ag_al_dbl(1))) {
            ag_db_bs(&bs);
            return nullptr;
        }
        *node->t = knots[i];
    }
    node = bs->node0;
    for (int i = 0; i < pointCount && node; ++i, node = node->next)
        ag_V_copy(points + i * dimh, node->Pw, dimh);
    AGI_joinSplineKnotPointers(bs);
    return bs;
}

void agCompactSpline::modified()
{
    reallyRational = inputRational;
    boxValid = false;
}

void agCompactSpline::getBoundingBox(double* min, double* max) const
{
    if (!storage)
        return;
    // The stored coordinates are not multiplied by the weight, so they can be compared directly,
    // and the loop over dim leaves the weight out.
    if (!boxValid) {
        std::fill(boxMin, boxMin + dim, 1e200);
        std::fill(boxMax, boxMax + dim, -1e200);
        for (int i = 0; i < pointCount; ++i) {
            const double* P = points + i * dimh;
            for (int c = 0; c < dim; ++c) {
                boxMin[c] = std::min(boxMin[c], P[c]);
                boxMax[c] = std::max(boxMax[c], P[c]);
            }
        }
        boxValid = true;
    }
    if (min)
        std::copy(boxMin, boxMin + dim, min);
    if (max)
        std::copy(boxMax, boxMax + dim, max);
}

void agCompactSpline::getDomain(double& t0, double& t1) const
{
    t0 = storage ? knots[0] : 0.0;
    t1 = storage ? knots[spanCount] : 0.0;
}

// The result j satisfies kv[j] <= t < kv[j + 1] inside the domain, and is held to 0 or n - 1
// outside it. Near a knot, fromAbove then decides between the neighbouring spans.
int agCompactSpline::findInterval(double& t, bool fromAbove, int n, int splineForm, double t0, double t1,
                                  const double* kv, int start) const
{
    const bool periodic = splineForm > 0;
    if (periodic)
        periodicWrap(t, t0, t1);
    const double x = t;
    // The start is only a hint and may be stale, so it is forced into range before it indexes kv.
    int i = std::clamp(start, 0, std::max(n - 1, 0));
    // Walk up past t, then back down. With kv = 0, 1, 2, 3, t = 1.5 and start 0, i climbs to 2 and
    // j drops back to 1.
    while (x >= kv[i] && i < n - 1)
        ++i;
    int j = i;
    while (kv[j] > x && j > 0)
        --j;
    const double tol = (t1 - t0) * AG_tol_mach;
    const bool nearLeft = std::fabs(x - kv[j]) <= tol;
    const bool nearRight = std::fabs(x - kv[j + 1]) <= tol;
    // A t just short of the right knot counts as lying on it. The last span of an open spline has
    // no successor, so there the search stays put.
    if (fromAbove && !nearLeft && nearRight && (periodic || j != n - 1)) {
        if (j == n - 1) {
            t = t0;
            return 0;
        }
        // Empty spans between repeated knots are skipped: for kv = 0, 1, 1, 2 and t a rounding
        // error below 1, the result is span 2, not the empty span 1.
        int k = j + 1;
        while (k < n - 1 && kv[k] == kv[k + 1])
            ++k;
        return k;
    }
    if (!fromAbove && nearLeft && (periodic || j != 0)) {
        if (j == 0) {
            t = t1;
            return n - 1;
        }
        int k = j - 1;
        while (k > 0 && kv[k] == kv[k + 1])
            --k;
        return k;
    }
    return j;
}

void agCompactSpline::loadWorkspace(double t, bool fromAbove, agCompactSplineEval* ws) const
{
    const int m = degree;
    const int j = findInterval(t, fromAbove, spanCount, form, knots[0], knots[spanCount], knots, ws->interval);
    // Read t only after the search, which may have wrapped it or moved it to the other end of the
    // domain.
    const double x = t;
    // The derivative step divides by distances from x to the knots beyond it. Loading from the
    // nearer end keeps the smallest of these at no less than half the span: in [2, 3] with x = 2.9
    // the order is reversed, and the divisor is -0.9 instead of 0.1.
    const bool forward = knots[j + 1] - x >= x - knots[j];
    double* kw = ws->knotWork;
    if (forward)
        for (int i = -m; i <= m + 1; ++i)
            kw[i] = knots[j + i];
    else
        for (int i = 0; i <= 2 * m + 1; ++i)
            kw[-m + i] = knots[j + m + 1 - i];
    for (int s = 0; s <= m; ++s) {
        const double* P = points + (forward ? j + s : j + m - s) * dimh;
        double* row = ws->rows[s];
        // The triangle must run on weighted coordinates for a rational curve; the workspace
        // divides the weight out afterwards.
        if (reallyRational) {
            const double w = P[dim];
            for (int c = 0; c < dim; ++c)
                row[c] = P[c] * w;
            row[dim] = w;
        } else {
            std::copy(P, P + dimh, row);
        }
    }
    ws->interval = j;
    ws->param = x;
    ws->forward = forward;
}

void agCompactSpline::eval_n(double t, bool fromAbove, double** out, int nd) const
{
    if (!storage || !out)
        return;
    agCompactSplineEval* ws = getSplineEvalCtx(degree, dim, dimh);
    // The pool hands out workspaces with interval 0, so the search hint is set after the workspace
    // is taken.
    ws->interval = lastInterval;
    // Rows for every order asked for: the quotient rule of a rational spline
    // works past the degree.
    if (ws->rowCount < nd + 1)
        ws->resize(nd + 1, dim, dimh);
    // Loading has to follow the resize, because growing the workspace discards its knots and rows.
    loadWorkspace(t, fromAbove, ws);
    ws->doEvaluation(nd, out);
    lastInterval = ws->interval;
    returnSplineEvalCtx(ws);
}

void agCompactSpline::print(FILE* file) const
{
    std::fprintf(file, "%s\n", "--------------------");
    std::fprintf(file, "agCompactSpline: degree: %d\n", degree);
    std::fprintf(file, "                 span: %d\n", spanCount);
    std::fprintf(file, "                 form: %d\n", form);
    std::fprintf(file, "                 dim dimh: %d %d\n", dim, dimh);
    std::fprintf(file, "                  input rat: %d really rat: %d\n", int(inputRational), int(reallyRational));
    std::fprintf(file, "%s\n", "knots: ");
    // The storage test matters here: in an empty object both index bounds are 0, so the loop would
    // otherwise read through a null pointer once.
    for (int i = firstKnotIndex; storage && i <= lastKnotIndex; ++i)
        std::fprintf(file, "       : %f\n", knots[i]);
    std::fprintf(file, "%s\n", "CVs:");
    for (int i = 0; storage && i < pointCount; ++i) {
        std::fprintf(file, "  cv: ");
        for (int c = 0; c < dimh; ++c)
            std::fprintf(file, "%f ", points[i * dimh + c]);
        std::fprintf(file, "\n");
    }
}

} // namespace qoAG
