#include "agSpanZero.h"

#include "agLimits.h"
#include "agPolyZero.h"
#include "agScratch.h"
#include "agTolerance.h"
#include "agZeroin.h"

#include <cmath>

namespace {

constexpr int kStackDegree = 5;
// The evaluation works on a local copy of the coefficients.
constexpr int kMaxDegree = AG_MAX_DEGREE;

struct SpanRow
{
    const double* b;
    double t0, t1;
    int deg;
};

// The row's value at x by repeated linear interpolation of its coefficients.
double evaluate(void* data, double x)
{
    const SpanRow* row = static_cast<const SpanRow*>(data);
    double b[kMaxDegree + 1];
    for (int i = 0; i <= row->deg; ++i)
        b[i] = row->b[i];
    const double length = row->t1 - row->t0;
    for (int level = row->deg; level > 0; --level)
        for (int i = 0; i < level; ++i)
            b[i] = ((row->t1 - x) * b[i] + (x - row->t0) * b[i + 1]) / length;
    return b[0];
}

} // namespace

int ag_Bez_zero(const double* b, int deg, int incl_lo, int incl_hi, double* zeros, double t0, double t1)
{
    if (deg < 1 || deg > kMaxDegree)
        return -1;
    if (!std::isfinite(t0) || !std::isfinite(t1))
        return 0;
    for (int i = 0; i <= deg; ++i)
        if (!std::isfinite(b[i]))
            return 0;

    // Row k holds the k-th forward differences (deg - k + 1 values).  The zeros
    // found for a row are stored over the row above it, which is then no longer
    // needed and has room for them.
    constexpr std::size_t kStackSize = (kStackDegree + 1) * (kStackDegree + 2) / 2;
    agScratch<double, kStackSize> work(std::size_t(deg + 1) * std::size_t(deg + 2) / 2);
    if (!work.ok())
        return -1;
    double* table = work.data();
    auto row = [&](int k) { return table + std::size_t(k) * std::size_t(2 * deg + 3 - k) / 2; };
    for (int i = 0; i <= deg; ++i)
        table[i] = b[i];
    for (int k = 1; k <= deg; ++k) {
        const double* from = row(k - 1);
        double* to = row(k);
        for (int i = 0; i <= deg - k; ++i)
            to[i] = from[i + 1] - from[i];
    }

    const double t = AG_tol_mach10;
    const double* above = nullptr;  // zeros of the row above
    int aboveCount = 0;
    int startSign = 0, endSign = 0;
    for (int k = deg - 1; k >= 0; --k) {
        SpanRow span{row(k), t0, t1, deg - k};
        double* found = row(k + 1);
        int count = 0;
        startSign = ag_sign_tol(span.b[0], t);
        double previous = t0;
        int previousSign = startSign;
        for (int end = 0; end <= aboveCount; ++end) {
            const double x = end < aboveCount ? above[end] : t1;
            const int sign = ag_sign_tol(evaluate(&span, x), t);
            if (previousSign != 0) {
                if (sign == 0)
                    found[count++] = x;
                else if (sign != previousSign)
                    found[count++] = ag_zeroin(evaluate, &span, previous, x, 0.0);
            }
            previous = x;
            previousSign = sign;
        }
        endSign = previousSign;
        // t1 is an end, never an interior zero.  Only a t1 that was recorded is
        // taken off: after a zero at the last interior end nothing was recorded for
        // the last piece.
        if (endSign == 0 && count > 0 && found[count - 1] == t1)
            --count;
        above = found;
        aboveCount = count;
    }

    int n = 0;
    if (incl_lo && startSign == 0)
        zeros[n++] = t0;
    for (int i = 0; i < aboveCount; ++i)
        zeros[n++] = above[i];
    if (incl_hi && endSign == 0)
        zeros[n++] = t1;
    return n;
}
