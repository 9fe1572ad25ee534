#pragma once

#include <cstdint>

namespace Masking {

// One directed edge of a closed outline in whole pixels: it starts at (x, y),
// which covers pixel (x, y), and ends at (x + dx, y + dy), where the next
// edge starts.  An outline is a qo::vector of them.
struct SequencePoint
{
    int32_t x = 0, y = 0;
    int32_t dx = 0, dy = 0;
};

} // namespace Masking
