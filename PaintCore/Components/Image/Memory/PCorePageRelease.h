#pragma once

#include <cstddef>

// Gives the system back the memory behind a range that stays mapped and
// stays the manager's: the system pages wholly inside it stop being resident
// and read as zero when next touched, which makes them resident again.  For
// memory nothing holds any more; what the range held is lost.  Where the
// system cannot (another system), nothing is done.
class PCorePageRelease
{
public:
    // False when nothing was given back: no whole system page inside, or a
    // system that cannot.
    static bool release(void* begin, std::size_t bytes);
};
