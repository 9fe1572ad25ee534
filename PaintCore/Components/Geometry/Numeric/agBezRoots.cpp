/*
 * Finds the zeros of a Bezier polynomial on [0, 1] by recursion on its derivative. After the input
 * checks, roots() lowers the degree where the coefficients allow it, solves a linear polynomial
 * directly, and otherwise calls itself on the coefficient differences, whose zeros cut [0, 1] into
 * monotone pieces. pieceRoot() then narrows each piece whose end values differ in sign. The whole
 * recursion shares one passes counter, so that maximum also covers steps spent on derivatives.
 */
#include "agBezRoots.h"

#include "agLimits.h"
#include "agTolerance.h"
#include "agZeroin.h"

#include <algorithm>
#include <cmath>

int AGI_Bez_root_passes()
{
    return std::max(60, int(std::ceil(std::abs(std::log2(AG_tol_mach / 2)))) + 10);
}

namespace {

struct Bezier
{
    const double* c;
    int n;
};

// p(s) by de Casteljau, with the derivative from the last two intermediate values.
double evaluate(const Bezier& p, double s, double* derivative)
{
    double w[AG_MAX_DEGREE + 1];
    std::copy(p.c, p.c + p.n + 1, w);
    for (int level = p.n; level > 1; --level)
        for (int i = 0; i < level; ++i)
            w[i] = (1 - s) * w[i] + s * w[i + 1];
    if (derivative)
        *derivative = p.n * (w[1] - w[0]);
    return p.n >= 1 ? (1 - s) * w[0] + s * w[1] : w[0];
}

double evaluateAt(void* data, double s)
{
    return evaluate(*static_cast<const Bezier*>(data), s, nullptr);
}

int sign(double v)
{
    return v > 0 ? 1 : (v < 0 ? -1 : 0);
}

// A candidate from the closed form of a quadratic, strictly inside (lo, hi), or NaN.
double quadraticCandidate(const double* c, double lo, double hi)
{
    const double t2 = c[0] - 2 * c[1] + c[2];
    const double disc = c[1] * c[1] - c[0] * c[2];
    if (t2 == 0 || disc < 0)
        return NAN;
    // Here p(s) = t2 s^2 - 2 d s + c0. Giving the square root the sign of d avoids cancellation in
    // q, and the other zero follows from the product c0 / t2. For c = 3, -4, -3: t2 = 8, disc =
    // 25, d = 7 and q = 12, so the candidates are 12 / 8 = 1.5 and 3 / 12 = 0.25.
    const double d = c[0] - c[1];
    const double q = d + (d < 0 ? -1 : 1) * std::sqrt(disc);
    const double candidates[2] = {q / t2, q != 0 ? c[0] / q : NAN};
    for (double s : candidates)
        if (s > lo && s < hi)
            return s;
    return NAN;
}

// The root of the monotone piece [lo, hi] whose end values have strictly
// opposite signs.
double pieceRoot(const Bezier& p, double lo, double hi, double plo, double phi, int* passes)
{
    const double entryMin = std::min(std::abs(plo), std::abs(phi));
    if (p.n == 2) {
        const double s = quadraticCandidate(p.c, lo, hi);
        if (std::isfinite(s)) {
            const double ps = evaluate(p, s, nullptr);
            if (ps == 0)
                return s;
            // The rounded candidate is not an exact zero, so it replaces the end that has its sign
            // and the bracket still holds the root.
            if (sign(ps) == sign(plo)) {
                lo = s;
                plo = ps;
            } else {
                hi = s;
                phi = ps;
            }
        }
    }
    const int limit = AGI_Bez_root_passes();
    double x = hi, previous = hi - lo;
    int pass = 0;
    for (; pass < limit; ++pass) {
        double dp = 0;
        const double px = evaluate(p, x, &dp);
        if (px == 0) {
            *passes = std::max(*passes, pass + 1);
            return x;
        }
        if (sign(px) == sign(plo)) {
            lo = x;
            plo = px;
        } else {
            hi = x;
            phi = px;
        }
        const double atLo = px + (lo - x) * dp;
        const double atHi = px + (hi - x) * dp;
        double next;
        // Halve when the tangent has no zero between lo and hi, when its step would exceed half
        // the previous one, or when it is flat. This keeps x inside the bracket and the steps
        // shrinking.
        if (sign(atLo) == sign(atHi) || std::abs(2 * px) > std::abs(dp * previous) || dp == 0)
            next = lo + (hi - lo) / 2;
        else
            next = x - px / dp;
        const double step = std::abs(next - x);
        const double best = std::abs(plo) < std::abs(phi) ? lo : hi;
        previous = next - x;
        x = next;
        if (step <= AG_tol_mach / 2 * std::abs(best)) {
            ++pass;
            break;
        }
    }
    *passes = std::max(*passes, pass);
    const double best = std::abs(plo) < std::abs(phi) ? lo : hi;
    const double pbest = std::min(std::abs(plo), std::abs(phi));
    // The better end is accepted once its value is negligible against the smaller end value at
    // entry; otherwise ag_zeroin2 continues from the bracket reached so far.
    if (pbest <= AG_tol_mach * entryMin || sign(plo) == sign(phi))
        return best;
    Bezier copy = p;
    return ag_zeroin2(evaluateAt, &copy, lo, hi, plo, phi, 0);
}

int roots(double* c, int* degree, double* out, int* passes)
{
    int n = *degree;
    if (n == 3 && 3 * (c[2] - c[1]) + (c[0] - c[3]) == 0) {
        const double middle = (3 * (c[1] + c[2]) - c[0] - c[3]) / 4;
        c[1] = middle;
        c[2] = c[3];
        n = 2;
    }
    if (n == 2 && c[0] - 2 * c[1] + c[2] == 0) {
        c[1] = c[2];
        n = 1;
    }
    *degree = n;
    int count = 0;
    if (c[0] == 0) {
        out[count++] = 0;
        int first = 1;
        while (first <= n && c[first] == 0)
            ++first;
        // A later zero coefficient may still be a root (c_n = 0 is one at 1).
        bool change = false;
        for (int i = first + 1; i <= n; ++i)
            change = change || sign(c[i]) * sign(c[first]) <= 0;
        if (n == 1 || first > n || !change)
            return count;
    }
    if (n == 1) {
        if (c[1] == 0)
            out[count++] = 1;
        else if (sign(c[0]) * sign(c[1]) < 0)
            out[count++] = c[0] / (c[0] - c[1]);
        return count;
    }

    // Pieces on which p is monotone, between the derivative's roots.
    double d[AG_MAX_DEGREE + 1];
    for (int i = 0; i < n; ++i)
        d[i] = c[i + 1] - c[i];
    int dn = n - 1;
    double turns[AG_MAX_DEGREE + 2];
    int turnCount = 0;
    double found[AG_MAX_DEGREE + 1];
    // Leaving the factor n out of d does not move its zeros. The call may rewrite d and dn, which
    // are local copies, so c stays intact.
    const int dcount = roots(d, &dn, found, passes);
    for (int i = 0; i < dcount; ++i)
        if (found[i] > 0 && found[i] < 1 && (turnCount == 0 || found[i] > turns[turnCount - 1]))
            turns[turnCount++] = found[i];
    turns[turnCount++] = 1;

    const Bezier p{c, n};
    double left = 0, pl = c[0];
    for (int i = 0; i < turnCount; ++i) {
        const double x = turns[i];
        const double px = x == 1 ? c[n] : evaluate(p, x, nullptr);
        // A zero at a turn is recorded once: pl becomes 0, so the following piece shows no sign
        // change. A zero already recorded at s = 0 is kept from repeating in the same way.
        if (px == 0)
            out[count++] = x;
        else if (sign(pl) * sign(px) < 0)
            out[count++] = pieceRoot(p, left, x, pl, px, passes);
        left = x;
        pl = px;
    }
    return count;
}

} // namespace

int AGI_Bez_roots(double* c, int* n, double* out, int* passes)
{
    if (!c || !n || !out || *n < 1 || *n > AG_MAX_DEGREE)
        return 0;
    // sign() yields 0 for a NaN, which would otherwise be treated like a vanishing value.
    for (int i = 0; i <= *n; ++i)
        if (!std::isfinite(c[i]))
            return 0;
    int local = 0;
    if (!passes)
        passes = &local;
    *passes = 0;
    return roots(c, n, out, passes);
}
