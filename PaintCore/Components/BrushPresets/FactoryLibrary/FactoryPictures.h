#pragma once

#include <cstdint>

#include "ilVQMemoryImg.h"
#include "qoReference.h"

// The pictures of the factory library, drawn rather than stored: the same
// arguments give the same pixels on every build.
namespace FactoryPictures {

// A generator of numbers from a seed, the same on every platform.
class Random
{
public:
    explicit Random(uint64_t seed);
    uint64_t next();
    // In 0 .. 1.
    double unit();

private:
    uint64_t m_state;
};

// A soft round dot of ink on transparency, side by side pixels, RGBA: the dot
// covers diameter times the side, solid out to hardness of its radius.
qo::Reference<ilVQMemoryImg> drawDot(int side, double diameter, double hardness);
// Grey paper grain: seeded noise around the middle grey, blurred over a few
// pixels, with contrast 0 (flat) .. 1.
qo::Reference<ilVQMemoryImg> drawGrain(int side, double contrast, uint64_t seed);

} // namespace FactoryPictures
