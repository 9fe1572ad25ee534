#include <gtest/gtest.h>

#include <vector>

#include "BlendFunctors.h"
#include "BlendTestSupport.h"

using BlendTestSupport::pack;

namespace {

// Normal over: a source of alpha 0 leaves the target (colour or not), 255
// replaces it, anything between keeps an opaque target opaque.
TEST(NormalBlend, PerPixel)
{
    const struct
    {
        const char* name;
        uint32_t d, s, expected;
    } cases[] = {
        {"source alpha 0", pack(1, 2, 3, 4), pack(50, 60, 70, 0), pack(1, 2, 3, 4)},
        {"source alpha 255", pack(1, 2, 3, 4), pack(50, 60, 70, 255), pack(50, 60, 70, 255)},
        {"half over opaque red", pack(255, 0, 0, 255), pack(16, 32, 64, 128), pack(143, 32, 64, 255)},
        {"over transparent", 0, pack(16, 32, 64, 128), pack(16, 32, 64, 128)},
    };
    for (const auto& c : cases) {
        std::vector<uint32_t> dst(5, c.d);
        const std::vector<uint32_t> src(5, c.s);
        blender::blenderNormal->_setup(5, 1, dst.data(), src.data(), false, 5, 5, 0);
        blender::blenderNormal->_run();
        EXPECT_EQ(dst, std::vector<uint32_t>(5, c.expected)) << c.name;
    }
}

// Rows that are not contiguous are blended row by row, the rest of each
// stride untouched; a solid source serves every pixel.
TEST(NormalBlend, RowsAndSolidSource)
{
    const uint32_t guard = 0xA5A5A5A5u, colour = pack(0, 0, 100, 128);
    std::vector<uint32_t> dst(4 * 3, 0u);
    for (int y = 0; y < 3; ++y)
        dst[size_t(y) * 4 + 3] = guard;
    blender::blenderNormal->_setup(3, 3, dst.data(), &colour, true, 4, 0, 0);
    blender::blenderNormal->_run();
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(dst[size_t(y) * 4 + x], colour);
        EXPECT_EQ(dst[size_t(y) * 4 + 3], guard);
    }
}

} // namespace
