#include "agScalar.h"

#include "agTolerance.h"

#include <cmath>

double ag_pow(int n, double x)
{
    // The magnitude as unsigned, so that the most negative int has one.
    const unsigned m = n < 0 ? 0u - unsigned(n) : unsigned(n);
    double p;
    switch (m) {
    case 0: p = 1.0; break;
    case 1: p = x; break;
    case 2: p = x * x; break;
    case 3: p = x * (x * x); break;
    case 4: {
        const double x2 = x * x;
        p = x2 * x2;
        break;
    }
    case 5: {
        const double x2 = x * x;
        p = x * (x2 * x2);
        break;
    }
    case 6: {
        const double x3 = x * (x * x);
        p = x3 * x3;
        break;
    }
    case 7: {
        const double x3 = x * (x * x);
        p = x * (x3 * x3);
        break;
    }
    default: {
        // x^(2^j) by repeated squaring up to the largest 2^j not above m, then the
        // product of those whose exponents add up to m, largest first.
        double squares[32];
        int top = 0;
        squares[0] = x;
        while (top < 31 && (m >> (top + 1)) != 0) {
            squares[top + 1] = squares[top] * squares[top];
            ++top;
        }
        p = squares[top];
        for (int j = top - 1; j >= 0; --j)
            if (m & (1u << j))
                p *= squares[j];
    }
    }
    return n < 0 ? 1.0 / p : p;
}

double ag_fn_rlimit(double x, double lo, double hi)
{
    if (x < lo)
        return lo;
    return hi < x ? hi : x;
}

int ag_fn_rtrim(double* x, double lo, double hi)
{
    if (*x <= lo) {
        *x = lo;
        return -1;
    }
    if (*x >= hi) {
        *x = hi;
        return 1;
    }
    return 0;
}

double ag_fn_rmod(double x, double lo, double hi)
{
    if (lo <= x && x < hi)
        return x;
    const double r = std::fmod(x - lo, hi - lo);
    return r < 0.0 ? hi + r : lo + r;
}

void ag_period_shift(double* t, double lo, double hi)
{
    const double period = hi - lo;
    // A period of 0 or NaN would turn the parameter into NaN, on which later
    // searches loop.
    if (!std::isfinite(*t) || !std::isfinite(period) || period <= 0.0)
        return;
    const double old = *t;
    if (lo <= old && old <= hi)
        return;
    const double r = std::fmod(old - lo, period);
    double shifted = r < 0.0 ? hi + r : lo + r;
    if (old >= hi && shifted - lo <= period * AG_tol_mach)
        shifted = hi;
    *t = shifted;
}

int ag_01_to_ab(double* t, double a, double b)
{
    if (!t || *t == 1e15)
        return 1;
    *t = b * *t + (1.0 - *t) * a;
    return 0;
}
