#include "StrokeJitter.h"

#include "StrokeRandom.h"

namespace npc {

namespace {

// A draw of the stroke random source as a fraction in [0, 1).  Double
// precision, so that the largest draw stays below 1.
double fraction()
{
    return StrokeRandom::theOne().next() * (1.0 / 2147483648.0);
}

} // namespace

void applyJitter(float& v, float amount)
{
    v -= static_cast<float>((2.0 * fraction() - 1.0) * amount);
}

void applyJitterDownward(float& v, float amount)
{
    v += static_cast<float>(-fraction() * amount);
}

} // namespace npc
