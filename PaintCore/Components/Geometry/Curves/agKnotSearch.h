#pragma once

// The search of a parameter among knots kept in order in an array, shared by
// the spans' index (agEval.h) and their kept forms (agKeptSpanForms.h).

#include <cstddef>
#include <cstdint>

// The kept spread of count knots in order: (count - 1) over their spread, for a
// first guess of where a parameter lies; 0 where there is none to take.
double agKnotGuessScale(const double* knots, std::size_t count);

// The position of the last of the count knots (in order, count >= 1) that is at
// most t, or 0 when none is: from a guess by their spread (scale as
// agKnotGuessScale gives it; 0 for none), right at once for evenly spaced knots,
// or else by halving without branches on the knots, which at random go either
// way.
// The guess itself, for t at least knots[0], before it is held to the knots:
// the spread's scale times t's distance from the first knot.
inline double agKnotGuess(const double* knots, double scale, double t)
{
    return (t - knots[0]) * scale;
}

inline std::size_t agLastKnotAtMost(const double* knots, std::size_t count, double scale, double t)
{
    // Steps the guess may be off before halving takes over.
    constexpr int kGuessSteps = 4;
    if (scale > 0.0 && t >= knots[0]) {
        // Signed conversions: the unsigned ones cost a test and a branch each.
        const auto top = std::int64_t(count) - 1;
        const double guess = agKnotGuess(knots, scale, t);
        auto low = guess < double(top) ? std::int64_t(guess) : top;
        // Evenly spaced knots: right at once.
        if (knots[low] <= t && (low == top || knots[low + 1] > t))
            return std::size_t(low);
        for (int steps = 0; steps < kGuessSteps; ++steps) {
            if (low < top && knots[low + 1] <= t)
                ++low;
            else if (low > 0 && knots[low] > t)
                --low;
            else
                break;
        }
        if ((knots[low] <= t || low == 0) && (low == top || knots[low + 1] > t))
            return std::size_t(low);
    }
    const double* base = knots;
    for (std::size_t n = count; n > 1;) {
        const std::size_t half = n / 2;
        base = base[half] <= t ? base + half : base;
        n -= half;
    }
    return std::size_t(base - knots);
}
