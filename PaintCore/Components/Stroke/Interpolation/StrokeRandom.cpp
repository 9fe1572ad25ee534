/*
 * Keeps one generator per process and drops the lowest bit of each 32-bit draw, so the result is a
 * non-negative int32_t.
 */
#include "StrokeRandom.h"

namespace npc {

StrokeRandom& StrokeRandom::theOne()
{
    static StrokeRandom random;
    return random;
}

StrokeRandom::StrokeRandom() : m_engine(kDefaultSeed) {}

void StrokeRandom::seed(uint32_t value)
{
    m_engine.seed(value);
}

int32_t StrokeRandom::next()
{
    return static_cast<int32_t>(m_engine() >> 1);
}

} // namespace npc
