/*
 * Isolates zeros by solving the derivative first and searching between the derivative's zeros,
 * where a change of sign gives ag_zeroin its bracket. ag_ply_zero does this by recursion down to a
 * linear case solved directly; ag_ply_zero_x fills a table of derivatives and climbs from the
 * linear row to row 0, swapping two lists of zeros on the way. Both divide the coefficients by the
 * sum of their magnitudes, so that tolerances apply to scaled values. ag_q_ply_zero runs the table
 * solver on a small window around one point.
 */
#include "agPolyZero.h"

#include "agScratch.h"
#include "agTolerance.h"
#include "agZeroin.h"

#include <cmath>

namespace {

// Degree 20 takes 3 * 22 = 66 doubles per recursion level; degree 32 takes a table of 561 plus two
// lists of 34, 629 in all.
constexpr int kPlyZeroStackDegree = 20;
constexpr int kPlyZeroXStackDegree = 32;

struct Polynomial
{
    const double* c;
    int deg;
};

double evaluate(void* data, double x)
{
    const Polynomial* p = static_cast<const Polynomial*>(data);
    return ag_horner1(p->c, p->deg, x);
}

bool allFinite(const double* c, int deg, double lo, double hi)
{
    if (!std::isfinite(lo) || !std::isfinite(hi))
        return false;
    for (int i = 0; i <= deg; ++i)
        if (!std::isfinite(c[i]))
            return false;
    return true;
}

int plainSign(double v)
{
    return v > 0.0 ? 1 : (v < 0.0 ? -1 : 0);
}

} // namespace

double ag_horner1(const double* c, int deg, double x)
{
    if (deg < 0)
        return 0.0;
    // For 1 + 2x + 3x^2 at x = 2, v runs 3, then 3 * 2 + 2 = 8, then 8 * 2 + 1 = 17.
    double v = c[deg];
    for (int i = deg - 1; i >= 0; --i)
        v = v * x + c[i];
    return v;
}

int ag_sign_tol(double value, double tol)
{
    if (value > tol)
        return 1;
    if (value < -tol)
        return -1;
    return 0;
}

int ag_ply_zero(const double* c, int deg, int incl_lo, int incl_hi, double* zeros, double lo, double hi)
{
    if (!allFinite(c, deg, lo, hi))
        return 0;
    double L = 0.0;
    for (int i = 0; i <= deg; ++i)
        L += std::fabs(c[i]);
    // Coefficients are normalised by their 1-norm, so the tolerance grows with the
    // interval's magnitude only.
    const double tol = (deg + 1) * (std::fabs(lo) + std::fabs(hi)) * AG_tol_mach;
    if (L <= tol)
        return -1;

    const int width = deg + 2;
    // Three arrays of deg + 2 doubles: the scaled coefficients, the derivative and the
    // derivative's zeros. The recursive call takes its own table, so s stays intact for the search
    // below.
    agScratch<double, 3 * (kPlyZeroStackDegree + 2)> work(3 * std::size_t(width));
    if (!work.ok())
        return -1;
    double* s = work.data();
    double* derivative = s + width;
    double* derivativeZeros = derivative + width;

    for (int i = 0; i <= deg; ++i)
        s[i] = c[i] / L;
    // Leading terms within the tolerance are dropped, because the linear case divides by s[1]. If
    // only the constant is left, there is nothing to find.
    int g = deg;
    while (g > 0 && std::fabs(s[g]) < tol)
        --g;
    if (g <= 0)
        return 0;

    if (g == 1) {
        const double o = -s[0] / s[1];
        zeros[0] = o;
        // The tolerance widens the interval at an included end and narrows it at an excluded one;
        // a zero slightly outside an included end is then moved onto it. zeros[0] has been written
        // even when the result is 0.
        const bool aboveLo = incl_lo ? o > lo - tol : o > lo + tol;
        const bool belowHi = incl_hi ? o < hi + tol : o < hi - tol;
        if (!aboveLo || !belowHi)
            return 0;
        if (o < lo && incl_lo)
            zeros[0] = lo;
        else if (o > hi && incl_hi)
            zeros[0] = hi;
        return 1;
    }

    for (int i = 1; i <= g; ++i)
        derivative[i - 1] = i * s[i];
    // The derivative's zeros at the ends are not wanted, since lo and hi already bound the first
    // and last pieces.
    const int k = ag_ply_zero(derivative, g - 1, 0, 0, derivativeZeros, lo, hi);
    if (k < 0)
        return 0;

    Polynomial poly{s, g};
    int count = 0;
    double left = lo;
    double E = ag_horner1(s, g, lo);
    bool leftRecorded = false;
    if (std::fabs(E) <= tol && incl_lo) {
        zeros[count++] = lo;
        leftRecorded = true;
    }
    // With 2 - 3x + x^2 on [0, 3] the derivative vanishes at 1.5, and the scaled values at 0, 1.5
    // and 3 are 1/3, about -0.04 and 1/3, so the two pieces yield 1 and 2. A double zero shows no
    // change of sign; it is caught by the small value H at the break itself.
    for (int piece = 0; piece <= k && count <= g; ++piece) {
        const bool last = piece == k;
        const double F = last ? hi : derivativeZeros[piece];
        const double H = ag_horner1(s, g, F);
        bool rightRecorded = false;
        // A piece whose left end is already recorded cannot hold a second zero, being monotonic.
        // The last piece is examined all the same, so that hi can be reported.
        if (!leftRecorded || last) {
            if (std::fabs(H) < tol) {
                if (!last || incl_hi) {
                    zeros[count++] = F;
                    rightRecorded = true;
                }
            } else if ((E < 0.0 && H > 0.0) || (E > 0.0 && H < 0.0)) {
                const double z = ag_zeroin(evaluate, &poly, left, F, 0.0);
                // A zero not clearly beyond the previous one is averaged into it, which keeps the
                // list ascending and free of near duplicates.
                if (count > 0 && zeros[count - 1] >= z - tol)
                    zeros[count - 1] = (zeros[count - 1] + z) * 0.5;
                else
                    zeros[count++] = z;
            }
        }
        left = F;
        E = H;
        leftRecorded = rightRecorded;
    }
    return count;
}

int ag_ply_zero_x(const double* c, int deg, int incl_lo, int incl_hi, double* zeros, double lo, double hi)
{
    if (deg < 0)
        return -1;
    if (!allFinite(c, deg, lo, hi))
        return 0;

    // The triangle of derivative rows (row j has deg - j + 1 coefficients) and two
    // lists of zeros, one for the row above and one for the row at work.
    const std::size_t triangle = std::size_t(deg + 1) * std::size_t(deg + 2) / 2;
    const std::size_t listSize = std::size_t(deg) + 2;
    constexpr std::size_t kStackSize =
        (kPlyZeroXStackDegree + 1) * (kPlyZeroXStackDegree + 2) / 2 + 2 * (kPlyZeroXStackDegree + 2);
    agScratch<double, kStackSize> work(triangle + 2 * listSize);
    if (!work.ok())
        return -1;

    const double merge = (std::fabs(lo) + std::fabs(hi)) * AG_tol_mach10;
    const double t = AG_tol_mach10;
    double L = 0.0;
    for (int i = 0; i <= deg; ++i)
        L += std::fabs(c[i]);
    if (L < 1e-20)
        return -1;

    // For deg 2 the rows hold 3, 2 and 1 coefficients and start at offsets 0, 3 and 5.
    double* table = work.data();
    // Row j starts after the rows above it.
    auto row = [&](int j) { return table + std::size_t(j) * std::size_t(2 * deg + 3 - j) / 2; };
    double* above = table + triangle;
    double* current = above + listSize;

    double* row0 = row(0);
    for (int i = 0; i <= deg; ++i)
        row0[i] = c[i] / L;
    int g = deg;
    while (g > 0 && std::fabs(row0[g]) <= AG_tol_mach)
        --g;
    if (g == 0)
        return 0;
    for (int j = 1; j < g; ++j) {
        const double* from = row(j - 1);
        double* to = row(j);
        for (int i = 1; i <= g - j + 1; ++i)
            to[i - 1] = i * from[i];
    }

    // Row g - 1 is linear and has no breaks above it, so its search covers [lo, hi] as one piece.
    int aboveCount = 0;
    for (int j = g - 1; j >= 0; --j) {
        Polynomial poly{row(j), g - j};
        int count = 0;
        double previous = lo;
        int previousSign = plainSign(evaluate(&poly, lo));
        for (int end = 0; end <= aboveCount; ++end) {
            const bool last = end == aboveCount;
            const double x = last ? hi : above[end];
            const double v = evaluate(&poly, x);
            // At an interior break a value within t counts as a touching zero. Its sign 0 carries
            // over as previousSign and makes the next piece be skipped, so the zero is not found
            // twice. The ends use the exact sign.
            const int sign = last ? plainSign(v) : ag_sign_tol(v, t);
            if (previousSign != 0) {
                bool found = false;
                double z = x;
                if (sign == 0)
                    found = true;
                else if (sign != previousSign) {
                    z = ag_zeroin(evaluate, &poly, previous, x, 0.0);
                    found = true;
                }
                // The ends are not interior zeros; row 0 reports them on its own terms.
                if (found && !(end == 0 && std::fabs(z - lo) <= merge))
                    current[count++] = z;
            }
            previous = x;
            previousSign = sign;
        }
        if (count > 0 && std::fabs(hi - current[count - 1]) <= merge)
            --count;
        // The zeros just found become the breaks of the next row up; after row 0 they are the
        // interior zeros of the polynomial.
        double* swap = above;
        above = current;
        current = swap;
        aboveCount = count;
    }

    Polynomial p{row0, g};
    int n = 0;
    // A small value at an end may merely come from an interior zero close by. The end counts
    // separately only when the polynomial is larger half way to that neighbour.
    const double atLo = std::fabs(evaluate(&p, lo));
    if (incl_lo && atLo <= t &&
        (aboveCount == 0 || std::fabs(evaluate(&p, (lo + above[0]) * 0.5)) > atLo))
        zeros[n++] = lo;
    for (int i = 0; i < aboveCount; ++i)
        zeros[n++] = above[i];
    const double atHi = std::fabs(evaluate(&p, hi));
    if (incl_hi && atHi <= t &&
        (aboveCount == 0 || std::fabs(evaluate(&p, (above[aboveCount - 1] + hi) * 0.5)) > atHi))
        zeros[n++] = hi;
    return n;
}

int ag_q_ply_zero(const double* c, int deg, double x)
{
    if (deg < 0)
        return 0;
    // Up to deg + 2 zeros come back.
    agScratch<double, kPlyZeroXStackDegree + 2> list(std::size_t(deg) + 2);
    if (!list.ok())
        return 0;
    // The window is twice as wide as the tolerance tested below, which keeps its ends away from
    // the zeros that matter. A result of -1 skips the loop and gives 0.
    const int n = ag_ply_zero_x(c, deg, 1, 1, list.data(), x - 2.0 * AG_tol_knot, x + 2.0 * AG_tol_knot);
    for (int i = 0; i < n; ++i)
        if (std::fabs(x - list.data()[i]) < AG_tol_knot)
            return 1;
    return 0;
}
