#include "agZeroin.h"

#include "agTolerance.h"

#include <cmath>

double ag_zeroin(ag_zeroin_fn f, void* data, double a, double b, double tol)
{
    const double fa = f(data, a);
    if (std::fabs(fa) < AG_tol_mach)
        return a;
    const double fb = f(data, b);
    if (std::fabs(fb) < AG_tol_mach)
        return b;
    return ag_zeroin2(f, data, a, b, fa, fb, tol);
}

double ag_zeroin2(ag_zeroin_fn f, void* data, double a, double b, double fa, double fb, double tol)
{
    // With a NaN or infinite end or value the bracket never shrinks.
    if (!std::isfinite(a) || !std::isfinite(b) || !std::isfinite(fa) || !std::isfinite(fb))
        return a;
    const double twoEps = 2.0 * AG_tol_mach;
    const double halfTol = 0.5 * tol;
    double c = a, fc = fa;
    double d = b - a, e = d;
    for (int pass = 0;; ++pass) {
        // b is kept as the end with the smaller value, c on the other side of the zero.
        if (std::fabs(fb) > std::fabs(fc)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const double tol1 = twoEps * std::fabs(b) + halfTol;
        const double xm = 0.5 * (c - b);
        if (std::fabs(xm) <= tol1 || fb == 0.0)
            return b;
        if (pass == AG_ZEROIN_PASSES)
            return std::isfinite(fb) || !std::isfinite(fc) ? b : c;

        bool bisect = true;
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            double p, q;
            const double s = fb / fa;
            if (a == c) {
                // Secant step.
                p = 2.0 * xm * s;
                q = 1.0 - s;
            } else {
                // Inverse quadratic step.
                const double qa = fa / fc, r = fb / fc;
                p = s * (2.0 * xm * qa * (qa - r) - (b - a) * (r - 1.0));
                q = (qa - 1.0) * (r - 1.0) * (s - 1.0);
            }
            if (p > 0.0)
                q = -q;
            else
                p = -p;
            // Taken only when it stays well inside the bracket and shrinks faster than
            // the step before last.
            if (2.0 * p < 3.0 * xm * q - std::fabs(tol1 * q) && p < std::fabs(0.5 * e * q)) {
                e = d;
                d = p / q;
                bisect = false;
            }
        }
        if (bisect)
            d = e = xm;

        a = b;
        fa = fb;
        if (std::fabs(d) > tol1)
            b += d;
        else
            b += xm > 0.0 ? tol1 : -tol1;
        fb = f(data, b);
        if (fb * (fc / std::fabs(fc)) > 0.0) {
            // The zero now lies between a and b: they form the new bracket.
            c = a;
            fc = fa;
            d = e = b - a;
        }
    }
}
