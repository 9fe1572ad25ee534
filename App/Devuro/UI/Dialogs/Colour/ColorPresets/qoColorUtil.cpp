#include "qoColorUtil.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kPoints = 13;
constexpr double kHues[kPoints] = {0, 23, 34, 47, 60, 78, 117, 191, 208, 235, 277, 323, 360};

double angleAt(int k)
{
    return k * kPi / 6;
}

// Brings v into [0, period]: a value above it loses whole periods while it
// stays above, one below 0 gains them until it is not; turns counts them.
// Done with fmod, so that a huge value cannot loop for ever.
double intoOneTurn(double v, double period, double& turns)
{
    turns = 0;
    if (v > period) {
        double r = std::fmod(v, period);
        turns = std::round((v - r) / period);
        if (r == 0) { // a whole number of turns stops at the last one
            r = period;
            turns -= 1;
        }
        return r;
    }
    if (v < 0) {
        double r = std::fmod(v, period);
        if (r < 0)
            r += period;
        turns = -std::round((r - v) / period);
        return r;
    }
    return v;
}

} // namespace

double qoColorUtil::getHueFromAngle(double a)
{
    if (!std::isfinite(a))
        return a;
    double turns;
    a = intoOneTurn(a, 2 * kPi, turns);
    for (int k = 0; k + 1 < kPoints; ++k)
        if (angleAt(k) <= a && a < angleAt(k + 1))
            return (a - angleAt(k)) * (kHues[k + 1] - kHues[k]) / (kPi / 6) + kHues[k] + 360 * turns;
    return a / kPi * 180; // exactly one turn
}

double qoColorUtil::getAngleFromHue(double h)
{
    if (!std::isfinite(h))
        return h;
    double turns;
    h = intoOneTurn(h, 360, turns);
    for (int k = 0; k + 1 < kPoints; ++k)
        if (kHues[k] <= h && h < kHues[k + 1])
            return (h - kHues[k]) * (angleAt(k + 1) - angleAt(k)) / (kHues[k + 1] - kHues[k]) + angleAt(k) +
                   2 * kPi * turns;
    return h / 180 * kPi; // exactly 360
}
