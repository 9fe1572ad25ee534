/*
 * Computes brush dots and paper grain pixel by pixel from the arguments alone. A dot is pure
 * geometry and draws no random numbers, while the grain fills a whole field of noise from its own
 * generator and then blurs it into bytes.
 */
#include "FactoryPictures.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace FactoryPictures {

// A state of 0 would stay 0 through every shift and xor, so a zero seed is replaced.
Random::Random(uint64_t seed) : m_state(seed ? seed : 0x9E3779B97F4A7C15ull) {}

uint64_t Random::next()
{
    // xorshift64*: fixed arithmetic, unlike the standard distributions.
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
}

double Random::unit()
{
    // The top 53 bits fit a double exactly, so the result can be 0 but stays below 1.
    return double(next() >> 11) / double(1ull << 53);
}

qo::Reference<ilVQMemoryImg> drawDot(int side, double diameter, double hardness)
{
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(side, side, 1, 4), ilUChar, ilInterleaved));
    uint8_t* pixels = image->getData();
    const double centre = side * 0.5;
    // At least half a pixel, so that a diameter of 0 does not divide by zero below.
    const double radius = std::max(0.5, diameter * side * 0.5);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x + 0.5 - centre, y + 0.5 - centre) / radius;
            // With hardness 0.5, d = 0.6 gives 0.8, which the smoothing turns into 0.896. A
            // hardness of 1 is settled by the first two tests and does not reach the division.
            double cover = d <= hardness ? 1.0 : d >= 1.0 ? 0.0 : (1.0 - d) / (1.0 - hardness);
            cover = cover * cover * (3 - 2 * cover); // smooth edge
            uint8_t* p = pixels + (size_t(y) * side + x) * 4;
            p[0] = p[1] = p[2] = 24;
            p[3] = uint8_t(std::lround(cover * 255));
        }
    }
    return image;
}

qo::Reference<ilVQMemoryImg> drawGrain(int side, double contrast, uint64_t seed)
{
    Random random(seed);
    std::vector<double> noise(size_t(side) * side);
    for (double& n : noise)
        n = random.unit() - 0.5;
    qo::Reference<ilVQMemoryImg> image(new ilVQMemoryImg(ilSize(side, side, 1, 1), ilUChar, ilInterleaved));
    uint8_t* pixels = image->getData();
    // A 3 x 3 box blur, wrapping around, so that the grain tiles.
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            double sum = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    sum += noise[size_t((y + dy + side) % side) * side + size_t((x + dx + side) % side)];
            // The mean of the noise lies within 0.5 of zero, so contrast 1 could reach 128 plus or
            // minus 255; hence the clamp.
            const double value = 128 + contrast * 2 * 255 * sum / 9;
            pixels[size_t(y) * side + x] = uint8_t(std::clamp(std::lround(value), 0L, 255L));
        }
    }
    return image;
}

} // namespace FactoryPictures
