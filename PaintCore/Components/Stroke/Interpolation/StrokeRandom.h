#pragma once

#include <cstdint>
#include <random>

namespace npc {

// The random numbers of strokes (jitter, ink-bleed offsets).  Seedable, so
// that a test or a replayed recording sees the same strokes every time; it
// starts from the same seed in every process.  Main thread only.
class StrokeRandom
{
public:
    static constexpr uint32_t kDefaultSeed = 1;
    static constexpr int32_t kMax = 0x7fffffff;

    static StrokeRandom& theOne();

    void seed(uint32_t value);
    // Uniform in 0 .. kMax.
    int32_t next();

private:
    StrokeRandom();

    std::mt19937 m_engine;
};

} // namespace npc
