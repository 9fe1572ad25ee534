/*
 * The type-independent half of PaintList: it picks capacities and ends the process on a bad index.
 */
#include "PaintList.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "qoAppOutput.h"

namespace {

struct StandardError : qoOS::AppOutputStream
{
    StandardError() : AppOutputStream(false) { setDestination(stderr, false); }
};

} // namespace

int ListImpl_best_new_count(int n, unsigned size)
{
    if (size == 0)
        return n;
    // In 64 bits, so that a product past 4 GiB is not mistaken for a small one.
    const std::uint64_t bytes = static_cast<std::uint64_t>(n < 0 ? 0 : n) * size;
    for (int k = 6; k <= 26; ++k) {
        // Five 8-byte pointers need 40 bytes; the first candidate, 64 - 16 = 48, is larger and
        // gives 6 slots.
        const std::uint64_t candidate = (std::uint64_t(1) << k) - 16;
        if (candidate > bytes)
            return static_cast<int>(candidate / size);
    }
    return n;
}

void ListImpl_range_error(int index)
{
    ListImpl_error_stream()(0, "internal error: list index %d out of range\n", index);
    std::abort();
}

qoOS::AppOutputStream& ListImpl_error_stream()
{
    // Built on first use, so it is ready whenever an error is reported.
    static StandardError stream;
    return stream;
}
